#include "gpu2d/animation/Juggler.h"

#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"

#include <algorithm>

namespace gpu2d::animation {

Juggler::Juggler() = default;

Juggler::~Juggler() {
    for (const std::shared_ptr<IAnimatable>& object : mObjects)
        if (object)
            unregister(object.get());
}

void Juggler::add(const std::shared_ptr<IAnimatable>& object) {
    if (!object || contains(object.get()))
        return;
    mObjects.push_back(object);
    if (auto* dispatcher = dynamic_cast<events::EventDispatcher*>(object.get()))
        dispatcher->addEventListener(events::Event::REMOVE_FROM_JUGGLER, rt::bind(this, &Juggler::onRemove));
}

bool Juggler::contains(const IAnimatable* object) const {
    if (!object)
        return false;
    return std::any_of(mObjects.begin(), mObjects.end(),
                       [object](const std::shared_ptr<IAnimatable>& each) { return each.get() == object; });
}

void Juggler::remove(const IAnimatable* object) {
    if (!object)
        return;
    unregister(const_cast<IAnimatable*>(object));
    for (std::shared_ptr<IAnimatable>& each : mObjects) {
        if (each.get() == object) {
            each.reset();
            break;
        }
    }
}

void Juggler::purge() {
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        if (*it)
            unregister(it->get());
        it->reset();
    }
}

void Juggler::unregister(IAnimatable* object) {
    if (auto* dispatcher = dynamic_cast<events::EventDispatcher*>(object))
        dispatcher->removeEventListener(events::Event::REMOVE_FROM_JUGGLER,
                                        rt::bind(this, &Juggler::onRemove));
}

void Juggler::advanceTime(double time) {
    const size_t numObjects = mObjects.size();
    mElapsedTime += time;
    if (numObjects == 0)
        return;

    size_t currentIndex = 0;
    size_t i = 0;
    for (; i < numObjects; ++i) {
        if (!mObjects[i])
            continue;
        if (currentIndex != i) {
            mObjects[currentIndex] = std::move(mObjects[i]);
            mObjects[i].reset();
        }
        // Held for the call: the object may remove itself.
        std::shared_ptr<IAnimatable> object = mObjects[currentIndex];
        object->advanceTime(time);
        ++currentIndex;
    }

    if (currentIndex != i) {
        // Objects added during the walk follow the survivors in order.
        const size_t length = mObjects.size();
        for (size_t k = numObjects; k < length; ++k)
            mObjects[currentIndex++] = std::move(mObjects[k]);
        mObjects.resize(currentIndex);
    }
}

void Juggler::onRemove(events::Event& event) {
    if (auto* target = dynamic_cast<IAnimatable*>(event.target()))
        remove(target);
}

} // namespace gpu2d::animation
