#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace game::hud {

class HudText;
class PetProfileIcon;

// One side's party before a battle: six portraits "party0" to "party5" with
// the party's total power in "partyPower". It shows a party, it never edits
// one; the pre-battle dialogs bind the pets and pick the side. The portraits
// slide in from (or out to) their side's screen edge, one after another, a
// few frames each, and the element then tells "finish party setup animation"
// (not bubbling).
class PartySetupCollection : public HudElement {
    RT_DECLARE_CLASS(PartySetupCollection)
public:
    static constexpr int32_t kSideAttacker = 1;
    static constexpr int32_t kSideDefender = -1;
    static constexpr int32_t kAnimationStateIn = 0;
    static constexpr int32_t kAnimationStateOut = 1;
    static constexpr int32_t kAnimationFrameCount = 4;
    // Pixels beyond the screen edge where an off-screen portrait waits.
    static constexpr double kAnimationStartingPositionPadding = 30;
    static constexpr std::array<int32_t, 6> kAnimationOrder = {3, 4, 5, 0, 1, 2};
    static constexpr const char* kEventFinishPartySetupAnimation = "finish party setup animation";
    static constexpr int32_t kSlotCount = 6;

    PartySetupCollection(DisplayPtr display, HudElement* parent);
    ~PartySetupCollection() override;

    // Binds entry i as "pet" of "party<i>"; slots past the list keep what they had.
    void setPartyPets(const std::vector<rt::Value>& pets);
    // The same from an Array or a Vector; anything else binds nothing.
    void setPartyPets(const rt::Value& pets);
    void removeGivenPets();
    // kSideAttacker or kSideDefender; needed before an animation.
    void setSide(int32_t side);
    int32_t side() const { return m_WhichSide; }

    void setupAndExecuteAnimationIn();
    void setupAndExecuteAnimationOut();
    // A pre-battle dialog's two rows slide in from their sides (either may be null).
    static void slideInFacing(const std::shared_ptr<PartySetupCollection>& attackers,
                              const std::shared_ptr<PartySetupCollection>& defenders);
    bool isAnimating() const { return m_Listening; }
    // The portrait moving now (an index into the slots), -1 when idle.
    int32_t movingSlot() const;

    // The portraits in slot order; a missing one is null.
    const std::vector<std::shared_ptr<PetProfileIcon>>& partySlots() const { return m_AllPartySlots; }
    const std::vector<double>& initialPositions() const { return m_InitialPositions; }
    const std::vector<double>& endingPositions() const { return m_EndingPositions; }

    // The running total: each addition truncated to a whole number.
    static double addPower(double sum, double power);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void collectSlots();
    void setupPartyForAnimationIn();
    void setupPartyForAnimationOut();
    void startListening();
    void stopListening();
    void partySetupAnimation(rt::Event& event);
    // The slot's off-screen x in its parent's coordinates; its art x without a side.
    double offScreenX(int32_t slot) const;
    std::shared_ptr<PetProfileIcon> findSlot(int32_t slot) const;
    double partyPower() const;

    int32_t m_WhichSide = 0;
    bool m_IsGoingIn = true;
    int32_t m_FrameCounter = 0;
    int32_t m_ObjectOrderCounter = 0;
    bool m_Listening = false;
    bool m_ReportedMissingSlots = false;
    std::vector<std::shared_ptr<PetProfileIcon>> m_AllPartySlots;
    std::vector<double> m_InitialPositions;
    std::vector<double> m_EndingPositions;
    std::shared_ptr<HudText> m_PowerText;
};

} // namespace game::hud
