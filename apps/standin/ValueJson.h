#pragma once

#include "rt/Forward.h"

#include <nlohmann/json_fwd.hpp>

namespace standin {

// Decoded transaction data as JSON (the issue table, the test log) and JSON
// as values (scripted server messages).
class ValueJson {
public:
    ValueJson() = delete;

    // Whole numbers come out as JSON integers (2.0 and 2 look alike on the
    // wire); NaN and the infinities as null. Objects give their declared
    // fields, then their dynamic members; byte arrays their length only.
    // Nesting beyond 64 levels (reference cycles) gives null.
    static nlohmann::json toJson(const rt::Value& value);
    static rt::Value fromJson(const nlohmann::json& json);

private:
    static nlohmann::json toJson(const rt::Value& value, int depth);
};

} // namespace standin
