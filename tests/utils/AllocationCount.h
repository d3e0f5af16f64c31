#pragma once

#include <cstddef>

namespace vex::test {

// Counts the allocations through operator new of this thread while it
// lives (the game tests replace the global operator new to count them).
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    size_t count() const;

private:
    size_t m_Start = 0;
    bool m_WasCounting = false;
};

} // namespace vex::test
