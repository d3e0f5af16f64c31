/*
 * Reads a scale factor and its atlases from decoded JSON or AMF 3 and writes them back as JSON or
 * XML, leaving the content of an atlas to AtlasMold.
 */
#include "reel/mold/TextureGroupMold.h"

#include "reel/mold/AtlasMold.h"
#include "reel/mold/MoldValues.h"
#include "reel/mold/Require.h"
#include "rt/lang/Array.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

namespace reel::mold {

RT_DEFINE_CLASS(TextureGroupMold, "reel.mold", rt::Object, [](rt::ClassBuilder<TextureGroupMold>& c) {
    c.field("scaleFactor", &TextureGroupMold::m_ScaleFactor)
        .accessor(
            "atlases", [](const TextureGroupMold& group) { return detail::moldsToValue(group.m_Atlases); },
            [](TextureGroupMold& group, const rt::Value& value) {
                // A wrong item throws before the assignment, so the group keeps the atlases it
                // had. Null items are refused as well, which toJSON and appendXML rely on: they
                // call into each atlas without a null test.
                group.m_Atlases = detail::moldsFromValue<AtlasMold>(value, "TextureGroupMold", "atlases");
            });
})

std::shared_ptr<TextureGroupMold> TextureGroupMold::fromJSON(const rt::Value& object) {
    auto mold = std::make_shared<TextureGroupMold>();
    mold->m_ScaleFactor = require(object, "scaleFactor").toInt32();
    // A null list reads as a group without atlases, while a missing key throws.
    for (const rt::Value& atlas : detail::elementsOf(require(object, "atlases")))
        mold->m_Atlases.push_back(AtlasMold::fromJSON(atlas));
    return mold;
}

rt::ObjectPtr TextureGroupMold::toJSON() const {
    auto json = rt::Object::create();
    json->set("scaleFactor", m_ScaleFactor);
    auto atlases = rt::Array::create();
    for (const auto& atlas : m_Atlases)
        atlases->push(atlas->toJSON());
    json->set("atlases", atlases);
    return json;
}

std::shared_ptr<rt::XML> TextureGroupMold::toXML() const {
    auto xml = std::make_shared<rt::XML>();
    appendXML(xml->document());
    return xml;
}

void TextureGroupMold::appendXML(pugi::xml_node parent) const {
    pugi::xml_node element = parent.append_child("textureGroup");
    // pugixml copies the text it is given, so the temporary string only has to last for this
    // statement.
    element.append_attribute("scaleFactor").set_value(std::to_string(m_ScaleFactor).c_str());
    for (const auto& atlas : m_Atlases)
        atlas->appendXML(element);
}

} // namespace reel::mold
