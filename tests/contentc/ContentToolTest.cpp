/*
 * Runs the contentc commands through ContentTool::run and checks their exit status, messages and
 * output files. Most tests write a small source folder, run a command into a separate output
 * folder, then read the result back with the dump command or the library's own readers. The
 * commands run inside the test process, so they share its class registry and Config: aliases must
 * be registered before a build that names them, and a changed setting has to be put back.
 */
#include "contentc/ContentTool.h"

#include "contentc/CdnBuilder.h"
#include "contentc/ContentError.h"
#include "contentc/ContentTestRecord.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "contentc/Stash.h"

#include "art/SymbolTable.h"
#include "formats/utils/ChecksumUtil.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/app/Config.h"
#include "rt/image/ImageDecoder.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

namespace {

using contentc::ContentTool;
using contentc::FileIo;
using contentc::Stash;
using testing::HasSubstr;

// What one run left behind. The status is 0 for success, 1 for faulty content or files and 2 for a
// malformed command line.
struct RunResult {
    int status = 0;
    std::string output;
    std::string errors;
};

class ContentToolTest : public testing::Test {
protected:
    // Runs before each test of the fixture, so the same aliases are registered many times over and
    // registration has to allow that.
    void SetUp() override { contentc::test::registerContentTestClasses(); }

    // The tool writes to the two streams it is handed, so text and errors are captured apart
    // without starting a process.
    static RunResult run(const std::vector<std::string>& arguments) {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = ContentTool::run(arguments, output, errors);
        return {status, output.str(), errors.str()};
    }

    static std::filesystem::path fixture() { return vex::test::testDataFolder() / "contentc" / "basic"; }

    // Builds the fixture's data file into `out` and returns its path.
    static std::filesystem::path buildData(const std::filesystem::path& content,
                                           const std::filesystem::path& out) {
        // A failed build is recorded but does not stop the test, since ASSERT cannot be used in a
        // function that returns a value. The returned path may then name a file that was never
        // written.
        const RunResult result = run({"data", content.string(), "-o", out.string()});
        EXPECT_EQ(result.status, 0) << result.errors;
        return out / contentc::DataCompiler::kDataFilePath;
    }

    // Prints a file with the dump command and parses the text as JSON. Extra arguments go after
    // the file name. If the command fails and prints nothing, the parse throws and ends the test.
    static nlohmann::json dump(const std::filesystem::path& file, std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {"dump", file.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.errors;
        return nlohmann::json::parse(result.output);
    }
};

TEST_F(ContentToolTest, DumpOfACompiledFixturePrintsItsDataSourcesBack) {
    const vex::test::TempDir out;
    const nlohmann::json dumped = dump(buildData(fixture(), out.path()));

    // Both source files are merged into one object by their top-level keys, to match the single
    // table that the compiler makes of them.
    nlohmann::json sources = nlohmann::json::object();
    for (const char* file : {"records.json", "tables.json"}) {
        const std::vector<uint8_t> bytes = FileIo::readBytes(fixture() / "data" / file);
        sources.update(nlohmann::json::parse(bytes.begin(), bytes.end()));
    }
    nlohmann::json withoutTexts = dumped;
    // These two tables are made from the texts folder, not from data, so they are taken out before
    // the comparison with the data sources.
    withoutTexts.erase("LocalizationManager.messages");
    withoutTexts.erase("LocalizationManager.dialogs");
    EXPECT_EQ(withoutTexts, sources) << withoutTexts.dump(2);
}

TEST_F(ContentToolTest, TextsBecomeMessageAndDialogTablesByCleanKeyInLanguageOrder) {
    const vex::test::TempDir out;
    const std::filesystem::path data = buildData(fixture(), out.path());

    // The key is passed here as a separate argument and for the dialogs below as --key=name, so
    // both spellings are covered.
    const nlohmann::json messages = dump(data, {"--key", "LocalizationManager.messages"});
    // Each key has seven slots, one for each language, with English first and French second. A
    // language without a translation keeps its slot as an empty text, so the positions stay the
    // same for every key.
    const nlohmann::json expectedMessages = nlohmann::json::parse(R"({"$dictionary": {
        "lost_connection": ["Lost connection!", "Connexion perdue !", "", "", "", "", ""],
        "timeleft": ["Time Left:", "", "", "", "", "", ""]}})");
    EXPECT_EQ(messages, expectedMessages);

    const nlohmann::json dialogs = dump(data, {"--key=LocalizationManager.dialogs"});
    // A dialog is an array with no numbered items whose parts hang on it as named members. Each
    // part has the same seven slots as a message.
    const nlohmann::json expectedDialogs = nlohmann::json::parse(R"({"$dictionary": {"quit_game": {
        "$array": [], "named": {
            "header": ["Quit?", "", "", "", "", "", ""],
            "body": ["Leave Driftholm now?", "Quitter Driftholm ?", "", "", "", "", ""],
            "button1": ["Yes", "Oui", "", "", "", "", ""],
            "button2": ["No", "", "", "", "", "", ""]}}}})");
    EXPECT_EQ(dialogs, expectedDialogs);
}

TEST_F(ContentToolTest, TheSameSourcesGiveTheSameBytes) {
    const vex::test::TempDir first;
    const vex::test::TempDir second;
    // The builds go to two different folders, so the second cannot simply find the file of the
    // first.
    const std::vector<uint8_t> one = FileIo::readBytes(buildData(fixture(), first.path()));
    const std::vector<uint8_t> two = FileIo::readBytes(buildData(fixture(), second.path()));
    EXPECT_EQ(one, two);
    // Scrambled: the raw DEFLATE stream is not readable as it stands.
    const managers::loader::SnoVO other(0x13572468, 64, 192);
    // Decoding with parameters other than those used for encoding must end in a ContentError, not
    // in a table of wrong values.
    EXPECT_THROW(contentc::DataCompiler::decode(one, other), contentc::ContentError);
}

TEST_F(ContentToolTest, KeysAreSortedWhateverTheFileTheyComeFrom) {
    const vex::test::TempDir content;
    // Zeta stands before Alpha in this file and Middle comes from the other one, so neither the
    // order within a file nor the order of the files gives the expected result.
    content.write("data/a.json", R"({"Zeta.last": 1, "Alpha.first": 2})");
    content.write("data/b.json", R"({"Middle.one": 3})");
    const vex::test::TempDir out;
    // The raw text is searched instead of using the dump helper. A parsed nlohmann::json object
    // keeps its keys sorted, which would hide the order in which they were printed.
    const std::string text = run({"dump", buildData(content.path(), out.path()).string()}).output;
    EXPECT_LT(text.find("Alpha.first"), text.find("Middle.one"));
    EXPECT_LT(text.find("Middle.one"), text.find("Zeta.last"));
}

// Runs the data command on one small faulty source after another. Every case must exit with 1,
// name the place of the fault and leave no data file.
TEST_F(ContentToolTest, FaultySourcesFailNamingTheFileAndKey) {
    struct Case {
        // Maps a path to its text. Cases with two files rely on the compiler to decide which one
        // came first, as in "given again (first in data/a.json)".
        std::map<std::string, std::string> files;
        std::vector<std::string> expected;
    };
    // The opening of a record object, deliberately left without its closing brace. The cases add
    // fields and the braces after it, which is why their texts seem to close one brace too many.
    const std::string record =
        std::string(R"({"$class": ")") + contentc::test::ContentTestRecord::kAlias + "\"";
    // The number cases sit at the limits of a double. 1e400 is above its largest value, about
    // 1.8e308. 9007199254740993 is 2^53 + 1 and would be rounded to 9007199254740992.
    // 18446744073709551616 is 2^64, the first whole number that no longer fits 64 bits, while the
    // same kind of digits inside quotes are a text and raise no fault. In a $dictionary, the keys
    // 1 and 1.0 count as the same.
    const std::vector<Case> cases = {
        {{{"data/a.json", R"({"A.b": )"}}, {"data/a.json", "malformed JSON"}},
        {{{"data/a.json", R"({"A.b": 1, "A.b": 2})"}}, {"data/a.json", "\"A.b\" is given twice"}},
        {{{"data/a.json", R"({"A.b": {"x": 1, "x": 2}})"}}, {"data/a.json", "\"x\" is given twice"}},
        {{{"data/a.json", R"({"A.b": 1})"}, {"data/b.json", R"({"A.b": 2})"}},
         {"data/b.json", "\"A.b\" is given again (first in data/a.json)"}},
        {{{"data/a.json", R"({"A.b": 1e400})"}}, {"data/a.json: A.b", "too large for a double"}},
        {{{"data/a.json", R"({"A.b": {"c": [1, 2, -1e999]}})"}}, {"data/a.json: A.b.c[2]", "too large"}},
        {{{"data/a.json", R"({"A.b": 9007199254740993})"}}, {"data/a.json: A.b", "would lose digits"}},
        {{{"data/a.json", R"({"A.b": [-9007199254740993]})"}}, {"data/a.json: A.b[0]", "would lose digits"}},
        // Beyond 64 bits the parser gives a rounded float: the literal still says whole.
        {{{"data/a.json", R"({"A.b": 18446744073709551617})"}},
         {"data/a.json: A.b: 18446744073709551617", "is beyond 2^53"}},
        {{{"data/a.json", R"({"A.b": {"c": [1, -123456789012345678901234567890]}})"}},
         {"data/a.json: A.b.c[1]: -123456789012345678901234567890", "is beyond 2^53"}},
        {{{"data/a.json", R"({"A.b": {"s": "18446744073709551617", "n": 18446744073709551616}})"}},
         {"data/a.json: A.b.n", "is beyond 2^53"}},
        {{{"data/a.json", R"({"Settings": 1})"}}, {"data/a.json", "\"Settings\" is not \"Class.field\""}},
        {{{"data/a.json", R"({"A.b.c": 1})"}}, {"data/a.json", "\"A.b.c\" is not \"Class.field\""}},
        {{{"data/a.json", R"([1, 2])"}}, {"data/a.json", "\"Class.field\""}},
        {{{"data/a.json", R"({"A.b": {"$class": "no.such.Record"}})"}},
         {"data/a.json: A.b", "unknown class alias \"no.such.Record\""}},
        {{{"data/a.json", R"({"A.b": {"$vector": "no.such.Record", "items": []}})"}},
         {"data/a.json: A.b", "unknown class alias \"no.such.Record\""}},
        {{{"data/a.json", R"({"A.b": )" + record + R"(, "m_Nope": 1}})"}},
         {"data/a.json: A.b.m_Nope", "has no field \"m_Nope\""}},
        {{{"data/a.json",
           R"({"A.b": {"$vector": "test.contentc.ContentTestRecord", "items": [{}, {"m_Nope": 1}]}})"}},
         {"data/a.json: A.b.items[1].m_Nope", "has no field \"m_Nope\""}},
        {{{"data/a.json", R"({"A.b": [1, )" + record + R"(, "m_Child": )" + record + R"(, "m_Nope": 1}}]})"}},
         {"data/a.json: A.b[1].m_Child.m_Nope", "has no field \"m_Nope\""}},
        {{{"data/a.json", R"({"A.b": )" + record + R"(, "m_Id": "seven"}})"}},
         {"data/a.json: A.b.m_Id", "takes a whole number of 32 bits, not a text"}},
        {{{"data/a.json", R"({"A.b": )" + record + R"(, "m_Count": -1}})"}},
         {"A.b.m_Count", "from 0 to 4294967295"}},
        {{{"data/a.json", R"({"A.b": )" + record + R"(, "label": "x"}})"}}, {"A.b.label", "is read-only"}},
        {{{"data/a.json",
           R"({"A.b": )" + record + R"(, "m_Child": {"$class": "test.contentc.ContentTestOtherRecord"}}})"}},
         {"A.b.m_Child", "cannot hold test.contentc::ContentTestOtherRecord"}},
        {{{"data/a.json",
           R"({"A.b": {"$vector": "test.contentc.ContentTestRecord", "items": [{"$class": "test.contentc.ContentTestOtherRecord"}]}})"}},
         {"A.b.items[0]", "cannot hold"}},
        {{{"data/a.json", R"({"A.b": {"$vector": "int", "items": [1.5]}})"}},
         {"A.b.items[0]", "does not fit"}},
        {{{"data/a.json", R"({"A.b": {"$klass": "x"}})"}},
         {"data/a.json: A.b", "unknown directive \"$klass\""}},
        {{{"data/a.json", R"({"A.b": {"$dictionary": [[1, 2], [1.0, 3]]}})"}}, {"A.b[1]", "given twice"}},
        {{{"texts/xx.json", R"({"messages": {}})"}}, {"texts/xx.json", "not a language"}},
        {{{"texts/en.json", R"({"messages": {"Lost Connection": "a", "lost_connection ": "b"}})"}},
         {"texts/en.json", "has the same key \"lost_connection\""}},
        // Keys are cleaned by the client's rule: a trailing no-break space goes too.
        {{{"texts/en.json", "{\"messages\": {\"a\": \"x\", \"A\xc2\xa0\": \"y\"}}"}},
         {"texts/en.json", "has the same key \"a\""}},
        {{{"texts/en.json", R"({"messages": {"a": 1}})"}},
         {"texts/en.json: message \"a\"", "must be a text"}},
        {{{"texts/en.json", R"({"dialogs": {"d": {"title": "x"}}})"}},
         {"texts/en.json: dialog \"d\"", "\"title\""}},
        {{{"texts/en.json", R"({"labels": {}})"}}, {"texts/en.json", "unknown key \"labels\""}},
        {{{"texts/en.json", R"({"messages": {}})"},
          {"data/a.json", R"({"LocalizationManager.messages": 1})"}},
         {"texts", "\"LocalizationManager.messages\" is given again (first in data/a.json)"}},
    };
    for (const Case& test : cases) {
        // Every case gets its own source and output folder, so no file from an earlier case can
        // cause the fault or stand in for the data file.
        const vex::test::TempDir content;
        for (const auto& [path, text] : test.files)
            content.write(path, text);
        const vex::test::TempDir out;
        const RunResult result = run({"data", content.path().string(), "-o", out.path().string()});
        // The text of the first file is added to a failure, because the loop gives no other sign
        // of which case it was in.
        EXPECT_EQ(result.status, 1) << test.files.begin()->second;
        for (const std::string& part : test.expected)
            EXPECT_THAT(result.errors, HasSubstr(part)) << test.files.begin()->second;
        // The fault has to be found before anything is written, so that a failed build cannot be
        // mistaken for a finished one.
        EXPECT_FALSE(std::filesystem::exists(out.path() / contentc::DataCompiler::kDataFilePath));
    }
}

TEST_F(ContentToolTest, AnAliasWhoseClassIsNotBuiltYetCompilesAsADynamicObjectKeepingIt) {
    // Must come before the search below, which looks for aliases that still have no class after
    // all content classes are registered.
    contentc::registerContentClasses();
    std::string pending;
    for (const auto& row : managers::RegisterClassAliases::rows()) {
        // Takes the first row that has no class of its own, is neither String nor a name starting
        // with "Vector.", and is not known to the registry by another way.
        if (!row.classInfo && row.alias != "String" && row.alias.rfind("Vector.", 0) != 0 &&
            !rt::getClassByAlias(row.alias)) {
            pending = std::string(row.alias);
            break;
        }
    }
    // With a class for every alias there is nothing left to try, so the test is skipped and not
    // failed.
    if (pending.empty())
        GTEST_SKIP() << "every alias of the client's table has its class";
    // Braces holding pairs that start with a text become JSON objects, other lists become arrays.
    // The items of A.c are therefore one object without a $class, then a null.
    const nlohmann::json sources = {
        {"A.b", {{"$class", pending}, {"x", 1}, {"inner", {{"y", "z"}}}}},
        {"A.c", {{"$vector", pending}, {"items", {{{"y", 2}}, nullptr}}}},
    };
    const vex::test::TempDir content;
    content.write("data/a.json", sources.dump());
    const vex::test::TempDir out;
    const nlohmann::json dumped = dump(buildData(content.path(), out.path()));
    // The object named its alias in the source, so it comes back exactly as written, including the
    // inner object that has none.
    EXPECT_EQ(dumped["A.b"], sources["A.b"]);
    // Items of the vector's own alias come back naming it.
    EXPECT_EQ(dumped["A.c"],
              nlohmann::json({{"$vector", pending}, {"items", {{{"$class", pending}, {"y", 2}}, nullptr}}}));
}

TEST_F(ContentToolTest, DumpInflatesADataFileWithTheClientsCap) {
    const vex::test::TempDir out;
    auto table = rt::Object::create();
    // One letter repeated 200000 times deflates to very little but inflates to more than 200000
    // bytes, so a cap near that size can only be reached by the unpacked data.
    table->set("big", rt::Value(std::string(200000, 'x')));
    // The table is encoded directly, without source files, because only the reading side is tested
    // here.
    const std::vector<uint8_t> bytes = contentc::DataCompiler::encode(rt::Value(table), contentc::DataCompiler::scrambling());
    const std::filesystem::path file = out.path() / "big.sno";
    FileIo::writeBytes(file, bytes);
    const struct {
        const char* cap;
        int status;
    } cases[] = {{"1000", 1}, {"199999", 1}, {"1000000", 0}};
    // A cap of 199999 is one byte less than the text alone needs and must fail, while 1000000
    // leaves ample room.
    for (const auto& row : cases) {
        // The cap is set as text in the Config instance that the tool reads in this same process.
        rt::Config::instance().set("maxDataFileBytes", row.cap);
        const RunResult result = run({"dump", file.string()});
        EXPECT_EQ(result.status, row.status) << row.cap << ": " << result.errors;
        if (row.status != 0)
            EXPECT_THAT(result.errors, HasSubstr("does not unpack")) << row.cap;
    }
    // Puts the setting back for later tests. The checks in the loop are EXPECT and not ASSERT, so
    // a failed one does not return before this line.
    rt::Config::instance().unset("maxDataFileBytes");
}

TEST_F(ContentToolTest, DumpLeavesOutAnAccessorThatRepeatsADeclaredField) {
    contentc::registerContentClasses();
    const vex::test::TempDir content;
    // The source sets the declared field svValue. The class also offers the same number as
    // "value", and the dump must print it once, under the field's name.
    content.write("data/a.json", R"({"A.b": {"$class": "com.vexmoor.engine.vo.CostVO", "svValue": 2.5}})");
    const vex::test::TempDir out;
    const nlohmann::json cost = dump(buildData(content.path(), out.path()))["A.b"];
    EXPECT_EQ(cost["svValue"], 2.5);
    EXPECT_FALSE(cost.contains("value")) << cost.dump();
}

TEST_F(ContentToolTest, MalformedCommandLinesPrintTheUsage) {
    // The lists cover no command at all, a missing output or source folder, an unknown command, an
    // option the command does not take, a second source, and --key without its value.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"data", "content"},
                                                      {"data", "-o", "out"},
                                                      {"compile", "a", "-o", "b"},
                                                      {"dump", "a", "-o", "b"},
                                                      {"stash", "a", "b", "-o", "c"},
                                                      {"dump", "a", "--key"},
                                                      {"clips", "a"},
                                                      {"pictures", "a", "b", "-o", "c"}}) {
        const RunResult result = run(arguments);
        // Status 2 keeps a wrong command line apart from faulty content, which gives 1. The paths
        // here need not exist, since the arguments are refused first.
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.errors, HasSubstr("usage: contentc"));
    }
}

// Packs one file that deflates well, one that does not and an empty one, then reads each back
// through the table of contents and compares it with its source.
TEST_F(ContentToolTest, StashHoldsEveryFileAndDeflatesOnlyWhenItSavesATenth) {
    const vex::test::TempDir assets;
    std::string text;
    // Only seven different lines occur in 400, so this text deflates to a small part of its size.
    for (int line = 0; line < 400; ++line)
        text += "creature " + std::to_string(line % 7) + " hatches\n";
    std::string noise;
    // A fixed start value gives the same noise in every run, so whether the file is stored or
    // deflated cannot vary between runs.
    uint32_t state = 12345;
    for (int index = 0; index < 4096; ++index) {
        // The multiplication is meant to overflow: unsigned 32-bit arithmetic wraps around, which
        // is well defined in C++.
        state = state * 1103515245u + 12345u;
        // Uses the top byte, because the low bits of such a generator repeat after short periods
        // and could be compressed.
        noise.push_back(static_cast<char>(state >> 24));
    }
    assets.write("xml/globaldataios.sno", noise);
    assets.write("ui/text.txt", text);
    assets.write("empty.txt", "");
    // Names that start with a dot, files and folders alike, are left out of the stash, so three of
    // the five files written here remain.
    assets.write(".DS_Store", "skipped");
    assets.write(".svn/entries", "skipped");

    const vex::test::TempDir out;
    ASSERT_EQ(run({"stash", assets.path().string(), "-o", out.path().string()}).status, 0);
    const std::vector<uint8_t> stash = FileIo::readBytes(out.path() / Stash::kStashFile);
    const std::map<std::string, Stash::Entry> toc =
        Stash::readToc(FileIo::readBytes(out.path() / Stash::kTocFile));

    ASSERT_EQ(toc.size(), 3u);
    // Adds up the stored lengths to check that the files lie end to end. The map is walked in path
    // order: empty.txt takes no bytes, so ui/text.txt also starts at offset 0, and
    // xml/globaldataios.sno starts where that one ends.
    uint32_t expectedOffset = 0;
    for (const auto& [path, entry] : toc) {
        const std::vector<uint8_t> original = FileIo::readBytes(assets.path() / path);
        EXPECT_EQ(entry.offset, expectedOffset) << path;
        expectedOffset += entry.length;
        // readFile must undo the deflating where it was used, so the same comparison holds for
        // both kinds of entry.
        EXPECT_EQ(Stash::readFile(stash, entry), original) << path;
        // The checksum is taken over the original bytes and not over the deflated ones in the
        // stash.
        EXPECT_EQ(entry.crc, formats::utils::ChecksumUtil::CRC32(original)) << path;
    }
    // The last entry has to end exactly at the end of the stash, so no bytes are left that belong
    // to no file.
    EXPECT_EQ(expectedOffset, stash.size());
    EXPECT_TRUE(toc.at("ui/text.txt").isDeflated);
    EXPECT_LT(toc.at("ui/text.txt").length, text.size() / 4);
    EXPECT_FALSE(toc.at("xml/globaldataios.sno").isDeflated);
    EXPECT_FALSE(toc.at("empty.txt").isDeflated);

    // An entry is dumped as an array in which index 1 is the stored length and index 2 tells
    // whether it is deflated. The key is the file's path.
    const nlohmann::json dumped = dump(out.path() / Stash::kTocFile, {"--key", "ui/text.txt"});
    EXPECT_EQ(dumped[2], true);
    EXPECT_EQ(dumped[1], toc.at("ui/text.txt").length);
}

TEST_F(ContentToolTest, CdnFolderHoldsAssetsUnderPlainAndVersionedNamesTheDataFileAndTheNews) {
    const vex::test::TempDir out;
    const RunResult result = run({"cdn", fixture().string(), "-o", out.path().string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<uint8_t> icon = FileIo::readBytes(fixture() / "assets/ui/icon.png");
    EXPECT_EQ(FileIo::readBytes(out.path() / "assets/ui/icon.png"), icon);
    // The icon is given version 1500000, and its versioned copy must hold the same bytes as the
    // plain one.
    EXPECT_EQ(FileIo::readBytes(out.path() / "assets/ui/icon_1500000.png"), icon);
    // Compares the complete listing, so an extra file in the output fails the test as much as a
    // missing one.
    EXPECT_EQ(
        FileIo::listFiles(out.path()),
        (std::vector<std::string>{"assets/ui/icon.png", "assets/ui/icon_1500000.png",
                                  "assets/xml/globaldataios.sno", "fancyDailyNews/fancyDailyNews.json"}));
    const vex::test::TempDir data;
    // The cdn command must write the same data file as the data command does for these sources.
    EXPECT_EQ(FileIo::readBytes(out.path() / "assets/xml/globaldataios.sno"),
              FileIo::readBytes(buildData(fixture(), data.path())));
    EXPECT_EQ(FileIo::readBytes(out.path() / "fancyDailyNews/fancyDailyNews.json"),
              FileIo::readBytes(fixture() / "news/fancyDailyNews.json"));
}

TEST_F(ContentToolTest, CdnRefusesAVersionedFileItLacksAndNewsWithoutPanels) {
    struct Case {
        std::string path;
        std::string text;
        std::string expected;
    };
    // Each case writes one file and nothing else. The first two name versioned files, one that
    // does not exist and one whose path climbs out with "..", the third uses a list where a
    // dictionary is needed, and the last two have faulty news.
    for (const Case& test :
         {Case{"data/a.json",
               R"({"FilenameTagVO.filenameVersionLookup": {"$dictionary": {"ui/gone.png": 2000000}}})",
               "\"ui/gone.png\" is not in assets/"},
          Case{"data/a.json",
               R"({"FilenameTagVO.filenameVersionLookup": {"$dictionary": {"../x.png": 2000000}}})",
               "leaves the assets folder"},
          Case{"data/a.json", R"({"FilenameTagVO.filenameVersionLookup": [1]})", "must be a $dictionary"},
          Case{"news/fancyDailyNews.json", R"({"panel": []})", "\"panels\""},
          Case{"news/fancyDailyNews.json", R"({"panels": [{"imageWidth": 1e400}]})",
               "news/fancyDailyNews.json: panels[0].imageWidth: a number too large for a double"}}) {
        const vex::test::TempDir content;
        content.write(test.path, test.text);
        const vex::test::TempDir out;
        const RunResult result = run({"cdn", content.path().string(), "-o", out.path().string()});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.errors, HasSubstr(test.expected));
    }
}

TEST_F(ContentToolTest, StashAndCdnRefuseASymbolicLinkOutOfTheSourceFolder) {
    const vex::test::TempDir outside;
    outside.write("secret.txt", "not content");
    const vex::test::TempDir content;
    content.write("assets/ui/inner.png", "inner");
    // This link points to a file in the same assets folder, so it is content like any other and
    // gets its own entry under the link's name.
    std::filesystem::create_symlink(content.path() / "assets/ui/inner.png", content.path() / "assets/ui/alias.png");
    const vex::test::TempDir out;
    // A link that stays inside is followed.
    ASSERT_EQ(run({"stash", (content.path() / "assets").string(), "-o", out.path().string()}).status, 0);
    EXPECT_TRUE(Stash::readToc(FileIo::readBytes(out.path() / Stash::kTocFile)).contains("ui/alias.png"));

    std::filesystem::create_symlink(outside.path() / "secret.txt", content.path() / "assets/ui/leak.png");
    for (const std::string command : {"stash", "cdn"}) {
        // The stash command is given the assets folder itself, the cdn command the content folder
        // above it, yet both must name the link by its path ui/leak.png.
        const std::filesystem::path source = command == "stash" ? content.path() / "assets" : content.path();
        const RunResult result = run({command, source.string(), "-o", out.path().string()});
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_THAT(result.errors, HasSubstr("ui/leak.png: a symbolic link out of")) << command;
    }
    // The file link goes first, so that the linked folder made next is the only fault left for the
    // cdn command to find.
    std::filesystem::remove(content.path() / "assets/ui/leak.png");
    std::filesystem::create_directory_symlink(outside.path(), content.path() / "assets/elsewhere");
    // Asks for a versioned copy of a file that can only be reached through the linked folder, so
    // the lookup is tested as well as the walk over the assets.
    content.write("data/a.json", R"({"FilenameTagVO.filenameVersionLookup": {"$dictionary": {"elsewhere/secret.txt": 2000000}}})");
    const RunResult result = run({"cdn", content.path().string(), "-o", out.path().string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.errors, HasSubstr("elsewhere"));
    // Besides the error, the outside file must not have been copied under its versioned name.
    EXPECT_FALSE(std::filesystem::exists(out.path() / "assets/elsewhere/secret_2000000.txt"));
}

TEST(CdnBuilder, PutsTheVersionBeforeTheFirstDot) {
    struct Case {
        const char* path;
        double version;
        const char* expected;
    };
    // Only the first dot counts, so tree.big.png becomes tree_1778457.big.png and keeps both
    // endings. A name without a dot gets the version at its end. The version is a double but must
    // be printed whole, without decimals or an exponent.
    for (const Case& test : {Case{"ui/icon.png", 1500000, "ui/icon_1500000.png"},
                             Case{"tiles/tree.big.png", 1778457, "tiles/tree_1778457.big.png"},
                             Case{"sounds/intro", 1000000, "sounds/intro_1000000"}}) {
        EXPECT_EQ(contentc::CdnBuilder::versionedFilename(test.path, test.version), test.expected);
    }
}

// The repository's own content compiles, with every class it names registered.
TEST_F(ContentToolTest, BundledContentCompiles) {
    // The bundled records name the client's own classes, which the fixture's SetUp does not
    // register.
    contentc::registerContentClasses();
    const std::filesystem::path content = vex::test::testDataFolder().parent_path().parent_path() / "content";
    const vex::test::TempDir out;
    const RunResult result = run({"cdn", content.string(), "-o", out.path().string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    const nlohmann::json news =
        nlohmann::json::parse(FileIo::readBytes(out.path() / contentc::CdnBuilder::kNewsPath));
    // The count and the banner's version follow the bundled content, so they have to be changed
    // together with it.
    EXPECT_EQ(news["panels"].size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(out.path() / "assets/ui/news_banner_1500000.png"));
}

} // namespace

// The generated art's two commands: every folder holding symbols/ becomes the
// clip at its own path, rooted at the symbol its stem names; every picture
// recipe the PNG at its name. A clip without its root symbol, and a picture
// named out of the output folder, fail and write nothing.
TEST_F(ContentToolTest, GeneratedClipsAndPicturesLandAtTheirNames) {
    const vex::test::TempDir source;
    const vex::test::TempDir out;
    // The nested folders are not made beforehand, so writeBytes is relied on to create them.
    const auto write = [](const std::filesystem::path& path, const std::string& text) {
        FileIo::writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    };
    const std::string shape = R"({"kind": "shape", "path": "M0 0 L10 0 L10 10 Z", "fill": "#FF0000"})";
    write(source.path() / "clips" / "monsters" / "a_0_idle.anim" / "symbols" / "clip.json",
          R"([{"name": "a_0_idle", "frames": 12, "items": [)" + shape + "]}]");
    write(source.path() / "clips" / "fx" / "b.anim" / "symbols" / "clip.json",
          R"([{"name": "b", "items": [)" + shape + "]}]");
    RunResult result = run({"clips", (source.path() / "clips").string(), "-o", out.path().string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    // The root of each archive is the file name without .anim, so monsters/a_0_idle.anim has to
    // start at a_0_idle.
    for (const auto& [file, root] : {std::pair{"monsters/a_0_idle.anim", "a_0_idle"}, std::pair{"fx/b.anim", "b"}}) {
        const std::vector<uint8_t> bytes = FileIo::readBytes(out.path() / file);
        std::string error;
        const auto table = art::ArtArchive::read(bytes, file, error);
        ASSERT_TRUE(table) << error;
        EXPECT_EQ(table->root, root);
    }

    const vex::test::TempDir rootless;
    // This clip's stem is c_0_walk but its only symbol is called "other". It joins the two good
    // clips in the same source folder.
    write(source.path() / "clips" / "monsters" / "c_0_walk.anim" / "symbols" / "clip.json",
          R"([{"name": "other", "items": [)" + shape + "]}]");
    result = run({"clips", (source.path() / "clips").string(), "-o", rootless.path().string()});
    EXPECT_EQ(result.status, 1);
    // The good clip under monsters must be missing as well: one faulty clip keeps the whole run
    // from writing.
    EXPECT_FALSE(std::filesystem::exists(rootless.path() / "monsters"));

    // The slash in the name makes a folder, so this recipe ends up as hud/x_0_portrait.png. The
    // command is given the folder that contains pictures/, not pictures/ itself.
    write(source.path() / "pictures" / "pictures" / "hud.json",
          R"([{"name": "hud/x_0_portrait", "size": [8, 6], "sky": ["#102030"]}])");
    result = run({"pictures", (source.path() / "pictures").string(), "-o", out.path().string()});
    ASSERT_EQ(result.status, 0) << result.errors;
    // Decoding the PNG and reading its size shows that the file is a real picture of the 8 by 6
    // pixels asked for.
    const auto picture = rt::ImageDecoder::decodeFile(out.path() / "hud" / "x_0_portrait.png");
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.bitmap->width(), 8);
    EXPECT_EQ(picture.bitmap->height(), 6);

    const vex::test::TempDir escaped;
    // Replaces the earlier recipe file. The good picture stands first on purpose: a tool that
    // wrote pictures as it went would leave ok.png behind before it met the bad name.
    write(source.path() / "pictures" / "pictures" / "hud.json",
          R"([{"name": "ok", "size": [2, 2]}, {"name": "../../out", "size": [2, 2]}])");
    result = run({"pictures", (source.path() / "pictures").string(), "-o", (escaped.path() / "in").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.errors, HasSubstr("must be a path inside"));
    EXPECT_FALSE(std::filesystem::exists(escaped.path() / "in" / "ok.png"));
    EXPECT_FALSE(std::filesystem::exists(escaped.path() / "out.png"));
}
