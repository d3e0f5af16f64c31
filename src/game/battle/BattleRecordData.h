#pragma once

#include "game/battle/BattleArena.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Monster;
}
namespace managers::vo {
class StartBattleActionVO;
}
namespace rt {
class VectorObject;
}

namespace game::battle {

class BattleEntity;

// One accepted attack of a recorded battle.
class BattlePlayerMove : public rt::Object {
    RT_DECLARE_CLASS(BattlePlayerMove)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.battle.BattlePlayerMove";

    int32_t m_AttackerSide = 0;
    int32_t m_AttackerPos = 0;
    int32_t m_DefenderSide = 0;
    int32_t m_DefenderPos = 0;
    int32_t m_Time = 0;
};

// One accepted item use of a recorded battle; only BattleRecordData makes them.
class BattlePlayerItem : public rt::Object {
    RT_DECLARE_CLASS(BattlePlayerItem)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.battle.BattlePlayerItem";

    int32_t m_ItemId = 0;
    int32_t m_ItemUpgrade = 0;
    int32_t m_TargetSide = 0;
    int32_t m_TargetPos = 0;
    int32_t m_Time = 0;
};

// Everything needed to fight a battle again: the seed, both teams, the start
// actions, the chests, the background, every accepted attack and item use
// with its tick, the outcome and the end tick. Its text form is the record
// as one AMF 3 value, zlib-compressed, in Base64; other players send such
// texts, so reading checks everything a replay indexes by.
class BattleRecordData : public rt::Object {
    RT_DECLARE_CLASS(BattleRecordData)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.battle.BattleRecordData";
    static constexpr int32_t kOutcomeWin = 1;
    static constexpr int32_t kOutcomeLoss = 2;
    static constexpr int32_t s_CurrentVersion = 5;
    // Bounds of a readable record.
    static constexpr size_t kMaxInflatedBytes = size_t(1) << 20;
    static constexpr size_t kMaxMoves = 50000;
    static constexpr size_t kMaxItemUses = 10000;
    static constexpr size_t kMaxBeastsPerSide = 6;
    // The longest battle a record may claim (an hour of ticks): well past
    // every battle's time limit, short enough that a replay of it ends.
    static constexpr int32_t kMaxEndTicks = 30 * 60 * 60;

    using MoveList = std::vector<std::shared_ptr<BattlePlayerMove>>;
    using ItemList = std::vector<std::shared_ptr<BattlePlayerItem>>;
    using StartActionList = std::vector<std::shared_ptr<managers::vo::StartBattleActionVO>>;

    // Registers the aliases of the record, its moves and item uses: the game's
    // own part of the class-alias table, registered with the managers' part.
    static void registerClassAliases();
    // registerClassAliases, and the start actions' alias.
    static void init();

    BattleRecordData();
    ~BattleRecordData() override;

    // Side-1 beasts to the player list, side-2 beasts to the enemy list, each
    // at its position as its plain object.
    void setEntities(const BattleEntityList& entities);
    void setStartActions(const std::optional<StartActionList>& actions);
    void addMove(int32_t attackerSide, int32_t attackerPos, int32_t defenderSide, int32_t defenderPos,
                 int32_t time);
    // Room for count moves in all (at most kMaxMoves), made before a battle's ticks.
    void reserveMoves(size_t count);
    void addItem(int32_t itemId, int32_t itemUpgrade, int32_t targetSide, int32_t targetPos, int32_t time);
    // Six entries: the beast of each position rebuilt (options passed to the
    // monster), null where none stands or the beast cannot be built.
    std::vector<std::shared_ptr<engine::Monster>> getPlayerMonsters(const rt::Value& options = rt::Value::null()) const;
    std::vector<std::shared_ptr<engine::Monster>> getEnemyMonsters(const rt::Value& options = rt::Value::null()) const;
    bool validVersion() const { return m_BattleVersion == s_CurrentVersion; }

    MoveList moves() const;
    ItemList items() const;
    std::optional<StartActionList> startActions() const;
    // The plain beast objects of a side (1 or 2), by position; null entries where none stands.
    std::vector<rt::Value> beastObjects(int32_t side) const;

    // Stamps the current version. Not reentrant: one scratch buffer serves every call.
    static std::string toString(BattleRecordData& record);
    // Null for text that is not Base64 of a zlib stream of one well-formed
    // record (see the checks in the source); never throws.
    static std::shared_ptr<BattleRecordData> toRecord(std::string_view text);

    int32_t m_BattleVersion = 0;
    int32_t m_Seed = 0;
    int32_t m_AiDifficulty = 0;
    int32_t m_Outcome = 0;
    // Vector.<BattlePlayerMove>
    rt::Value m_Attacks;
    // Vector.<BattlePlayerItem>
    rt::Value m_Items;
    int32_t m_EndTime = 0;
    // Vector.<Object>: plain beast objects by position, null where none stands.
    rt::Value m_PlayerMonsters;
    rt::Value m_EnemyMonsters;
    int32_t m_LunarJack = 0;
    int32_t m_ChestOptions = 0;
    // Vector.<StartBattleActionVO> or null.
    rt::Value m_StartActions = rt::Value::null();
    int32_t m_BackgroundId = 0;

private:
    // Checks a read record and rebuilds its lists as typed vectors; false when unfit.
    bool normalise(std::string& reason);
};

} // namespace game::battle
