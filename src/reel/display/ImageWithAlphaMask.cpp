/*
 * Tests a touch in two stages: the inherited test comes first, and a point that passes it is
 * turned into fractions of the texture's size and looked up in the alpha mask.
 */
#include "reel/display/ImageWithAlphaMask.h"

#include "gpu2d/textures/Texture.h"
#include "reel/mold/AtlasTextureAlphaMaskMold.h"

#include <cmath>
#include <utility>

namespace reel::display {

namespace {

int32_t truncateImageWithAlphaMaskSize(double points) {
    // Casting an out-of-range or NaN double to int32_t is undefined, so such sizes become 0; 100.7
    // becomes 100.
    if (!std::isfinite(points) || points <= -2147483648.0 || points >= 2147483648.0)
        return 0;
    return static_cast<int32_t>(points);
}

} // namespace

// The texture is copied into the base, not moved, because the size initialisers still read it.
ImageWithAlphaMask::ImageWithAlphaMask(gpu2d::textures::TexturePtr texture,
                                       std::shared_ptr<mold::AtlasTextureAlphaMaskMold> alphaMask)
    : Image(texture), m_AlphaMask(std::move(alphaMask)),
      m_TextureWidth(truncateImageWithAlphaMaskSize(texture->width())),
      m_TextureHeight(truncateImageWithAlphaMaskSize(texture->height())) {}

ImageWithAlphaMask::~ImageWithAlphaMask() = default;

gpu2d::display::DisplayObject* ImageWithAlphaMask::hitTest(const rt::Point& localPoint, bool forTouch) {
    if (!Image::hitTest(localPoint, forTouch))
        return nullptr;
    const double paramX = localPoint.x / m_TextureWidth;
    const double paramY = localPoint.y / m_TextureHeight;
    return m_AlphaMask->isOpaqueParametric(paramX, paramY) ? this : nullptr;
}

} // namespace reel::display
