#pragma once

#include "reel/Forward.h"
#include "reel/display/SymbolCreator.h"
#include "rt/geom/Point.h"

#include <memory>
#include <string>

namespace reel::display {

// An image symbol: a region of an atlas texture shown with its registration
// point as pivot. Every image of the symbol shares the texture.
class ImageCreator : public SymbolCreator {
public:
    ImageCreator(gpu2d::textures::TexturePtr texture, rt::Point origin, std::string symbol,
                 std::shared_ptr<mold::AtlasTextureAlphaMaskMold> alphaMask);

    // An ImageWithAlphaMask when there is a mask, else an Image.
    gpu2d::display::DisplayObjectPtr create(Library& library) override;

    gpu2d::textures::TexturePtr m_Texture;
    // In points.
    rt::Point m_Origin;
    std::string m_Symbol;
    std::shared_ptr<mold::AtlasTextureAlphaMaskMold> m_AlphaMask;
};

} // namespace reel::display
