/*
 * Drives the reel library cache from request to callback and checks ids, reference counts,
 * transfers, builds and GPU resources along the way. A request goes in through load or
 * insertIntoCache, the fake transport answers it, and frames run until the archive is built and
 * the request's callback fires. Callbacks write into two shared lists, told and libraries, so the
 * order of entries in told is the order of notices. Unloading is deferred: unload only queues an
 * id, and the next update applies the queue. The last tests turn built libraries into movies and
 * follow them on and off the stage.
 */
#include "managers/assets/ReelAssetManager.h"

#include "managers/AssetCacheFixture.h"

#include "engine/objects/vo/LoadArgumentsVO.h"
#include "gpu2d/animation/Juggler.h"
#include "reel/display/Library.h"
#include "reel/display/Movie.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::ReelAssetManager;
using managers::loader::LoadArgumentsVO;
using reel::display::Library;
using reel::display::Movie;

// Adds request and movie helpers to the asset cache fixture. The callbacks made here capture the
// fixture itself, so a request must not complete after its test has ended.
class ReelAssetManagerTest : public vex::test::AssetCacheFixture {
protected:
    // Building a library creates GPU resources, which liveGpuResources counts, so the GPU side is
    // started for each test in this class.
    void SetUp() override {
        AssetCacheFixture::SetUp();
        startGpu2D();
    }

    // A request whose completion appends "tag" to `told` and keeps the
    // library, and whose failure appends "tag!type".
    std::shared_ptr<LoadArgumentsVO> request(const std::string& tag) {
        // On success the tag is read from the delivered parameters, not from the capture, so a
        // right entry in told also shows that m_OnCompleteParams came through. A completion
        // without parameters would show as "?".
        auto args = LoadArgumentsVO::create();
        args->m_OnAssetComplete = [this](const rt::ObjectPtr& asset, const std::vector<rt::Value>& params) {
            told.push_back(params.empty() ? std::string("?") : params[0].toString());
            // An asset of another class casts to null and is still stored. Failures add to told
            // but not to libraries, so the indices of the two lists match only while nothing has
            // failed.
            libraries.push_back(std::dynamic_pointer_cast<Library>(asset));
        };
        // The error callback is handed the event alone, so the tag has to travel in the capture.
        args->m_OnError = [this, tag](rt::Event& event) { told.push_back(tag + "!" + event.type()); };
        args->m_OnCompleteParams = {rt::Value(tag)};
        return args;
    }
    int32_t load(const std::string& path, const std::string& tag) {
        return ReelAssetManager::load(path, request(tag));
    }
    // Loads a served fixture and runs frames until it is built.
    std::shared_ptr<Library> built(const std::string& path, std::string_view fixture) {
        // The load made here keeps its id and its reference. A test that calls this first
        // therefore starts with id 0 taken and a reference count of 1 on the path, and must unload
        // that id too before the library can go.
        serve(path, reelArchive(fixture));
        const int32_t assetId = load(path, "built");
        // An EXPECT, because a function that returns a value cannot use ASSERT. On failure the
        // result is null, so callers check it themselves.
        EXPECT_TRUE(framesUntil([assetId] { return ReelAssetManager::getLibrary(assetId) != nullptr; }));
        // Drops the notice of this load so that the test sees only its own entries.
        told.clear();
        libraries.clear();
        return ReelAssetManager::getLibrary(assetId);
    }
    // Creates a movie and returns it directly. This relies on create calling the completion before
    // it returns: the callback writes to a local variable by reference, which is gone once this
    // function ends. If no movie is delivered the result is null.
    std::shared_ptr<Movie> movieOf(const std::shared_ptr<Library>& library, std::string_view name,
                                   const rt::Value& options = rt::Value::null()) {
        std::shared_ptr<Movie> movie;
        auto args = LoadArgumentsVO::create();
        args->m_OnAssetComplete = [&movie](const rt::ObjectPtr& asset, const std::vector<rt::Value>&) {
            movie = std::dynamic_pointer_cast<Movie>(asset);
        };
        ReelAssetManager::create(library, name, args, options);
        return movie;
    }
    // Other objects hold handles too, so tests compare this count with an earlier reading instead
    // of with a fixed number.
    std::size_t liveGpuResources() { return context().liveHandles().size(); }

    std::vector<std::string> told;
    std::vector<std::shared_ptr<Library>> libraries;
};

// ---- ids and requests -------------------------------------------------------------------------

TEST_F(ReelAssetManagerTest, IdsRunAcrossLoadAndInsertIntoCacheAndRefusedPathsGetMinusOne) {
    // Loads and insertions draw from one counter, and a repeated path gets a fresh id: 0, 1, 2.
    // The second load of a.zip adds a reference to the same entry, which makes its count 2.
    EXPECT_EQ(load("a.zip", "a"), 0);
    EXPECT_EQ(ReelAssetManager::insertIntoCache("b.zip", rt::ByteArray::create()), 1);
    EXPECT_EQ(load("a.zip", "again"), 2);
    EXPECT_EQ(ReelAssetManager::refCount("a.zip"), 2);

    // An empty path and a path ending in a slash are refused before an id is drawn, which is why
    // c.zip below gets 3 and not 5.
    EXPECT_EQ(load("", "empty"), ReelAssetManager::kInvalidAssetId);
    EXPECT_EQ(load("reels/", "folder"), ReelAssetManager::kInvalidAssetId);
    EXPECT_EQ(load("c.zip", "c"), 3);
    // A null request throws and must leave no entry behind, or d.zip would stay cached with no id
    // to unload it by.
    EXPECT_THROW(ReelAssetManager::load("d.zip", nullptr), rt::ReferenceError);
    EXPECT_FALSE(ReelAssetManager::isCached("d.zip"));
    // Two loads were started, for a.zip and c.zip. The repeated a.zip, the insertion and the
    // refused calls add nothing.
    EXPECT_EQ(ReelAssetManager::getNumTotalLoads(), 2);
    // The empty archive's build fails; it ends before the test does.
    EXPECT_TRUE(framesUntil([] { return ReelAssetManager::buildingCount() == 0; }));
}

// The second load joins the first one's fetch. Both requests get the same library object, each
// under its own id, and in the order in which they asked.
TEST_F(ReelAssetManagerTest, TwoLoadsMakeOneFetchAndAreToldInRequestOrder) {
    serve("walk.zip", reelArchive("walk"));
    const int32_t first = load("walk.zip", "first");
    const int32_t second = load("walk.zip", "second");
    // Nothing may be told inside load itself, so a caller can still store the returned id before
    // its callback runs.
    EXPECT_TRUE(told.empty());

    ASSERT_TRUE(framesUntil([this] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
    ASSERT_TRUE(libraries[0]);
    EXPECT_EQ(libraries[0], libraries[1]);
    EXPECT_EQ(ReelAssetManager::getLibrary(first), libraries[0]);
    EXPECT_EQ(ReelAssetManager::getLibrary(second), libraries[0]);
    EXPECT_EQ(requestsFor("walk.zip"), 1);
    EXPECT_EQ(ReelAssetManager::getNumTotalLoads(), 1);
}

TEST_F(ReelAssetManagerTest, ABuiltPathCallsBackOnTheNextUpdateNeverInsideLoad) {
    const auto library = built("walk.zip", "walk");
    ASSERT_TRUE(library);

    // The library is already there, so getLibrary answers for the new id at once, while the
    // callback still waits for the next update.
    const int32_t assetId = load("walk.zip", "late");
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(ReelAssetManager::getLibrary(assetId), library);
    // The asset loader's per-frame update runs the cache's step.
    managers::AssetManager::update(34, managers::AssetManager::kUpdateFlagNone);
    EXPECT_EQ(told, std::vector<std::string>{"late"});
    EXPECT_EQ(libraries, std::vector<std::shared_ptr<Library>>{library});
    EXPECT_EQ(requestsFor("walk.zip"), 1);
}

TEST_F(ReelAssetManagerTest, InsertIntoCacheBuildsWithoutCallingAnyone) {
    // The bytes are passed in directly, so the build goes ahead with no HTTP request and no
    // callback. The returned id is the only way to learn that the library is ready.
    const int32_t assetId = ReelAssetManager::insertIntoCache("walk.zip", reelBytes("walk"));
    ASSERT_TRUE(framesUntil([assetId] { return ReelAssetManager::getLibrary(assetId) != nullptr; }));
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(fake->requests().empty());
}

// ---- unloading ----------------------------------------------------------------------------------

TEST_F(ReelAssetManagerTest, UnloadThenLoadInOneFrameKeepsTheLibrary) {
    serve("walk.zip", reelArchive("walk"));
    const int32_t first = load("walk.zip", "first");
    ASSERT_TRUE(framesUntil([first] { return ReelAssetManager::getLibrary(first) != nullptr; }));
    const auto library = ReelAssetManager::getLibrary(first);

    // The unload is only queued, so the load that follows raises the count from 1 to 2 before
    // update lowers it to 1 again. The count never reaches zero and the library survives. Applying
    // the unload at once would dispose it and need a second fetch.
    ReelAssetManager::unload(first);
    const int32_t second = load("walk.zip", "second");
    ReelAssetManager::update(0);
    // The unloaded id stops answering even though the library lives on under the second id.
    EXPECT_EQ(ReelAssetManager::getLibrary(first), nullptr);
    EXPECT_EQ(ReelAssetManager::getLibrary(second), library);
    EXPECT_EQ(ReelAssetManager::refCount("walk.zip"), 1);
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
    // movieSymbols throws on a disposed library, as the test of waiting notices shows, so a quiet
    // call proves that this one was kept.
    EXPECT_NO_THROW(library->movieSymbols());
    EXPECT_EQ(requestsFor("walk.zip"), 1);
}

TEST_F(ReelAssetManagerTest, UnloadingMidFetchCancelsIt) {
    serve("walk.zip", reelArchive("walk"), 5);
    const int32_t assetId = load("walk.zip", "gone");
    // One frame starts the transfer without finishing it, so the unload arrives in the middle of
    // the fetch.
    frame();
    EXPECT_EQ(fake->activeTransfers(), 1u);

    ReelAssetManager::unload(assetId);
    // The entry stays until the next frame applies the queued unload, which also ends the
    // transfer.
    EXPECT_TRUE(ReelAssetManager::isCached("walk.zip"));
    frame();
    EXPECT_FALSE(ReelAssetManager::isCached("walk.zip"));
    EXPECT_EQ(fake->activeTransfers(), 0u);
    // Extra frames give a late completion the chance to show itself. The request must hear
    // nothing, neither success nor failure.
    for (int count = 0; count < 10; ++count)
        frame();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(ReelAssetManager::liveIdCount(), 0u);
}

TEST_F(ReelAssetManagerTest, UnloadingMidBuildDisposesTheLibraryOnArrival) {
    // The baseline for both halves of the test: a dropped build has to return to it, a kept one
    // has to stay above it.
    const std::size_t before = liveGpuResources();
    const int32_t dropped = ReelAssetManager::insertIntoCache("walk.zip", reelBytes("walk"));
    ReelAssetManager::unload(dropped);
    // The path leaves the cache at once, but a running build is not stopped. It still counts as
    // building, and its library is disposed when it arrives.
    ReelAssetManager::update(0);
    EXPECT_FALSE(ReelAssetManager::isCached("walk.zip"));
    ASSERT_EQ(ReelAssetManager::buildingCount(), 1u);
    ASSERT_TRUE(framesUntil([] { return ReelAssetManager::buildingCount() == 0; }));
    EXPECT_EQ(liveGpuResources(), before);

    // The same build kept: its atlases stay on the GPU.
    const int32_t kept = ReelAssetManager::insertIntoCache("walk.zip", reelBytes("walk"));
    ASSERT_TRUE(framesUntil([kept] { return ReelAssetManager::getLibrary(kept) != nullptr; }));
    // Shows that this fixture does create GPU resources, so the equality above could have failed.
    EXPECT_GT(liveGpuResources(), before);
}

TEST_F(ReelAssetManagerTest, UnloadingTheLastIdDropsItsWaitingNoticesOnly) {
    // The ids are 0 for walk.zip and 1 for nested.zip from the helper, then 2 and 3 for the
    // repeated loads, whose notices are still waiting.
    const auto walk = built("walk.zip", "walk");
    ASSERT_TRUE(built("nested.zip", "nested"));
    const int32_t walkAgain = load("walk.zip", "walk again");
    load("nested.zip", "nested again");
    ASSERT_EQ(ReelAssetManager::triggeredLoadCount(), 2u);

    // Both walk.zip ids must go before its entry does. Removing the entry drops the notice "walk
    // again", while the one for nested.zip is still delivered in the same update.
    ReelAssetManager::unload(0);
    ReelAssetManager::unload(walkAgain);
    ReelAssetManager::update(0);
    EXPECT_EQ(told, std::vector<std::string>{"nested again"});
    EXPECT_FALSE(ReelAssetManager::isCached("walk.zip"));
    // Disposal reaches the object itself, so a caller that still holds a pointer gets an error
    // instead of stale data.
    EXPECT_THROW(walk->movieSymbols(), rt::Error);
}

TEST_F(ReelAssetManagerTest, AnIdThatIsNotLiveRaisesAReferenceErrorAndTheRestWaits) {
    ASSERT_TRUE(built("walk.zip", "walk"));
    const int32_t live = load("walk.zip", "live");
    ReelAssetManager::update(0);
    told.clear();

    // Id 41 was never handed out and is queued ahead of a live id.
    ReelAssetManager::unload(41);
    ReelAssetManager::unload(live);
    // The first update throws at the unknown id and leaves the live one queued, so one unload
    // remains. The unknown id has already left the queue, since otherwise the second update would
    // throw again. That update then lowers the count from 2 to 1.
    EXPECT_THROW(ReelAssetManager::update(0), rt::ReferenceError);
    EXPECT_EQ(ReelAssetManager::deferredUnloadCount(), 1u);
    ReelAssetManager::update(0);
    EXPECT_EQ(ReelAssetManager::deferredUnloadCount(), 0u);
    EXPECT_EQ(ReelAssetManager::refCount("walk.zip"), 1);
}

// ---- failures -----------------------------------------------------------------------------------

TEST_F(ReelAssetManagerTest, AFailedFetchTellsEveryRequestOnceAndALaterLoadFetchesAgain) {
    // The 404 is given once only, so the reply served further down can answer the later load.
    fake->reply(cdnUrl("walk.zip"), rt::FakeHttpReply::withStatus(404), rt::FakeHttpTransport::Repeat::Once);
    const int32_t first = load("walk.zip", "first");
    const int32_t second = load("walk.zip", "second");
    ASSERT_TRUE(framesUntil([this] { return told.size() == 2; }));
    // More frames after both notices, to catch a failure that is reported twice.
    for (int count = 0; count < 5; ++count)
        frame();
    EXPECT_EQ(told, (std::vector<std::string>{"first!ioError", "second!ioError"}));
    // A failed path leaves the cache. If it stayed, the third load would join the dead entry
    // instead of fetching again.
    EXPECT_FALSE(ReelAssetManager::isCached("walk.zip"));

    serve("walk.zip", reelArchive("walk"));
    const int32_t third = load("walk.zip", "third");
    ASSERT_TRUE(framesUntil([this] { return told.size() == 3; }));
    EXPECT_EQ(told.back(), "third");
    EXPECT_EQ(requestsFor("walk.zip"), 2);

    // The failed ids stay valid for unload and leave the new library alone.
    ReelAssetManager::unload(first);
    ReelAssetManager::unload(second);
    EXPECT_NO_THROW(ReelAssetManager::update(0));
    EXPECT_TRUE(ReelAssetManager::getLibrary(third));
    // The failed ids belonged to the entry that is gone. Unloading them must not be charged to the
    // new entry under the same path, which keeps its single reference from the third load.
    EXPECT_EQ(ReelAssetManager::refCount("walk.zip"), 1);
}

// The archive arrives but cannot be built. Requests are told "error" here, where a failed fetch
// gives "ioError". The log line is written once for the build, not once for each request.
TEST_F(ReelAssetManagerTest, AFailedBuildIsLoggedAndTellsEveryRequestOnce) {
    serve("broken.zip", reelArchive("broken-amf"));
    const int32_t first = load("broken.zip", "first");
    load("broken.zip", "second");
    ASSERT_TRUE(framesUntil([this] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector<std::string>{"first!error", "second!error"}));
    EXPECT_EQ(countLog("ReelAssetManager: Could not load: broken.zip because "), 1);
    EXPECT_FALSE(ReelAssetManager::isCached("broken.zip"));
    EXPECT_EQ(ReelAssetManager::getLibrary(first), nullptr);
    // As after a failed fetch, the id can still be unloaded without an error.
    ReelAssetManager::unload(first);
    EXPECT_NO_THROW(ReelAssetManager::update(0));
}

// ---- movies -------------------------------------------------------------------------------------

TEST_F(ReelAssetManagerTest, AMissingMovieFallsBackToDefaultThenIdleThenIdle0) {
    // The frame count of the result tells which movie was picked. "run" exists and is returned
    // itself with 4 frames. "jump" is missing, so the first fallback present in the fixture
    // answers, such as default with 1 frame.
    struct Case {
        const char* fixture;
        const char* movieName;
        int32_t expectedFrames;
    };
    // The fixtures' movies differ by length: default 1, idle 2, idle0 3, run 4 frames.
    const Case cases[] = {{"fallback-default", "run", 4},
                          {"fallback-default", "jump", 1},
                          {"fallback-idle", "jump", 2},
                          {"fallback-idle0", "jump", 3}};
    for (const Case& row : cases) {
        // The second row loads a path that the first row has already built, so it gets the cached
        // library.
        const auto library = built(std::string(row.fixture) + ".zip", row.fixture);
        ASSERT_TRUE(library) << row.fixture;
        const auto movie = movieOf(library, row.movieName);
        ASSERT_TRUE(movie) << row.fixture << " " << row.movieName;
        EXPECT_EQ(movie->numFrames(), row.expectedFrames) << row.fixture << " " << row.movieName;
        ReelAssetManager::uncreate(movie);
    }
}

TEST_F(ReelAssetManagerTest, LoopingMoviesStopOffStageAndOthersPlayOnceEachTimeTheyEnter) {
    const auto library = built("walk.zip", "walk");
    ASSERT_TRUE(library);
    gpu2d::animation::Juggler& juggler = gpu->juggler();

    // Without options a movie loops. Stopping it first makes sure that the playing state seen
    // below comes from entering the stage.
    const auto looping = movieOf(library, "walk");
    looping->stop();
    root().addChild(looping);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_TRUE(juggler.contains(looping.get()));
    root().removeChild(looping);
    // Leaving the stage both stops a looping movie and takes it out of the juggler, so it costs
    // nothing while out of sight.
    EXPECT_EQ(looping->state(), Movie::kStopped);
    EXPECT_FALSE(juggler.contains(looping.get()));

    auto options = rt::Object::create();
    options->set("looping", false);
    const auto once = movieOf(library, "walk", rt::Value(options));
    root().addChild(once);
    EXPECT_TRUE(once->isPlaying());
    // A movie that plays once is given its last frame as the stop frame, the index numFrames() -
    // 1.
    EXPECT_EQ(once->stopFrame(), once->numFrames() - 1);
    EXPECT_TRUE(juggler.contains(once.get()));
    root().removeChild(once);
    // Off the stage it keeps its playing state but leaves the juggler, so no time passes for it.
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FALSE(juggler.contains(once.get()));

    root().addChild(once);
    // Called while the movie is on the stage. The juggler entry and the stage listener must both
    // go, since a listener left behind would react the next time the movie is added.
    ReelAssetManager::uncreate(once);
    EXPECT_FALSE(juggler.contains(once.get()));
    EXPECT_FALSE(once->hasEventListener("addedToStage"));
    EXPECT_NO_THROW(ReelAssetManager::uncreate(nullptr));
}

TEST_F(ReelAssetManagerTest, CreateRefusesANullRequestAndForeignLibraries) {
    const auto library = built("walk.zip", "walk");
    // The request is checked even when the library is good, and the library even when the request
    // is good. Both nulls give the same error type.
    EXPECT_THROW(ReelAssetManager::create(library, "walk", nullptr, rt::Value::null()), rt::ReferenceError);
    EXPECT_THROW(ReelAssetManager::create(nullptr, "walk", request("x"), rt::Value::null()),
                 rt::ReferenceError);
}

} // namespace
