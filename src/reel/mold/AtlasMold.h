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

// One atlas image and the textures cut from it (AMF 3 members "file", "textures").
class AtlasMold : public rt::Object {
    RT_DECLARE_CLASS(AtlasMold)

public:
    static constexpr std::string_view kAlias = "reel.mold.AtlasMold";
    // The scale factor written at the end of a file name's stem ("walk@2x.png").
    static constexpr std::string_view kScaleFactor = "@(\\d+)x$";

    static std::shared_ptr<AtlasMold> fromJSON(const rt::Value& object);
    // "" for 1, else "@<scaleFactor>x".
    static std::string scaleFactorSuffix(int32_t scaleFactor);
    // The factor kScaleFactor finds in the name without path and suffix; 1
    // when it does not match ("dir/a@4x.atf" gives 4, "a@x" gives 1).
    static int32_t extractScaleFactor(std::string_view filename);

    int32_t scaleFactor() const { return extractScaleFactor(m_File); }

    rt::ObjectPtr toJSON() const;
    // An "atlas" element (attribute "file") with one "texture" child per texture.
    std::shared_ptr<rt::XML> toXML() const;
    void appendXML(pugi::xml_node parent) const;

    // The atlas key: the image entry's name, with or without its ".png"/".atf".
    std::string m_File;
    // Never null entries.
    std::vector<std::shared_ptr<AtlasTextureMold>> m_Textures;
};

} // namespace reel::mold
