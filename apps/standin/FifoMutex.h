#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

namespace standin {

// A lock taken in the order it was asked for. Requests to the storage queue
// on one lock; with a plain mutex, whichever thread wakes first wins, and
// under many clients some requests lose again and again for seconds while
// the average stays low. Unlocking hands the lock to the longest waiter and
// wakes only that one.
class FifoMutex {
public:
    void lock() {
        std::unique_lock guard(m_Mutex);
        if (!m_Held) {
            m_Held = true;
            return;
        }
        Waiter waiter;
        m_Waiters.push_back(&waiter);
        waiter.turn.wait(guard, [&] { return waiter.granted; });
    }

    void unlock() {
        const std::lock_guard guard(m_Mutex);
        if (m_Waiters.empty()) {
            m_Held = false;
            return;
        }
        Waiter* next = m_Waiters.front();
        m_Waiters.pop_front();
        next->granted = true;
        next->turn.notify_one();
    }

private:
    struct Waiter {
        std::condition_variable turn;
        bool granted = false;
    };

    std::mutex m_Mutex;
    std::deque<Waiter*> m_Waiters;
    bool m_Held = false;
};

} // namespace standin
