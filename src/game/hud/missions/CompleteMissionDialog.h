#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>
#include <string>

namespace engine {
class RewardTag;
class SkillPointTag;
} // namespace engine

namespace game::hud::dialog {

// A mission just completed: its texts and rewards (the experience beside the
// one other reward), and Done, which collects the rewards and closes. The
// mission's sound plays whenever the dialog comes to the top. Collecting a
// mission twice pays once: the second collect is ignored by the missions.
class CompleteMissionDialog : public Dialog {
    RT_DECLARE_CLASS(CompleteMissionDialog)
public:
    static constexpr const char* kSound = "mission_complete";

    explicit CompleteMissionDialog(std::shared_ptr<engine::SkillPointTag> mission);
    ~CompleteMissionDialog() override;

    std::string missionName() const;
    std::string missionConditions() const;
    std::string missionHint() const;
    std::string expReward() const;
    std::string stargemReward() const;

    const std::shared_ptr<engine::SkillPointTag>& mission() const { return m_SkillPointTag; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void initClose() override;
    void onCloseClick(rt::MouseEvent& event) override;
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagOnlyShowThisOne;
    }

private:
    std::shared_ptr<engine::RewardTag> experience() const;
    std::shared_ptr<engine::RewardTag> otherReward() const;
    void showRewards();
    void onDialogSetActive(rt::Event& event);

    std::shared_ptr<engine::SkillPointTag> m_SkillPointTag;
    bool m_ListeningToDialogs = false;
};

} // namespace game::hud::dialog
