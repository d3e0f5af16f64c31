/*
 * Registers the background layer's fields by name and gives each new layer its own empty region
 * list. Since the constructor creates that vector, regionList starts as an empty list rather than
 * null, while filenameTag starts null until something sets it.
 */
#include "engine/defs/vo/BackgroundTagVO.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(BackgroundTagVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("layer", &BackgroundTagVO::layer);
    c.field("type", &BackgroundTagVO::type);
    c.field("filenameTag", &BackgroundTagVO::filenameTag);
    c.field("regionList", &BackgroundTagVO::regionList);
    c.field("scrollFactor", &BackgroundTagVO::scrollFactor);
    c.field("scale", &BackgroundTagVO::scale);
    c.field("primaryColor", &BackgroundTagVO::primaryColor);
    c.field("secondaryColor", &BackgroundTagVO::secondaryColor);
    c.field("tileMethod", &BackgroundTagVO::tileMethod);
    c.field("xPercent", &BackgroundTagVO::xPercent);
    c.field("yPercent", &BackgroundTagVO::yPercent);
})

BackgroundTagVO::BackgroundTagVO() : regionList(rt::Vector<int32_t>::create()) {}

} // namespace engine::vo
