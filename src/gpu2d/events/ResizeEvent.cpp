/*
 * Packs the new size into a point object held as the event's data and reads it back from there,
 * with no second copy in fields.
 */
#include "gpu2d/events/ResizeEvent.h"

#include "rt/lang/Object.h"

namespace gpu2d::events {

namespace {

// The keys must match the ones that width() and height() read.
rt::Value makeSize(int32_t width, int32_t height) {
    auto point = rt::Object::create();
    point->set("x", width);
    point->set("y", height);
    return point;
}

} // namespace

ResizeEvent::ResizeEvent(std::string type, int32_t width, int32_t height, bool bubbles)
    : Event(std::move(type), bubbles, makeSize(width, height)) {}

int32_t ResizeEvent::width() const {
    return data().get("x").toInt32();
}

int32_t ResizeEvent::height() const {
    return data().get("y").toInt32();
}

} // namespace gpu2d::events
