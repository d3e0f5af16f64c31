/*
 * Checks how a signal dispatches: the order of calls, what happens to changes asked for while an
 * emit is running, how listener errors surface, and which arguments a listener receives. Most
 * tests connect listeners that append a name to a shared list, emit, and compare the list with the
 * expected order. Tests about changes during a dispatch emit twice: the first emit shows what the
 * running dispatch still does, the second shows the list of listeners once the change has been
 * applied. The last two tests are tables of rows run through one loop.
 */
#include "signals/Signal.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "signals/Connection.h"
#include "signals/MappedSignal.h"
#include "signals/RListener.h"
#include "signals/UnitSignal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using signals::Signal;

namespace {

using Calls = std::vector<std::string>;

// A listener of one value that records its name.
signals::Listener recorder(Calls& calls, std::string name) {
    return [&calls, name](const rt::Value&) { calls.push_back(name); };
}

// "Name: message" of the rt::Error that call throws; empty when none.
template <typename F> std::string errorOf(F&& call) {
    // Exceptions of other types pass through to the test. An empty result therefore means that the
    // call returned normally.
    try {
        call();
    } catch (const rt::Error& error) {
        return error.name() + ": " + error.message();
    }
    return {};
}

// A plain function cannot capture a counter, so the count is global. A test that reads it has to
// reset it first.
int s_FreeCalls = 0;
void countFreeCall(const rt::Value&) {
    ++s_FreeCalls;
}

// Target for rt::bind, used to check that a bound method is recognised by its owner and method.
struct Owner : rt::Object {
    void onValue(const rt::Value& value) { m_Seen.push_back(value); }
    std::vector<rt::Value> m_Seen;
};

} // namespace

TEST(Signal, CallsLowerPrioritiesFirstAndEqualOnesInConnectionOrder) {
    auto signal = Signal::create();
    Calls calls;
    signal->connect(recorder(calls, "0"));
    // The priority is set after connecting, so atPriority has to move a connection that is already
    // in the list. Unset priorities count as 0, which gives the order -1, 0, 0, 5.
    signal->connect(recorder(calls, "5"))->atPriority(5);
    signal->connect(recorder(calls, "-1"))->atPriority(-1);
    signal->connect(recorder(calls, "0 again"));

    signal->emit(1);

    EXPECT_EQ(calls, (Calls{"-1", "0", "0 again", "5"}));
}

TEST(Signal, ListenerConnectedDuringAnEmitIsFirstCalledByTheNextEmit) {
    auto signal = Signal::create();
    Calls calls;
    bool isFirst = true;
    signal->connect([&](const rt::Value&) {
        calls.push_back("outer");
        // The exchange yields true once, so the second emit does not connect another listener.
        if (std::exchange(isFirst, false))
            signal->connect(recorder(calls, "inner"))->atPriority(-1);
    });

    signal->emit(1);
    EXPECT_EQ(calls, (Calls{"outer"}));
    signal->emit(2);
    // With priority -1 the new listener goes ahead of the outer one, yet it was not called in the
    // first emit.
    EXPECT_EQ(calls, (Calls{"outer", "inner", "outer"}));
}

TEST(Signal, ListenerDisconnectedDuringAnEmitIsStillCalledInThatEmit) {
    auto signal = Signal::create();
    Calls calls;
    // Kept in a variable because the same listener is both connected and, from inside the
    // dispatch, disconnected.
    auto later = recorder(calls, "later");
    signal->connect([&](const rt::Value&) {
        calls.push_back("first");
        signal->disconnect(later);
    });
    signal->connect(later);

    signal->emit(1);
    signal->emit(2);

    EXPECT_EQ(calls, (Calls{"first", "later", "first"}));
}

TEST(Signal, DisconnectRemovesEveryConnectionOfAnEqualListener) {
    auto signal = Signal::create();
    auto owner = std::make_shared<Owner>();
    int functionCalls = 0;
    auto function = rt::Function::create(
        [&](const std::vector<rt::Value>&) {
            ++functionCalls;
            return rt::Value();
        },
        1);
    // The calls to rt::bind here and in the disconnect below are separate, so removal depends on
    // the bound delegates comparing equal. The second connection has another priority and must go
    // as well.
    signal->connect(rt::bind(owner, &Owner::onValue));
    signal->connect(rt::bind(owner, &Owner::onValue))->atPriority(3);
    signal->connect(function);
    signal->connect(function);
    signal->connect(countFreeCall);
    // A function name and its address convert to the same pointer, so one disconnect has to remove
    // both connections.
    signal->connect(&countFreeCall);
    s_FreeCalls = 0;

    signal->disconnect(rt::bind(owner, &Owner::onValue));
    signal->disconnect(function);
    signal->disconnect(countFreeCall);
    signal->emit(1);

    EXPECT_TRUE(owner->m_Seen.empty());
    EXPECT_EQ(functionCalls, 0);
    EXPECT_EQ(s_FreeCalls, 0);
    EXPECT_FALSE(signal->hasConnections());
}

TEST(Signal, OnceConnectionIsCalledOnceEvenWhenItsListenerThrows) {
    auto signal = Signal::create();
    int calls = 0;
    signal
        ->connect([&] {
            ++calls;
            throw rt::Error("listener failed");
        })
        ->once();

    EXPECT_EQ(errorOf([&] { signal->emit(1); }), "Error: listener failed");
    // The listener threw during the first emit. An empty error here shows that its connection was
    // removed all the same.
    EXPECT_EQ(errorOf([&] { signal->emit(2); }), "");
    EXPECT_EQ(calls, 1);
}

TEST(Signal, ListenerErrorsLetTheOthersRunAndTheLastIsRaisedAtTheEnd) {
    auto signal = Signal::create();
    Calls calls;
    bool isFirst = true;
    signal->connect([&] {
        calls.push_back("a");
        throw rt::RangeError("first");
    });
    signal->connect([&] {
        calls.push_back("b");
        if (std::exchange(isFirst, false))
            signal->connect(recorder(calls, "added"));
    });
    signal->connect([&] {
        calls.push_back("c");
        throw std::runtime_error("second");
    });

    std::string raised;
    // Catches std::exception because the listeners throw different types: "first" is an
    // rt::RangeError, "second" a std::runtime_error. The error of "c" comes later and replaces the
    // one of "a".
    try {
        signal->emit(1);
    } catch (const std::exception& error) {
        raised = error.what();
    }
    EXPECT_EQ(raised, "second");
    EXPECT_EQ(calls, (Calls{"a", "b", "c"}));

    // The signal is idle again and the change asked for during the dispatch was made.
    calls.clear();
    EXPECT_THROW(signal->emit(2), std::runtime_error);
    // "added" was connected at the default priority during the first emit, so it comes after "c".
    EXPECT_EQ(calls, (Calls{"a", "b", "c", "added"}));
}

TEST(Signal, AThrownValueThatIsNoErrorLeavesTheDispatchAtOnce) {
    auto signal = Signal::create();
    Calls calls;
    bool isFirst = true;
    signal->connect([&] {
        calls.push_back("a");
        if (std::exchange(isFirst, false)) {
            signal->connect(recorder(calls, "added"));
            // An int is not a std::exception, so it is not held back until the end as listener
            // errors are, and "b" is not reached.
            throw 42;
        }
    });
    signal->connect(recorder(calls, "b"));

    EXPECT_THROW(signal->emit(1), int);
    EXPECT_EQ(calls, (Calls{"a"}));

    calls.clear();
    signal->emit(2);
    // The connection asked for just before the throw was still made, and the signal accepts a new
    // emit. Leaving a dispatch early must therefore apply the pending changes and clear the
    // notifying state.
    EXPECT_EQ(calls, (Calls{"a", "b", "added"}));
}

TEST(Signal, EmitFromItsOwnListenerIsRefusedAndRaisedAfterTheDispatch) {
    auto signal = Signal::create();
    Calls calls;
    signal->connect([&](const rt::Value& value) {
        calls.push_back("a" + value.toString());
        // The nested emit throws inside the listener and is treated like any other listener error:
        // "b" still runs, and the outer emit raises the error at the end. There is no "a2", so the
        // refused emit called nobody.
        signal->emit(2);
    });
    signal->connect(recorder(calls, "b"));

    EXPECT_EQ(errorOf([&] { signal->emit(1); }), "Error: Initiated notify while notifying");
    EXPECT_EQ(calls, (Calls{"a1", "b"}));
}

// Closing a connection the dispatch has not reached yet takes its listener
// away at once while the node stays in the list until the dispatch ends.
TEST(Signal, ConnectionClosedDuringAnEmitBeforeItIsReachedIsSkipped) {
    auto signal = Signal::create();
    Calls calls;
    std::shared_ptr<signals::Connection> closed;
    auto byFunction = recorder(calls, "by function");
    bool isFirst = true;
    signal->connect([&] {
        calls.push_back("first");
        if (!std::exchange(isFirst, false))
            return;
        // The removal by function is queued first and meets the closed node.
        signal->disconnect(byFunction);
        closed->close();
    });
    closed = signal->connect(recorder(calls, "closed"));
    signal->connect(byFunction);

    EXPECT_EQ(errorOf([&] { signal->emit(1); }), "");
    // The two removals differ within the running dispatch: disconnect takes effect after it, so
    // "by function" is still called, while close silences its listener at once.
    EXPECT_EQ(calls, (Calls{"first", "by function"}));

    calls.clear();
    signal->emit(2);
    EXPECT_EQ(calls, (Calls{"first"}));
}

// A priority change asked for during a dispatch must neither cut the
// dispatch short nor lose the listeners after the moved one, and listeners
// connected before it keep their connection order.
TEST(Signal, PriorityChangedDuringAnEmitTakesEffectAfterIt) {
    auto signal = Signal::create();
    Calls calls;
    std::shared_ptr<signals::Connection> moved;
    bool isFirst = true;
    // The listener captures the variable by reference and reads it during an emit, when the
    // connection has already been assigned.
    moved = signal->connect([&] {
        calls.push_back("moved");
        if (!std::exchange(isFirst, false))
            return;
        signal->connect(recorder(calls, "added"));
        moved->atPriority(5);
    });
    signal->connect(recorder(calls, "kept"));

    signal->emit(1);
    EXPECT_EQ(calls, (Calls{"moved", "kept"}));

    calls.clear();
    signal->emit(2);
    // "kept" and "added" share priority 0 and stay in connection order; "moved" now has priority 5
    // and comes last.
    EXPECT_EQ(calls, (Calls{"kept", "added", "moved"}));
}

TEST(Signal, ListenersAreCalledWithTheValuesTheirParameterCountAsksFor) {
    using Values = std::vector<rt::Value>;
    Values seen;
    // Builds an rt::Function that reports the given length and records the arguments it actually
    // receives.
    auto function = [&](int length) {
        return rt::Function::create(
            [&seen](const Values& arguments) {
                seen = arguments;
                return rt::Value();
            },
            length);
    };
    // One kind of listener, with the arguments it should see from a Signal and from a UnitSignal.
    struct Row {
        std::string name;
        signals::Listener listener;
        Values fromEmit;     // Signal::emit (7)
        Values fromUnitEmit; // UnitSignal::emit ()
    };
    const rt::Value undefined;
    const rt::Value null = rt::Value::null();
    // A value signal passes its value first and a unit signal passes null; a second parameter
    // receives undefined in both cases. A Function of length 3 is still called, but with no
    // arguments.
    const std::vector<Row> rows = {
        {"no parameters", [&] { seen = {}; }, {}, {}},
        {"one", [&](const rt::Value& value) { seen = {value}; }, {7}, {null}},
        {"two",
         [&](const rt::Value& value, const rt::Value& old) {
             seen = {value, old};
         },
         {7, undefined},
         {null, undefined}},
        {"Function of 0", function(0), {}, {}},
        {"Function of 1", function(1), {7}, {null}},
        {"Function of 2", function(2), {7, undefined}, {null, undefined}},
        {"Function of 3", function(3), {}, {}},
    };
    for (const Row& row : rows) {
        auto signal = Signal::create();
        auto unitSignal = signals::UnitSignal::create();
        signal->connect(row.listener);
        unitSignal->connect(row.listener);

        // The marker tells a listener called without arguments, which leaves the list empty, from
        // one that was not called at all.
        seen = {rt::Value("not called")};
        signal->emit(7);
        EXPECT_EQ(seen, row.fromEmit) << row.name;
        seen = {rt::Value("not called")};
        unitSignal->emit();
        EXPECT_EQ(seen, row.fromUnitEmit) << row.name;
    }
}

namespace {

// Overrides nothing, so that calls reach the base class methods, which raise the abstract error.
struct BareListener : signals::RListener {
    BareListener() : RListener([] {}) {}
};

// Leaves connect as inherited, to reach the error of the base class.
struct BareMappedSignal : signals::MappedSignal {};

} // namespace

TEST(Signal, BrokenContractsRaiseTheirErrors) {
    struct Row {
        std::string name;
        std::function<void()> call;
        std::string error;
    };
    // The calls are stored here and run later inside errorOf, so a row fails on a wrong error
    // name, on a wrong message, or when nothing is thrown.
    const std::vector<Row> rows = {
        {"connect no listener", [] { Signal::create()->connect(nullptr); }, "ArgumentError: Null listener"},
        {"connect an empty delegate", [] { Signal::create()->connect(signals::Listener::Call1()); },
         "ArgumentError: Null listener"},
        {"connect a null Function", [] { Signal::create()->connect(std::shared_ptr<rt::Function>()); },
         "ArgumentError: Null listener"},
        {"priority of a closed connection",
         [] {
             auto signal = Signal::create();
             auto connection = signal->connect([] {});
             connection->close();
             connection->atPriority(1);
         },
         "Error: Cannot change priority of disconnected connection."},
        {"emit to the base listener", [] { BareListener().onEmit(1); }, "IllegalOperationError: abstract"},
        {"change to the base listener", [] { BareListener().onChange(1, 0); },
         "IllegalOperationError: abstract"},
        {"connect to the base mapped signal", [] { std::make_shared<BareMappedSignal>()->connect([] {}); },
         "IllegalOperationError: abstract"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(errorOf(row.call), row.error) << row.name;
}
