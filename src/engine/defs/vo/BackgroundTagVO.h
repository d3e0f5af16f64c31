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

// A background layer of a level: how its art is laid out and in which regions it shows.
class BackgroundTagVO : public rt::Object {
    RT_DECLARE_CLASS(BackgroundTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.BackgroundTagVO";

    BackgroundTagVO();
    static constexpr const char* TYPE_FILL = "fill";
    static constexpr const char* TYPE_TILE = "tile";
    static constexpr const char* TYPE_SINGLE = "single";
    static constexpr const char* TILE_METHOD_BIDIRECTIONAL = "bidirectional";
    static constexpr const char* TILE_METHOD_HORIZONTAL = "horizontal";
    static constexpr const char* TILE_METHOD_VERTICAL = "vertical";

    int32_t layer = 0;
    // One of the TYPE_ words.
    std::string type;
    std::shared_ptr<engine::vo::FilenameTagVO> filenameTag;
    // Vector.<int>: the regions where the layer shows.
    rt::Value regionList;
    double scrollFactor = 1;
    double scale = 1;
    uint32_t primaryColor = 0;
    uint32_t secondaryColor = 0;
    // One of the TILE_METHOD_ words.
    std::string tileMethod;
    double xPercent = 0;
    double yPercent = 0;
};

} // namespace engine::vo
