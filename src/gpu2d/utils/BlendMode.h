#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace gpu2d::utils {

// Named blend modes and the GPU blend factors behind them, one table for
// straight and one for premultiplied colours. Holds class-wide members only.
class BlendMode {
public:
    static constexpr const char* AUTO = "auto";
    static constexpr const char* NONE = "none";
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* ADD = "add";
    static constexpr const char* MULTIPLY = "multiply";
    static constexpr const char* SCREEN = "screen";
    static constexpr const char* ERASE = "erase";
    static constexpr const char* BELOW = "below";

    // (source factor, destination factor) as the GPU context names them.
    using Factors = std::pair<std::string, std::string>;

    BlendMode() = delete;

    // Throws rt::ArgumentError "Invalid blend mode" for a mode without an entry ("auto" included).
    static const Factors& getBlendFactors(std::string_view mode, bool premultipliedAlpha = true);

    // Stores the factors for the given alpha mode, replacing any entry, and
    // for the other alpha mode only when that one has no entry of the name.
    // (The framework's name for this is "register", a C++ keyword.)
    static void registerMode(std::string_view name, std::string_view sourceFactor,
                             std::string_view destFactor, bool premultipliedAlpha = true);

    // Back to the built-in table (tests).
    static void resetFactors();
};

} // namespace gpu2d::utils
