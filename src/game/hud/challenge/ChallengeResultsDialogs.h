#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace managers::vo {
class ChallengeStateVO;
class ChallengePlayerStateVO;
} // namespace managers::vo

namespace game::hud {

class CurrentChallengeScrollCollection;

namespace dialog {

// The player's own result of a finished challenge: victory or defeat, the
// star gems and lunar won (abbreviated from 10000 on), and a button
// ("AllianceRewardsButtonMC") on to the alliance's results. Waits for the
// home world and for no other dialog.
class ChallengeResultsPersonalDialog : public Dialog {
    RT_DECLARE_CLASS(ChallengeResultsPersonalDialog)
public:
    static constexpr const char* kSymbol = "AllianceChallengeResultsPersonalDialogueMC";

    ChallengeResultsPersonalDialog(std::shared_ptr<managers::vo::ChallengeStateVO> state, int32_t playerId);
    ~ChallengeResultsPersonalDialog() override;

    const std::shared_ptr<managers::vo::ChallengePlayerStateVO>& challengePlayerState() const {
        return m_ChallengePlayerState;
    }
    const std::shared_ptr<ButtonElement>& rewardsButton() const { return m_RewardsButton; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagTheLoneliestDialog;
    }

private:
    void onClick(rt::MouseEvent& event);

    std::shared_ptr<managers::vo::ChallengeStateVO> m_ChallengeState;
    std::shared_ptr<managers::vo::ChallengePlayerStateVO> m_ChallengePlayerState;
    std::shared_ptr<ButtonElement> m_RewardsButton;
};

// Both alliances of a finished challenge (the player's side on "alliance0"),
// victory or defeat for that side, and its players ranked by points.
class ChallengeResultsAllianceDialog : public Dialog {
    RT_DECLARE_CLASS(ChallengeResultsAllianceDialog)
public:
    static constexpr const char* kSymbol = "AllianceChallengeScrollDialoguetMC";

    explicit ChallengeResultsAllianceDialog(std::shared_ptr<managers::vo::ChallengeStateVO> state);
    ~ChallengeResultsAllianceDialog() override;

    // The local player's side: its record's alliance in the challenge, else its own alliance.
    static int32_t sideOf(const managers::vo::ChallengeStateVO& state);
    int32_t myAllianceId() const { return m_MyAllianceId; }
    const std::shared_ptr<managers::vo::ChallengeStateVO>& challengeState() const { return m_ChallengeState; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override {
        Dialog::setDialogFlags();
        m_DialogFlag |= kDialogFlagHaveBlackBackground;
    }

private:
    int32_t m_MyAllianceId = 0;
    std::shared_ptr<managers::vo::ChallengeStateVO> m_ChallengeState;
};

// The standings of the player's alliance in the running challenge, fetched
// fresh: the please-wait indicator runs from the opening until the reply.
class CurrentChallengeStandingsDialog : public Dialog {
    RT_DECLARE_CLASS(CurrentChallengeStandingsDialog)
public:
    static constexpr const char* kSymbol = "CurrentStandingsScrollDialoguetMC";
    static constexpr std::string_view kLoadingKey = "CurrentChallengeStandingsDialog:showCurrentStandings";

    CurrentChallengeStandingsDialog();
    ~CurrentChallengeStandingsDialog() override;

    void showCurrentStandings();
    const std::shared_ptr<CurrentChallengeScrollCollection>& standingsList() const {
        return m_StandingsScrollCollection;
    }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }

private:
    std::shared_ptr<CurrentChallengeScrollCollection> m_StandingsScrollCollection;
};

} // namespace dialog
} // namespace game::hud
