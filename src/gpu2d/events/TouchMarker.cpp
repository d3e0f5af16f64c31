#include "gpu2d/events/TouchMarker.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"
#include "rt/BitmapData.h"
#include "rt/Num.h"

#include <algorithm>
#include <cmath>

namespace gpu2d::events {

namespace {

// Straight colour of one paint step, drawn "over" what is below.
struct Paint {
    double red;
    double green;
    double blue;
    double alpha;
};

void blendOver(double (&pixel)[4], const Paint& paint, double coverage) {
    const double alpha = paint.alpha * std::clamp(coverage, 0.0, 1.0);
    pixel[0] = paint.red * alpha + pixel[0] * (1.0 - alpha);
    pixel[1] = paint.green * alpha + pixel[1] * (1.0 - alpha);
    pixel[2] = paint.blue * alpha + pixel[2] * (1.0 - alpha);
    pixel[3] = alpha + pixel[3] * (1.0 - alpha);
}

// How much of a pixel a line of the thickness along the circle covers.
double strokeCoverage(double distance, double radius, double thickness) {
    return thickness / 2.0 - std::abs(distance - radius) + 0.5;
}

uint8_t toByte(double value) {
    return static_cast<uint8_t>(rt::num::toInt32(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5));
}

} // namespace

TouchMarker::TouchMarker() {
    mTexture = createTexture();
    for (int i = 0; i < 2; ++i) {
        auto marker = std::make_shared<display::Image>(mTexture);
        marker->setPivotX(mTexture->width() / 2.0);
        marker->setPivotY(mTexture->height() / 2.0);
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

// A dark outline around a white ring with a translucent white fill, drawn
// pixel by pixel with coverage-based smoothing.
textures::TexturePtr TouchMarker::createTexture() {
    const double scale = core::Gpu2D::currentContentScaleFactor();
    const int32_t side = rt::num::toInt32(32.0 * scale);
    const double thickness = 1.5 * scale;
    const double radius = 12.0 * scale;
    const double centre = side / 2.0;

    auto bitmap = rt::BitmapData::create(side, side, true, 0x0);
    const Paint outline{0, 0, 0, 0.3};
    const Paint fill{1, 1, 1, 0.4};
    const Paint ring{1, 1, 1, 1.0};
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            double pixel[4] = {0, 0, 0, 0};
            blendOver(pixel, outline, strokeCoverage(distance, radius + thickness, thickness));
            blendOver(pixel, fill, radius - distance + 0.5);
            blendOver(pixel, ring, strokeCoverage(distance, radius, thickness));
            if (pixel[3] <= 0)
                continue;
            const uint32_t argb = (static_cast<uint32_t>(toByte(pixel[3])) << 24) |
                                  (static_cast<uint32_t>(toByte(pixel[0] / pixel[3])) << 16) |
                                  (static_cast<uint32_t>(toByte(pixel[1] / pixel[3])) << 8) |
                                  toByte(pixel[2] / pixel[3]);
            bitmap->setPixel32(x, y, argb);
        }
    }
    return textures::Texture::fromBitmapData(bitmap, false, false, scale, "bgra", false);
}

// ---- markers --------------------------------------------------------------------------------

display::Image& TouchMarker::realMarker() const {
    return static_cast<display::Image&>(*getChildAt(0));
}

display::Image& TouchMarker::mockMarker() const {
    return static_cast<display::Image&>(*getChildAt(1));
}

void TouchMarker::moveMarker(double x, double y, bool withCenter) {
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
