// The bundled content of the tuning values, settings and loot against the
// code that reads them: every key of Macro has a value, the settings in
// force are "main", and the loot records restore as their classes.

#ifdef VEX_HAVE_STANDIN

#include "engine/app/Settings.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootCollectionTag.h"
#include "engine/defs/loot/LootTablePrius.h"
#include "engine/defs/loot/LootTableRowPrius.h"
#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "engine/defs/vo/DemoTagVO.h"
#include "engine/defs/vo/PatchTagVO.h"
#include "managers/DataTableFixture.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Goes two folders up from the test data. lexically_normal folds the ".." parts as text only, so
// the path need not exist and symbolic links are not followed.
std::filesystem::path tuningContentRoot() {
    return (vex::test::testDataFolder() / ".." / "..").lexically_normal();
}

// The keys Macro's header spells: the text of each string constant but the catalogue's own.
std::set<std::string> tuningContentMacroKeys() {
    // If the header cannot be opened, the text stays empty and so does the key set. The size check
    // in EveryMacroKeyHasAValue then fails, instead of the loop passing with nothing to check.
    std::ifstream stream(tuningContentRoot() / "src" / "engine" / "defs" / "Macro.h");
    std::ostringstream text;
    text << stream.rdbuf();
    const std::string header = text.str();
    // Group 1 is the constant's name and group 2 its text; \s* lets the text stand on the next
    // line. A constant declared in another form is not matched and so goes unchecked. The raw
    // string needs its own delimiter because the pattern itself holds a parenthesis followed by a
    // quote.
    const std::regex constant(
        R"re(static (?:constexpr std::string_view|inline std::string) (\w+)\s*=\s*"([^"]*)")re");
    std::set<std::string> keys;
    for (auto match = std::sregex_iterator(header.begin(), header.end(), constant);
         match != std::sregex_iterator(); ++match) {
        // These two constants are filtered by name, not by text, because their texts are no tuning
        // keys and would have no value to find.
        if ((*match)[1] != "kCatalogueName" && (*match)[1] != "kDataKey")
            keys.insert((*match)[2]);
    }
    return keys;
}

} // namespace

// Runs each test on the bundled content table instead of a hand-made one. Defs is reached through
// a static current(), so it is reset both before the table loads and after the test; otherwise
// definitions read by one test could show up in the next.
class TuningContentTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
    }
    void TearDown() override {
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }
};

TEST_F(TuningContentTest, EveryMacroKeyHasAValue) {
    game::Macro::init();
    const std::set<std::string> keys = tuningContentMacroKeys();
    // 198 constants, two of which share "seededFuel".
    ASSERT_EQ(keys.size(), 197u);
    // The lookup goes by the exact text, so the header and the content have to share this
    // spelling.
    EXPECT_TRUE(keys.contains("Harvest_Unommon_Frequency"));
    for (const std::string& key : keys) {
        // getTag shows that the key has a record. The result of getVal is dropped on purpose: the
        // call is made for the log line counted below.
        ASSERT_TRUE(game::Macro::getTag(rt::Value(key))) << key;
        game::Macro::getVal(key);
    }
    EXPECT_EQ(countLog("Tried to get"), 0);
    // Starts at 2 because each level is compared with the one before, which gives 99 pairs up to
    // level 100. Two equal thresholds fail as well.
    for (int32_t level = 2; level <= 100; ++level)
        EXPECT_GT(game::Macro::getPlayerLevelXpThreshold(level),
                  game::Macro::getPlayerLevelXpThreshold(level - 1))
            << level;
}

TEST_F(TuningContentTest, SettingsPresetsAndPatchesLoad) {
    game::Settings::init();
    EXPECT_EQ(game::Settings::settings()->name, "main");
    EXPECT_EQ(game::Settings::allSettingsGroups().size(), 2u);
    ASSERT_TRUE(game::Settings::getTagByID(1));
    EXPECT_FALSE(game::Settings::getTagByID(1)->getGameVarSettings().empty());
    // The same lookup takes a name here and a number in the next check.
    ASSERT_TRUE(game::Settings::getCrmTag(rt::Value("grant star gems")));
    EXPECT_EQ(game::Settings::getCrmTag(rt::Value(1))->type, game::Settings::kCrmActionTypeAddGameVar);
    // An operator can queue every kind of admin action the client carries out.
    std::set<std::string> crmTypes;
    // The set folds actions of the same type together, so the comparison fails on a missing or an
    // extra type but not on a second action of a known one.
    for (const auto& crm : game::Settings::crmTags())
        crmTypes.insert(crm->type);
    EXPECT_EQ(crmTypes, (std::set<std::string>{game::Settings::CRM_ACTION_TYPE_GIVE_LOOT,
                                               game::Settings::CRM_ACTION_TYPE_GIVE_PET,
                                               game::Settings::CRM_ACTION_TYPE_SET_BATTLE_RANKING,
                                               game::Settings::kCrmActionTypeAddGameVar,
                                               game::Settings::CRM_ACTION_TYPE_TELEPORT_HOME,
                                               game::Settings::CRM_ACTION_TYPE_STOP_ALL_TRAINING,
                                               game::Settings::kCrmActionTypeFinishTutorial}));
    ASSERT_EQ(game::Settings::patchTags().size(), 2u);
    EXPECT_EQ(game::Settings::patchTags()[0]->levelID, 244);
    EXPECT_EQ(game::Settings::patchTags()[1]->levelID, 244);
}

TEST_F(TuningContentTest, LootRecordsRestoreAsTheirClasses) {
    const auto loot = engine::DefsList<engine::LootTag>::of(
        managers::GlobalDataManager::getData("LootManager.lootTags"), "LootManager.lootTags", "test");
    // Without this check an empty list would skip the loop and pass.
    ASSERT_FALSE(loot.empty());
    for (const auto& item : loot)
        EXPECT_FALSE(item->getFilename().empty()) << item->id;
    const auto collections = engine::DefsList<engine::LootCollectionTag>::of(
        managers::GlobalDataManager::getData("LootManager.lootCollectionTags"),
        "LootManager.lootCollectionTags", "test");
    ASSERT_EQ(collections.size(), 1u);
    EXPECT_EQ(collections[0]->getXp(), 50);
    const auto tables = engine::DefsList<engine::vo::LootTablePrius>::of(
        managers::GlobalDataManager::getData("LootManager.lootTablePriuses"), "LootManager.lootTablePriuses",
        "test");
    // The starter drops and the three tables the loot tests and probes roll.
    ASSERT_EQ(tables.size(), 4u);
    for (const auto& table : tables) {
        ASSERT_TRUE(table->m_LootTableVO);
        // The rows are still a raw value inside the table record, so they need a restore of their
        // own.
        const auto rows = engine::DefsList<engine::vo::LootTableRowPrius>::of(table->m_Rows, "m_Rows", "test");
        ASSERT_FALSE(rows.empty());
        for (const auto& row : rows)
            EXPECT_TRUE(row->m_RewardTag);
    }
    // Covers the lists above and the nested rows: no record may have been logged as unusable while
    // they were restored.
    EXPECT_EQ(countLog("unusable"), 0);
}

#endif
