/*
 * Builds a fixed picture in the constructor: six children laid out on a 128-point square, with the
 * render texture among them filled on the spot, then one uniform scale that fits the square to the
 * current stage. The magnified picture comes from the "demoImage" setting or from makeQuadrants().
 * The render texture is also kept as a member, so that dispose() can release it before the sprite
 * itself goes.
 */
#include "demo2d/DemoScene.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/textures/RenderTexture.h"
#include "rt/image/BitmapData.h"
#include "rt/app/Config.h"
#include "rt/image/ImageDecoder.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <numbers>
#include <string>

namespace demo2d {

namespace {

std::shared_ptr<gpu2d::display::Quad> quadAt(double x, double y, double size, uint32_t color) {
    auto quad = std::make_shared<gpu2d::display::Quad>(size, size, color);
    quad->setX(x);
    quad->setY(y);
    return quad;
}

std::shared_ptr<rt::BitmapData> loadImage() {
    const std::string path = rt::Config::instance().getString("demoImage");
    if (path.empty())
        return DemoScene::makeQuadrants();
    rt::ImageDecoder::Result decoded = rt::ImageDecoder::decodeFile(path);
    if (decoded)
        return decoded.bitmap;
    // A file that does not decode costs a warning and not the run: the caller gets a bitmap either
    // way.
    rt::Log::warning("demo2d", decoded.error + "; showing the built-in image");
    return DemoScene::makeQuadrants();
}

} // namespace

DemoScene::DemoScene() {
    // Coloured quad.
    addChild(quadAt(0, 0, 40, 0xFF0000));

    // An image magnified without smoothing to 32 x 32 points.
    const std::shared_ptr<rt::BitmapData> bitmap = loadImage();
    auto image = gpu2d::display::Image::fromBitmapData(bitmap, false);
    image->setSmoothing("none");
    image->setX(48);
    // Dividing by the bitmap's own size gives 32 points for whatever was loaded: the built-in 8 x
    // 8 image is scaled by 4, and a picture that is not square is stretched.
    image->setScaleX(32.0 / bitmap->width());
    image->setScaleY(32.0 / bitmap->height());
    addChild(image);

    // Half-transparent white.
    auto translucent = quadAt(88, 0, 40, 0xFFFFFF);
    translucent->setAlpha(0.5);
    addChild(translucent);

    // A square turned by 45 degrees about its centre.
    auto turned = std::make_shared<gpu2d::display::Sprite>();
    // Starting at -10 puts the middle of the 20-point square on the sprite's origin, the point the
    // rotation turns about.
    turned->addChild(quadAt(-10, -10, 20, 0x0000FF));
    turned->setX(20);
    turned->setY(64);
    turned->setRotation(std::numbers::pi / 4);
    addChild(turned);

    // A larger quad seen through a clip rectangle.
    auto clipped = std::make_shared<gpu2d::display::Sprite>();
    clipped->addChild(quadAt(0, 0, 40, 0xFF00FF));
    clipped->setClipRect(rt::Rectangle(0, 0, 24, 24));
    clipped->setX(48);
    clipped->setY(48);
    addChild(clipped);

    // Two quads drawn into a render texture, shown by an image.
    mRenderTexture = std::make_shared<gpu2d::textures::RenderTexture>(32, 32, false);
    auto yellow = quadAt(0, 0, 16, 0xFFFF00);
    auto cyan = quadAt(16, 16, 16, 0x00FFFF);
    mRenderTexture->drawBundled([&] {
        mRenderTexture->draw(yellow.get());
        mRenderTexture->draw(cyan.get());
    });
    auto rendered = std::make_shared<gpu2d::display::Image>(mRenderTexture);
    rendered->setX(88);
    rendered->setY(88);
    addChild(rendered);

    // Fill the stage, keeping the scene square.
    if (gpu2d::core::Gpu2D* current = gpu2d::core::Gpu2D::current()) {
        // The smaller stage side decides, so a 256 x 192 stage gives 192 / 128 = 1.5.
        const double scale =
            std::min(current->stage()->stageWidth(), current->stage()->stageHeight()) / double(kSceneSize);
        setScaleX(scale);
        setScaleY(scale);
    }
}

DemoScene::~DemoScene() = default;

void DemoScene::dispose() {
    // Dropping the pointer after the release lets a second dispose() pass over it.
    if (mRenderTexture)
        mRenderTexture->dispose();
    mRenderTexture.reset();
    Sprite::dispose();
}

std::shared_ptr<rt::BitmapData> DemoScene::makeQuadrants() {
    auto bitmap = rt::BitmapData::create(8, 8, true, 0);
    bitmap->fillRect(0, 0, 4, 4, 0xFF00FF00);
    bitmap->fillRect(4, 0, 4, 4, 0xFF0000FF);
    bitmap->fillRect(0, 4, 4, 4, 0xFFFFFF00);
    bitmap->fillRect(4, 4, 4, 4, 0x80FFFFFF);
    return bitmap;
}

} // namespace demo2d
