#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <memory>
#include <string>

namespace engine {
class RewardTag;
class SkillPointTag;
} // namespace engine

namespace game::hud {

// One achievement of the missions window, bound as "skillpointtag": title,
// description, progress, the experience reward and one other reward (a game
// value, an egg or a loot item), the two centred on their backdrop when only
// one is there. The whole row is a button that opens the extended description.
// The art's "info$" texts read the readers below.
class AchievementObject : public ButtonElement {
    RT_DECLARE_CLASS(AchievementObject)
public:
    static constexpr const char* kInfoTitle = "infodialog_30_title";

    AchievementObject(DisplayPtr display, HudElement* parent);
    ~AchievementObject() override;

    std::string achievementTitle() const;
    std::string achievementDescription() const;
    // "<progress>/<count>", each abbreviated past 10000.
    std::string achievementTextProgress() const;
    std::string expReward() const;
    std::string stargemReward() const;
    void showExtendedDesciption();

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::SkillPointTag> skillPoint() const;
    std::shared_ptr<engine::RewardTag> experience() const;
    std::shared_ptr<engine::RewardTag> otherReward() const;
    // Shows, hides, moves and frames the reward pictures for the bound rewards.
    void layoutRewards();

    bool m_RewardBound = false;
};

} // namespace game::hud
