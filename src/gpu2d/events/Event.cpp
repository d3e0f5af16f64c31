/*
 * Implements the event object and a static pool that recycles instances, so that frequent
 * dispatches need not allocate a new one each time.
 */
#include "gpu2d/events/Event.h"

#include "gpu2d/utils/FormatString.h"
#include "rt/lang/TypeName.h"

#include <typeinfo>

namespace gpu2d::events {

std::vector<std::shared_ptr<Event>> Event::sEventPool;

Event::Event(std::string type, bool bubbles, rt::Value data)
    : mType(std::move(type)), mBubbles(bubbles), mData(std::move(data)) {}

Event::~Event() = default;

std::string Event::className() const {
    const std::string name = rt::demangledTypeName(typeid(*this));
    // Keeps what follows the last separator: gpu2d::events::Event becomes Event, and a name
    // without one is returned whole.
    size_t separator = name.rfind("::");
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

std::string Event::toString() const {
    return utils::formatString("[{0} type=\"{1}\" bubbles={2}]", className(), mType, mBubbles);
}

Event& Event::reset(std::string type, bool bubbles, rt::Value data) {
    mType = std::move(type);
    mBubbles = bubbles;
    mData = std::move(data);
    mTarget = nullptr;
    mCurrentTarget = nullptr;
    mStopsPropagation = false;
    mStopsImmediatePropagation = false;
    return *this;
}

std::shared_ptr<Event> Event::fromPool(std::string type, bool bubbles, rt::Value data) {
    if (sEventPool.empty())
        return std::make_shared<Event>(std::move(type), bubbles, std::move(data));
    std::shared_ptr<Event> event = std::move(sEventPool.back());
    sEventPool.pop_back();
    event->reset(std::move(type), bubbles, std::move(data));
    return event;
}

void Event::toPool(std::shared_ptr<Event> event) {
    // Dropping the data here keeps an idle pooled event from holding on to it. The stop flags may
    // remain set, since fromPool resets the event before handing it out again.
    event->mData = nullptr;
    event->mTarget = nullptr;
    event->mCurrentTarget = nullptr;
    sEventPool.push_back(std::move(event));
}

} // namespace gpu2d::events
