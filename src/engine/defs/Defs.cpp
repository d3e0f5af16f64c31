/*
 * Keeps the single Defs object and gives each catalogue type a slot number for the life of the
 * process. reset() drops the states but not the numbers, so a catalogue finds its old slot again.
 */
#include "engine/defs/Defs.h"

namespace engine {

Defs& Defs::current() {
    static Defs defs;
    return defs;
}

size_t Defs::allocateSlot() {
    static size_t nextSlot = 0;
    return nextSlot++;
}

DefsStateBase& Defs::install(size_t slot, std::unique_ptr<DefsStateBase> state) {
    // After a reset, a first request for slot 5 grows the list to 6 entries. The other new ones
    // stay null, which state() takes as not made yet.
    if (slot >= m_States.size())
        m_States.resize(slot + 1);
    m_States[slot] = std::move(state);
    return *m_States[slot];
}

} // namespace engine
