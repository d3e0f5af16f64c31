#include "support/HeapPeak.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

// Test code itself is compiled without instrumentation; the build says
// whether the programs link the sanitizer runtime.
#if defined(__SANITIZE_ADDRESS__) || defined(VEX_SANITIZER_RUNTIME)
#define VEX_HEAP_PEAK_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEX_HEAP_PEAK_HOOKS 1
#endif
#endif

#if defined(VEX_HEAP_PEAK_HOOKS)
// The sanitizer runtime's allocator interface (not every compiler ships its header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif

namespace vex::test {

#if defined(VEX_HEAP_PEAK_HOOKS)

namespace {

std::atomic<bool> s_IsTracking{false};
// Bytes allocated minus bytes freed since tracking began; negative when
// older blocks were freed.
std::atomic<int64_t> s_InUse{0};
std::atomic<int64_t> s_Peak{0};

void onMalloc(const volatile void*, size_t size) {
    if (!s_IsTracking.load(std::memory_order_relaxed))
        return;
    const int64_t inUse = s_InUse.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
    int64_t peak = s_Peak.load();
    while (inUse > peak && !s_Peak.compare_exchange_weak(peak, inUse)) {
    }
}

// Runs before the block is released, so its size is still known.
void onFree(const volatile void* pointer) {
    if (!s_IsTracking.load(std::memory_order_relaxed) || !pointer)
        return;
    s_InUse.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(pointer)));
}

} // namespace

std::optional<size_t> peakHeapGrowth(const std::function<void()>& action) {
    // The runtime keeps a handful of hook slots and cannot remove hooks: install once.
    static const bool isInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    if (!isInstalled)
        return std::nullopt;
    s_InUse = 0;
    s_Peak = 0;
    s_IsTracking = true;
    struct StopTracking {
        ~StopTracking() { s_IsTracking = false; }
    } stopTracking;
    action();
    return static_cast<size_t>(std::max<int64_t>(s_Peak.load(), 0));
}

#else

std::optional<size_t> peakHeapGrowth(const std::function<void()>& action) {
    action();
    return std::nullopt;
}

#endif

} // namespace vex::test
