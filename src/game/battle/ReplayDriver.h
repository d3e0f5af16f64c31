#pragma once

#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/Value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Monster;
}

namespace game::battle {

class BattleItem;
class BattlePlayerItem;
class BattlePlayerMove;
class BattleRecordData;
class TimeActiveSimulation;

// Plays a battle record on a plain tick simulation, without display: the
// record's seed, both teams, start actions and chests; then at the start
// (tick 0, before the start actions) and at the end of every tick, that
// tick's recorded attacks and then its item uses, in record order; the
// battle ends at the recorded end tick at the latest. A move or use whose
// beast is missing (the replay drifted) is skipped and logged.
class ReplayDriver {
public:
    // A level above this refuses the record.
    static constexpr int32_t kMaxBeastLevel = 1000;

    ReplayDriver(std::shared_ptr<BattleRecordData> record, std::shared_ptr<TimeActiveSimulation> simulation);
    ~ReplayDriver();
    ReplayDriver(const ReplayDriver&) = delete;
    ReplayDriver& operator=(const ReplayDriver&) = delete;

    // Fills the simulation from the record; false with a reason ("cannot
    // play", logged) for a beast that cannot be built or an impossible level.
    // monsterOptions go to each rebuilt beast (e.g. "noAnims").
    bool prepare(std::string& reason, const rt::Value& monsterOptions = rt::Value::null());
    // Starts following the simulation's "kBattlePreStart" and "kUpdateTime".
    void listen();
    // prepare's work done: start the battle and step it to its end.
    void run();
    // The recorded moves and uses of the current tick (public for tests).
    void proccessFrame();

    const std::shared_ptr<BattleRecordData>& getRecord() const { return m_Record; }
    size_t skippedCount() const { return m_Skipped; }

private:
    void stopListening();

    std::shared_ptr<BattleRecordData> m_Record;
    std::shared_ptr<TimeActiveSimulation> m_Simulation;
    std::vector<std::shared_ptr<engine::Monster>> m_PlayerMonsters;
    std::vector<std::shared_ptr<engine::Monster>> m_EnemyMonsters;
    // Sorted stably by tick once; cursors walk them as the ticks pass.
    std::vector<std::shared_ptr<BattlePlayerMove>> m_Moves;
    std::vector<std::shared_ptr<BattlePlayerItem>> m_Uses;
    // The item of each use, made with the lists rather than in its tick.
    std::vector<std::shared_ptr<BattleItem>> m_UseItems;
    size_t m_MoveCursor = 0;
    size_t m_UseCursor = 0;
    size_t m_Skipped = 0;
    gpu2d::events::EventListener m_PreStartListener;
    gpu2d::events::EventListener m_UpdateListener;
    bool m_Listening = false;
};

} // namespace game::battle
