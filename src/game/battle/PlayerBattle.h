#pragma once

#include "game/battle/Battle.h"

#include <cstdint>
#include <memory>

namespace game {
class Player;
}

namespace game::battle {

class BattleRecordData;
class BattleViewInput;
class PlayerControlledSimulation;
class StartBattleOptionsVO;

// The battle the player fights: the style (0 the player orders, 1 the
// player's side attacks by itself, 2 the battle pauses for orders), the
// enemy's AI difficulty, a tick limit and a server-time limit with one
// warning ("kTimeLimitWarning") shortly before, the record and the tip
// report. On a stage the view is a BattleViewInput, which takes the orders.
class PlayerBattle : public Battle {
public:
    static constexpr int32_t kPvpClientTimeout = 2700;
    static constexpr int32_t kPvpServerTimeout = 120;
    static constexpr int32_t kBattleStyleNormal = 0;
    static constexpr int32_t kBattleStyleAuto = 1;
    static constexpr int32_t kBattleStyleTotalControl = 2;
    static constexpr int32_t kBattleStyleCOUNT = 3;
    static constexpr int32_t kClientWarningTicks = 900;
    static constexpr int32_t kServerWarningSeconds = 30;

    explicit PlayerBattle(const StartBattleOptionsVO* options);
    ~PlayerBattle() override;

    void addPlayerParty(const Player& player, int32_t side, int32_t partyIndex);
    virtual void setBattleStyle(int32_t style);
    int32_t getBattleStyle() const { return m_BattleStyle; }
    void setDifficulty(int32_t difficulty);
    int32_t getDifficulty() const { return m_Difficulty; }
    void setClientTimeout(int32_t ticks);
    // Seconds from now in server time.
    void setServerTimeout(double seconds);
    int32_t getClientTimeout() const { return m_ClientTimeout; }
    // Server seconds; -1 for none.
    double getServerTimeout() const { return m_ServerTimeout; }
    bool almostOutOfTime() const;
    const std::shared_ptr<BattleRecordData>& getRecord() const;
    uint32_t report(const Player& player);
    void updateBattle() override;
    void restart() override;

    PlayerControlledSimulation& playerSimulation() const { return *m_PlayerSimulation; }
    // Null without a stage.
    BattleViewInput* inputView() const { return m_InputView.get(); }

private:
    PlayerBattle(std::shared_ptr<PlayerControlledSimulation> simulation, const StartBattleOptionsVO* options);

    bool outOfTime() const;

    std::shared_ptr<PlayerControlledSimulation> m_PlayerSimulation;
    std::shared_ptr<BattleViewInput> m_InputView;
    bool m_ShowTimeLimitWarning = false;
    int32_t m_BattleStyle = kBattleStyleNormal;
    int32_t m_Difficulty = 0;
    // A server time, kept whole: seconds since 1970 pass 2^31 in 2038.
    double m_ServerTimeout = -1;
    int32_t m_ClientTimeout = -1;
};

} // namespace game::battle
