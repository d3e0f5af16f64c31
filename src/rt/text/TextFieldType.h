#pragma once

namespace rt {

// A text field shows text ("dynamic") or lets the user type ("input").
struct TextFieldType {
    static constexpr const char* kDynamic = "dynamic";
    static constexpr const char* kInput = "input";
};

} // namespace rt
