#pragma once

#include "rt/geom/Point.h"
#include "rt/lang/ClassRegistry.h"

#include <memory>
#include <string_view>

namespace reel::mold {

// A point as a library's AMF 3 form carries it (alias "flash.geom.Point",
// members x and y). Molds keep rt::Point values; this record exists only on
// the wire.
class PointRecord : public rt::Object {
    RT_DECLARE_CLASS(PointRecord)

public:
    static constexpr std::string_view kAlias = "flash.geom.Point";

    static std::shared_ptr<PointRecord> create(const rt::Point& point);
    // The x and y members of any object (a record or a dynamic object with
    // those members); throws rt::TypeError for null or a primitive.
    static rt::Point pointOf(const rt::Value& value, std::string_view what);

    double m_X = 0;
    double m_Y = 0;
};

} // namespace reel::mold
