#pragma once

#include <cstdint>
#include <string_view>

namespace gpu2d::events {

// What the framework object needs of its touch processor: it queues pointer
// input in stage coordinates with a phase ("hover", "began", "moved",
// "ended") and advances the processor once per frame. The touch processor
// of the display tree implements it.
class ITouchProcessor {
public:
    virtual ~ITouchProcessor() = default;

    virtual void advanceTime(double passedTime) = 0;
    virtual void enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY,
                         double pressure = 1.0, double width = 1.0, double height = 1.0) = 0;
    // A hover just outside the stage, when the mouse leaves it.
    virtual void enqueueMouseLeftStage() = 0;
    virtual bool simulateMultitouch() const = 0;
    virtual void setSimulateMultitouch(bool value) = 0;
    virtual void dispose() = 0;
};

} // namespace gpu2d::events
