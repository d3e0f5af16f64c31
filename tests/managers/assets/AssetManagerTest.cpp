/*
 * Runs AssetManager's loads from end to end over temporary folders, a fake HTTP transport and a
 * clock moved by hand. A load is looked for in the stash, the package, the disk cache and then on
 * the CDN; frames carry file reads and downloads forward, and callbacks run from update, so tests
 * load, run frames, update and then compare what was recorded. The stash has to be written before
 * init, whose table is read a frame later. Time-outs follow the clock, not the step given to
 * update. The manager's state is static, so the fixture resets it on both sides of each test.
 */
#include "managers/assets/AssetManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/FileIoAne.h"
#include "engine/app/Globals.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "formats/utils/ChecksumUtil.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TransactionManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/io/File.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using managers::AssetManager;
using managers::loader::LoadArgumentsVO;

// Base address for files the package lacks; the manager puts "assets/" and the path after it.
constexpr const char* kCdn = "http://cdn.test/";

// Reads in binary so that bytes compare exactly. A file that is missing or cannot be opened gives
// an empty string, so a comparison with real content fails cleanly.
std::string readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Takes the whole buffer whatever its read position is.
std::string textOf(const rt::ByteArrayPtr& bytes) {
    return {bytes->bytes().begin(), bytes->bytes().end()};
}

// One file of a test stash.
struct StashFile {
    // Key of the entry in the table of contents, and the path a load asks for.
    std::string path;
    // Given as plain text even for a compressed entry; writeStash does the packing.
    std::string content;
    bool isCompressed = false;
};

// Records what each load ends in: a delivery as "path=content" or a failure as "path!eventType".
// `content` plays the installed package, while cache and saved files go to the storage folder of
// the base class.
class AssetManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The settings are read from the configuration by loadSettings, so the folder and the
        // address have to be set before that call.
        rt::Config& config = rt::Config::instance();
        config.set("contentDir", content.path().string());
        config.set("cdnUrl", kCdn);
        game::Globals::loadSettings();
        AssetManager::reset();
    }
    void TearDown() override {
        // Loads left over by a test may still hold callbacks that point into this fixture, so the
        // manager is reset before anything else goes.
        AssetManager::reset();
        ManagerTest::TearDown();
    }

    // A file of the application package, under "assets/".
    void writePackage(std::string_view path, std::string_view text) {
        content.write("assets/" + std::string(path), text);
    }

    // Loads `path`; its delivery appends "path=content" to `delivered` and its
    // failure "path!eventType" to `failures`.
    int32_t load(const std::string& path, uint32_t priority = LoadArgumentsVO::kPriorityNormal) {
        // Both callbacks capture the path by value, because the load ends long after this call has
        // returned.
        auto args = LoadArgumentsVO::create(
            [this, path](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>&) {
                delivered.push_back(path + "=" + textOf(bytes));
            },
            [this, path](rt::Event& event) {
                failures.push_back(path + "!" + event.type());
                // Kept as a bare pointer to compare with null; the stream behind it may be gone by
                // the time a test looks.
                failureTargets.push_back(event.target());
            },
            priority);
        // Returns the cancel key, which the tests pass to unload.
        return AssetManager::loadAsset(path, args);
    }
    // The step of 33 is passed on to the manager's asset steps. It does not bring a download
    // closer to its time-out.
    void update() { AssetManager::update(33, AssetManager::kUpdateFlagNone); }
    // Frames run the platform's events (file reads, the fake transport).
    void frameAndUpdate() {
        // The order matters: the frames finish reads and replies, and the update after them hands
        // these to their owners.
        runFrames();
        update();
    }

    // Writes the stash and its table of contents into the package; `extra`
    // adds raw table entries.
    void writeStash(const std::vector<StashFile>& files, const std::map<std::string, rt::Value>& extra = {}) {
        std::string stash;
        auto toc = rt::Object::create();
        for (const StashFile& file : files) {
            // A table entry is the offset, the stored length, the compression mark and the
            // checksum. The offset is the stash's size before the file is appended: with an
            // 11-byte file first, the second one starts at 11.
            std::vector<uint8_t> plain(file.content.begin(), file.content.end());
            std::vector<uint8_t> stored =
                file.isCompressed ? rt::ByteArray::compressBytes(plain.data(), plain.size(),
                                                                 rt::CompressionAlgorithm::Deflate)
                                  : plain;
            // Taken over the plain bytes, so for a compressed entry it matches what comes out of
            // inflating and not what lies in the stash.
            const uint32_t crc = formats::utils::ChecksumUtil::CRC32(std::span(plain));
            toc->set(file.path, rt::Array::of({static_cast<int32_t>(stash.size()),
                                               static_cast<int32_t>(stored.size()), file.isCompressed, crc}));
            stash.append(stored.begin(), stored.end());
        }
        // Added after the real files, so an extra entry may also replace one of them. Nothing
        // checks these entries here, which lets tests write broken ones.
        for (const auto& [path, entry] : extra)
            toc->set(path, entry);
        content.write(std::string(AssetManager::kAssetStashPath), stash);
        rt::ByteArray tocBytes;
        tocBytes.writeObject(toc);
        // The table is stored deflated; the test of an unreadable table puts other bytes in its
        // place.
        tocBytes.deflate();
        content.write(std::string(AssetManager::kAssetStashTocPath),
                      std::string(tocBytes.bytes().begin(), tocBytes.bytes().end()));
    }
    // Globals' extension, then init, then the frame that reads the table.
    void initWithStash() {
        // The stash is read through this extension, so it has to exist before init.
        game::Globals::s_FileIoAne = std::make_shared<game::FileIoAne>("Vexmoor Linux");
        AssetManager::init();
        // init only starts the read of the table; the manager counts as ready once a frame has
        // brought it in.
        EXPECT_FALSE(AssetManager::inited());
        runFrames();
        EXPECT_TRUE(AssetManager::inited());
        EXPECT_TRUE(AssetManager::hasStash());
    }

    // An empty argument gives the cache folder itself.
    fs::path cachePath(std::string_view relative) const { return storage.path() / "cache" / relative; }
    int requestsFor(std::string_view url) const {
        // Compares the complete address, so a versioned or changed address counts as a different
        // one.
        return static_cast<int>(
            std::count_if(fake->requests().begin(), fake->requests().end(),
                          [url](const rt::HttpRequest& request) { return request.url == url; }));
    }

    vex::test::TempDir content;
    std::vector<std::string> delivered;
    std::vector<std::string> failures;
    // Targets of the failure events, in the same order as `failures`.
    std::vector<rt::EventDispatcher*> failureTargets;
};

// ---- keys and the request side --------------------------------------------------------------

TEST_F(AssetManagerTest, CancelKeysCountFromOneWrapAndNeverGiveZero) {
    // Each load takes the next key, starting at 1 after a reset.
    for (const char* name : {"a.png", "b.png", "c.png"})
        writePackage(name, name);
    EXPECT_EQ(load("a.png"), 1);
    EXPECT_EQ(load("b.png"), 2);
    EXPECT_EQ(load("c.png"), 3);

    // The key wraps from the highest 32-bit value to the lowest instead of overflowing. Coming up
    // from -2 it gives -1 and then 1, leaving out 0.
    AssetManager::setCancelKeySeed(std::numeric_limits<int32_t>::max() - 1);
    EXPECT_EQ(AssetManager::generateCancelKey(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(AssetManager::generateCancelKey(), std::numeric_limits<int32_t>::min());
    AssetManager::setCancelKeySeed(-2);
    EXPECT_EQ(AssetManager::generateCancelKey(), -1);
    EXPECT_EQ(AssetManager::generateCancelKey(), 1);
}

// A path that is empty or ends in a slash names no file. The caller sees it from the key alone, as
// neither callback runs and no request goes out.
TEST_F(AssetManagerTest, EmptyOrFolderPathStartsNothing) {
    EXPECT_EQ(load(""), AssetManager::kInvalidCancelKey);
    EXPECT_EQ(load("ui/"), AssetManager::kInvalidCancelKey);
    frameAndUpdate();
    EXPECT_TRUE(fake->requests().empty());
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(AssetManager::getFileUrl(""), std::nullopt);
    EXPECT_EQ(AssetManager::getFileUrl("ui/"), std::nullopt);
}

TEST_F(AssetManagerTest, AssetTypeIsTheTextAfterTheLastDot) {
    // What counts is the whole text behind the last dot: "foozip" has no dot, "a.png.bak" ends in
    // bak, and "a.png?tmp=5" ends in "png?tmp=5", so all three are unknown. A folder called "zip"
    // has no effect.
    const std::pair<const char*, int32_t> cases[] = {
        {"zipper.zip", AssetManager::kAssetTypeReel},
        {"zip/anim.zip", AssetManager::kAssetTypeReel},
        {"reels/zipped.png", AssetManager::kAssetTypePng},
        {"ui/menu.swf", AssetManager::kAssetTypeSwf},
        {"tex/ground.atf", AssetManager::kAssetTypeAtf},
        {"foozip", AssetManager::kAssetTypeUnknown},
        {"a.png.bak", AssetManager::kAssetTypeUnknown},
        {"a.png?tmp=5", AssetManager::kAssetTypeUnknown},
        {"sounds/click.mp3", AssetManager::kAssetTypeUnknown},
        {"", AssetManager::kAssetTypeUnknown},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(AssetManager::getAssetTypeFromUrlStr(path), type) << path;
}

// A file in the package is preferred, one that is missing there goes to the CDN, and a full
// address is left alone. An "assets/" prefix already in the path is not added twice.
TEST_F(AssetManagerTest, WhereAFileWouldComeFrom) {
    writePackage("ui/a.png", "a");
    EXPECT_EQ(AssetManager::getFileUrl("ui/a.png"), "assets/ui/a.png");
    EXPECT_EQ(AssetManager::getFileUrl("assets/ui/a.png"), "assets/ui/a.png");
    EXPECT_EQ(AssetManager::getFileUrl("ui/b.png"), std::string(kCdn) + "assets/ui/b.png");
    EXPECT_EQ(AssetManager::getFileUrl("http://other.test/x.png"), "http://other.test/x.png");
}

// ---- delivery -------------------------------------------------------------------------------

TEST_F(AssetManagerTest, OneUpdateDeliversHighThenNormalThenLow) {
    for (const char* name : {"low", "normal", "high"})
        writePackage(name, "x");
    // Loaded in the reverse of the expected order, so the result cannot come from the order of the
    // calls.
    load("low", LoadArgumentsVO::kPriorityLow);
    load("normal", LoadArgumentsVO::kPriorityNormal);
    load("high", LoadArgumentsVO::kPriorityHigh);
    runFrames();
    // The reads are finished by now, but their owners hear nothing until update runs.
    EXPECT_TRUE(delivered.empty()) << "completions run only from update";
    update();
    EXPECT_EQ(delivered, (std::vector<std::string>{"high=x", "normal=x", "low=x"}));
    EXPECT_EQ(AssetManager::getNumTotalReadAssets(), 3);
}

// Keeps a large set of low-priority loads from filling one frame: 25 finished reads go out as 10,
// 10 and 5, and the fourth update has nothing left. Within the priority the order of loading is
// kept.
TEST_F(AssetManagerTest, LowPriorityLoadsAreDeliveredTenAnUpdate) {
    for (int index = 0; index < 25; ++index) {
        writePackage("f" + std::to_string(index), "x");
        load("f" + std::to_string(index), LoadArgumentsVO::kPriorityLow);
    }
    runFrames();
    std::vector<size_t> perUpdate;
    for (int pass = 0; pass < 4; ++pass) {
        const size_t before = delivered.size();
        update();
        perUpdate.push_back(delivered.size() - before);
    }
    EXPECT_EQ(perUpdate, (std::vector<size_t>{10, 10, 5, 0}));
    EXPECT_EQ(delivered.front(), "f0=x");
    EXPECT_EQ(delivered.back(), "f24=x");
}

TEST_F(AssetManagerTest, TheSixtyFifthReadWaitsForAFreeStream) {
    writePackage("same.bin", "x");
    // At most 64 files are open at once, so the last of the 65 loads waits in the queue. The same
    // file is opened again for each load.
    for (int index = 0; index < 65; ++index)
        load("same.bin");
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 64);
    EXPECT_EQ(AssetManager::queuedReadCount(), 1u);

    runFrames();
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 0);
    update();
    // The update delivers the 64 finished reads and then opens the waiting one, which needs a
    // further frame and update to arrive.
    EXPECT_EQ(delivered.size(), 64u);
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 1) << "opened by the update";
    frameAndUpdate();
    EXPECT_EQ(delivered.size(), 65u);
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 0);
}

TEST_F(AssetManagerTest, UnloadInEveryStateNeverCallsBack) {
    writePackage("a.bin", "x");
    // The first two reads finish in the frame below, and the third, opened after it, is still
    // running. Despite its name `open` is the load that is left alone and delivered.
    const int32_t open = load("a.bin");
    const int32_t finished = load("a.bin");
    runFrames();
    const int32_t reading = load("a.bin");
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 1);

    AssetManager::unload(finished);
    AssetManager::unload(reading);
    // Neither 0 nor a key that was not handed out matches a load, and both are ignored.
    AssetManager::unload(0);
    AssetManager::unload(12345);
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 0);
    frameAndUpdate();
    EXPECT_EQ(delivered, std::vector<std::string>{"a.bin=x"});
    EXPECT_NE(open, finished);
    // Forgetting a finished read must not count its stream as closed twice.
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 0);
}

// An exception in one owner's callback must not stop the others: good.bin is still delivered in
// the same update. The failed entry is gone afterwards, so the second update does not call it
// again.
TEST_F(AssetManagerTest, ThrowingCompletionIsLoggedAndNotCalledAgain) {
    writePackage("bad.bin", "x");
    writePackage("good.bin", "y");
    int calls = 0;
    AssetManager::loadAsset(
        "bad.bin", LoadArgumentsVO::create([&](const rt::ByteArrayPtr&, const std::vector<rt::Value>&) {
            ++calls;
            throw rt::Error("boom");
        }));
    load("good.bin");
    frameAndUpdate();
    update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delivered, std::vector<std::string>{"good.bin=y"});
    EXPECT_TRUE(hasLog("AssetManager: completion callback for bad.bin threw: boom"));
}

TEST_F(AssetManagerTest, ExtraArgumentsFollowTheBytes) {
    writePackage("a.bin", "x");
    std::vector<rt::Value> received;
    auto args =
        LoadArgumentsVO::create([&](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>& params) {
            // The bytes arrive rewound, so a callback can read from the start without setting the
            // position.
            EXPECT_EQ(bytes->position(), 0u);
            received = params;
        });
    // These values come back as the callback's second argument, in the same order and with their
    // types.
    args->m_OnCompleteParams = {rt::Value(7), rt::Value("seven")};
    AssetManager::loadAsset("a.bin", args);
    frameAndUpdate();
    EXPECT_EQ(received, (std::vector<rt::Value>{rt::Value(7), rt::Value("seven")}));
}

TEST_F(AssetManagerTest, SafeOnlyUpdateSkipsUnsafeEntriesInThePassesAndTheCacheSteps) {
    writePackage("a.bin", "a");
    writePackage("b.bin", "b");
    std::vector<std::string> steps;
    AssetManager::setMovieClipAssetUpdate(
        [&](int32_t dt) { steps.push_back("clips " + std::to_string(dt)); });
    AssetManager::setReelAssetUpdate([&](int32_t dt) { steps.push_back("reels " + std::to_string(dt)); });

    load("a.bin", LoadArgumentsVO::kPriorityNormal);
    auto safe = LoadArgumentsVO::create(
        [&](const rt::ByteArrayPtr&, const std::vector<rt::Value>&) { delivered.push_back("b.bin"); },
        nullptr, LoadArgumentsVO::kPriorityHigh);
    // Marks this load as one that may be delivered by an update limited to safe entries.
    safe->m_Flags = LoadArgumentsVO::kFlagSafe;
    AssetManager::loadAsset("b.bin", safe);
    runFrames();
    AssetManager::update(16, AssetManager::kUpdateFlagSafeOnly);
    // The safe one in the passes; the other only through the budget pass.
    EXPECT_EQ(delivered, (std::vector<std::string>{"b.bin", "a.bin=a"}));
    // The limited update leaves both caches alone; the full one below runs the clips first and
    // then the reels, with its own step of 16.
    EXPECT_TRUE(steps.empty());
    AssetManager::update(16, AssetManager::kUpdateFlagNone);
    EXPECT_EQ(steps, (std::vector<std::string>{"clips 16", "reels 16"}));
}

TEST_F(AssetManagerTest, StartUpTickDeliversThroughTheDefaultServices) {
    // Taking out the test's session services leaves the default ones, whose updateAssets must
    // reach the same delivery as a direct update.
    managers::SessionServices::install(nullptr);
    writePackage("a.bin", "x");
    load("a.bin");
    runFrames();
    managers::SessionServices::get().updateAssets(50, AssetManager::kUpdateFlagNone);
    EXPECT_EQ(delivered, std::vector<std::string>{"a.bin=x"});
}

TEST_F(AssetManagerTest, AFileGoneBeforeItsReadOpensFailsThroughItsErrorCallback) {
    writePackage("busy.bin", "x");
    writePackage("gone.bin", "x");
    // Fills every stream so that gone.bin stays queued without being opened. Its file can then
    // vanish between the load call and the read.
    for (int index = 0; index < AssetManager::kMaxOpenFileStreams; ++index)
        load("busy.bin");
    load("gone.bin");
    fs::remove(content.path() / "assets/gone.bin");
    // The first round finishes the busy reads and opens the queued one; the second reports that
    // the open failed. The count of open streams has to return to 0 after the failure too.
    frameAndUpdate();
    frameAndUpdate();
    EXPECT_EQ(failures, std::vector<std::string>{"gone.bin!ioError"});
    EXPECT_EQ(delivered.size(), static_cast<size_t>(AssetManager::kMaxOpenFileStreams));
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 0);
}

// ---- the stash ------------------------------------------------------------------------------

TEST_F(AssetManagerTest, StashHitArrivesOnTheNextUpdate) {
    // One entry is stored as it is and one deflated; both have to come out as their plain text.
    writeStash({{"ui/plain.txt", "plain bytes"}, {"ui/packed.txt", std::string(300, 'z'), true}});
    initWithStash();
    EXPECT_EQ(AssetManager::stashEntryCount(), 2u);
    EXPECT_TRUE(hasLog("fileIoAne: using stash file"));

    EXPECT_EQ(load("ui/plain.txt"), 1);
    EXPECT_EQ(load("ui/packed.txt"), 2);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 0) << "a stash read needs no stream";
    // No frame is run between the loads and this update: the bytes are at hand from the stash, but
    // the callback still waits for the update.
    update();
    EXPECT_EQ(delivered, (std::vector<std::string>{"ui/plain.txt=plain bytes",
                                                   "ui/packed.txt=" + std::string(300, 'z')}));
    EXPECT_TRUE(fake->requests().empty());
}

TEST_F(AssetManagerTest, StashEntriesOutsideTheStashAreDroppedAndLoadFromThePackage) {
    // The stash is the 10 bytes of "stash copy". One entry asks for 1000 bytes, one has an offset
    // and a length whose sum, 8589934590, does not fit in 32 bits, one lacks two of its fields and
    // one starts at -1. Each must be dropped alone, leaving inside.txt usable.
    writeStash({{"inside.txt", "stash copy"}},
               {{"past.txt", rt::Array::of({0, 1000, false, 0})},
                {"wrapped.txt", rt::Array::of({4294967295.0, 4294967295.0, false, 0})},
                {"short.txt", rt::Array::of({0, 1})},
                {"negative.txt", rt::Array::of({-1, 1, false, 0})}});
    writePackage("past.txt", "package copy");
    initWithStash();
    EXPECT_EQ(AssetManager::stashEntryCount(), 1u);
    EXPECT_EQ(countLog("AssetManager: stash entry past.txt (offset 0, length 1000) lies outside the stash"),
              1);
    EXPECT_EQ(countLog("stash entry wrapped.txt"), 1);
    EXPECT_EQ(countLog("stash entry short.txt is malformed"), 1);
    EXPECT_EQ(countLog("stash entry negative.txt is malformed"), 1);

    load("past.txt");
    // An open stream shows that the file is read from the package, as a stash read takes none.
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 1) << "read from the package";
    frameAndUpdate();
    EXPECT_EQ(delivered, std::vector<std::string>{"past.txt=package copy"});
}

TEST_F(AssetManagerTest, StashEntryFailingItsChecksumFallsBackOnce) {
    // The entry covers the 5 bytes of "stash", so it lies inside the stash and passes init; the
    // mismatch shows when it is loaded.
    writeStash({{"a.txt", "stash"}}, {{"bad.txt", rt::Array::of({0, 5, false, 12345})}});
    writePackage("bad.txt", "package");
    initWithStash();
    load("bad.txt");
    load("bad.txt");
    frameAndUpdate();
    EXPECT_EQ(delivered, (std::vector<std::string>{"bad.txt=package", "bad.txt=package"}));
    // The first load drops the entry and the second no longer finds it, so two loads leave one log
    // line.
    EXPECT_EQ(countLog("stash entry bad.txt dropped: its checksum does not match"), 1);
}

TEST_F(AssetManagerTest, WithoutAStashInitIsDoneAtOnceAndRunsOnce) {
    game::Globals::s_FileIoAne = std::make_shared<game::FileIoAne>("Vexmoor Linux");
    AssetManager::init();
    // There is no table to wait for, so init is complete on return and no frame is needed. It has
    // also made the cache folder.
    EXPECT_TRUE(AssetManager::inited());
    EXPECT_FALSE(AssetManager::hasStash());
    EXPECT_TRUE(fs::is_directory(cachePath("")));

    // A second call does nothing, even after an update of the application.
    fs::remove(cachePath(""));
    game::Globals::s_NewAppVersion = true;
    AssetManager::init();
    EXPECT_FALSE(fs::exists(cachePath("")));
}

TEST_F(AssetManagerTest, NewApplicationVersionEmptiesTheCache) {
    // An old file in the cache stands for what an earlier version downloaded. The whole folder
    // goes, not just the file.
    storage.write("cache/ui/old.png", "old");
    game::Globals::s_NewAppVersion = true;
    AssetManager::init();
    EXPECT_FALSE(fs::exists(cachePath("")));
    EXPECT_TRUE(hasLog("AssetManager.deleteHttpCacheDirectory"));
}

TEST_F(AssetManagerTest, AnUnreadableTableOfContentsMeansNoStash) {
    content.write(std::string(AssetManager::kAssetStashPath), "bytes");
    // Not a deflated table, so reading it fails. init must still finish, or later loads would wait
    // for a stash that cannot come.
    content.write(std::string(AssetManager::kAssetStashTocPath), "not deflate at all");
    game::Globals::s_FileIoAne = std::make_shared<game::FileIoAne>("Vexmoor Linux");
    AssetManager::init();
    runFrames();
    EXPECT_TRUE(AssetManager::inited());
    EXPECT_FALSE(AssetManager::hasStash());
}

// ---- the disk cache -------------------------------------------------------------------------

TEST_F(AssetManagerTest, Cacheability) {
    // Level files and the unversioned global data are left out of the cache, as their names stay
    // the same when the content changes. The patch with a number in its name may be cached. A
    // "tmp" parameter rules caching out wherever it stands in the query.
    const std::pair<const char*, bool> cases[] = {
        {"ui/a.png", true},
        {"http://cdn.test/assets/ui/a.png", true},
        {"xml/levels/level1.xml", false},
        {"xml/globalDataPatch.xml", false},
        {"xml/globaldataios.sno", false},
        {"http://cdn.test/assets/xml/globalDataPatch_12.sno", true},
        {"http://dev.test/assets/ui/a.png?tmp=77", false},
        {"http://dev.test/assets/ui/a.png?v=1&tmp=77", false},
    };
    for (const auto& [path, isCachable] : cases)
        EXPECT_EQ(AssetManager::isPathCachable(path), isCachable) << path;
}

TEST_F(AssetManagerTest, CachePathsStayInsideTheCacheFolder) {
    // The cache path is what follows "assets/" in the address, so the same file from two hosts
    // shares one place. Without that part the host becomes the first folder. A null stands for a
    // refusal: the path climbs out of the cache, turns absolute as "/etc/passwd" does after the
    // double slash, or names no file.
    const std::pair<const char*, const char*> cases[] = {
        {"ui/a.png", "ui/a.png"},
        {"assets/ui/a.png", "ui/a.png"},
        {"http://cdn.test/assets/ui/a.png", "ui/a.png"},
        {"https://cdn2.test/v1/assets/ui/a.png", "ui/a.png"},
        {"http://host.test/no/prefix.png", "host.test/no/prefix.png"},
        {"assets/../../x", nullptr},
        {"http://evil.test/assets/../../../escape.png", nullptr},
        {"assets//etc/passwd", nullptr},
        {"assets/", nullptr},
        {"assets/..", nullptr},
    };
    for (const auto& [url, expected] : cases) {
        const std::shared_ptr<rt::File> file = AssetManager::getHttpCachedVersion(url);
        if (!expected) {
            EXPECT_EQ(file, nullptr) << url;
            continue;
        }
        // Stops before the path of a missing file object is read.
        ASSERT_NE(file, nullptr) << url;
        EXPECT_EQ(file->path(), cachePath(expected)) << url;
    }
}

TEST_F(AssetManagerTest, DownloadIsCachedAndTheNextLoadReadsTheCache) {
    const std::string url = std::string(kCdn) + "assets/remote/a.bin";
    // The file is not in the package, so the load goes to the CDN.
    fake->reply(url, rt::FakeHttpReply::ok("remote bytes"));
    load("remote/a.bin");
    frameAndUpdate();
    EXPECT_EQ(delivered, std::vector<std::string>{"remote/a.bin=remote bytes"});
    EXPECT_EQ(readFile(cachePath("remote/a.bin")), "remote bytes");

    load("remote/a.bin");
    // The second load opens a file stream and the number of requests stays at 1, so the bytes come
    // from the cached copy.
    EXPECT_EQ(AssetManager::getNumLoadingAssets(), 1) << "read from the cache";
    frameAndUpdate();
    EXPECT_EQ(delivered.back(), "remote/a.bin=remote bytes");
    EXPECT_EQ(requestsFor(url), 1);
}

TEST_F(AssetManagerTest, VersionedNamesAreFetchedAndCachedUnderTheirVersion) {
    // Maps one name to its versioned form and returns any other unchanged. The callback still
    // belongs to the name that was asked for.
    AssetManager::setVersionedFilenameFunction([](std::string_view path) {
        return path == "ui/icon.png" ? std::string("ui/icon_1500000.png") : std::string(path);
    });
    const std::string url = std::string(kCdn) + "assets/ui/icon_1500000.png";
    fake->reply(url, rt::FakeHttpReply::ok("icon"));
    load("ui/icon.png");
    frameAndUpdate();
    EXPECT_EQ(delivered, std::vector<std::string>{"ui/icon.png=icon"});
    EXPECT_EQ(requestsFor(url), 1);
    // Because the version is part of the cached name, a file with a new version is not mistaken
    // for the copy of an old one.
    EXPECT_EQ(readFile(cachePath("ui/icon_1500000.png")), "icon");
}

TEST_F(AssetManagerTest, ADownloadWhoseCachePathLeavesTheCacheIsDeliveredButNotWritten) {
    const std::string url = "http://evil.test/assets/../../../escape.png";
    fake->reply(url, rt::FakeHttpReply::ok("payload"));
    load(url);
    frameAndUpdate();
    EXPECT_EQ(delivered, std::vector<std::string>{url + "=payload"});
    // Looks both beside the storage folder and inside it, where a path that climbs out of the
    // cache could have ended up.
    EXPECT_FALSE(fs::exists(cachePath("../../escape.png").lexically_normal()));
    EXPECT_FALSE(fs::exists(storage.path() / "escape.png"));
    EXPECT_TRUE(hasLog("not caching " + url));
}

TEST_F(AssetManagerTest, AFailedCacheWriteStillDelivers) {
    // A plain file named "cache" keeps the folder from being made, so the write fails. The owner
    // must get the downloaded bytes all the same.
    storage.write("cache", "a file where the folder should be");
    const std::string url = std::string(kCdn) + "assets/remote/a.bin";
    fake->reply(url, rt::FakeHttpReply::ok("bytes"));
    load("remote/a.bin");
    frameAndUpdate();
    EXPECT_EQ(delivered, std::vector<std::string>{"remote/a.bin=bytes"});
    EXPECT_TRUE(hasLog("AssetManager: cannot cache a download"));
}

// ---- downloads ------------------------------------------------------------------------------

TEST_F(AssetManagerTest, OnlySuccessfulRepliesAreDeliveredAndClientErrorsGiveUpAtOnce) {
    struct Case {
        const char* name;
        int status;
        bool isDelivered;
        bool failsAtOnce;
    };
    // Three outcomes: 200 and 204 deliver, 404 and 410 fail at once, and 304, 408, 429 and 503
    // stay pending for another attempt. Neither callback has run for the last group after the
    // first round.
    const Case cases[] = {
        {"ok.bin", 200, true, false},      {"none.bin", 204, true, false},  {"moved.bin", 304, false, false},
        {"missing.bin", 404, false, true}, {"gone.bin", 410, false, true},  {"slow.bin", 408, false, false},
        {"busy.bin", 429, false, false},   {"down.bin", 503, false, false},
    };
    for (const Case& row : cases) {
        fake->reply(std::string(kCdn) + "assets/" + row.name,
                    rt::FakeHttpReply::withStatus(row.status, "body"), rt::FakeHttpTransport::Repeat::Once);
        load(row.name);
    }
    frameAndUpdate();
    for (const Case& row : cases) {
        const std::string name = row.name;
        const bool isDelivered =
            std::find(delivered.begin(), delivered.end(), name + "=body") != delivered.end();
        const bool hasFailed =
            std::find(failures.begin(), failures.end(), name + "!ioError") != failures.end();
        EXPECT_EQ(isDelivered, row.isDelivered) << name;
        EXPECT_EQ(hasFailed, row.failsAtOnce) << name;
        // The body of a failed reply must not reach the cache, where a later load would take it
        // for the file.
        EXPECT_EQ(fs::exists(cachePath(name)), row.isDelivered) << name;
    }
    // A failed attempt is not repeated right away; it waits until its time-out is over.
    EXPECT_EQ(countLog("Retrying load: "), 0);

    // The others are tried again once their time-out has passed.
    clock->advance(AssetManager::kUrlStreamTimeout + 1);
    update();
    for (const Case& row : cases) {
        const bool isRetried = hasLog(std::string("Retrying load: ") + kCdn + "assets/" + row.name);
        EXPECT_EQ(isRetried, !row.isDelivered && !row.failsAtOnce) << row.name;
    }
}

TEST_F(AssetManagerTest, AFailedAttemptTellsTheOwnerNothingAndTheRestartDelivers) {
    const std::string url = std::string(kCdn) + "assets/flaky.bin";
    // The first request loses its connection and the next one gets the file. The owner hears of
    // the second alone.
    fake->reply(url, rt::FakeHttpReply::dropped(), rt::FakeHttpTransport::Repeat::Once);
    fake->reply(url, rt::FakeHttpReply::ok("second time"));
    load("flaky.bin");
    frameAndUpdate();
    EXPECT_TRUE(failures.empty());
    clock->advance(AssetManager::kUrlStreamTimeout + 1);
    update();
    frameAndUpdate();
    EXPECT_EQ(delivered, std::vector<std::string>{"flaky.bin=second time"});
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(AssetManager::downloadCount(), 0u);
}

// Adds a signed-in session and a working transaction queue, so that the issue a given-up load
// reports can be read back from the requests.
class AssetManagerIssueTest : public AssetManagerTest {
protected:
    void SetUp() override {
        AssetManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        managers::TransactionManager::init();
        answerTransactionsWithGoodReplies();
    }
    // The "logIssue" transactions sent so far, as their issue objects.
    std::vector<rt::Value> sentIssues() {
        // Issues wait in the transaction queue until it is flushed. The search starts at the first
        // request each time, so a repeated call returns earlier issues again.
        managers::TransactionManager::flush();
        runFrames();
        std::vector<rt::Value> issues;
        for (const vex::test::DecodedRequest& request : transactionRequests) {
            for (const rt::Value& entry : request.batch->items()) {
                const auto pair = entry.as<rt::Array>();
                // An entry is the service name and its list of arguments; the first argument is
                // the issue.
                if (pair->at(0) == rt::Value("logIssue"))
                    issues.push_back(pair->at(1).as<rt::Array>()->at(0));
            }
        }
        return issues;
    }
};

TEST_F(AssetManagerIssueTest, AStallIsRetriedFiveTimesThenGivenUp) {
    const std::string url = std::string(kCdn) + "assets/stalled.bin";
    // Connects, then nothing comes.
    fake->reply(url, rt::FakeHttpReply::ok("never").delayed(1000000));
    load("stalled.bin");
    frameAndUpdate();
    // Six time-outs with kMaxRetries at 5: the first five each start a new attempt and the sixth
    // gives the load up.
    for (int timeOut = 1; timeOut <= AssetManager::kMaxRetries + 1; ++timeOut) {
        // Exactly the time-out is not enough, as the wait has to be longer than it. One more step
        // of the clock starts the retry, so each pass checks both sides of the limit.
        clock->advance(AssetManager::kUrlStreamTimeout);
        update();
        EXPECT_EQ(countLog("Retrying load: " + url), timeOut - 1) << "not yet at exactly the time-out";
        clock->advance(1);
        frameAndUpdate();
        EXPECT_EQ(countLog("Retrying load: " + url), std::min(timeOut, AssetManager::kMaxRetries));
    }
    EXPECT_EQ(failures, std::vector<std::string>{"stalled.bin!ioError"});
    ASSERT_EQ(failureTargets.size(), 1u);
    EXPECT_NE(failureTargets.front(), nullptr) << "the event's target is the stream";
    // The first attempt and its five retries.
    EXPECT_EQ(requestsFor(url), 6);
    EXPECT_EQ(AssetManager::downloadCount(), 0u);

    // One report for the whole load, not one for each attempt, and it names the full address.
    const std::vector<rt::Value> issues = sentIssues();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].get("issueMsg"), rt::Value("loadFailure"));
    EXPECT_EQ(issues[0].get("varData1"), rt::Value(url));

    // A load that was given up must not come back: much later there is still the one failure.
    clock->advance(10 * AssetManager::kUrlStreamTimeout);
    frameAndUpdate();
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(AssetManagerIssueTest, ANotFoundFailsAtOnce) {
    // No reply is set up for this address and the fake transport answers that it was not found.
    load("nowhere.bin");
    frameAndUpdate();
    EXPECT_EQ(failures, std::vector<std::string>{"nowhere.bin!ioError"});
    EXPECT_EQ(AssetManager::downloadCount(), 0u);
    const std::vector<rt::Value> issues = sentIssues();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].get("issueMsg"), rt::Value("loadFailure"));
    // Long past the time-out there is still no retry, since this failure ended the load at once.
    clock->advance(10 * AssetManager::kUrlStreamTimeout);
    frameAndUpdate();
    EXPECT_EQ(countLog("Retrying load: "), 0);
    EXPECT_EQ(requestsFor(std::string(kCdn) + "assets/nowhere.bin"), 1);
}

TEST_F(AssetManagerTest, UnloadOfADownloadStopsIt) {
    const std::string url = std::string(kCdn) + "assets/later.bin";
    fake->reply(url, rt::FakeHttpReply::ok("late").delayed(3));
    const int32_t key = load("later.bin");
    // Lets the request go out, so the unload meets a running download and not one still waiting to
    // start.
    runFrames();
    AssetManager::unload(key);
    EXPECT_EQ(AssetManager::downloadCount(), 0u);
    // Enough frames for the delayed reply to have come. It must neither reach the owner nor be
    // written to the cache.
    for (int frame = 0; frame < 5; ++frame)
        frameAndUpdate();
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(fs::exists(cachePath("later.bin")));
}

// ---- writing --------------------------------------------------------------------------------

TEST_F(AssetManagerTest, FreeSpaceTestLeavesNoFileBehind) {
    // The test writes a file of the given size to see whether it fits, and removes it again,
    // whatever the result.
    EXPECT_TRUE(AssetManager::tryWritingAppStorage(65536));
    EXPECT_TRUE(fs::is_empty(storage.path()));

    // A file-size limit makes the write fail half-way, as a full disk would.
    struct sigaction ignore {};
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write return an error that the manager can handle.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction {};
    sigaction(SIGXFSZ, &ignore, &previousAction);
    rlimit previousLimit{};
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit small = previousLimit;
    // Just the soft limit is lowered, to 4096 bytes against the 65536 asked for. The hard limit
    // stays, so the old value can be put back without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and the signal are restored, so that the
    // test's own output is not written under the small limit.
    const bool hasRoom = AssetManager::tryWritingAppStorage(65536);
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_FALSE(hasRoom);
    EXPECT_TRUE(fs::is_empty(storage.path()));
}

TEST_F(AssetManagerTest, WritesStayInsideStorage) {
    rt::ByteArray bytes(std::vector<uint8_t>{1, 2, 3});
    // The missing folder "saved" is made on the way, and the full path of the file comes back.
    EXPECT_EQ(AssetManager::writeByteArrayToCacheFile("saved/a.bin", bytes),
              (storage.path() / "saved/a.bin").string());
    EXPECT_EQ(readFile(storage.path() / "saved/a.bin"), std::string("\x01\x02\x03"));
    // A path that climbs out of the storage folder is refused; the empty string tells the caller
    // that nothing was written.
    EXPECT_EQ(AssetManager::writeStringToCacheFile("../outside.txt", "no"), "");
    EXPECT_FALSE(fs::exists(storage.path().parent_path() / "outside.txt"));
    // Without a name the text goes to a temporary file, whose path is known from the return value
    // alone, so the test removes it by hand.
    const std::string temporary = AssetManager::writeStringToCacheFile("", "temp");
    EXPECT_EQ(readFile(temporary), "temp");
    fs::remove(temporary);

    const auto version = rt::File::create(storage.path() / "appVersion");
    EXPECT_TRUE(AssetManager::writeStringToFile(*version, "1.2.3"));
    EXPECT_EQ(readFile(version->path()), "1.2.3");
}

} // namespace
