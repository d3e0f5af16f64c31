// The campaign catalogues over a data table that takes the data file's AMF 3
// round trip; unlocking, battle-end rewards and the map's calls against a
// fake main player and a recording view.

#include "managers/CampaignFakes.h"
#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/BattleBackgroundVO.h"
#include "engine/defs/BattleFormationTag.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/MathUtils.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/combat/CampaignView.h"
#include "managers/combat/vo/CampaignManagerSettingsVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::CampaignBattleTag;
using engine::CampaignPlanetTag;
using managers::CampaignManager;

// Makes an object vector typed by alias, the form in which load() stores each definition list. The
// items are moved in, so the caller's list is spent.
rt::Value campaignTestVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

rt::Value campaignTestInts(std::vector<int32_t> values) {
    return rt::Value(rt::Vector<int32_t>::create(std::move(values)));
}

std::shared_ptr<engine::vo::FilenameTagVO> campaignTestFile(const std::string& path) {
    auto file = std::make_shared<engine::vo::FilenameTagVO>();
    file->_filename = path;
    return file;
}

std::shared_ptr<engine::RewardTag> campaignTestReward(double value) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency";
    reward->m_Value = value;
    return reward;
}

// Requirements stay unset when none are given, so a planet without prerequisites has no
// requirement vector rather than an empty one. For example, (2, {21}, {1}, 2) makes planet 2 with
// battle 21, which needs planet 1 and two stars.
std::shared_ptr<CampaignPlanetTag> campaignTestPlanet(int32_t id, std::vector<int32_t> battles,
                                                      std::vector<int32_t> requirements = {},
                                                      int32_t starRequirement = 0) {
    auto planet = std::make_shared<CampaignPlanetTag>();
    planet->id = id;
    planet->name = "planet_" + std::to_string(id);
    planet->m_LocName = planet->name;
    planet->m_BattleIds = campaignTestInts(std::move(battles));
    if (!requirements.empty())
        planet->m_PlanetRequirements = campaignTestInts(std::move(requirements));
    planet->m_StarRequirement = starRequirement;
    return planet;
}

// Index is the battle's place in the campaign order, separate from its id. Background 0 means that
// the battle names none. The formation is fixed at 44, which load() puts in every table, so a
// battle's formation can be found whatever else the test loads.
std::shared_ptr<CampaignBattleTag> campaignTestBattle(int32_t id, int32_t index, int32_t backgroundId = 0) {
    auto battle = std::make_shared<CampaignBattleTag>();
    battle->id = id;
    battle->name = "battle_" + std::to_string(id);
    battle->m_BattleIndex = index;
    battle->m_BattleBackgroundId = backgroundId;
    battle->m_FormationId = 44;
    return battle;
}

// The file name carries the id, so background 614 gives "bg614.png" and a test can tell from the
// name alone which background was picked.
std::shared_ptr<engine::BattleBackgroundVO> campaignTestBackground(int32_t id) {
    auto background = std::make_shared<engine::BattleBackgroundVO>();
    background->m_Id = id;
    background->m_FilenameTagVO = campaignTestFile("bg" + std::to_string(id) + ".png");
    return background;
}

// The name matters: the background tests show that the ids are taken from the record called "main"
// and that a record with another name is passed over.
std::shared_ptr<managers::vo::CampaignManagerSettingsVO> campaignTestSettings(std::string name, int32_t pvp,
                                                                              int32_t fallback) {
    auto settings = std::make_shared<managers::vo::CampaignManagerSettingsVO>();
    settings->m_Name = std::move(name);
    settings->m_PvpBackgroundId = pvp;
    settings->m_DefaultBackgroundId = fallback;
    return settings;
}

// Turns a missing background into the text "null", so that the case table can hold ids and absent
// results in the same string column.
std::string campaignTestBackgroundName(const CampaignManager::BackgroundPtr& background) {
    return background ? std::to_string(background->m_Id) : std::string("null");
}

} // namespace

// Each test fills a table through load(), which also initialises the manager, and then drives the
// manager's static calls. What the manager does is read back from the fakes: m_Player holds
// progress, fuel and party state, m_View lists its calls as strings in order, and the base fixture
// counts log lines. The manager, the definitions and the installed player and view are shared by
// the whole process, so SetUp() and TearDown() must stay paired.
class CampaignManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // Definitions are held in a process-wide store, so whatever an earlier test loaded has to
        // go before this one fills its own table.
        engine::Defs::current().reset();
        // The class aliases must be known before load() runs, because the table's typed records
        // are written and read back by alias.
        managers::RegisterClassAliases::registerClassAliases();
        m_Player = std::make_shared<vex::test::FakeCampaignPlayer>();
        m_View = std::make_shared<vex::test::FakeCampaignView>();
        // install() hands back what was installed before. It is kept so that TearDown() can
        // restore it and no later test meets this test's fakes.
        m_PreviousPlayer = managers::CampaignPlayer::install(m_Player);
        m_PreviousView = managers::CampaignView::install(m_View);
    }
    void TearDown() override {
        managers::CampaignPlayer::install(m_PreviousPlayer);
        managers::CampaignView::install(m_PreviousView);
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // The tests fill this by position, so the order of the fields is part of its use: planets,
    // battles, backgrounds, settings. Swapping two fields would still compile, as all four have
    // the same type, but would put records under the wrong key.
    struct Catalogue {
        std::vector<rt::Value> planets;
        std::vector<rt::Value> battles;
        std::vector<rt::Value> backgrounds;
        std::vector<rt::Value> settings;
    };

    // Formations 44 (in order) and 45 (reversed), plus the given lists.
    void load(const Catalogue& catalogue, const rt::ObjectPtr& table = rt::Object::create()) {
        // Entry i of m_Positions is the slot in which line-up member i stands. With formation 45
        // the first member goes to slot 5 and the second to slot 4, which lets the line-up test
        // tell the two formations apart.
        auto straight = std::make_shared<engine::BattleFormationTag>();
        straight->id = 44;
        straight->m_Positions = campaignTestInts({0, 1, 2, 3, 4, 5});
        auto reversed = std::make_shared<engine::BattleFormationTag>();
        reversed->id = 45;
        reversed->m_Positions = campaignTestInts({5, 4, 3, 2, 1, 0});
        table->set(CampaignManager::kDataKeyFormations,
                   campaignTestVector(engine::BattleFormationTag::kAlias,
                                      {rt::Value(straight), rt::Value(reversed)}));
        // Lists that a test leaves empty are still stored under their key, so the manager meets an
        // empty vector there and not an absent entry.
        table->set(CampaignManager::kDataKeyPlanets,
                   campaignTestVector(CampaignPlanetTag::kAlias, catalogue.planets));
        table->set(CampaignManager::kDataKey,
                   campaignTestVector(CampaignBattleTag::kAlias, catalogue.battles));
        table->set(CampaignManager::kDataKeyBackgrounds,
                   campaignTestVector(engine::BattleBackgroundVO::kAlias, catalogue.backgrounds));
        table->set(CampaignManager::kDataKeySettings,
                   campaignTestVector(managers::vo::CampaignManagerSettingsVO::kAlias, catalogue.settings));
        // The table must be complete before this call, and init() must follow it, since the
        // manager builds its catalogues from the loaded table. This is why a test that needs extra
        // keys, such as macros, passes in its own table instead of adding them later.
        loadDataTable(table);
        CampaignManager::init();
    }

    // Planet 1 with battles 11, 12, 13; planet 2 requiring it.
    void loadTwoPlanets() {
        // Planet 2 also asks for two stars, so it has two separate conditions to meet: the stars
        // and the wins on planet 1. Neither backgrounds nor settings are given.
        load(
            {{rt::Value(campaignTestPlanet(1, {11, 12, 13})), rt::Value(campaignTestPlanet(2, {21}, {1}, 2))},
             {rt::Value(campaignTestBattle(11, 1)), rt::Value(campaignTestBattle(12, 2)),
              rt::Value(campaignTestBattle(13, 3)), rt::Value(campaignTestBattle(21, 1))},
             {},
             {}});
    }

    // Both shortcuts dereference the lookup without a check. Use them with ids that the loaded
    // catalogue holds; an unknown id gives a null pointer, as the lookup of battle 99 shows.
    CampaignPlanetTag& planet(int32_t id) { return *CampaignManager::getCampaignPlanetTagById(id); }
    CampaignBattleTag& battle(int32_t id) { return *CampaignManager::getBattleTagById(id); }

    std::shared_ptr<vex::test::FakeCampaignPlayer> m_Player;
    std::shared_ptr<vex::test::FakeCampaignView> m_View;
    std::shared_ptr<managers::CampaignPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::CampaignView> m_PreviousView;
};

// Battle 11 names a background that exists and battle 12 has id 0, which covers both outcomes of
// resolving backgrounds during init().
TEST_F(CampaignManagerTest, LooksUpPlanetsBattlesAndFormationsAndSetsEachBattlesBackground) {
    load({{rt::Value(campaignTestPlanet(1, {11, 12}))},
          {rt::Value(campaignTestBattle(11, 1, 614)), rt::Value(campaignTestBattle(12, 2, 0))},
          {rt::Value(campaignTestBackground(613)), rt::Value(campaignTestBackground(614))},
          {}});
    EXPECT_TRUE(CampaignManager::inited());
    EXPECT_EQ(CampaignManager::getFormationTagById(45)->id, 45);
    // The argument is the battle index and not the id: index 2 belongs to battle 12.
    EXPECT_EQ(CampaignManager::getBattleByIndex(2)->id, 12);
    EXPECT_EQ(CampaignManager::getPlanetFromBattle(12)->id, 1);
    EXPECT_EQ(CampaignManager::getPlanetFromBattle(99), nullptr);
    EXPECT_EQ(CampaignManager::getBattleTagById(99), nullptr);
    EXPECT_EQ(battle(11).getBattleBackgroundTagVO()->getFilename(), "bg614.png");
    EXPECT_EQ(battle(12).getBattleBackgroundTagVO(), nullptr);
    // Neither the failed lookups of id 99 nor background id 0 counts as a data error, so nothing
    // may be logged. Only a nonzero id with no record behind it is reported, as the next test
    // shows.
    EXPECT_TRUE(logLines.empty());
}

// No settings are loaded, so the default is the built-in 613. The bad reference is reported once
// and the battle still gets a background to show.
TEST_F(CampaignManagerTest, ABattleNamingAMissingBackgroundShowsTheDefaultOne) {
    load({{}, {rt::Value(campaignTestBattle(11, 1, 999))}, {rt::Value(campaignTestBackground(613))}, {}});
    ASSERT_TRUE(CampaignManager::inited());
    EXPECT_EQ(battle(11).getBattleBackgroundTagVO()->getFilename(), "bg613.png");
    EXPECT_EQ(countLog("names background 999"), 1);
}

// The pvp and default ids are resolved separately, and each falls back to 613 on its own when the
// settings record, the id or the background behind it is missing. If 613 is not loaded either, the
// result is null, so callers have to allow for that.
TEST_F(CampaignManagerTest, BattleBackgroundsFallBackTo613) {
    struct Case {
        const char* what;
        std::vector<rt::Value> settings;
        std::vector<int32_t> backgrounds;
        const char* pvp;
        const char* fallback;
    };
    const Case cases[] = {
        {"main settings", {rt::Value(campaignTestSettings("main", 614, 615))}, {613, 614, 615}, "614", "615"},
        {"no main settings",
         {rt::Value(campaignTestSettings("other", 614, 615))},
         {613, 614, 615},
         "613",
         "613"},
        {"ids 0", {rt::Value(campaignTestSettings("main", 0, 0))}, {613, 614}, "613", "613"},
        {"missing ids", {rt::Value(campaignTestSettings("main", 700, 701))}, {613}, "613", "613"},
        {"no 613 either", {}, {614}, "null", "null"},
    };
    for (const Case& c : cases) {
        // Each pass needs an empty store, or the backgrounds of the case before would still be
        // found and hide a missing one.
        engine::Defs::current().reset();
        std::vector<rt::Value> backgrounds;
        for (int32_t id : c.backgrounds)
            backgrounds.push_back(rt::Value(campaignTestBackground(id)));
        load({{}, {}, backgrounds, c.settings});
        EXPECT_EQ(campaignTestBackgroundName(CampaignManager::getPvpBattleBackground()), c.pvp) << c.what;
        EXPECT_EQ(campaignTestBackgroundName(CampaignManager::getDefaultBattleBackground()), c.fallback)
            << c.what;
    }
}

TEST_F(CampaignManagerTest, BattlesOpenInOrderAndAFoughtBattleStaysOpen) {
    loadTwoPlanets();
    const CampaignPlanetTag& home = planet(1);
    // Gives one character per battle in the order 11, 12, 13, with "o" for open. It asks the
    // manager afresh on each call, so the same lambda can be used after every change of progress.
    auto opened = [&] {
        std::string result;
        for (int32_t id : {11, 12, 13})
            result += CampaignManager::isBattleUnlocked(home, battle(id)) ? "o" : "-";
        return result;
    };
    // Nothing has been fought yet. The first battle of the planet is open from the start and each
    // later one waits for a win on the one before it.
    EXPECT_EQ(opened(), "o--");
    m_Player->setCampaignProgress(home, battle(11), 1);
    EXPECT_EQ(opened(), "oo-");
    // A defeat on 12 records 0: 12 stays open, 13 waits for a win.
    CampaignManager::endBattleCallback(false, {}, 0, home, battle(12));
    // A recorded 0 differs from no record at all: it marks the battle as fought but not won. That
    // is enough to keep battle 12 open and too little to open 13.
    EXPECT_EQ(m_Player->getCampaignProgressStarRating(home, battle(12)), 0);
    EXPECT_EQ(opened(), "oo-");
    m_Player->setCampaignProgress(home, battle(12), 2);
    EXPECT_EQ(opened(), "ooo");

    // A battle fought before counts as open whatever came before it.
    m_Player->m_PlanetProgress.clear();
    m_Player->setCampaignProgress(home, battle(13), 0);
    // Battle 12 is shut again because the win on 11 was cleared, while 13 keeps its own record of
    // 0. The rule therefore looks at the battle's own record and at its direct predecessor.
    EXPECT_EQ(opened(), "o-o");
    // With the debug switch on, progress is not consulted: all three battles are open although the
    // records have just been cleared.
    CampaignManager::setDebugAllowAllCampaignBattle(true);
    m_Player->m_PlanetProgress.clear();
    EXPECT_EQ(opened(), "ooo");
}

TEST_F(CampaignManagerTest, APlanetOpensWithItsStarsAndEveryRequiredBattleWon) {
    loadTwoPlanets();
    EXPECT_TRUE(CampaignManager::isUnlocked(*m_Player, planet(1)));
    EXPECT_FALSE(CampaignManager::isUnlocked(*m_Player, planet(2)));
    // Ratings are bit masks with one bit per star, so 7 holds all three stars and 1 just the
    // first. Together they make four stars, more than the two planet 2 needs, which leaves the
    // unwon battle 13 as the reason it stays shut.
    m_Player->setCampaignProgress(planet(1), battle(11), 7);
    m_Player->setCampaignProgress(planet(1), battle(12), 1);
    EXPECT_FALSE(CampaignManager::isUnlocked(*m_Player, planet(2))) << "battle 13 not won";
    // A record of 0 is a lost battle, so having a record for every battle is not enough; each
    // rating must be above 0.
    m_Player->setCampaignProgress(planet(1), battle(13), 0);
    EXPECT_FALSE(CampaignManager::isUnlocked(*m_Player, planet(2))) << "battle 13 lost";
    m_Player->setCampaignProgress(planet(1), battle(13), 1);
    EXPECT_TRUE(CampaignManager::isUnlocked(*m_Player, planet(2)));
    // The requirement text is the title of the required planet, and it is empty for a planet that
    // requires none.
    EXPECT_EQ(planet(2).previousPlanetRequirement(), planet(1).planetTitle());
    EXPECT_EQ(planet(1).previousPlanetRequirement(), "");

    // Too few stars, and a requirement that names no planet.
    auto greedy = campaignTestPlanet(3, {}, {}, 99);
    EXPECT_FALSE(CampaignManager::isUnlocked(*m_Player, *greedy));
    auto orphan = campaignTestPlanet(4, {}, {1, 77});
    // Planet 1 is fully won by now, and planet 77 is given a save record. What remains to keep the
    // orphan shut is that no definition exists for 77.
    m_Player->addPlanetProgressSaveData(77);
    EXPECT_FALSE(CampaignManager::isUnlocked(*m_Player, *orphan));
    EXPECT_EQ(orphan->previousPlanetRequirement(), "");
    // Exactly one line about planet 77 is expected after both calls, so repeating the report in
    // the second would fail here.
    EXPECT_EQ(countLog("planet 77"), 1);
}

// Planet 1 has three battles, and three stars on each makes 9. The planet passed in gets no save
// record of its own: the call fills in what it depends on and leaves it merely unlocked.
TEST_F(CampaignManagerTest, DebugUnlockGivesThreeStarsOnEveryRequiredPlanet) {
    loadTwoPlanets();
    CampaignManager::debugUnlockPrerequisitePlanet(planet(2));
    EXPECT_EQ(m_Player->getStarRating(planet(1)), 9);
    EXPECT_EQ(m_Player->getPlanetProgressSaveData(2), nullptr);
    EXPECT_TRUE(CampaignManager::isUnlocked(*m_Player, planet(2)));
}

// Star rewards depend on which stars are new, that is, on the bits of the result that the saved
// rating lacks. The random reward is separate and is drawn on a victory against
// m_RewardProbability.
TEST_F(CampaignManagerTest, NewStarsPayOnceAndTheRandomRewardIsACopy) {
    auto home = campaignTestPlanet(1, {11});
    auto fight = campaignTestBattle(11, 1);
    fight->m_FirstStarReward = campaignTestReward(100);
    fight->m_SecondStarReward = campaignTestReward(200);
    fight->m_ThirdStarReward = campaignTestReward(300);
    // Two candidates, so the fixed draw of 0.5 falls on the second one, worth 8. The values differ
    // from those of the star rewards to keep the two kinds apart in the output.
    fight->m_Rewards = campaignTestVector(
        engine::RewardTag::kAlias, {rt::Value(campaignTestReward(7)), rt::Value(campaignTestReward(8))});
    double draw = 0.5;
    // The source captures draw by reference, so draw has to live as long as the source is
    // installed. The previous source is put back at the end of the test.
    const auto previous = engine::MathUtils::setRandomSource([&draw] { return draw; });
    // Prints each reward as value@star, where star counts from 0 and -1 marks a reward that
    // belongs to no star. No rewards at all comes back as an absent list and prints as "null".
    auto paid = [](const CampaignManager::RewardList& rewards) {
        if (!rewards)
            return std::string("null");
        std::string result;
        for (const auto& reward : *rewards)
            result +=
                std::to_string(reward->getValue()) + "@" + std::to_string(reward->getStarReward()) + " ";
        return result;
    };

    // NaN never pays the random reward.
    EXPECT_EQ(paid(CampaignManager::endBattleCallback(true, {}, 5, *home, *fight)), "100@0 300@2 ");
    // Rating 5 is binary 101, the first and third star, which is why the rewards of 100 and 300
    // were paid and the 200 was not.
    EXPECT_EQ(m_Player->getCampaignProgressStarRating(*home, *fight), 5);
    // Going from 5 to 7 adds just the middle bit, so only the second star pays. Repeating 7 adds
    // no bit and pays nothing.
    EXPECT_EQ(paid(CampaignManager::endBattleCallback(true, {}, 7, *home, *fight)), "200@1 ");
    EXPECT_EQ(paid(CampaignManager::endBattleCallback(true, {}, 7, *home, *fight)), "null");
    // A weaker result keeps the stars.
    EXPECT_EQ(paid(CampaignManager::endBattleCallback(true, {}, 1, *home, *fight)), "null");
    // The weaker result of 1 neither replaced the saved 7 nor paid the first star again.
    EXPECT_EQ(m_Player->getCampaignProgressStarRating(*home, *fight), 7);

    fight->m_RewardProbability = 1;
    // With probability 1 the random reward is paid although no star is new. It carries -1 as its
    // star.
    EXPECT_EQ(paid(CampaignManager::endBattleCallback(true, {}, 7, *home, *fight)), "8@-1 ");
    // A defeat pays nothing, even with the random reward certain and a full rating passed in.
    EXPECT_EQ(paid(CampaignManager::endBattleCallback(false, {}, 7, *home, *fight)), "null");
    // The draw of 0.5 is not below 0.25, so the random reward is withheld and the result is an
    // absent list again.
    fight->m_RewardProbability = 0.25;
    EXPECT_EQ(paid(CampaignManager::endBattleCallback(true, {}, 7, *home, *fight)), "null");

    // The definitions are never marked or handed out themselves.
    EXPECT_EQ(std::static_pointer_cast<engine::RewardTag>(fight->m_FirstStarReward)->getStarReward(), -1);
    // Called directly with rating 1, it returns the first star's reward and no random one, as the
    // probability is still 0.25. The entry must be another object than the definition, because the
    // star mark is written on what is handed out.
    const auto again = CampaignManager::giveVictoryAwards(1, *fight);
    ASSERT_TRUE(again && again->size() == 1);
    EXPECT_NE(again->front().get(), fight->m_FirstStarReward.get());
    EXPECT_EQ(CampaignManager::giveVictoryAwards(0, *fight), std::nullopt);
    engine::MathUtils::setRandomSource(previous);
}

TEST_F(CampaignManagerTest, EggLootFallsBackTo326AndBonusRunesGrowWithBattlesWon) {
    // Stands in for the egg tables. The two lookups answer a miss with different negative numbers,
    // -1 and -5, so the fallback to 326 is shown to work for either value.
    class Eggs : public managers::CampaignLootLookups {
    public:
        int32_t getEggIdByRarityAndElement(int32_t rarity, int32_t) override { return rarity == 2 ? 40 : -1; }
        int32_t getEggIdByMonsterId(int32_t monster) override { return monster == 21 ? 41 : -5; }
    };
    const auto previous = managers::CampaignLootLookups::install(std::make_shared<Eggs>());
    managers::vo::SpawnInfoVO spawn;
    spawn.m_MonsterId = 21;
    EXPECT_EQ(CampaignManager::getEggLootId(spawn), 41);
    spawn.m_MonsterId = 22;
    EXPECT_EQ(CampaignManager::getEggLootId(spawn), 326);
    // Spawn type 1 switches the lookup from the monster id to rarity and element. The monster id
    // is still 22, which has no egg, so the 40 can only come from the rarity.
    spawn.m_SpawnType = 1;
    spawn.m_RarityId = 2;
    EXPECT_EQ(CampaignManager::getEggLootId(spawn), 40);
    spawn.m_RarityId = 3;
    EXPECT_EQ(CampaignManager::getEggLootId(spawn), 326);
    managers::CampaignLootLookups::install(previous);

    auto table = rt::Object::create();
    auto macros = rt::Array::create();
    int32_t macroId = 1;
    // Each macro value is stored as an array of rows, here one row with one number. The first
    // macro is the bonus per battle and the second the upper limit.
    for (const auto& [name, value] : {std::pair{"battleDynamicLootOldBattleBonusRune", 0.002},
                                      std::pair{"battleDynamicLootOldBattleBonusRuneCap", 0.05}}) {
        auto tag = std::make_shared<game::MacroValVO>();
        tag->id = macroId++;
        tag->name = name;
        auto rows = rt::Array::create();
        rows->push(rt::Value(rt::Vector<double>::create({value})));
        tag->valArr = rt::Value(rows);
        macros->push(rt::Value(tag));
    }
    table->set(game::Macro::kDataKey, rt::Value(macros));
    std::vector<rt::Value> battles;
    for (int32_t index = 1; index <= 11; ++index)
        battles.push_back(rt::Value(campaignTestBattle(100 + index, index)));
    std::vector<int32_t> ids;
    for (int32_t index = 1; index <= 10; ++index)
        ids.push_back(100 + index);
    // Planet 1 lists battles 101 to 110, while battle 111 exists in no planet. The macros travel
    // in the same table, so Macro::init() has to wait until load() is done.
    load({{rt::Value(campaignTestPlanet(1, ids))}, battles, {}, {}}, table);
    game::Macro::init();
    for (int32_t index = 1; index <= 10; ++index)
        m_Player->setCampaignProgress(planet(1), battle(100 + index), 1);
    // With battles 1 to 10 won, the rates checked here equal 0.002 times (11 - index): 0 for index
    // 11, 0.002 for index 10 and 0.02 for index 1. Older battles thus give more.
    EXPECT_EQ(CampaignManager::getBonusRuneDropRate(battle(111)), 0);
    EXPECT_DOUBLE_EQ(CampaignManager::getBonusRuneDropRate(battle(110)), 0.002);
    EXPECT_DOUBLE_EQ(CampaignManager::getBonusRuneDropRate(battle(101)), 0.02);
    // Index -40 would give 51 times 0.002, or 0.102, so the cap of 0.05 takes over. The made-up
    // index reaches the cap without needing dozens of battles.
    auto old = campaignTestBattle(99, -40);
    EXPECT_DOUBLE_EQ(CampaignManager::getBonusRuneDropRate(*old), 0.05);
}

TEST_F(CampaignManagerTest, LineUpsStandInTheirFormationAndBadPositionsAreLeftOut) {
    auto tag = std::make_shared<engine::MonsterTag>();
    tag->id = 21;
    auto options = rt::Object::create();
    // The monsters are built without animations, as the test is about their places alone. Their
    // levels 1 to 3 serve to tell them apart.
    options->set("noAnims", rt::Value(true));
    std::vector<std::shared_ptr<engine::Monster>> monsters;
    for (int32_t level = 1; level <= 3; ++level)
        monsters.push_back(std::make_shared<engine::Monster>(tag, level, rt::Value(options)));
    // The line-up becomes 1, empty, 2, 3. The gap must use up its own position, so that the
    // members after it do not move forward.
    monsters.insert(monsters.begin() + 1, nullptr);
    loadTwoPlanets();
    auto levels = [](const CampaignManager::MonsterList& placed) {
        std::string result;
        for (const auto& monster : placed)
            result += monster ? std::to_string(monster->level()) : std::string("_");
        return result;
    };
    // Formation 45 sends level 1 to slot 5, the gap to slot 4, level 2 to slot 3 and level 3 to
    // slot 2. The result has six slots whatever the size of the line-up.
    EXPECT_EQ(
        levels(CampaignManager::positionMonsters(monsters, CampaignManager::getFormationTagById(45).get())),
        "__32_1");
    // No formation: the default one.
    EXPECT_EQ(levels(CampaignManager::positionMonsters(monsters, nullptr)), "1_23__");
    EXPECT_EQ(countLog("without formation"), 1);
    engine::BattleFormationTag broken;
    broken.id = 46;
    // Levels 2 and 3 are sent to slots 7 and -1, both outside the six. They are dropped with one
    // log line each, while level 1 still gets slot 0.
    broken.m_Positions = campaignTestInts({0, 1, 7, -1});
    EXPECT_EQ(levels(CampaignManager::positionMonsters(monsters, &broken)), "1_____");
    EXPECT_EQ(countLog("formation 46 has no position"), 2);
}

TEST_F(CampaignManagerTest, PlanetArtIsPreparedOnlyWhenStarsChange) {
    loadTwoPlanets();
    // Pins the hash for a player without progress on these two planets. A change in how the hash
    // is computed or in the data of loadTwoPlanets() shows up here.
    EXPECT_EQ(CampaignManager::mapStatusHash(), 117708662u);
    CampaignManager::onGameLoadComplete();
    CampaignManager::onGameLoadComplete();
    // Two calls but one preload: the second finds the hash unchanged and does nothing.
    EXPECT_EQ(m_View->m_Calls, std::vector<std::string>{"preloadPlanets"});
    m_Player->setCampaignProgress(planet(1), battle(11), 1);
    CampaignManager::onGameLoadComplete();
    // Writing the same rating again leaves the hash as it was, so the last call adds no third
    // preload.
    m_Player->setCampaignProgress(planet(1), battle(11), 1);
    CampaignManager::onGameLoadComplete();
    EXPECT_EQ(m_View->m_Calls, (std::vector<std::string>{"preloadPlanets", "preloadPlanets"}));
}

TEST_F(CampaignManagerTest, ShowingAndHidingTheMapCallsTheHudInOrder) {
    loadTwoPlanets();
    // While the view is loading, showMap() does nothing at all. No map was opened, so the
    // initHideMap() below has nothing to close and must stay silent too.
    m_View->m_Loading = true;
    CampaignManager::showMap(CampaignManager::getCampaignPlanetTagById(1));
    EXPECT_TRUE(m_View->m_Calls.empty());
    m_View->m_Loading = false;
    CampaignManager::initHideMap();
    EXPECT_TRUE(m_View->m_Calls.empty());

    CampaignManager::showMap(CampaignManager::getCampaignPlanetTagById(1));
    // The whole list is compared, so both the order and the absence of extra calls are fixed: the
    // game mode is set before the HUD is built, and the map is on its layer before its planets are
    // initialised.
    EXPECT_EQ(m_View->m_Calls,
              (std::vector<std::string>{
                  "onTransitionHudElements", "setGameMode 18", "campaignHud planet=1 battle=- boss=0",
                  "createPlanetMap planet=1 boss=0", "addToLayer campaignLayer map 512,150",
                  "initPlanets map", "showTutorialDialog 173", "setTutorialDialogViewed 173"}));
    m_View->m_Calls.clear();
    CampaignManager::enableCampaignPlanets();
    CampaignManager::disableCampaignPlanets();
    EXPECT_FALSE(CampaignManager::isCampaignHudCovered());
    // Opening this screen from the map is remembered past hideMap(), and the next showMap() opens
    // it again.
    CampaignManager::showPvpScreen();
    CampaignManager::hideMap();
    EXPECT_EQ(m_View->m_Calls,
              (std::vector<std::string>{"getMissionMapActive hud", "enablePlanets map", "disablePlanets map",
                                        "dialogIsCovered hud", "pvpPreBattleDialog",
                                        "onTransitionHudElements", "setGameMode 15", "flushDialogs 1",
                                        "startLevelMusic", "closeDialog hud", "cleanupPlanets map"}));

    // Back from the player-against-player screen while the fuel lasts.
    m_View->m_Calls.clear();
    CampaignManager::showMap();
    EXPECT_EQ(m_View->m_Calls.back(), "pvpPreBattleDialog");
    EXPECT_TRUE(CampaignManager::enteredPvp());
    CampaignManager::initHideMap();
    // Without fuel the return is dropped: the map opens in the ordinary way, ends with the
    // tutorial calls, and enteredPvp() reads false.
    m_Player->m_Fuel = 0;
    m_View->m_Calls.clear();
    CampaignManager::showMap();
    EXPECT_EQ(m_View->m_Calls.back(), "setTutorialDialogViewed 173");
    EXPECT_FALSE(CampaignManager::enteredPvp());
}

TEST_F(CampaignManagerTest, APartyThatCannotBattleOpensPartySelection) {
    loadTwoPlanets();
    m_Player->m_PartyCanBattle = false;
    CampaignManager::showMap();
    // Takes the last two calls, which needs at least two recorded; showMap() has made its HUD and
    // map calls by then.
    const std::vector<std::string> tail(m_View->m_Calls.end() - 2, m_View->m_Calls.end());
    // The dialog text is built through the same localisation lookup as in the manager, so the
    // check holds for any wording.
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "startMapWithPartySelect hud",
                        "infoDialog " + managers::LocalizationManager::msg("infodialog_18_title") + " / " +
                            managers::LocalizationManager::msg("infodialog_26_info")}));

    // A party beast in breeding: the tutorial shows; below level 3 it is not marked viewed.
    CampaignManager::initHideMap();
    m_Player->m_PartyCanBattle = true;
    m_Player->m_PartyInBreeding = true;
    m_Player->m_Level = 2;
    m_View->m_Calls.clear();
    CampaignManager::showMap();
    // Being the last call is the point: at level 2 no setTutorialDialogViewed may follow, so the
    // dialog can appear again.
    EXPECT_EQ(m_View->m_Calls.back(), "showTutorialDialog 309");
}

// Asking for the background before it can be made is a normal state: the answer is null and
// nothing is logged, so callers must check for null.
TEST_F(CampaignManagerTest, TheMapBackgroundWaitsForA2DContext) {
    loadTwoPlanets();
    EXPECT_EQ(CampaignManager::getBackground(), nullptr);
    EXPECT_TRUE(logLines.empty());
}
