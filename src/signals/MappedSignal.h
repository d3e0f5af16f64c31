#pragma once

#include "signals/AbstractSignal.h"

#include <memory>

namespace signals {

// A signal fed by another one. It listens to its source only between its
// own first listener and the removal of its last; only then does it keep the
// source alive (the source holds it weakly, so neither keeps the other).
class MappedSignal : public AbstractSignal {
public:
    // Emits f (value) for each value the source emits.
    static std::shared_ptr<MappedSignal> create(const std::shared_ptr<SignalView>& source, MapFunction f);
    ~MappedSignal() override;

protected:
    MappedSignal() = default;

    void connectionAdded() override;
    void connectionRemoved() override;

    // The connection to the source, or null when there is none to connect
    // to. The base throws an IllegalOperationError "abstract".
    virtual std::shared_ptr<Connection> connectToSource();

    // Set while connected to the source.
    std::shared_ptr<Connection> m_Conn;
};

} // namespace signals
