#pragma once

#include <limits>
#include <memory>

namespace gpu2d::display {
class Sprite;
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
};

} // namespace engine::vo
