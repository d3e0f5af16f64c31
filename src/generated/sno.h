#pragma once

#include "rt/Forward.h"

namespace generated {

// The build-data record of the scrambling of ".sno" files. Its one row,
// "sno" → "1", holds the seed ("s"), the run length ("n") and the gap length
// ("o") as ints. The values are the shared settings "scrambleSeed",
// "scrambleRun" and "scrambleGap", so the client, contentc and the stand-in
// server always agree.
class sno {
public:
    sno() = delete;

    // {"sno": {"1": {"s", "n", "o"}}}, read from the settings on each call.
    static rt::ObjectPtr xmlData();
};

} // namespace generated
