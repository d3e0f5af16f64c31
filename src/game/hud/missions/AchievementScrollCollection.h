#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <memory>
#include <vector>

namespace engine {
class SkillPointTag;
}

namespace game::hud {

// The missions window's list: one "AchievementDialogObjectMC" entry per
// mission that is neither locked nor collected, lowest status first (missions
// of one status in catalogue order), each bound as "skillpointtag" under its
// instance name. Built once, when the list starts: the new marks are cleared
// as the entries are made, so they show only the first time. It shows either
// the primary missions or all of them, stacked at the left buffer.
class AchievementScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(AchievementScrollCollection)
public:
    using TagPtr = std::shared_ptr<engine::SkillPointTag>;

    static constexpr const char* kEntrySymbol = "AchievementDialogObjectMC";
    static constexpr double m_YSpacing = 5;
    static constexpr double m_XBuffer = 10;
    static constexpr double kBottomSpacing = 25;
    static constexpr int32_t kTutorialCollectMission = 329;

    AchievementScrollCollection(DisplayPtr display, HudElement* parent);
    ~AchievementScrollCollection() override;

    // Each acts only when the other list is shown.
    void switchToPrimaryAchievements();
    void switchToAllAchievements();

    bool isShowingPrimary() const { return m_IsShowingPrimary; }
    const std::vector<TagPtr>& missions() const { return m_AllValidSkillPointTags; }
    // The entries' elements, in list order (one per mission).
    const std::vector<std::shared_ptr<HudElement>>& achievementObjects() const { return m_AllAchievementObjects; }

protected:
    void initVariablesInternal() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    void initPositions();
    void markEntry(rt::DisplayObject& clip, int32_t id);
    void showEntries(bool primaryOnly);
    TagPtr missionOf(const HudElement& entry) const;

    bool m_IsShowingPrimary = true;
    std::vector<TagPtr> m_AllValidSkillPointTags;
    std::vector<std::shared_ptr<HudElement>> m_AllAchievementObjects;
    std::shared_ptr<rt::DisplayObject> m_TutorialTarget;
};

} // namespace game::hud
