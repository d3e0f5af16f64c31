/*
 * Checks how a loader turns raw bytes into a display object. Loading only takes the bytes in; the
 * result and its events come when the application runs a frame, so the tests load, check that
 * nothing has happened yet or go straight on, run one frame and then compare events and content.
 * Image bytes become a bitmap, and other bytes go to a clip decoder if one is installed, or else
 * end in an ioError. The application, the decoder setting and the log are shared by the whole
 * process and must be put back after use.
 */
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/ClipDecoder.h"
#include "rt/display/Loader.h"
#include "rt/display/LoaderInfo.h"
#include "rt/display/MovieClip.h"
#include "rt/display/PlaceholderClipDecoder.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class NativeDisplayLoader : public ::testing::Test {
protected:
    void SetUp() override { rt::Application::reset(); }
    void TearDown() override {
        // The decoder is a setting of the class, not of one loader, so without this it would still
        // be installed when the next test runs.
        rt::Loader::setClipDecoder(nullptr);
        rt::Application::reset();
    }

    void runFrame() {
        // The clock is moved by hand, so it has to advance first or the frame would run with no
        // time passed.
        m_Clock->advance(34);
        rt::Application::instance().runFrame();
    }

    // As a member the clock is in place before SetUp and is removed after TearDown, so both resets
    // run under it.
    vex::test::ManualClock::Installed m_Clock;
};

TEST_F(NativeDisplayLoader, ImageBytesBecomeABitmapOnALaterFrame) {
    auto loader = rt::Loader::create();
    std::vector<std::string> events;
    const auto record = rt::EventListener([&](rt::Event& e) { events.push_back(e.type()); });
    loader->contentLoaderInfo()->addEventListener(rt::Event::kInit, record);
    loader->contentLoaderInfo()->addEventListener(rt::Event::kComplete, record);
    const rt::PngWriter::EncodeResult png =
        rt::PngWriter::encode(*rt::BitmapData::create(2, 2, false, 0xFF00FF00));
    ASSERT_TRUE(png.ok());
    rt::ByteArray bytes;
    bytes.writeBytes(png.bytes.data(), png.bytes.size());
    loader->loadBytes(bytes);
    // Nothing may be reported from inside loadBytes, which leaves a caller time to add listeners
    // after the call.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(loader->content(), nullptr);
    runFrame();
    // The order is part of the check: init comes before complete, and each comes once.
    ASSERT_EQ(events, (std::vector<std::string>{"init", "complete"}));
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(loader->content());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->parent(), loader.get());
    EXPECT_EQ(bitmap->loaderInfo(), loader->contentLoaderInfo());
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(1, 1), 0xFF00FF00u);
}

TEST_F(NativeDisplayLoader, BytesThatAreNoDataAreRefusedEvenWithCodeAllowed) {
    auto loader = rt::Loader::create();
    std::vector<std::string> events;
    const auto record = rt::EventListener([&](rt::Event& e) { events.push_back(e.type()); });
    loader->contentLoaderInfo()->addEventListener(rt::Event::kComplete, record);
    loader->contentLoaderInfo()->addEventListener(rt::Event::kIoError, record);
    rt::ByteArray movie;
    // "FWS" opens an uncompressed SWF movie, and the next byte is its version, here 10. The space
    // after the escape is needed to end it, as a hex escape takes in all hex digits that follow.
    const std::string executable = "FWS\x0A some movie with code";
    movie.writeBytes(reinterpret_cast<const uint8_t*>(executable.data()), executable.size());
    // The flag in the context does not help: with no decoder installed the bytes are still
    // refused, and the loader gets no child.
    loader->loadBytes(movie, rt::LoaderContext{true});
    runFrame();
    EXPECT_EQ(events, std::vector<std::string>{"ioError"});
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->numChildren(), 0);
}

// Reads "CLIP" files as an empty sprite and refuses everything else.
class NativeDisplayLoaderClipDecoder final : public rt::ClipDecoder {
public:
    std::shared_ptr<rt::DisplayObject> decode(const rt::ByteArray& bytes) override {
        ++calls;
        // Takes the whole array from its start, whatever its read position is.
        const std::string text(bytes.data(), bytes.data() + bytes.length());
        return text.starts_with("CLIP") ? rt::Sprite::create() : nullptr;
    }
    // Counts refused files too, so a test can tell "asked and refused" from "never asked".
    int calls = 0;
};

rt::ByteArray nativeDisplayLoaderBytes(const std::string& text) {
    rt::ByteArray bytes;
    bytes.writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return bytes;
}

TEST_F(NativeDisplayLoader, BytesThatAreNoImageGoToTheInstalledClipDecoder) {
    const rt::PngWriter::EncodeResult png =
        rt::PngWriter::encode(*rt::BitmapData::create(2, 2, false, 0xFF00FF00));
    ASSERT_TRUE(png.ok());
    struct Case {
        bool hasDecoder;
        std::string bytes;
        std::vector<std::string> events;
        const char* contentClass;
        int decoderCalls;
    };
    // The image row has a decoder installed and still expects 0 calls: the decoder is asked only
    // when the bytes are no image. A null class name marks a row whose load must fail.
    const Case cases[] = {
        {false, "CLIP one", {"ioError"}, nullptr, 0},
        {true, "CLIP one", {"init", "complete"}, "flash.display::Sprite", 1},
        {true, "junk", {"ioError"}, nullptr, 1},
        {true,
         std::string(png.bytes.begin(), png.bytes.end()),
         {"init", "complete"},
         "flash.display::Bitmap",
         0},
    };
    for (const Case& row : cases) {
        // Made even for the row that doesn't install it, so the call count can be checked in the
        // same way for every row.
        auto decoder = std::make_shared<NativeDisplayLoaderClipDecoder>();
        // Replaces the decoder of the previous row, with null where the row wants none.
        rt::Loader::setClipDecoder(row.hasDecoder ? decoder : nullptr);
        auto loader = rt::Loader::create();
        std::vector<std::string> events;
        const auto record = rt::EventListener([&](rt::Event& e) { events.push_back(e.type()); });
        for (const char* type : {rt::Event::kInit, rt::Event::kComplete, rt::Event::kIoError})
            loader->contentLoaderInfo()->addEventListener(type, record);
        loader->loadBytes(nativeDisplayLoaderBytes(row.bytes));
        runFrame();
        // Only the first eight bytes go into the message, because one row holds a whole binary
        // PNG.
        EXPECT_EQ(events, row.events) << row.bytes.substr(0, 8);
        EXPECT_EQ(decoder->calls, row.decoderCalls) << row.bytes.substr(0, 8);
        if (!row.contentClass) {
            EXPECT_EQ(loader->content(), nullptr);
            continue;
        }
        ASSERT_TRUE(loader->content());
        EXPECT_EQ(loader->content()->qualifiedClassName(), row.contentClass);
        EXPECT_EQ(loader->content()->parent(), loader.get());
        EXPECT_EQ(loader->content()->loaderInfo(), loader->contentLoaderInfo());
    }
}

TEST_F(NativeDisplayLoader, ThePlaceholderDecoderDrawsOneBoxFrameAndWarnsOncePerFile) {
    std::vector<std::string> warnings;
    rt::Log::setConsoleOutput(false);
    // The sink writes to a local list by reference, so the log has to be reset before this test
    // ends.
    rt::Log::setSink([&](rt::LogLevel level, std::string_view, std::string_view message) {
        if (level == rt::LogLevel::Warning)
            warnings.emplace_back(message);
    });
    rt::PlaceholderClipDecoder decoder;
    const auto first =
        std::dynamic_pointer_cast<rt::MovieClip>(decoder.decode(nativeDisplayLoaderBytes("art one")));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->totalFrames(), 1);
    EXPECT_NEAR(first->width(), rt::PlaceholderClipDecoder::kBoxSize, 1.0);
    EXPECT_NEAR(first->height(), rt::PlaceholderClipDecoder::kBoxSize, 1.0);

    // The same bytes give a new object each time but no new warning. Three decodes of two
    // different contents therefore leave two warnings.
    EXPECT_NE(decoder.decode(nativeDisplayLoaderBytes("art one")), first);
    decoder.decode(nativeDisplayLoaderBytes("art two"));
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(decoder.warnedCount(), 2u);
    EXPECT_EQ(decoder.decode(rt::ByteArray()), nullptr);
    rt::Log::reset();
}

} // namespace
