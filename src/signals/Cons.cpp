#include "signals/Cons.h"

#include "rt/lang/Error.h"
#include "signals/Listener.h"
#include "signals/RListener.h"
#include "signals/Reactor.h"

#include <utility>

namespace signals {

std::shared_ptr<Cons> Cons::create(Reactor* owner, std::shared_ptr<RListener> listener) {
    return std::make_shared<Cons>(owner, std::move(listener));
}

Cons::Cons(Reactor* owner, std::shared_ptr<RListener> listener)
    : m_Owner(owner), m_Listener(std::move(listener)) {}

// A node released with a long tail would free the tail recursively.
Cons::~Cons() {
    auto next = std::move(m_Next);
    while (next && next.use_count() == 1)
        next = std::move(next->m_Next);
}

// ---- connection ----

void Cons::close() {
    if (!m_Owner)
        return;
    // Keeps this node alive while the owner unlinks it.
    auto self = shared_from_this();
    m_Owner->removeCons(self);
    detach();
}

std::shared_ptr<Connection> Cons::once() {
    m_OneShot = true;
    return shared_from_this();
}

std::shared_ptr<Connection> Cons::atPriority(int32_t priority) {
    if (!m_Owner)
        throw rt::Error("Cannot change priority of disconnected connection.");
    auto self = shared_from_this();
    // During a dispatch the move waits for its end, and so does the new
    // priority: the dispatch walks on from this node's link, and changes
    // queued before this one still see the old priority.
    m_Owner->removeCons(self);
    if (m_Owner->isDispatching())
        m_Owner->defer([self, priority] { self->m_Priority = priority; });
    else
        m_Priority = priority;
    m_Owner->addCons(self);
    return self;
}

void Cons::detach() {
    m_Owner = nullptr;
    m_Listener = nullptr;
}

// ---- list changes ----

std::shared_ptr<Cons> Cons::insert(std::shared_ptr<Cons> head, const std::shared_ptr<Cons>& cons) {
    std::shared_ptr<Cons>* link = &head;
    while (*link && (*link)->m_Priority <= cons->m_Priority)
        link = &(*link)->m_Next;
    cons->m_Next = std::move(*link);
    *link = cons;
    return head;
}

std::shared_ptr<Cons> Cons::remove(std::shared_ptr<Cons> head, const Cons* cons) {
    for (std::shared_ptr<Cons>* link = &head; *link; link = &(*link)->m_Next) {
        if (link->get() != cons)
            continue;
        auto removed = std::move(*link);
        *link = std::move(removed->m_Next);
        break;
    }
    return head;
}

std::shared_ptr<Cons> Cons::removeAll(std::shared_ptr<Cons> head, const Listener& f) {
    std::shared_ptr<Cons>* link = &head;
    while (*link) {
        // A node closed during a dispatch has no listener; its own removal is queued.
        const auto& listener = (*link)->m_Listener;
        if (!listener || !(listener->f() == f)) {
            link = &(*link)->m_Next;
            continue;
        }
        auto removed = std::move(*link);
        *link = std::move(removed->m_Next);
        removed->detach();
    }
    return head;
}

} // namespace signals
