/*
 * Builds a display image for one atlas symbol on each create() call; the fields are filled once by
 * the constructor and only read here.
 */
#include "reel/display/ImageCreator.h"

#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"
#include "reel/display/ImageWithAlphaMask.h"
#include "reel/mold/AtlasTextureAlphaMaskMold.h"

#include <utility>

namespace reel::display {

ImageCreator::ImageCreator(gpu2d::textures::TexturePtr texture, rt::Point origin, std::string symbol,
                           std::shared_ptr<mold::AtlasTextureAlphaMaskMold> alphaMask)
    : m_Texture(std::move(texture)), m_Origin(origin), m_Symbol(std::move(symbol)),
      m_AlphaMask(std::move(alphaMask)) {}

gpu2d::display::DisplayObjectPtr ImageCreator::create(Library&) {
    std::shared_ptr<gpu2d::display::Image> image;
    if (m_AlphaMask)
        image = std::make_shared<ImageWithAlphaMask>(m_Texture, m_AlphaMask);
    else
        image = std::make_shared<gpu2d::display::Image>(m_Texture);
    // The pivot is in points like the texture's size; Loader divides the mold's origin by the
    // atlas scale beforehand, so 30 pixels at scale 2 become 15.
    image->setPivotX(m_Origin.x);
    image->setPivotY(m_Origin.y);
    image->setName(m_Symbol);
    return image;
}

} // namespace reel::display
