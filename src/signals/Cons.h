#pragma once

#include "signals/Connection.h"

#include <cstdint>
#include <memory>

namespace signals {

class Listener;
class RListener;
class Reactor;

// One listener's node in a signal's listener list, and its connection
// handle. The signal holds its nodes; a node points back at the signal
// without owning it (the signal clears that pointer when it goes), so a
// signal and the connections its callers keep never hold each other.
class Cons final : public Connection, public std::enable_shared_from_this<Cons> {
public:
    static std::shared_ptr<Cons> create(Reactor* owner, std::shared_ptr<RListener> listener);
    Cons(Reactor* owner, std::shared_ptr<RListener> listener);
    ~Cons() override;

    bool oneShot() const { return m_OneShot; }
    // Null once closed.
    const std::shared_ptr<RListener>& listener() const { return m_Listener; }
    const std::shared_ptr<Cons>& next() const { return m_Next; }

    // Leaves the signal (at the end of its dispatch when it is dispatching)
    // and drops the listener at once, so a dispatch still under way skips it.
    void close() override;
    std::shared_ptr<Connection> once() override;
    std::shared_ptr<Connection> atPriority(int32_t priority) override;

    // List changes; each returns the new head. insert puts cons after every
    // node of equal or lower priority; remove drops that node; removeAll
    // drops and closes the nodes of listener f.
    static std::shared_ptr<Cons> insert(std::shared_ptr<Cons> head, const std::shared_ptr<Cons>& cons);
    static std::shared_ptr<Cons> remove(std::shared_ptr<Cons> head, const Cons* cons);
    static std::shared_ptr<Cons> removeAll(std::shared_ptr<Cons> head, const Listener& f);

private:
    friend class Reactor;

    void detach();

    bool m_OneShot = false;
    int32_t m_Priority = 0;
    std::shared_ptr<Cons> m_Next;
    Reactor* m_Owner = nullptr;
    std::shared_ptr<RListener> m_Listener;
};

} // namespace signals
