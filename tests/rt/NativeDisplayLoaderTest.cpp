#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/image/PngWriter.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Loader.h"
#include "rt/display/LoaderInfo.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class NativeDisplayLoader : public ::testing::Test {
protected:
    void SetUp() override { rt::Application::reset(); }
    void TearDown() override { rt::Application::reset(); }

    void runFrame() {
        m_Clock->advance(34);
        rt::Application::instance().runFrame();
    }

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
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(loader->content(), nullptr);
    runFrame();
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
    const std::string executable = "FWS\x0A some movie with code";
    movie.writeBytes(reinterpret_cast<const uint8_t*>(executable.data()), executable.size());
    loader->loadBytes(movie, rt::LoaderContext{true});
    runFrame();
    EXPECT_EQ(events, std::vector<std::string>{"ioError"});
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->numChildren(), 0);
}

} // namespace
