#include "defs_dump/DefsDump.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"

#include "engine/defs/vo/CostVO.h"
#include "managers/assets/loader/SnoVO.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

// A definition record of the test's own, with the defaults the dump must show.
class DefsDumpSampleTag : public rt::Object {
    RT_DECLARE_CLASS(DefsDumpSampleTag)

public:
    static constexpr const char* kAlias = "test.defsdump.DefsDumpSampleTag";

    int32_t id = 0;
    std::string name;
    double scale = std::numeric_limits<double>::quiet_NaN();
    int32_t tileGroup = -1;
    bool m_IsLive = true;
    std::shared_ptr<engine::vo::CostVO> cost;
    std::shared_ptr<rt::VectorObject> levelSwaps;
    std::shared_ptr<rt::VectorInt> slots;
};
RT_DEFINE_CLASS(DefsDumpSampleTag, "test.defsdump", rt::Object, [](auto& c) {
    c.field("id", &DefsDumpSampleTag::id)
        .field("name", &DefsDumpSampleTag::name)
        .field("scale", &DefsDumpSampleTag::scale)
        .field("tileGroup", &DefsDumpSampleTag::tileGroup)
        .field("m_IsLive", &DefsDumpSampleTag::m_IsLive)
        .field("cost", &DefsDumpSampleTag::cost)
        .field("levelSwaps", &DefsDumpSampleTag::levelSwaps)
        .field("slots", &DefsDumpSampleTag::slots);
})

struct DumpResult {
    int status = 0;
    std::string output;
    std::string errors;
};

class DefsDumpTest : public testing::Test {
protected:
    void SetUp() override {
        rt::registerClassAlias(DefsDumpSampleTag::kAlias, DefsDumpSampleTag::staticClassInfo());
        engine::vo::CostVO::registerClassAliases();
        content.write("data/sample.json", R"({
            "DefsDumpSampleTag.allTags": {"$vector": "test.defsdump.DefsDumpSampleTag", "items": [
                {"id": 244, "name": "home", "scale": 0.5, "levelSwaps": {"$vector": "", "items": []},
                 "slots": {"$vector": "int", "items": [0, -1, 5]},
                 "cost": {"$class": "com.vexmoor.engine.vo.CostVO", "m_Type": 1, "svValue": 2.5}},
                {"id": 7, "m_IsLive": false},
                null
            ]},
            "DefsDumpSampleTag.settings": {"$class": "test.defsdump.DefsDumpSampleTag", "id": 1,
                "levelSwaps": {"$vector": "", "items": [{"$class": "com.vexmoor.engine.vo.CostVO"}, 3]}}
        })");
        dataFile = out.path() / "globaldata.sno";
        contentc::FileIo::writeBytes(
            dataFile, contentc::DataCompiler::encode(contentc::DataCompiler::buildTable(content.path()),
                                                     contentc::DataCompiler::scrambling()));
    }

    DumpResult dump(const std::vector<std::string>& arguments) const {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = defsdump::DefsDump::run(arguments, output, errors);
        return {status, output.str(), errors.str()};
    }

    vex::test::TempDir content;
    vex::test::TempDir out;
    std::filesystem::path dataFile;
};

TEST_F(DefsDumpTest, PrintsEachRecordsAliasAndEveryDeclaredFieldInOrder) {
    const DumpResult result = dump({dataFile.string(), "DefsDumpSampleTag.allTags"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, R"([0] test.defsdump.DefsDumpSampleTag
  id: 244
  name: "home"
  scale: 0.5
  tileGroup: -1
  m_IsLive: true
  cost: com.vexmoor.engine.vo.CostVO
    m_Type: 1
    itemID: -1
    glowBugIndex: 0
    monsterID: 0
    monsterLevel: 0
    svValue: 2.5
    m_TalismanRarity: 0
  levelSwaps: []
  slots: [0, -1, 5]
[1] test.defsdump.DefsDumpSampleTag
  id: 7
  name: ""
  scale: NaN
  tileGroup: -1
  m_IsLive: false
  cost: null
  levelSwaps: null
  slots: null
[2] null
)");
}

TEST_F(DefsDumpTest, PrintsARecordThatIsNoListAndNestsTheItemsOfAListOfRecords) {
    const DumpResult result = dump({dataFile.string(), "DefsDumpSampleTag.settings"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find(R"(  levelSwaps: [2 items]
    [0] com.vexmoor.engine.vo.CostVO
      m_Type: 0
)"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("      m_TalismanRarity: 0\n    [1] 3\n  slots: null\n"), std::string::npos)
        << result.output;
}

TEST_F(DefsDumpTest, AnUnknownKeyOrFileFailsAndAMalformedCommandLinePrintsTheUsage) {
    DumpResult result = dump({dataFile.string(), "LevelTag.tagsArray"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "no such key: LevelTag.tagsArray\n");
    EXPECT_EQ(result.output, "");

    result = dump({(out.path() / "missing.sno").string(), "LevelTag.tagsArray"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("missing.sno"), std::string::npos) << result.errors;

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {dataFile.string()}, {dataFile.string(), "A.b", "C.d"}}) {
        result = dump(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.errors, defsdump::DefsDump::usage());
        EXPECT_EQ(result.errors.rfind("usage: defs_dump <datafile> <Catalogue.key>\n", 0), 0u) << result.errors;
    }
}

// A battle of a specific, an elemental and a dynamic entry over two beasts of
// three stages.
TEST_F(DefsDumpTest, ALineupPrintsSixPositionsTheSameForOneSeed) {
    content.write("data/lineup.json", R"({
        "MonsterRarityManager.s_RarityTags": {"$vector": "com.vexmoor.managers.vo.MonsterRarityTagVO",
            "items": [{"m_Id": 1, "m_Name": "common", "m_FirstGate": 0.1, "m_SecondGate": 0.2}]},
        "ElementManager.s_Elements": {"$vector": "com.vexmoor.managers.vo.ElementVO",
            "items": [{"m_Id": 1, "m_Name": "flame"}]},
        "MonsterManager.tagsArray": {"$vector": "com.vexmoor.engine.MonsterTag", "items": [
            {"id": 1, "name": "monster_1", "debugName": "Embercub", "rarityId": 1, "elementId": 1,
             "m_BreedingScarcity": 1, "statCoeffs": {"$vector": "Number", "items": [100, 100, 20, 100]},
             "m_Evos": {"$vector": "com.vexmoor.engine.vo.MonsterEvoVO", "items": [
                {"m_MaxLevel": 10}, {"m_MaxLevel": 20}, {"m_MaxLevel": 100}]}},
            {"id": 2, "name": "monster_2", "debugName": "Sproutle", "rarityId": 1, "elementId": 1,
             "m_BreedingScarcity": 2, "statCoeffs": {"$vector": "Number", "items": [90, 110, 22, 100]},
             "m_Evos": {"$vector": "com.vexmoor.engine.vo.MonsterEvoVO", "items": [
                {"m_MaxLevel": 15}, {"m_MaxLevel": 100}]}}]},
        "CampaignManager.m_BattleTags": {"$vector": "com.vexmoor.engine.CampaignBattleTag", "items": [
            {"id": 11, "m_SpawnInfo": {"$vector": "com.vexmoor.managers.SpawnInfoVO", "items": [
                {"m_SpawnType": 0, "m_MonsterId": 1, "m_MinLevel": 1, "m_MaxLevel": 30},
                {"m_SpawnType": 1, "m_RarityId": 1, "m_ElementId": 1, "m_MinLevel": 5, "m_MaxLevel": 25},
                {"m_SpawnType": 2, "m_MinLevel": 1, "m_MaxLevel": 3, "m_DynamicElements": {
                    "$vector": "com.vexmoor.managers.SpawnInfoDynamicElementVO", "items": [{"m_Op": 1}]}}]}}]}
    })");
    contentc::FileIo::writeBytes(
        dataFile, contentc::DataCompiler::encode(contentc::DataCompiler::buildTable(content.path()),
                                                 contentc::DataCompiler::scrambling()));
    const std::vector<std::string> arguments = {dataFile.string(), "--lineup", "11", "--seed", "7"};
    const DumpResult first = dump(arguments);
    const DumpResult second = dump(arguments);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(second.output, first.output);
    std::vector<std::string> lines;
    std::istringstream text(first.output);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u) << first.output;
    EXPECT_EQ(lines[0].rfind("0: 1 Embercub level ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" options "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("1: ", 0), 0u);
    // Without a player the dynamic entry yields nothing, and says so on the errors.
    for (size_t position = 2; position < 6; ++position)
        EXPECT_EQ(lines[position], std::to_string(position) + ": -");
    EXPECT_NE(first.errors.find("A player is required for kSpawnTypeDynamic"), std::string::npos)
        << first.errors;

    const DumpResult missing = dump({dataFile.string(), "--lineup", "12", "--seed", "7"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.errors, "no such battle: 12\n");
    EXPECT_EQ(dump({dataFile.string(), "--lineup", "x", "--seed", "7"}).status, 2);
}

// The top-level records of a dump, one text each.
std::vector<std::string> dumpedRecords(const std::string& output) {
    std::vector<std::string> records;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[", 0) == 0 || records.empty())
            records.emplace_back();
        records.back() += line + "\n";
    }
    return records;
}

TEST(DefsDumpBundled, ShowsTheHomeLevelAndABareTileWithTheirDefaults) {
    contentc::registerContentClasses();
    const std::filesystem::path content = vex::test::testDataFolder().parent_path().parent_path() / "content";
    const vex::test::TempDir out;
    const std::filesystem::path dataFile = out.path() / "globaldata.sno";
    contentc::FileIo::writeBytes(dataFile,
                                 contentc::DataCompiler::encode(contentc::DataCompiler::buildTable(content),
                                                                contentc::DataCompiler::scrambling()));
    const auto dumpKey = [&dataFile](const std::string& key) {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = defsdump::DefsDump::run({dataFile.string(), key}, output, errors);
        return status == 0 ? dumpedRecords(output.str()) : std::vector<std::string>();
    };
    const std::vector<std::string> levels = dumpKey("LevelTag.tagsArray");
    const std::vector<std::string> tiles = dumpKey("TileTag.allTags");
    if (levels.empty() && tiles.empty())
        GTEST_SKIP() << "the bundled content has no levels or tiles yet";

    const auto hasRecord = [](const std::vector<std::string>& records, std::vector<std::string> lines) {
        return std::any_of(records.begin(), records.end(), [&lines](const std::string& record) {
            return std::all_of(lines.begin(), lines.end(), [&record](const std::string& line) {
                return record.find(line) != std::string::npos;
            });
        });
    };
    EXPECT_TRUE(hasRecord(levels, {"\n  id: 244\n", "\n  m_IsLive: true\n", "\n  levelSwaps: []\n"}));
    EXPECT_TRUE(hasRecord(tiles, {"\n  scale: NaN\n", "\n  tileGroup: -1\n"}));
}

} // namespace
