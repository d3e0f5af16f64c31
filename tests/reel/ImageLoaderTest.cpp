/*
 * Checks loading pictures from bytes in memory: ImageLoader results in a LoadedImage, while
 * BaseLoader results in the content itself. PNG input is encoded on the spot, and loads move on
 * only when runFrames steps the clock and the application. The tests also cover input that can't
 * be decoded, unloading, and an executor that limits how many loads run at once.
 */
#include "reel/executor/load/ImageLoader.h"
#include "reel/executor/Executor.h"
#include "reel/executor/Future.h"
#include "reel/executor/load/BaseLoader.h"
#include "reel/executor/load/LoadedImage.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/display/Bitmap.h"
#include "rt/events/IOErrorEvent.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/lang/Error.h"
#include "signals/Connection.h"
#include "signals/SignalView.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using reel::executor::Executor;
using reel::executor::Future;
using reel::executor::load::BaseLoader;
using reel::executor::load::ImageLoader;
using reel::executor::load::LoadedImage;

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Application::reset(); }
    void TearDown() override { rt::Application::reset(); }

    void runFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            // Time goes forward before the frame runs, so the frame can handle timers that have
            // just come due.
            clock->advance(34);
            rt::Application::instance().runFrame();
        }
    }

    static std::shared_ptr<rt::ByteArray> png(int width, int height) {
        const rt::PngWriter::EncodeResult encoded =
            rt::PngWriter::encode(*rt::BitmapData::create(width, height, true, 0xFF336699));
        // ASSERT macros can't be used in a function that returns a value, so a failed encode is
        // only recorded here and the helper goes on.
        EXPECT_TRUE(encoded.ok());
        return rt::ByteArray::create(encoded.bytes);
    }

    vex::test::ManualClock::Installed clock;
};

TEST_F(ImageLoaderTest, PngBytesGiveALoadedImageUntilUnload) {
    auto future = ImageLoader::create()->loadFromBytes(png(3, 2));
    runFrames(2);
    ASSERT_TRUE(future->isSuccessful());
    auto image = future->result().as<LoadedImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bitmapData()->width(), 3);
    EXPECT_EQ(image->bitmapData()->height(), 2);
    // After unload the bitmap is null, and asking for the bitmap data throws a TypeError instead
    // of returning null.
    image->unload();
    EXPECT_EQ(image->bitmap(), nullptr);
    EXPECT_THROW(image->bitmapData(), rt::TypeError);
}

TEST_F(ImageLoaderTest, BytesThatAreNoImageFailWithTheIoErrorEvent) {
    const std::string text = "not an image";
    auto future = ImageLoader::create()->loadFromBytes(
        rt::ByteArray::create(std::vector<uint8_t>(text.begin(), text.end())));
    runFrames(2);
    ASSERT_TRUE(future->isFailure());
    // The failure's result is the error event itself, not a TaskError or a text.
    auto event = future->result().as<rt::IOErrorEvent>();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->type(), "ioError");
}

TEST_F(ImageLoaderTest, LimitOfOneDecodesOneAfterTheOther) {
    auto executor = Executor::create(1);
    auto loader = ImageLoader::create();
    // Both loads are given the same executor; its limit of one is what puts them in sequence.
    auto first = loader->loadFromBytes(png(1, 1), executor);
    auto second = loader->loadFromBytes(png(2, 2), executor);
    // Starts as true, so the test also fails if the listener never runs. The listener notes the
    // state of the second load at the moment the first completes.
    bool secondDoneWithFirst = true;
    first->completed()->connect([&] { secondDoneWithFirst = second->isComplete(); });
    runFrames(4);
    EXPECT_FALSE(secondDoneWithFirst);
    ASSERT_TRUE(second->isSuccessful());
    EXPECT_EQ(second->result().as<LoadedImage>()->bitmapData()->width(), 2);
}

TEST_F(ImageLoaderTest, BaseLoaderSucceedsWithTheContent) {
    auto future = BaseLoader::create()->loadFromClass([] { return png(2, 1); });
    runFrames(2);
    ASSERT_TRUE(future->isSuccessful());
    // The result here is the Bitmap, with no LoadedImage around it.
    auto bitmap = future->result().as<rt::Bitmap>();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitmapData()->width(), 2);
}

} // namespace
