#pragma once

namespace reel::display {

// Something that holds resources or registrations until told to let go.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
};

} // namespace reel::display
