/*
 * A new record starts from the header's initialisers: no texture, scale 1, refCount 0.
 */
#include "engine/objects/vo/ModelTextureVO.h"

#include "gpu2d/textures/Texture.h"
#include "rt/filters/BitmapFilter.h"

namespace managers::vo {

ModelTextureVO::ModelTextureVO() = default;
ModelTextureVO::~ModelTextureVO() = default;

} // namespace managers::vo
