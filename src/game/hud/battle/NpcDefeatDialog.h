#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <memory>
#include <string>

namespace engine {
class CampaignBattleTag;
}

namespace game::hud::dialog {

// After a campaign boss battle: the boss's closing line (its defeat line when
// the player won, its victory line when the player lost) and Done. However
// it closes (Done, the back key, a close from outside) it calls back once,
// without arguments, so the game goes on with its end of battle.
class NpcDefeatDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(NpcDefeatDialog)
public:
    NpcDefeatDialog(Callback callback, std::shared_ptr<engine::CampaignBattleTag> battle,
                    bool wasBattleVictory);
    ~NpcDefeatDialog() override;

    // The art's boss line (a text key).
    std::string showWinSlashLoseText() const;
    bool wasBattleVictory() const { return m_WasBattleVictory; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void initButtons() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::CampaignBattleTag> m_Battle;
    bool m_WasBattleVictory = false;
};

} // namespace game::hud::dialog
