/*
 * Supplies the connecting, mapping and emitting parts of a signal, handing listener bookkeeping
 * and dispatch to the inherited Reactor methods.
 */
#include "signals/AbstractSignal.h"

#include "rt/lang/Error.h"
#include "rt/lang/Value.h"
#include "signals/Cons.h"
#include "signals/MappedSignal.h"
#include "signals/RListener.h"

namespace signals {

// Passed to notify() as the call to make for a listener; only the first value is forwarded.
void AbstractSignal::EMIT(RListener* listener, const rt::Value& a1, const rt::Value&, const rt::Value&) {
    if (!listener)
        throw rt::TypeError("Error #1009: Cannot access a property or method of a null object reference.",
                            1009);
    listener->onEmit(a1);
}

std::shared_ptr<SignalView> AbstractSignal::map(MapFunction f) {
    // The signal must already be owned by a shared_ptr, or shared_from_this() throws.
    std::shared_ptr<SignalView> self = std::static_pointer_cast<AbstractSignal>(shared_from_this());
    return MappedSignal::create(self, std::move(f));
}

std::shared_ptr<Connection> AbstractSignal::connect(Listener listener) {
    return addConnection(std::move(listener));
}

void AbstractSignal::disconnect(const Listener& listener) {
    removeConnection(listener);
}

void AbstractSignal::notifyEmit(const rt::Value& value) {
    notify(EMIT, value, nullptr, nullptr);
}

} // namespace signals
