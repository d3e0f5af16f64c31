/*
 * Draws one circle texture at the current content scale and shows it in two images, whose
 * positions are the only record of the two fingers. moveMarker() places the real image and derives
 * the mock one by reflection through the centre. moveCenter() sets the centre and calls
 * moveMarker() to reflect again.
 */
#include "gpu2d/events/TouchMarker.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Num.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"

namespace gpu2d::events {

TouchMarker::TouchMarker() {
    mTexture = createTexture();
    for (int i = 0; i < 2; ++i) {
        auto marker = std::make_shared<display::Image>(mTexture);
        // With the pivot in the middle, the image's position is the centre of the circle and not
        // its corner.
        marker->setPivotX(mTexture->width() / 2.0);
        marker->setPivotY(mTexture->height() / 2.0);
        // Keeps the markers out of touch hit tests, so a pointer beneath them still finds the
        // object below.
        marker->setTouchable(false);
        addChild(marker);
    }
}

TouchMarker::~TouchMarker() = default;

void TouchMarker::dispose() {
    if (mTexture)
        mTexture->dispose();
    Sprite::dispose();
}

// A dark outline around a white ring with a translucent white fill.
textures::TexturePtr TouchMarker::createTexture() {
    const double scale = core::Gpu2D::currentContentScaleFactor();
    // All sizes grow with the scale. At scale 2 the bitmap is 64 pixels wide, the ring radius 24
    // and the outline radius 24 + 3 = 27; half its line adds 1.5, and 28.5 still fits into half
    // the width, 32.
    const int32_t side = rt::num::toInt32(32.0 * scale);
    const double thickness = 1.5 * scale;
    const double radius = 12.0 * scale;
    const double centre = side / 2.0;

    auto shape = rt::Shape::create();
    rt::Graphics& graphics = shape->graphics();
    graphics.lineStyle(thickness, 0x000000, 0.3);
    // Drawn before beginFill(), so this outer circle gets no fill.
    graphics.drawCircle(centre, centre, radius + thickness);
    graphics.beginFill(0xFFFFFF, 0.4);
    graphics.lineStyle(thickness, 0xFFFFFF);
    graphics.drawCircle(centre, centre, radius);
    graphics.endFill();

    auto bitmap = rt::BitmapData::create(side, side, true, 0x0);
    bitmap->draw(*shape);
    return textures::Texture::fromBitmapData(bitmap, false, false, scale, "bgra", false);
}

// ---- markers --------------------------------------------------------------------------------

display::Image& TouchMarker::realMarker() const {
    // The cast is unchecked, so the two images must remain the first two children, in the order
    // the constructor adds them.
    return static_cast<display::Image&>(*getChildAt(0));
}

display::Image& TouchMarker::mockMarker() const {
    return static_cast<display::Image&>(*getChildAt(1));
}

void TouchMarker::moveMarker(double x, double y, bool withCenter) {
    // Must run before the real marker moves, because it needs the old position. With centre 100
    // and real 60, moving to 70 shifts the centre to 110 and the mock from 140 to 150; without
    // withCenter the mock goes to 130.
    if (withCenter) {
        mCenter.x += x - realMarker().x();
        mCenter.y += y - realMarker().y();
    }
    realMarker().setX(x);
    realMarker().setY(y);
    mockMarker().setX(2 * mCenter.x - x);
    mockMarker().setY(2 * mCenter.y - y);
}

void TouchMarker::moveCenter(double x, double y) {
    mCenter.x = x;
    mCenter.y = y;
    // Passes the real marker's own position, so only the mock marker moves.
    moveMarker(realX(), realY());
}

double TouchMarker::realX() const {
    return realMarker().x();
}

double TouchMarker::realY() const {
    return realMarker().y();
}

double TouchMarker::mockX() const {
    return mockMarker().x();
}

double TouchMarker::mockY() const {
    return mockMarker().y();
}

} // namespace gpu2d::events
