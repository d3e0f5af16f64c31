#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace gpu2d::animation {

// The registry of named easing functions. A transition maps the time ratio of
// a tween (0 to 1) to its progress; overshooting and bouncing ones leave the
// range on the way. Seventeen are built in; games may register more.
class Transitions {
public:
    using Function = std::function<double(double ratio)>;

    static constexpr const char* LINEAR = "linear";
    static constexpr const char* EASE_IN = "easeIn";
    static constexpr const char* EASE_OUT = "easeOut";
    static constexpr const char* EASE_IN_OUT = "easeInOut";
    static constexpr const char* EASE_OUT_IN = "easeOutIn";
    static constexpr const char* EASE_IN_BACK = "easeInBack";
    static constexpr const char* EASE_OUT_BACK = "easeOutBack";
    static constexpr const char* EASE_IN_OUT_BACK = "easeInOutBack";
    static constexpr const char* EASE_OUT_IN_BACK = "easeOutInBack";
    static constexpr const char* EASE_IN_ELASTIC = "easeInElastic";
    static constexpr const char* EASE_OUT_ELASTIC = "easeOutElastic";
    static constexpr const char* EASE_IN_OUT_ELASTIC = "easeInOutElastic";
    static constexpr const char* EASE_OUT_IN_ELASTIC = "easeOutInElastic";
    static constexpr const char* EASE_IN_BOUNCE = "easeInBounce";
    static constexpr const char* EASE_OUT_BOUNCE = "easeOutBounce";
    static constexpr const char* EASE_IN_OUT_BOUNCE = "easeInOutBounce";
    static constexpr const char* EASE_OUT_IN_BOUNCE = "easeOutInBounce";

    // Class-wide members only: constructing throws AbstractClassError.
    Transitions();

    // An empty function when no transition has that name.
    static Function getTransition(std::string_view name);
    // Replaces an earlier function of that name ("register" is a C++ keyword).
    static void registerTransition(const std::string& name, Function function);

    static double linear(double ratio);
    static double easeIn(double ratio);
    static double easeOut(double ratio);
    static double easeInOut(double ratio);
    static double easeOutIn(double ratio);
    static double easeInBack(double ratio);
    static double easeOutBack(double ratio);
    static double easeInOutBack(double ratio);
    static double easeOutInBack(double ratio);
    static double easeInElastic(double ratio);
    static double easeOutElastic(double ratio);
    static double easeInOutElastic(double ratio);
    static double easeOutInElastic(double ratio);
    static double easeInBounce(double ratio);
    static double easeOutBounce(double ratio);
    static double easeInOutBounce(double ratio);
    static double easeOutInBounce(double ratio);
    // The first half runs startFunc, the second endFunc, each over the whole range.
    static double easeCombined(double (*startFunc)(double), double (*endFunc)(double), double ratio);

    // Back to the seventeen defaults (tests).
    static void reset();

private:
    static void registerDefaults();

    static std::unique_ptr<std::map<std::string, Function, std::less<>>> sTransitions;
};

} // namespace gpu2d::animation
