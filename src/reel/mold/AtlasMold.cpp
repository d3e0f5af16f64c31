/*
 * Reads an atlas from AMF or JSON values, writes it as AMF values, JSON or XML, and finds the
 * scale factor in its file name. Each form handles the file name here and leaves the list entries
 * to AtlasTextureMold, in list order.
 */
#include "reel/mold/AtlasMold.h"

#include "reel/mold/AtlasTextureMold.h"
#include "reel/mold/Files.h"
#include "reel/mold/MoldValues.h"
#include "reel/mold/Require.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

namespace reel::mold {

RT_DEFINE_CLASS(AtlasMold, "reel.mold", rt::Object, [](rt::ClassBuilder<AtlasMold>& c) {
    c.field("file", &AtlasMold::m_File)
        .accessor(
            "textures", [](const AtlasMold& atlas) { return detail::moldsToValue(atlas.m_Textures); },
            [](AtlasMold& atlas, const rt::Value& value) {
                // The list is converted in full before the assignment, so a throw leaves the old
                // textures in place.
                atlas.m_Textures = detail::moldsFromValue<AtlasTextureMold>(value, "AtlasMold", "textures");
            });
})

std::shared_ptr<AtlasMold> AtlasMold::fromJSON(const rt::Value& object) {
    auto mold = std::make_shared<AtlasMold>();
    mold->m_File = detail::textOf(require(object, "file"));
    for (const rt::Value& texture : detail::elementsOf(require(object, "textures")))
        mold->m_Textures.push_back(AtlasTextureMold::fromJSON(texture));
    return mold;
}

std::string AtlasMold::scaleFactorSuffix(int32_t scaleFactor) {
    // Factor 1 has no suffix, which extractScaleFactor reads back as 1; factor 2 gives "@2x".
    return scaleFactor == 1 ? std::string() : "@" + std::to_string(scaleFactor) + "x";
}

int32_t AtlasMold::extractScaleFactor(std::string_view filename) {
    // kScaleFactor by hand: "@", one or more ASCII digits, "x", at the very end.
    const std::string stem = Files::stripPathAndDotSuffix(filename, "/");
    if (stem.size() < 3 || stem.back() != 'x')
        return 1;
    size_t digitsEnd = stem.size() - 1;
    size_t digitsBegin = digitsEnd;
    // Walks back from the "x" over the digits. For "walk@2x" digitsEnd is 6 and digitsBegin stops
    // at 5, with the "@" at 4.
    while (digitsBegin > 0 && stem[digitsBegin - 1] >= '0' && stem[digitsBegin - 1] <= '9')
        --digitsBegin;
    // Turns away "a@x" (no digits), "12x" (nothing before them) and "a2x" (no "@"). The zero test
    // must precede the last one, which reads the character before the digits.
    if (digitsBegin == digitsEnd || digitsBegin == 0 || stem[digitsBegin - 1] != '@')
        return 1;
    // Converted as the language converts text to int: absurdly long digit runs wrap.
    return rt::num::toInt32(
        rt::num::toNumber(std::string_view(stem).substr(digitsBegin, digitsEnd - digitsBegin)));
}

rt::ObjectPtr AtlasMold::toJSON() const {
    auto json = rt::Object::create();
    json->set("file", m_File);
    auto textures = rt::Array::create();
    for (const auto& texture : m_Textures)
        textures->push(texture->toJSON());
    json->set("textures", textures);
    return json;
}

std::shared_ptr<rt::XML> AtlasMold::toXML() const {
    auto xml = std::make_shared<rt::XML>();
    appendXML(xml->document());
    return xml;
}

void AtlasMold::appendXML(pugi::xml_node parent) const {
    pugi::xml_node element = parent.append_child("atlas");
    element.append_attribute("file").set_value(m_File.c_str());
    for (const auto& texture : m_Textures)
        texture->appendXML(element);
}

} // namespace reel::mold
