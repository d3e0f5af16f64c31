#pragma once

#include "rt/Forward.h"

namespace generated {

// The built-in texts and message variables, exported by the text authoring
// tool so that start-up can show its errors (lost connection, maintenance, no
// free space) before the data file is loaded.
//
// {"msg": {"0": field descriptions, "1": {"name": tag, "e": English, "f",
// "i", "g", "s", "r", "p": the other languages, "id"}, ...},
//  "var": {"0": field descriptions, "1": {"name", "alias", "format",
// "ignore_zero"}, ...}}
class localization {
public:
    localization() = delete;

    // A new copy each call; the support address is the setting "supportEmail".
    static rt::ObjectPtr xmlData();
};

} // namespace generated
