/*
 * Checks how scrambled data files reach their callers: the asset loader reads a file from the
 * package or the server, then the bytes are unscrambled, inflated up to a size cap and handed over
 * rewound to the start. The scrambling parameters come from the configuration, and init must read
 * them before a file can be decrypted. Frames do the reading, while completions wait for the
 * loader's update, so tests run both. A file that fails at one of these steps ends in the error
 * callback, not in the completion.
 */
#include "managers/assets/SnoAssetManager.h"

#include "managers/DataFileFixture.h"

#include "engine/objects/vo/LoadArgumentsVO.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "support/DeflateBomb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using managers::AssetManager;
using managers::SnoAssetManager;
using managers::loader::LoadArgumentsVO;

// The payload used for good files. The keys hold a dot, yet each is a single flat key and not a
// path into nested objects.
rt::Value sampleTable() {
    auto table = rt::Object::create();
    table->set("Level.id", 244);
    table->set("Level.name", "home");
    return rt::Value(table);
}

// Gathers what a load reports: completions counts callback runs, values holds the decoded objects
// and failures the error event types.
class SnoAssetManagerTest : public vex::test::DataFileTest {
protected:
    // Loads `path`; the completion reads one AMF 3 value into `values`, the
    // error callback records the event type.
    int32_t load(std::string_view path) {
        auto args = LoadArgumentsVO::create(
            [this](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>&) {
                // The manager hands over rewound bytes, and readObject depends on that because it
                // reads from the current position.
                EXPECT_EQ(bytes->position(), 0u);
                // Counted before the decoding, so a completion still shows up if readObject
                // throws.
                ++completions;
                values.push_back(bytes->readObject());
            },
            [this](rt::Event& event) { failures.push_back(event.type()); });
        return SnoAssetManager::load(path, args);
    }

    int completions = 0;
    std::vector<rt::Value> values;
    std::vector<std::string> failures;
};

TEST_F(SnoAssetManagerTest, InitReadsTheScramblingParametersFromTheBuildRecord) {
    // The settings are strings and come out as integers, the negative seed included. They are set
    // before init because that is when they are read.
    rt::Config::instance().set("scrambleSeed", "-7");
    rt::Config::instance().set("scrambleRun", "6");
    rt::Config::instance().set("scrambleGap", "2");
    EXPECT_FALSE(SnoAssetManager::inited());
    SnoAssetManager::init();
    ASSERT_TRUE(SnoAssetManager::inited());
    EXPECT_EQ(SnoAssetManager::getSnoObject()->seed(), -7);
    EXPECT_EQ(SnoAssetManager::getSnoObject()->numEncode(), 6);
    EXPECT_EQ(SnoAssetManager::getSnoObject()->offset(), 2);
}

TEST_F(SnoAssetManagerTest, APackagedFileArrivesUnscrambledAndInflatedWithItsParameters) {
    SnoAssetManager::init();
    writePackage("levels/level244.sno", vex::test::makeSno(sampleTable()));
    std::vector<rt::Value> received;
    // loadSimple takes the completion and its parameters directly, without a request object or an
    // error callback.
    const int32_t key =
        SnoAssetManager::loadSimple("levels/level244.sno",
                                    [&](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>& params) {
                                        EXPECT_EQ(bytes->position(), 0u);
                                        // The decoded object is stored first and the parameters
                                        // after it, which gives three entries: the table, 7 and
                                        // "seven".
                                        received.push_back(bytes->readObject());
                                        received.insert(received.end(), params.begin(), params.end());
                                    },
                                    {rt::Value(7), rt::Value("seven")});
    EXPECT_NE(key, AssetManager::kInvalidCancelKey);
    // Frames alone let the read finish but deliver nothing; the completion needs the update below.
    runFrames();
    EXPECT_TRUE(received.empty()) << "completions run from the loader's update";
    update();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].get("Level.id"), rt::Value(244));
    EXPECT_EQ(received[0].get("Level.name"), rt::Value("home"));
    EXPECT_EQ(received[1], rt::Value(7));
    EXPECT_EQ(received[2], rt::Value("seven"));
}

TEST_F(SnoAssetManagerTest, OnlyADataFilePatchIsKeptInTheDiskCache) {
    SnoAssetManager::init();
    const std::string server = std::string(game::Globals::SERVER_ROOT_DEV_PATH) + "assets/xml/";
    fake->reply(server + "globalDataPatch_3.sno", rt::FakeHttpReply::ok(vex::test::makeSno(sampleTable())));
    fake->reply(server + "level9.sno", rt::FakeHttpReply::ok(vex::test::makeSno(sampleTable())));
    // Both files come from the server and load in the same way. They differ in name only, and only
    // the one named as a data file patch is written to the disk cache.
    load("xml/globalDataPatch_3.sno");
    load("xml/level9.sno");
    frameAndUpdate(2);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(std::filesystem::exists(cachePath("xml/globalDataPatch_3.sno")));
    EXPECT_FALSE(std::filesystem::exists(cachePath("xml/level9.sno")));
}

TEST_F(SnoAssetManagerTest, EmptyOrFolderPathsStartNothing) {
    SnoAssetManager::init();
    int calls = 0;
    const auto count = [&](const rt::ByteArrayPtr&, const std::vector<rt::Value>&) { ++calls; };
    // Empty paths and paths ending in a slash are refused with the invalid key by both entry
    // points. The frames that follow show that nothing was started: no request, no completion and
    // no error event.
    EXPECT_EQ(load(""), AssetManager::kInvalidCancelKey);
    EXPECT_EQ(load("levels/"), AssetManager::kInvalidCancelKey);
    EXPECT_EQ(SnoAssetManager::loadSimple("", count), AssetManager::kInvalidCancelKey);
    EXPECT_EQ(SnoAssetManager::loadSimple("levels/", count), AssetManager::kInvalidCancelKey);
    frameAndUpdate(2);
    EXPECT_TRUE(fake->requests().empty());
    EXPECT_EQ(calls + completions, 0);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SnoAssetManagerTest, ABadFileReachesTheErrorCallbackOnce) {
    SnoAssetManager::init();
    // Cut in half first, then deflated and scrambled. The file therefore unscrambles and inflates
    // without trouble, and the damage shows only in the AMF data. Cutting it after deflating would
    // repeat the cut-short.sno case.
    rt::ByteArray truncated;
    truncated.writeObject(sampleTable());
    truncated.bytes().resize(truncated.bytes().size() / 2);
    truncated.deflate();
    vex::test::scrambleForTest(truncated);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each row breaks a different step: bytes that were never deflated, a file scrambled with
    // other parameters, a compressed stream cut after 9 bytes, AMF data that ends early, and an
    // empty file.
    const Case cases[] = {
        {"not-deflate.sno", "these bytes were never compressed"},
        {"other-key.sno", vex::test::makeSno(sampleTable(), managers::loader::SnoVO(0x1234567, 5, 3))},
        {"cut-short.sno", vex::test::makeSno(sampleTable()).substr(0, 9)},
        {"truncated-amf.sno", std::string(truncated.bytes().begin(), truncated.bytes().end())},
        {"empty.sno", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared for each row, so the comparison below also catches an error that is reported
        // twice.
        failures.clear();
        writePackage(test.name, test.bytes);
        load(test.name);
        frameAndUpdate(2);
        EXPECT_EQ(failures, std::vector<std::string>{rt::Event::kIoError});
    }
    EXPECT_TRUE(values.empty()) << "no bad file decodes";
    // The two logs separate the stages: one file fails while unpacking, the other unpacks but
    // holds too little data.
    EXPECT_TRUE(hasLog("SnoAssetManager: not-deflate.sno does not unpack"));
    EXPECT_TRUE(hasLog("SnoAssetManager: truncated-amf.sno is cut short"));
}

TEST_F(SnoAssetManagerTest, InflatingStopsAtTheSettingsCap) {
    // The default is 64 times 2^20, which is 67108864 bytes. The smaller setting below takes
    // effect without a call to init.
    EXPECT_EQ(SnoAssetManager::maxDataFileBytes(), size_t(64) << 20);
    rt::Config::instance().set("maxDataFileBytes", 4096);
    rt::ByteArray within;
    within.bytes() = vex::test::deflateBomb(4000);
    SnoAssetManager::inflateCapped(within);
    // The inflated size is one byte plus fifteen runs of 258, the longest match in deflate: 1 +
    // 3870 = 3871 bytes, which is under the cap of 4096.
    EXPECT_EQ(within.length(), 1u + 258 * 15);
    EXPECT_EQ(within.position(), 0u);
    rt::ByteArray beyond;
    beyond.bytes() = vex::test::deflateBomb(5000);
    // Past the cap the call throws and does not return a shortened result.
    EXPECT_THROW(SnoAssetManager::inflateCapped(beyond), rt::Error);

    // A packaged file past the cap fails its load as a damaged one does.
    SnoAssetManager::init();
    rt::ByteArray file;
    // About a megabyte when inflated, far over the 4096 set above. Through load, the error becomes
    // an ioError event for the caller and the completion does not run.
    file.bytes() = vex::test::deflateBomb(size_t(1) << 20);
    vex::test::scrambleForTest(file);
    writePackage("xml/big.sno", std::string(file.bytes().begin(), file.bytes().end()));
    load("xml/big.sno");
    frameAndUpdate(3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(failures, std::vector<std::string>{"ioError"});
}

TEST_F(SnoAssetManagerTest, DecryptWorksFromThePositionAndRewinds) {
    SnoAssetManager::init();
    rt::ByteArray bytes;
    for (int value = 0; value < 40; ++value)
        bytes.writeByte(value);
    const std::vector<uint8_t> original = bytes.bytes();
    // Decrypting starts at the current position, so the first three bytes must come out unchanged.
    bytes.setPosition(3);
    SnoAssetManager::decrypt(bytes);
    EXPECT_EQ(bytes.position(), 0u);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 3, bytes.bytes().begin()));
    EXPECT_NE(bytes.bytes(), original);
    // The first call rewound the position to 0. It has to go back to 3, or the second pass would
    // cover other bytes and would not undo the first.
    bytes.setPosition(3);
    SnoAssetManager::decrypt(bytes);
    EXPECT_EQ(bytes.bytes(), original);

    SnoAssetManager::reset();
    // After reset there are no parameters to work with, and decrypt throws instead of leaving the
    // bytes as they are.
    EXPECT_THROW(SnoAssetManager::decrypt(bytes), rt::Error);
}

TEST_F(SnoAssetManagerTest, VersionedSwfLocationEndsInASlashUnlessEmpty) {
    // Pairs of input and stored value. A missing slash is added, an existing one is not doubled,
    // and an empty location stays empty, since a lone slash would no longer read as unset.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"http://game.test/b", "http://game.test/b/"},
                                                         {"http://game.test/b/", "http://game.test/b/"}};
    for (const auto& [location, stored] : cases) {
        SnoAssetManager::setVersionedSwfLocation(location);
        EXPECT_EQ(SnoAssetManager::versionedSwfLocation(), stored) << location;
    }
}

} // namespace
