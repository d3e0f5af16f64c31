#pragma once

#include "rt/geom/Rectangle.h"
#include "rt/lang/ClassRegistry.h"

#include <memory>
#include <string_view>

namespace reel::mold {

// A rectangle as a library's AMF 3 form carries it (alias
// "flash.geom.Rectangle", members x, y, width and height; others are
// ignored). Molds keep rt::Rectangle values; this record exists only on the wire.
class RectangleRecord : public rt::Object {
    RT_DECLARE_CLASS(RectangleRecord)

public:
    static constexpr std::string_view kAlias = "flash.geom.Rectangle";

    static std::shared_ptr<RectangleRecord> create(const rt::Rectangle& rectangle);
    // The x, y, width and height members of any object; throws rt::TypeError
    // for null or a primitive.
    static rt::Rectangle rectangleOf(const rt::Value& value, std::string_view what);

    double m_X = 0;
    double m_Y = 0;
    double m_Width = 0;
    double m_Height = 0;
};

} // namespace reel::mold
