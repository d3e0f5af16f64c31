#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>

namespace engine::vo {
class FilenameTagVO;
}

namespace engine {

// A battle background: an id and its art.
class BattleBackgroundVO : public rt::Object {
    RT_DECLARE_CLASS(BattleBackgroundVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.BattleBackgroundVO";

    int32_t m_Id = 0;
    std::shared_ptr<engine::vo::FilenameTagVO> m_FilenameTagVO;
};

} // namespace engine
