#pragma once

#include "signals/Listener.h"

#include <functional>
#include <memory>

namespace signals {

class Connection;

// The side of a signal its listeners see.
class SignalView {
public:
    using MapFunction = std::function<rt::Value(const rt::Value&)>;

    virtual ~SignalView() = default;

    // A signal emitting f (value) for each value of this one; it listens to
    // this signal only while it has listeners of its own.
    virtual std::shared_ptr<SignalView> map(MapFunction f) = 0;
    // Throws rt::ArgumentError "Null listener" for no listener. The listener
    // stays connected until the connection is closed (the handle may be
    // dropped) or it is disconnected.
    virtual std::shared_ptr<Connection> connect(Listener listener) = 0;
    // Removes every connection of an equal listener.
    virtual void disconnect(const Listener& listener) = 0;
};

} // namespace signals
