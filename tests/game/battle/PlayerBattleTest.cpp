// Battles the player orders and the computer fights: the AIs, orders and the
// total-control pause, battle items, the battle record and its replay. The
// AIs draw from the general random source, which each case scripts; beasts
// come from the fixture content of tests/data/battle (901: interval 24, 120
// health; 904: interval 30, 108 health) and the items from the bundled content.
#if VEX_HAVE_STANDIN

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/vo/BattleItemUpgradeVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/DDLObject.h"
#include "engine/util/FastBase64.h"
#include "engine/util/MathUtils.h"
#include "game/battle/BattleAI.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/ReplayDriver.h"
#include "game/battle/TimeActiveSimulation.h"
#include "generated/io2/AppointmentSaveData.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/FakeBattleServices.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game::battle;
using StartAction = managers::vo::StartBattleActionVO;

// The general random source answers the queued draws, then `rest`.
class ScriptedRandom {
public:
    // Installs this object as the source behind engine::MathUtils and keeps the one it replaces.
    // Queued draws come out first in, first out; an empty queue falls back to the rest value, so a
    // case scripts just the draws it cares about.
    explicit ScriptedRandom(double rest = 0.5) : m_Rest(rest) {
        // The lambda captures this, so the object has to stay where it was built. That is why
        // copying is deleted below: a copy would not be the installed source, yet its destructor
        // would still put the old one back.
        m_Previous = engine::MathUtils::setRandomSource([this] {
            if (m_Draws.empty())
                return m_Rest;
            const double draw = m_Draws.front();
            m_Draws.pop_front();
            return draw;
        });
    }
    // Puts back the source found at construction. Two of these alive at once must end in reverse
    // order of creation, or the later destructor would reinstall a lambda that points to a dead
    // object.
    ~ScriptedRandom() { engine::MathUtils::setRandomSource(std::move(m_Previous)); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Appends to draws still waiting rather than replacing them, so leftovers from an earlier step
    // are handed out before the new ones.
    void queue(std::vector<double> draws) { m_Draws.insert(m_Draws.end(), draws.begin(), draws.end()); }
    void setRest(double rest) { m_Rest = rest; }

private:
    std::deque<double> m_Draws;
    double m_Rest;
    engine::MathUtils::RandomSource m_Previous;
};

// An AI whose inner steps a case may call.
class OpenAI : public BattleAI {
public:
    using BattleAI::BattleAI;
    using BattleAI::smartAttack;
};

// Fixture for battles built by hand. SetUp loads the definitions, make() creates a simulation and
// registers it for teardown, beast() fills it, and runTo() advances it tick by tick. The static
// helpers keep no state; the registered simulations are the fixture's own, while the definitions,
// localization and log level are global and so are reset after each case.
class PlayerBattleTest : public ::testing::Test {
protected:
    // folder: a content folder; "battle" is the fixture content.
    void load(const std::filesystem::path& folder) {
        rt::Log::setLevel(rt::LogLevel::Error);
        managers::bindEngineServices();
        vex::test::loadContentTable(folder);
        managers::LocalizationManager::init();
        // The outer loop walks the startup steps and the inner one merely filters by name, so the
        // chosen steps run in the order of the steps table, not in the order of the names here. A
        // name that matches no step is passed over silently.
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps()) {
            for (const std::string_view name : {"Macro", "MonsterRarityManager", "ElementManager", "MonsterManager"}) {
                if (step.name == name)
                    step.init();
            }
        }
        // Comes after the definition steps and runs for both content folders, because nearly all
        // cases write, read or inspect battle records.
        BattleRecordData::init();
    }
    void SetUp() override { load(vex::test::testDataFolder() / "battle"); }

    void TearDown() override {
        // Simulations are destroyed while the definitions are still loaded; the resets further
        // down pull away the global data that their beasts were built from. The list holds base
        // pointers, so player-controlled and plain simulations are handled alike.
        for (const auto& simulation : m_Simulations)
            simulation->destroy();
        m_Simulations.clear();
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        rt::Log::setLevel(rt::LogLevel::Info);
    }

    // Every simulation starts from seed 1, which keeps the battle's own random stream repeatable.
    // A case that needs another seed sets it afterwards, before startBattle(). The fixture keeps a
    // reference, so the simulation lives until TearDown even when the case drops its pointer.
    template <typename Simulation = PlayerControlledSimulation> std::shared_ptr<Simulation> make() {
        auto simulation = std::make_shared<Simulation>();
        simulation->setSeed(1);
        m_Simulations.push_back(simulation);
        return simulation;
    }

    // Builds the same kind of object that a record stores for a beast, so it serves both for live
    // beasts and for teams pushed straight into a record. The level is not checked here, which
    // lets a case pass 5000 on purpose.
    static rt::Value beastObject(int32_t tagId, int32_t level = 25) {
        auto data = rt::Object::create();
        data->set("tagId", rt::Value(tagId));
        data->set("level", rt::Value(level));
        return rt::Value(data);
    }

    // Side and position are set before addEntity(), since they name the place the beast takes. The
    // checks are EXPECT because gtest's ASSERT macros need a function returning void. The
    // simulation takes part in ownership through a shared pointer, so a caller may ignore the
    // result.
    static std::shared_ptr<BattleMonster> beast(TimeActiveSimulation& simulation, int32_t side, int32_t position,
                                                int32_t tagId) {
        auto options = rt::Object::create();
        options->set("noAnims", rt::Value(true));
        auto monster = engine::Monster::objectConstructor(beastObject(tagId), rt::Value(options));
        EXPECT_NE(monster, nullptr) << tagId;
        auto entity = std::make_shared<BattleMonster>(monster);
        entity->setSide(side);
        entity->setPosition(position);
        EXPECT_TRUE(simulation.addEntity(entity));
        return entity;
    }

    // Stops at the wanted tick, at the end of the battle, or after 10000 frames. The frame limit
    // matters for a paused battle: its time stands still, so the first condition would never turn
    // false. Callers that depend on the exact tick check getBattleTime() afterwards.
    static void runTo(TimeActiveSimulation& simulation, int32_t time) {
        for (int frames = 0; simulation.getBattleTime() < time && !simulation.isBattleEnded() && frames < 10000;
             ++frames)
            simulation.update();
    }

    // Returns the ticks in record order, so differences between neighbours give the spacing of one
    // side's attacks. A side that made no move yields an empty list.
    static std::vector<int32_t> moveTimes(const BattleRecordData& record, int32_t side) {
        std::vector<int32_t> times;
        for (const auto& move : record.moves()) {
            if (move->m_AttackerSide == side)
                times.push_back(move->m_Time);
        }
        return times;
    }

    // Builds a start action that offers a list of statuses for one side. A position of -1 names no
    // particular place, and side and position are not checked here, so the refusal cases can pass
    // a side of 9.
    static std::shared_ptr<StartAction> startStatus(int32_t side, int32_t position, std::vector<int32_t> statuses) {
        auto action = std::make_shared<StartAction>();
        action->m_Type = StartAction::kTypeStartStatus;
        action->m_Side = side;
        action->m_Position = position;
        action->m_Statuses = rt::Value(rt::VectorInt::create(std::move(statuses)));
        return action;
    }

    std::vector<std::shared_ptr<TimeActiveSimulation>> m_Simulations;
};

// ---- the AI ----

TEST_F(PlayerBattleTest, TheDifficultyPicksItsBandOfTheRanking) {
    auto simulation = make<TimeActiveSimulation>();
    // Low difficulties are tried with a draw near 1 and high ones with a draw of 0, which probes
    // the edge of the band nearest the middle. At 0 even a draw of .99 stays at index 0; at 100
    // even a draw of 0 gives index 9, the last of ten.
    ScriptedRandom random;
    OpenAI ai(simulation.get(), 2, 1);
    const struct {
        int32_t difficulty;
        double draw;
        size_t index;
    } cases[] = {{0, .99, 0}, {20, .99, 3}, {50, .5, 5}, {65, 0, 3}, {75, 0, 5}, {100, 0, 9}};
    for (const auto& row : cases) {
        ai.setDifficulty(row.difficulty);
        random.queue({row.draw});
        EXPECT_EQ(ai.rankIndex(10), row.index) << row.difficulty << " " << row.draw;
    }
    // At difficulty 20 a base of 12 ticks becomes one of three waits. A draw of 0 gives 9, .34
    // just passes the first third and gives 10, and .99 gives 11, so the upper end stays below 12.
    ai.setDifficulty(20);
    for (const auto& [draw, ticks] : std::vector<std::pair<double, int32_t>>{{0, 9}, {.34, 10}, {.99, 11}}) {
        random.queue({draw});
        EXPECT_EQ(ai.getTime(12), ticks) << draw;
    }
}

TEST_F(PlayerBattleTest, AForgottenThinkStillMovesTheNextActionTime) {
    auto simulation = make<TimeActiveSimulation>();
    ScriptedRandom random(0);
    BattleAI ai(simulation.get(), 2, 1);
    ai.restart();
    // The first draw settles the waiting time and takes its lowest value, 6 of 12 ticks. The
    // second, .95, makes the AI forget the think. The action time must still move on, otherwise
    // the AI would think again on the very next tick; no attack may be left pending.
    random.queue({0, .95});
    ai.update();
    EXPECT_EQ(ai.getNextActionTime(), 6) << "12 ticks at difficulty 50, drawn before the think is forgotten";
    EXPECT_EQ(ai.getPendingAttack(), nullptr);
}

TEST_F(PlayerBattleTest, AtTheBestDifficultyTheEnemyAttacksEveryOtherTick) {
    ScriptedRandom random(0.5);
    auto simulation = make();
    // Three beasts on each side give the enemy enough attackers for three moves in a row, so the
    // spacing comes from the AI and not from one beast's recharge of 30 ticks.
    for (int32_t position = 0; position < 3; ++position) {
        beast(*simulation, 1, position, 901);
        beast(*simulation, 2, position, 904);
    }
    simulation->setEnemyDifficulty(100);
    simulation->startBattle();
    runTo(*simulation, 140);
    const std::vector<int32_t> times = moveTimes(*simulation->getRecord(), 2);
    // ASSERT and not EXPECT, because the next lines index the first three entries and must not run
    // on a shorter list.
    ASSERT_GE(times.size(), 3u);
    EXPECT_EQ(times[1] - times[0], 2);
    EXPECT_EQ(times[2] - times[1], 2);
    EXPECT_TRUE(moveTimes(*simulation->getRecord(), 1).empty()) << "random attacks off, no orders: nothing";
}

TEST_F(PlayerBattleTest, ChestsAreChosenOnlyWhenNothingElseIsLeft) {
    auto simulation = make<TimeActiveSimulation>();
    ScriptedRandom random(0.5);
    auto first = beast(*simulation, 1, 0, 901);
    beast(*simulation, 1, 1, 901);
    // Gives side 2 a treasure source before the start, so that after one update two chests stand
    // there and no beast. That is the situation in which a chest may be chosen at all.
    simulation->setLunarJackAmount(2, std::make_shared<BattleTreasureSource>(300, 5));
    simulation->startBattle();
    simulation->update();
    // The chest of row 0 shows itself again a tick later, so row 2's closes first.
    const auto treasures = simulation->getTreasures(2);
    ASSERT_EQ(treasures.size(), 2u);
    treasures[0]->restart();
    simulation->update();
    // Confirms the setup before the AI is asked: the second chest must have less time left,
    // otherwise the choice below would prove nothing about preferring the chest that closes
    // sooner.
    ASSERT_LT(treasures[1]->getActiveTime(), treasures[0]->getActiveTime());
    OpenAI ai(simulation.get(), 1, 2);
    const std::vector<IBattleAttacker*> attackers = simulation->getAttackers(1);
    auto info = std::make_shared<BattleAttackInfo>(simulation.get());
    const std::vector<IBattleTarget*> chests = simulation->getTargets(2);
    ASSERT_EQ(chests.size(), 2u);
    ai.smartAttack(*info, attackers, chests);
    // Both beasts are of the same kind, and the one at position 0 is picked as the attacker. The
    // defender is compared by address through entity(), since the target is an interface and the
    // chest a concrete object.
    EXPECT_EQ(info->getAttacker(), first.get());
    ASSERT_NE(info->getDefender(), nullptr);
    EXPECT_EQ(&info->getDefender()->entity(), treasures[1].get());

    // With a living enemy next to the chests the targets have to be fetched again; the earlier
    // list was taken before this beast joined. The attacker list can be reused, as side 1 has not
    // changed.
    beast(*simulation, 2, 4, 904);
    // Lowest, middle and near-highest draws cover the range of the random choice, so a chest
    // cannot slip in at one end. Each round gets a new attack info, which keeps an earlier choice
    // from passing for a new one.
    for (const double draw : {0.0, 0.5, 0.99}) {
        random.setRest(draw);
        auto mixed = std::make_shared<BattleAttackInfo>(simulation.get());
        ai.smartAttack(*mixed, attackers, simulation->getTargets(2));
        ASSERT_NE(mixed->getDefender(), nullptr);
        EXPECT_FALSE(mixed->getDefender()->entity().isTreasure()) << draw;
    }
}

// ---- orders and the pause ----

TEST_F(PlayerBattleTest, TwoOrderedBeastsFireFourTicksApart) {
    ScriptedRandom random(0.5);
    auto simulation = make();
    auto a = beast(*simulation, 1, 0, 901);
    auto b = beast(*simulation, 1, 1, 901);
    auto enemy = beast(*simulation, 2, 0, 904);
    simulation->startBattle();
    // Both orders are given long before the beasts are ready and wait for them. Both could fire at
    // tick 121, but the second is held back to 125. The third call aims at a beast of side 1 and
    // must leave the first order in place.
    simulation->setPlayerAttack(a.get(), enemy.get());
    simulation->setPlayerAttack(b.get(), enemy.get());
    simulation->setPlayerAttack(a.get(), b.get());
    EXPECT_EQ(simulation->getPlayerTarget(a.get()), enemy.get()) << "an order on one's own side is ignored";
    runTo(*simulation, 130);
    EXPECT_EQ(moveTimes(*simulation->getRecord(), 1), (std::vector<int32_t>{121, 125}));
}

TEST_F(PlayerBattleTest, AnOrderBetweenFramesFiresInTheNextTick) {
    ScriptedRandom random(0.5);
    auto simulation = make();
    auto a = beast(*simulation, 1, 0, 901);
    beast(*simulation, 1, 1, 901);
    auto enemy = beast(*simulation, 2, 0, 904);
    simulation->startBattle();
    // By tick 124 the beast has been ready for some ticks and has not attacked, as it has no
    // order. The order then arrives between two updates and must be taken up by the next one,
    // giving a single move at 125. The other beast has no order and adds nothing.
    runTo(*simulation, 124);
    ASSERT_TRUE(a->isAttackReady(simulation->getBattleTime()));
    simulation->setPlayerAttack(a.get(), enemy.get());
    simulation->update();
    EXPECT_EQ(moveTimes(*simulation->getRecord(), 1), (std::vector<int32_t>{125}));
}

TEST_F(PlayerBattleTest, TotalControlPausesForWaitingBeasts) {
    ScriptedRandom random(0.5);
    auto simulation = make();
    auto a = beast(*simulation, 1, 0, 901);
    auto b = beast(*simulation, 1, 1, 901);
    auto enemy = beast(*simulation, 2, 0, 904);
    simulation->setPlayerPauseIfAttackersWaiting(true);
    simulation->startBattle();
    // Asks for tick 200 but is meant to fall short: the battle pauses at 121 and the remaining
    // frames pass without moving the time. The extra update below confirms that updating alone
    // does not lift the pause.
    runTo(*simulation, 200);
    const int32_t stopped = simulation->getBattleTime();
    EXPECT_EQ(stopped, 121) << "two ready beasts without orders";
    simulation->update();
    EXPECT_EQ(simulation->getBattleTime(), stopped);
    EXPECT_TRUE(simulation->isBattlePaused());

    // Breaking the pause marks the waiting beasts as passing. Without that mark the same ready
    // beasts would pause the battle again on the next update, and the time could not reach 122.
    simulation->breakPause();
    EXPECT_TRUE(simulation->isBattleAttackerPassing(a.get()));
    simulation->update();
    EXPECT_EQ(simulation->getBattleTime(), stopped + 1);

    simulation->setPlayerAttack(a.get(), enemy.get());
    int32_t last = -1;
    // Runs until one update leaves the time unchanged, which is how a pause shows from outside.
    // Starting from -1 guarantees at least one update, and the limit of 200 frames ends the loop
    // should no pause come.
    for (int frames = 0; frames < 200 && simulation->getBattleTime() != last; ++frames) {
        last = simulation->getBattleTime();
        simulation->update();
    }
    EXPECT_TRUE(simulation->isBattlePaused()) << "a fired, then waited again";
    EXPECT_TRUE(a->isAttackReady(simulation->getBattleTime()));
    // Attacking clears the passing mark. When the beast has recharged it counts as waiting again
    // and brings back the pause, with exactly one move recorded for side 1 in between.
    EXPECT_FALSE(simulation->isBattleAttackerPassing(a.get()));
    EXPECT_EQ(moveTimes(*simulation->getRecord(), 1).size(), 1u);

    // No update follows before the check, so switching to auto mode must lift the existing pause
    // by itself.
    simulation->setPlayerAutoAttack(true);
    EXPECT_FALSE(simulation->isBattlePaused()) << "auto mode never pauses";
    (void)b;
}

// ---- the record ----

TEST_F(PlayerBattleTest, TheRecordKeepsTeamsByPositionAndItsVersionOnWriting) {
    auto simulation = make();
    // Position 1 is left empty on purpose. beastObjects() runs to the last occupied place, so
    // positions 0, 2 and 3 give four entries with a null at index 1, while getPlayerMonsters()
    // fills up to all six places. Indexes therefore stay positions in both forms.
    for (const int32_t position : {0, 2, 3})
        beast(*simulation, 1, position, 901);
    beast(*simulation, 2, 4, 904);
    simulation->startBattle();
    const auto record = simulation->getRecord();
    EXPECT_FALSE(record->validVersion());
    EXPECT_EQ(record->m_BattleVersion, 0);
    const std::vector<rt::Value> team = record->beastObjects(1);
    ASSERT_EQ(team.size(), 4u);
    EXPECT_TRUE(team[1].isNullish());
    EXPECT_TRUE(team[0].isObject() && team[2].isObject() && team[3].isObject());
    const auto monsters = record->getPlayerMonsters();
    ASSERT_EQ(monsters.size(), 6u);
    EXPECT_TRUE(monsters[0] && !monsters[1] && monsters[2] && monsters[3] && !monsters[4] && !monsters[5]);
    // Called for its side effect, so the text is dropped: writing stamps the version into the
    // record itself. Until then a live record carries version 0 and does not count as valid.
    BattleRecordData::toString(*record);
    EXPECT_EQ(record->m_BattleVersion, 5);
    EXPECT_TRUE(record->validVersion());
}

TEST_F(PlayerBattleTest, TheTextFormReadsBackMemberByMember) {
    // Writes a short record, then one of 300 moves, then the short one again. Equal texts show
    // that nothing of the longer output, such as bytes in a reused buffer, leaks into a later and
    // shorter one.
    auto shortRecord = std::make_shared<BattleRecordData>();
    shortRecord->addMove(1, 0, 2, 1, 3);
    const std::string shortText = BattleRecordData::toString(*shortRecord);
    auto longRecord = std::make_shared<BattleRecordData>();
    // Sides alternate and positions cycle through 0 to 5: i = 0 is side 1 against side 2, i = 1 is
    // side 2 against side 1. The ticks run up to 897.
    for (int32_t i = 0; i < 300; ++i)
        longRecord->addMove(1 + i % 2, i % 6, 2 - i % 2, (i + 1) % 6, i * 3);
    BattleRecordData::toString(*longRecord);
    EXPECT_EQ(BattleRecordData::toString(*shortRecord), shortText) << "a short record after a long one";

    auto record = std::make_shared<BattleRecordData>();
    // One below the largest int32_t, so a seed that lost width or sign on the way would show. The
    // other members get distinct values, which makes two swapped fields visible; the AI difficulty
    // stays at its default to show that 0 survives too.
    record->m_Seed = 2147483646;
    record->m_Outcome = 2;
    record->m_EndTime = 1972;
    record->m_LunarJack = 1000;
    record->m_ChestOptions = 31;
    record->m_BackgroundId = 7;
    record->addMove(2, 5, 1, 0, 121);
    record->addItem(503, 2, 1, 3, 240);
    auto simulation = make();
    beast(*simulation, 1, 2, 901);
    beast(*simulation, 2, 0, 904);
    // Side 0 asks for the entities of both sides. The lone beast at position 2 of side 1 makes a
    // team of three entries when read back, two of them empty.
    record->setEntities(simulation->getEntities(0));
    record->setStartActions(BattleRecordData::StartActionList{startStatus(1, -1, {1, 4})});
    const auto read = BattleRecordData::toRecord(BattleRecordData::toString(*record));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_BattleVersion, 5);
    EXPECT_EQ(read->m_Seed, 2147483646);
    EXPECT_EQ(read->m_AiDifficulty, 0);
    EXPECT_EQ(read->m_Outcome, 2);
    EXPECT_EQ(read->m_EndTime, 1972);
    EXPECT_EQ(read->m_LunarJack, 1000);
    EXPECT_EQ(read->m_ChestOptions, 31);
    EXPECT_EQ(read->m_BackgroundId, 7);
    ASSERT_EQ(read->moves().size(), 1u);
    const auto& move = *read->moves()[0];
    EXPECT_EQ(std::vector<int32_t>({move.m_AttackerSide, move.m_AttackerPos, move.m_DefenderSide, move.m_DefenderPos,
                                    move.m_Time}),
              std::vector<int32_t>({2, 5, 1, 0, 121}));
    ASSERT_EQ(read->items().size(), 1u);
    const auto& use = *read->items()[0];
    EXPECT_EQ(std::vector<int32_t>({use.m_ItemId, use.m_ItemUpgrade, use.m_TargetSide, use.m_TargetPos, use.m_Time}),
              std::vector<int32_t>({503, 2, 1, 3, 240}));
    const auto team = read->beastObjects(1);
    ASSERT_EQ(team.size(), 3u);
    EXPECT_EQ(team[2].asObject()->get("tagId").toInt32(), 901);
    EXPECT_EQ(read->beastObjects(2)[0].asObject()->get("level").toInt32(), 25);
    const auto actions = read->startActions();
    ASSERT_TRUE(actions && actions->size() == 1 && (*actions)[0]);
    EXPECT_EQ((*actions)[0]->m_Type, StartAction::kTypeStartStatus);
    EXPECT_EQ((*actions)[0]->m_Position, -1);
    EXPECT_EQ((*actions)[0]->m_Statuses.as<rt::VectorInt>()->items(), (std::vector<int32_t>{1, 4}));
    // Writing the read record must give the same text again. This also covers members that the
    // checks above do not name one by one.
    EXPECT_EQ(BattleRecordData::toString(*read), BattleRecordData::toString(*record));
}

TEST_F(PlayerBattleTest, UnfitTextsAndRecordsAreRefused) {
    // Starts from a record that is fit in every respect and lets the caller spoil one thing, so a
    // refusal can be traced to that one change. The unspoiled text is read further down to prove
    // that the base itself is accepted.
    const auto textOf = [](const std::function<void(BattleRecordData&)>& spoil) {
        auto record = std::make_shared<BattleRecordData>();
        record->m_PlayerMonsters = rt::Value(rt::VectorObject::create());
        record->m_PlayerMonsters.as<rt::VectorObject>()->push(beastObject(901));
        record->addMove(1, 0, 2, 0, 5);
        spoil(*record);
        return BattleRecordData::toString(*record);
    };
    // 2 << 20 bytes are 2 MiB of zeros, which zlib packs into a tiny stream. The length of the
    // text thus gives no hint of its inflated size, and the limit has to hold while or after
    // inflating.
    std::vector<uint8_t> zeros(2 << 20, 0);
    const std::vector<uint8_t> bomb = rt::ByteArray::compressBytes(zeros.data(), zeros.size());
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not Base64", "%%% not a record %%%"},
        {"not zlib", engine::FastBase64::encodeString("hello, this is no zlib stream")},
        {"2 MiB inflated", engine::FastBase64::encode(bomb.data(), bomb.size())},
        {"seven beasts", textOf([](BattleRecordData& r) {
             // One beast is already in the base record, so six more make seven, one beyond the six
             // places of a side. In the same way the position of 6 below is the first one past the
             // valid 0 to 5.
             for (int i = 0; i < 6; ++i)
                 r.m_PlayerMonsters.as<rt::VectorObject>()->push(beastObject(901));
         })},
        {"a start action on side 9", textOf([](BattleRecordData& r) {
             r.setStartActions(BattleRecordData::StartActionList{startStatus(9, 0, {1})});
         })},
        {"a negative tick", textOf([](BattleRecordData& r) { r.addMove(1, 0, 2, 0, -1); })},
        {"a position of 6", textOf([](BattleRecordData& r) { r.addItem(503, 0, 1, 6, 3); })},
        {"a side of 3", textOf([](BattleRecordData& r) { r.addMove(3, 0, 2, 0, 1); })},
        {"an end past the cap",
         textOf([](BattleRecordData& r) { r.m_EndTime = BattleRecordData::kMaxEndTicks + 1; })},
        {"a million ticks", textOf([](BattleRecordData& r) { r.m_EndTime = 1000000; })},
    };
    for (const auto& row : cases)
        EXPECT_EQ(BattleRecordData::toRecord(row.text), nullptr) << row.name;
    // The counterparts to the refusals: the untouched record is read, and an end of exactly
    // kMaxEndTicks is still allowed, so the cap is inclusive.
    EXPECT_NE(BattleRecordData::toRecord(textOf([](BattleRecordData&) {})), nullptr);
    EXPECT_NE(BattleRecordData::toRecord(
                  textOf([](BattleRecordData& r) { r.m_EndTime = BattleRecordData::kMaxEndTicks; })),
              nullptr);

    for (const auto& [name, object] :
         std::vector<std::pair<const char*, rt::Value>>{{"an unknown species", beastObject(12345)},
                                                        {"level 5000", beastObject(901, 5000)}}) {
        // These records are well formed, so toRecord() accepts them; an unknown species or an
        // absurd level shows first when prepare() builds the beasts from the definitions. It must
        // then return false, give a reason and leave no entity behind on either side.
        auto record = std::make_shared<BattleRecordData>();
        record->m_EnemyMonsters.as<rt::VectorObject>()->push(object);
        const auto read = BattleRecordData::toRecord(BattleRecordData::toString(*record));
        ASSERT_NE(read, nullptr) << name;
        auto simulation = make<TimeActiveSimulation>();
        ReplayDriver driver(read, simulation);
        std::string reason;
        EXPECT_FALSE(driver.prepare(reason)) << name;
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(simulation->getEntities(0).empty()) << name << ": nothing half built";
    }
}

// ---- replay ----

TEST_F(PlayerBattleTest, AReplayFollowsItsRecordTickByTick) {
    auto record = std::make_shared<BattleRecordData>();
    auto team = record->m_PlayerMonsters.as<rt::VectorObject>();
    team->push(beastObject(901));
    team->push(beastObject(901));
    record->m_EnemyMonsters.as<rt::VectorObject>()->push(beastObject(904));
    // Position 1 is recorded before position 0 in the same tick, so sorting by position would be
    // noticed. The third move names place 5, where no beast stands; it has to be counted as
    // skipped and must not stop the replay.
    record->addMove(1, 1, 2, 0, 121);
    record->addMove(1, 0, 2, 0, 121);
    record->addMove(1, 5, 2, 0, 122);
    record->m_EndTime = 130;
    auto simulation = make<TimeActiveSimulation>();
    ReplayDriver driver(BattleRecordData::toRecord(BattleRecordData::toString(*record)), simulation);
    std::string reason;
    ASSERT_TRUE(driver.prepare(reason)) << reason;
    std::vector<int32_t> attackers;
    // The listener notes who attacks at the moment an attack starts, so the list shows the order
    // of execution and not the order in which the hits land.
    simulation->addEventListener(BattleEvent::kStartAttack, [&attackers](gpu2d::events::Event& event) {
        attackers.push_back(static_cast<BattleEvent&>(event).m_AttackInfo->getAttacker()->getPosition());
    });
    driver.run();
    EXPECT_EQ(attackers, (std::vector<int32_t>{1, 0})) << "record order within a tick";
    EXPECT_EQ(driver.skippedCount(), 1u) << "the move of an empty place";
    EXPECT_TRUE(simulation->isBattleEnded());
    // Two hits of 60 make 120, more than the enemy's 108 health, so the battle is over at tick 127
    // although the record runs to 130. The recorded end is an upper limit, not a tick that must be
    // reached.
    EXPECT_EQ(simulation->getBattleTime(), 127) << "the two hits of 60 on 108 health end it before the record's end";

    // With an end of 0 the replay finishes before any tick passes, and the moves at 121 and 122
    // are not reached. It needs a new simulation, as the first one has already ended.
    record->m_EndTime = 0;
    auto second = make<TimeActiveSimulation>();
    ReplayDriver atOnce(BattleRecordData::toRecord(BattleRecordData::toString(*record)), second);
    ASSERT_TRUE(atOnce.prepare(reason));
    atOnce.run();
    EXPECT_TRUE(second->isBattleEnded());
    EXPECT_EQ(second->getBattleTime(), 0);
}

TEST_F(PlayerBattleTest, AReplayOfARecordBuiltPastTheCapEndsAtTheCap) {
    auto record = std::make_shared<BattleRecordData>();
    record->m_PlayerMonsters.as<rt::VectorObject>()->push(beastObject(901));
    record->m_EnemyMonsters.as<rt::VectorObject>()->push(beastObject(904));
    record->m_EndTime = 1000000;
    auto simulation = make<TimeActiveSimulation>();
    // The record goes to the driver directly, because toRecord() would refuse an end of 1000000.
    // The driver thus has to keep the cap on its own. With no moves recorded nothing ends the
    // battle sooner, and it stops at kMaxEndTicks.
    ReplayDriver driver(record, simulation);
    std::string reason;
    ASSERT_TRUE(driver.prepare(reason)) << reason;
    driver.run();
    EXPECT_TRUE(simulation->isBattleEnded());
    EXPECT_EQ(simulation->getBattleTime(), BattleRecordData::kMaxEndTicks);
}

TEST_F(PlayerBattleTest, AStartStatusIsPlacedAlikeLiveAndInReplays) {
    // Returns the id of the first status on the beast at side 1, position 0, or -1 when there is
    // no beast or no status. With -1 as the start action's position, the lone beast of side 1 is
    // the one that can receive it.
    const auto placed = [](TimeActiveSimulation& simulation) {
        const auto* entity = simulation.getEntity(1, 0);
        return entity && !entity->statusEffects().empty() ? entity->statusEffects().front()->getStatus()->m_Id : -1;
    };
    for (const uint32_t seed : {3u, 8u, 21u}) {
        ScriptedRandom random(0.25);
        auto live = make();
        // Replaces the seed 1 given by make(). The replays below start from 1 again, so they can
        // match the live result across seeds only if the seed kept in the record reaches them
        // before the start actions are placed.
        live->setSeed(seed);
        beast(*live, 1, 0, 901);
        beast(*live, 2, 0, 904);
        live->setStartActions({startStatus(1, -1, {1, 4})});
        live->startBattle();
        const int32_t status = placed(*live);
        ASSERT_NE(status, -1);
        const std::string text = BattleRecordData::toString(*live->getRecord());
        // The same text is replayed twice, which would reveal state carried over from one replay
        // to the next.
        for (int replay = 0; replay < 2; ++replay) {
            auto simulation = make<TimeActiveSimulation>();
            ReplayDriver driver(BattleRecordData::toRecord(text), simulation);
            std::string reason;
            ASSERT_TRUE(driver.prepare(reason));
            // Attaches the driver and starts the battle by hand instead of calling run(), so the
            // status is looked at right after the start, before ticks could change it.
            driver.listen();
            simulation->startBattle();
            EXPECT_EQ(placed(*simulation), status) << seed;
        }
    }
}

// ---- items (bundled content: 503 heal, 504 revive, 505 status; cooldowns 2.5, 1.01, 10 s) ----

class BattleItemTest : public PlayerBattleTest {
protected:
    // Replaces the base version rather than extending it, so the bundled content is loaded in
    // place of the fixture content and not on top of it. Species and item ids in these cases
    // therefore differ from those above.
    void SetUp() override { load(vex::test::bundledContentFolder()); }

    // Makes a loot tag with a single upgrade entry, which level 0 picks. This lets a case choose a
    // cooldown in seconds without relying on the bundled items.
    static std::shared_ptr<engine::LootTag> lootWithCooldown(int32_t id, int32_t abilityId, double seconds) {
        auto tag = std::make_shared<engine::LootTag>();
        tag->id = id;
        auto info = std::make_shared<engine::vo::BattleItemUpgradeVO>();
        info->m_AbilityId = abilityId;
        info->m_Cooldown = seconds;
        auto list = rt::VectorObject::create();
        list->push(rt::Value(info));
        tag->battleUpgradeInfo = rt::Value(list);
        return tag;
    }

    // As a member it is built before SetUp() and outlives TearDown(), so the fake services are in
    // place for loading and for destroying the simulations.
    vex::test::BattleServicesScope m_Services;
};

TEST_F(BattleItemTest, LevelsPickTheirEntryAndCooldownsCountTicks) {
    const struct {
        int32_t level;
        int32_t skill;
        int32_t cooldown;
    } cases[] = {{0, 21, 75}, {1, 22, 30}, {2, 23, 300}, {5, 23, 300}};
    for (const auto& row : cases) {
        const auto item = BattleItem::itemFromItemInfo(503, row.level);
        ASSERT_NE(item->getSkill(), nullptr);
        EXPECT_EQ(item->getSkill()->m_Id, row.skill) << row.level;
        EXPECT_EQ(item->getCooldown(), row.cooldown) << row.level;
        EXPECT_EQ(item->getPosition(), 0);
    }
    EXPECT_EQ(BattleItem::itemFromItemInfo(503, 0)->getFilename(), "loot/mend_flask.png");
    // An id without loot data still yields an item object, so callers can ask it for its skill,
    // cooldown and file name without a null check on the item; they do have to expect a null
    // skill.
    const auto unknown = BattleItem::itemFromItemInfo(4242, 1);
    EXPECT_EQ(unknown->getSkill(), nullptr);
    EXPECT_EQ(unknown->getCooldown(), 0);
    EXPECT_EQ(unknown->getFilename(), "");
}

TEST_F(BattleItemTest, ACooldownRunsOutWithTheBattleTime) {
    // 3 seconds are 90 ticks. Used at tick 100, the cooldown shows 90 at once, 40 at tick 150 and
    // 0 at tick 190. It is asked through a second item object with the same loot id, so it belongs
    // to the id and not to the object.
    m_Services.fake().m_LootTags[900] = lootWithCooldown(900, 21, 3);
    auto simulation = make<TimeActiveSimulation>();
    auto owner = beast(*simulation, 1, 0, 239);
    beast(*simulation, 2, 0, 205);
    const auto item = BattleItem::itemFromItemInfo(900, 0);
    const auto other = BattleItem::itemFromItemInfo(900, 0);
    simulation->addItem(item);
    // Adding the same item twice must leave one usable entry.
    simulation->addItem(item);
    EXPECT_EQ(simulation->getUsableItems().size(), 1u);
    EXPECT_EQ(simulation->getItemCooldown(item), 0);
    simulation->startBattle();
    runTo(*simulation, 100);
    ASSERT_EQ(simulation->getBattleTime(), 100);
    EXPECT_TRUE(simulation->useItem(item, owner));
    EXPECT_TRUE(simulation->getUsableItems().empty());
    EXPECT_EQ(simulation->getItemCooldown(other), 90) << "one cooldown per kind";
    EXPECT_FALSE(simulation->useItem(other, owner));
    runTo(*simulation, 150);
    EXPECT_EQ(simulation->getItemCooldown(other), 40);
    runTo(*simulation, 190);
    EXPECT_EQ(simulation->getItemCooldown(other), 0);
    EXPECT_TRUE(m_Services.fake().m_CompletedJobs.empty()) << "an item without a job spends nothing at home";
}

TEST_F(BattleItemTest, ItemsAcceptTheBeastsTheirSkillsCanActOn) {
    auto simulation = make<TimeActiveSimulation>();
    auto whole = beast(*simulation, 1, 0, 239);
    auto hurt = beast(*simulation, 1, 1, 239);
    auto fallen = beast(*simulation, 1, 2, 239);
    auto enemyHurt = beast(*simulation, 2, 0, 205);
    auto enemyFallen = beast(*simulation, 2, 1, 205);
    hurt->adjustHealth(-10);
    enemyHurt->adjustHealth(-10);
    // A loss far above the beast's health makes it fall, while the loss of 10 leaves the other one
    // alive but hurt. Together with an untouched beast this gives the three states that the table
    // tells apart.
    fallen->adjustHealth(-1000);
    enemyFallen->adjustHealth(-1000);
    const struct {
        int32_t item;
        BattleEntity* entity;
        bool valid;
    } cases[] = {
        {503, whole.get(), false},  {503, hurt.get(), true},     {503, fallen.get(), false},
        {503, enemyHurt.get(), false}, {504, whole.get(), false}, {504, fallen.get(), true},
        {504, enemyFallen.get(), false}, {505, whole.get(), true}, {505, fallen.get(), false},
        {503, nullptr, false},
    };
    for (const auto& row : cases) {
        // The message packs side and position into one number, so the fallen beast of side 1 at
        // position 2 prints as 12 and a null target as -1.
        EXPECT_EQ(BattleItem::itemFromItemInfo(row.item, 0)->validEntity(row.entity), row.valid)
            << row.item << " on " << (row.entity ? row.entity->getSide() * 10 + row.entity->getPosition() : -1);
    }
}

TEST_F(BattleItemTest, OnlyALiveUseOfACraftedItemEndsItsJob) {
    auto save = io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::NullParentTag{});
    auto job = std::make_shared<game::tracked::BuildingAppointmentDataVO>(12, save);
    job->getLaboratoryItemData()->setLootId(503);
    auto simulation = make();
    auto owner = beast(*simulation, 1, 0, 239);
    beast(*simulation, 2, 0, 205);
    // The heal accepts a hurt beast but not a whole one, so the owner loses a little health first.
    owner->adjustHealth(-10);
    const auto crafted = BattleItem::itemFromAppointment(job);
    EXPECT_EQ(crafted->getItemId(), 503);
    EXPECT_EQ(crafted->getItemUpgrade(), 0);
    // The three checks follow the rule in order: an item must be held, the battle must be past
    // tick 0, and then it may be used. The update below moves the time to 1, which is also the
    // tick the record keeps for the use.
    EXPECT_FALSE(simulation->canUseItem(crafted)) << "not held";
    simulation->addItem(crafted);
    simulation->startBattle();
    EXPECT_FALSE(simulation->canUseItem(crafted)) << "not in the start tick";
    simulation->update();
    EXPECT_TRUE(simulation->useItem(crafted, owner));
    ASSERT_EQ(m_Services.fake().m_CompletedJobs.size(), 1u);
    EXPECT_EQ(m_Services.fake().m_CompletedJobs[0], job);
    ASSERT_EQ(simulation->getRecord()->items().size(), 1u);
    EXPECT_EQ(simulation->getRecord()->items()[0]->m_Time, 1);

    // The replay of that battle uses the item again, without a job.
    auto record = simulation->getRecord();
    // The live battle is still running when its record is taken, so the case sets the end itself.
    // An end of 3 lies past the use at tick 1; an end of 0 would finish the replay before it.
    record->m_EndTime = 3;
    auto replay = make<TimeActiveSimulation>();
    ReplayDriver driver(BattleRecordData::toRecord(BattleRecordData::toString(*record)), replay);
    std::string reason;
    ASSERT_TRUE(driver.prepare(reason));
    std::vector<std::string> events;
    replay->addEventListener(BattleEvent::kItemRemoved, [&events](gpu2d::events::Event& e) { events.push_back(e.type()); });
    driver.run();
    // The event constant is named kItemRemoved but its type string is "kItemUsed", so code that
    // compares strings has to use the latter.
    EXPECT_EQ(events, (std::vector<std::string>{"kItemUsed"}));
    EXPECT_EQ(m_Services.fake().m_CompletedJobs.size(), 1u) << "a replayed use completes no job";
}

TEST_F(BattleItemTest, ATickZeroUseLandsBeforeTheStartActions) {
    auto record = std::make_shared<BattleRecordData>();
    record->m_PlayerMonsters.as<rt::VectorObject>()->push(beastObject(239));
    record->m_EnemyMonsters.as<rt::VectorObject>()->push(beastObject(205));
    // The start action is put into the record before the item, yet the item has to act first. The
    // order comes from the replay, not from the order in which the record was filled. Tick 0 is
    // open to a replayed item, although a live battle refuses one in its start tick.
    record->setStartActions(BattleRecordData::StartActionList{startStatus(1, 0, {1})});
    record->addItem(505, 0, 1, 0, 0);
    record->m_EndTime = 2;
    auto simulation = make<TimeActiveSimulation>();
    ReplayDriver driver(BattleRecordData::toRecord(BattleRecordData::toString(*record)), simulation);
    std::string reason;
    ASSERT_TRUE(driver.prepare(reason));
    std::vector<std::string> events;
    // One list collects all three event types, so their order relative to each other is kept.
    // Within the item's use the status is applied first and the use is reported after it; the
    // start action's status follows as the third event.
    for (const std::string_view type : {BattleEvent::kItemRemoved, BattleEvent::kApplyStatus, BattleEvent::kBattleStarted})
        simulation->addEventListener(type, [&events](gpu2d::events::Event& e) { events.push_back(e.type()); });
    driver.run();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "kApplyStatus") << "the item's own status";
    EXPECT_EQ(events[1], "kItemUsed");
    EXPECT_EQ(events[2], "kApplyStatus") << "the start action's";
}

} // namespace

#endif
