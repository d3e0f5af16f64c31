/*
 * Turns a point into a registered record with x and y fields, and reads a point back from an
 * object that has those members.
 */
#include "reel/mold/PointRecord.h"

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"

#include <string>

namespace reel::mold {

RT_DEFINE_CLASS(PointRecord, "reel.mold", rt::Object, [](rt::ClassBuilder<PointRecord>& c) {
    c.field("x", &PointRecord::m_X).field("y", &PointRecord::m_Y);
})

std::shared_ptr<PointRecord> PointRecord::create(const rt::Point& point) {
    auto record = std::make_shared<PointRecord>();
    record->m_X = point.x;
    record->m_Y = point.y;
    return record;
}

rt::Point PointRecord::pointOf(const rt::Value& value, std::string_view what) {
    // The error code tells the cases apart: 1009 for null or undefined, 1034 for a primitive such
    // as the number 5.
    if (!value.isObject())
        throw rt::TypeError(std::string(what) + " is " + value.toString() + ", not a point",
                            value.isNullish() ? 1009 : 1034);
    return rt::Point(value.get("x").toNumber(), value.get("y").toNumber());
}

} // namespace reel::mold
