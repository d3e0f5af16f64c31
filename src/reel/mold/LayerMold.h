#pragma once

#include "reel/Forward.h"
#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}
namespace rt {
class XML;
}

namespace reel::mold {

// One timeline layer of a movie (AMF 3 members "name", "keyframes", "flipbook").
class LayerMold : public rt::Object {
    RT_DECLARE_CLASS(LayerMold)

public:
    static constexpr std::string_view kAlias = "reel.mold.LayerMold";

    // Reads a layer object of a JSON description. The layer is a flipbook
    // whenever the key "flipbook" is present, whatever its value (false included).
    static std::shared_ptr<LayerMold> fromJSON(const rt::Value& object);

    // The keyframe in force at `frame`: the one before the first keyframe
    // after the first whose index is above frame, else the last. A frame
    // before the second keyframe gives the first. Throws rt::RangeError
    // (1125) on a layer without keyframes.
    const std::shared_ptr<KeyframeMold>& keyframeForFrame(int32_t frame) const;
    // The last keyframe's index + duration (wrapped to 32 bits); 0 without keyframes.
    int32_t frames() const;

    rt::ObjectPtr toJSON() const;
    // A "layer" element with one "kf" child per keyframe.
    std::shared_ptr<rt::XML> toXML() const;
    void appendXML(pugi::xml_node parent) const;

    std::string m_Name;
    // In frame order; never null entries.
    std::vector<std::shared_ptr<KeyframeMold>> m_Keyframes;
    bool m_Flipbook = false;
};

} // namespace reel::mold
