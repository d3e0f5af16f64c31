#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine::vo {
class FilenameTagVO;
}

namespace managers::vo {

// An element: which elements it beats and which it loses to, and the art
// of its attacks. 93 (random) and 408 (wild card) are ordinary records.
class ElementVO : public rt::Object {
    RT_DECLARE_CLASS(ElementVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.ElementVO";

    ElementVO();

    int32_t m_Id = 0;
    // As stored; not localised.
    std::string m_Name;
    int32_t m_AttackSoundId = 0;
    // Elements this one is strong against.
    std::shared_ptr<rt::Vector<int32_t>> m_Strong;
    // Elements this one is weak against.
    std::shared_ptr<rt::Vector<int32_t>> m_Weak;
    std::shared_ptr<engine::vo::FilenameTagVO> m_AttackShaftFilename;
    std::shared_ptr<engine::vo::FilenameTagVO> m_AttackTipFilename;
    std::shared_ptr<engine::vo::FilenameTagVO> m_AttackImpactSmallFilename;
    std::shared_ptr<engine::vo::FilenameTagVO> m_AttackImpactMediumFilename;
    std::shared_ptr<engine::vo::FilenameTagVO> m_AttackImpactLargeFilename;
};

} // namespace managers::vo
