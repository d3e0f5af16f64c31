/*
 * Presents one talisman as a clickable list entry. At set-up it takes the talisman bound to it,
 * looks up the recipe and binds itself as the info variable, through which its registered readers
 * supply the texts. Each display update binds the crystals to the socket pictures before the base
 * class draws. Clean-up removes those bindings again, using the same socket count and child names.
 */
#include "game/hud/talismans/TalismanScrollCollectionObject.h"

#include "engine/defs/loot/LootTag.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/talismans/TalismanCrystalSelector.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

namespace game::hud {

namespace {

// A talisman holds at most three sockets, and its art three pictures.
constexpr size_t kTalismanEntrySockets = 3;

// Gives both the art child's name and the scope of its loot variable, so updating and cleaning up
// must both build it here: index 2 gives "crystal2".
std::string talismanEntryChild(size_t index) {
    return "crystal" + std::to_string(index);
}

} // namespace

RT_DEFINE_CLASS(TalismanScrollCollectionObject, "com.vexmoor.game.hud.talismans", ButtonElement,
                [](rt::ClassBuilder<TalismanScrollCollectionObject>& c) {
                    // These names are how bound texts reach the getters; renaming one here breaks
                    // the art or layout that refers to it.
                    c.reader("getTalismanSkill", &TalismanScrollCollectionObject::getTalismanSkill);
                    c.reader("getTalismanRarity", &TalismanScrollCollectionObject::getTalismanRarity);
                    c.reader("getTalismanName", &TalismanScrollCollectionObject::getTalismanName);
                })

TalismanScrollCollectionObject::TalismanScrollCollectionObject(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {
    setScaleWithClick(false);
    addClickFunction([this](rt::MouseEvent&) { onClickTalisman(); });
}

TalismanScrollCollectionObject::~TalismanScrollCollectionObject() = default;

void TalismanScrollCollectionObject::initVariablesInternal() {
    m_TargetTalisman = getValue(HudVariableManager::kValueCenterSelectItem).as<tracked::TalismanDataVO>();
    // The recipe is set only when there is a talisman, so a non-null m_Recipe implies a non-null
    // m_TargetTalisman. getTalismanName relies on this.
    m_Recipe = m_TargetTalisman ? managers::TalismanManager::getRecipeTag(m_TargetTalisman->m_RecipeId) : nullptr;
    // Binding itself needs shared_from_this, which works only once a shared_ptr owns the entry;
    // that is why it happens here and not in the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    ButtonElement::initVariablesInternal();
}

// Caps the sockets at the pictures available: five slots count as 3, two as 2, and a missing
// talisman or slot list as 0.
size_t TalismanScrollCollectionObject::socketCount() const {
    if (!m_TargetTalisman || !m_TargetTalisman->m_CrystalSlots)
        return 0;
    return std::min(m_TargetTalisman->m_CrystalSlots->items().size(), kTalismanEntrySockets);
}

void TalismanScrollCollectionObject::updateDisplayInternal() {
    if (m_TargetTalisman) {
        const size_t count = socketCount();
        for (size_t index = 0; index < count; ++index) {
            // An empty socket, or a crystal without a loot record, ends as a null loot, which is
            // bound below so that a crystal shown earlier in that socket does not linger.
            const auto socket = m_TargetTalisman->m_CrystalSlots->items()[index].as<tracked::TalismanCrystalDataVO>();
            const auto loot = socket && socket->m_CrystalData
                                  ? managers::LootManager::getCrystalForCrystalData(*socket->m_CrystalData)
                                  : nullptr;
            addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot,
                        talismanEntryChild(index));
        }
        auto* container = getDisplayAsContainer();
        // Pet index 0 is a valid wearer, hence the test for at least 0.
        if (const auto symbol = container ? container->getChildByName("equipSymbol") : nullptr)
            symbol->setVisible(m_TargetTalisman->m_EquipedPet >= 0);
    }
    // Runs last so that the base update already sees the new loot variables.
    ButtonElement::updateDisplayInternal();
}

void TalismanScrollCollectionObject::selected() {
    showTalismanSelectionBackground(*this, "selected");
}

void TalismanScrollCollectionObject::deselected() {
    showTalismanSelectionBackground(*this, "deselected");
}

// Falls back to "?" in two cases: no recipe, or a recipe whose skill id has no skill.
std::string TalismanScrollCollectionObject::getTalismanSkill() const {
    if (!m_Recipe)
        return kUnknown;
    const auto skill = managers::MonsterManager::getSkill(m_Recipe->m_SkillId);
    return skill ? skill->name() : std::string(kUnknown);
}

// The recipe holds the rarity as a value that is looked up for its name; an unknown one gives "?"
// as well.
std::string TalismanScrollCollectionObject::getTalismanRarity() const {
    if (!m_Recipe)
        return kUnknown;
    const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(m_Recipe->m_Rarity));
    return rarity ? rarity->m_Name : std::string(kUnknown);
}

std::string TalismanScrollCollectionObject::getTalismanName() const {
    return m_Recipe ? m_TargetTalisman->describeTalismanName() : std::string(kUnknown);
}

// An entry without a talisman ignores the click.
void TalismanScrollCollectionObject::onClickTalisman() {
    if (m_TargetTalisman)
        HudCreationManager::talismanInfoDialog(m_TargetTalisman, false, false);
}

void TalismanScrollCollectionObject::cleanupInternal() {
    // The count is worked out from the talisman again, so m_TargetTalisman must still be held at
    // this point.
    for (size_t index = 0; index < socketCount(); ++index)
        removeVariable(HudVariableManager::kValueLoot, talismanEntryChild(index));
    removeVariable(HudVariableManager::kValueInfo);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
