#include "defs_dump/DefsDump.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"

#include "engine/vo/CostVO.h"
#include "managers/loader/SnoVO.h"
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
        EXPECT_EQ(result.errors, "usage: defs_dump <datafile> <Catalogue.key>\n");
    }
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
