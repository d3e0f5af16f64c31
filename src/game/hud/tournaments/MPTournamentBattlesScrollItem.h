#pragma once

#include "game/hud/HudElement.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Monster;
}
namespace game {
class TournamentPlayer;
class TournamentPool;
class TournamentPoolBattleRecord;
} // namespace game
namespace game::battle {
class BattleRecordData;
}

namespace game::hud {

class ButtonElement;
class HudText;

// One battle of a tournament pool's log, bound by its list as
// "tournamentBattle" and "tournamentPool": both players, who won, the pets
// each side fielded (from the battle's record, built once without
// animations and released at clean-up), the pool's rarity and a replay that
// leaves the hub and brings it back, with its log, when the replay ends.
class MPTournamentBattlesScrollItem : public HudElement {
    RT_DECLARE_CLASS(MPTournamentBattlesScrollItem)
public:
    using MonsterPtr = std::shared_ptr<engine::Monster>;

    // {noAnims: true}: the row's pets are portraits only.
    static rt::Value kMonsterOptions();

    MPTournamentBattlesScrollItem(DisplayPtr display, HudElement* parent);
    ~MPTournamentBattlesScrollItem() override;

    void onReplayClick();
    void initReplay();

    const std::shared_ptr<TournamentPlayer>& attacker() const { return m_Attacker; }
    const std::shared_ptr<TournamentPlayer>& defender() const { return m_Defender; }
    const std::shared_ptr<battle::BattleRecordData>& battleData() const { return m_BattleData; }
    // The pets built from the record, by position (null where none stood).
    const std::vector<MonsterPtr>& attackerPets() const { return m_AttackerPets; }
    const std::vector<MonsterPtr>& defenderPets() const { return m_DefenderPets; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<TournamentPlayer> m_Attacker;
    std::shared_ptr<TournamentPlayer> m_Defender;
    std::shared_ptr<TournamentPoolBattleRecord> m_BattleHold;
    std::shared_ptr<battle::BattleRecordData> m_BattleData;
    std::shared_ptr<ButtonElement> m_ReplayButton;
    std::shared_ptr<HudText> m_AttackerVictory;
    std::shared_ptr<HudText> m_DefenderVictory;
    std::shared_ptr<HudText> m_AttackerVictoryText;
    std::shared_ptr<HudText> m_DefenderVictoryText;
    std::shared_ptr<TournamentPool> m_Pool;
    std::vector<MonsterPtr> m_AttackerPets;
    std::vector<MonsterPtr> m_DefenderPets;
    bool m_PlayersBound = false;
};

} // namespace game::hud
