/*
 * Checks how a HUD picture gets from a bound value or an asset name onto its placeholder, and how
 * it is fitted there. The bound cases put a value into the variable hash under a key that starts
 * with the root's name, build the elements from a library symbol and let HudManager::update do the
 * redraw. The loading case puts PNG bytes into the movie clip cache, asks for them by name and
 * runs frames until the clip is attached. The managers keep static state, so its fixture resets
 * them before and after the test.
 */
#include "game/hud/HudTestSupport.h"

#include "game/hud/common/HudImage.h"
#include "managers/AssetCacheFixture.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"

#include <gtest/gtest.h>

namespace {

using game::hud::HudDynamicImage;
using game::hud::HudElement;
using game::hud::HudImage;
using game::hud::HudManager;
using game::hud::HudVariableManager;

// A bound value that hands over a ready icon clip (a reward definition does).
class HudImageTestIcon : public rt::Object {
    RT_DECLARE_CLASS(HudImageTestIcon)
public:
    std::string getIconPath() const { return ""; }
    std::shared_ptr<rt::MovieClip> getIcon() const { return m_Icon; }
    std::shared_ptr<rt::MovieClip> m_Icon;
};

// The readers are registered under the methods' names, so that code holding this object as a plain
// rt::Value can reach them by name.
RT_DEFINE_CLASS(HudImageTestIcon, "com.vexmoor.test", rt::Object, [](rt::ClassBuilder<HudImageTestIcon>& c) {
    c.reader("getIconPath", &HudImageTestIcon::getIconPath);
    c.reader("getIcon", &HudImageTestIcon::getIcon);
})

std::shared_ptr<rt::MovieClip> hudImageTestClip(double width, double height) {
    // The rectangle is the clip's sole content, so it alone gives the clip its size, and the
    // scales expected below follow from width and height.
    auto clip = rt::MovieClip::create();
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, width, height);
    clip->addChild(shape);
    return clip;
}

class HudImageTest : public vex::test::HudFixture {
protected:
    // The frame symbol holding a placeholder, under a root named R.
    std::shared_ptr<HudImage> imageIn(const char* frameSymbol) {
        // The name is set before the root element is made from the frame, because variable keys
        // such as R.image start with it.
        auto frame = art::ArtLibrary::create(frameSymbol);
        frame->setName("R");
        m_Stage->addChild(frame);
        m_Root = HudElement::create<HudElement>(frame, nullptr);
        auto image = m_Root->getChildElement<HudImage>();
        // An ASSERT cannot be used in a function that returns a value, so a missing child is
        // reported here and the caller still gets the null pointer.
        EXPECT_TRUE(image) << frameSymbol;
        return image;
    }
    void TearDown() override {
        // The root may already be gone: the fitting test drops its own after each case.
        if (m_Root)
            m_Root->cleanup();
        HudFixture::TearDown();
    }
    std::shared_ptr<HudElement> m_Root;
};

TEST_F(HudImageTest, IconsAreFittedIntoTheirFrame) {
    struct Case {
        const char* frame;
        double artWidth;
        double artHeight;
        double scaleX;
        double scaleY;
        double x;
        double y;
    };
    // The portrait keeps its proportions: 200 x 200 at 0.3 becomes 60 x 60, moved 10 to the right.
    // The battlefield picture is stretched on each axis by itself: 150 x 100 at 2 and 1 becomes
    // 300 x 100 and needs no offset.
    const Case cases[] = {
        {"PetPortraitImageMC", 200, 200, 0.3, 0.3, 10, 0},
        {"BattlefieldImageMC", 150, 100, 2, 1, 0, 0},
    };
    for (const auto& entry : cases) {
        auto icon = std::make_shared<HudImageTestIcon>();
        icon->m_Icon = hudImageTestClip(entry.artWidth, entry.artHeight);
        HudVariableManager::addToHash("R.image", rt::Value(icon));
        auto image = imageIn(entry.frame);
        int loaded = 0;
        image->getDisplay()->addEventListener(HudImage::kHudImageFinishedLoading,
                                              [&](rt::Event&) { ++loaded; });
        // The listener is in place before this first update, so the one finished event it causes
        // is counted.
        HudManager::update();
        EXPECT_EQ(loaded, 1) << entry.frame;
        EXPECT_NEAR(icon->m_Icon->scaleX(), entry.scaleX, 1e-9) << entry.frame;
        EXPECT_NEAR(icon->m_Icon->scaleY(), entry.scaleY, 1e-9) << entry.frame;
        EXPECT_NEAR(icon->m_Icon->x(), entry.x, 1e-9) << entry.frame;
        EXPECT_NEAR(icon->m_Icon->y(), entry.y, 1e-9) << entry.frame;
        EXPECT_EQ(icon->m_Icon->parent(), image->getDisplay().get());
        // Later redraws leave the icon alone.
        image->updateDisplay();
        HudManager::update();
        EXPECT_EQ(loaded, 1);
        // Each case builds a new root that is also named R, so the old one is cleaned up before
        // the next is made.
        m_Root->cleanup();
        m_Root.reset();
    }
}

TEST_F(HudImageTest, MissingNamesAndArchivesAreLoggedAndShowNothing) {
    auto image = imageIn("PetPortraitImageMC");
    HudManager::update();
    // Nothing bound: the first redraw compares "none" with "none" and does nothing.
    EXPECT_FALSE(logged("HudImage: cant find"));
    image->loadImage(std::string("beasts/snow.zip"));
    EXPECT_TRUE(logged("HudImage: trying to load a reel file into the ui at: R.image"));
    image->loadImage(std::string(""));
    EXPECT_TRUE(logged("HudImage: cant find a filename function to load at: R.image"));
    // Neither the archive nor the missing name may leave a clip behind.
    EXPECT_EQ(image->movieClip(), nullptr);
}

TEST_F(HudImageTest, ADynamicImageKeepsAtLeastItsWholePixels) {
    auto holder = art::ArtLibrary::create("DynamicHolderMC");
    holder->setName("R");
    m_Stage->addChild(holder);
    m_Root = HudElement::create<HudElement>(holder, nullptr);
    auto image = m_Root->getChildElement<HudDynamicImage>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmapData()->width(), 100);
    EXPECT_EQ(image->bitmapData()->height(), 50);

    // A bound function's bitmap data changes only the pixels it covers.
    auto source = rt::BitmapData::create(50, 50, false, 0xFFFFFFFF);
    // The hash holds a function instead of the bitmap, so the pixels arrive only if the element
    // calls it and uses what it returns.
    HudVariableManager::addToHash(
        "R.picture", rt::Value(rt::Function::create(
                         [source](const std::vector<rt::Value>&) { return rt::Value(source); }, 0)));
    // The function was bound after the element was made, so a redraw is asked for and run before
    // the pixels are read.
    image->updateDisplay();
    HudManager::update();
    EXPECT_EQ(image->bitmapData()->getPixel32(10, 10), 0xFFFFFFFFu);
    // The source is 50 wide and the element 100, so x = 70 lies outside the copy and stays opaque
    // black.
    EXPECT_EQ(image->bitmapData()->getPixel32(70, 10), 0xFF000000u);

    // A sliver thinner than a pixel still gets one.
    auto thin = rt::Shape::create();
    thin->graphics().drawRect(0, 0, 0.4, 0.4);
    auto parent = rt::MovieClip::create();
    parent->addChild(thin);
    auto sliver = HudElement::create<HudDynamicImage>(thin, nullptr);
    EXPECT_EQ(sliver->bitmapData()->width(), 1);
    EXPECT_EQ(sliver->bitmapData()->height(), 1);
    // This element hangs under no root, so TearDown would not reach it.
    sliver->cleanup();
}

class HudImageLoadTest : public vex::test::AssetCacheFixture {
protected:
    // The base fixture sets up the asset cache but is no HudFixture, so the HUD managers and the
    // fake services are prepared here.
    void SetUp() override {
        AssetCacheFixture::SetUp();
        managers::MovieClipAssetManager::init();
        HudManager::reset();
        HudVariableManager::reset();
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
    }
    void TearDown() override {
        HudManager::reset();
        HudVariableManager::reset();
        game::hud::HudServices::install(nullptr);
        AssetCacheFixture::TearDown();
    }
    static rt::ByteArrayPtr png(int width, int height) {
        const auto encoded = rt::PngWriter::encode(*rt::BitmapData::create(width, height, true, 0xFF00FF00));
        return rt::ByteArray::create(std::vector<uint8_t>(encoded.bytes.begin(), encoded.bytes.end()));
    }
    void frame() {
        // The stage and the asset manager are both advanced by the same 34, so a load and the
        // display that waits for it move on together.
        runFrame(34);
        managers::AssetManager::update(34, managers::AssetManager::kUpdateFlagNone);
    }
};

TEST_F(HudImageLoadTest, OnlyTheLastNameAskedForIsShown) {
    managers::MovieClipAssetManager::insertIntoCache("ui/a.png", png(40, 20));
    managers::MovieClipAssetManager::insertIntoCache("ui/b.png", png(20, 40));
    auto placeholder = rt::MovieClip::create();
    placeholder->setName("R");
    auto image = HudElement::create<HudImage>(placeholder, nullptr);
    int loaded = 0;
    placeholder->addEventListener(HudImage::kHudImageFinishedLoading, [&](rt::Event&) { ++loaded; });

    image->loadImage(std::string("ui/a.png"));
    const auto first = image->movieClip();
    // Asking again for the name already shown must keep the same clip and not start over.
    image->loadImage(std::string("ui/a.png"));
    EXPECT_EQ(image->movieClip(), first);
    image->loadImage(std::string("ui/b.png"));
    // The frames let both requests run out. Had the replaced ui/a.png still been reported, loaded
    // would be 2.
    for (int index = 0; index < 3; ++index)
        frame();
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(placeholder->numChildren(), 1);
    EXPECT_EQ(placeholder->getChildAt(0), image->movieClip());
    EXPECT_EQ(image->movieClip()->name(), "dupe_ui/b.png");
    // A 20 x 40 picture in the 100 x 100 frame of a placeholder without a parent.
    EXPECT_NEAR(image->movieClip()->scaleX(), 2.5, 1e-9);
    EXPECT_NEAR(image->movieClip()->x(), 25, 1e-9);
    image->cleanup();
}

} // namespace
