#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace engine::vo {

// A visual effect of a skill: what plays, on whom, in which tint.
class MonsterSkillEffectVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterSkillEffectVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.MonsterSkillEffectVO";

    // A target word: on whom the effect plays.
    std::string m_Target;
    std::shared_ptr<engine::vo::FilenameTagVO> m_Filename;
    std::string m_Anim;
    // 0xRRGGBB; white leaves the art as drawn.
    int32_t m_Tint = 16777215;
};

} // namespace engine::vo
