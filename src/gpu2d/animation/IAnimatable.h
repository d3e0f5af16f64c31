#pragma once

namespace gpu2d::animation {

// Anything a Juggler can advance.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    // time: seconds passed since the last call.
    virtual void advanceTime(double time) = 0;
};

} // namespace gpu2d::animation
