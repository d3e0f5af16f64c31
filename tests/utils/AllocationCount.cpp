// The global operator new and delete of the game tests: malloc and free as
// the defaults are, with a count of this thread's allocations that
// AllocationCount reads. The array and aligned forms stay the library's.
#include "utils/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_Counting = false;
thread_local size_t t_Allocations = 0;

void* allocationCountNew(size_t bytes) {
    if (t_Counting)
        ++t_Allocations;
    return std::malloc(bytes == 0 ? 1 : bytes);
}

} // namespace

void* operator new(size_t bytes) {
    void* block = allocationCountNew(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return allocationCountNew(bytes);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace vex::test {

AllocationCount::AllocationCount() : m_Start(t_Allocations), m_WasCounting(t_Counting) {
    t_Counting = true;
}

AllocationCount::~AllocationCount() {
    t_Counting = m_WasCounting;
}

size_t AllocationCount::count() const {
    return t_Allocations - m_Start;
}

} // namespace vex::test
