/*
 * Looks up GPU blend factors by mode name in two tables that the whole program shares, chosen by
 * whether colours are premultiplied. Registering a mode changes them for all later lookups until
 * they are reset.
 */
#include "gpu2d/utils/BlendMode.h"

#include "rt/lang/Error.h"

#include <array>
#include <map>

namespace gpu2d::utils {

namespace {

using FactorMap = std::map<std::string, BlendMode::Factors, std::less<>>;

// Index 0: colours without premultiplied alpha; index 1: premultiplied colours.
std::array<FactorMap, 2> makeDefaultFactors() {
    FactorMap straight{
        {"none", {"one", "zero"}},
        {"normal", {"sourceAlpha", "oneMinusSourceAlpha"}},
        {"add", {"sourceAlpha", "destinationAlpha"}},
        {"multiply", {"destinationColor", "oneMinusSourceAlpha"}},
        {"screen", {"sourceAlpha", "one"}},
        {"erase", {"zero", "oneMinusSourceAlpha"}},
        {"below", {"oneMinusDestinationAlpha", "destinationAlpha"}},
    };
    // The source factor is mostly "one" here because the colour already contains its alpha: half
    // transparent red is stored as (0.5, 0, 0, 0.5).
    FactorMap premultiplied{
        {"none", {"one", "zero"}},
        {"normal", {"one", "oneMinusSourceAlpha"}},
        {"add", {"one", "one"}},
        {"multiply", {"destinationColor", "oneMinusSourceAlpha"}},
        {"screen", {"one", "oneMinusSourceColor"}},
        {"erase", {"zero", "oneMinusSourceAlpha"}},
        {"below", {"oneMinusDestinationAlpha", "destinationAlpha"}},
    };
    return {std::move(straight), std::move(premultiplied)};
}

std::array<FactorMap, 2>& sBlendFactors() {
    // Built on first use, so modes can be registered even during static initialisation.
    static std::array<FactorMap, 2> factors = makeDefaultFactors();
    return factors;
}

} // namespace

const BlendMode::Factors& BlendMode::getBlendFactors(std::string_view mode, bool premultipliedAlpha) {
    const FactorMap& modes = sBlendFactors()[premultipliedAlpha ? 1 : 0];
    auto found = modes.find(mode);
    if (found == modes.end())
        throw rt::ArgumentError("Invalid blend mode");
    // Refers into the table: registering the mode again changes what the caller sees, and a reset
    // invalidates it.
    return found->second;
}

void BlendMode::registerMode(std::string_view name, std::string_view sourceFactor,
                             std::string_view destFactor, bool premultipliedAlpha) {
    FactorMap& modes = sBlendFactors()[premultipliedAlpha ? 1 : 0];
    modes[std::string(name)] = Factors(sourceFactor, destFactor);
    FactorMap& otherModes = sBlendFactors()[premultipliedAlpha ? 0 : 1];
    // An existing entry stays, so a mode can have different factors per table by registering it
    // once for each.
    if (!otherModes.contains(name))
        otherModes.emplace(std::string(name), Factors(sourceFactor, destFactor));
}

void BlendMode::resetFactors() {
    sBlendFactors() = makeDefaultFactors();
}

} // namespace gpu2d::utils
