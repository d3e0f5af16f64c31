#pragma once

#include "engine/objects/vo/ModelSourceVO.h"
#include "gpu2d/Forward.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class BitmapFilter;
}

namespace managers::vo {

// One texture made from a model source for a frame, a list of baked-in
// filters and a scale, shared by every image that shows it.
class ModelTextureVO {
public:
    ModelTextureVO();
    ~ModelTextureVO();

    // For rasterised art, a sub-texture of the drawn region that owns its parent.
    gpu2d::textures::TexturePtr m_Texture;
    std::vector<std::shared_ptr<rt::BitmapFilter>> m_Filters;
    int32_t frame = 0;
    // The scale it was made for; for a plain bitmap, the requested scale
    // divided by the bitmap's own.
    double scaleX = 1;
    double scaleY = 1;
    // The negated offset, in texture pixels, at which the art's origin was drawn.
    double xTrans = 0;
    double yTrans = 0;
    // The images that show it.
    int32_t refCount = 0;
    // The path of the last image made from it.
    std::string urlStr;
    // Its texture hash string: its key in the source's table.
    std::string lookupStr;
    // The table list that holds it (gone once the source is released), and
    // its index there.
    std::weak_ptr<ModelSourceVO::TextureList> parent;
    int32_t parentIndex = 0;
    bool m_FromBitmapData = false;
    // The part of the bitmap that holds the art, at x 0, y 0.
    rt::Rectangle m_DrawnRegion;
};

} // namespace managers::vo
