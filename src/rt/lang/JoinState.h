#pragma once

#include <cstddef>
#include <vector>

namespace rt {

class Object;

namespace detail {

// The joins of arrays and vectors in progress on this thread, outermost first,
// and the work the outermost one has left: one budget for any mix of the two.
struct JoinState {
    std::vector<const Object*> path;
    size_t work = 0;
};
JoinState& joinState();

} // namespace detail
} // namespace rt
