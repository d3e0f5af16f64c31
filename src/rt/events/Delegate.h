#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace rt {

template <typename Signature> class Delegate;

namespace detail {

// Out of line (Delegate.cpp) so this header does not pull in the logger.
void reportDeadDelegateCall(const std::type_info& objectType);
void reportDelegateArgumentMismatch(const std::type_info& expected, const std::type_info& actual);

template <typename T> struct IsDelegate : std::false_type {};
template <typename Signature> struct IsDelegate<Delegate<Signature>> : std::true_type {};

// Delegate<R(Derived&)> may stand where Delegate<R(Base&)> is wanted, e.g. a
// handler of TimerEvent registered as an event listener. The same type is
// ruled out first and the rest is not looked at then: copying a delegate
// checks this constraint, and its argument type may be only declared there.
template <typename From, typename To> struct IsNarrowing : std::false_type {};
template <typename R, typename Derived, typename Base>
struct IsNarrowing<R(Derived&), R(Base&)>
    : std::conjunction<std::negation<std::is_same<std::remove_cv_t<Base>, std::remove_cv_t<Derived>>>,
                       std::is_polymorphic<Base>, std::is_base_of<Base, Derived>,
                       std::bool_constant<(std::is_const_v<Base> <= std::is_const_v<Derived>)>> {};

template <typename R> R skippedResult() {
    if constexpr (!std::is_void_v<R>)
        return R{};
}

// What rt::bind learns from a member function pointer.
template <typename Method> struct MemberTraits;
template <typename T, typename R, typename... A> struct MemberTraits<R (T::*)(A...)> {
    using Class = T;
    using Signature = R(A...);
};
template <typename T, typename R, typename... A> struct MemberTraits<R (T::*)(A...) const> {
    using Class = const T;
    using Signature = R(A...);
};
template <typename T, typename R, typename... A> struct MemberTraits<R (T::*)(A...) noexcept> {
    using Class = T;
    using Signature = R(A...);
};
template <typename T, typename R, typename... A> struct MemberTraits<R (T::*)(A...) const noexcept> {
    using Class = const T;
    using Signature = R(A...);
};

// A member function callable on an Object (or on a base class of it).
template <typename Method, typename Object>
concept MemberOf = std::is_member_function_pointer_v<Method> &&
    std::is_convertible_v<Object*, typename MemberTraits<Method>::Class*>;

} // namespace detail

// A callable that can be compared, so listeners can be removed by identity as
// the original does:
// - a member bound to an object (rt::bind) equals every other binding of the
//   same member on the same object;
// - a free or static function equals another delegate of the same function;
// - a lambda or std::function is unique: it equals only copies of itself, so
//   it is removed through the handle its registration returns.
// A bound object owned by a std::shared_ptr is held weakly: calling the
// delegate after the object died does nothing (logged) and returns R{}. An
// object not owned by a shared_ptr (a member, a stack object, or an object
// still inside its constructor) is held raw and must outlive its delegates.
template <typename R, typename... A> class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    Delegate(R (*function)(A...)) {
        if (function)
            m_Target = std::make_shared<FunctionTarget>(function);
    }
    // Any other callable (lambda, std::function, functor): unique identity.
    template <typename F>
    Delegate(F&& callable) requires(!detail::IsDelegate<std::remove_cvref_t<F>>::value &&
                                    !std::is_pointer_v<std::decay_t<F>> &&
                                    !std::is_null_pointer_v<std::decay_t<F>> &&
                                    std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
        : m_Target(std::make_shared<CallableTarget<std::decay_t<F>>>(std::forward<F>(callable))) {}
    // A handler of a derived argument type; runs only for arguments of that type.
    template <typename Other>
    Delegate(const Delegate<Other>& other) requires detail::IsNarrowing<Other, R(A...)>::value {
        if (other)
            m_Target = std::make_shared<NarrowingTarget<Other>>(other);
    }

    // Use rt::bind; this is its implementation.
    template <typename T, typename Method> static Delegate member(T* object, Method method) {
        if (!object || !method)
            return {};
        Delegate delegate;
        delegate.m_Target = std::make_shared<MemberTarget<T, Method>>(object, method);
        return delegate;
    }

    explicit operator bool() const { return m_Target != nullptr; }
    // False for an empty delegate and for one whose bound object died.
    bool isAlive() const { return m_Target && m_Target->isAlive(); }

    R operator()(A... args) const {
        if (!m_Target)
            return detail::skippedResult<R>();
        return m_Target->invoke(std::forward<A>(args)...);
    }

    friend bool operator==(const Delegate& left, const Delegate& right) {
        if (left.m_Target == right.m_Target)
            return true;
        if (!left.m_Target || !right.m_Target)
            return false;
        return left.m_Target->equals(*right.m_Target);
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual bool isAlive() const = 0;
        virtual R invoke(A... args) const = 0;
        virtual bool equals(const Target& other) const = 0;
    };

    struct FunctionTarget final : Target {
        explicit FunctionTarget(R (*function)(A...)) : m_Function(function) {}
        bool isAlive() const override { return true; }
        R invoke(A... args) const override { return m_Function(std::forward<A>(args)...); }
        bool equals(const Target& other) const override {
            auto* same = dynamic_cast<const FunctionTarget*>(&other);
            return same && same->m_Function == m_Function;
        }
        R (*m_Function)(A...);
    };

    template <typename F> struct CallableTarget final : Target {
        template <typename G> explicit CallableTarget(G&& callable) : m_Callable(std::forward<G>(callable)) {}
        bool isAlive() const override { return true; }
        R invoke(A... args) const override { return static_cast<R>(m_Callable(std::forward<A>(args)...)); }
        // Identity: only copies of the delegate share this target.
        bool equals(const Target& other) const override { return &other == this; }
        // Mutable lambdas are called as std::function calls them; copies of
        // the delegate share this state.
        mutable F m_Callable;
    };

    template <typename T, typename Method> struct MemberTarget final : Target {
        MemberTarget(T* object, Method method) : m_Object(object), m_Method(method) {
            if constexpr (requires { object->weak_from_this(); }) {
                auto weak = object->weak_from_this();
                if (!weak.expired()) {
                    m_Weak = weak;
                    m_IsWeak = true;
                }
            }
        }
        bool isAlive() const override { return !m_IsWeak || !m_Weak.expired(); }
        R invoke(A... args) const override {
            if (!m_IsWeak)
                return static_cast<R>((m_Object->*m_Method)(std::forward<A>(args)...));
            // The lock keeps the object alive for the length of the call.
            std::shared_ptr<const void> keepAlive = m_Weak.lock();
            if (!keepAlive) {
                detail::reportDeadDelegateCall(typeid(T));
                return detail::skippedResult<R>();
            }
            return static_cast<R>((m_Object->*m_Method)(std::forward<A>(args)...));
        }
        bool equals(const Target& other) const override {
            auto* same = dynamic_cast<const MemberTarget*>(&other);
            return same && same->m_Object == m_Object && same->m_Method == m_Method;
        }
        T* m_Object;
        Method m_Method;
        std::weak_ptr<const void> m_Weak;
        bool m_IsWeak = false;
    };

    template <typename Other> struct NarrowingTarget final : Target {
        explicit NarrowingTarget(const Delegate<Other>& inner) : m_Inner(inner) {}
        bool isAlive() const override { return m_Inner.isAlive(); }
        R invoke(A... args) const override { return narrow(args...); }
        template <typename Base> R narrow(Base& argument) const {
            using Derived = std::remove_reference_t<typename NarrowArgument<Other>::type>;
            if (auto* derived = dynamic_cast<Derived*>(&argument))
                return m_Inner(*derived);
            detail::reportDelegateArgumentMismatch(typeid(Derived), typeid(argument));
            return detail::skippedResult<R>();
        }
        bool equals(const Target& other) const override {
            auto* same = dynamic_cast<const NarrowingTarget*>(&other);
            return same && same->m_Inner == m_Inner;
        }
        Delegate<Other> m_Inner;
    };

    template <typename Signature> struct NarrowArgument;
    template <typename Result, typename Argument> struct NarrowArgument<Result(Argument)> {
        using type = Argument;
    };

    std::shared_ptr<const Target> m_Target;
};

// A delegate calling object->method; equal to every other binding of the same
// member on the same object. `object` may be of a class derived from the
// member's class.
template <typename Object, detail::MemberOf<Object> Method> auto bind(Object* object, Method method) {
    using Traits = detail::MemberTraits<Method>;
    using Class = typename Traits::Class;
    return Delegate<typename Traits::Signature>::member(static_cast<Class*>(object), method);
}

template <typename Object, detail::MemberOf<Object> Method>
auto bind(const std::shared_ptr<Object>& object, Method method) {
    return bind(object.get(), method);
}

} // namespace rt
