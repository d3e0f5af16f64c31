#pragma once

#include "signals/Registration.h"

#include <cstdint>
#include <memory>

namespace signals {

// The handle that connecting a listener returns.
class Connection : public Registration {
public:
    // The connection closes itself after the listener's next call (also when
    // that call raises). Returns this connection.
    virtual std::shared_ptr<Connection> once() = 0;
    // Moves the listener among the signal's listeners: lower priorities are
    // called first, equal ones in connection order, and the moved listener
    // goes after those of its new priority. Throws rt::Error on a closed
    // connection. Returns this connection.
    virtual std::shared_ptr<Connection> atPriority(int32_t priority) = 0;
};

} // namespace signals
