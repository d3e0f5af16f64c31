/*
 * Relays a source signal's values through a mapping function while there are listeners for the
 * result. The first listener makes connectionAdded connect to the source, whose emits then reach
 * this signal's own listeners through onSourceEmit. When the last listener leaves,
 * connectionRemoved closes that connection and the source is released.
 */
#include "signals/MappedSignal.h"

#include "rt/lang/Error.h"
#include "rt/lang/Value.h"
#include "signals/Connection.h"

#include <utility>

namespace signals {

namespace {

class MappedSignalImpl final : public MappedSignal {
public:
    MappedSignalImpl(const std::shared_ptr<SignalView>& source, MapFunction f)
        : m_Source(source), m_F(std::move(f)) {}

protected:
    void connectionRemoved() override {
        // The base goes first: it empties m_Conn once no listener is left, and the test below
        // relies on that.
        MappedSignal::connectionRemoved();
        if (!m_Conn)
            m_HeldSource = nullptr;
    }

    std::shared_ptr<Connection> connectToSource() override {
        m_HeldSource = m_Source.lock();
        if (!m_HeldSource)
            return nullptr;
        // Bound to this signal, the source's listener holds it weakly.
        return m_HeldSource->connect(rt::bind(this, &MappedSignalImpl::onSourceEmit));
    }

private:
    void onSourceEmit(const rt::Value& value) { notifyEmit(m_F(value)); }

    std::weak_ptr<SignalView> m_Source;
    // The source, while connected to it.
    std::shared_ptr<SignalView> m_HeldSource;
    MapFunction m_F;
};

} // namespace

std::shared_ptr<MappedSignal> MappedSignal::create(const std::shared_ptr<SignalView>& source, MapFunction f) {
    return std::make_shared<MappedSignalImpl>(source, std::move(f));
}

MappedSignal::~MappedSignal() {
    if (m_Conn)
        m_Conn->close();
}

// A source that is already gone leaves m_Conn null, so the next listener added tries again.
void MappedSignal::connectionAdded() {
    if (!m_Conn)
        m_Conn = connectToSource();
}

void MappedSignal::connectionRemoved() {
    if (hasConnections() || !m_Conn)
        return;
    std::exchange(m_Conn, nullptr)->close();
}

std::shared_ptr<Connection> MappedSignal::connectToSource() {
    throw rt::Error("abstract", 0, "IllegalOperationError");
}

} // namespace signals
