#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace engine::vo {

// A family of statuses: the tint and the effect beasts show under one.
class MonsterStatusTypeVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterStatusTypeVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.MonsterStatusTypeVO";

    int32_t m_Id = 0;
    // 0xRRGGBB.
    uint32_t m_Tint = 0;
    std::shared_ptr<engine::vo::FilenameTagVO> m_Effect;
};

} // namespace engine::vo
