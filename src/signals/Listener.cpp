/*
 * Calls whatever a Listener holds with no, one or two values. Each call operator tries the
 * delegate of its own count first, then a runtime Function, and throws for any other alternative,
 * so a caller picks the operator by parameterCount.
 */
#include "signals/Listener.h"

#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <string>
#include <vector>

namespace signals {

namespace {

// A delegate is only ever called with the count it declares (RListener::create
// picks the wrapper by it); anything else is a broken invariant.
[[noreturn]] void throwCountMismatch(int given, int declared) {
    throw rt::Error("Listener: called with " + std::to_string(given) + " values but takes " +
                    std::to_string(declared));
}

} // namespace

Listener::operator bool() const {
    return std::visit(
        [](const auto& call) {
            // monostate has no conversion to bool, so the empty listener needs its own branch for
            // this to compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(call)>, std::monostate>)
                return false;
            else
                return static_cast<bool>(call);
        },
        m_Call);
}

// The cases are positions in m_Call's variant: 2 is Call1, 3 is Call2 and 4 is FunctionPtr.
// Reordering the alternatives would change the counts without a compile error.
int Listener::parameterCount() const {
    switch (m_Call.index()) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4: {
        const auto& function = std::get<FunctionPtr>(m_Call);
        return function ? function->length() : 0;
    }
    default:
        return 0;
    }
}

void Listener::operator()() const {
    if (const auto* call = std::get_if<Call0>(&m_Call))
        return (*call)();
    // The pointer is not tested here: a null Function has to be turned away by operator bool
    // beforehand, as Reactor::addConnection does.
    if (const auto* function = std::get_if<FunctionPtr>(&m_Call))
        return static_cast<void>((*function)->call({}));
    throwCountMismatch(0, parameterCount());
}

void Listener::operator()(const rt::Value& value) const {
    if (const auto* call = std::get_if<Call1>(&m_Call))
        return (*call)(value);
    if (const auto* function = std::get_if<FunctionPtr>(&m_Call))
        return static_cast<void>((*function)->call({value}));
    throwCountMismatch(1, parameterCount());
}

void Listener::operator()(const rt::Value& value, const rt::Value& other) const {
    if (const auto* call = std::get_if<Call2>(&m_Call))
        return (*call)(value, other);
    if (const auto* function = std::get_if<FunctionPtr>(&m_Call))
        return static_cast<void>((*function)->call({value, other}));
    throwCountMismatch(2, parameterCount());
}

} // namespace signals
