#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace vex::test {

// The most heap memory that was in use at any moment while `action` ran,
// counted from what was in use when it started (blocks freed that were
// allocated before do not count). Measured through the AddressSanitizer
// allocator's hooks; empty in builds without it. Not meant for code that
// allocates on other threads meanwhile.
std::optional<size_t> peakHeapGrowth(const std::function<void()>& action);

} // namespace vex::test
