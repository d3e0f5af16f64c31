#include "ManualClock.h"

#include <algorithm>
#include <vector>

namespace vex::test {

void ManualClock::sleepUntil(double timeMs) {
    if (timeMs > m_Now.load())
        m_Now.store(timeMs);
}

void ManualClock::advance(double milliseconds) {
    m_Now.store(m_Now.load() + milliseconds);
}

namespace {

// The manual clocks alive, oldest first, and the clock before the first of
// them. A fixture may end its clocks in another order than it made them (a
// runtime that outlives the test's own clock, one replaced by another): each
// ending puts back the newest clock still alive, or the first one's
// predecessor, never a clock that has ended.
struct ManualClockStack {
    std::vector<ManualClock::Installed*> live;
    std::shared_ptr<rt::Clock> before;
};

ManualClockStack& manualClockStack() {
    static ManualClockStack s_Stack;
    return s_Stack;
}

} // namespace

ManualClock::Installed::Installed() : m_Clock(std::make_shared<ManualClock>()) {
    ManualClockStack& stack = manualClockStack();
    std::shared_ptr<rt::Clock> previous = rt::setClock(m_Clock);
    if (stack.live.empty())
        stack.before = std::move(previous);
    stack.live.push_back(this);
}

ManualClock::Installed::~Installed() {
    ManualClockStack& stack = manualClockStack();
    const auto found = std::find(stack.live.begin(), stack.live.end(), this);
    if (found == stack.live.end())
        return;
    const bool newest = found + 1 == stack.live.end();
    stack.live.erase(found);
    if (!newest)
        return;
    if (stack.live.empty())
        rt::setClock(std::move(stack.before));
    else
        rt::setClock(stack.live.back()->m_Clock);
}

} // namespace vex::test
