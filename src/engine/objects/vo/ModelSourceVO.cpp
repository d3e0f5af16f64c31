/*
 * Starts each source with empty texture and hit-mask tables, since a null table marks a source
 * already released.
 */
#include "engine/objects/vo/ModelSourceVO.h"

#include "engine/objects/vo/ModelHitTestDataVO.h"
#include "engine/objects/vo/ModelTextureVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"

namespace managers::vo {

ModelSourceVO::ModelSourceVO()
    : m_TextureArray(std::make_shared<TextureTable>()), m_HitTestData(std::make_shared<HitTestTable>()) {}

ModelSourceVO::~ModelSourceVO() = default;

} // namespace managers::vo
