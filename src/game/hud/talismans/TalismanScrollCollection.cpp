/*
 * Shows a vertical list of talismans that snaps one entry to the centre, and decides which
 * talismans get an entry. The list type is read from the bound variables at set-up and the rarity
 * names come from setFilters; canShowElement combines both for each item. Centring is done once
 * more after the press area exists, and again on enabling when nothing is centred.
 */
#include "game/hud/talismans/TalismanScrollCollection.h"

#include "engine/app/Globals.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/hud/talismans/TalismanScrollCollectionObject.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>

namespace game::hud {

RT_DEFINE_CLASS(TalismanScrollCollection, "com.vexmoor.game.hud.talismans", ScrollCollectionCenterSelect,
                [](rt::ClassBuilder<TalismanScrollCollection>&) {})

TalismanScrollCollection::TalismanScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollectionCenterSelect(std::move(display), parent, kDirectionY, false, "TalismanSelectorInfoLightMC",
                                   &tracked::TalismanDataVO::staticClassInfo(),
                                   &TalismanScrollCollectionObject::staticClassInfo()) {}

TalismanScrollCollection::~TalismanScrollCollection() = default;

// Stores the flags and the rarity names they stand for, but leaves entries already built alone. An
// unset name list means no rarity test.
void TalismanScrollCollection::setFilters(uint32_t rarityFlags) {
    m_RarityFilter = rarityFlags;
    m_GoodRarities = dialog::FilterPetListDialog::getRarityStringsFromFlag(rarityFlags);
}

void TalismanScrollCollection::ScrollToTalisman(const tracked::TalismanDataVO& talisman) {
    for (const auto& entry : selectableObjects()) {
        // Entries are matched by talisman index, not by object, so another record of the same
        // talisman still finds its entry.
        const auto shown = entry->getValue(HudVariableManager::kValueCenterSelectItem).as<tracked::TalismanDataVO>();
        if (!shown || shown->getIndex() != talisman.getIndex())
            continue;
        scrollToObject(entry->getDisplay());
        protrudeElementsFromCenter();
        markItemAsSelected();
        return;
    }
}

void TalismanScrollCollection::enable() {
    if (m_Enabled)
        return;
    // Set even without a stage, so a second call returns early and cannot add the three listeners
    // twice.
    m_Enabled = true;
    if (rt::NativeStage* stage = Globals::nativeStage) {
        stage->addEventListener(rt::MouseEvent::kMouseDown, rt::bind(this, &TalismanScrollCollection::onMouseDown));
        stage->addEventListener(rt::MouseEvent::kMouseMove, rt::bind(this, &TalismanScrollCollection::onMouseMove));
        stage->addEventListener(rt::MouseEvent::kMouseUp, rt::bind(this, &TalismanScrollCollection::onMouseUp));
    }
    // Scrolling may have stopped between entries; the selected one is then brought back to the
    // centre.
    if (!m_HaveElementCentered && m_SelectedObject)
        scrollToObject(m_SelectedObject->getDisplay());
}

void TalismanScrollCollection::initVariablesInternal() {
    // Read before the base set-up, because canShowElement needs the type once entries are being
    // chosen.
    m_CullingType = getValue(HudVariableManager::kValueTalismanListType).toInt32();
    ScrollCollectionCenterSelect::initVariablesInternal();
}

void TalismanScrollCollection::initCompletedInternal() {
    createClickRectangle();
    ScrollCollectionCenterSelect::initCompletedInternal();
}

void TalismanScrollCollection::createClickRectangle() {
    ScrollCollectionCenterSelect::createClickRectangle();
    if (!m_SelectedObject)
        return;
    scrollToObject(m_SelectedObject->getDisplay());
    protrudeSelectedElement();
}

bool TalismanScrollCollection::passesRarityFilter(const tracked::TalismanDataVO& talisman) const {
    return !m_GoodRarities ||
           std::find(m_GoodRarities->begin(), m_GoodRarities->end(), talisman.getRarityName()) != m_GoodRarities->end();
}

// Type 0 accepts any item, even one that is no talisman, and skips the rarity filter. The other
// types refuse a non-talisman first, which makes the later dereference valid.
bool TalismanScrollCollection::canShowElement(const rt::Value& item) {
    const auto talisman = item.as<tracked::TalismanDataVO>();
    switch (m_CullingType) {
    case kTalismanListTypeNone:
        return true;
    case kTalismanListTypeCrystals:
        // A missing socket list and an empty one both count as having no sockets; whether the
        // sockets are filled plays no part.
        return talisman && talisman->m_CrystalSlots && !talisman->m_CrystalSlots->items().empty() &&
               passesRarityFilter(*talisman);
    case kTalismanListTypeEquiped:
        // Keeps the talismans that no pet wears: m_EquipedPet must equal kNoPet.
        return talisman && talisman->m_EquipedPet == tracked::TalismanDataVO::kNoPet && passesRarityFilter(*talisman);
    default:
        return false;
    }
}

} // namespace game::hud
