/*
 * Tests TextField along its two ways of drawing: a registered bitmap font fills a QuadBatch with
 * glyph quads, while other font names are rendered natively into the texture of one Image. Setters
 * mark the field as needing a redraw, and the work happens later, in redraw(), in render() or when
 * a measurement such as width() is read. The bitmap font registry is static and shared by all
 * fields, so the order in which fields are created and fonts registered decides which way a field
 * takes.
 */
#include "Gpu2DFixture.h"

#include "gpu2d/display/Image.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/text/BitmapFont.h"
#include "gpu2d/text/TextField.h"
#include "gpu2d/textures/Texture.h"
#include "rt/lang/Error.h"
#include "rt/gpu/TextureBase.h"
#include "rt/filters/BlurFilter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace gpu2d::test {
namespace {

using text::BitmapFont;
using text::TextField;

class TextFieldTest : public Gpu2DFixture {
protected:
    void SetUp() override { startGpu2D(); }

    // Puts the field under the root, so that rendering reaches it. Tests that set the same colour
    // or text again rely on the values passed here.
    std::shared_ptr<TextField> miniField(std::string_view text = "Hi", int32_t width = 100,
                                         int32_t height = 40) {
        auto field = std::make_shared<TextField>(width, height, text, "mini", -1, 0xffffff);
        root().addChild(field);
        return field;
    }
};

TEST_F(TextFieldTest, MiniRegistersTheBuiltInFontOnceAndLookupsIgnoreCase) {
    // Created while nothing is registered, so the field falls back to native rendering. The
    // capital in "Mini" does not trigger the built-in font, as the null lookup below shows.
    auto native = std::make_shared<TextField>(10, 10, "", "Mini");
    EXPECT_EQ(TextField::getBitmapFont("mini"), nullptr);
    EXPECT_TRUE(native->isRenderedText());
    EXPECT_EQ(native->text(), "");

    auto field = miniField();
    std::shared_ptr<BitmapFont> font = TextField::getBitmapFont("MINI");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(field->isRenderedText());
    auto another = miniField();
    // A second "mini" field reuses the registered font; a replacement would change the pointer.
    EXPECT_EQ(TextField::getBitmapFont("Mini"), font);

    // A font registered after the name was assigned is used only after a new assignment.
    EXPECT_TRUE(native->isRenderedText());
    // Going through "other" makes the next assignment a real change of name, which is what
    // triggers a new lookup.
    native->setFontName("other");
    native->setFontName("Mini");
    EXPECT_FALSE(native->isRenderedText());
}

TEST_F(TextFieldTest, RegistryKeepsNamesAsGivenAndStoresThemLowerCased) {
    auto font = std::make_shared<BitmapFont>();
    EXPECT_EQ(TextField::registerBitmapFont(font, "Tiny Font"), "Tiny Font");
    EXPECT_EQ(TextField::getBitmapFont("tiny font"), font);
    // Without a name argument the font goes by its own name, which is "mini" for a
    // default-constructed one.
    EXPECT_EQ(TextField::registerBitmapFont(font), "mini");
    TextField::unregisterBitmapFont("TINY FONT");
    EXPECT_EQ(TextField::getBitmapFont("tiny font"), nullptr);
}

TEST_F(TextFieldTest, RedrawsLazilyIntoOneQuadBatch) {
    auto field = miniField("AB");
    // Construction lays out nothing, so the batch does not exist before the first redraw.
    EXPECT_TRUE(field->requiresRedraw());
    EXPECT_EQ(field->quadBatch(), nullptr);
    field->redraw();
    ASSERT_NE(field->quadBatch(), nullptr);
    EXPECT_EQ(field->quadBatch()->numQuads(), 2);
    EXPECT_FALSE(field->quadBatch()->touchable());

    // Stored values mark nothing; a change re-fills the same batch.
    const auto batch = field->quadBatch();
    field->setText("AB");
    field->setColor(0xffffff);
    field->setHAlign("center");
    EXPECT_FALSE(field->requiresRedraw());
    field->setText("ABC");
    EXPECT_TRUE(field->requiresRedraw());
    // Rendering carries out the pending redraw; the test makes no explicit call here.
    gpu->render();
    EXPECT_EQ(field->quadBatch(), batch);
    EXPECT_EQ(batch->numQuads(), 3);

    // Passed straight on to the existing batch, with no new layout.
    field->setBatchable(true);
    EXPECT_TRUE(batch->batchable());
    EXPECT_FALSE(field->requiresRedraw());
}

TEST_F(TextFieldTest, AutoSizeMakesTheBoxFollowTheGlyphs) {
    auto field = miniField("AB\nC");
    field->setAutoSize("bothDirections");
    field->setBorder(true);
    field->redraw();
    // Two 5-wide capitals with an advance of 6; two lines of 8.
    EXPECT_EQ(field->width(), 11);
    EXPECT_EQ(field->height(), 15);
    // The border (the first child here) follows the box: its right line sits at x = width - 1.
    auto border = std::static_pointer_cast<display::DisplayObjectContainer>(field->getChildAt(0));
    ASSERT_EQ(border->numChildren(), 4);
    EXPECT_EQ(border->getChildAt(1)->x(), 10);
    // The bottom line follows in the same way: 15 - 1.
    EXPECT_EQ(border->getChildAt(2)->y(), 14);
}

TEST_F(TextFieldTest, TextBoundsAreComputedOnDemandAndCopied) {
    auto field = miniField("A", 100, 40);
    field->setHAlign("left");
    field->setVAlign("top");
    // No redraw was requested before this; asking for the bounds lays the text out.
    rt::Rectangle bounds = field->textBounds();
    EXPECT_EQ(bounds, rt::Rectangle(0, 0, 5, 7));
    // Changes the caller's copy alone, so the field still reports 5 afterwards.
    bounds.width = 99;
    EXPECT_EQ(field->textBounds().width, 5);
}

TEST_F(TextFieldTest, BoxWritersReLayOutAndKeepTheScale) {
    auto field = miniField("A", 100, 40);
    field->setScaleX(2);
    // The width is taken in unscaled units: the box becomes 30 and, at scale 2, reads back as 60.
    field->setWidth(30);
    EXPECT_EQ(field->scaleX(), 2);
    EXPECT_TRUE(field->requiresRedraw());
    // Reading the width carries out the pending redraw, which is why the flag differs before and
    // after this line. Swapping the checks would break the test.
    EXPECT_EQ(field->width(), 60);
    EXPECT_FALSE(field->requiresRedraw());
    // Bounds are the box transformed, not the text.
    field->setX(5);
    // The glyph is just 5 wide, but the box of 30 x 40 scaled by 2 in x is what counts.
    EXPECT_EQ(field->getBounds(&root()), rt::Rectangle(5, 0, 60, 40));
}

TEST_F(TextFieldTest, HitTestCoversTheWholeBox) {
    // Empty text shows that the box is hit and not the glyphs. Its right edge is exclusive: x = 50
    // misses a box 50 wide.
    auto field = miniField("", 50, 20);
    EXPECT_EQ(field->hitTest(rt::Point(45, 15)), field.get());
    EXPECT_EQ(field->hitTest(rt::Point(50, 15)), nullptr);
    field->setTouchable(false);
    EXPECT_EQ(field->hitTest(rt::Point(1, 1), true), nullptr);
    // With the second argument false the touchable flag is ignored.
    EXPECT_EQ(field->hitTest(rt::Point(1, 1), false), field.get());
}

TEST_F(TextFieldTest, RefusesBadValuesAndReportsAMissingFont) {
    auto field = miniField();
    EXPECT_THAT(
        [&] { field->setHAlign("middle"); },
        ::testing::ThrowsMessage<rt::ArgumentError>(::testing::StrEq("Invalid horizontal align: middle")));
    // "left" is a valid horizontal value, so each setter must check against its own list.
    EXPECT_THAT([&] { field->setVAlign("left"); }, ::testing::ThrowsMessage<rt::ArgumentError>(
                                                       ::testing::StrEq("Invalid vertical align: left")));
    // Even an empty filter list is refused while the field uses a bitmap font.
    EXPECT_THAT([&] { field->setNativeFilters({}); },
                ::testing::ThrowsMessage<rt::Error>(::testing::StrEq(
                    "The TextField.nativeFilters property cannot be used on Bitmap fonts.")));

    // Leaves the field with the name of a font that is gone, which comes to light when it next
    // redraws.
    TextField::unregisterBitmapFont("mini");
    EXPECT_THAT([&] { field->redraw(); },
                ::testing::ThrowsMessage<rt::Error>(::testing::StrEq("Bitmap font not registered: mini")));
    // The flag survives the failure, so a later redraw can try again.
    EXPECT_TRUE(field->requiresRedraw());
}

TEST_F(TextFieldTest, FlatteningRedrawsFirst) {
    auto field = miniField("AB");
    // The field is still waiting for its redraw here. Flattening the old state would bake in a
    // field without glyphs.
    root().flatten();
    gpu->render();
    EXPECT_FALSE(field->requiresRedraw());
    EXPECT_EQ(field->quadBatch()->numQuads(), 2);
}

// ---- natively rendered text ----------------------------------------------------------------------

TEST_F(TextFieldTest, NativeTextBecomesTheTextureOfOneImage) {
    auto field = std::make_shared<TextField>(100, 20, "Native", "Verdana", 12, 0x000000);
    root().addChild(field);
    // "Verdana" is not registered as a bitmap font, which selects the native way.
    EXPECT_TRUE(field->isRenderedText());
    field->redraw();
    ASSERT_NE(field->image(), nullptr);
    EXPECT_EQ(field->quadBatch(), nullptr);
    EXPECT_FALSE(field->image()->touchable());
    EXPECT_EQ(field->image()->texture()->width(), 100);
    EXPECT_EQ(field->image()->texture()->height(), 20);
    EXPECT_EQ(field->image()->texture()->format(), TextField::defaultTextureFormat());

    // Left and top alignment place the text 2 pixels in.
    field->setHAlign("left");
    field->setVAlign("top");
    const rt::Rectangle bounds = field->textBounds();
    EXPECT_EQ(bounds.x, 2);
    EXPECT_EQ(bounds.y, 2);
}

TEST_F(TextFieldTest, NativeBitmapSizesFollowTheBoxTheScaleAndTheText) {
    auto empty = std::make_shared<TextField>(0, 0, "x", "Verdana");
    root().addChild(empty);
    empty->redraw();
    // A box of 0 x 0 is raised to a texture of one pixel, and the field then reports that size
    // too.
    EXPECT_EQ(empty->image()->texture()->nativeWidth(), 1);
    EXPECT_EQ(empty->width(), 1);

    auto sized = std::make_shared<TextField>(10, 10, "wide text", "Verdana");
    root().addChild(sized);
    sized->setAutoSize("horizontal");
    sized->redraw();
    const rt::Rectangle textBounds = sized->textBounds();
    // Horizontal auto-size takes the text width plus 5, rounded up to whole units, and leaves the
    // height of the box at 10.
    EXPECT_EQ(sized->width(), std::ceil(textBounds.width + 5));
    EXPECT_EQ(sized->height(), 10);
}

TEST_F(TextFieldTest, NativeAutoScaleFromAHugeSizeEndsAtTheSameFit) {
    // Shrinking a point at a time took a layout per point: a huge size never
    // finished.
    const auto fittedBounds = [&](double size) {
        // A new field per size, so no fit can carry over from an earlier run.
        auto field = std::make_shared<TextField>(120, 30, "Fits somewhere", "Verdana", size);
        root().addChild(field);
        field->setAutoScale(true);
        field->redraw();
        return field->textBounds();
    };
    const rt::Rectangle expected = fittedBounds(60);
    // The box is 30 high and the fitted text must stay 4 below that.
    EXPECT_LE(expected.height, 26);
    // Both sizes must end at the very fit reached from 60, in bounded time even for 1e300.
    for (const double size : {1e9, 1e300}) {
        const rt::Rectangle bounds = fittedBounds(size);
        EXPECT_EQ(bounds.width, expected.width) << size;
        EXPECT_EQ(bounds.height, expected.height) << size;
    }
}

TEST_F(TextFieldTest, NativeTextAtScaleTwoHasTwiceThePixels) {
    // Halves the 320 x 240 stage while the view keeps its size, which doubles the pixels per unit.
    // It has to precede the redraw, because the texture takes its resolution when it is created.
    gpu->stage()->setStageWidth(160);
    gpu->stage()->setStageHeight(120);
    auto field = std::make_shared<TextField>(100, 20, "Scaled", "Verdana");
    root().addChild(field);
    field->redraw();
    EXPECT_EQ(field->image()->texture()->nativeWidth(), 200);
    EXPECT_EQ(field->image()->texture()->nativeHeight(), 40);
    // The field keeps reporting stage units; the extra pixels stay inside the texture.
    EXPECT_EQ(field->width(), 100);
    EXPECT_EQ(field->height(), 20);
}

TEST_F(TextFieldTest, NativeFiltersShiftTheTextByHalfTheirReach) {
    auto field = std::make_shared<TextField>(100, 30, "Blur", "Verdana");
    root().addChild(field);
    field->setNativeFilters({rt::BlurFilter::create(10, 0)});
    field->setHAlign("left");
    field->setVAlign("top");
    // The usual inset of 2 plus a shift of 6.65 for the blur gives 8.65.
    EXPECT_NEAR(field->textBounds().x, 2 + 6.65, 1e-9);

    field->setHAlign("right");
    const rt::Rectangle rightBounds = field->textBounds();
    // Right alignment gets no such shift: the text ends 2 short of the box, as it would without a
    // filter.
    EXPECT_NEAR(rightBounds.x, 100 - rightBounds.width - 2, 1e-9);
}

TEST_F(TextFieldTest, SwitchingFontsSwapsTheChildOfEachPath) {
    auto field = miniField("AB");
    field->redraw();
    ASSERT_NE(field->quadBatch(), nullptr);
    field->setFontName("Verdana");
    field->redraw();
    EXPECT_EQ(field->quadBatch(), nullptr);
    ASSERT_NE(field->image(), nullptr);
    // The batch must leave when the image arrives, or both texts would be drawn on top of each
    // other.
    EXPECT_EQ(field->numChildren(), 1);

    // Held here so that its base can still be queried after the field has dropped the image.
    const textures::TexturePtr texture = field->image()->texture();
    field->setFontName("mini");
    field->redraw();
    EXPECT_EQ(field->image(), nullptr);
    // Switching back frees the texture of the native text at once, even though the test still
    // holds a pointer to it.
    EXPECT_TRUE(texture->base()->isReleased());
    EXPECT_EQ(field->quadBatch()->numQuads(), 2);
}

TEST_F(TextFieldTest, RenderedTextRestoresItselfAfterAContextLoss) {
    auto field = std::make_shared<TextField>(64, 16, "Before", "Verdana");
    root().addChild(field);
    field->redraw();
    const textures::TexturePtr texture = field->image()->texture();
    field->setText("After"); // not redrawn: the restore renders the current text

    context().simulateContextLoss();
    // The new context arrives over several frames; the limit of ten keeps a failed restore from
    // looping forever.
    for (int i = 0; i < 10 && !gpu->contextValid(); ++i)
        runFrame();
    ASSERT_TRUE(gpu->contextValid());
    // The Texture object is the one from before the loss, so what holds it needs no update.
    ASSERT_NE(texture->base(), nullptr);
    const auto& levels = context().textureLevels(texture->base()->handle());
    ASSERT_EQ(levels.count(0), 1u);
    EXPECT_EQ(levels.at(0).width, 64);

    // The restored pixels are those of the current text, as a fresh field draws it.
    auto fresh = std::make_shared<TextField>(64, 16, "After", "Verdana");
    root().addChild(fresh);
    // Box, font and text match the first field, which makes a byte-for-byte comparison of the
    // pixels meaningful.
    fresh->redraw();
    const auto& freshLevels = context().textureLevels(fresh->image()->texture()->base()->handle());
    ASSERT_EQ(freshLevels.count(0), 1u);
    EXPECT_EQ(levels.at(0).data, freshLevels.at(0).data);
}

} // namespace
} // namespace gpu2d::test
