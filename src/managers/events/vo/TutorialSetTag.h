#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>

namespace rt {
template <typename T> class Vector;
}

namespace managers::vo {

// A script of tutorials ("TutorialManager.s_TutorialSetTags"): the ids in
// the order in which they run.
class TutorialSetTag : public rt::Object {
    RT_DECLARE_CLASS(TutorialSetTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.TutorialSetTag";

    int32_t m_Id = 0;
    std::shared_ptr<rt::Vector<int32_t>> m_Tutorials;
};

} // namespace managers::vo
