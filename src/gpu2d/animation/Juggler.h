#pragma once

#include "gpu2d/animation/IAnimatable.h"

#include <memory>
#include <vector>

namespace gpu2d::events {
class Event;
}

namespace gpu2d::animation {

// Advances a set of animated objects by the time that passed, in the order
// they were added. Objects leave explicitly (remove) or by dispatching
// "removeFromJuggler" when they are event dispatchers. Removal only empties
// a slot; advanceTime closes the gaps, so objects may add and remove
// themselves and others while being advanced.
class Juggler : public IAnimatable {
public:
    Juggler();
    ~Juggler() override;

    // Ignores null and objects already present.
    void add(const std::shared_ptr<IAnimatable>& object);
    bool contains(const IAnimatable* object) const;
    void remove(const IAnimatable* object);
    // Empties every slot; the list is compacted by the next advanceTime.
    void purge();

    // Objects added during the walk are first advanced in the next call.
    void advanceTime(double time) override;
    double elapsedTime() const { return mElapsedTime; }

protected:
    const std::vector<std::shared_ptr<IAnimatable>>& objects() const { return mObjects; }

private:
    void onRemove(events::Event& event);
    void unregister(IAnimatable* object);

    // Empty entries are removed objects awaiting compaction.
    std::vector<std::shared_ptr<IAnimatable>> mObjects;
    double mElapsedTime = 0;
};

} // namespace gpu2d::animation
