/*
 * Registers an upgrade level's prices and art. The art list starts as an empty typed vector,
 * whereas the three price lists and the still image start null, so readers must handle both forms
 * of "nothing".
 */
#include "engine/defs/vo/TileUpgradeVO.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(TileUpgradeVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("costs", &TileUpgradeVO::costs);
    c.field("buildCosts", &TileUpgradeVO::buildCosts);
    c.field("completionCosts", &TileUpgradeVO::completionCosts);
    c.field("filenames", &TileUpgradeVO::filenames);
    c.field("m_StaticImageFileName", &TileUpgradeVO::m_StaticImageFileName);
})

TileUpgradeVO::TileUpgradeVO() : filenames(rt::VectorObject::create("com.vexmoor.engine.vo.FilenameTagVO")) {}

} // namespace engine::vo
