// The rarity catalogue: the order fixed by the stored tags, the breeding
// caps and offspring weights of a rarity, and the XML source.

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/LunarPerLevelVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "support/TestData.h"

#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using managers::MonsterRarityManager;
using managers::vo::MonsterRarityTagVO;

using RarityTable = std::vector<std::pair<std::string, double>>;

// Keys are numbers written as strings: player levels in a breeding cap table, rarity ids in a
// table of offspring weights.
std::shared_ptr<rt::Object> rarityTestTable(const RarityTable& entries) {
    auto table = rt::Object::create();
    for (const auto& [key, value] : entries)
        table->set(key, rt::Value(value));
    return table;
}

// The cap table is always created, even when no caps are given, so a record from here has an empty
// table and not a null one.
std::shared_ptr<MonsterRarityTagVO> rarityTestRecord(int32_t id, std::string name, RarityTable caps = {}) {
    auto rarity = std::make_shared<MonsterRarityTagVO>();
    rarity->m_Id = id;
    rarity->m_Name = std::move(name);
    rarity->m_BreedingCapsByPlayerLevel = rarityTestTable(caps);
    return rarity;
}

// Data-file order differs from the rarity order on purpose.
std::vector<std::shared_ptr<MonsterRarityTagVO>> rarityTestSix() {
    // Each rarity has a single cap step, whose key is the player level at which breeding opens.
    // Tests rely on this sequence: getAllIds returns it unchanged, and elite standing after epic
    // decides which of the two answers a shared text.
    return {rarityTestRecord(3, "rare", {{"11", 10}}),     rarityTestRecord(1, "common", {{"1", 10}}),
            rarityTestRecord(6, "legendary", {{"40", 5}}), rarityTestRecord(2, "uncommon", {{"6", 10}}),
            rarityTestRecord(5, "epic", {{"30", 10}}),     rarityTestRecord(4, "elite", {{"20", 10}})};
}

} // namespace

class MonsterRarityManagerTest : public vex::test::DataTableTest {
protected:
    // Aliases come first for the same reason as in any test that loads typed records: the rarities
    // pass through loadDataTable and must return as MonsterRarityTagVO. The localisation reset
    // keeps names untranslated unless a test supplies texts.
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        managers::LocalizationManager::reset();
    }
    // Drops the catalogues and texts a test has started, which would otherwise be visible to the
    // next one through the static managers.
    void TearDown() override {
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        DataTableTest::TearDown();
    }

    // Loads the rarities (and English texts, tag -> text) and starts the catalogue.
    void startRarities(const std::vector<std::shared_ptr<MonsterRarityTagVO>>& rarities,
                       const std::vector<std::pair<std::string, std::string>>& texts = {}) {
        // Records enter the list in the order given, which the catalogue keeps for getAllIds.
        auto list = rt::VectorObject::create(MonsterRarityTagVO::kAlias);
        for (const auto& rarity : rarities)
            list->push(rt::Value(rarity));
        auto table = rt::Object::create();
        table->set(MonsterRarityManager::kDataKey, rt::Value(list));
        // With no texts this stays an empty dictionary, and the rarities then keep their stored
        // tags as names.
        auto messages = rt::Dictionary::create();
        for (const auto& [tag, text] : texts)
            messages->insert(rt::Value(managers::LocalizationManager::getCleanArrayKey(tag)),
                             rt::Value(rt::Array::create({rt::Value(text)})));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(messages));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        // Table, localisation, rarities, in this order: the texts are read from the loaded table,
        // and the rarity names can only be translated once those texts are available.
        loadDataTable(table);
        managers::LocalizationManager::init();
        MonsterRarityManager::init();
    }
};

TEST_F(MonsterRarityManagerTest, OrderStepsAndLookupsFollowTheStoredTags) {
    startRarities(rarityTestSix());
    ASSERT_TRUE(MonsterRarityManager::inited());

    // id, order, rarer id, less rare id
    const int32_t cases[][4] = {{1, 0, 2, 1}, {2, 1, 3, 1}, {3, 2, 4, 2},
                                {4, 3, 5, 3}, {5, 4, 6, 4}, {6, 5, 6, 5}};
    // For id 3 the row reads: order 2, index 3, one step rarer is 4, one step less rare is 2. The
    // ends do not wrap: common's less rare step is common itself, and legendary's rarer step is
    // legendary.
    for (const auto& test : cases) {
        EXPECT_EQ(MonsterRarityManager::getRarityOrder(rt::Value(test[0])), test[1]) << test[0];
        EXPECT_EQ(MonsterRarityManager::getRarityIndex(rt::Value(test[0])), test[1] + 1) << test[0];
        EXPECT_EQ(MonsterRarityManager::getRarerId(test[0]), test[2]) << test[0];
        EXPECT_EQ(MonsterRarityManager::getLessRareId(test[0]), test[3]) << test[0];
        EXPECT_EQ(MonsterRarityManager::getRarityByOrder(test[1])->m_Id, test[0]);
    }
    // The argument may also be a name or the record itself, not just an id.
    EXPECT_EQ(MonsterRarityManager::getRarityOrder(rt::Value("elite")), 3);
    EXPECT_EQ(MonsterRarityManager::getRarityOrder(rt::Value(MonsterRarityManager::getRarity(5))), 4);
    // An index is the order plus 1, so index 1 is order 0, the least rare.
    EXPECT_EQ(MonsterRarityManager::getRarityByIndex(1)->m_Id, 1);
    // The result is the difference of the two orders, not merely a sign: uncommon has order 1 and
    // epic 4, which gives -3.
    EXPECT_EQ(MonsterRarityManager::rarityCompare(rt::Value(2), rt::Value("epic")), -3);
    // getAllIds keeps the order of the data file, while getAllIdsInOrder sorts by rarity.
    EXPECT_EQ(MonsterRarityManager::getAllIds(), (std::vector<int32_t>{3, 1, 6, 2, 5, 4}));
    EXPECT_EQ(MonsterRarityManager::getAllIdsInOrder(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(MonsterRarityManager::getDefaultRarityId(), 1);
    EXPECT_EQ(MonsterRarityManager::getDefaultRarityName(), "common");
    EXPECT_EQ(MonsterRarityManager::idToName(6), "legendary");
    EXPECT_EQ(MonsterRarityManager::nameToId("uncommon"), 2);
    EXPECT_EQ(MonsterRarityManager::getRarityByNameCaseless("RARE")->m_Id, 3);

    // Plain lookups answer an unknown rarity with null, "none" or -1. Questions about its place
    // throw instead, and a position outside the six, such as order 6 or index 0, is a RangeError.
    EXPECT_EQ(MonsterRarityManager::getRarity(99), nullptr);
    EXPECT_EQ(MonsterRarityManager::idToName(99), "none");
    EXPECT_EQ(MonsterRarityManager::nameToId("mythic"), -1);
    EXPECT_THROW(MonsterRarityManager::getRarityOrder(rt::Value(99)), rt::Error);
    EXPECT_THROW(MonsterRarityManager::getRarerId(99), rt::Error);
    EXPECT_THROW(MonsterRarityManager::getRarityByOrder(6), rt::RangeError);
    EXPECT_THROW(MonsterRarityManager::getRarityByIndex(0), rt::RangeError);
}

// Display texts do not decide the order: here two rarities share a text and
// the others differ from their tags only in case.
TEST_F(MonsterRarityManagerTest, DisplayTextsThatCollideOrDifferInCaseKeepTheOrder) {
    auto rarities = rarityTestSix();
    // A seventh rarity whose tag is not among the six ordered ones, used for the last checks of
    // this test.
    rarities.push_back(rarityTestRecord(7, "mythic"));
    startRarities(rarities, {{"common", "Common"},
                             {"uncommon", "Uncommon"},
                             {"rare", "Rare"},
                             {"elite", "Grand"},
                             {"epic", "Grand"},
                             {"legendary", "Legendary"}});

    // The names are now the display texts, yet they stand in rarity order, and the seventh rarity
    // is left out.
    EXPECT_EQ(MonsterRarityManager::rarityNamesInOrder(),
              (std::vector<std::string>{"Common", "Uncommon", "Rare", "Grand", "Grand", "Legendary"}));
    // m_Name no longer holds "elite" at this point, so the order checked next cannot come from the
    // current name.
    EXPECT_EQ(MonsterRarityManager::getRarity(4)->m_Name, "Grand");
    EXPECT_EQ(MonsterRarityManager::getRarityOrder(rt::Value(4)), 3);
    EXPECT_EQ(MonsterRarityManager::getRarityOrder(rt::Value(5)), 4);
    EXPECT_EQ(MonsterRarityManager::getRarerId(4), 5);
    EXPECT_EQ(MonsterRarityManager::getAllIdsInOrder(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // The later of two records under one text answers the text (elite comes after epic in the data).
    EXPECT_EQ(MonsterRarityManager::getRarity(rt::Value("Grand"))->m_Id, 4);
    // The text is "Legendary", so an exact comparison would miss it.
    EXPECT_EQ(MonsterRarityManager::getRarityByNameCaseless("legendary")->m_Id, 6);
    // A rarity outside the six has no place; its steps lead to the least rare.
    EXPECT_EQ(MonsterRarityManager::getRarityOrder(rt::Value(7)), -1);
    // From order -1 one step up is 0, the place of id 1. A step down also ends at id 1, as nothing
    // lies below it.
    EXPECT_EQ(MonsterRarityManager::getRarerId(7), 1);
    EXPECT_EQ(MonsterRarityManager::getLessRareId(7), 1);
}

TEST_F(MonsterRarityManagerTest, BreedingCapsInterpolateBetweenPlayerLevels) {
    struct Case {
        RarityTable caps;
        int32_t playerLevel;
        double cap;
    };
    // With 10 at level 5 and 30 at level 15, level 10 lies halfway: 10 + 20 * 5 / 10 = 20. Before
    // the first step the cap is 0, and after the last it stays at 30. Level 6 in the other table
    // works out at 150 and is cut to 100, while level 5 matches a step exactly and returns its 150
    // as stored.
    const Case cases[] = {
        {{{"5", 10}, {"15", 30}}, 3, 0},
        {{{"5", 10}, {"15", 30}}, 5, 10},
        {{{"5", 10}, {"15", 30}}, 10, 20},
        {{{"5", 10}, {"15", 30}}, 15, 30},
        {{{"5", 10}, {"15", 30}}, 40, 30},
        // Only an interpolated cap is kept within 0 to 100.
        {{{"5", 150}, {"7", 150}}, 6, 100},
        {{{"5", 150}, {"7", 150}}, 5, 150},
        {{}, 10, 0},
    };
    for (const Case& test : cases) {
        // The cap is worked out from the record alone, so no catalogue is started here.
        const auto rarity = rarityTestRecord(1, "common", test.caps);
        EXPECT_DOUBLE_EQ(rarity->getBreedingCapAtPlayerLevel(test.playerLevel), test.cap) << test.playerLevel;
    }
    // A cap of 1 at level 20 is enough to count as breedable, even though the step at level 9 is
    // 0.
    EXPECT_TRUE(rarityTestRecord(1, "common", {{"9", 0}, {"20", 1}})->canBreed());
    EXPECT_FALSE(rarityTestRecord(1, "common", {{"9", 0}, {"20", 0}})->canBreed());
}

TEST_F(MonsterRarityManagerTest, HighestBreedableRarityStopsAtTheFirstClosedOne) {
    startRarities(rarityTestSix());
    // Caps open at levels 1, 6, 11, 20, 30, 40 for common ... legendary.
    const std::pair<int32_t, int32_t> cases[] = {{0, -1}, {1, 1}, {10, 2}, {25, 4}, {45, 6}};
    // At level 25 common, uncommon, rare and elite are open, but epic needs 30, so the answer is
    // 4. At level 0 even common is closed and the result is null, which the check turns into -1.
    for (const auto& [level, id] : cases) {
        const auto highest = MonsterRarityManager::getHighestRarityByPlayerLevel(level);
        EXPECT_EQ(highest ? highest->m_Id : -1, id) << level;
    }
}

TEST_F(MonsterRarityManagerTest, OffspringWeightsMoveAlongAQuadraticCurve) {
    startRarities(rarityTestSix());
    auto rarity = rarityTestRecord(1, "common");
    // Each rarity id appears at one end only, so its weight at the other end counts as 0.
    rarity->m_OffspringRarityWeightsAtMinLevel = rarityTestTable({{"1", 80}});
    rarity->m_OffspringRarityWeightsAtMaxLevel = rarityTestTable({{"2", 50}});

    // The result may be null, which becomes an empty table here. RarityTable is a vector, so the
    // comparisons below also fix the order of the entries.
    const auto weights = [&rarity](int32_t level, int32_t maxLevel) {
        RarityTable result;
        if (const auto map = rarity->getOffspringRarityWeightsAtLevel(level, maxLevel)) {
            for (const auto& [key, value] : map->dynamicMembers())
                result.emplace_back(key, value.toNumber());
        }
        return result;
    };
    // Halfway (13 of 25) t is 0.25.
    EXPECT_EQ(weights(13, 25), (RarityTable{{"1", 60}, {"2", 12.5}}));
    // At either end one of the weights is 0, and it is left out of the result instead of being
    // listed as 0.
    EXPECT_EQ(weights(1, 25), (RarityTable{{"1", 80}}));
    EXPECT_EQ(weights(25, 25), (RarityTable{{"2", 50}}));
    // A maximum level of 1 leaves no range to move along, as level and maximum would both be 0
    // steps from the start, so there is no result.
    EXPECT_EQ(rarity->getOffspringRarityWeightsAtLevel(1, 1), nullptr);
}

TEST_F(MonsterRarityManagerTest, LevellingCostGrowsByTheFactorPerLevel) {
    auto rarity = rarityTestRecord(1, "common");
    rarity->m_LevelCostLunarBase = 10;
    rarity->m_LevelCostLunarExpPerLevel = 1.25;
    // The cost is base * factor^(level - 1) with the fraction dropped: level 3 gives 10 * 1.5625 =
    // 15.625, so 15, and level 11 gives about 93.13, so 93.
    EXPECT_EQ(rarity->calcLevelingCost(1), 10);
    EXPECT_EQ(rarity->calcLevelingCost(3), 15);
    EXPECT_EQ(rarity->calcLevelingCost(11), 93);
}

TEST_F(MonsterRarityManagerTest, XmlSourceFillsTheListThatInitReads) {
    // The table starts without a rarity list, so what init finds later can only have come from
    // parseXML.
    loadDataTable(rt::Object::create());
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((vex::test::testDataFolder() / "game" / "rarities.xml").c_str()));
    // parseXML stores its list in the data table under kDataKey, and init reads it from there, so
    // parsing has to come first.
    MonsterRarityManager::parseXML(document);
    MonsterRarityManager::init();

    // Records without an id (or with id 0) are dropped.
    EXPECT_EQ(MonsterRarityManager::getAllIds(), (std::vector<int32_t>{4, 1}));
    EXPECT_TRUE(managers::GlobalDataManager::getData(MonsterRarityManager::kDataKey).isObject());

    const auto elite = MonsterRarityManager::getRarity(4);
    ASSERT_TRUE(elite);
    EXPECT_EQ(elite->m_Name, "elite");
    EXPECT_EQ(MonsterRarityManager::getRarityOrder(rt::Value(elite)), 3);
    EXPECT_EQ(elite->m_SellPrice, 800);
    EXPECT_EQ(elite->m_MaxTalismanCrystalSlots, 2);
    EXPECT_EQ(elite->m_HabitatLunarCapacity, 4000);
    EXPECT_EQ(elite->calcLevelingCost(3), 90);
    EXPECT_DOUBLE_EQ(elite->m_FirstGate, 0.2);
    EXPECT_DOUBLE_EQ(elite->m_SecondGate, 0.3);
    EXPECT_DOUBLE_EQ(elite->m_OnlyGate, 0.25);
    ASSERT_TRUE(elite->m_BreedingTime);
    // Four and a half hours, which is 16200 seconds.
    EXPECT_DOUBLE_EQ(elite->m_BreedingTime->getTotalSeconds(), 4 * 3600 + 30 * 60);
    EXPECT_DOUBLE_EQ(elite->m_IncubationTime->getTotalSeconds(), 86400);
    // A step with a zero level is left out.
    ASSERT_TRUE(elite->m_LunarProductionPerHourPerLevel);
    const auto steps = elite->m_LunarProductionPerHourPerLevel->itemsAs<managers::vo::LunarPerLevelVO>();
    // Guards the access to steps[1] below.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1]->m_Level, 50);
    EXPECT_EQ(steps[1]->m_Lunar, 60);
    // An offspring entry without a rarity id is left out.
    EXPECT_EQ(elite->m_OffspringRarityWeightsAtMinLevel->dynamicMembers().size(), 1u);
    // The weights are keyed by rarity id as a string, the same form the hand-built tables of the
    // other tests use.
    EXPECT_EQ(elite->m_OffspringRarityWeightsAtMinLevel->get("4").toNumber(), 80);
    EXPECT_EQ(elite->m_OffspringRarityWeightsAtMaxLevel->get("5").toNumber(), 50);
    EXPECT_EQ(elite->m_RuneChanceFromPlayerLevel->get("1").toNumber(), 7);
    EXPECT_DOUBLE_EQ(elite->getBreedingCapAtPlayerLevel(33), 55);

    // A rarity given only its id takes the defaults.
    const auto bare = MonsterRarityManager::getRarity(1);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->m_Name, "");
    EXPECT_EQ(bare->m_MaxTalismanCrystalSlots, 3);
    EXPECT_EQ(bare->m_LunarProductionPerHourBase, 100);
    EXPECT_EQ(bare->m_LunarProductionPerHourAddlPerLevel, 10);
    EXPECT_EQ(bare->m_LevelCostLunarBase, 10);
    EXPECT_DOUBLE_EQ(bare->m_LevelCostLunarExpPerLevel, 1.25);
    EXPECT_DOUBLE_EQ(bare->m_FirstGate, 0);
    // A duration or step table that the source does not give stays null instead of becoming zero
    // or empty, so a reader has to check for it.
    EXPECT_EQ(bare->m_BreedingTime, nullptr);
    EXPECT_EQ(bare->m_LunarProductionPerHourPerLevel, nullptr);
    // The record exists but its name is none of the six tags, so its order is -1. An id with no
    // record at all throws instead.
    EXPECT_EQ(MonsterRarityManager::getRarityOrder(rt::Value(bare)), -1);

    // An empty node yields no record.
    EXPECT_EQ(MonsterRarityTagVO::parseXmlMonsterRarity(pugi::xml_node()), nullptr);
}

TEST_F(MonsterRarityManagerTest, MissingListLeavesAnEmptyCatalogueWithOneErrorLine) {
    loadDataTable(rt::Object::create());
    MonsterRarityManager::init();
    EXPECT_TRUE(MonsterRarityManager::inited());
    EXPECT_FALSE(MonsterRarityManager::tagsLoaded());
    // The missing list is reported in a single log line that contains its key.
    EXPECT_EQ(countLog(MonsterRarityManager::kDataKey), 1);
    EXPECT_TRUE(MonsterRarityManager::getAllIds().empty());
    EXPECT_EQ(MonsterRarityManager::getHighestRarityByPlayerLevel(10), nullptr);
    EXPECT_EQ(MonsterRarityManager::getRarity(1), nullptr);
    // getAllIds simply returns nothing, but the ordered list needs the six rarities to be present
    // and throws without them.
    EXPECT_THROW(MonsterRarityManager::getAllIdsInOrder(), rt::Error);
}
