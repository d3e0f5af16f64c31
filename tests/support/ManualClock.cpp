#include "ManualClock.h"

namespace vex::test {

void ManualClock::sleepUntil(double timeMs) {
    if (timeMs > m_Now.load())
        m_Now.store(timeMs);
}

void ManualClock::advance(double milliseconds) {
    m_Now.store(m_Now.load() + milliseconds);
}

ManualClock::Installed::Installed() : m_Clock(std::make_shared<ManualClock>()) {
    m_Previous = rt::setClock(m_Clock);
}

ManualClock::Installed::~Installed() {
    rt::setClock(m_Previous);
}

} // namespace vex::test
