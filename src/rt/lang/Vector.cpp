#include "rt/lang/Vector.h"

#include "rt/lang/Num.h"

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
    // A vector reachable from its own items prints "" at the inner level.
    static thread_local std::vector<const Object*> s_Printing;
    for (const Object* active : s_Printing) {
        if (active == this)
            return {};
    }
    s_Printing.push_back(this);
    struct Pop {
        ~Pop() { s_Printing.pop_back(); }
    } pop;
    std::string text;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (i > 0)
            text += ',';
        text += itemText(m_Items[i]);
    }
    return text;
}

template class Vector<int32_t>;
template class Vector<uint32_t>;
template class Vector<double>;
template class Vector<Value>;

} // namespace rt
