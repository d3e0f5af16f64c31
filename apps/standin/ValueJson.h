#pragma once

#include "rt/Forward.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>

namespace standin {

// Decoded transaction data as JSON (the issue table, the test log) and JSON
// as values (scripted server messages).
class ValueJson {
public:
    ValueJson() = delete;

    // Whole numbers come out as JSON integers (2.0 and 2 look alike on the
    // wire); NaN and the infinities as null. Objects give their declared
    // fields, then their dynamic members; byte arrays their length only.
    // An object met again inside itself (a reference cycle) and nesting
    // beyond 64 levels give null. Decoded data can share objects, so a small
    // request can name a tree of astronomical size: past about
    // kMaxJsonBytes of output every further value is null.
    static nlohmann::json toJson(const rt::Value& value);
    static rt::Value fromJson(const nlohmann::json& json);

    static constexpr size_t kMaxJsonBytes = 1024 * 1024;

private:
    struct Walk;
    static nlohmann::json toJson(const rt::Value& value, Walk& walk);
    static nlohmann::json objectToJson(const rt::Object& object, Walk& walk);
};

} // namespace standin
