#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <limits>
#include <string>

namespace managers::vo {

// One place a tutorial's arrow may point at: a registered target name with
// the arrow's direction and, optionally, a text; or, with m_GlobalPosition,
// a fixed fraction of the stage (the offsets). Otherwise the offsets move the
// arrow from the anchor, scaled by the global scale.
class TutorialTarget : public rt::Object {
    RT_DECLARE_CLASS(TutorialTarget)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.TutorialTarget";

    bool m_GlobalPosition = false;
    std::string m_Target;
    std::string m_Direction;
    // Empty: the plain arrow.
    std::string m_TextTag;
    double m_OffsetX = std::numeric_limits<double>::quiet_NaN();
    double m_OffsetY = std::numeric_limits<double>::quiet_NaN();
};

} // namespace managers::vo
