#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace managers::vo {

// One tutorial message of the data file ("TutorialManager.s_TutorialDialogTags"):
// its id, the bit of the player's viewed mask that remembers it (negative:
// never remembered), the localisation tags of its title and text, and its
// picture (null: none).
class TutorialDialogTag : public rt::Object {
    RT_DECLARE_CLASS(TutorialDialogTag)
public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.TutorialDialogTag";

    int32_t m_Id = 0;
    int32_t m_SaveIndex = -1;
    std::string m_TitleTag;
    std::string m_MessageTag;
    std::shared_ptr<engine::vo::FilenameTagVO> m_Filename;
};

} // namespace managers::vo
