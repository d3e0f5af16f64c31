#pragma once

namespace rt {

// How a text field fits its box to its text (TextField::setAutoSize).
struct TextFieldAutoSize {
    static constexpr const char* kNone = "none";
    static constexpr const char* kLeft = "left";
    static constexpr const char* kCenter = "center";
    static constexpr const char* kRight = "right";
};

} // namespace rt
