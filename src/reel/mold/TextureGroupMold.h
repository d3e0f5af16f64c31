#pragma once

#include "reel/Forward.h"
#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}
namespace rt {
class XML;
}

namespace reel::mold {

// The atlases of one scale factor (AMF 3 members "scaleFactor", "atlases").
class TextureGroupMold : public rt::Object {
    RT_DECLARE_CLASS(TextureGroupMold)

public:
    static constexpr std::string_view kAlias = "reel.mold.TextureGroupMold";

    static std::shared_ptr<TextureGroupMold> fromJSON(const rt::Value& object);

    rt::ObjectPtr toJSON() const;
    // A "textureGroup" element (attribute "scaleFactor") with one "atlas" child per atlas.
    std::shared_ptr<rt::XML> toXML() const;
    void appendXML(pugi::xml_node parent) const;

    int32_t m_ScaleFactor = 0;
    // Never null entries.
    std::vector<std::shared_ptr<AtlasMold>> m_Atlases;
};

} // namespace reel::mold
