#pragma once

namespace signals {

// Something that can be undone once, such as a listener's connection.
class Registration {
public:
    virtual ~Registration() = default;

    // Undoes the registration; a second call does nothing.
    virtual void close() = 0;
};

} // namespace signals
