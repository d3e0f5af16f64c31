#pragma once

#include <string_view>

namespace gpu2d::utils {

// How RectangleUtil::fit scales a rectangle into another.
class ScaleMode {
public:
    static constexpr const char* NONE = "none";
    static constexpr const char* NO_BORDER = "noBorder";
    static constexpr const char* SHOW_ALL = "showAll";

    ScaleMode() = delete;

    // Case-sensitive.
    static bool isValid(std::string_view scaleMode) {
        return scaleMode == NONE || scaleMode == NO_BORDER || scaleMode == SHOW_ALL;
    }
};

} // namespace gpu2d::utils
