/*
 * Holds the process-wide TalismanRecipeIcons behind a slot that starts with a default giving every
 * rarity an empty icon name. install() replaces it and current() reads it, so a lookup never needs
 * a null check.
 */
#include "engine/creatures/TalismanRecipeIcons.h"

namespace engine {

namespace {

class NoTalismanRecipeIcons final : public TalismanRecipeIcons {
public:
    std::string recipeIconOfRarity(int32_t) const override { return {}; }
};

// The pointee is const: icons can be replaced as a whole but not changed through this slot.
std::shared_ptr<const TalismanRecipeIcons>& installedTalismanRecipeIcons() {
    static std::shared_ptr<const TalismanRecipeIcons> installed = std::make_shared<NoTalismanRecipeIcons>();
    return installed;
}

} // namespace

const TalismanRecipeIcons& TalismanRecipeIcons::current() {
    return *installedTalismanRecipeIcons();
}

// Drops the slot's share of the previous icons, so a reference kept from current() may dangle
// afterwards.
void TalismanRecipeIcons::install(std::shared_ptr<const TalismanRecipeIcons> icons) {
    installedTalismanRecipeIcons() = icons ? std::move(icons) : std::make_shared<NoTalismanRecipeIcons>();
}

} // namespace engine
