#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// What a talisman recipe asks of the loot catalogue: the file name of the
// icon of the recipe loot item of a rarity. Until the loot catalogue
// installs its own, no rarity has one ("").
class TalismanRecipeIcons {
public:
    virtual ~TalismanRecipeIcons() = default;

    // The first file of the recipe loot item of the rarity; "" when there is
    // no such item or it has no files.
    virtual std::string recipeIconOfRarity(int32_t rarity) const = 0;

    static const TalismanRecipeIcons& current();
    // Null restores the default.
    static void install(std::shared_ptr<const TalismanRecipeIcons> icons);
};

} // namespace engine
