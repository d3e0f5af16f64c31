/*
 * Runs two reward dialogs, one for a gained talisman and one for a learned recipe. Each binds its
 * subject as HUD variables before the base Dialog initialises and removes them again in cleanup.
 * The talisman dialog hands over to the equip or modify dialog and records this in m_ExitOnClose
 * before it closes, and closeEventData turns that flag into the data of the close event. The
 * helpers at the top are shared, so that set-up and cleanup use the same socket count and names.
 */
#include "game/hud/talismans/TalismanDialog.h"

#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

// Gives the name a socket's loot is bound under, counted from 0: the first socket is "crystal0",
// the third "crystal2". Set-up and cleanup must both build it here, or variables would be left
// behind.
std::string revealCrystalName(size_t index) {
    return "crystal" + std::to_string(index);
}

// Gives 0 for a null talisman or one without a slot list, so the loops over the sockets do not run
// and need no null check of their own.
size_t revealSocketCount(const std::shared_ptr<tracked::TalismanDataVO>& talisman) {
    return talisman && talisman->m_CrystalSlots ? talisman->m_CrystalSlots->items().size() : 0;
}

// Wraps the flag in an object with the single key "exit", the form both dialogs report on closing.
rt::Value revealCloseData(bool exit) {
    auto data = rt::Object::create();
    data->set("exit", rt::Value(exit));
    return rt::Value(data);
}

// The recipe's art with its rays' "moreRays" at the second frame.
HudElement::DisplayPtr recipeArt() {
    auto art = Dialog::createArt("NewTalismanDesignDialogMC");
    // Each step down to "moreRays" may fail and passes null on to the next cast, so art without
    // rays is returned unchanged.
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(art.get());
    const auto rays = container ? container->getChildByName("rays") : nullptr;
    auto* raysContainer = dynamic_cast<rt::DisplayObjectContainer*>(rays.get());
    const auto more = raysContainer ? raysContainer->getChildByName("moreRays") : nullptr;
    if (auto* clip = dynamic_cast<rt::MovieClip*>(more.get()))
        clip->gotoAndStop(2);
    return art;
}

} // namespace

RT_DEFINE_CLASS(TalismanDialog, "com.vexmoor.game.hud.talismans", Dialog, [](rt::ClassBuilder<TalismanDialog>&) {})

TalismanDialog::TalismanDialog(TalismanPtr talisman)
    : Dialog(createArt("TalismanCraftedDialogMC"), nullptr), m_TargetTalisman(std::move(talisman)) {}

TalismanDialog::~TalismanDialog() = default;

void TalismanDialog::initVariablesInternal() {
    const rt::Value talisman = m_TargetTalisman ? rt::Value(m_TargetTalisman) : rt::Value::null();
    // The same talisman is bound under two variable names. Without a talisman both are still
    // bound, to null.
    addVariable(talisman, HudVariableManager::kValueTalisman);
    addVariable(talisman, HudVariableManager::kValueCenterSelectItem);
    const size_t sockets = revealSocketCount(m_TargetTalisman);
    for (size_t index = 0; index < sockets; ++index) {
        // An item of another type gives a null socket, which is then treated like a socket without
        // a crystal.
        const auto socket = m_TargetTalisman->m_CrystalSlots->items()[index].as<tracked::TalismanCrystalDataVO>();
        const auto& crystal = socket ? socket->m_CrystalData : nullptr;
        // Only a valid crystal is looked up. A socket that is empty, or whose crystal is invalid
        // or has no loot, gets null under its own name, so the numbering keeps step with the
        // slots: with a crystal in the second of three sockets only, "crystal1" has loot and the
        // other two are null.
        const auto loot =
            crystal && crystal->isValid() ? managers::LootManager::getCrystalForCrystalData(*crystal) : nullptr;
        addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot,
                    revealCrystalName(index));
    }
    // Done is the close button (initClose).
    m_ModifyButton = findButton("ModifyButtonMC");
    if (m_ModifyButton) {
        // The click function is added only when the talisman can take crystals; otherwise the
        // button is disabled and has none, which is why cleanup asks before removing.
        if (m_TargetTalisman && m_TargetTalisman->canAddCrystals())
            m_ModifyButton->addClickFunction([this](rt::MouseEvent& event) { onModifyClick(event); });
        else
            m_ModifyButton->disable();
    }
    m_EquipButton = findButton("EquipButtonMC");
    if (m_EquipButton)
        m_EquipButton->addClickFunction([this](rt::MouseEvent& event) { onEquipClick(event); });
    Dialog::initVariablesInternal();
}

void TalismanDialog::onEquipClick(rt::MouseEvent&) {
    // No pet is passed, so the equip dialog opens with just the talisman chosen and starts on its
    // own first pet.
    HudCreationManager::talismanEquipDialog(nullptr, m_TargetTalisman);
    // Must be set before close(), since the close event's data is taken from this flag.
    m_ExitOnClose = true;
    close();
}

void TalismanDialog::onModifyClick(rt::MouseEvent&) {
    HudCreationManager::talismanModifyDialog(m_TargetTalisman);
    m_ExitOnClose = true;
    close();
}

rt::Value TalismanDialog::closeEventData() const {
    return revealCloseData(m_ExitOnClose);
}

void TalismanDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueTalisman);
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    // Counts the sockets again from the same talisman, so each name bound at set-up is removed.
    const size_t sockets = revealSocketCount(m_TargetTalisman);
    for (size_t index = 0; index < sockets; ++index)
        removeVariable(HudVariableManager::kValueLoot, revealCrystalName(index));
    // Either button may be missing from the art, and the modify button may never have been given a
    // click function.
    for (const auto& button : {m_ModifyButton, m_EquipButton}) {
        if (button && button->getClickFunction())
            button->removeClickFunction();
    }
    Dialog::cleanupInternal();
}

// ---- the recipe -----------------------------------------------------------------------------

RT_DEFINE_CLASS(TalismanRecipeDialog, "com.vexmoor.game.hud.talismans", Dialog,
                [](rt::ClassBuilder<TalismanRecipeDialog>&) {})

TalismanRecipeDialog::TalismanRecipeDialog(RecipePtr recipe)
    : Dialog(recipeArt(), nullptr), m_TargetRecipe(std::move(recipe)) {}

TalismanRecipeDialog::~TalismanRecipeDialog() = default;

// Wires the close button itself instead of going through initCloseWith as TalismanDialog does.
void TalismanRecipeDialog::initClose() {
    // OK closes; it is no tutorial's close target.
    m_CloseButton = findButton("OkButtonMC");
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
}

void TalismanRecipeDialog::initVariablesInternal() {
    addVariable(m_TargetRecipe ? rt::Value(m_TargetRecipe) : rt::Value::null(), HudVariableManager::kValueRecipe);
    if (const auto title = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"))) {
        auto arguments = rt::Array::create();
        // The rarity name is the message's only argument; without a recipe it is an empty string,
        // so the message still gets the argument it is called with.
        arguments->push(rt::Value(m_TargetRecipe ? m_TargetRecipe->rarityName() : std::string()));
        title->setText(managers::LocalizationManager::msg("talisman_new_recipe", rt::Value(arguments)));
    }
    Dialog::initVariablesInternal();
}

// Nothing in this class sets the flag, so the answer is "exit" false however the dialog is closed.
rt::Value TalismanRecipeDialog::closeEventData() const {
    return revealCloseData(m_ExitOnClose);
}

void TalismanRecipeDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueRecipe);
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
