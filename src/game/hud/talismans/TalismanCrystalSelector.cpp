/*
 * Shows one crystal as an entry of the picker's list. Initialisation reads the item bound to the
 * entry, binds the crystal and its loot for the child elements and writes the loot's name, then
 * lets ButtonElement initialise. The selected and deselected calls only switch the background
 * clip, through a free function that takes any HudElement.
 */
#include "game/hud/talismans/TalismanCrystalSelector.h"

#include "engine/defs/loot/LootTag.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>

namespace game::hud {

RT_DEFINE_CLASS(TalismanCrystalSelector, "com.vexmoor.game.hud.talismans", ButtonElement,
                [](rt::ClassBuilder<TalismanCrystalSelector>&) {})

void showTalismanSelectionBackground(HudElement& entry, const char* label) {
    // A display that is no container, a missing child and a child that is no MovieClip all end up
    // as a null clip, and the call then does nothing.
    auto* container = entry.getDisplayAsContainer();
    auto* clip = container ? dynamic_cast<rt::MovieClip*>(container->getChildByName("selectionBackground").get())
                           : nullptr;
    if (!clip)
        return;
    // The label is looked up first, so a clip without it stays on its current frame instead of
    // being sent to an unknown one.
    const auto labels = clip->currentLabels();
    if (std::any_of(labels.begin(), labels.end(), [&](const rt::FrameLabel& each) { return each.name == label; }))
        clip->gotoAndStop(label);
}

TalismanCrystalSelector::TalismanCrystalSelector(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {
    setScaleWithClick(false);
}

TalismanCrystalSelector::~TalismanCrystalSelector() = default;

void TalismanCrystalSelector::initVariablesInternal() {
    const auto crystal = getValue(HudVariableManager::kValueCenterSelectItem).as<tracked::CrystalDataVO>();
    // An entry without a crystal binds nothing and leaves its name text as it is.
    if (crystal) {
        addVariable(rt::Value(crystal), HudVariableManager::kValueCrystal);
        const auto loot = managers::LootManager::getCrystalForCrystalData(*crystal);
        // A crystal without matching loot still gets the variable, bound to null, and its name
        // text is emptied, so no placeholder name is left showing.
        addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot);
        if (const auto name = std::dynamic_pointer_cast<HudText>(getChildElementByName("crystalName")))
            name->setText(loot ? loot->localizedName() : std::string());
    }
    ButtonElement::initVariablesInternal();
}

void TalismanCrystalSelector::selected() {
    showTalismanSelectionBackground(*this, "selected");
}

void TalismanCrystalSelector::deselected() {
    showTalismanSelectionBackground(*this, "deselected");
}

void TalismanCrystalSelector::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCrystal);
    removeVariable(HudVariableManager::kValueLoot);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
