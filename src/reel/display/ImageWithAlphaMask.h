#pragma once

#include "gpu2d/display/Image.h"
#include "reel/Forward.h"

#include <cstdint>
#include <memory>

namespace reel::display {

// An image whose touch test ignores its transparent pixels, as its alpha
// mask records them.
class ImageWithAlphaMask final : public gpu2d::display::Image {
public:
    ImageWithAlphaMask(gpu2d::textures::TexturePtr texture,
                       std::shared_ptr<mold::AtlasTextureAlphaMaskMold> alphaMask);
    ~ImageWithAlphaMask() override;

    // This image when the point is inside and its mask pixel is opaque.
    gpu2d::display::DisplayObject* hitTest(const rt::Point& localPoint, bool forTouch = false) override;

    const std::shared_ptr<mold::AtlasTextureAlphaMaskMold>& alphaMask() const { return m_AlphaMask; }

private:
    std::shared_ptr<mold::AtlasTextureAlphaMaskMold> m_AlphaMask;
    // The texture's size in points, truncated when the image was made.
    int32_t m_TextureWidth = 0;
    int32_t m_TextureHeight = 0;
};

} // namespace reel::display
