#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// What one catalogue keeps between start-up and shutdown. Catalogues derive
// their state from DefsState<Record> (DefsCatalogue.h).
class DefsStateBase {
public:
    virtual ~DefsStateBase() = default;
};

// The one home of every catalogue's state: each catalogue's slot is made
// empty on first use, and reset() drops them all so a test starts from the
// state at process start.
class Defs {
public:
    static Defs& current();

    // Every catalogue back to empty and not inited.
    void reset() { m_States.clear(); }

    // The state of one catalogue, made at its first use.
    template <typename Catalogue, typename State> State& state() {
        static const size_t slot = allocateSlot();
        if (slot < m_States.size() && m_States[slot])
            return static_cast<State&>(*m_States[slot]);
        return static_cast<State&>(install(slot, std::make_unique<State>()));
    }

private:
    static size_t allocateSlot();
    DefsStateBase& install(size_t slot, std::unique_ptr<DefsStateBase> state);

    std::vector<std::unique_ptr<DefsStateBase>> m_States;
};

} // namespace engine
