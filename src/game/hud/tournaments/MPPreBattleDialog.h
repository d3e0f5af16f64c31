#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Monster;
}
namespace game {
class Player;
class TournamentPlayer;
class TournamentPool;
} // namespace game

namespace game::hud {
class BattleStyleButton;
class PartySetupCollection;
} // namespace game::hud

namespace game::hud::dialog {

// The last step of a tournament attack: the player's tournament party faces
// the opponent's (both slide in), the medals a win gains and a loss costs,
// the pool's rarity and the battle style. Start charges one attack on the
// server; once it agrees the HUD transitions out, the hub closes and the
// battle starts. A refusal reopens the hub on the pool when the server says
// why. The dialog owns the opponent's full record and releases it once.
class MPPreBattleDialog : public Dialog {
    RT_DECLARE_CLASS(MPPreBattleDialog)
public:
    using PoolPtr = std::shared_ptr<TournamentPool>;
    using EntryPtr = std::shared_ptr<TournamentPlayer>;
    using PlayerPtr = std::shared_ptr<Player>;
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;

    static constexpr std::string_view kSymbol = "MPPreBattleDialogMC";
    static constexpr std::string_view kNoEventError = "Tried to start battle without a selected event.";
    // PetStatusIcon's "show none".
    static constexpr int32_t kPetStatusDontShow = 15;

    // The dialog while it exists.
    static inline MPPreBattleDialog* s_CurrentDialog = nullptr;
    static void reset() { s_CurrentDialog = nullptr; }

    // The opponent's full record, their entry in the pool, the pool.
    MPPreBattleDialog(PlayerPtr enemy, EntryPtr enemyInfo, PoolPtr pool);
    ~MPPreBattleDialog() override;

    const PoolPtr& getPool() const { return m_Pool; }
    const EntryPtr& getEnemyInfo() const { return m_EnemyInfo; }
    const PlayerPtr& enemy() const { return m_Enemy; }
    const MonsterList& enemyMonsters() const { return m_EnemyMonsters; }
    const std::shared_ptr<ButtonElement>& startButton() const { return m_StartButton; }
    bool chargedAttack() const { return m_ChargedAttack; }
    int32_t gainMedals() const { return m_GainMedals; }
    int32_t loseMedals() const { return m_LoseMedals; }
    const std::shared_ptr<PartySetupCollection>& attackers() const { return m_Attackers; }
    const std::shared_ptr<PartySetupCollection>& defenders() const { return m_Defenders; }

    void onStartClick();
    // Charges the attack once per dialog.
    void startBattle();
    // The charge's answer: [service, {"success", "tournamentBattleId", "errorMsg"}].
    void startMPBattle(const rt::ArrayPtr& reply);
    void onStartMPBattleComplete(const MonsterList& party, const rt::ArrayPtr& reply);
    void onBattleStyleClick();

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void initClose() override;
    void cleanupInternal() override;
    // Refused while the charge is outstanding: its answer needs the dialog.
    void onCloseClick(rt::MouseEvent& event) override;

private:
    void releaseEnemy();

    bool m_ChargedAttack = false;
    std::shared_ptr<ButtonElement> m_StartButton;
    std::shared_ptr<BattleStyleButton> m_BattleStyleButton;
    PoolPtr m_Pool;
    EntryPtr m_EnemyInfo;
    MonsterList m_EnemyMonsters;
    std::shared_ptr<PartySetupCollection> m_Attackers;
    std::shared_ptr<PartySetupCollection> m_Defenders;
    PlayerPtr m_Enemy;
    int32_t m_GainMedals = 0;
    int32_t m_LoseMedals = 0;
    // The bindings made, so clean-up drops exactly those.
    std::vector<int32_t> m_BoundPartySlots;
    std::vector<int32_t> m_BoundEnemySlots;
    bool m_Bound = false;
};

} // namespace game::hud::dialog
