/*
 * Registers the featured item's fields by name with the class registry, on top of DefsTag, and
 * gives the item a short text form.
 */
#include "managers/events/vo/FeaturedTagVO.h"

#include "engine/defs/vo/FilenameTagVO.h"

namespace managers::vo {

// The quoted names are separate from the C++ members: renaming a member leaves its key as it was,
// and a new member needs its own line here to be registered.
RT_DEFINE_CLASS(FeaturedTagVO, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("levelID", &FeaturedTagVO::levelID);
    c.field("titleColor", &FeaturedTagVO::titleColor);
    c.field("titleBorder", &FeaturedTagVO::titleBorder);
    c.field("titleGlow", &FeaturedTagVO::titleGlow);
    c.field("textColor", &FeaturedTagVO::textColor);
    c.field("titleTag", &FeaturedTagVO::titleTag);
    c.field("messageTag", &FeaturedTagVO::messageTag);
    c.field("type", &FeaturedTagVO::type);
    c.field("featureName", &FeaturedTagVO::featureName);
    c.field("imageFilenameTag", &FeaturedTagVO::imageFilenameTag);
    c.field("backgroundFilenameTag", &FeaturedTagVO::backgroundFilenameTag);
    c.field("unlockConditions", &FeaturedTagVO::unlockConditions);
    c.field("startTimestamp", &FeaturedTagVO::startTimestamp);
    c.field("endTimestamp", &FeaturedTagVO::endTimestamp);
})

std::string FeaturedTagVO::toString() const {
    // A name of "sale" gives "[sale]", an empty one "[]".
    return "[" + name + "]";
}

} // namespace managers::vo
