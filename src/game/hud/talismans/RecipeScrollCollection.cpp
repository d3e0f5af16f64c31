/*
 * Narrows a centre-select list of talisman recipes to chosen rarities and keeps the empty-list
 * message in step with it. setFilters turns rarity bits into names and stores them without
 * rebuilding anything; canShowElement judges an item by the names stored at that moment.
 * createList lets the base build the entries and then sets the message from what came out.
 */
#include "game/hud/talismans/RecipeScrollCollection.h"

#include "engine/creatures/TalismanRecipeTag.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/hud/talismans/RecipeScrollCollectionObject.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>

namespace game::hud {

RT_DEFINE_CLASS(RecipeScrollCollection, "com.vexmoor.game.hud.talismans", ScrollCollectionCenterSelect,
                [](rt::ClassBuilder<RecipeScrollCollection>&) {})

RecipeScrollCollection::RecipeScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollectionCenterSelect(std::move(display), parent, kDirectionY, false,
                                   "TalismanRecipeScollCollectionObjectMC",
                                   &engine::TalismanRecipeTag::staticClassInfo(),
                                   &RecipeScrollCollectionObject::staticClassInfo()) {}

RecipeScrollCollection::~RecipeScrollCollection() = default;

void RecipeScrollCollection::setFilters(uint32_t rarityFlags) {
    m_RarityFilter = rarityFlags;
    // Bits and names must change together, since rarityFilter() reports the one and canShowElement
    // compares with the other.
    m_GoodRarities = dialog::FilterPetListDialog::getRarityStringsFromFlag(rarityFlags);
}

void RecipeScrollCollection::initVariablesInternal() {
    // Stays null when the child is missing or is no HudText; createList then skips the message.
    m_NoRecipesMessage = std::dynamic_pointer_cast<HudText>(getChildElementByName("noRecipesMessage"));
    ScrollCollectionCenterSelect::initVariablesInternal();
}

void RecipeScrollCollection::createList() {
    ScrollCollectionCenterSelect::createList();
    // A filter's reset builds the list anew: the message follows every build.
    if (m_NoRecipesMessage)
        m_NoRecipesMessage->getDisplay()->setVisible(selectableObjects().empty());
}

void RecipeScrollCollection::cleanupInternal() {
    m_NoRecipesMessage.reset();
    ScrollCollectionCenterSelect::cleanupInternal();
}

bool RecipeScrollCollection::canShowElement(const rt::Value& item) {
    const auto recipe = item.as<engine::TalismanRecipeTag>();
    // An item that is no recipe is refused even when no filter is set.
    if (!recipe)
        return false;
    // No list and an empty list differ: without a list every recipe passes, while an empty one
    // matches nothing and refuses them all.
    if (!m_GoodRarities)
        return true;
    return std::find(m_GoodRarities->begin(), m_GoodRarities->end(), recipe->rarityName()) != m_GoodRarities->end();
}

} // namespace game::hud
