/*
 * Registers a region's fields, the localised name included, under the names the data uses.
 */
#include "engine/defs/vo/RegionTagVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(RegionTagVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("region", &RegionTagVO::region);
    c.field("locNameTag", &RegionTagVO::locNameTag);
    c.field("localizedName", &RegionTagVO::localizedName);
    c.field("locked", &RegionTagVO::locked);
    c.field("displayType", &RegionTagVO::displayType);
    // The doubled n is part of the key; correcting it here would miss the data's field.
    c.field("unnlockDescriptionTag", &RegionTagVO::unnlockDescriptionTag);
    c.field("audioBank", &RegionTagVO::audioBank);
})

} // namespace engine::vo
