/*
 * Holds the settings for creating a texture; only the scale setter consults the framework, for its
 * fallback value.
 */
#include "gpu2d/textures/TextureOptions.h"

#include "gpu2d/core/Gpu2D.h"

namespace gpu2d::textures {

TextureOptions::TextureOptions(double scale, bool mipMapping, std::string format, bool repeat)
    : mScale(scale), mFormat(std::move(format)), mMipMapping(mipMapping), mRepeat(repeat) {}

TextureOptions TextureOptions::clone() const {
    TextureOptions copy(mScale, mMipMapping, mFormat, mRepeat);
    // The constructor takes no argument for these two, so they are carried over by hand.
    copy.mOptimizeForRenderToTexture = mOptimizeForRenderToTexture;
    copy.mOnReady = mOnReady;
    return copy;
}

void TextureOptions::setScale(double value) {
    mScale = value > 0 ? value : core::Gpu2D::currentContentScaleFactor();
}

} // namespace gpu2d::textures
