// The game actions of data patches over recording game services: the
// patchable player fields, placed objects' states, building upgrades, loot
// and mixed lists.

#if VEX_HAVE_STANDIN

#include "managers/EconomyFixture.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/events/EventManager.h"
#include "managers/events/GameActionServices.h"
#include "managers/events/vo/GameActionVO.h"
#include "managers/loot/LootManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "support/FakePlayfieldServices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using managers::EventManager;
using managers::GameActionServices;
using managers::vo::GameActionVO;
using Kind = GameActionServices::FieldKind;

// A player of three patchable fields on level 7 (home 244); every call
// goes to `calls`.
class RecordingActionServices : public GameActionServices {
public:
    // Keeps name, amount and source in one string, as in "adjust fuel 1 crm", so that a test can
    // compare all three at once.
    void adjustGameVar(std::string_view name, int32_t amount, std::string_view source) override {
        calls.push_back("adjust " + std::string(name) + " " + std::to_string(amount) + " " +
                        std::string(source));
    }
    int32_t homeLevelID() override { return 244; }
    // No value means that the name is not patchable. Names outside the map take this way out,
    // which the refusal test relies on.
    std::optional<Kind> patchFieldKind(std::string_view name) override {
        const auto found = fields.find(std::string(name));
        return found == fields.end() ? std::nullopt : std::optional<Kind>(found->second.first);
    }
    // The map's index operator would add an empty entry for an unknown name, so this is meant to
    // be asked only about names that patchFieldKind knows.
    std::string patchFieldValue(std::string_view name) override { return fields[std::string(name)].second; }
    // Stores the text as it comes and ignores the kind. Any tidying, such as "TRUE" to "true",
    // must therefore have happened before the call.
    void setPatchField(std::string_view name, Kind, std::string_view value) override {
        fields[std::string(name)].second = std::string(value);
        calls.push_back("set " + std::string(name) + " " + std::string(value));
    }
    int32_t getCurLevel() override { return level; }
    // Only notes the request; level stays 7, so actions later in the same list still see the old
    // level as the current one.
    void loadLevel(int32_t levelId) override { calls.push_back("load " + std::to_string(levelId)); }

    // One field of each kind, so that a value offered to all three shows which kind it was taken
    // for.
    std::map<std::string, std::pair<Kind, std::string>> fields{
        {"flag", {Kind::Boolean, "false"}}, {"count", {Kind::Integer, "3"}}, {"label", {Kind::Text, "old"}}};
    int32_t level = 7;
    std::vector<std::string> calls;
};

// A placed object that records the states it is given.
class StateRecordingTile : public engine::Tile {
public:
    // The base method is not called: the state is only added to the list, which shows repeated and
    // unwanted calls as well as the last one.
    void setState(int32_t newState, const rt::Value&) override { states.push_back(newState); }
    std::vector<int32_t> states;
};

// Replaces the global action services, playfield services, playfield and log sink with ones the
// tests can read, and gives the earlier services and sink back in TearDown.
class EventManagerActionsTest : public vex::test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        loadCatalogue(vex::test::kEconomyCatalogue, vex::test::kEconomyItemRows);
        // The same level as in RecordingActionServices, so that the economy and the action
        // services agree on which level is loaded.
        m_Economy->level = 7;
        m_Actions = std::make_shared<RecordingActionServices>();
        // install hands back the services that were there before, which TearDown needs to restore
        // them.
        m_PreviousActions = GameActionServices::install(m_Actions);
        m_PlayfieldServices = std::make_shared<vex::test::FakePlayfieldServices>();
        m_PreviousPlayfieldServices = engine::PlayfieldServices::install(m_PlayfieldServices);
        // The old playfield is dropped before a new one is made, so no tile of an earlier test can
        // answer to a luid used here.
        engine::Playfield::reset();
        m_Playfield = engine::Playfield::create();
        m_Lines.clear();
        // The sink holds this and writes to m_Lines, so it must not stay installed longer than the
        // fixture lives.
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            m_Lines.emplace_back(message);
        });
    }
    void TearDown() override {
        // The sink goes first, so whatever the following steps log no longer lands in m_Lines.
        rt::Log::setSink(m_PreviousSink);
        // The fixture's own share of the playfield is let go before the global one, and both while
        // the fake playfield services are still installed.
        m_Playfield.reset();
        engine::Playfield::reset();
        engine::PlayfieldServices::install(std::move(m_PreviousPlayfieldServices));
        GameActionServices::install(std::move(m_PreviousActions));
        // Drops the handler of the loot test, which refers to a local vector of that test's body
        // and must not be called after it.
        managers::LootManager::reset();
        EconomyFixture::TearDown();
    }

    // Sets the type alone. Tests count on the other fields keeping their defaults, such as a tile
    // state of 0.
    static GameActionVO action(std::string_view type) {
        GameActionVO result;
        result.type = type;
        return result;
    }
    GameActionVO setVariable(std::string_view field, std::string_view value) {
        GameActionVO result = action(EventManager::ACTION_SET_PLAYER_VAR);
        result.playerVariable = field;
        // An empty string still counts as a value here. An action without a value has to reset the
        // optional afterwards.
        result.playerVariableValue = std::string(value);
        return result;
    }
    std::shared_ptr<StateRecordingTile> placeTile(int32_t luid) {
        auto tile = std::make_shared<StateRecordingTile>();
        tile->setTag(engine::TileTag::getTagByID(1010));
        tile->setLuid(luid);
        // Actions look a tile up by its luid on the playfield, so the luid is set before the tile
        // is added.
        m_Playfield->addTile(tile, 1);
        return tile;
    }
    // Counts lines that contain the text, not occurrences: a line holding it twice adds 1.
    int countLines(std::string_view text) const {
        int count = 0;
        for (const auto& line : m_Lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::shared_ptr<RecordingActionServices> m_Actions;
    std::shared_ptr<GameActionServices> m_PreviousActions;
    std::shared_ptr<vex::test::FakePlayfieldServices> m_PlayfieldServices;
    std::shared_ptr<engine::PlayfieldServices> m_PreviousPlayfieldServices;
    std::shared_ptr<engine::Playfield> m_Playfield;
    std::vector<std::string> m_Lines;
    rt::Log::Sink m_PreviousSink;
};

TEST_F(EventManagerActionsTest, APlayerVariableTakesOnlyAValueOfItsKind) {
    struct Case {
        const char* value;
        const char* flag;
        const char* count;
        const char* label;
    };
    // Each row gives the offered text and then what flag, count and label hold afterwards. " 12 "
    // is read as the number 12 and only count takes it. "0" is treated as text: label becomes "0"
    // while count keeps its 3.
    const Case cases[] = {
        {"TRUE", "true", "3", "old"}, {"False", "false", "3", "old"}, {"12", "false", "12", "old"},
        {"abc", "false", "3", "abc"}, {"0", "false", "3", "0"},       {" 12 ", "false", "12", "old"},
    };
    for (const Case& c : cases) {
        // Values are put back for each row; otherwise the 12 taken by count in the third row would
        // still be there when "abc" expects 3.
        m_Actions->fields["flag"].second = "false";
        m_Actions->fields["count"].second = "3";
        m_Actions->fields["label"].second = "old";
        for (const char* field : {"flag", "count", "label"})
            EventManager::doGameAction(setVariable(field, c.value), "patch");
        EXPECT_EQ(m_Actions->fields["flag"].second, c.flag) << c.value;
        EXPECT_EQ(m_Actions->fields["count"].second, c.count) << c.value;
        EXPECT_EQ(m_Actions->fields["label"].second, c.label) << c.value;
    }
}

TEST_F(EventManagerActionsTest, AFieldOutsideThePatchableTableIsRefusedAndLogged) {
    EventManager::doGameAction(setVariable("currency2", "99999"), "patch");
    // The refusal must come before the services are asked to store anything, so not even a failed
    // "set" may appear.
    EXPECT_TRUE(m_Actions->calls.empty());
    EXPECT_EQ(countLines("player variable currency2"), 1);
    // Without a value a patchable field is left alone.
    GameActionVO noValue = setVariable("count", "");
    // setVariable always fills the optional, so it is cleared here to get an action that has no
    // value at all.
    noValue.playerVariableValue.reset();
    EventManager::doGameAction(noValue, "patch");
    EXPECT_TRUE(m_Actions->calls.empty());
}

TEST_F(EventManagerActionsTest, StatesChangeOnlyOnTheCurrentLevelAndGatesOnlyWhenTheyDiffer) {
    const auto tile = placeTile(5);
    GameActionVO gate = action(EventManager::ACTION_SET_GATE_STATE);
    gate.luid = 5;
    gate.level = 7;
    // Nothing stored: state 0, which matches.
    EventManager::doGameAction(gate, "patch");
    EXPECT_TRUE(tile->states.empty());
    // 3 differs from the stored 0, so this time the gate passes the state on, and just once.
    gate.tileState = 3;
    EventManager::doGameAction(gate, "patch");
    EXPECT_EQ(tile->states, std::vector<int32_t>{3});

    GameActionVO state = action(EventManager::ACTION_SET_TILE_STATE);
    state.luid = 5;
    state.level = 7;
    EventManager::doGameAction(state, "patch");
    // A tile state action that names no state hands over the default 0, which comes after the
    // gate's 3.
    EXPECT_EQ(tile->states, (std::vector<int32_t>{3, 0}));
    // The current level is 7, so an action for level 8 must not touch the tile even though luid 5
    // exists here.
    state.level = 8;
    EventManager::doGameAction(state, "patch");
    EXPECT_EQ(tile->states.size(), 2u);

    // An unknown luid: one line on the current level, nothing elsewhere.
    state.luid = 77;
    // The level is still 8 at this call, so it logs nothing. The tile action and the gate action
    // on level 7 then log one line each, which makes the 2 expected below.
    EventManager::doGameAction(state, "patch");
    state.level = 7;
    EventManager::doGameAction(state, "patch");
    gate.luid = 77;
    EventManager::doGameAction(gate, "patch");
    EXPECT_EQ(countLines("Patch failed - could not find tile with luid 77"), 2);
}

TEST_F(EventManagerActionsTest, ABuildingOnTheLoadedLevelGetsItsRecordAndOthersUpgrade) {
    const auto placed = placeBuilding(10);
    // A building without its record.
    BM::removeTileData(placed->luid(), 7);
    // The tile keeps its own pointer to the record, so removing the record from the manager is not
    // enough to leave it without one.
    placed->setBuildingData(nullptr);
    // If a record were still found, the test would not reach the case it is about.
    ASSERT_FALSE(BM::getBuildingDataForTile(placed->luid(), 7, nullptr));
    m_Playfield->addTile(placed, 1);
    GameActionVO upgrade = action(EventManager::ACTION_UPGRADE_BUILDING);
    upgrade.luid = placed->luid();
    upgrade.level = 7;
    upgrade.buildingUpgrade = 2;
    EventManager::doGameAction(upgrade, "patch");
    const auto record = BM::getBuildingDataForTile(placed->luid(), 7, nullptr);
    ASSERT_TRUE(record);
    // On the loaded level the missing record is created for the placed building at upgrade 0; the
    // 2 asked for by the action is not applied.
    EXPECT_EQ(record->upgrade(), 0);

    upgrade.luid = 4242;
    upgrade.level = 999;
    EventManager::doGameAction(upgrade, "patch");
    const auto elsewhere = BM::getBuildingDataForTile(4242, 999, nullptr);
    ASSERT_TRUE(elsewhere);
    // Level 999 is not loaded and holds no placed tile, so the record is made from the action
    // alone and carries its upgrade of 2.
    EXPECT_EQ(elsewhere->upgrade(), 2);
}

TEST_F(EventManagerActionsTest, LootGoesAsPatchAndAMixedListRunsItsHandledActionsInOrder) {
    std::vector<std::string> sources;
    // Returns true for each offer and notes only the source, since the test is about who the loot
    // is said to come from.
    managers::LootManager::registerUnclaimedRewardHandler(
        0xFFFF, [&sources](const game::vo::UnclaimedRewardVO& offer) {
            sources.push_back(offer.m_Source);
            return true;
        });
    // Builds untyped objects, so the list is read by member names and not as ready GameActionVO
    // values.
    auto plain = [](std::initializer_list<std::pair<const char*, rt::Value>> members) {
        auto object = rt::Object::create();
        for (const auto& [key, value] : members)
            object->set(key, value);
        return rt::Value(object);
    };
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    rewards->push(rt::Value(reward));
    auto list = rt::Array::create();
    // Nine entries, of which four reach the recorder and one gives loot. The others check that an
    // unhandled type, an unknown type and a bare number do not stop the list.
    for (const rt::Value& item :
         {plain({{"type", rt::Value("add game var")},
                 {"gameVar", rt::Value("fuel")},
                 {"gameVarVal", rt::Value(1)}}),
          plain({{"type", rt::Value("trigger tile")}}), plain({{"type", rt::Value("no such action")}}),
          rt::Value(42), plain({{"type", rt::Value("give loot")}, {"rewards", rt::Value(rewards)}}),
          plain({{"type", rt::Value("goto home level")}}), plain({{"type", rt::Value("set loot")}}),
          plain(
              {{"type", rt::Value("goto level")}, {"level", rt::Value(12)}, {"extra", rt::Value("ignored")}}),
          plain({{"type", rt::Value("add game var")},
                 {"gameVar", rt::Value("fuel")},
                 {"value", rt::Value(9)}})})
        list->push(item);
    EventManager::doGameActions(rt::Value(list), "crm");
    // "goto home level" becomes "load 244" from homeLevelID. The last entry names its amount
    // "value" instead of "gameVarVal", so the amount stays 0 and "adjust fuel 0 crm" is recorded.
    EXPECT_EQ(m_Actions->calls,
              (std::vector<std::string>{"adjust fuel 1 crm", "load 244", "load 12", "adjust fuel 0 crm"}));
    // Loot is given with the source "patch" even though the list was run as "crm", unlike the
    // variable changes.
    EXPECT_EQ(sources, std::vector<std::string>{"patch"});
    // Another shape than a list does nothing.
    EventManager::doGameActions(rt::Value("add game var"), "patch");
    EventManager::doGameActions(rt::Value::null(), "patch");
    EXPECT_EQ(m_Actions->calls.size(), 4u);
}

} // namespace

#endif
