/*
 * Converts one atlas texture between its fields, a JSON description, an XML element and the
 * reflected members used for AMF 3. Reading takes the required keys, checks that the two geometry
 * entries are arrays and passes a mask, if there is one, on to AtlasTextureAlphaMaskMold. toJSON
 * writes the keys that fromJSON reads, while the reflected members name the region "bounds"
 * instead of "rect". toXML only supplies a document; appendXML does the writing, so a caller can
 * also add the element to a tree of its own.
 */
#include "reel/mold/AtlasTextureMold.h"

#include "reel/mold/AtlasTextureAlphaMaskMold.h"
#include "reel/mold/MoldValues.h"
#include "reel/mold/PointRecord.h"
#include "reel/mold/RectangleRecord.h"
#include "reel/mold/Require.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

namespace reel::mold {

namespace {

// The array under a required key, as the description's "rect" and "origin" must be.
std::shared_ptr<rt::Array> requireArray(const rt::Value& object, std::string_view field) {
    rt::Value value = require(object, field);
    // Null is caught before the cast, so it raises the null error and not the "not an array" error
    // below.
    detail::checkNotNull(value, "AtlasTextureMold.fromJSON", field);
    auto array = value.as<rt::Array>();
    if (!array)
        throw rt::TypeError("AtlasTextureMold.fromJSON: '" + std::string(field) + "' is " + value.toString() +
                                ", not an array",
                            1034);
    return array;
}

std::string joinNumbers(std::initializer_list<double> numbers) {
    std::string text;
    for (double number : numbers) {
        // The comma goes in front of every number but the first, so {0, 0, 64, 32} gives
        // "0,0,64,32".
        if (!text.empty())
            text += ',';
        text += rt::num::toString(number);
    }
    return text;
}

} // namespace

RT_DEFINE_CLASS(AtlasTextureMold, "reel.mold", rt::Object, [](rt::ClassBuilder<AtlasTextureMold>& c) {
    // The two geometry fields are plain values, so they pass through record objects on reading and
    // writing; the symbol and the mask are bound directly.
    c.field("symbol", &AtlasTextureMold::m_Symbol)
        .accessor(
            "bounds",
            [](const AtlasTextureMold& texture) {
                return rt::Value(RectangleRecord::create(texture.m_Bounds));
            },
            [](AtlasTextureMold& texture, const rt::Value& value) {
                texture.m_Bounds = RectangleRecord::rectangleOf(value, "AtlasTextureMold: bounds");
            })
        .accessor(
            "origin",
            [](const AtlasTextureMold& texture) { return rt::Value(PointRecord::create(texture.m_Origin)); },
            [](AtlasTextureMold& texture, const rt::Value& value) {
                texture.m_Origin = PointRecord::pointOf(value, "AtlasTextureMold: origin");
            })
        .field("alphaMask", &AtlasTextureMold::m_AlphaMask);
})

std::shared_ptr<AtlasTextureMold> AtlasTextureMold::fromJSON(const rt::Value& object) {
    auto mold = std::make_shared<AtlasTextureMold>();
    mold->m_Symbol = detail::textOf(require(object, "symbol"));
    auto rect = requireArray(object, "rect");
    // The order is x, y, width, height, as toJSON writes it. A short array is accepted: [10, 20,
    // 64] gives a width of 64 and a height of NaN.
    mold->m_Bounds = rt::Rectangle(rect->at(0).toNumber(), rect->at(1).toNumber(), rect->at(2).toNumber(),
                                   rect->at(3).toNumber());
    auto origin = requireArray(object, "origin");
    mold->m_Origin = rt::Point(origin->at(0).toNumber(), origin->at(1).toNumber());
    // A missing key becomes null here, so a missing, null or false mask leaves m_AlphaMask null.
    rt::Value alphaMask = optional(object, "alphaMask", rt::Value::null());
    if (alphaMask.toBoolean())
        mold->m_AlphaMask = AtlasTextureAlphaMaskMold::fromJSON(alphaMask);
    return mold;
}

rt::ObjectPtr AtlasTextureMold::toJSON() const {
    auto json = rt::Object::create();
    json->set("symbol", m_Symbol);
    json->set("rect", rt::Array::of({m_Bounds.x, m_Bounds.y, m_Bounds.width, m_Bounds.height}));
    json->set("origin", rt::Array::of({m_Origin.x, m_Origin.y}));
    // Without a mask the key is left out, which fromJSON reads back as no mask.
    if (m_AlphaMask)
        json->set("alphaMask", m_AlphaMask->toJSON());
    return json;
}

std::shared_ptr<rt::XML> AtlasTextureMold::toXML() const {
    auto xml = std::make_shared<rt::XML>();
    appendXML(xml->document());
    return xml;
}

void AtlasTextureMold::appendXML(pugi::xml_node parent) const {
    pugi::xml_node element = parent.append_child("texture");
    element.append_attribute("name").set_value(m_Symbol.c_str());
    // The joined text is a temporary that lives to the end of the statement; that is enough,
    // because pugixml copies the value.
    element.append_attribute("rect").set_value(
        joinNumbers({m_Bounds.x, m_Bounds.y, m_Bounds.width, m_Bounds.height}).c_str());
    element.append_attribute("origin").set_value(joinNumbers({m_Origin.x, m_Origin.y}).c_str());
}

} // namespace reel::mold
