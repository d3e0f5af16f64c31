#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>

namespace game::hud {

class AchievementScrollCollection;
class ButtonElement;

namespace dialog {

// The full-screen missions window: the list of the player's missions with a
// switch between the primary ones and all, the count of completed missions
// out of those begun, and an explanation behind the info button. Statuses are
// brought up to date before the list is built; closing it may show the
// missions tutorial's closing words.
class AchievementsDialog : public Dialog {
    RT_DECLARE_CLASS(AchievementsDialog)
public:
    static constexpr int32_t kTutorialDialogOnClose = 205;

    AchievementsDialog();
    ~AchievementsDialog() override;

    void close() override;
    void showPrimaryAchievements();
    void showAllAchievements();

    const std::shared_ptr<AchievementScrollCollection>& achievementCollection() const {
        return m_AchievementCollection;
    }
    const std::shared_ptr<ButtonElement>& primaryButton() const { return m_PrimaryAchievementsButton; }
    const std::shared_ptr<ButtonElement>& allButton() const { return m_AllAchievementsButton; }
    const std::shared_ptr<ButtonElement>& infoButton() const { return m_InfoButton; }

protected:
    void constructed() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagFullScreenDialog; }

private:
    void initButtons();
    void initWindows();
    void onInfoClick();

    std::shared_ptr<ButtonElement> m_PrimaryAchievementsButton;
    std::shared_ptr<ButtonElement> m_AllAchievementsButton;
    std::shared_ptr<ButtonElement> m_BackButton;
    std::shared_ptr<AchievementScrollCollection> m_AchievementCollection;
};

} // namespace dialog
} // namespace game::hud
