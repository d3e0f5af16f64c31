#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace managers::vo {

// A featured item: an announcement of game content (a gameplay feature, new
// store items, a tournament, new avatar gear, a new pet) with its texts,
// images, colours, time window and unlock conditions.
class FeaturedTagVO : public engine::DefsTag {
    RT_DECLARE_CLASS(FeaturedTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.FeaturedTagVO";

    // "[" name "]".
    std::string toString() const override;

    int32_t levelID = 0;
    int32_t titleColor = 0;
    int32_t titleBorder = 0;
    int32_t titleGlow = 0;
    int32_t textColor = 0;
    std::string titleTag;
    std::string messageTag;
    // One of FeaturedManager's FEATURE_TYPE_ values.
    std::string type;
    // For a gameplay feature: one of the GAMEPLAY_FEATURE_ values.
    std::string featureName;
    std::shared_ptr<engine::vo::FilenameTagVO> imageFilenameTag;
    std::shared_ptr<engine::vo::FilenameTagVO> backgroundFilenameTag;
    // Vector.<GameConditionVO>; null or empty holds.
    rt::Value unlockConditions = rt::Value::null();
    // Server seconds: current after the start, up to and with the end; NaN
    // (no window) is never current.
    double startTimestamp = rt::num::kNaN;
    double endTimestamp = rt::num::kNaN;
};

} // namespace managers::vo
