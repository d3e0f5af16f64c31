#pragma once

#include "rt/app/Clock.h"

namespace playerload {

// A clock that stands still: the server time is exactly what the tool sets,
// however long a load takes on a busy machine.
class PlayerLoadFrozenClock final : public rt::Clock {
public:
    explicit PlayerLoadFrozenClock(double milliseconds, double wallTime)
        : m_Milliseconds(milliseconds), m_WallTime(wallTime) {}
    double milliseconds() const override { return m_Milliseconds; }
    double wallTime() const override { return m_WallTime; }
    void sleepUntil(double) override {}

private:
    double m_Milliseconds;
    double m_WallTime;
};

} // namespace playerload
