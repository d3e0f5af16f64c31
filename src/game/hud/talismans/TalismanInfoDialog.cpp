/*
 * Fills the info dialog for the single talisman handed to the constructor and keeps it current
 * while its sockets are edited. Set-up binds the talisman and the dialog itself as HUD variables
 * and wires the buttons; each redraw then rebinds the crystals, dividers and wearer from the
 * talisman's present data. The modify button opens a second dialog, whose close event leads back
 * into a redraw. Those second dialogs are remembered weakly, so that clean-up and destructor can
 * both take the listener off them.
 */
#include "game/hud/talismans/TalismanInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/talismans/TalismanModifyDialog.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

// This name both finds the portrait element and scopes the pet variable, so redraw and clean-up
// must use the same one.
constexpr const char* kInfoWearer = "equipPet";

std::string infoCrystalName(int32_t index) {
    return "crystal" + std::to_string(index);
}

std::string infoDividerName(int32_t index) {
    return "divider" + std::to_string(index);
}

void infoShow(const HudElement::ElementPtr& element, bool shown) {
    if (element)
        element->getDisplay()->setVisible(shown);
}

} // namespace

RT_DEFINE_CLASS(TalismanInfoDialog, "com.vexmoor.game.hud.talismans", Dialog,
                [](rt::ClassBuilder<TalismanInfoDialog>& c) {
                    // The quoted names are registered apart from the method pointers: renaming a
                    // C++ method leaves the name it is read by unchanged.
                    c.reader("getTalismanName", &TalismanInfoDialog::getTalismanName)
                        .reader("getSkillName", &TalismanInfoDialog::getSkillName)
                        .reader("getSkillDescription", &TalismanInfoDialog::getSkillDescription);
                })

TalismanInfoDialog::TalismanInfoDialog(TalismanPtr talisman, bool showButton, bool stopRecursion)
    : Dialog(createArt("TalismanInfoDialogMC"), nullptr), m_TargetTalisman(std::move(talisman)),
      m_ShowButton(showButton), m_StopRecurrsion(stopRecursion) {}

TalismanInfoDialog::~TalismanInfoDialog() {
    // Repeats the call in cleanupInternal for a dialog destroyed without clean-up; after a
    // clean-up the list is empty and nothing happens.
    stopWatching();
}

const HudElement::ElementPtr& TalismanInfoDialog::divider(int32_t index) const {
    // The function returns a reference, so an out-of-range index such as -1 or 3 needs an empty
    // pointer that outlives the call.
    static const ElementPtr none;
    return index >= 0 && index < kSockets ? m_Dividers[static_cast<size_t>(index)] : none;
}

// ---- the texts ------------------------------------------------------------------------------

std::string TalismanInfoDialog::getTalismanName() const {
    return m_TargetTalisman ? m_TargetTalisman->describeTalismanName() : "";
}

std::string TalismanInfoDialog::getSkillName() const {
    const auto skill = m_TargetTalisman ? m_TargetTalisman->getSkill() : nullptr;
    return skill ? skill->name() : "";
}

std::string TalismanInfoDialog::getSkillDescription() const {
    const auto skill = m_TargetTalisman ? m_TargetTalisman->getSkill() : nullptr;
    return skill ? skill->description() : "";
}

// ---- set-up and redraw ----------------------------------------------------------------------

void TalismanInfoDialog::initVariablesInternal() {
    const rt::Value talisman = m_TargetTalisman ? rt::Value(m_TargetTalisman) : rt::Value::null();
    addVariable(talisman, HudVariableManager::kValueCenterSelectItem);
    addVariable(talisman, HudVariableManager::kValueTalisman);
    // shared_from_this needs a shared_ptr already owning the dialog, so this cannot move into the
    // constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);

    m_DoneButton = findButton("DoneButtonMC");
    if (m_DoneButton)
        m_DoneButton->addClickFunction([this](rt::MouseEvent& event) { onDoneClick(event); });
    // Equipping is not offered here.
    m_EquipButton = findButton("EquipButtonMC");
    infoShow(m_EquipButton, false);
    m_ModifyButton = findButton("ModifyButtonMC");
    // The click function is attached only when all three conditions hold; otherwise the button is
    // hidden and has none, which is why cleanupInternal asks before removing it.
    if (m_ModifyButton) {
        if (m_ShowButton && m_TargetTalisman && m_TargetTalisman->canAddCrystals())
            m_ModifyButton->addClickFunction([this](rt::MouseEvent& event) { onModifyClick(event); });
        else
            infoShow(m_ModifyButton, false);
    }
    if (m_StopRecurrsion)
        infoShow(getChildElementByName(kInfoWearer), false);
    Dialog::initVariablesInternal();
}

void TalismanInfoDialog::updateDisplayInternal() {
    for (int32_t index = 0; index < kSockets; ++index) {
        m_Dividers[static_cast<size_t>(index)] = getChildElementByName(infoDividerName(index));
        infoShow(m_Dividers[static_cast<size_t>(index)], false);
    }
    // With no talisman the conditional yields null and the count becomes 0; the const reference
    // keeps the temporary result alive to the end of the method.
    const auto& slots = m_TargetTalisman ? m_TargetTalisman->m_CrystalSlots : nullptr;
    const size_t count = slots ? slots->items().size() : 0;
    for (size_t index = 0; index < count; ++index) {
        const auto socket = slots->items()[index].as<tracked::TalismanCrystalDataVO>();
        const auto& crystal = socket ? socket->m_CrystalData : nullptr;
        const auto loot =
            crystal && crystal->isValid() ? managers::LootManager::getCrystalForCrystalData(*crystal) : nullptr;
        // A null is bound as well, which replaces the picture of a crystal that has since been
        // taken out. With two sockets and only the first filled, crystal0 gets its loot and
        // crystal1 gets null.
        addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot,
                    infoCrystalName(static_cast<int32_t>(index)));
    }
    // The cap keeps the index inside the three-entry array: 2 sockets show dividers 0 and 1, while
    // 5 would show 0 to 2.
    for (size_t index = 0; index < std::min<size_t>(count, kSockets); ++index)
        infoShow(m_Dividers[index], true);

    if (const auto wearer = getChildElementByName(kInfoWearer)) {
        // Index 0 is a real pet, so only negative values mean no wearer.
        const int32_t petIndex = m_TargetTalisman ? m_TargetTalisman->m_EquipedPet : -1;
        // A wearer that no longer exists shows no portrait.
        const auto pet = petIndex >= 0 && Player::player() ? Player::player()->getPetByPetIndex(petIndex) : nullptr;
        if (pet) {
            addVariable(MonsterBinding::of(pet), HudVariableManager::kValuePet, kInfoWearer);
            // The pet is bound even when m_StopRecurrsion keeps the portrait hidden.
            infoShow(wearer, !m_StopRecurrsion);
        } else {
            infoShow(wearer, false);
        }
    }
    Dialog::updateDisplayInternal();
}

// ---- the buttons ----------------------------------------------------------------------------

void TalismanInfoDialog::onModifyClick(rt::MouseEvent&) {
    using managers::BuildingManager;
    auto& services = HudServices::get();
    // Tested at each click, so an upgrade begun while this dialog is open still blocks the sockets
    // dialog.
    if (services.isAppointmentScheduled(services.getCosmicForge(), BuildingManager::kAppointmentTypeUpgrade,
                                        BuildingManager::kAppointmentSlotAny)) {
        HudCreationManager::infoDialog(managers::LocalizationManager::msg("infodialog_8_title"),
                                       managers::LocalizationManager::msg("cosmic_forge_upgrade_error"));
        return;
    }
    const auto sockets = HudCreationManager::talismanModifyDialog(m_TargetTalisman);
    if (!sockets)
        return;
    sockets->addEventListener(kEventTypeClose, rt::bind(this, &TalismanInfoDialog::updateTalismanInfo));
    // Only a weak reference is kept, so watching does not prolong the sockets dialog's life.
    m_WatchedDialogs.push_back(sockets);
}

void TalismanInfoDialog::updateTalismanInfo(rt::Event& event) {
    // The listener serves one close; a further click on modify opens and registers another dialog.
    if (auto* closed = dynamic_cast<rt::EventDispatcher*>(event.target()))
        closed->removeEventListener(kEventTypeClose, rt::bind(this, &TalismanInfoDialog::updateTalismanInfo));
    // Changed crystals show at once.
    if (!isCleanedUp())
        updateDisplay();
}

void TalismanInfoDialog::onDoneClick(rt::MouseEvent&) {
    close();
}

// ---- the end --------------------------------------------------------------------------------

void TalismanInfoDialog::stopWatching() {
    for (const auto& watched : m_WatchedDialogs) {
        if (const auto dialog = watched.lock())
            dialog->removeEventListener(kEventTypeClose, rt::bind(this, &TalismanInfoDialog::updateTalismanInfo));
    }
    m_WatchedDialogs.clear();
}

void TalismanInfoDialog::cleanupInternal() {
    stopWatching();
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValueTalisman);
    removeVariable(HudVariableManager::kValuePet, kInfoWearer);
    const auto& slots = m_TargetTalisman ? m_TargetTalisman->m_CrystalSlots : nullptr;
    // Counted as in the redraw, so the crystal names removed are those bound there, provided the
    // number of slots has not changed since.
    const size_t count = slots ? slots->items().size() : 0;
    for (size_t index = 0; index < count; ++index)
        removeVariable(HudVariableManager::kValueLoot, infoCrystalName(static_cast<int32_t>(index)));
    for (const auto& button : {m_DoneButton, m_ModifyButton}) {
        if (button && button->getClickFunction())
            button->removeClickFunction();
    }
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
