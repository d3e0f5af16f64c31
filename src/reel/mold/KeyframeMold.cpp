/*
 * Reads a keyframe from JSON and writes it as JSON or XML, leaving out what equals the defaults.
 * fromJSON sets most fields by their reflected names, so the registration below serves JSON
 * reading as well as AMF 3. In JSON and XML the position, scale, skew and pivot are pairs under
 * one key, while the reflected members hold each half apart. Both writers apply the same
 * conditions and the same rounding, and must be changed together.
 */
#include "reel/mold/KeyframeMold.h"

#include "reel/mold/MoldValues.h"
#include "reel/mold/Require.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

#include <cmath>

namespace reel::mold {

// extractField and extractFields pass these names to set(), so a name changed here must also
// change in fromJSON.
RT_DEFINE_CLASS(KeyframeMold, "reel.mold", rt::Object, [](rt::ClassBuilder<KeyframeMold>& c) {
    c.field("index", &KeyframeMold::m_Index)
        .field("duration", &KeyframeMold::m_Duration)
        .field("ref", &KeyframeMold::m_Ref)
        .field("label", &KeyframeMold::m_Label)
        .field("x", &KeyframeMold::m_X)
        .field("y", &KeyframeMold::m_Y)
        .field("scaleX", &KeyframeMold::m_ScaleX)
        .field("scaleY", &KeyframeMold::m_ScaleY)
        .field("skewX", &KeyframeMold::m_SkewX)
        .field("skewY", &KeyframeMold::m_SkewY)
        .field("pivotX", &KeyframeMold::m_PivotX)
        .field("pivotY", &KeyframeMold::m_PivotY)
        .field("alpha", &KeyframeMold::m_Alpha)
        .field("visible", &KeyframeMold::m_Visible)
        .field("tweened", &KeyframeMold::m_Tweened)
        .field("ease", &KeyframeMold::m_Ease);
})

namespace {

std::string numberText(double value) {
    return rt::num::toString(value);
}

std::string pairText(double first, double second) {
    return numberText(KeyframeMold::round(first)) + "," + numberText(KeyframeMold::round(second));
}

rt::Value pairValue(double first, double second) {
    return rt::Value(rt::Array::of({KeyframeMold::round(first), KeyframeMold::round(second)}));
}

} // namespace

// ---- reading ------------------------------------------------------------------------------

std::shared_ptr<KeyframeMold> KeyframeMold::fromJSON(const rt::Value& object) {
    // A new mold holds the defaults from the class, and the optional keys below only overwrite
    // what they find.
    auto mold = std::make_shared<KeyframeMold>();
    mold->m_Index = require(object, "index").toInt32();
    mold->m_Duration = require(object, "duration").toInt32();
    // Keys that match a member name go through extractField. The pairs need extractFields, because
    // "loc" and the like are not members themselves.
    extractField(object, *mold, "ref");
    extractFields(object, *mold, "loc", "x", "y");
    extractFields(object, *mold, "scale", "scaleX", "scaleY");
    extractFields(object, *mold, "skew", "skewX", "skewY");
    extractFields(object, *mold, "pivot", "pivotX", "pivotY");
    extractField(object, *mold, "alpha");
    extractField(object, *mold, "visible");
    extractField(object, *mold, "ease");
    extractField(object, *mold, "tweened");
    extractField(object, *mold, "label");
    return mold;
}

void KeyframeMold::extractField(const rt::Value& object, KeyframeMold& mold, std::string_view field) {
    // Only undefined counts as absent. A null is passed on to set() like any other value.
    rt::Value value = object.get(field);
    if (!value.isUndefined())
        mold.set(field, std::move(value));
}

void KeyframeMold::extractFields(const rt::Value& object, KeyframeMold& mold, std::string_view source,
                                 std::string_view dest1, std::string_view dest2) {
    rt::Value pair = object.get(source);
    if (pair.isUndefined())
        return;
    // An absent pair has already returned above, so this rejects just a key that is present with
    // the value null.
    detail::checkNotNull(pair, "KeyframeMold.extractFields", source);
    // The halves are set separately: "scale": [2] gives a scaleX of 2 and a scaleY of NaN, not the
    // default 1.
    mold.set(dest1, detail::elementAt(pair, 0));
    mold.set(dest2, detail::elementAt(pair, 1));
}

double KeyframeMold::round(double n, int32_t places) {
    // With the default 4 places the factor is 10000: 1.23456 becomes 12345.6, then 12346, then
    // 1.2346. The factor is held as a 32-bit integer, so places should stay within 0 to 9.
    const double factor = rt::num::toInt32(std::pow(10.0, places));
    return rt::num::round(n * factor) / factor;
}

// ---- queries --------------------------------------------------------------------------------

void KeyframeMold::rotate(double delta) {
    // Adding the same delta to both keeps their difference, so a skewed image turns without
    // changing shape. The sum is not brought back into one turn.
    m_SkewX += delta;
    m_SkewY += delta;
}

// ---- writing --------------------------------------------------------------------------------

rt::ObjectPtr KeyframeMold::toJSON() const {
    auto json = rt::Object::create();
    json->set("index", m_Index);
    json->set("duration", m_Duration);
    // These values only say how the symbol is shown, so a keyframe without one drops them even
    // when they differ from the defaults.
    if (m_Ref) {
        json->set("ref", *m_Ref);
        // One half off its default writes both, since the reader goes by position: x 5 and y 0
        // give [5, 0]. The test sees the value before rounding, so an x of 0.00001 with y 0 is
        // written as [0, 0].
        if (m_X != 0 || m_Y != 0)
            json->set("loc", pairValue(m_X, m_Y));
        if (m_ScaleX != 1 || m_ScaleY != 1)
            json->set("scale", pairValue(m_ScaleX, m_ScaleY));
        if (m_SkewX != 0 || m_SkewY != 0)
            json->set("skew", pairValue(m_SkewX, m_SkewY));
        if (m_PivotX != 0 || m_PivotY != 0)
            json->set("pivot", pairValue(m_PivotX, m_PivotY));
        if (m_Alpha != 1)
            json->set("alpha", round(m_Alpha));
        // Visible and tweened default to true, so only false needs writing.
        if (!m_Visible)
            json->set("visible", false);
        if (!m_Tweened)
            json->set("tweened", false);
        if (m_Ease != 0)
            json->set("ease", round(m_Ease));
    }
    // The label stands outside the block above because an empty keyframe can still carry one.
    if (m_Label)
        json->set("label", *m_Label);
    return json;
}

std::shared_ptr<rt::XML> KeyframeMold::toXML() const {
    auto xml = std::make_shared<rt::XML>();
    appendXML(xml->document());
    return xml;
}

void KeyframeMold::appendXML(pugi::xml_node parent) const {
    pugi::xml_node element = parent.append_child("kf");
    element.append_attribute("duration").set_value(std::to_string(m_Duration).c_str());
    if (m_Ref) {
        element.append_attribute("ref").set_value(m_Ref->c_str());
        // Pairs become one attribute with a comma, such as loc="5,0", under the same conditions as
        // in toJSON.
        if (m_X != 0 || m_Y != 0)
            element.append_attribute("loc").set_value(pairText(m_X, m_Y).c_str());
        if (m_ScaleX != 1 || m_ScaleY != 1)
            element.append_attribute("scale").set_value(pairText(m_ScaleX, m_ScaleY).c_str());
        if (m_SkewX != 0 || m_SkewY != 0)
            element.append_attribute("skew").set_value(pairText(m_SkewX, m_SkewY).c_str());
        if (m_PivotX != 0 || m_PivotY != 0)
            element.append_attribute("pivot").set_value(pairText(m_PivotX, m_PivotY).c_str());
        if (m_Alpha != 1)
            element.append_attribute("alpha").set_value(numberText(round(m_Alpha)).c_str());
        if (!m_Visible)
            element.append_attribute("visible").set_value("false");
        if (!m_Tweened)
            element.append_attribute("tweened").set_value("false");
        if (m_Ease != 0)
            element.append_attribute("ease").set_value(numberText(round(m_Ease)).c_str());
    }
    if (m_Label)
        element.append_attribute("label").set_value(m_Label->c_str());
}

} // namespace reel::mold
