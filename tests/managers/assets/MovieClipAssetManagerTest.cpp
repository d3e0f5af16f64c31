/*
 * Follows a MovieClipAssetManager request from load to unload, through fetching, sharing,
 * decoding, delivery and failure. load returns an empty placeholder clip at once; the bytes are
 * fetched once per url, decoded separately for each request, and the result is put inside its
 * placeholder when AssetManager::update delivers it. Requests for a url still being fetched are
 * parked until its bytes arrive. The tests therefore move platform events and manager updates
 * separately, to look at the state between a finished decode and its delivery.
 */
#include "managers/assets/MovieClipAssetManager.h"

#include "managers/AssetCacheFixture.h"

#include "engine/objects/vo/LoadArgumentsVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/Bitmap.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::AssetManager;
using managers::MovieClipAssetManager;
using managers::loader::LoadArgumentsVO;

// Any text will do as clip data here, since the placeholder decoder accepts every file that is not
// empty.
constexpr const char* kClipBody = "clip art bytes";

rt::ByteArrayPtr movieClipTestBytes(std::string_view text) {
    return rt::ByteArray::create(std::vector<uint8_t>(text.begin(), text.end()));
}

class MovieClipAssetManagerTest : public vex::test::AssetCacheFixture {
protected:
    void SetUp() override {
        AssetCacheFixture::SetUp();
        // Runs after the base class has finished its own setup, so each test begins with an
        // initialised manager.
        MovieClipAssetManager::init();
    }

    // A request whose completion appends its tag to `told` and keeps the
    // content; its failure appends "tag!type".
    std::shared_ptr<rt::MovieClip> load(const std::string& url, const std::string& tag) {
        auto args = LoadArgumentsVO::create();
        args->m_OnAssetComplete = [this](const rt::ObjectPtr& asset, const std::vector<rt::Value>& params) {
            // The tag is read from the parameters and not captured, which also proves that
            // m_OnCompleteParams reaches the completion call.
            told.push_back(params.at(0).toString());
            contents.push_back(std::dynamic_pointer_cast<rt::DisplayObject>(asset));
        };
        args->m_OnError = [this, tag](rt::Event& event) { told.push_back(tag + "!" + event.type()); };
        args->m_OnCompleteParams = {rt::Value(tag)};
        return MovieClipAssetManager::load(url, args);
    }
    static std::string pngText() {
        const rt::PngWriter::EncodeResult png =
            rt::PngWriter::encode(*rt::BitmapData::create(4, 4, true, 0xFF00FF00));
        EXPECT_TRUE(png.ok());
        return {png.bytes.begin(), png.bytes.end()};
    }
    // The platform's events only: finished decodes wait for an update.
    void platformFrame() { runFrame(34); }
    // The counterpart of platformFrame: it hands out finished decodes and carries out deferred
    // unloads, but delivers no platform events.
    void update() { AssetManager::update(34, AssetManager::kUpdateFlagNone); }

    std::vector<std::string> told;
    std::vector<std::shared_ptr<rt::DisplayObject>> contents;
};

// ---- requests ----------------------------------------------------------------------------------

TEST_F(MovieClipAssetManagerTest, RefusedUrlsGiveNullAndArchivesOrANullRequestRaise) {
    EXPECT_EQ(load("", "empty"), nullptr);
    EXPECT_EQ(load("art/", "folder"), nullptr);
    try {
        load("reels/walk.zip", "archive");
        ADD_FAILURE() << "an archive was accepted";
    } catch (const rt::Error& error) {
        EXPECT_EQ(error.message(), "Error: MovieClipAssetManager asked to load reel file reels/walk.zip");
    }
    EXPECT_THROW(MovieClipAssetManager::load("art/a.swf", nullptr), rt::ReferenceError);
    EXPECT_FALSE(MovieClipAssetManager::isCached("art/a.swf"));
    EXPECT_TRUE(fake->requests().empty());
}

TEST_F(MovieClipAssetManagerTest, ThreeLoadsMakeOneFetchAndEachIsDeliveredTheUpdateAfterItsDecode) {
    serve("art/box.swf", kClipBody);
    const auto first = load("art/box.swf", "first");
    const auto second = load("art/box.swf", "second");
    const auto third = load("art/box.swf", "third");
    // The name's prefix tells who fetches: "load_" for the request that starts the transfer,
    // "dupe_" for those that rely on bytes fetched or cached by someone else.
    EXPECT_EQ(first->name(), "load_art/box.swf");
    EXPECT_EQ(second->name(), "dupe_art/box.swf");
    EXPECT_EQ(third->name(), "dupe_art/box.swf");
    EXPECT_EQ(MovieClipAssetManager::pendingDuplicateCount(), 2u);

    // The update that hands over the bytes decodes the first request, and
    // the cache's own step then starts the parked ones.
    ASSERT_TRUE(framesUntil([] { return MovieClipAssetManager::pendingDuplicateCount() == 0; }));
    // The bytes are here but the decodes have only been started. One platform frame finishes all
    // three, and only the update after it runs the completions, in the order of the requests.
    EXPECT_TRUE(told.empty());
    platformFrame();
    EXPECT_EQ(MovieClipAssetManager::decodedCount(), 3u);
    EXPECT_TRUE(told.empty());
    update();
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second", "third"}));

    const std::shared_ptr<rt::MovieClip> placeholders[] = {first, second, third};
    for (std::size_t index = 0; index < 3; ++index) {
        ASSERT_TRUE(std::dynamic_pointer_cast<rt::MovieClip>(contents[index])) << index;
        EXPECT_EQ(contents[index]->parent(), placeholders[index].get()) << index;
        EXPECT_FALSE(MovieClipAssetManager::isPending(placeholders[index])) << index;
    }
    // Three separate clips from one set of bytes: a display object can have only one parent, so
    // the placeholders cannot share a decoded clip.
    EXPECT_NE(contents[0], contents[1]);
    EXPECT_NE(contents[1], contents[2]);
    EXPECT_EQ(requestsFor("art/box.swf"), 1);
    // One reference for each placeholder. Fetched bytes have no other holder, so the three unloads
    // below bring the count to 0 and the entry goes.
    EXPECT_EQ(MovieClipAssetManager::refCount("art/box.swf"), 3);
    EXPECT_EQ(countLog("PlaceholderClipDecoder"), 1);

    // The last placeholder takes the bytes with it; the next load fetches again.
    for (const auto& placeholder : placeholders)
        MovieClipAssetManager::unload(placeholder);
    EXPECT_FALSE(MovieClipAssetManager::isCached("art/box.swf"));
    EXPECT_EQ(load("art/box.swf", "again")->name(), "load_art/box.swf");
    // Counts fetches and not calls to load: the first three requests make one, and the request
    // after the entry was dropped makes the second.
    EXPECT_EQ(MovieClipAssetManager::getNumTotalLoads(), 2);
}

TEST_F(MovieClipAssetManagerTest, CachedBytesDecodeInsideLoadAndAPngBecomesASmoothedBitmap) {
    const std::string png = pngText();
    MovieClipAssetManager::insertIntoCache("ui/icon.png", movieClipTestBytes(png));
    const auto placeholder = load("ui/icon.png", "icon");
    EXPECT_EQ(placeholder->name(), "dupe_ui/icon.png");
    // insertIntoCache holds a reference of its own, so one placeholder makes 2. Unlike fetched
    // bytes, inserted ones therefore outlive their last placeholder.
    EXPECT_EQ(MovieClipAssetManager::refCount("ui/icon.png"), 2);

    platformFrame();
    EXPECT_EQ(MovieClipAssetManager::decodedCount(), 1u);
    EXPECT_TRUE(told.empty());
    update();
    ASSERT_EQ(told, std::vector<std::string>{"icon"});
    const auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(contents[0]);
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->smoothing());
    EXPECT_EQ(bitmap->parent(), placeholder.get());
    EXPECT_TRUE(fake->requests().empty());
}

// ---- unloading ----------------------------------------------------------------------------------

TEST_F(MovieClipAssetManagerTest, DeferredUnloadTwiceQueuesOnceAndSuppressesThatDelivery) {
    MovieClipAssetManager::insertIntoCache("art/a.swf", movieClipTestBytes(kClipBody));
    const auto dropped = load("art/a.swf", "dropped");
    const auto kept = load("art/a.swf", "kept");
    platformFrame();
    ASSERT_EQ(MovieClipAssetManager::decodedCount(), 2u);

    MovieClipAssetManager::deferredUnload(dropped);
    MovieClipAssetManager::deferredUnload(dropped);
    MovieClipAssetManager::deferredUnload(nullptr);
    EXPECT_EQ(MovieClipAssetManager::deferredUnloadCount(), 1u);
    update();
    EXPECT_EQ(told, std::vector<std::string>{"kept"});
    EXPECT_EQ(dropped->numChildren(), 0);
    EXPECT_EQ(MovieClipAssetManager::deferredUnloadCount(), 0u);
    // One from the insertion and two from the loads make 3, less the one that was dropped.
    EXPECT_EQ(MovieClipAssetManager::refCount("art/a.swf"), 2);
}

TEST_F(MovieClipAssetManagerTest, UnloadingDuringTheDecodeDropsIt) {
    MovieClipAssetManager::insertIntoCache("art/a.swf", movieClipTestBytes(kClipBody));
    const auto placeholder = load("art/a.swf", "dropped");
    MovieClipAssetManager::unload(placeholder);
    // A decode normally reaches its request after one platform frame and one update, so three
    // frames leave ample time for a late delivery to show up.
    for (int count = 0; count < 3; ++count)
        frame();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(MovieClipAssetManager::decodedCount(), 0u);
    EXPECT_EQ(MovieClipAssetManager::refCount("art/a.swf"), 1);
}

TEST_F(MovieClipAssetManagerTest, UnloadingTheStarterCancelsItsFetchAndTheFirstParkedRequestFetchesAgain) {
    serve("art/box.swf", kClipBody, 3);
    const auto starter = load("art/box.swf", "starter");
    const auto parked = load("art/box.swf", "parked");
    frame();
    EXPECT_EQ(fake->activeTransfers(), 1u);

    // The parked request depended on this transfer. The unload itself starts a new fetch for it,
    // as the empty parking list and the total of 2 show before any further frame has run.
    MovieClipAssetManager::unload(starter);
    EXPECT_EQ(MovieClipAssetManager::pendingDuplicateCount(), 0u);
    EXPECT_EQ(MovieClipAssetManager::getNumTotalLoads(), 2);
    ASSERT_TRUE(framesUntil([this] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector<std::string>{"parked"});
    EXPECT_EQ(contents[0]->parent(), parked.get());
    EXPECT_EQ(starter->numChildren(), 0);
    EXPECT_EQ(requestsFor("art/box.swf"), 2);
    // Only the parked placeholder holds the bytes; the starter's reference went with its unload.
    EXPECT_EQ(MovieClipAssetManager::refCount("art/box.swf"), 1);
}

TEST_F(MovieClipAssetManagerTest, UnloadChildrenReleasesEveryPlaceholderInTheTree) {
    for (const char* url : {"a.swf", "b.swf", "c.swf"})
        MovieClipAssetManager::insertIntoCache(url, movieClipTestBytes(kClipBody));
    const auto root = load("a.swf", "root");
    const auto child = load("b.swf", "child");
    const auto grandchild = load("c.swf", "grandchild");
    // The placeholders are nested three deep, so releasing only the direct children would leave
    // the grandchild with a count of 2. The root itself is released as well.
    root->addChild(child);
    child->addChild(grandchild);

    MovieClipAssetManager::unloadChildren(root);
    for (const char* url : {"a.swf", "b.swf", "c.swf"})
        EXPECT_EQ(MovieClipAssetManager::refCount(url), 1) << url;
    for (const auto& clip : {root, child, grandchild})
        EXPECT_FALSE(MovieClipAssetManager::isPending(clip));
    frame();
    frame();
    EXPECT_TRUE(told.empty());
}

// ---- failures -----------------------------------------------------------------------------------

TEST_F(MovieClipAssetManagerTest, AFailedFetchTellsEveryRequestOnceAndTheFileIsFetchedAfresh) {
    // The error reply is used up by the first fetch, so it cannot affect the one made later in the
    // test.
    fake->reply(cdnUrl("art/box.swf"), rt::FakeHttpReply::withStatus(404),
                rt::FakeHttpTransport::Repeat::Once);
    const auto first = load("art/box.swf", "first");
    const auto second = load("art/box.swf", "second");
    ASSERT_TRUE(framesUntil([this] { return told.size() == 2; }));
    // An extra frame after both were told, to catch a failure that is reported twice.
    frame();
    EXPECT_EQ(told, (std::vector<std::string>{"first!ioError", "second!ioError"}));
    EXPECT_FALSE(MovieClipAssetManager::isCached("art/box.swf"));
    EXPECT_FALSE(MovieClipAssetManager::isPending(first));
    EXPECT_EQ(MovieClipAssetManager::pendingDuplicateCount(), 0u);

    serve("art/box.swf", kClipBody);
    const auto third = load("art/box.swf", "third");
    EXPECT_EQ(third->name(), "load_art/box.swf");
    // The failed placeholders hold no reference any more.
    MovieClipAssetManager::unload(first);
    MovieClipAssetManager::unload(second);
    EXPECT_EQ(MovieClipAssetManager::refCount("art/box.swf"), 1);
    ASSERT_TRUE(framesUntil([this] { return told.size() == 3; }));
    EXPECT_EQ(told.back(), "third");
}

TEST_F(MovieClipAssetManagerTest, AFailedDecodeIsLoggedAndReachesTheRequestsErrorFunction) {
    // The placeholder decoder takes any file but an empty one.
    MovieClipAssetManager::insertIntoCache("art/empty.swf", rt::ByteArray::create());
    const auto placeholder = load("art/empty.swf", "empty");
    // A failed decode is reported by the platform frame itself and does not wait for an update as
    // a success does. The update further down checks that it is not told again.
    platformFrame();
    EXPECT_EQ(told, std::vector<std::string>{"empty!ioError"});
    EXPECT_FALSE(MovieClipAssetManager::isPending(placeholder));
    EXPECT_EQ(countLog("MovieClipAssetManager: could not decode dupe_art/empty.swf"), 1);
    update();
    EXPECT_EQ(told.size(), 1u);
}

} // namespace
