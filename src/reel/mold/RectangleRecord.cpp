/*
 * Turns a rectangle into a registered record with four number fields, and reads a rectangle back
 * from an object that has those members.
 */
#include "reel/mold/RectangleRecord.h"

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"

#include <string>

namespace reel::mold {

RT_DEFINE_CLASS(RectangleRecord, "reel.mold", rt::Object, [](rt::ClassBuilder<RectangleRecord>& c) {
    // rectangleOf asks for these same names, so a name changed here has to change there too.
    c.field("x", &RectangleRecord::m_X)
        .field("y", &RectangleRecord::m_Y)
        .field("width", &RectangleRecord::m_Width)
        .field("height", &RectangleRecord::m_Height);
})

std::shared_ptr<RectangleRecord> RectangleRecord::create(const rt::Rectangle& rectangle) {
    auto record = std::make_shared<RectangleRecord>();
    record->m_X = rectangle.x;
    record->m_Y = rectangle.y;
    record->m_Width = rectangle.width;
    record->m_Height = rectangle.height;
    return record;
}

rt::Rectangle RectangleRecord::rectangleOf(const rt::Value& value, std::string_view what) {
    if (!value.isObject())
        throw rt::TypeError(std::string(what) + " is " + value.toString() + ", not a rectangle",
                            value.isNullish() ? 1009 : 1034);
    // No range check is made here: a negative width or height goes to the rectangle's constructor
    // as read.
    return rt::Rectangle(value.get("x").toNumber(), value.get("y").toNumber(), value.get("width").toNumber(),
                         value.get("height").toNumber());
}

} // namespace reel::mold
