/*
 * Finds easing curves by name and computes the built-in ones. The table is created on the first
 * lookup or registration, filled with the defaults, and kept until reset drops it along with added
 * entries. The "in" curves start slowly, the "out" curves are their mirror image, and the mixed
 * forms pass one of each to easeCombined, which squeezes them into half of the range apiece.
 */
#include "gpu2d/animation/Transitions.h"

#include "gpu2d/errors/AbstractClassError.h"

#include <cmath>

namespace gpu2d::animation {

namespace {

// Overshoot of the "back" curves, and the elastic period with its quarter.
constexpr double kOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticShift = kElasticPeriod / 4.0;
constexpr double kTwoPi = 6.283185307179586;

} // namespace

// Null until first needed. std::less<> lets find take a string_view without building a
// std::string.
std::unique_ptr<std::map<std::string, Transitions::Function, std::less<>>> Transitions::sTransitions;

Transitions::Transitions() {
    throw errors::AbstractClassError();
}

Transitions::Function Transitions::getTransition(std::string_view name) {
    if (!sTransitions)
        registerDefaults();
    auto found = sTransitions->find(name);
    // Returned by value, so it stays usable after a reset. Test it before calling, as an empty
    // std::function throws std::bad_function_call.
    return found == sTransitions->end() ? Function() : found->second;
}

void Transitions::registerTransition(const std::string& name, Function function) {
    // The defaults go in first, so a function registered under a built-in name replaces that entry
    // instead of being overwritten by it.
    if (!sTransitions)
        registerDefaults();
    (*sTransitions)[name] = std::move(function);
}

void Transitions::reset() {
    sTransitions.reset();
}

void Transitions::registerDefaults() {
    sTransitions = std::make_unique<std::map<std::string, Function, std::less<>>>();
    auto& table = *sTransitions;
    table[LINEAR] = &linear;
    table[EASE_IN] = &easeIn;
    table[EASE_OUT] = &easeOut;
    table[EASE_IN_OUT] = &easeInOut;
    table[EASE_OUT_IN] = &easeOutIn;
    table[EASE_IN_BACK] = &easeInBack;
    table[EASE_OUT_BACK] = &easeOutBack;
    table[EASE_IN_OUT_BACK] = &easeInOutBack;
    table[EASE_OUT_IN_BACK] = &easeOutInBack;
    table[EASE_IN_ELASTIC] = &easeInElastic;
    table[EASE_OUT_ELASTIC] = &easeOutElastic;
    table[EASE_IN_OUT_ELASTIC] = &easeInOutElastic;
    table[EASE_OUT_IN_ELASTIC] = &easeOutInElastic;
    table[EASE_IN_BOUNCE] = &easeInBounce;
    table[EASE_OUT_BOUNCE] = &easeOutBounce;
    table[EASE_IN_OUT_BOUNCE] = &easeInOutBounce;
    table[EASE_OUT_IN_BOUNCE] = &easeOutInBounce;
}

// ---- the curves ---------------------------------------------------------------------------

double Transitions::linear(double ratio) {
    return ratio;
}

double Transitions::easeIn(double ratio) {
    return ratio * ratio * ratio;
}

double Transitions::easeOut(double ratio) {
    // Ratio 0.5 gives -0.125 + 1 = 0.875, against 0.125 from easeIn.
    const double inverse = ratio - 1.0;
    return inverse * inverse * inverse + 1.0;
}

double Transitions::easeInOut(double ratio) {
    return easeCombined(&easeIn, &easeOut, ratio);
}

double Transitions::easeOutIn(double ratio) {
    return easeCombined(&easeOut, &easeIn, ratio);
}

double Transitions::easeInBack(double ratio) {
    // Negative while ratio is between 0 and kOvershoot / (kOvershoot + 1), about 0.63: the value
    // first backs away from its goal. At 0.25 it is about -0.064.
    return std::pow(ratio, 2) * ((kOvershoot + 1.0) * ratio - kOvershoot);
}

double Transitions::easeOutBack(double ratio) {
    const double inverse = ratio - 1.0;
    // Goes above 1 once ratio passes about 0.37, then settles at 1.
    return std::pow(inverse, 2) * ((kOvershoot + 1.0) * inverse + kOvershoot) + 1.0;
}

double Transitions::easeInOutBack(double ratio) {
    return easeCombined(&easeInBack, &easeOutBack, ratio);
}

double Transitions::easeOutInBack(double ratio) {
    return easeCombined(&easeOutBack, &easeInBack, ratio);
}

double Transitions::easeInElastic(double ratio) {
    // The formula slightly misses one end: at ratio 0 it gives about -0.0005, so both ends are
    // returned as they are. easeOutElastic has the same gap at ratio 1.
    if (ratio == 0.0 || ratio == 1.0)
        return ratio;
    const double inverse = ratio - 1.0;
    return -1.0 * std::pow(2.0, 10.0 * inverse) *
           std::sin((inverse - kElasticShift) * kTwoPi / kElasticPeriod);
}

double Transitions::easeOutElastic(double ratio) {
    if (ratio == 0.0 || ratio == 1.0)
        return ratio;
    return std::pow(2.0, -10.0 * ratio) * std::sin((ratio - kElasticShift) * kTwoPi / kElasticPeriod) + 1.0;
}

double Transitions::easeInOutElastic(double ratio) {
    return easeCombined(&easeInElastic, &easeOutElastic, ratio);
}

double Transitions::easeOutInElastic(double ratio) {
    return easeCombined(&easeOutElastic, &easeInElastic, ratio);
}

double Transitions::easeInBounce(double ratio) {
    return 1.0 - easeOutBounce(1.0 - ratio);
}

double Transitions::easeOutBounce(double ratio) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    // k is d squared, so this parabola reaches 1 at ratio 1 / d. Each later arc is centred between
    // its limits and raised to touch 1 at both: for the second, k * (0.5 / d) squared is 0.25,
    // plus 0.75.
    if (ratio < 1.0 / d)
        return k * std::pow(ratio, 2);
    if (ratio < 2.0 / d) {
        ratio -= 1.5 / d;
        return k * std::pow(ratio, 2) + 0.75;
    }
    if (ratio < 2.5 / d) {
        ratio -= 2.25 / d;
        return k * std::pow(ratio, 2) + 0.9375;
    }
    ratio -= 2.625 / d;
    return k * std::pow(ratio, 2) + 0.984375;
}

double Transitions::easeInOutBounce(double ratio) {
    return easeCombined(&easeInBounce, &easeOutBounce, ratio);
}

double Transitions::easeOutInBounce(double ratio) {
    return easeCombined(&easeOutBounce, &easeInBounce, ratio);
}

double Transitions::easeCombined(double (*startFunc)(double), double (*endFunc)(double), double ratio) {
    // For easeInOut, 0.25 gives 0.5 * easeIn(0.5) = 0.0625 and 0.75 gives 0.5 * 0.875 + 0.5 =
    // 0.9375. The halves meet at 0.5 provided startFunc(1) is 1 and endFunc(0) is 0.
    if (ratio < 0.5)
        return 0.5 * startFunc(ratio * 2.0);
    return 0.5 * endFunc((ratio - 0.5) * 2.0) + 0.5;
}

} // namespace gpu2d::animation
