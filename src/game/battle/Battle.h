#pragma once

#include "game/session/Game.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Monster;
}
namespace managers::vo {
class SpawnInfoVO;
class StartBattleActionVO;
} // namespace managers::vo
namespace game::tracked {
class BuildingAppointmentDataVO;
}

namespace game::battle {

class BattleEntity;
class BattleItem;
class BattleMonster;
class IBattleAttacker;
class IBattleTarget;
class TimeActiveSimulation;

// One battle as the session drives it, without display: it owns the
// simulation, starts it once every model has settled, steps it once a
// frame, says when the battle is over for the session (2000 ms after the
// simulation ended, or at once after setBattleEnded) and rates the victory.
// Subclasses: PlayerBattle (and the tutorials), BattleReplay.
class Battle : public GameBattle {
public:
    static constexpr int32_t kSidePlayer = 1;
    static constexpr int32_t kSideEnemy = 2;
    static constexpr int32_t kFinishTimerMs = 2000;
    static constexpr uint32_t kStarVictory = 1;
    static constexpr uint32_t kStarLunar = 2;
    static constexpr uint32_t kStarTime = 4;

    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;
    using StartActionList = std::vector<std::shared_ptr<managers::vo::StartBattleActionVO>>;
    using AppointmentList = std::vector<std::shared_ptr<tracked::BuildingAppointmentDataVO>>;

    // Whether a tap may choose a target; the session sets it at every start.
    static inline bool s_AllowClickTarget = true;

    explicit Battle(std::shared_ptr<TimeActiveSimulation> simulation);
    ~Battle() override;
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // Once at start-up, before any battle: the record's class aliases.
    static void init();
    // Whole seconds in ms from "battleThirdStarTimeSeconds" and the mean
    // rarity order of the spawns' creature definitions.
    static int32_t thirdStarTime(const std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>>* spawns);
    static int32_t thirdStarTimeFromMonsters(const MonsterList* monsters);

    virtual void setThreeStarTime(int32_t milliseconds) { m_ThreeStarTime = milliseconds; }
    int32_t getThreeStarTime() const { return m_ThreeStarTime; }
    virtual void setStartActions(StartActionList actions);
    void update() override;
    virtual void updateBattle();
    virtual void startBattle();
    virtual void restart();
    void setBattleEnded() { m_Finished = true; }
    // Null entries are empty positions; the index is the position.
    void addMonsters(const MonsterList& monsters, int32_t side);
    virtual void addMonster(const std::shared_ptr<engine::Monster>& monster, int32_t side, int32_t position);
    void addItems(const AppointmentList& appointments);
    void addItem(const std::shared_ptr<tracked::BuildingAppointmentDataVO>& appointment);
    void addBattleItem(const std::shared_ptr<BattleItem>& item);
    void setLunarTreasure(int32_t side, int32_t amount, uint32_t chestOptions);
    std::shared_ptr<BattleEntity> removeEntity(int32_t side, int32_t position);
    BattleEntity* getEntity(int32_t side, int32_t position) const;
    BattleMonster* getMonster(int32_t side, int32_t position) const;
    IBattleTarget* getTarget(int32_t side, int32_t position) const;
    IBattleAttacker* getAttacker(int32_t side, int32_t position) const;
    bool isStarted() const;
    bool isFinished() const override;
    bool isVictory() const;
    void destroy() override;
    void setPlayersNames(std::string first, std::string second);
    const std::string& firstPlayerName() const { return m_FirstName; }
    const std::string& secondPlayerName() const { return m_SecondName; }
    int32_t getVictoryTimeInMilliseconds() const;
    void calculateStarRating();
    uint32_t getStarRating() const { return m_StarRating; }
    int32_t getStarCount() const;
    int32_t getLunarJacked(int32_t side) const;
    double getLunarJackPercent(int32_t side) const;
    bool isLoaded() const { return m_Loaded; }

    TimeActiveSimulation& simulation() const { return *m_Simulation; }

protected:
    std::shared_ptr<TimeActiveSimulation> m_Simulation;

private:
    bool m_Loaded = false;
    bool m_Finished = false;
    bool m_Destroyed = false;
    // Read and written by the const poll: the first poll after the end starts the wait.
    mutable int32_t m_FinishedTimer = -1;
    uint32_t m_StarRating = 0;
    int32_t m_ThreeStarTime = 0;
    std::string m_FirstName;
    std::string m_SecondName;
};

} // namespace game::battle
