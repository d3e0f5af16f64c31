#pragma once

#include "engine/defs/DefsTag.h"

#include <memory>

namespace rt {
class VectorObject;
}

namespace managers::vo {

// One tutorial of the data file ("TutorialManager.s_TutorialTags"): the
// conditions that start, withdraw and end it (lists of GameConditionVO, each
// may be null) and the screen elements its arrow points at (TutorialTarget;
// later entries win).
class TutorialTag : public engine::DefsTag {
    RT_DECLARE_CLASS(TutorialTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.TutorialTag";

    std::shared_ptr<rt::VectorObject> m_StartConditions;
    std::shared_ptr<rt::VectorObject> m_UnstartConditions;
    std::shared_ptr<rt::VectorObject> m_EndConditions;
    std::shared_ptr<rt::VectorObject> m_Targets;
};

} // namespace managers::vo
