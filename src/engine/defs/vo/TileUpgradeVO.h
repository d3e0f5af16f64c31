#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>

namespace engine::vo {
class FilenameTagVO;
}

namespace engine::vo {

// One upgrade level of a building tile: its prices and its art.
class TileUpgradeVO : public rt::Object {
    RT_DECLARE_CLASS(TileUpgradeVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.TileUpgradeVO";

    TileUpgradeVO();

    // Vector.<CostVO> or null, as are the two below.
    rt::Value costs = rt::Value::null();
    rt::Value buildCosts = rt::Value::null();
    rt::Value completionCosts = rt::Value::null();
    // Vector.<FilenameTagVO>: the art of this level.
    rt::Value filenames;
    // The still image of this level.
    std::shared_ptr<engine::vo::FilenameTagVO> m_StaticImageFileName;
};

} // namespace engine::vo
