/*
 * Binds a party's pets to six portraits by slot name, adds up their power and slides the portraits
 * in or out one at a time. The pets live as variables under the slot names, and the power total
 * reads them back through the portraits. The portraits, their resting x and their target x sit in
 * three lists that share the slot index. A slide needs its side set first; the set-up then fills
 * the targets, and an enter-frame listener works through them and sends the finish event.
 */
#include "game/hud/common/PartySetupCollection.h"

#include "engine/app/Globals.h"
#include "engine/creatures/Monster.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/session/Debug.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/geom/Point.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::hud {

namespace {

constexpr const char* kPartyPowerText = "partyPower";
// The stage width when no native stage is up (the HUD's design width).
constexpr double kFallbackStageWidth = 1024;

// The same name addresses the pet variable and finds the portrait, so binding and lookup must both
// go through here: slot 2 is "party2".
std::string partySlotName(int32_t slot) {
    return "party" + std::to_string(slot);
}

} // namespace

RT_DEFINE_CLASS(PartySetupCollection, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<PartySetupCollection>&) {})

PartySetupCollection::PartySetupCollection(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

PartySetupCollection::~PartySetupCollection() = default;

// ---- pets ----------------------------------------------------------------------------------

void PartySetupCollection::setPartyPets(const std::vector<rt::Value>& pets) {
    // Only six portraits exist; a longer list binds no more.
    const std::size_t count = std::min<std::size_t>(pets.size(), kSlotCount);
    // A shorter party leaves the later slots alone: after six pets, a list of four keeps the old
    // ones bound in party4 and party5 unless removeGivenPets runs first.
    for (std::size_t index = 0; index < count; ++index)
        addVariable(pets[index], HudVariableManager::kValuePet, partySlotName(static_cast<int32_t>(index)));
}

void PartySetupCollection::setPartyPets(const rt::Value& pets) {
    if (const auto array = pets.as<rt::Array>())
        setPartyPets(array->items());
    else if (const auto vector = pets.as<rt::VectorObject>())
        setPartyPets(vector->items());
}

void PartySetupCollection::removeGivenPets() {
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        removeVariable(HudVariableManager::kValuePet, partySlotName(slot));
}

void PartySetupCollection::setSide(int32_t side) {
    m_WhichSide = side;
}

// The fraction is dropped at each step, not once at the end: 10.6 and 5.7 give 10, then 15, where
// a plain sum would give 16. A NaN or infinite result leaves the sum as it was, so one bad power
// can't spoil the total.
double PartySetupCollection::addPower(double sum, double power) {
    const double total = std::trunc(sum + power);
    return std::isfinite(total) ? total : sum;
}

std::shared_ptr<PetProfileIcon> PartySetupCollection::findSlot(int32_t slot) const {
    return std::dynamic_pointer_cast<PetProfileIcon>(getChildElementByName(partySlotName(slot)));
}

double PartySetupCollection::partyPower() const {
    double sum = 0;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        // A portrait the art lacks adds nothing (told once, at the set-up).
        const auto portrait = findSlot(slot);
        if (!portrait)
            continue;
        if (const auto monster = MonsterBinding::monster(portrait->getValue(HudVariableManager::kValuePet)))
            sum = addPower(sum, monster->power());
    }
    return sum;
}

// ---- life cycle ----------------------------------------------------------------------------

void PartySetupCollection::collectSlots() {
    m_AllPartySlots.clear();
    m_InitialPositions.clear();
    std::string missing;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        auto portrait = findSlot(slot);
        if (!portrait)
            missing += (missing.empty() ? "" : ", ") + partySlotName(slot);
        // The x read here becomes the resting place for later slides, so the portraits must still
        // stand where the art put them. A missing portrait stores 0 to keep both lists aligned by
        // slot.
        m_InitialPositions.push_back(portrait ? portrait->getDisplay()->x() : 0.0);
        m_AllPartySlots.push_back(std::move(portrait));
    }
    if (!missing.empty() && !m_ReportedMissingSlots) {
        m_ReportedMissingSlots = true;
        Debug::error("PartySetupCollection: the art of " + getRootName() + " has no portrait " + missing +
                     "; those slots stay empty");
    }
}

void PartySetupCollection::initVariablesInternal() {
    m_PowerText = std::dynamic_pointer_cast<HudText>(getChildElementByName(kPartyPowerText));
    collectSlots();
    if (m_PowerText)
        m_PowerText->setStartText(engine::Utils::numberWithCommas(partyPower()));
    HudElement::initVariablesInternal();
}

void PartySetupCollection::updateDisplayInternal() {
    if (m_PowerText)
        m_PowerText->setText(engine::Utils::numberWithCommas(partyPower()));
    HudElement::updateDisplayInternal();
}

// A slide cut short here sends no finish event.
void PartySetupCollection::cleanupInternal() {
    stopListening();
    removeGivenPets();
    HudElement::cleanupInternal();
}

// ---- animation -----------------------------------------------------------------------------

double PartySetupCollection::offScreenX(int32_t slot) const {
    // The portrait must exist: both callers skip null slots and ask only when a side is set.
    const auto& portrait = m_AllPartySlots[static_cast<std::size_t>(slot)];
    const auto& display = portrait->getDisplay();
    double stageX = 0;
    if (m_WhichSide == kSideDefender) {
        const double stageWidth =
            Globals::nativeStage ? static_cast<double>(Globals::nativeStage->stageWidth()) : kFallbackStageWidth;
        // A defender waits right of the stage: 1024 + 30 = 1054.
        stageX = stageWidth + kAnimationStartingPositionPadding;
    } else {
        // An attacker's own width is taken off too, so that it clears the left edge: 80 wide gives
        // -30 - 80 = -110.
        stageX = -kAnimationStartingPositionPadding - display->width();
    }
    // setX works in the parent's coordinates, while stageX is measured on the stage.
    const auto* parent = display->parent();
    return parent ? parent->globalToLocal(rt::Point(stageX, 0)).x : stageX;
}

void PartySetupCollection::setupPartyForAnimationIn() {
    m_EndingPositions.clear();
    const bool hasSide = m_WhichSide == kSideAttacker || m_WhichSide == kSideDefender;
    for (std::size_t slot = 0; slot < m_AllPartySlots.size(); ++slot) {
        // Pushed before the null check, so that a missing portrait doesn't shift the targets of
        // later slots.
        m_EndingPositions.push_back(m_InitialPositions[slot]);
        if (!m_AllPartySlots[slot])
            continue;
        // Without a side the portraits stay at their art places.
        m_AllPartySlots[slot]->getDisplay()->setX(hasSide ? offScreenX(static_cast<int32_t>(slot))
                                                          : m_InitialPositions[slot]);
    }
    // Resetting the counters lets a new slide start from its first portrait even while the
    // listener of an earlier one is still running.
    m_IsGoingIn = true;
    m_FrameCounter = 0;
    m_ObjectOrderCounter = 0;
}

void PartySetupCollection::setupPartyForAnimationOut() {
    m_EndingPositions.clear();
    const bool hasSide = m_WhichSide == kSideAttacker || m_WhichSide == kSideDefender;
    for (std::size_t slot = 0; slot < m_AllPartySlots.size(); ++slot) {
        if (!m_AllPartySlots[slot]) {
            m_EndingPositions.push_back(m_InitialPositions[slot]);
            continue;
        }
        m_AllPartySlots[slot]->getDisplay()->setX(m_InitialPositions[slot]);
        m_EndingPositions.push_back(hasSide ? offScreenX(static_cast<int32_t>(slot)) : m_InitialPositions[slot]);
    }
    m_IsGoingIn = false;
    m_FrameCounter = 0;
    m_ObjectOrderCounter = 0;
}

void PartySetupCollection::slideInFacing(const std::shared_ptr<PartySetupCollection>& attackers,
                                         const std::shared_ptr<PartySetupCollection>& defenders) {
    // The side comes first because the set-up reads it to place the portraits. Each row runs its
    // own listener and sends its own finish event.
    if (attackers) {
        attackers->setSide(kSideAttacker);
        attackers->setupAndExecuteAnimationIn();
    }
    if (defenders) {
        defenders->setSide(kSideDefender);
        defenders->setupAndExecuteAnimationIn();
    }
}

void PartySetupCollection::setupAndExecuteAnimationIn() {
    if (m_AllPartySlots.empty())
        collectSlots();
    if (m_WhichSide != kSideAttacker && m_WhichSide != kSideDefender)
        Debug::error("PartySetupCollection: " + getRootName() + " slides in before its side is set (side " +
                     std::to_string(m_WhichSide) + "); the portraits stay in place");
    // Even without a side the frames are counted and the finish event is sent, so a caller waiting
    // for it goes on.
    setupPartyForAnimationIn();
    startListening();
}

void PartySetupCollection::setupAndExecuteAnimationOut() {
    if (m_AllPartySlots.empty())
        collectSlots();
    if (m_WhichSide != kSideAttacker && m_WhichSide != kSideDefender)
        Debug::error("PartySetupCollection: " + getRootName() + " slides out before its side is set (side " +
                     std::to_string(m_WhichSide) + "); the portraits stay in place");
    setupPartyForAnimationOut();
    startListening();
}

void PartySetupCollection::startListening() {
    if (m_Listening)
        return;
    m_Listening = true;
    addEventListener(rt::Event::kEnterFrame, rt::bind(this, &PartySetupCollection::partySetupAnimation));
}

void PartySetupCollection::stopListening() {
    if (!m_Listening)
        return;
    m_Listening = false;
    removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &PartySetupCollection::partySetupAnimation));
}

int32_t PartySetupCollection::movingSlot() const {
    if (!m_Listening)
        return -1;
    const int32_t last = static_cast<int32_t>(kAnimationOrder.size()) - 1;
    // Out runs the order backwards: in moves slots 3, 4, 5, 0, 1, 2 and out moves 2, 1, 0, 5, 4,
    // 3.
    const int32_t step = m_IsGoingIn ? m_ObjectOrderCounter : last - m_ObjectOrderCounter;
    if (step < 0 || step > last)
        return -1;
    return kAnimationOrder[static_cast<std::size_t>(step)];
}

void PartySetupCollection::partySetupAnimation(rt::Event&) {
    const int32_t slot = movingSlot();
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_EndingPositions.size()) {
        stopListening();
        return;
    }
    ++m_FrameCounter;
    const auto& portrait = m_AllPartySlots[static_cast<std::size_t>(slot)];
    const double target = m_EndingPositions[static_cast<std::size_t>(slot)];
    if (portrait) {
        const auto& display = portrait->getDisplay();
        const double x = display->x();
        // Each frame eases from the current x over the distance still left, so no starting x has
        // to be stored.
        display->setX(engine::MathUtils::easeOutQuadratic(m_FrameCounter, kAnimationFrameCount, x, target - x));
    }
    // The counter went up first, so the ease sees 1 to 4 and the fourth frame moves on to the next
    // portrait. A missing portrait uses up its four frames too, which keeps a whole slide at 24.
    if (m_FrameCounter < kAnimationFrameCount)
        return;
    ++m_ObjectOrderCounter;
    if (m_ObjectOrderCounter >= static_cast<int32_t>(kAnimationOrder.size())) {
        // The listener is gone and the last portrait is on its target before the event goes out,
        // so a handler can start the next slide at once.
        stopListening();
        if (portrait)
            portrait->getDisplay()->setX(target);
        rt::Event finished(kEventFinishPartySetupAnimation);
        dispatchEvent(finished);
        return;
    }
    m_FrameCounter = 0;
    if (portrait)
        portrait->getDisplay()->setX(target);
}

} // namespace game::hud
