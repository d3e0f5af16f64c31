#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Pet;
}
namespace game {
class Player;
class TournamentPlayer;
class TournamentPool;
} // namespace game

namespace game::hud::dialog {

class CourtesyLoadingDialog;
class SpaceshipDialog;

// Another player of a running tournament pool, opened from their row: their
// tournament party for the event, the pool's tier, cup and rarity, and the
// battle button. The button refuses without attacks left or an opponent
// without tokens (and closes), otherwise asks the server whether the
// opponent can be attacked (the waiting dialog shown meanwhile), stores the
// stakes of the answer and opens the party editor on the tournament party.
// The editor confirmed, the pre-battle dialog takes over the opponent's
// record and the card closes; the editor left through its close button,
// the card drops the opponent's record and closes too, so a new tap on the
// row starts from a fresh record.
class TournamentMultiplayerInfoDialog : public Dialog {
    RT_DECLARE_CLASS(TournamentMultiplayerInfoDialog)
public:
    using PoolPtr = std::shared_ptr<TournamentPool>;
    using EntryPtr = std::shared_ptr<TournamentPlayer>;
    using PlayerPtr = std::shared_ptr<Player>;
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr std::string_view kSymbol = "MPTournamentConfirmationDialogMC";
    static constexpr std::string_view kBattleButtonSymbol = "MultiplayerBattleButtonMC";

    // The opponent's entry in the pool, their full record, the pool.
    TournamentMultiplayerInfoDialog(EntryPtr enemyInfo, PlayerPtr enemy, PoolPtr pool);
    ~TournamentMultiplayerInfoDialog() override;

    const PoolPtr& getPool() const { return m_Pool; }
    const EntryPtr& getEnemyInfo() const { return m_EnemyInfo; }
    const PlayerPtr& enemy() const { return m_Enemy; }
    const std::shared_ptr<ButtonElement>& battleButton() const { return m_BattleButton; }
    const std::shared_ptr<SpaceshipDialog>& spaceshipDialog() const { return m_SpaceShipDialog; }
    const std::shared_ptr<CourtesyLoadingDialog>& courtesyDialog() const { return m_CourtesyDialog; }
    // The opponent's tournament party as shown: one entry per slot, null for an empty one.
    const std::vector<PetPtr>& challengeMonsters() const { return m_ChallengeMonsters; }

    void onBattleNow(rt::MouseEvent& event);
    // The server's answer to the check: [service, {"success", "win_elo", "lose_elo"}].
    void onBattleNowCheckComplete(const rt::ArrayPtr& reply);
    // The party editor closed other than through its close button.
    void onLoadoutForMPBattleComplete(rt::Event& event);
    // The party editor is left through its close button.
    void cancelLoadoutForMPBattle();

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInBack; }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void closeCourtesyDialog();
    void forgetSpaceshipDialog();

    PlayerPtr m_Enemy;
    EntryPtr m_EnemyInfo;
    PoolPtr m_Pool;
    std::shared_ptr<ButtonElement> m_BattleButton;
    std::shared_ptr<SpaceshipDialog> m_SpaceShipDialog;
    std::shared_ptr<CourtesyLoadingDialog> m_CourtesyDialog;
    std::vector<PetPtr> m_ChallengeMonsters;
    bool m_PlayerBound = false;
};

} // namespace game::hud::dialog
