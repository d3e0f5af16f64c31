#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace managers::vo {

// One gameplay tip of the data file. Title and text are tags in the data and
// display texts once TipsManager has localised them.
class GameplayTipVO : public rt::Object {
    RT_DECLARE_CLASS(GameplayTipVO)
public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.GameplayTipVO";

    const std::string& getTipName() const { return name; }
    const std::string& getTipText() const { return tipText; }
    // "[name]"
    std::string toString() const override { return "[" + name + "]"; }

    int32_t id = 0;
    std::string name;
    std::string title;
    uint32_t m_Category = 0;
    std::string tipText;
    std::shared_ptr<engine::vo::FilenameTagVO> imageFilenameTag;
    // The conditions that unlock the tip (a vector of condition records; none: unlocked at once).
    rt::Value triggers;
};

} // namespace managers::vo
