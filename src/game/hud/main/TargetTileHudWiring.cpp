// The action bar's wiring: each button's click function by its art symbol,
// the tutorial gates and the unwiring at clean-up.
#include "game/hud/main/TargetTileHud.h"

#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "managers/session/TimeManager.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/MouseEvent.h"

#include <algorithm>
#include <array>

namespace game::hud {

namespace {

using TargetTileHudClick = void (TargetTileHud::*)(rt::MouseEvent&);

// A condition tested once, while a button is being wired. None means the button has no condition
// and stays enabled.
enum class TargetTileHudGate { None, UpgradeBuilding, EditTeam, CancelBreeding };

// One row of the table below. The symbol must equal the display's class name exactly, including
// case, and a null click marks an element that shows something but takes no command.
struct TargetTileHudWire {
    std::string_view symbol;
    TargetTileHudClick click;
    TargetTileHudGate gate;
};

// The size is written out by hand, so change it with the rows: one row too many does not compile,
// and one too few leaves an empty row at the end with no symbol and no click.
constexpr std::array<TargetTileHudWire, 34> kTargetTileHudWires = {{
    {"SellTileButtonMC", &TargetTileHud::onSellClick, TargetTileHudGate::None},
    {"RuneInventoryButtonMC", &TargetTileHud::onRuneClick, TargetTileHudGate::None},
    {"InfoButtonMC", &TargetTileHud::onInfoClick, TargetTileHudGate::None},
    {"StartBreedingButtonMC", &TargetTileHud::onBreedClick, TargetTileHudGate::None},
    {"FinishNowButtonMC", &TargetTileHud::onFinishConstructionClick, TargetTileHudGate::None},
    {"FinishUpgradeButtonMC", &TargetTileHud::onFinishUpgradeClick, TargetTileHudGate::None},
    {"UpgradeButtonMC", &TargetTileHud::onUpgradeClick, TargetTileHudGate::UpgradeBuilding},
    {"FinishFusingButtonMC", &TargetTileHud::onFinishFusingClick, TargetTileHudGate::None},
    {"FinishCrystallizationButtonMC", &TargetTileHud::onFinishCrystallizingClick, TargetTileHudGate::None},
    {"FinishBreedingButtonMC", &TargetTileHud::onFinishBreedingClick, TargetTileHudGate::None},
    {"EggButtonMC", &TargetTileHud::onEggClick, TargetTileHudGate::None},
    {"PetButtonMC", &TargetTileHud::onPetButtonClick, TargetTileHudGate::None},
    {"ManagePetsButtonMC", &TargetTileHud::onManagePetsClick, TargetTileHudGate::None},
    {"CrystalizePetButtonMC", &TargetTileHud::onCrystalizePetClick, TargetTileHudGate::None},
    {"FusePetsTogetherButtonMC", &TargetTileHud::onFuseTogetherClick, TargetTileHudGate::None},
    {"CraftItemsButtonMC", &TargetTileHud::onCraftItemsClick, TargetTileHudGate::None},
    {"CreatePartyButtonMC", &TargetTileHud::onCreatePartyClick, TargetTileHudGate::EditTeam},
    {"AllianceButtonMC", &TargetTileHud::onAllianceClick, TargetTileHudGate::None},
    {"AllianceChallengeRegisterButtonMC", &TargetTileHud::onAllianceChallengeRegisterClick,
     TargetTileHudGate::None},
    {"AllianceChallengeDeregisterButtonMC", &TargetTileHud::onAllianceChallengeDeregisterClick,
     TargetTileHudGate::None},
    {"AllianceChallengePlayButtonMC", &TargetTileHud::onAllianceChallengePlayClick, TargetTileHudGate::None},
    {"AllianceChallengeResultsButtonMC", &TargetTileHud::onAllianceChallengeResultsClick,
     TargetTileHudGate::None},
    {"AllianceSendMessageButtonMC", &TargetTileHud::onAllianceSendMessageClick, TargetTileHudGate::None},
    {"CollectLunarButtonMC", &TargetTileHud::onCollectLunarClick, TargetTileHudGate::None},
    {"CancelUpgradeButtonMC", &TargetTileHud::onCancelUpgradeClick, TargetTileHudGate::None},
    {"CancelBreedButtonMC", &TargetTileHud::onCancelBreedClick, TargetTileHudGate::CancelBreeding},
    // The time-remaining display of a registered challenge: no click.
    {"AllianceChallengeButtonMC", nullptr, TargetTileHudGate::None},
    {"ArenaButtonMC", &TargetTileHud::onArenaClick, TargetTileHudGate::None},
    {"ChallengeShopButtonMC", &TargetTileHud::onChallengeShopClick, TargetTileHudGate::None},
    {"CraftTalismansButtonMC", &TargetTileHud::onCraftTalismansClick, TargetTileHudGate::None},
    {"TalismanEquipButtonMC", &TargetTileHud::onEquipTalismansClick, TargetTileHudGate::None},
    {"TalismanModifyButtonMC", &TargetTileHud::onModifyTalismansClick, TargetTileHudGate::None},
    {"finishRecipeButtonMC", &TargetTileHud::onFinishRecipeClick, TargetTileHudGate::None},
    {"SuperChargeButtonMC", &TargetTileHud::onSuperChargeClick, TargetTileHudGate::None},
}};

// Asks the HUD services whether the gated command is allowed right now. None leaves the switch by
// its break and reaches the final true. A new gate needs a case here, or it falls through to true
// as well and never closes.
bool targetTileHudOpen(TargetTileHudGate gate) {
    auto& services = HudServices::get();
    switch (gate) {
    case TargetTileHudGate::UpgradeBuilding:
        return services.canUpgradeBuilding();
    case TargetTileHudGate::EditTeam:
        return services.canEditTeam();
    case TargetTileHudGate::CancelBreeding:
        return services.canCancelBreeding();
    case TargetTileHudGate::None:
        break;
    }
    return true;
}

// Linear search for an exact match. The pointer returned leads into the constant table, so it
// stays valid for the whole run; null means the symbol is not wired here.
const TargetTileHudWire* targetTileHudWireOf(const std::string& symbol) {
    for (const TargetTileHudWire& wire : kTargetTileHudWires)
        if (wire.symbol == symbol)
            return &wire;
    return nullptr;
}

} // namespace

// Matches each child to a row by its display's class name and gives it that row's command. A child
// needs both a row and the ButtonElement type; with either missing it is left as it was. For
// example, an "UpgradeButtonMC" button gets onUpgradeClick, and is then disabled if
// canUpgradeBuilding() returns false.
void TargetTileHud::addListenersOnButtons() {
    // The loop walks a copy, so a change to m_Children during the wiring cannot invalidate the
    // iteration, and the copied pointers keep the elements alive.
    const std::vector<ElementPtr> children = m_Children;
    for (const auto& child : children) {
        const TargetTileHudWire* wire = targetTileHudWireOf(child->getDisplay()->qualifiedClassName());
        const auto button = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!wire || !button)
            continue;
        // This test comes before any use of the pointer, because calling through a null member
        // function pointer is undefined. Such a button also stops scaling on a click, and its gate
        // is not looked at.
        if (!wire->click) {
            button->setScaleWithClick(false);
            continue;
        }
        const TargetTileHudClick click = wire->click;
        // The lambda holds a plain pointer to the bar, not a share in it, so removeButtonListeners
        // has to take it off before the bar goes away. The local shared pointer inside only covers
        // the length of one click.
        button->addClickFunction([this, click](rt::MouseEvent& event) {
            // A dialog the command opens may take the bar away at once.
            const auto keep = shared_from_this();
            (this->*click)(event);
        });
        // The click function is already attached at this point, so a closed gate only disables the
        // button. Nothing here asks the gate again later.
        if (!targetTileHudOpen(wire->gate))
            button->disable();
    }
}

// Undoes the wiring and the variables bound for single buttons, eggs and pet slots. The name
// passed with each button has to be the one it was bound under, since removal goes by variable
// name and button name together. Members for buttons the bar does not show are null and are
// skipped, because removeButtonVariable dereferences its button.
void TargetTileHud::removeButtonListeners() {
    for (const auto& child : m_Children)
        if (const auto button = std::dynamic_pointer_cast<ButtonElement>(child))
            button->removeClickFunction();
    const char* cost = HudVariableManager::kValueCost;
    const char* appointment = HudVariableManager::kValueAppointment;
    if (m_FinishConstructionButton)
        removeButtonVariable(cost, m_FinishConstructionButton);
    if (m_FinishUpgradeButton)
        removeButtonVariable(cost, m_FinishUpgradeButton);
    if (m_CancelUpgradeButton)
        removeButtonVariable(appointment, m_CancelUpgradeButton);
    if (m_FinishFusingButton)
        removeButtonVariable(cost, m_FinishFusingButton);
    if (m_FinishCrystalizingButton)
        removeButtonVariable(cost, m_FinishCrystalizingButton);
    // This button is also a tutorial target, so two registrations have to be dropped, the second
    // under the same text key it was added with.
    if (m_FinishBreedingButton) {
        removeButtonVariable(cost, m_FinishBreedingButton);
        HudServices::get().removeTutorialTarget("speed up breeding", m_FinishBreedingButton);
    }
    if (m_FinishRecipeButton)
        removeButtonVariable(cost, m_FinishRecipeButton);
    // The pointer is copied before the pop, so the clip is still alive while its name is read for
    // the three removals. The list ends empty, and a second call finds no eggs left.
    while (!m_EggButtons.empty()) {
        const ClipPtr egg = m_EggButtons.back();
        m_EggButtons.pop_back();
        removeButtonVariable(appointment, egg);
        removeButtonVariable(HudVariableManager::kValueLoot, egg);
        removeButtonVariable(cost, egg);
    }
    // Same pattern as the eggs, with the four variables of a pet slot.
    while (!m_PetButtons.empty()) {
        const ClipPtr slot = m_PetButtons.back();
        m_PetButtons.pop_back();
        removeButtonVariable(HudVariableManager::kValuePet, slot);
        removeButtonVariable(appointment, slot);
        removeButtonVariable(HudVariableManager::kValueCenterSelectItem, slot);
        removeButtonVariable(HudVariableManager::kValueSlot, slot);
    }
    if (m_CreatePartyButton)
        HudServices::get().removeTutorialTarget("create party button", m_CreatePartyButton);
    // Only the lunar button needs the per-second update, so the timer is left alone when that
    // button is absent.
    if (m_CollectLunarButton)
        listenToSecondTimer(false);
}

// Switches the per-second update of the lunar button on or off. Repeated calls with the same value
// do nothing, so the listener is not added twice: on, on, off adds it once and removes it once.
void TargetTileHud::listenToSecondTimer(bool on) {
    const auto& timer = managers::TimeManager::secondTimer();
    if (!timer || on == m_ListeningToSecondTimer)
        return;
    // Set only after the timer is known to exist. Without a timer the flag keeps its old value,
    // and a later call can still subscribe.
    m_ListeningToSecondTimer = on;
    const auto listener = rt::bind(this, &TargetTileHud::updateLunarButtonPerSecond);
    if (on)
        timer->addEventListener(rt::Event::kTimer, listener);
    else
        timer->removeEventListener(rt::Event::kTimer, listener);
}

// Finds the child element that owns a clip. A null clip gives null without a search.
std::shared_ptr<HudElement> TargetTileHud::elementOf(const ClipPtr& clip) const {
    return clip ? getChildElementByDisplay(clip.get()) : nullptr;
}

// Binds the variable and also notes the pair of button name and variable name, which is what
// variablesOf reads. Binding through addVariable directly would leave that list unaware of it.
void TargetTileHud::addButtonVariable(const rt::Value& value, std::string_view name,
                                      const std::string& button) {
    addVariable(value, name, button);
    m_ButtonVariables.emplace_back(button, std::string(name));
}

// Drops the binding and each noted pair that matches both names, so a pair noted twice disappears
// in one call. The button must not be null.
void TargetTileHud::removeButtonVariable(std::string_view name, const ClipPtr& button) {
    removeVariable(name, button->name());
    std::erase_if(m_ButtonVariables,
                  [&](const auto& entry) { return entry.first == button->name() && entry.second == name; });
}

// Lists the variable names noted for a button, in the order they were added. Buttons are told
// apart by clip name, so two clips with the same name share one list. A null button gives an empty
// list.
std::vector<std::string> TargetTileHud::variablesOf(const ClipPtr& button) const {
    std::vector<std::string> names;
    if (!button)
        return names;
    for (const auto& [owner, name] : m_ButtonVariables)
        if (owner == button->name())
            names.push_back(name);
    return names;
}

} // namespace game::hud
