#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace engine::vo {

// An alternative version of a level: once its conditions hold, the level takes over another level's
// file, texts, music, backgrounds and regions.
class LevelSwapVO : public rt::Object {
    RT_DECLARE_CLASS(LevelSwapVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.LevelSwapVO";

    LevelSwapVO();

    // Vector.<GameConditionVO>, read by the event system only.
    rt::Value conditions;
    // The level whose content replaces this one.
    int32_t levelID = 0;
    // Empty: the swap is recorded but changes nothing.
    std::string filename;
    std::string descriptionTag;
    // Set from descriptionTag when the catalogue localises.
    std::string description;
    std::string typeTag;
    std::shared_ptr<engine::vo::FilenameTagVO> iconFilenameTag;
};

} // namespace engine::vo
