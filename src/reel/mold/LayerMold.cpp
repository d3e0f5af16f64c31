/*
 * Holds a layer's keyframes, finds the one in force at a frame and converts the layer from JSON
 * and to JSON or XML, leaving each keyframe's own part to KeyframeMold. The queries trust the list
 * to be in ascending frame order: neither reading nor the reflected setter here sorts it.
 */
#include "reel/mold/LayerMold.h"

#include "reel/mold/KeyframeMold.h"
#include "reel/mold/MoldValues.h"
#include "reel/mold/Require.h"
#include "rt/lang/Array.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

namespace reel::mold {

RT_DEFINE_CLASS(LayerMold, "reel.mold", rt::Object, [](rt::ClassBuilder<LayerMold>& c) {
    c.field("name", &LayerMold::m_Name)
        .accessor(
            "keyframes", [](const LayerMold& layer) { return detail::moldsToValue(layer.m_Keyframes); },
            [](LayerMold& layer, const rt::Value& value) {
                layer.m_Keyframes = detail::moldsFromValue<KeyframeMold>(value, "LayerMold", "keyframes");
            })
        .field("flipbook", &LayerMold::m_Flipbook);
})

// ---- reading ------------------------------------------------------------------------------

std::shared_ptr<LayerMold> LayerMold::fromJSON(const rt::Value& object) {
    auto mold = std::make_shared<LayerMold>();
    mold->m_Name = detail::textOf(require(object, "name"));
    // Keyframes are kept in the order of the description.
    for (const rt::Value& keyframe : detail::elementsOf(require(object, "keyframes")))
        mold->m_Keyframes.push_back(KeyframeMold::fromJSON(keyframe));
    // Presence alone marks a flipbook: exported descriptions write the key only for one.
    mold->m_Flipbook = !object.get("flipbook").isUndefined();
    return mold;
}

// ---- queries --------------------------------------------------------------------------------

const std::shared_ptr<KeyframeMold>& LayerMold::keyframeForFrame(int32_t frame) const {
    if (m_Keyframes.empty())
        throw rt::RangeError("LayerMold.keyframeForFrame: layer '" + m_Name + "' has no keyframes (frame " +
                                 std::to_string(frame) + ")",
                             1125);
    // Starting at 1 makes the first keyframe the answer for any frame before the second, negative
    // ones included. With indices 0, 10 and 20, frame 15 stops the loop at position 2 and returns
    // the keyframe at 10.
    size_t index = 1;
    while (index < m_Keyframes.size() && m_Keyframes[index]->m_Index <= frame)
        ++index;
    // The reference points into m_Keyframes, so copy the pointer before changing the list.
    return m_Keyframes[index - 1];
}

int32_t LayerMold::frames() const {
    if (m_Keyframes.empty())
        return 0;
    const KeyframeMold& last = *m_Keyframes.back();
    // The sum is made in 64 bits because signed 32-bit overflow is undefined. A last keyframe at
    // 20 with duration 5 gives 25; earlier keyframes are not looked at.
    return detail::wrapInt32(int64_t(last.m_Index) + int64_t(last.m_Duration));
}

// ---- writing --------------------------------------------------------------------------------

rt::ObjectPtr LayerMold::toJSON() const {
    auto json = rt::Object::create();
    json->set("name", m_Name);
    auto keyframes = rt::Array::create();
    for (const auto& keyframe : m_Keyframes)
        keyframes->push(keyframe->toJSON());
    json->set("keyframes", keyframes);
    // The key must be left out when false, since fromJSON takes its mere presence as true.
    if (m_Flipbook)
        json->set("flipbook", true);
    return json;
}

std::shared_ptr<rt::XML> LayerMold::toXML() const {
    auto xml = std::make_shared<rt::XML>();
    appendXML(xml->document());
    return xml;
}

void LayerMold::appendXML(pugi::xml_node parent) const {
    pugi::xml_node element = parent.append_child("layer");
    element.append_attribute("name").set_value(m_Name.c_str());
    if (m_Flipbook)
        element.append_attribute("flipbook").set_value("true");
    for (const auto& keyframe : m_Keyframes)
        keyframe->appendXML(element);
}

} // namespace reel::mold
