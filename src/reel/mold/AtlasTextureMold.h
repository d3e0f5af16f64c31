#pragma once

#include "reel/Forward.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/ClassRegistry.h"

#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}
namespace rt {
class XML;
}

namespace reel::mold {

// One image symbol cut from an atlas (AMF 3 members "symbol", "bounds" (a
// "flash.geom.Rectangle"), "origin" (a "flash.geom.Point"), "alphaMask").
class AtlasTextureMold : public rt::Object {
    RT_DECLARE_CLASS(AtlasTextureMold)

public:
    static constexpr std::string_view kAlias = "reel.mold.AtlasTextureMold";

    // "rect" and "origin" must be arrays: null throws rt::TypeError (1009),
    // another value rt::TypeError (1034); missing elements read as NaN.
    static std::shared_ptr<AtlasTextureMold> fromJSON(const rt::Value& object);

    rt::ObjectPtr toJSON() const;
    // A "texture" element with "name", "rect" and "origin"; the mask is not written.
    std::shared_ptr<rt::XML> toXML() const;
    void appendXML(pugi::xml_node parent) const;

    std::string m_Symbol;
    // The texture's region in the atlas, in atlas pixels.
    rt::Rectangle m_Bounds;
    // The image's registration point, in atlas pixels.
    rt::Point m_Origin;
    // Per-pixel opacity for hit tests; may be null.
    std::shared_ptr<AtlasTextureAlphaMaskMold> m_AlphaMask;
};

} // namespace reel::mold
