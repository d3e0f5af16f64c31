/*
 * Names the texture filtering modes as strings and checks whether a given string is one of them.
 */
#pragma once

#include <string_view>

namespace gpu2d::textures {

// The filtering modes of texture lookups.
class TextureSmoothing {
public:
    static constexpr const char* NONE = "none";
    static constexpr const char* BILINEAR = "bilinear";
    static constexpr const char* TRILINEAR = "trilinear";

    TextureSmoothing() = delete;

    // Case-sensitive.
    static bool isValid(std::string_view smoothing) {
        // The string_view operand makes these compare characters, not pointers.
        return smoothing == NONE || smoothing == BILINEAR || smoothing == TRILINEAR;
    }
};

} // namespace gpu2d::textures
