/*
 * Declares a dialog built from a tournament and a difficulty number. Its title, text, button and
 * symbols live in members that outside code reads through const accessors, while the protected
 * overrides fill the hooks of the Dialog base.
 */
#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/tournaments/TrialDifficultySymbols.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace managers::vo {
class TournamentTag;
}

namespace game::hud::dialog {

// The notice that finishing a tournament's trials has opened its next
// difficulty, naming the tournament's rarity; OK closes it.
class UnlockNextChallengeDifficultyDialog : public Dialog {
    RT_DECLARE_CLASS(UnlockNextChallengeDifficultyDialog)
public:
    using TournamentPtr = std::shared_ptr<managers::vo::TournamentTag>;

    static constexpr std::string_view kSymbol = "UnlockNextChallengeDifficultyDialogMC";
    static constexpr std::string_view kAcceptButtonSymbol = "OkButtonMC";

    UnlockNextChallengeDifficultyDialog(const TournamentPtr& tournament, int32_t difficulty);
    ~UnlockNextChallengeDifficultyDialog() override;

    std::string infoTitle() const { return m_InfoTitle; }
    std::string infoText() const { return m_InfoText; }
    int32_t difficulty() const { return m_DifficultyHold; }
    // Refers to the member itself, so the reference lives only as long as the dialog, and the
    // pointer is null until a button has been assigned.
    const std::shared_ptr<ButtonElement>& acceptButton() const { return m_AcceptButton; }
    const TrialDifficultySymbols& symbols() const { return m_Symbols; }

protected:
    void setDialogFlags() override {
        // A plain assignment: it replaces whatever m_DialogFlag held before, so a further flag has
        // to join this expression.
        m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;
    }
    void constructed() override;
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    int32_t m_DifficultyHold = 0;
    std::string m_InfoTitle;
    std::string m_InfoText;
    std::shared_ptr<ButtonElement> m_AcceptButton;
    TrialDifficultySymbols m_Symbols;
};

} // namespace game::hud::dialog
