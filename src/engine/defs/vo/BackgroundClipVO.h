#pragma once

#include <limits>
#include <memory>

namespace gpu2d::display {
class Sprite;
}
namespace gpu2d::textures {
class Texture;
}
namespace rt {
class MovieClip;
}

namespace engine::vo {

class BackgroundTagVO;

// One piece of the "background" layer's art as the session keeps it.
class BackgroundClipVO {
public:
    std::shared_ptr<gpu2d::display::Sprite> clip;
    // The loaded vector art; null for a plain fill.
    std::shared_ptr<rt::MovieClip> clipFile;
    std::shared_ptr<BackgroundTagVO> tag;
    double maxWidth = std::numeric_limits<double>::quiet_NaN();
    double maxHeight = std::numeric_limits<double>::quiet_NaN();

    // Kept from the layer's first render, so that later passes (another
    // region, new camera bounds) rebuild it once its art is released.
    std::shared_ptr<gpu2d::textures::Texture> texture;
    // Tiles: the fitted power-of-two size of one repetition.
    double tileWidth = 0;
    double tileHeight = 0;
    // Tiles: the factors that bring one repetition back to the layer's scale.
    double repeatScaleX = 1;
    double repeatScaleY = 1;
    // The art's size as drawn.
    double sourceWidth = 0;
    double sourceHeight = 0;
};

} // namespace engine::vo
