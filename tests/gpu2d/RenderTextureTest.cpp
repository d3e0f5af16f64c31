/*
 * Draws into RenderTexture objects and compares what the fixture's context recorded, its draws,
 * clears and current state, with what a pass should produce. The tests that count call
 * clearRecords first, so that start-up work and earlier passes stay out of the numbers. A
 * persistent texture switches base() to a second target for the next pass and copies the old
 * contents over, while a non-persistent one keeps a single target.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/display/Quad.h"
#include "gpu2d/textures/ConcreteTexture.h"
#include "gpu2d/textures/RenderTexture.h"
#include "rt/lang/Error.h"
#include "rt/gpu/TextureBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace gpu2d::test {
namespace {

using textures::RenderTexture;

class RenderTextureTest : public Gpu2DFixture {
protected:
    explicit RenderTextureTest(std::string profile = "baseline") : Gpu2DFixture(true, std::move(profile)) {}
    void SetUp() override { startGpu2D(); }

    // Clears of the given texture since the last clearRecords.
    int clearsOf(const std::shared_ptr<rt::TextureBase>& target) {
        // Targets are compared by pointer identity, so a clear of the other texture of a
        // persistent pair is not counted.
        int count = 0;
        for (const auto& clear : context().clears())
            count += clear.renderTarget == target ? 1 : 0;
        return count;
    }
};

// Differs from its base in the profile alone, under which targets are padded to powers of two.
class ConstrainedRenderTextureTest : public RenderTextureTest {
protected:
    ConstrainedRenderTextureTest() : RenderTextureTest("baselineConstrained") {}
};

// 100 rounds up to 128 and 60 to 64, yet width() and height() keep reporting the requested size,
// so callers don't see the padding.
TEST_F(ConstrainedRenderTextureTest, PadsToPowersOfTwoWithoutRectangleTargets) {
    RenderTexture texture(100, 60, true, 1);
    EXPECT_EQ(texture.root()->nativeWidth(), 128);
    EXPECT_EQ(texture.root()->nativeHeight(), 64);
    EXPECT_EQ(texture.width(), 100);
    EXPECT_EQ(texture.height(), 60);
}

TEST_F(RenderTextureTest, AFailingDrawStillEndsThePass) {
    // Batched first, then the sprite's second child fails while drawing.
    class FailingQuad : public display::Quad {
    public:
        FailingQuad() : Quad(10, 10) {}
        void render(core::RenderSupport&, double) override { throw rt::Error("FailingQuad: drawing failed"); }
    };
    RenderTexture texture(64, 32, true, 1);
    auto sprite = std::make_shared<display::Sprite>();
    sprite->addChild(std::make_shared<display::Quad>(10, 10, 0xFF0000));
    sprite->addChild(std::make_shared<FailingQuad>());

    EXPECT_THROW(texture.draw(sprite.get()), rt::Error);
    // A target or scissor left set by the throw would send later drawing into the texture.
    EXPECT_EQ(context().state().renderTarget, nullptr);
    EXPECT_EQ(context().state().scissor, std::nullopt);

    // The next pass starts clean: one copy of the last contents and the new quad.
    display::Quad quad(10, 10, 0x00FF00);
    // Drops whatever the failed pass recorded, so the 2 below counts the new pass alone.
    context().clearRecords();
    texture.draw(&quad);
    EXPECT_EQ(context().draws().size(), 2u);
    EXPECT_EQ(context().state().renderTarget, nullptr);
}

TEST_F(RenderTextureTest, PersistentPassesCopyThePreviousContents) {
    RenderTexture texture(64, 32, true, 1);
    display::Quad first(10, 10, 0xFF0000);
    display::Quad second(10, 10, 0x00FF00);
    context().clearRecords();

    texture.draw(&first);
    // Copied before the next draw, because base() returns the other target afterwards.
    const auto firstTarget = texture.base();
    // One draw, not two: the first pass has no earlier contents to copy.
    ASSERT_EQ(context().draws().size(), 1u);
    EXPECT_EQ(context().draws()[0].state.renderTarget, firstTarget);
    EXPECT_EQ(context().state().renderTarget, nullptr);

    texture.draw(&second);
    const auto secondTarget = texture.base();
    EXPECT_NE(secondTarget, firstTarget);
    // The copy of the first pass (an image of the other texture), then the new quad.
    ASSERT_EQ(context().draws().size(), 3u);
    // Index 0 is still the quad of the first pass, since the records were not cleared in between.
    EXPECT_EQ(context().draws()[1].state.samplers[0], firstTarget);
    EXPECT_EQ(context().draws()[2].state.renderTarget, secondTarget);
    EXPECT_EQ(clearsOf(secondTarget), 1);
}

TEST_F(RenderTextureTest, BundledDrawsShareOnePass) {
    RenderTexture texture(64, 32, true, 1);
    display::Quad quad(10, 10, 0xFF0000);
    context().clearRecords();
    texture.drawBundled([&] {
        texture.draw(&quad);
        quad.setX(20);
        texture.draw(&quad);
    });
    EXPECT_EQ(context().draws().size(), 1u);
    // Two quads of two triangles each, merged into a single draw although the same object was
    // moved between the calls.
    EXPECT_EQ(context().draws()[0].numTriangles, 4);
    EXPECT_EQ(clearsOf(texture.base()), 1);

    // Drawing null opens no pass: the one clear recorded is still that of the bundle.
    texture.draw(nullptr);
    EXPECT_EQ(context().clears().size(), 1u);
}

TEST_F(RenderTextureTest, NonPersistentTexturesKeepOneTarget) {
    RenderTexture texture(16, 16, false, 1);
    EXPECT_FALSE(texture.isPersistent());
    display::Quad quad(4, 4);
    const auto target = texture.base();
    texture.draw(&quad);
    texture.draw(&quad);
    EXPECT_EQ(texture.base(), target);

    // The colour is split into channels from 0 to 1, so 0xFF0000 arrives as a red of 1.0.
    texture.clear(0xFF0000, 1.0);
    EXPECT_EQ(context().clears().back().renderTarget, target);
    EXPECT_EQ(context().clears().back().red, 1.0);
}

TEST_F(RenderTextureTest, DisposeReleasesBothTextures) {
    auto texture = std::make_shared<RenderTexture>(16, 16, true, 1);
    display::Quad quad(4, 4);
    texture->draw(&quad);
    // Each target has to be fetched after its own draw, as base() exposes one of the pair at a
    // time. Holding the pointers also lets the test query both targets after dispose.
    const auto first = texture->base();
    texture->draw(&quad);
    const auto second = texture->base();
    texture->dispose();
    EXPECT_TRUE(first->isReleased());
    EXPECT_TRUE(second->isReleased());
}

} // namespace
} // namespace gpu2d::test
