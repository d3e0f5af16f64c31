#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}
namespace rt {
class XML;
}

namespace reel::mold {

// One keyframe of a layer: what the layer shows from frame m_Index for
// m_Duration frames, and where. Fields carry their AMF 3 member names
// ("index", "duration", "ref", "label", "x", ..., "ease").
class KeyframeMold : public rt::Object {
    RT_DECLARE_CLASS(KeyframeMold)

public:
    static constexpr std::string_view kAlias = "reel.mold.KeyframeMold";

    // Reads a keyframe object of a JSON description; absent optional keys
    // keep the defaults.
    static std::shared_ptr<KeyframeMold> fromJSON(const rt::Value& object);
    // When object has the key, sets the field of that AMF name from it,
    // converted to the field's type.
    static void extractField(const rt::Value& object, KeyframeMold& mold, std::string_view field);
    // When object has the key `source` (a two-element array), sets dest1
    // from element 0 and dest2 from element 1 (NaN when missing). A null
    // value throws rt::TypeError.
    static void extractFields(const rt::Value& object, KeyframeMold& mold, std::string_view source,
                              std::string_view dest1, std::string_view dest2);
    // n rounded to `places` decimals, halves towards +infinity.
    static double round(double n, int32_t places = 4);

    // Shows nothing (no symbol).
    bool isEmpty() const { return !m_Ref.has_value(); }
    double rotation() const { return m_SkewX; }
    // Adds delta to both skews.
    void rotate(double delta);

    // The JSON form (a plain object; values rounded to 4 decimals, defaults
    // left out, and of a keyframe without ref only index, duration and label).
    rt::ObjectPtr toJSON() const;
    // A "kf" element (no index), the same attributes as the JSON form.
    std::shared_ptr<rt::XML> toXML() const;
    // Appends toXML()'s element to parent.
    void appendXML(pugi::xml_node parent) const;

    int32_t m_Index = 0;
    int32_t m_Duration = 0;
    // The symbol shown; none means the keyframe is empty.
    std::optional<std::string> m_Ref;
    // The frame label starting at m_Index.
    std::optional<std::string> m_Label;
    double m_X = 0;
    double m_Y = 0;
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    // Equal skews are a rotation.
    double m_SkewX = 0;
    double m_SkewY = 0;
    double m_PivotX = 0;
    double m_PivotY = 0;
    double m_Alpha = 1;
    bool m_Visible = true;
    // Interpolate towards the next keyframe.
    bool m_Tweened = true;
    double m_Ease = 0;
};

} // namespace reel::mold
