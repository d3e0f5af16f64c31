#include "rt/lang/Vector.h"

#include "rt/lang/Array.h"
#include "rt/lang/JoinState.h"
#include "rt/lang/Num.h"

#include <algorithm>

namespace rt {

namespace {
std::string itemText(int32_t value) {
    return std::to_string(value);
}
std::string itemText(uint32_t value) {
    return std::to_string(value);
}
std::string itemText(double value) {
    return num::toString(value);
}
std::string itemText(const Value& value) {
    return value.isNullish() ? std::string() : value.toString();
}
} // namespace

template<typename T>
std::string Vector<T>::toString() const {
    detail::JoinState& state = detail::joinState();
    // A vector reachable from its own items prints "" at the inner level; the
    // work is shared with Array::join, since vectors and arrays that share
    // their items can spell an exponential text.
    if (std::find(state.path.begin(), state.path.end(), this) != state.path.end())
        return {};
    if (state.path.empty())
        state.work = Array::kMaxJoinWork;
    else if (state.work == 0)
        return {};
    state.path.push_back(this);
    struct Pop {
        ~Pop() { detail::joinState().path.pop_back(); }
    } pop;
    std::string text;
    for (size_t i = 0; i < m_Items.size() && state.work > 0; ++i) {
        if (i > 0) {
            text += ',';
            if (--state.work == 0)
                break;
        }
        --state.work;
        size_t workBefore = state.work;
        std::string part = itemText(m_Items[i]);
        if (state.work == workBefore) {
            size_t count = std::min(part.size(), state.work);
            text.append(part, 0, count);
            state.work -= count;
            continue;
        }
        // A nested join has written its text within the work: copying it up
        // costs work too, but it is never cut.
        text += part;
        state.work -= std::min(state.work, part.size());
    }
    return text;
}

template class Vector<int32_t>;
template class Vector<uint32_t>;
template class Vector<double>;
template class Vector<Value>;

} // namespace rt
