/*
 * Checks when a TextureGenerator hands over its texture. While the application is active,
 * fromColor calls back before it returns; while it is inactive, one request is kept for the next
 * activation, and a later request replaces it. The tests switch the state through rt::Application
 * and read the results from the recorder's list or from call counters. Disposing a generator drops
 * a waiting request together with the registration that create made.
 */
#include "reel/display/TextureGenerator.h"

#include "gpu2d/Gpu2DFixture.h"
#include "gpu2d/textures/SubTexture.h"
#include "gpu2d/textures/Texture.h"
#include "reel/display/NativeApplicationState.h"
#include "rt/app/Application.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using reel::display::NativeApplicationState;
using reel::display::TextureGenerator;

namespace {

class TextureGeneratorTest : public gpu2d::test::Gpu2DFixture {
protected:
    void SetUp() override {
        // The state object is reset around each test and built again here, before a test reads the
        // listener count or makes the application inactive.
        NativeApplicationState::reset();
        startGpu2D();
        NativeApplicationState::instance();
    }
    void TearDown() override { NativeApplicationState::reset(); }

    TextureGenerator::Callback recorder() {
        return [this](const gpu2d::textures::TexturePtr& texture) { textures.push_back(texture); };
    }
    static void setActive(bool isActive) { rt::Application::instance().setActive(isActive); }

    std::vector<gpu2d::textures::TexturePtr> textures;
};

} // namespace

TEST_F(TextureGeneratorTest, ActiveRequestCallsBackBeforeReturning) {
    auto generator = TextureGenerator::create();
    generator->fromColor(recorder(), 4, 2);
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_DOUBLE_EQ(textures[0]->width(), 4);
    EXPECT_FALSE(generator->hasPendingRequest());
}

TEST_F(TextureGeneratorTest, InactiveRequestWaitsForTheNextActivationOnly) {
    EXPECT_TRUE(NativeApplicationState::instance().isActive());
    setActive(false);
    EXPECT_FALSE(NativeApplicationState::instance().isActive());
    auto generator = TextureGenerator::create();
    generator->fromColor(recorder(), 4, 2);
    EXPECT_TRUE(textures.empty());
    setActive(true);
    EXPECT_TRUE(NativeApplicationState::instance().isActive());
    EXPECT_EQ(textures.size(), 1u);
    // A served request is gone, so a second turn to active adds no texture.
    setActive(false);
    setActive(true);
    EXPECT_EQ(textures.size(), 1u);
}

TEST_F(TextureGeneratorTest, SecondInactiveRequestReplacesTheFirst) {
    setActive(false);
    auto generator = TextureGenerator::create();
    std::vector<int> calls;
    generator->fromColor([&](const gpu2d::textures::TexturePtr&) { calls.push_back(1); }, 4, 2);
    generator->fromColor(
        [&](const gpu2d::textures::TexturePtr& texture) {
            calls.push_back(2);
            // Width 8 shows that the second request's size was used, not the first one's 4.
            EXPECT_DOUBLE_EQ(texture->width(), 8);
        },
        8, 2);
    setActive(true);
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(TextureGeneratorTest, DisposeDropsAWaitingRequestAndItsRegistration) {
    const size_t before = rt::Application::instance().listenerCount();
    setActive(false);
    auto generator = TextureGenerator::create();
    // The registration is made by create, before there is a request.
    EXPECT_EQ(rt::Application::instance().listenerCount(), before + 1);
    generator->fromColor(recorder(), 4, 2);
    generator->dispose();
    EXPECT_EQ(rt::Application::instance().listenerCount(), before);
    setActive(true);
    EXPECT_TRUE(textures.empty());
}

TEST_F(TextureGeneratorTest, RegionOfATextureIsNeverDeferred) {
    setActive(false);
    auto base = gpu2d::textures::Texture::fromColor(8, 8);
    auto generator = TextureGenerator::create();
    // Cutting a region out of an existing texture works at once even while inactive, so the
    // callback has run when the call returns.
    generator->fromTexture(recorder(), base, rt::Rectangle(0, 0, 2, 3));
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_DOUBLE_EQ(textures[0]->height(), 3);
    setActive(true);
}

TEST_F(TextureGeneratorTest, ThrowingCallbackKeepsTheRequestForTheNextActivation) {
    setActive(false);
    auto generator = TextureGenerator::create();
    int calls = 0;
    generator->fromColor(
        [&](const gpu2d::textures::TexturePtr&) {
            if (++calls == 1)
                throw rt::Error("not yet");
        },
        4, 2);
    rt::Application::instance().setUncaughtErrorHandler([](std::exception_ptr) {});
    // The callback's error comes out of setActive, and the request stays pending. It is dropped
    // once the callback returns normally, so the second activation calls it again and clears it.
    EXPECT_THROW(setActive(true), rt::Error);
    EXPECT_TRUE(generator->hasPendingRequest());
    setActive(false);
    setActive(true);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(generator->hasPendingRequest());
}
