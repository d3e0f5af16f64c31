#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <string>

namespace managers::vo {

// One statistics value on its way to the server: made per event, never
// stored, no class alias.
class DbStatVO {
public:
    DbStatVO() = default;
    DbStatVO(std::string statType, rt::Value value) : type(std::move(statType)), val(std::move(value)) {}

    // A new plain object {"type", "val"} with the value as text (7 is "7",
    // true is "true", 1.5 is "1.5").
    rt::ObjectPtr toObject() const;

    std::string type;
    // The value after conversion.
    rt::Value val = rt::Value(0);
};

} // namespace managers::vo
