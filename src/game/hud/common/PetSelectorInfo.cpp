/*
 * Entries for the pet lists, in a normal and a light form. Initialisation takes the bound pet into
 * m_TargetPet, and the later steps (visibility, the information line, the crystal percentage) work
 * from that stored pet. Selecting or deselecting an entry sets its enabled state and moves its
 * background clip, while infoText sets the enabled state again as a side effect of being read.
 * Taps do not reach the entry's children; its portrait is opened through showPetInfo.
 */
#include "game/hud/common/PetSelectorInfo.h"

#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game::hud {

namespace {

constexpr const char* kPetSelectorBackground = "selectionBackground";
constexpr const char* kPetSelectorCrystalClip = "crystalClip";
constexpr const char* kPetSelectorCrystalText = "crystalizationLevel";

// An owner value read as an int; absent counts as 0.
int32_t petSelectorInt(const rt::Value& value) {
    return value.isNullish() ? 0 : value.toInt32();
}

} // namespace

// Registers infoText by name so that it can be read as a property of the entry, which
// initVariablesInternal binds under kValueInfo.
RT_DEFINE_CLASS(PetSelectorInfo, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<PetSelectorInfo>& c) { c.reader("infoText", &PetSelectorInfo::infoText); })
RT_DEFINE_CLASS(PetSelectorInfoLight, "com.vexmoor.game.hud.common", PetSelectorInfo,
                [](rt::ClassBuilder<PetSelectorInfoLight>&) {})

// ---- PetSelectorInfo -----------------------------------------------------------------------

PetSelectorInfo::PetSelectorInfo(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {
    if (art::isSymbol(m_Display.get(), "PetSelectorInfoMC"))
        showSelectionBackground("deselected");
    // The list takes the taps on the entry as a whole.
    if (auto* container = getDisplayAsContainer())
        container->setMouseChildren(false);
}

PetSelectorInfo::~PetSelectorInfo() = default;

void PetSelectorInfo::showSelectionBackground(const char* label) {
    auto* container = getDisplayAsContainer();
    auto* clip = container ? dynamic_cast<rt::MovieClip*>(container->getChildByName(kPetSelectorBackground).get())
                           : nullptr;
    if (!clip)
        return;
    const auto labels = clip->currentLabels();
    // The label is looked up before the jump, so art without it keeps its current frame and leaves
    // an error line. An entry with no background clip at all has already returned without a
    // message.
    if (std::none_of(labels.begin(), labels.end(), [&](const rt::FrameLabel& each) { return each.name == label; })) {
        // Named by its instance: the root name is not known while the entry is built.
        Debug::error("PetSelectorInfo " + m_Display->name() + ": selectionBackground has no frame " + label);
        return;
    }
    clip->gotoAndStop(label);
}

void PetSelectorInfo::initVariablesInternal() {
    // The pet is read once here. A different pet bound later takes effect only when this step runs
    // again, since the update and infoText use the stored one.
    m_TargetPet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    HudElement::initVariablesInternal();
}

void PetSelectorInfo::updateDisplayInternal() {
    // An entry without a pet hides itself, which lets a list hold spare entries.
    m_Display->setVisible(m_TargetPet != nullptr);
    HudElement::updateDisplayInternal();
}

void PetSelectorInfo::disable() {
    m_Disabled = true;
}

void PetSelectorInfo::enable() {
    m_Disabled = false;
}

void PetSelectorInfo::selected() {
    enable();
    if (art::isSymbol(m_Display.get(), "PetSelectorInfoMC"))
        showSelectionBackground("selected");
}

void PetSelectorInfo::deselected() {
    disable();
    showSelectionBackground("deselected");
}

void PetSelectorInfo::showPetInfo() {
    for (const auto& child : m_Children) {
        if (!art::isSymbol(child->getDisplay().get(), "PetProfileIconMC"))
            continue;
        // Symbol and class must both match. The portrait gets a null event, which it accepts
        // because it does not use the event.
        if (auto portrait = std::dynamic_pointer_cast<PetProfileIcon>(child)) {
            portrait->onProfileClick(nullptr);
            return;
        }
    }
    Debug::error("PetSelectorInfo " + getRootName() + ": the entry has no PetProfileIconMC; nothing opens");
}

std::string PetSelectorInfo::infoText() const {
    // Reading the line decides whether the entry can be chosen.
    auto& self = const_cast<PetSelectorInfo&>(*this);
    // No pet, or a true overrider, skips the party checks altogether: the entry counts as
    // available and has no line.
    if (!m_TargetPet || getValue(HudVariableManager::kValuePetBpOverrider).toBoolean()) {
        self.enable();
        return "";
    }
    const int32_t party = petSelectorInt(getValue(HudVariableManager::kValuePetPartyId));
    const int32_t limit = petSelectorInt(getValue(HudVariableManager::kValueSpaceshipLimit));
    // Membership is tested before the size, so a pet already in the party is refused even when
    // there is room for it.
    if (m_TargetPet->inParty(party)) {
        self.disable();
        return managers::LocalizationManager::msg("spaceshipdialog_2_info");
    }
    const auto& player = Player::player();
    const int64_t size = player ? player->getCurrentSpaceShipSize(party) : 0;
    const int64_t slots = m_TargetPet->tag() ? m_TargetPet->tag()->spaceShipSlots() : 0;
    // A party that exactly fills the limit is allowed: with limit 10 and size 8, a pet of 2 slots
    // fits (10 >= 10) and one of 3 does not (10 < 11). The sum is made in 64 bits so it cannot
    // overflow an int32. A missing player or species counts as 0.
    if (static_cast<int64_t>(limit) >= size + slots) {
        self.enable();
        return "";
    }
    self.disable();
    return managers::LocalizationManager::msg("spaceshipdialog_1_info");
}

void PetSelectorInfo::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    HudElement::cleanupInternal();
}

// ---- PetSelectorInfoLight ------------------------------------------------------------------

PetSelectorInfoLight::PetSelectorInfoLight(DisplayPtr display, HudElement* parent)
    : PetSelectorInfo(std::move(display), parent) {
    // The base constructor sets the background only for its own symbol, so the light symbol is
    // handled here.
    if (art::isSymbol(m_Display.get(), "PetSelectorInfoLightMC"))
        showSelectionBackground("deselected");
}

void PetSelectorInfoLight::selected() {
    enable();
    showSelectionBackground("selected");
}

void PetSelectorInfoLight::deselected() {
    disable();
    showSelectionBackground("deselected");
}

void PetSelectorInfoLight::updateDisplayInternal() {
    PetSelectorInfo::updateDisplayInternal();
    updateCrystalStatsAmount();
}

void PetSelectorInfoLight::updateCrystalStatsAmount() {
    double percent = 0;
    if (m_TargetPet) {
        const double maximum = m_TargetPet->getCrystalEnhancementMax();
        // The maximum is a double, so this is a floating-point division, and a zero maximum gives
        // NaN or infinity instead of a trap. 1 of 8 is 12.5 and shows as 12; 1 of 200 is 0.5, is
        // cut to 0 and therefore hides the clip and empties the text.
        percent = std::floor(m_TargetPet->getCrystalEnhancement() / maximum * 100);
    }
    // No maximum (0 of 0) is no enhancement to show.
    const bool shows = std::isfinite(percent) && percent != 0;
    auto* container = getDisplayAsContainer();
    if (const auto clip = container ? container->getChildByName(kPetSelectorCrystalClip) : nullptr)
        clip->setVisible(shows);
    if (auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(kPetSelectorCrystalText)))
        text->setText(shows ? rt::Value(percent).toString() + "%" : std::string());
}

} // namespace game::hud
