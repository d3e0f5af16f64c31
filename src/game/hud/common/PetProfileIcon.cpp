/*
 * Two HUD elements that show the pet bound to them. The portrait registers its click listener
 * while it is constructed, sends taps through onTap to showPetInfo, and releases listener and
 * variable in cleanupInternal. When the full dialog was opened, the dialog's close event leads
 * back here and redraws the portrait. The badge looks up its icon children once in
 * initVariablesInternal, then on each update gathers status bits from the pet, filters them
 * through an optional overrider and leaves at most one icon visible.
 */
#include "game/hud/common/PetProfileIcon.h"

#include "art/SymbolInstance.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetSelectorInfo.h"
#include "game/hud/dialog/Dialog.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/alliance/AllianceManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/InteractiveObject.h"
#include "rt/events/MouseEvent.h"

namespace game::hud {

namespace {

constexpr const char* kPetProfileDps = "pet$dps";
constexpr const char* kPetProfilePowerBackground = "powBg";

} // namespace

RT_DEFINE_CLASS(PetProfileIcon, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<PetProfileIcon>&) {})
RT_DEFINE_CLASS(PetStatusIcon, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<PetStatusIcon>&) {})

// ---- PetProfileIcon ------------------------------------------------------------------------

PetProfileIcon::PetProfileIcon(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

PetProfileIcon::~PetProfileIcon() = default;

void PetProfileIcon::constructed() {
    HudElement::constructed();
    // Taps land on the portrait itself, never on its parts.
    if (auto* container = getDisplayAsContainer()) {
        for (int index = 0; index < container->numChildren(); ++index) {
            const auto& child = container->getChildAt(index);
            // Disabling a child as a mouse target does not cover what is nested in it, so a child
            // that is itself a container also gets its mouse children switched off below.
            if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(child.get()))
                interactive->setMouseEnabled(false);
            if (auto* inner = dynamic_cast<rt::DisplayObjectContainer*>(child.get()))
                inner->setMouseChildren(false);
        }
    }
    initButton();
}

void PetProfileIcon::initButton() {
    // Inside a list entry the list handles the tap.
    if (getParentByType<PetSelectorInfo>())
        return;
    // Inside a list entry this point is not reached, m_ClickListening stays false and
    // cleanupInternal has nothing to remove. Such a portrait still opens its dialog when
    // PetSelectorInfo::showPetInfo calls onProfileClick.
    addEventListener(rt::MouseEvent::kClick, rt::bind(this, &PetProfileIcon::onTap));
    m_ClickListening = true;
}

void PetProfileIcon::initVariablesInternal() {
    // shared_from_this works only once a shared_ptr owns the portrait, so this binding cannot move
    // into the constructor. cleanupInternal removes it again.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    if (auto dps = std::dynamic_pointer_cast<HudText>(getChildElementByName(kPetProfileDps)))
        dps->setAbbrieviatedText(0);
    HudElement::initVariablesInternal();
}

void PetProfileIcon::updateDisplayInternal() {
    const bool hasMonster = MonsterBinding::monster(getValue(HudVariableManager::kValuePet)) != nullptr;
    auto* container = getDisplayAsContainer();
    const auto background = container ? container->getChildByName(kPetProfilePowerBackground) : nullptr;
    // Without a monster the power text is emptied and its background hidden. With one, only the
    // background is switched back on here; the text itself is left alone.
    if (!hasMonster) {
        if (auto dps = std::dynamic_pointer_cast<HudText>(getChildElementByName(kPetProfileDps)))
            dps->setText("");
    }
    if (background)
        background->setVisible(hasMonster);
    HudElement::updateDisplayInternal();
}

void PetProfileIcon::onProfileClick(rt::MouseEvent* event) {
    showPetInfo(event);
}

void PetProfileIcon::showPetInfo(rt::MouseEvent*) {
    // The event parameter is unused, which is what lets callers pass null. The bound value is read
    // once so that the check and both dialogs work from the same pet.
    const rt::Value bound = getValue(HudVariableManager::kValuePet);
    const auto monster = MonsterBinding::monster(bound);
    if (!monster)
        return;
    if (getValue(HudVariableManager::kValuePetInfoOverrider).toBoolean()) {
        const auto dialog = HudCreationManager::petInfoDialog(2, MonsterBinding::pet(bound), nullptr, 0);
        // Held weakly: a portrait gone before the dialog closes is simply not redrawn.
        if (dialog)
            dialog->addEventListener(dialog::Dialog::kEventTypeClose,
                                     rt::bind(this, &PetProfileIcon::updateThisAfterInfoClose));
        return;
    }
    HudCreationManager::petInfoLightDialog(monster);
}

void PetProfileIcon::updateThisAfterInfoClose(rt::Event& event) {
    // The listener is taken off the dialog that sent the event, found through the event's target,
    // so the portrait does not need to remember which dialog it opened.
    if (auto* closed = dynamic_cast<dialog::Dialog*>(event.target()))
        closed->removeEventListener(dialog::Dialog::kEventTypeClose,
                                    rt::bind(this, &PetProfileIcon::updateThisAfterInfoClose));
    // The portrait may have been cleaned up while the dialog was open; it then has nothing left to
    // redraw.
    if (isCleanedUp())
        return;
    updateDisplay();
}

void PetProfileIcon::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    // Only a listener that initButton really added is removed, and resetting the flag makes a
    // second pass skip this step.
    if (m_ClickListening) {
        removeEventListener(rt::MouseEvent::kClick, rt::bind(this, &PetProfileIcon::onTap));
        m_ClickListening = false;
    }
    HudElement::cleanupInternal();
}

// ---- PetStatusIcon -------------------------------------------------------------------------

uint32_t PetStatusIcon::shownStatus(uint32_t status, uint32_t overrider) {
    // With status 3 (breeding 1 and party 2) and overrider 2 the shared bit drops out: 3 XOR 2 is
    // 1, so the heart shows instead of the ship. With status 1 and overrider 2 nothing is shared
    // and the status stays 1.
    return (status & overrider) != 0 ? status ^ overrider : status;
}

void PetStatusIcon::initVariablesInternal() {
    // Returns the first direct child drawn from the symbol and hides it, so no icon shows before
    // the first update. An icon the art lacks stays null, which updateDisplayInternal allows for.
    const auto bySymbol = [this](std::string_view symbol) -> std::shared_ptr<HudElement> {
        for (const auto& child : m_Children) {
            if (art::isSymbol(child->getDisplay().get(), symbol)) {
                child->getDisplay()->setVisible(false);
                return child;
            }
        }
        return nullptr;
    };
    m_HeartIcon = bySymbol("HeartIcon");
    m_ShipIcon = bySymbol("SpaceshipIcon");
    m_FusionIcon = bySymbol("FusionIconMc");
    m_ShieldIcon = bySymbol("DefendingPlanetShieldIcon");
    HudElement::initVariablesInternal();
}

void PetStatusIcon::updateDisplayInternal() {
    uint32_t status = kPetStatusNone;
    if (const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet))) {
        // The party counts only one element below a list entry.
        const bool inEntry = m_Parent && dynamic_cast<PetSelectorInfo*>(m_Parent->m_Parent);
        // Plain assignment is enough here because no bit has been set yet; the checks after it
        // must add their bits with |=.
        if (inEntry && pet->inParty(0))
            status = kPetStatusInParty;
        if (pet->inBreeding())
            status |= kPetStatusBreeding;
        if (pet->inFusion())
            status |= kPetStatusInFusion;
        if (managers::AllianceManager::getPetIsDefendingChallengePlanet(*pet) ||
            MPTournamentManager::getPetIsInMPTournament(*pet))
            status |= kPetStatusInDefense;
    }
    const rt::Value overriderValue = getValue(HudVariableManager::kValuePetStatusOverrider);
    const uint32_t overrider = overriderValue.isNullish() ? 0 : static_cast<uint32_t>(overriderValue.toInt32());
    // The hide-all value has to be caught before shownStatus: XOR with 15 would turn breeding
    // alone (1) into 14 and bring up the ship.
    const uint32_t shown = overrider == kPetStatusDontShow ? kPetStatusNone : shownStatus(status, overrider);
    std::shared_ptr<HudElement> visible;
    if (shown & kPetStatusInParty)
        visible = m_ShipIcon;
    else if (shown & kPetStatusBreeding)
        visible = m_HeartIcon;
    else if (shown & kPetStatusInFusion)
        visible = m_FusionIcon;
    else if (shown & kPetStatusInDefense)
        visible = m_ShieldIcon;
    // When no bit is left, visible is null, so each icon that exists compares unequal and is
    // hidden.
    for (const auto* icon : {&m_HeartIcon, &m_ShipIcon, &m_FusionIcon, &m_ShieldIcon}) {
        if (*icon)
            (*icon)->getDisplay()->setVisible(*icon == visible);
    }
    HudElement::updateDisplayInternal();
}

} // namespace game::hud
