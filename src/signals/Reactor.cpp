/*
 * Keeps a signal's listeners as a linked list of Cons nodes and runs dispatches over it. A
 * dispatch swaps DISPATCHING into m_Listeners, and changeOrDefer queues list changes for as long
 * as it finds that sentinel there. finishDispatch puts the list back and then runs the queue, so
 * the nodes being walked keep their links.
 */
#include "signals/Reactor.h"

#include "rt/lang/Error.h"
#include "rt/lang/Value.h"
#include "signals/Cons.h"
#include "signals/Listener.h"
#include "signals/RListener.h"

#include <exception>
#include <utility>

namespace signals {

const std::shared_ptr<Cons> Reactor::DISPATCHING = Cons::create(nullptr, nullptr);

Reactor::Reactor() = default;

// The connections callers still hold become closed ones; listeners go now,
// which also frees a listener that holds its own connection.
Reactor::~Reactor() {
    auto node = std::move(m_Listeners);
    // The sentinel is shared by every reactor and must not be detached or unlinked. Each real node
    // loses its owner, which turns a later close on a kept handle into a no-op.
    while (node && node != DISPATCHING) {
        node->detach();
        node = std::exchange(node->m_Next, nullptr);
    }
}

bool Reactor::hasConnections() const {
    return m_Listeners != nullptr;
}

bool Reactor::isDispatching() const {
    return m_Listeners == DISPATCHING;
}

// ---- connections ----

std::shared_ptr<Cons> Reactor::addConnection(Listener listener) {
    if (!listener)
        throw rt::ArgumentError("Null listener");
    return addCons(Cons::create(this, RListener::create(std::move(listener))));
}

void Reactor::removeConnection(const Listener& listener) {
    // The listener is captured by copy because a deferred action can outlive the caller's
    // argument.
    changeOrDefer([this, listener] {
        m_Listeners = Cons::removeAll(std::move(m_Listeners), listener);
        // Runs even when no node matched, so an override has to check hasConnections itself.
        connectionRemoved();
    });
}

std::shared_ptr<Cons> Reactor::addCons(std::shared_ptr<Cons> cons) {
    changeOrDefer([this, cons] {
        m_Listeners = Cons::insert(std::move(m_Listeners), cons);
        connectionAdded();
    });
    return cons;
}

void Reactor::removeCons(std::shared_ptr<Cons> cons) {
    changeOrDefer([this, cons = std::move(cons)] {
        m_Listeners = Cons::remove(std::move(m_Listeners), cons.get());
        connectionRemoved();
    });
}

void Reactor::changeOrDefer(std::function<void()> action) {
    if (isDispatching())
        defer(std::move(action));
    else
        action();
}

void Reactor::defer(std::function<void()> action) {
    m_PendingRuns.push_back(std::move(action));
}

// ---- dispatch ----

void Reactor::notify(Notifier notifier, const rt::Value& a1, const rt::Value& a2, const rt::Value& a3) {
    if (isDispatching())
        throw rt::Error("Initiated notify while notifying");
    // A listener may drop the last reference to this signal.
    auto keepAlive = weak_from_this().lock();
    auto head = std::exchange(m_Listeners, DISPATCHING);
    std::exception_ptr error;
    try {
        for (Cons* cons = head.get(); cons; cons = cons->m_Next.get()) {
            // Closed after the dispatch began; its removal is queued.
            if (!cons->m_Listener)
                continue;
            // Closing from inside the call drops the node's reference.
            auto listener = cons->m_Listener;
            try {
                notifier(listener.get(), a1, a2, a3);
            } catch (const std::exception&) {
                error = std::current_exception();
            }
            // Reached after a listener's std::exception too, so a failed one-shot is still used
            // up. The close only queues the removal, which leaves m_Next valid for the loop's next
            // step.
            if (cons->m_OneShot)
                cons->close();
        }
    } catch (...) {
        finishDispatch(std::move(head));
        throw;
    }
    finishDispatch(std::move(head));
    if (error)
        std::rethrow_exception(error);
}

void Reactor::finishDispatch(std::shared_ptr<Cons> head) {
    m_Listeners = std::move(head);
    // Order matters: atPriority(5) during a dispatch queues a removal, the new priority and an
    // insertion, and inserting any earlier would sort the node by its old priority. The list is
    // already back, so changes made by an action apply at once.
    while (!m_PendingRuns.empty()) {
        auto action = std::move(m_PendingRuns.front());
        m_PendingRuns.pop_front();
        action();
    }
}

} // namespace signals
