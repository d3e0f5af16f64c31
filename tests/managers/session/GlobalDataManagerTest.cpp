/*
 * Tests the global data table: reading it from bytes, loading it from a patch or the packaged
 * file, and deciding which patch locations are accepted. The loading tests write a package or
 * script a server reply, call init, run frames and then read a marker key that tells which source
 * filled the table. An accepted patch is tried first and the packaged file after it. Only when the
 * packaged file fails too does an alert appear, and its button starts the load over. The manager
 * is static, so loops over several cases reset it between them.
 */
#include "managers/session/GlobalDataManager.h"

#include "managers/DataFileFixture.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "managers/session/SessionServices.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "support/DeflateBomb.h"
#include "support/HeapPeak.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using managers::GlobalDataManager;

// The path in use while no patch is set, and the one a failed patch falls back to.
constexpr const char* kPackaged = "xml/globaldataios.sno";

// Builds a table with just a marker in it. loadedSource reads the marker back, so "package" or
// "patch" shows which file was used.
rt::Value tableNamed(std::string_view name) {
    auto table = rt::Object::create();
    table->set("Source.name", std::string(name));
    return rt::Value(table);
}

void readTable(const rt::Value& table) {
    rt::ByteArray bytes;
    bytes.writeObject(table);
    // Writing leaves the position at the end of the bytes, so it goes back to 0 before they are
    // read.
    bytes.setPosition(0);
    GlobalDataManager::readByteArray(bytes);
}

class GlobalDataManagerTest : public vex::test::DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        managers::SnoAssetManager::init();
        // Gives the failure alert a known text for the tests to compare.
        services->texts["downloadServerFail"] = "Server error.";
    }
    // The game server serves the data files ("/xml/" paths).
    std::string serverUrl(std::string_view path) const {
        return game::Globals::SERVER_ROOT_DEV_PATH + "assets/" + std::string(path);
    }
    std::string loadedSource() const { return GlobalDataManager::getData("Source.name").toString(); }
    // init only begins the load. The three frames let it settle, including the move from a failed
    // patch to the packaged file.
    void initAndLoad() {
        GlobalDataManager::init();
        frameAndUpdate(3);
    }
    // Counts requests whose URL matches exactly, which shows whether a file was asked for again.
    int requestsFor(std::string_view url) const {
        int count = 0;
        for (const rt::HttpRequest& request : fake->requests())
            count += request.url == url ? 1 : 0;
        return count;
    }
};

// ---- the table --------------------------------------------------------------------------------

TEST_F(GlobalDataManagerTest, LookupsBeforeReadingForMissingKeysAndAfterCleanup) {
    // Before a table is read, a lookup gives a nullish value instead of failing, and so does the
    // empty key.
    EXPECT_TRUE(GlobalDataManager::getData("ElementManager.s_Elements").isNullish());
    EXPECT_TRUE(GlobalDataManager::getData("").isNullish());

    auto table = rt::Object::create();
    table->set("ElementManager.s_Elements", 5);
    table->set("TipsManager.tips", rt::Value::null());
    readTable(rt::Value(table));
    ASSERT_TRUE(GlobalDataManager::inited());
    EXPECT_EQ(GlobalDataManager::getData("ElementManager.s_Elements"), rt::Value(5));
    // A stored null has to come back as null itself, while a missing key only has to be nullish.
    EXPECT_TRUE(GlobalDataManager::getData("TipsManager.tips").isNull());
    EXPECT_TRUE(GlobalDataManager::getData("elementmanager.s_elements").isNullish())
        << "keys keep their case";
    EXPECT_TRUE(GlobalDataManager::getData("Macro.s_AllTags").isNullish());

    // setData can add a key that the table did not have when it was read.
    GlobalDataManager::setData("Macro.s_AllTags", rt::Value("tags"));
    EXPECT_EQ(GlobalDataManager::getData("Macro.s_AllTags"), rt::Value("tags"));

    GlobalDataManager::cleanup();
    EXPECT_TRUE(GlobalDataManager::getData("ElementManager.s_Elements").isNullish());
    // cleanup drops the entries but leaves inited true, so a start-up step that asks inited still
    // counts as done.
    EXPECT_TRUE(GlobalDataManager::inited());
}

TEST_F(GlobalDataManagerTest, ReadingRegistersTheRecordAliasesFirst) {
    using engine::vo::FilenameTagVO;
    // The alias is needed already for writing, so that the bytes name the record's class.
    FilenameTagVO::registerClassAliases();
    auto tag = std::make_shared<FilenameTagVO>();
    tag->_filename = "ui/icon.png";
    auto records = rt::VectorObject::create(FilenameTagVO::kAlias);
    records->items().push_back(rt::Value(tag));
    auto table = rt::Object::create();
    table->set("UIManager.s_ImageAssetList", records);
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    // With the aliases gone, the record can come back as a FilenameTagVO only if readByteArray
    // registers them before it decodes.
    rt::ClassRegistry::instance().clearAliases();

    GlobalDataManager::readByteArray(bytes);
    const auto read = GlobalDataManager::getData("UIManager.s_ImageAssetList").as<rt::VectorObject>();
    ASSERT_TRUE(read);
    const auto restored = read->items().at(0).as<FilenameTagVO>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->_filename, "ui/icon.png");
}

TEST_F(GlobalDataManagerTest, AValueThatIsNotATableIsRefused) {
    // The table is a plain object: a number, an array or a record is not one.
    auto record = std::make_shared<engine::vo::FilenameTagVO>();
    record->_filename = "ui/icon.png";
    // The bytes are well formed in all three cases, so the refusal depends on the kind of value
    // and not on damaged data.
    for (const rt::Value& value : {rt::Value(12), rt::Value(rt::Array::of({rt::Value(1)})), rt::Value(record)}) {
        rt::ByteArray bytes;
        bytes.writeObject(value);
        bytes.setPosition(0);
        EXPECT_THROW(GlobalDataManager::readByteArray(bytes), rt::DecodeError) << rt::getQualifiedClassName(value);
        // A refused value must not count as loaded, otherwise start-up would go on without a
        // table.
        EXPECT_FALSE(GlobalDataManager::inited());
    }
}

// ---- loading ----------------------------------------------------------------------------------

TEST_F(GlobalDataManagerTest, InitReadsThePackagedFile) {
    writePackage(kPackaged, vex::test::makeSno(tableNamed("package")));
    initAndLoad();
    ASSERT_TRUE(GlobalDataManager::inited());
    EXPECT_EQ(loadedSource(), "package");
    EXPECT_TRUE(hasLog("loading globalData: xml/globaldataios.sno"));
}

TEST_F(GlobalDataManagerTest, APatchIsReadInsteadOfThePackagedFileAndCached) {
    writePackage(kPackaged, vex::test::makeSno(tableNamed("package")));
    const char* patch = "xml/globalDataPatch_12.sno";
    fake->reply(serverUrl(patch), rt::FakeHttpReply::ok(vex::test::makeSno(tableNamed("patch"))));
    // Installing nullptr brings in the default services, which hand the patch on to
    // GlobalDataManager, so the patch takes the same way as in a session start.
    managers::SessionServices::install(nullptr);
    managers::SessionServices::get().setGlobalDataFile(patch);
    initAndLoad();
    ASSERT_TRUE(GlobalDataManager::inited());
    EXPECT_EQ(loadedSource(), "patch");
    // The marker alone would not show whether the packaged file had been read first and then
    // replaced; the absent log line does.
    EXPECT_FALSE(hasLog("loading globalData: xml/globaldataios.sno"));
    EXPECT_TRUE(std::filesystem::exists(cachePath(patch)));
}

TEST_F(GlobalDataManagerTest, AFailedPatchGivesWayToThePackagedFile) {
    writePackage(kPackaged, vex::test::makeSno(tableNamed("package")));
    struct Case {
        const char* patch;
        rt::FakeHttpReply reply;
    };
    // A patch can fail in the request, in its bytes, or in its content: the last one is a
    // well-formed file that holds a number instead of a table.
    const Case cases[] = {
        {"xml/globalDataPatch_404.sno", rt::FakeHttpReply::withStatus(404)},
        {"xml/globalDataPatch_bad.sno", rt::FakeHttpReply::ok("not a data file")},
        {"xml/globalDataPatch_list.sno", rt::FakeHttpReply::ok(vex::test::makeSno(rt::Value(3)))},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.patch);
        // Without the reset, inited would still be true from the case before and the checks would
        // pass without a new load.
        GlobalDataManager::reset();
        fake->reply(serverUrl(test.patch), test.reply);
        ASSERT_TRUE(GlobalDataManager::setGlobalDataFile(test.patch));
        initAndLoad();
        ASSERT_TRUE(GlobalDataManager::inited());
        EXPECT_EQ(loadedSource(), "package");
        EXPECT_TRUE(hasLog(std::string("GlobalDataManager: data file ") + test.patch + " failed"));
    }
    // A failed patch is only logged. The player sees nothing as long as the packaged file loads.
    EXPECT_TRUE(services->alerts.empty());
}

TEST_F(GlobalDataManagerTest, AFailedPackagedFileIsShownAndRetriedFromTheStart) {
    const char* patch = "xml/globalDataPatch_5.sno";
    ASSERT_TRUE(GlobalDataManager::setGlobalDataFile(patch));
    // The 404 is given once, so the reply set before the button press can answer the second
    // request.
    fake->reply(serverUrl(patch), rt::FakeHttpReply::withStatus(404), rt::FakeHttpTransport::Repeat::Once);
    writePackage(kPackaged, "damaged");
    initAndLoad();
    EXPECT_FALSE(GlobalDataManager::inited());
    ASSERT_EQ(services->alerts.size(), 1u);
    EXPECT_EQ(services->alerts[0].message, "Server error.");

    // Nothing more happens until the player presses the button; then the patch is asked for again.
    frameAndUpdate(3);
    EXPECT_EQ(services->alerts.size(), 1u);
    EXPECT_EQ(requestsFor(serverUrl(patch)), 1);
    fake->reply(serverUrl(patch), rt::FakeHttpReply::ok(vex::test::makeSno(tableNamed("patch"))));
    // The retry begins with the patch again, not with the packaged file that failed last, so the
    // expected marker is "patch".
    services->pressLastAlert();
    frameAndUpdate(3);
    ASSERT_TRUE(GlobalDataManager::inited());
    EXPECT_EQ(loadedSource(), "patch");
    EXPECT_EQ(services->alerts.size(), 1u);
}

TEST_F(GlobalDataManagerTest, AMissingPackagedFileIsShownAndTheRetryCanSucceed) {
    // No package has been written yet, and the 404 makes sure that the server does not supply the
    // file either.
    fake->reply(serverUrl(kPackaged), rt::FakeHttpReply::withStatus(404),
                rt::FakeHttpTransport::Repeat::Once);
    initAndLoad();
    ASSERT_EQ(services->alerts.size(), 1u);
    EXPECT_FALSE(GlobalDataManager::inited());
    writePackage(kPackaged, vex::test::makeSno(tableNamed("package")));
    services->pressLastAlert();
    frameAndUpdate(3);
    ASSERT_TRUE(GlobalDataManager::inited());
    EXPECT_EQ(loadedSource(), "package");
}

TEST_F(GlobalDataManagerTest, ADataFileThatInflatesPastTheCapFailsSmallAndShowsTheRetryAlert) {
    // About 1 MB that inflates to 1 GiB of zeros.
    rt::ByteArray bomb;
    bomb.bytes() = vex::test::deflateBomb(uint64_t(1) << 30);
    // The file itself has to be small, so that a large growth measured below can only come from
    // unpacking it.
    ASSERT_LT(bomb.length(), 1100000u);
    vex::test::scrambleForTest(bomb);
    writePackage(kPackaged, std::string(bomb.bytes().begin(), bomb.bytes().end()));
    // Swapping with an empty vector gives this copy back before the measurement; clear would keep
    // its capacity.
    std::vector<uint8_t>().swap(bomb.bytes());

    // The result is empty where the heap cannot be measured, and the limit is then not checked.
    const std::optional<size_t> growth = vex::test::peakHeapGrowth([this] { initAndLoad(); });
    EXPECT_FALSE(GlobalDataManager::inited());
    ASSERT_EQ(services->alerts.size(), 1u);
    EXPECT_EQ(services->alerts[0].message, "Server error.");
    EXPECT_TRUE(hasLog("does not unpack"));
    if (growth) {
        // 100 << 20 is 100 MiB, about a tenth of the 1 GiB the file would inflate to, so unpacking
        // has to stop early.
        EXPECT_LT(*growth, size_t(100) << 20);
    }
}

// ---- where a patch may come from ------------------------------------------------------------------

TEST_F(GlobalDataManagerTest, PatchLocationsAreRelativePathsOrUnderTheContentOrGameServer) {
    // Pairs a location with whether it is accepted. Scheme and host have to match in full: https
    // is refused where http is accepted, and cdn.test.evil.test is refused although it begins with
    // an accepted host. A location that ends in a slash names no file, and a ".." part is refused
    // even under an accepted server.
    const std::pair<const char*, bool> cases[] = {
        {"xml/globalDataPatch_3.sno", true},
        {"xml/globalDataPatch_3.sno?v=2", true},
        {"http://cdn.test/assets/xml/globalDataPatch_3.sno", true},
        {"http://game.test/b/assets/xml/globalDataPatch_3.sno", true},
        {"http://game.test/other/globalDataPatch_3.sno", true},
        {"", false},
        {"xml/", false},
        {"http://cdn.test/", false},
        {"http://cdn.test", false},
        {"http://evil.test/globalDataPatch_3.sno", false},
        {"http://cdn.test.evil.test/globalDataPatch_3.sno", false},
        {"https://cdn.test/assets/xml/globalDataPatch_3.sno", false},
        {"http://cdn.test/assets/../../etc/passwd", false},
        {"../globalDataPatch_3.sno", false},
        {"xml/../../globalDataPatch_3.sno", false},
        {"/etc/passwd", false},
        {"file:///etc/passwd", false},
        {"ftp://cdn.test/assets/p.sno", false},
        {"C:\\data\\p.sno", false},
        {"xml/patch 3.sno", false},
        {"xml/patch\n.sno", false},
        {"httpcache/p.sno", false},
    };
    for (const auto& [location, isAccepted] : cases) {
        // The reset drops the location accepted before, so that a refused one is compared with the
        // packaged path.
        GlobalDataManager::reset();
        EXPECT_EQ(GlobalDataManager::setGlobalDataFile(location), isAccepted) << location;
        // An accepted location comes back unchanged, including a query such as ?v=2. A refused
        // one, such as "xml/", leaves the packaged path in use.
        EXPECT_EQ(GlobalDataManager::globalDataAssetPath(), isAccepted ? location : kPackaged) << location;
    }
    EXPECT_TRUE(hasLog(
        "GlobalDataManager: ignoring the data file location \"http://evil.test/globalDataPatch_3.sno\""));
}

TEST_F(GlobalDataManagerTest, TheSessionStartsPatchReachesTheTableThroughTheDefaultServices) {
    managers::SessionServices::install(nullptr);
    managers::SessionServices::get().setGlobalDataFile("http://evil.test/p.sno");
    EXPECT_EQ(GlobalDataManager::globalDataAssetPath(), kPackaged);
    // The refused location before this does not stop a later valid one from being taken.
    managers::SessionServices::get().setGlobalDataFile("xml/globalDataPatch_9.sno");
    EXPECT_EQ(GlobalDataManager::globalDataAssetPath(), "xml/globalDataPatch_9.sno");
}

} // namespace
