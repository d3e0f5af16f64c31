#pragma once

#include "game/hud/common/ScrollCollection.h"

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game::hud {

// A standings row's rank as the art reads it ("index$toString").
class ChallengeStandingsRank : public rt::Object {
    RT_DECLARE_CLASS(ChallengeStandingsRank)
public:
    explicit ChallengeStandingsRank(int32_t rank) : m_Rank(rank) {}
    int32_t rank() const { return m_Rank; }
    std::string toString() const override { return std::to_string(m_Rank); }

private:
    int32_t m_Rank;
};

// The standings of the player's alliance in its challenge: one
// "CurrentStandingsScrollItemMC" per participant of "challengePlayers" (an
// array of ChallengePlayerStateValue already in ranking order), bound as
// "challengePlayer" with its rank as "index"; equal points share a rank.
// Each build first removes the rows of the one before.
class CurrentChallengeScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(CurrentChallengeScrollCollection)
public:
    static constexpr const char* kRowSymbol = "CurrentStandingsScrollItemMC";
    static constexpr double m_YSpacing = 10;
    static constexpr double kEndExtra = 30;

    CurrentChallengeScrollCollection(DisplayPtr display, HudElement* parent);
    ~CurrentChallengeScrollCollection() override;

    void setupList();
    const std::vector<std::shared_ptr<HudElement>>& rows() const { return m_Rows; }

protected:
    void updateDisplayInternal() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    void clearRows();

    std::vector<std::shared_ptr<HudElement>> m_Rows;
};

} // namespace game::hud
