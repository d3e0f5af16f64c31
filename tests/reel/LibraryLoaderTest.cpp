/*
 * Checks LibraryLoader from archive bytes to a usable Library. Most archives are put together in
 * memory: walkEntries gives a good set, loaderWith and loaderWithout change one entry, and zipOf
 * packs the result; other tests read compiled fixtures from disk. A load returns a Future that
 * completes only as frames run, so tests start it, call finish and then read either the Library or
 * the failure text. Listeners on the loader's signals have to be connected before the load starts.
 */
#include "reel/display/LibraryLoader.h"

#include "DisplayTestSupport.h"
#include "MoldTestSupport.h"
#include "gpu2d/Gpu2DFixture.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"
#include "reel/display/Library.h"
#include "reel/display/Movie.h"
#include "reel/display/NativeApplicationState.h"
#include "reel/executor/Future.h"
#include "reel/mold/AMF.h"
#include "reel/mold/AtlasMold.h"
#include "reel/mold/AtlasTextureAlphaMaskMold.h"
#include "reel/mold/LibraryMold.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "signals/Connection.h"
#include "signals/SignalView.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using reel::display::Library;
using reel::display::LibraryLoader;
using reel::display::NativeApplicationState;
using reel::executor::Future;
using reel::mold::LibraryMold;
using reel::test::bytesOfText;
using reel::test::pngOf;
using reel::test::zipOf;

namespace {

using LoaderEntries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Ten frames in two layers. "body" shows "img" throughout, with labels at frames 0 and 5; "shadow"
// has a keyframe without a ref, so it shows nothing.
const std::string kWalkMovies =
    R"([{"id":"walk","layers":[{"name":"body","keyframes":[{"index":0,"duration":5,"ref":"img","label":"start"},)"
    R"({"index":5,"duration":5,"ref":"img","label":"step"}]},{"name":"shadow","keyframes":[{"index":0,"duration":10}]}]}])";
// The two groups describe one symbol at two scales. The second doubles every number, so both give
// the same size on stage: 64 / 2 = 32 wide, with the pivot at 32 / 2 = 16 and 60 / 2 = 30.
const std::string kGroupOne =
    R"({"scaleFactor":1,"atlases":[{"file":"walk.png","textures":[{"symbol":"img","rect":[0,0,32,32],"origin":[16,30]}]}]})";
const std::string kGroupTwo =
    R"({"scaleFactor":2,"atlases":[{"file":"walk@2x.png","textures":[{"symbol":"img","rect":[0,0,64,64],"origin":[32,60]}]}]})";

// The extra text is pasted between two members as it stands, so it must be empty or consist of
// whole members with a comma at the end.
std::string libraryJson(const std::string& groups, double frameRate = 30, const std::string& extra = "") {
    return R"({"frameRate":)" + rt::Value(frameRate).toString() + R"(,"md5":"0",)" + extra + R"("movies":)" +
           kWalkMovies + R"(,"textureGroups":)" + groups + "}";
}

// A complete archive with both scales. The readme has no part in the library and is there to show
// what happens to other files.
LoaderEntries walkEntries() {
    return {{"library.json", bytesOfText(libraryJson("[" + kGroupOne + "," + kGroupTwo + "]"))},
            {"version", bytesOfText("2")},
            {"md5", bytesOfText("0")},
            {"walk.png", pngOf(32, 32)},
            {"walk@2x.png", pngOf(64, 64)},
            {"readme.txt", bytesOfText("hello")}};
}

// Runs `body` on a thread with a stack of `bytes` and waits for it.
void runWithStack(size_t bytes, const std::function<void()>& body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create wants.
    // The body travels as its address, which stays valid because the join below keeps the caller
    // waiting.
    auto run = [](void* task) -> void* {
        (*static_cast<const std::function<void()>*>(task))();
        return nullptr;
    };
    // The const_cast only gets the pointer through a void* parameter; the thread casts it back to
    // const. A failed assertion returns from this helper, not from the test that called it.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Works on its own copy, so the caller's list can be used again for the next case.
LoaderEntries loaderWithout(LoaderEntries entries, const std::string& name) {
    std::erase_if(entries, [&](const auto& entry) { return entry.first == name; });
    return entries;
}

LoaderEntries loaderWith(LoaderEntries entries, const std::string& name, std::vector<uint8_t> bytes) {
    // Any entry of that name is removed first, so the archive never holds two. The new one goes to
    // the end: a replaced library.json comes after the atlases.
    entries = loaderWithout(std::move(entries), name);
    entries.emplace_back(name, std::move(bytes));
    return entries;
}

class LibraryLoaderTest : public gpu2d::test::Gpu2DFixture {
protected:
    void SetUp() override {
        // Reset before the start and asked for again after it, so that no instance from an earlier
        // test is carried over.
        NativeApplicationState::reset();
        startGpu2D();
        NativeApplicationState::instance();
    }
    void TearDown() override { NativeApplicationState::reset(); }

    std::shared_ptr<Future> load(const LoaderEntries& entries) { return loader->loadBytes(zipOf(entries)); }

    // The archive compiled from tests/data/reel/<name>.
    static std::shared_ptr<rt::ByteArray> fixture(std::string_view name) {
        std::ifstream input(vex::test::reelFixture(name), std::ios::binary);
        // A fixture that can't be opened marks the test as failed but still yields an archive, an
        // empty one, so the load that follows fails too.
        EXPECT_TRUE(input.good()) << "no fixture " << name;
        return rt::ByteArray::create(
            std::vector<uint8_t>(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()));
    }

    std::shared_ptr<Library> loadedFixture(std::string_view name) {
        auto future = loader->loadBytes(fixture(name));
        finish(future);
        // This check doesn't stop the test, so callers assert that the library isn't null before
        // they use it.
        EXPECT_TRUE(future->isSuccessful()) << name << ": " << LibraryLoader::failureText(future->result());
        return future->result().as<Library>();
    }

    // Runs frames until the future completes (or 60 frames have passed).
    void finish(const std::shared_ptr<Future>& future) {
        // The bound makes a stalled load fail a check instead of hanging the test run.
        for (int frame = 0; frame < 60 && !future->isComplete(); ++frame)
            runFrame(34);
    }

    std::shared_ptr<Library> loaded(const LoaderEntries& entries) {
        auto future = load(entries);
        finish(future);
        EXPECT_TRUE(future->isSuccessful()) << LibraryLoader::failureText(future->result());
        return future->result().as<Library>();
    }

    // Each test gets its own loader. Several tests run many loads through it, one after the other,
    // so a failed load must leave it usable.
    std::shared_ptr<LibraryLoader> loader = LibraryLoader::create();
};

} // namespace

TEST_F(LibraryLoaderTest, WalkLoadsItsImageAndMovie) {
    std::vector<std::string> files;
    // Only files the loader has no use for are reported here: the description, version, md5 and
    // atlases stay out of the list.
    loader->fileLoaded()->connect(
        [&](const rt::Value& payload) { files.push_back(payload.get("name").toString()); });
    auto library = loaded(walkEntries());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->imageSymbols(), (std::vector<std::string>{"img"}));
    EXPECT_EQ(library->movieSymbols(), (std::vector<std::string>{"walk"}));
    auto image = library->createImage("img");
    EXPECT_DOUBLE_EQ(image->width(), 32);
    // The origin in the description becomes the image's pivot.
    EXPECT_DOUBLE_EQ(image->pivotX(), 16);
    EXPECT_DOUBLE_EQ(image->pivotY(), 30);
    auto movie = library->createMovie("walk");
    EXPECT_EQ(movie->numFrames(), 10);
    EXPECT_TRUE(movie->hasLabel("step"));
    EXPECT_EQ(files, (std::vector<std::string>{"readme.txt"}));
}

TEST_F(LibraryLoaderTest, FailuresCarryTheirTexts) {
    const LoaderEntries walk = walkEntries();
    std::vector<uint8_t> truncated = zipOf(walk)->bytes();
    // Half of the archive keeps a valid beginning but loses the end, so reading runs out of data
    // instead of meeting an unknown signature.
    truncated.resize(truncated.size() / 2);
    // The atlas is 32 wide and the rect reaches 16 + 32 = 48. Its origin and size are valid by
    // themselves; only the sum is too large.
    const std::string outside = libraryJson(
        R"([{"scaleFactor":1,"atlases":[{"file":"walk.png","textures":[{"symbol":"img","rect":[16,0,32,32],"origin":[0,0]}]}]}])");
    const std::string zeroSize = libraryJson(
        R"([{"scaleFactor":1,"atlases":[{"file":"walk.png","textures":[{"symbol":"img","rect":[0,0,0,0],"origin":[0,0]}]}]}])");
    // A movie that shows itself, directly or through another; the chain is named.
    const auto cycleJson = [](const std::string& movies) {
        // The cyclic libraries have no textures, so the movies alone cause the failure.
        return R"({"frameRate":30,"md5":"0","movies":)" + movies + R"(,"textureGroups":[]})";
    };
    const auto showing = [](const std::string& id, const std::string& ref) {
        return R"({"id":")" + id + R"(","layers":[{"name":"l","keyframes":[{"index":0,"duration":2,"ref":")" + ref +
               R"("}]}]})";
    };
    const std::string selfLoop = cycleJson("[" + showing("loop", "loop") + "]");
    const std::string twoLoop = cycleJson("[" + showing("a", "b") + "," + showing("b", "a") + "]");
    struct Case {
        const char* what;
        std::shared_ptr<rt::ByteArray> archive;
        std::string text;
    };
    // Each row spoils one thing. The version is compared exactly, so even a trailing line break is
    // refused. A damaged library.amf isn't made up for by the good library.json beside it: the
    // load fails as if both were absent.
    const std::vector<Case> cases = {
        {"other version", zipOf(loaderWith(walk, "version", bytesOfText("3"))),
         "Zip is version 3 but the code needs 2"},
        {"version with a line break", zipOf(loaderWith(walk, "version", bytesOfText("2\n"))),
         "Zip is version 2\n but the code needs 2"},
        {"no description", zipOf(loaderWithout(walk, "library.json")),
         "library.json and library.amf absent from zip"},
        {"damaged AMF beside good JSON",
         zipOf(loaderWith(walk, "library.amf", bytesOfText("\x0a\x0b\x01garbage"))),
         "library.json and library.amf absent from zip"},
        {"no version", zipOf(loaderWithout(walk, "version")), "version missing from zip"},
        {"missing atlas", zipOf(loaderWithout(walk, "walk.png")),
         "Expected an atlas 'walk', but it wasn't in the zip"},
        {"rect outside its atlas", zipOf(loaderWith(walk, "library.json", bytesOfText(outside))),
         "Texture 'img' lies outside its atlas 'walk'"},
        {"zero-size rect", zipOf(loaderWith(walk, "library.json", bytesOfText(zeroSize))),
         "Texture 'img' has no size"},
        {"movie showing itself", zipOf(loaderWith(walk, "library.json", bytesOfText(selfLoop))),
         "Movie 'loop' shows itself through loop -> loop"},
        {"movies showing each other", zipOf(loaderWith(walk, "library.json", bytesOfText(twoLoop))),
         "Movie 'a' shows itself through a -> b -> a"},
        {"missing key", zipOf(loaderWith(walk, "library.json", bytesOfText(R"({"frameRate":30})"))),
         "Required field 'md5' not present in"},
        {"not a zip", rt::ByteArray::create(bytesOfText("hello world!")), "Unknown record signature: 0x"},
        {"truncated", rt::ByteArray::create(truncated), "EOF"},
    };
    for (const Case& c : cases) {
        auto future = loader->loadBytes(c.archive);
        finish(future);
        ASSERT_TRUE(future->isFailure()) << c.what;
        // Compares only the beginning, because some messages go on with details, such as the
        // digits after "0x". A message shorter than the expected text still fails.
        EXPECT_EQ(LibraryLoader::failureText(future->result()).substr(0, c.text.size()), c.text) << c.what;
    }
}

// Movie graphs that would overflow the stack when made: an id given twice
// (the second "a" shows "a"), and chains deeper than the loader's bound.
TEST_F(LibraryLoaderTest, RepeatedIdsAndDeepChainsAreRefused) {
    // An empty ref leaves the member out, which makes a movie that shows nothing and can end a
    // chain.
    const auto movie = [](const std::string& id, const std::string& ref) {
        return R"({"id":")" + id + R"(","layers":[{"name":"l","keyframes":[{"index":0,"duration":1)" +
               (ref.empty() ? std::string() : R"(,"ref":")" + ref + R"(")") + "}]}]}";
    };
    const auto library = [](const std::string& movies) {
        return R"({"frameRate":30,"md5":"0","movies":[)" + movies + R"(],"textureGroups":[]})";
    };
    // Builds m0, which shows m1, and so on; the last movie shows nothing. chain(3) gives m0, m1
    // and m2, a depth of 3.
    const auto chain = [&movie](int length) {
        std::string movies;
        for (int i = 0; i < length; ++i)
            movies += (i ? "," : "") +
                      movie("m" + std::to_string(i), i + 1 < length ? "m" + std::to_string(i + 1) : "");
        return movies;
    };
    struct Case {
        const char* what;
        std::string json;
        size_t maxDepth;
        std::string text; // empty: loads
    };
    // The bound itself is allowed: depth 3 passes a bound of 3 and depth 4 doesn't. In the last
    // row m0 is 3 deep by itself, but x, y, m0, m1, m2 make 5. The message gives the full depth,
    // so measuring must not stop at the bound.
    const std::vector<Case> cases = {
        {"an id given twice", library(movie("a", "") + "," + movie("a", "a")),
         LibraryMold::kDefaultMaxMovieDepth, "Movie id 'a' is given to more than one movie"},
        {"15,000 movies in a chain", library(chain(15000)), LibraryMold::kDefaultMaxMovieDepth,
         "Movies show movies 15000 deep, more than 256"},
        {"a chain at the bound", library(chain(3)), 3, ""},
        {"a chain past the bound", library(chain(4)), 3, "Movies show movies 4 deep, more than 3"},
        // Two paths to one movie: its depth counts once, on the longer path.
        {"a shared tail", library(chain(3) + "," + movie("x", "y") + "," + movie("y", "m0")), 4,
         "Movies show movies 5 deep, more than 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bound stays with the loader from one load to the next, so every row sets its own.
        loader->setMaxMovieDepth(c.maxDepth);
        auto future =
            loader->loadBytes(zipOf({{"library.json", bytesOfText(c.json)}, {"version", bytesOfText("2")}}));
        finish(future);
        if (c.text.empty()) {
            ASSERT_TRUE(future->isSuccessful()) << LibraryLoader::failureText(future->result());
            // Loading alone doesn't build the nested movies, so the accepted chain is also made
            // once.
            future->result().as<Library>()->createMovie("m0");
            continue;
        }
        ASSERT_TRUE(future->isFailure());
        EXPECT_EQ(LibraryLoader::failureText(future->result()), c.text);
    }
}

TEST_F(LibraryLoaderTest, AmfDescriptionIsPreferredToJson) {
    // The AMF form says 24 frames per second while the JSON in the same archive says 30, so the
    // rate tells which of the two was read.
    auto mold =
        reel::mold::LibraryMold::fromJSON(reel::test::parseJson(libraryJson("[" + kGroupOne + "]", 24)));
    rt::ByteArray amf;
    reel::mold::AMF::writeLibrary(mold, amf);
    double frameRate = 0;
    // The signal hands out the mold as read, before the library is finished; frameRate keeps its 0
    // if it never fires.
    loader->libraryMoldLoaded()->connect(
        [&](const rt::Value& read) { frameRate = read.as<reel::mold::LibraryMold>()->m_FrameRate; });
    auto library = loaded(loaderWith(walkEntries(), "library.amf", amf.bytes()));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(frameRate, 24);
}

TEST_F(LibraryLoaderTest, ContentScaleTwoLoadsOnlyTheDoubleAtlases) {
    std::vector<std::string> decoded;
    // The payload's atlas names its file without the ".png", which is why "walk@2x" is expected
    // below.
    loader->pngAtlasLoaded()->connect([&](const rt::Value& payload) {
        decoded.push_back(payload.get("atlas").as<reel::mold::AtlasMold>()->m_File);
    });
    loader->setScaleFactor(2);
    auto library = loaded(walkEntries());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(decoded, (std::vector<std::string>{"walk@2x"}));
    auto image = library->createImage("img");
    // The picture is 64 pixels wide, but at a texture scale of 2 the image still measures 32, with
    // the same pivot as at scale 1.
    EXPECT_DOUBLE_EQ(image->width(), 32);
    EXPECT_DOUBLE_EQ(image->pivotX(), 16);
    EXPECT_DOUBLE_EQ(image->pivotY(), 30);
    EXPECT_DOUBLE_EQ(library->getImageTexture("img")->scale(), 2);
}

TEST_F(LibraryLoaderTest, InactiveApplicationHoldsTheLoadUntilActivation) {
    rt::Application::instance().setActive(false);
    auto future = load(walkEntries());
    // Uses a fixed count instead of finish: these frames must pass without completing the load,
    // and the same future then completes once the application is active again.
    for (int frame = 0; frame < 30; ++frame)
        runFrame(34);
    EXPECT_FALSE(future->isComplete());
    rt::Application::instance().setActive(true);
    finish(future);
    EXPECT_TRUE(future->isSuccessful());
}

TEST_F(LibraryLoaderTest, LoadWithoutAtlasesCompletesWithItsMovies) {
    const std::string emptyMovie =
        R"([{"id":"blank","layers":[{"name":"l","keyframes":[{"index":0,"duration":3}]}]}])";
    // Covers both ways to have no atlases: no group at all, and a group whose atlas list is empty.
    // In neither case is there a decode to wait for, yet the load must still complete.
    for (const std::string& groups :
         {std::string("[]"), std::string(R"([{"scaleFactor":1,"atlases":[]}])")}) {
        const std::string json =
            R"({"frameRate":30,"md5":"0","movies":)" + emptyMovie + R"(,"textureGroups":)" + groups + "}";
        auto library = loaded({{"library.json", bytesOfText(json)}, {"version", bytesOfText("2")}});
        ASSERT_NE(library, nullptr) << groups;
        EXPECT_EQ(library->movieSymbols(), (std::vector<std::string>{"blank"}));
        EXPECT_TRUE(library->imageSymbols().empty());
    }
}

TEST_F(LibraryLoaderTest, ChainOfThousandsOfNestedMoviesLoadsAndIsMade) {
    constexpr int kDepth = 3000;
    std::string movies = "[";
    for (int level = 0; level < kDepth; ++level) {
        // Each movie refers to the next, and the last one, m2999, has no ref.
        const std::string ref = level + 1 < kDepth ? R"(,"ref":"m)" + std::to_string(level + 1) + "\"" : "";
        movies += (level > 0 ? "," : "") + std::string(R"({"id":"m)") + std::to_string(level) +
                  R"(","layers":[{"name":"l","keyframes":[{"index":0,"duration":1)" + ref + "}]}]}";
    }
    movies += "]";
    const std::string json = R"({"frameRate":30,"md5":"0","movies":)" + movies + R"(,"textureGroups":[]})";
    // Far deeper than the default bound allows: a loader that is told so.
    loader->setMaxMovieDepth(kDepth);
    auto library = loaded({{"library.json", bytesOfText(json)}, {"version", bytesOfText("2")}});
    ASSERT_NE(library, nullptr);
    // Making a nested movie recurses once per level. The sanitizers make each
    // frame several times larger than in the application, so the chain is
    // made (and dropped) on a thread with room for that.
    int depth = 0;
    // 256 shifted left by 20 is 256 MiB. The movie is a local of this function, so its nested
    // children are also destroyed on the large stack.
    runWithStack(size_t(256) << 20, [&] {
        auto movie = library->createMovie("m0");
        depth = 1;
        // Counts m0 as 1 and adds one for each step down. The innermost movie has no children,
        // which ends the loop at 3000; a child that isn't a movie ends it early and leaves the
        // count short. The raw pointer is valid because movie holds the whole chain.
        for (auto* inner = movie.get(); inner->numChildren() > 0; ++depth) {
            inner = dynamic_cast<reel::display::Movie*>(inner->getChildAt(0).get());
            if (!inner)
                break;
        }
    });
    EXPECT_EQ(depth, kDepth);
}

TEST_F(LibraryLoaderTest, AtfDeclaredForPngAtlasesStillDecodesThem) {
    // The description announces ATF while the archive holds a PNG. The load must go by the atlas
    // that is there and not by the declared format.
    const std::string json = libraryJson("[" + kGroupOne + "]", 30, R"("textureFormat":"atf",)");
    auto library = loaded(loaderWith(walkEntries(), "library.json", bytesOfText(json)));
    ASSERT_NE(library, nullptr);
    EXPECT_DOUBLE_EQ(library->createImage("img")->width(), 32);
}

TEST_F(LibraryLoaderTest, EveryAtlasGeneratorStopsListeningForActivation) {
    const std::string groups =
        R"([{"scaleFactor":1,"atlases":[{"file":"a.png","textures":[{"symbol":"one","rect":[0,0,8,8],"origin":[0,0]}]},)"
        R"({"file":"b.png","textures":[{"symbol":"two","rect":[0,0,8,8],"origin":[0,0]}]}]}])";
    // Counted before the load, so the check at the end compares like with like whatever else is
    // listening. Two atlases are used because a leftover from either one would raise the count.
    const size_t before = rt::Application::instance().listenerCount();
    auto library = loaded({{"library.json", bytesOfText(libraryJson(groups))},
                           {"version", bytesOfText("2")},
                           {"a.png", pngOf(8, 8)},
                           {"b.png", pngOf(8, 8)}});
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->imageSymbols(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(rt::Application::instance().listenerCount(), before);
}

TEST_F(LibraryLoaderTest, TouchOnATransparentPixelOfAMaskedImageFindsNothing) {
    // Opaque everywhere except the 8 x 8 corner at the top left. The atlas picture itself is fully
    // opaque, so a miss at (2, 2) can come only from the mask in the description.
    std::vector<uint32_t> pixels(32 * 32, 0xFF000000);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[y * 32 + x] = 0;
    auto mask = reel::mold::AtlasTextureAlphaMaskMold::fromPixelVector(32, 32, pixels);
    const std::string groups =
        R"([{"scaleFactor":1,"atlases":[{"file":"walk.png","textures":[{"symbol":"img","rect":[0,0,32,32],)"
        R"("origin":[16,30],"alphaMask":{"width":32,"height":32,"bitsString":")" +
        *mask->bitsString() + R"("}}]}]}])";
    auto library = loaded(loaderWith(walkEntries(), "library.json", bytesOfText(libraryJson(groups))));
    ASSERT_NE(library, nullptr);
    auto image = library->createImage("img");
    EXPECT_EQ(image->hitTest(rt::Point(2, 2), true), nullptr);
    // (20, 20) lies outside the cleared corner, so the touch finds the image; this rules out a
    // mask that blocks everything.
    EXPECT_EQ(image->hitTest(rt::Point(20, 20), true), image.get());
}

// ---- the compiled fixtures ----

TEST_F(LibraryLoaderTest, FixturesFailWithTheirTexts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing-atlas", "Expected an atlas 'atlas0', but it wasn't in the zip"},
        {"no-version", "version missing from zip"},
        {"version-newline", "Zip is version 2\n but the code needs 2"},
        {"broken-amf", "library.json and library.amf absent from zip"},
    };
    for (const auto& [name, text] : cases) {
        auto future = loader->loadBytes(fixture(name));
        finish(future);
        ASSERT_TRUE(future->isFailure()) << name;
        // Compares the whole text, where the test with built archives compares only the beginning.
        EXPECT_EQ(LibraryLoader::failureText(future->result()), text) << name;
    }
}

TEST_F(LibraryLoaderTest, WalkFixtureAtScalesOneAndTwo) {
    for (const double scale : {1.0, 2.0}) {
        std::vector<std::string> decoded;
        // Each scale gets a new loader, because the listener refers to a vector that ends with
        // this pass of the loop.
        auto scaled = LibraryLoader::create();
        scaled->setScaleFactor(scale);
        scaled->pngAtlasLoaded()->connect([&](const rt::Value& payload) {
            decoded.push_back(payload.get("atlas").as<reel::mold::AtlasMold>()->m_File);
        });
        auto future = scaled->loadBytes(fixture("walk"));
        finish(future);
        ASSERT_TRUE(future->isSuccessful()) << LibraryLoader::failureText(future->result());
        auto library = future->result().as<Library>();
        ASSERT_EQ(decoded.size(), 1u) << scale;
        // The suffix must be there at scale 2 and must be missing at scale 1. Together with the
        // size of 1 above, this shows that only the atlas of the chosen scale was decoded.
        EXPECT_EQ(decoded[0].ends_with("@2x"), scale == 2) << decoded[0];
        auto image = library->createImage("img");
        EXPECT_DOUBLE_EQ(image->width(), 32) << scale;
        EXPECT_DOUBLE_EQ(image->pivotX(), 16) << scale;
        EXPECT_DOUBLE_EQ(image->pivotY(), 30) << scale;
        // The texture's scale differs between the two passes, while the size and pivot checked
        // above stay the same.
        EXPECT_DOUBLE_EQ(library->getImageTexture("img")->scale(), scale);
        auto movie = library->createMovie("walk");
        EXPECT_EQ(movie->numFrames(), 10);
        EXPECT_TRUE(movie->hasLabel("start"));
    }
}

TEST_F(LibraryLoaderTest, BothFixtureReadsTheAmfForm) {
    double frameRate = 0;
    loader->libraryMoldLoaded()->connect(
        [&](const rt::Value& read) { frameRate = read.as<reel::mold::LibraryMold>()->m_FrameRate; });
    // The listener is connected before this call, which loads the fixture to its end.
    ASSERT_NE(loadedFixture("both"), nullptr);
    EXPECT_EQ(frameRate, 24);
}

TEST_F(LibraryLoaderTest, ReadmeFixtureArrivesOnFileLoaded) {
    std::vector<std::string> files;
    loader->fileLoaded()->connect(
        [&](const rt::Value& payload) { files.push_back(payload.get("name").toString()); });
    ASSERT_NE(loadedFixture("readme"), nullptr);
    EXPECT_EQ(files, (std::vector<std::string>{"readme.txt"}));
}

TEST_F(LibraryLoaderTest, MaskedFixtureLetsTouchesThroughItsTransparentCorner) {
    auto library = loadedFixture("masked");
    ASSERT_NE(library, nullptr);
    auto image = library->createImage("corner");
    // Checks one point in the transparent corner and one well inside the picture, so that both
    // answers of the mask are seen.
    EXPECT_EQ(image->hitTest(rt::Point(2, 2), true), nullptr);
    EXPECT_EQ(image->hitTest(rt::Point(24, 24), true), image.get());
}

TEST_F(LibraryLoaderTest, InactiveFixtureLoadWaitsForActivation) {
    rt::Application::instance().setActive(false);
    auto future = loader->loadBytes(fixture("walk"));
    for (int frame = 0; frame < 30; ++frame)
        runFrame(34);
    // Thirty frames without progress show that the load is held back and not merely slow; finish
    // below then gets it through.
    EXPECT_FALSE(future->isComplete());
    rt::Application::instance().setActive(true);
    finish(future);
    EXPECT_TRUE(future->isSuccessful());
}

TEST_F(LibraryLoaderTest, OtherFixturesLoadTheirSymbols) {
    struct Case {
        const char* name;
        std::vector<std::string> movies;
    };
    // Movie names are listed in sorted order, as the library returns them: "inner" comes before
    // "outer".
    for (const Case& c : {Case{"no-atlases", {"empty"}}, Case{"nested", {"inner", "outer"}},
                          Case{"flipbook", {"flicker"}}, Case{"atf", {"shine"}}}) {
        auto library = loadedFixture(c.name);
        ASSERT_NE(library, nullptr) << c.name;
        EXPECT_EQ(library->movieSymbols(), c.movies) << c.name;
        // Makes every movie as well, since a symbol can be listed and still fail when it is
        // created.
        for (const auto& movie : c.movies)
            EXPECT_GT(library->createMovie(movie)->numFrames(), 0) << movie;
    }
}

TEST_F(LibraryLoaderTest, NestedFixtureTintReachesTheInnerImages) {
    auto library = loadedFixture("nested");
    ASSERT_NE(library, nullptr);
    auto outer = library->createMovie("outer");
    // The tint is set on the outer movie only, after it has been made, and has to pass through the
    // inner movie to the image.
    outer->setColor(0xFF0000);
    // The casts check the structure on the way down: the first child of "outer" is a movie, and
    // that movie's first child is an image. A null stops the test before it is used.
    auto inner = std::dynamic_pointer_cast<reel::display::Movie>(outer->getChildAt(0));
    ASSERT_NE(inner, nullptr);
    auto ring = std::dynamic_pointer_cast<gpu2d::display::Image>(inner->getChildAt(0));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->color(), 0xFF0000u);
}
