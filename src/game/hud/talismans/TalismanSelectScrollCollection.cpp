/*
 * Fills the picker's list with the player's talismans that can still be chosen. Set-up reads the
 * wanted rarity and the talismans already taken, binds the full talisman list on this element and
 * lets the base class build entries, with canShowElement dropping the unsuitable ones. An art
 * message for an empty list is hidden once there is at least one entry. Clean-up unbinds the list
 * and the entries' items before the base class finishes.
 */
#include "game/hud/talismans/TalismanSelectScrollCollection.h"

#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/talismans/TalismanScrollCollectionObject.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace game::hud {

namespace {

// The talismans of a bound list (a vector or an array); none for anything else.
std::optional<std::vector<TalismanSelectScrollCollection::TalismanPtr>> boundTalismans(const rt::Value& value) {
    // No list at all gives nullopt, while an empty list gives an empty vector; for the exclusion
    // test both mean that nothing is taken.
    if (!value.isObject())
        return std::nullopt;
    std::vector<TalismanSelectScrollCollection::TalismanPtr> talismans;
    if (const auto vector = value.as<rt::VectorObject>()) {
        // Items that are no talismans become null pointers here. They exclude nothing, as
        // canShowElement turns null talismans away before it searches this list.
        for (const rt::Value& item : vector->items())
            talismans.push_back(item.as<tracked::TalismanDataVO>());
        return talismans;
    }
    if (const auto array = value.as<rt::Array>()) {
        array->forEachElement(
            [&](uint32_t, const rt::Value& item) { talismans.push_back(item.as<tracked::TalismanDataVO>()); });
        return talismans;
    }
    return std::nullopt;
}

} // namespace

RT_DEFINE_CLASS(TalismanSelectScrollCollection, "com.vexmoor.game.hud.talismans", ScrollCollectionCenterSelect,
                [](rt::ClassBuilder<TalismanSelectScrollCollection>&) {})

TalismanSelectScrollCollection::TalismanSelectScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollectionCenterSelect(std::move(display), parent, kDirectionY, false, "TalismanSelectorInfoLightMC",
                                   &tracked::TalismanDataVO::staticClassInfo(),
                                   &TalismanScrollCollectionObject::staticClassInfo()) {}

TalismanSelectScrollCollection::~TalismanSelectScrollCollection() = default;

void TalismanSelectScrollCollection::initVariablesInternal() {
    setProtrutionType(kProtrudeRightLinear);
    setProtructionAmount(30);
    m_NoTalismansMessage = std::dynamic_pointer_cast<HudText>(getChildElementByName("noTalismansMessage"));
    // The rarity and the taken talismans must be known before the base set-up below, which builds
    // the entries that canShowElement judges by them.
    m_TargetRarity = getValue(HudVariableManager::kValueTalismanRarity).toInt32();
    m_SelectedTalismans = boundTalismans(getValue(HudVariableManager::kValueTalismanList));
    auto list = rt::VectorObject::create(tracked::TalismanDataVO::kAlias);
    for (const auto& talisman : managers::TalismanManager::getTalismans())
        list->push(talisman ? rt::Value(talisman) : rt::Value::null());
    // Bound before the base set-up so that the list is there when the entries are built; the
    // unfiltered list goes in, null records included.
    addVariable(rt::Value(list), HudVariableManager::kValueCenterSelectList);
    ScrollCollectionCenterSelect::initVariablesInternal();
    // Checked after the base set-up, as the entries do not exist earlier. With no entries the
    // message keeps the visibility its art gives it.
    if (m_NoTalismansMessage && !selectableObjects().empty())
        m_NoTalismansMessage->getDisplay()->setVisible(false);
}

void TalismanSelectScrollCollection::initCompletedInternal() {
    // The press area is measured before the base class completes.
    createClickRectangle();
    ScrollCollectionCenterSelect::initCompletedInternal();
}

// An entry has to be worn by no pet, match the wanted rarity unless that is kAnyRarity, and not be
// taken yet. With A on a pet, B in the bound list and C free of both, only C can appear.
bool TalismanSelectScrollCollection::canShowElement(const rt::Value& item) {
    const auto talisman = item.as<tracked::TalismanDataVO>();
    if (!talisman || talisman->m_EquipedPet != tracked::TalismanDataVO::kNoPet)
        return false;
    if (m_TargetRarity != kAnyRarity) {
        // Without its recipe a talisman has no rarity to match.
        const auto recipe = talisman->getRecipe();
        if (!recipe || recipe->m_Rarity != m_TargetRarity)
            return false;
    }
    // Compares pointers, so a talisman counts as taken only if the bound list holds the very same
    // object; an equal copy would not be excluded.
    if (m_SelectedTalismans &&
        std::find(m_SelectedTalismans->begin(), m_SelectedTalismans->end(), talisman) != m_SelectedTalismans->end())
        return false;
    return true;
}

void TalismanSelectScrollCollection::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCenterSelectList);
    // Each entry's item is bound under its display's name, so this has to run while
    // selectableObjects still lists the entries.
    for (const auto& entry : selectableObjects())
        removeVariable(HudVariableManager::kValueCenterSelectItem, entry->getDisplay()->name());
    m_NoTalismansMessage.reset();
    m_SelectedTalismans.reset();
    ScrollCollectionCenterSelect::cleanupInternal();
}

} // namespace game::hud
