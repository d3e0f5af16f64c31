#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <memory>
#include <optional>
#include <vector>

namespace managers::vo {
class TournamentTag;
}

namespace game::hud {

class TournamentChallengeListButton;

// The trials of one single-player tournament, in ladder order, with the
// player's progress at the time the list was built: medals, locks, the first
// reward and its claimed mark. Every build starts at the top.
class TournamentListScrollColleciton : public ScrollCollection {
    RT_DECLARE_CLASS(TournamentListScrollColleciton)
public:
    static constexpr const char* kEntrySymbol = "TournamentChallengeListButtonMC";
    static constexpr const char* kValueChallenge = "challenge";
    static constexpr const char* kValueIndex = "index";
    static constexpr const char* kValueChallengeDifficulty = "challengeDifficulty";
    static constexpr double kEntryGap = 5;

    TournamentListScrollColleciton(DisplayPtr display, HudElement* parent);
    ~TournamentListScrollColleciton() override;

    // Null clears the list.
    void setTourny(const std::shared_ptr<managers::vo::TournamentTag>& tag);
    void resetList();
    void enable() override;
    void disable() override;

    const std::shared_ptr<managers::vo::TournamentTag>& tournament() const { return m_TournyHold; }
    const std::optional<std::vector<std::shared_ptr<TournamentChallengeListButton>>>& entries() const {
        return m_AllChallenges;
    }
    // The difficulty the entries were built for (0 before a build).
    int32_t difficulty() const { return m_Difficulty; }

protected:
    void initBehaviour() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    void createList();

    std::shared_ptr<managers::vo::TournamentTag> m_TournyHold;
    std::optional<std::vector<std::shared_ptr<TournamentChallengeListButton>>> m_AllChallenges;
    int32_t m_Difficulty = 0;
};

} // namespace game::hud
