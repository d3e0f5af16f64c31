/*
 * Keeps an array as a vector of leading slots, a sorted list of the slots that are holes, a map
 * for elements past a large gap, and a stored length that matters only beyond the last element.
 * Edits that can disturb this layout end in settle(), which moves adjoining map entries into the
 * vector. Since callers may change the vector directly, lookups test a hole mark against its slot
 * and let the vector win over map keys below its end. Named access tries parseIndex() first and
 * falls back to Object. Nested joins share one work allowance and one path of open arrays.
 */
#include "rt/lang/Array.h"

#include "rt/lang/Error.h"
#include "rt/lang/JoinState.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace rt {

namespace {

// at() returns a reference, so absent elements need an object that outlives the call.
const Value kUndefined;
// The largest length; its value as an index names an ordinary member.
constexpr uint32_t kMaxLength = std::numeric_limits<uint32_t>::max();

thread_local detail::JoinState t_Join;

} // namespace

detail::JoinState& detail::joinState() {
    return t_Join;
}

// Accepts only the spelling the number itself would print: "0" and "12" pass, while "", "01",
// "-1", "12a" and "4294967295" do not. Ten characters at most means the 64-bit parse cannot
// overflow.
std::optional<uint32_t> Array::parseIndex(std::string_view name) {
    if (name.empty() || name.size() > 10)
        return std::nullopt;
    if (name.size() > 1 && name[0] == '0')
        return std::nullopt;
    uint64_t index = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size() || index >= kMaxLength)
        return std::nullopt;
    return static_cast<uint32_t>(index);
}

// ---- length and elements -----------------------------------------------------------

uint32_t Array::length() const {
    // The three sources are combined by the largest. Adding 1 to the last key cannot wrap, because
    // setAt() keeps 4294967295 out of the map.
    uint32_t length = std::max(static_cast<uint32_t>(m_Items.size()), m_Length);
    if (!m_Sparse.empty())
        length = std::max(length, m_Sparse.rbegin()->first + 1);
    return length;
}

void Array::setLength(uint32_t length) {
    // Growth takes real hole slots while the slack allows and otherwise only records the number.
    // With 3 elements, a length of 10 adds 7 slots (7 <= 3 + 16), while a length of 1000 leaves
    // the vector alone and sets m_Length.
    if (length >= this->length()) {
        if (length > m_Items.size() && hasRoomForHoles(length - m_Items.size()))
            growTo(length);
        else
            m_Length = length;
        settle();
        return;
    }
    if (length < m_Items.size()) {
        m_Items.resize(length);
        m_Holes.erase(std::lower_bound(m_Holes.begin(), m_Holes.end(), length), m_Holes.end());
    }
    m_Sparse.erase(m_Sparse.lower_bound(length), m_Sparse.end());
    m_Length = length;
    settle();
}

// Both tests matter: a slot holding undefined without a mark is a present element, and a mark on a
// slot with another value is stale.
bool Array::isHoleSlot(size_t index) const {
    return !m_Holes.empty() && m_Items[index].isUndefined() &&
           std::binary_search(m_Holes.begin(), m_Holes.end(), static_cast<uint32_t>(index));
}

// Four slots with one hole count 3 elements, so the vector may hold 19 holes and has room for 18
// more. The min keeps the subtraction from wrapping when stale marks outnumber the slots.
bool Array::hasRoomForHoles(uint64_t count) const {
    size_t elements = m_Items.size() - std::min(m_Holes.size(), m_Items.size());
    return m_Holes.size() + count <= elements + kHoleSlack;
}

bool Array::hasElement(uint32_t index) const {
    if (index < m_Items.size())
        return !isHoleSlot(index);
    return m_Sparse.find(index) != m_Sparse.end();
}

const Value& Array::at(uint32_t index) const {
    if (index < m_Items.size())
        return m_Items[index];
    auto found = m_Sparse.find(index);
    return found != m_Sparse.end() ? found->second : kUndefined;
}

// Marks ascend, so the first one still valid gives the answer. The map needs no look, since its
// elements lie past the end of the vector.
uint32_t Array::denseLength() const {
    for (uint32_t hole : m_Holes) {
        if (hole < m_Items.size() && m_Items[hole].isUndefined())
            return hole;
    }
    return static_cast<uint32_t>(m_Items.size());
}

void Array::setAt(uint32_t index, Value value) {
    if (index == kMaxLength) {
        Object::set(std::to_string(index), std::move(value));
        return;
    }
    if (index < m_Items.size()) {
        m_Items[index] = std::move(value);
        // Even storing undefined removes the mark, which turns the hole into a present element.
        auto hole = std::lower_bound(m_Holes.begin(), m_Holes.end(), index);
        if (hole != m_Holes.end() && *hole == index)
            m_Holes.erase(hole);
        return;
    }
    size_t gap = index - m_Items.size();
    // On an empty array, index 16 has a gap of 16 and fits the slack, giving 17 slots; index 17
    // goes to the map instead, and the length becomes 18.
    if (gap == 0 || hasRoomForHoles(gap)) {
        growTo(index);
        m_Items.push_back(std::move(value));
    } else {
        m_Sparse.insert_or_assign(index, std::move(value));
    }
    settle();
}

bool Array::deleteAt(uint32_t index) {
    if (!hasElement(index))
        return false;
    uint32_t oldLength = length();
    if (index < m_Items.size()) {
        m_Items[index] = Value();
        auto hole = std::lower_bound(m_Holes.begin(), m_Holes.end(), index);
        if (hole == m_Holes.end() || *hole != index)
            m_Holes.insert(hole, index);
    } else {
        m_Sparse.erase(index);
    }
    // Erasing the last map entry would otherwise shorten the array. settle() drops this value
    // again when the remaining slots or keys still reach it.
    m_Length = std::max(m_Length, oldLength);
    settle();
    return true;
}

void Array::push(Value value) {
    // Appending to the vector is right only if its end is the array's end; with map entries or a
    // longer stored length the new element belongs further out.
    if (m_Sparse.empty() && m_Length <= m_Items.size())
        m_Items.push_back(std::move(value));
    else
        setAt(length(), std::move(value));
}

Value Array::pop() {
    uint32_t length = this->length();
    if (length == 0)
        return Value();
    // A hole at the end comes back as undefined, and the length still drops by one.
    Value last = length - 1 < m_Items.size() ? std::move(m_Items[length - 1]) : at(length - 1);
    setLength(length - 1);
    return last;
}

Value Array::shift() {
    uint32_t oldLength = length();
    if (oldLength == 0)
        return Value();
    Value first;
    if (!m_Items.empty()) {
        first = std::move(m_Items.front());
        m_Items.erase(m_Items.begin());
    }
    // Every later element and hole moves down by one.
    if (!m_Holes.empty() && m_Holes.front() == 0)
        m_Holes.erase(m_Holes.begin());
    for (uint32_t& hole : m_Holes)
        --hole;
    std::map<uint32_t, Value> moved;
    for (auto& [index, value] : m_Sparse) {
        // The vector is already one shorter here. With 3 items left, key 3 was covered by the old
        // vector and is dropped as stale, while key 5 becomes 4.
        if (index > m_Items.size())
            moved.emplace_hint(moved.end(), index - 1, std::move(value));
    }
    m_Sparse = std::move(moved);
    m_Length = oldLength - 1;
    settle();
    return first;
}

void Array::unshift(Value value) {
    uint32_t oldLength = length();
    // Refusing here also keeps the index + 1 below from reaching 4294967295, which is no array
    // index.
    if (oldLength == kMaxLength)
        throw RangeError("Array: unshift beyond the largest length " + std::to_string(kMaxLength), 1005);
    // Every element and hole moves up by one.
    std::map<uint32_t, Value> moved;
    for (auto& [index, item] : m_Sparse) {
        if (index >= m_Items.size())
            moved.emplace_hint(moved.end(), index + 1, std::move(item));
    }
    m_Sparse = std::move(moved);
    for (uint32_t& hole : m_Holes)
        ++hole;
    m_Items.insert(m_Items.begin(), std::move(value));
    m_Length = oldLength + 1;
    settle();
}

int32_t Array::indexOf(const Value& value, int32_t fromIndex) const {
    size_t start = fromIndex < 0 ? 0 : static_cast<size_t>(fromIndex);
    for (size_t i = start; i < m_Items.size(); ++i) {
        // Looking for undefined would match hole slots too, so a match counts only if the slot is
        // a real element.
        if (m_Items[i].strictEquals(value) && !isHoleSlot(i))
            return static_cast<int32_t>(i);
    }
    // Indices past the int range cannot be answered.
    auto it = m_Sparse.lower_bound(static_cast<uint32_t>(std::max(start, m_Items.size())));
    for (; it != m_Sparse.end() && it->first <= uint32_t(std::numeric_limits<int32_t>::max()); ++it) {
        if (it->second.strictEquals(value))
            return static_cast<int32_t>(it->first);
    }
    return -1;
}

std::shared_ptr<Array> Array::slice() const {
    auto copy = create(m_Items);
    copy->m_Holes = m_Holes;
    for (auto it = m_Sparse.lower_bound(static_cast<uint32_t>(m_Items.size())); it != m_Sparse.end(); ++it)
        copy->m_Sparse.emplace_hint(copy->m_Sparse.end(), it->first, it->second);
    copy->m_Length = m_Length;
    copy->settle();
    return copy;
}

void Array::clearElements() {
    m_Items.clear();
    m_Holes.clear();
    m_Sparse.clear();
    m_Length = 0;
}

void Array::growTo(size_t size) {
    // Stale marks past the end must go first, as the new marks are appended and the list has to
    // stay ascending for the binary searches.
    dropStale();
    size_t oldSize = m_Items.size();
    m_Items.resize(size);
    // Sparse elements in the new range move in; the other new slots are holes.
    auto it = m_Sparse.lower_bound(static_cast<uint32_t>(oldSize));
    for (size_t index = oldSize; index < size; ++index) {
        if (it != m_Sparse.end() && it->first == index) {
            m_Items[index] = std::move(it->second);
            it = m_Sparse.erase(it);
        } else {
            m_Holes.push_back(static_cast<uint32_t>(index));
        }
    }
}

void Array::dropStale() {
    // A vector shortened or lengthened directly leaves marks and keys behind.
    while (!m_Holes.empty() && m_Holes.back() >= m_Items.size())
        m_Holes.pop_back();
    while (!m_Sparse.empty() && m_Sparse.begin()->first < m_Items.size())
        m_Sparse.erase(m_Sparse.begin());
}

// With 3 items and map keys 3, 4 and 9, the first two move into the vector, 9 stays, and the
// elements end at 10; a stored length of 10 or less is then reset to 0.
void Array::settle() {
    dropStale();
    while (!m_Sparse.empty() && m_Sparse.begin()->first == m_Items.size()) {
        m_Items.push_back(std::move(m_Sparse.begin()->second));
        m_Sparse.erase(m_Sparse.begin());
    }
    uint32_t end = static_cast<uint32_t>(m_Items.size());
    if (!m_Sparse.empty())
        end = m_Sparse.rbegin()->first + 1;
    if (m_Length <= end)
        m_Length = 0;
}

// ---- text ------------------------------------------------------------------------

std::string Array::join(std::string_view separator) const {
    detail::JoinState& state = t_Join;
    // An array reachable from its own elements joins as "" at the inner level
    // (code can build such cycles).
    if (std::find(state.path.begin(), state.path.end(), this) != state.path.end())
        return {};
    // An empty path marks the outermost join, which alone refills the allowance; inner joins draw
    // on what is left.
    if (state.path.empty())
        state.work = kMaxJoinWork;
    else if (state.work == 0)
        return {};
    state.path.push_back(this);
    // Popping in a destructor keeps the path right on every return, and also when an element's
    // toString() throws.
    struct Pop {
        ~Pop() { t_Join.path.pop_back(); }
    } pop;

    std::string text;
    // Writes text of this level, as far as the work left allows; false once it is spent.
    auto append = [&](std::string_view part) {
        size_t count = std::min(part.size(), state.work);
        text.append(part.substr(0, count));
        state.work -= count;
        return state.work > 0;
    };
    // The separators after the holes and elements before `index`, from `next` on.
    uint64_t next = 0;
    auto separatorsUpTo = [&](uint64_t index) {
        if (separator.empty()) {
            next = index;
            return true;
        }
        // Only whole separators are written. With ", " and 7 units left, 3 fit and cost 6; if more
        // were needed, the work is set to 0 and the text ends there.
        uint64_t count = std::min<uint64_t>(index - next, state.work / separator.size());
        if (separator.size() == 1)
            text.append(count, separator[0]);
        else
            for (uint64_t i = 0; i < count; ++i)
                text.append(separator);
        state.work -= count * separator.size();
        next += count;
        if (next < index) {
            state.work = 0;
            return false;
        }
        return true;
    };

    uint32_t length = this->length();
    auto visit = [&](uint32_t index, const Value& value) {
        if (state.work == 0 || !separatorsUpTo(index))
            return;
        // Each visit costs a unit even when it writes nothing, so long runs of null are bounded as
        // well.
        --state.work;
        if (value.isNullish())
            return;
        size_t workBefore = state.work;
        std::string part = value.toString();
        // Unchanged work means that no nested join spent any, so this text has not been paid for
        // and is cut to what remains.
        if (state.work == workBefore) {
            append(part);
            return;
        }
        // A nested join has written its text within the work: copying it up
        // costs work too, but it is never cut.
        text += part;
        state.work -= std::min(state.work, part.size());
    };
    forEachElement(visit);
    // Adds the separators for holes at the end: length 3 with only "a" at index 0 gives "a,,".
    if (length > 0 && state.work > 0)
        separatorsUpTo(length - 1);
    return text;
}

// ---- properties --------------------------------------------------------------------

Value Array::get(std::string_view name) const {
    if (auto index = parseIndex(name))
        return at(*index);
    if (name == "length")
        return Value(length());
    return Object::get(name);
}

void Array::set(std::string_view name, Value value) {
    if (auto index = parseIndex(name)) {
        setAt(*index, std::move(value));
        return;
    }
    if (name == "length") {
        // The value is converted to an unsigned 32-bit number first, so assigning a smaller length
        // removes elements at once.
        setLength(value.toUint32());
        return;
    }
    Object::set(name, std::move(value));
}

bool Array::hasOwnProperty(std::string_view name) const {
    if (auto index = parseIndex(name))
        return hasElement(*index);
    return name == "length" || Object::hasOwnProperty(name);
}

bool Array::deleteProperty(std::string_view name) {
    // Deleting an index leaves a hole and moves nothing; the result is false if the index was
    // already a hole.
    if (auto index = parseIndex(name))
        return deleteAt(*index);
    return Object::deleteProperty(name);
}

} // namespace rt
