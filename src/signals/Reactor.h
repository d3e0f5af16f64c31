#pragma once

#include "rt/Forward.h"

#include <deque>
#include <functional>
#include <memory>

namespace signals {

class Cons;
class Listener;
class RListener;

// The base of every signal: an ordered list of listeners and their dispatch.
// Safe against re-entrancy: listeners connected or removed during a dispatch
// join or leave when it ends, in the order asked; an error from one listener
// does not stop the others (the last one is raised after the dispatch); and a
// signal refuses to dispatch into itself. A signal lives in a shared_ptr (a
// dispatch keeps it alive while it runs); when it goes, its connections close.
class Reactor : public std::enable_shared_from_this<Reactor> {
public:
    // Calls one listener with the dispatch's values.
    using Notifier = void (*)(RListener* listener, const rt::Value& a1, const rt::Value& a2,
                              const rt::Value& a3);

    // Stands in the listener list while a dispatch runs.
    static const std::shared_ptr<Cons> DISPATCHING;

    Reactor(const Reactor&) = delete;
    Reactor& operator=(const Reactor&) = delete;
    virtual ~Reactor();

    // True while a dispatch runs.
    virtual bool hasConnections() const;

protected:
    Reactor();

    // Throws rt::ArgumentError "Null listener" for no listener.
    virtual std::shared_ptr<Cons> addConnection(Listener listener);
    virtual void removeConnection(const Listener& listener);
    // The dispatch: calls notifier for each listener in order. Throws rt::Error
    // "Initiated notify while notifying" when this signal is dispatching.
    // Listeners' errors (std::exception and so rt::Error) are collected and the
    // last is rethrown at the end; anything else thrown leaves at once.
    virtual void notify(Notifier notifier, const rt::Value& a1, const rt::Value& a2, const rt::Value& a3);

    // Called after each list change has been made.
    virtual void connectionAdded() {}
    virtual void connectionRemoved() {}

    virtual std::shared_ptr<Cons> addCons(std::shared_ptr<Cons> cons);
    virtual void removeCons(std::shared_ptr<Cons> cons);
    virtual bool isDispatching() const;

private:
    friend class Cons;

    // Runs action now, or at the end of the dispatch when one runs.
    void changeOrDefer(std::function<void()> action);
    // Queues action for the end of the dispatch.
    void defer(std::function<void()> action);
    void finishDispatch(std::shared_ptr<Cons> head);

    // Null when there are no listeners; DISPATCHING during a dispatch.
    std::shared_ptr<Cons> m_Listeners;
    // List changes asked for during the dispatch, oldest first.
    std::deque<std::function<void()>> m_PendingRuns;
};

} // namespace signals
