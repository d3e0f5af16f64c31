#pragma once

#include "signals/Reactor.h"
#include "signals/SignalView.h"

#include <memory>

namespace signals {

// A signal that emits values to its listeners (see Reactor for the dispatch).
class AbstractSignal : public Reactor, public SignalView {
public:
    // Calls the listener's onEmit with a1; throws rt::TypeError for no listener.
    static void EMIT(RListener* listener, const rt::Value& a1, const rt::Value& a2, const rt::Value& a3);

    std::shared_ptr<SignalView> map(MapFunction f) override;
    std::shared_ptr<Connection> connect(Listener listener) override;
    void disconnect(const Listener& listener) override;

protected:
    AbstractSignal() = default;

    void notifyEmit(const rt::Value& value);
};

} // namespace signals
