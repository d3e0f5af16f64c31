#pragma once

#include "rt/Forward.h"
#include "rt/events/Delegate.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace signals {

// A listener function of a signal: a comparable delegate of no, one or two
// values, or a runtime Function whose declared parameter count says how it is
// called. Two listeners are equal when their delegates are (a bound member
// equals another binding of it; a lambda only its copies) or when they hold
// the same Function, which is how disconnect finds them.
class Listener {
public:
    using Call0 = rt::Delegate<void()>;
    using Call1 = rt::Delegate<void(const rt::Value&)>;
    using Call2 = rt::Delegate<void(const rt::Value&, const rt::Value&)>;
    using FunctionPtr = std::shared_ptr<rt::Function>;

    Listener() = default;
    Listener(std::nullptr_t) {}
    Listener(Call0 call) : m_Call(std::move(call)) {}
    Listener(Call1 call) : m_Call(std::move(call)) {}
    Listener(Call2 call) : m_Call(std::move(call)) {}
    Listener(FunctionPtr function) : m_Call(std::move(function)) {}
    // A lambda, functor or free function becomes the delegate its signature
    // fits; it must fit exactly one. A free function equals itself.
    template <typename F>
    Listener(F&& callable) requires(
        !rt::detail::IsDelegate<std::remove_cvref_t<F>>::value &&
        (int(std::is_invocable_v<std::decay_t<F>&>) +
             int(std::is_invocable_v<std::decay_t<F>&, const rt::Value&>) +
             int(std::is_invocable_v<std::decay_t<F>&, const rt::Value&, const rt::Value&>) ==
         1)) {
        using G = std::decay_t<F>&;
        if constexpr (std::is_invocable_v<G>)
            m_Call = Call0(std::forward<F>(callable));
        else if constexpr (std::is_invocable_v<G, const rt::Value&>)
            m_Call = Call1(std::forward<F>(callable));
        else
            m_Call = Call2(std::forward<F>(callable));
    }

    // False for no listener, an empty delegate or a null Function.
    explicit operator bool() const;
    // 0, 1 or 2 for a delegate; the Function's declared count.
    int parameterCount() const;

    // The caller passes as many values as parameterCount asks for (a Function
    // of another count is called with what it is given).
    void operator()() const;
    void operator()(const rt::Value& value) const;
    void operator()(const rt::Value& value, const rt::Value& other) const;

    friend bool operator==(const Listener& left, const Listener& right) {
        return left.m_Call == right.m_Call;
    }

private:
    std::variant<std::monostate, Call0, Call1, Call2, FunctionPtr> m_Call;
};

} // namespace signals
