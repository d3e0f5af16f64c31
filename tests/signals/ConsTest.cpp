#include "rt/lang/Error.h"
#include "rt/lang/Value.h"
#include "signals/Connection.h"
#include "signals/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using signals::Signal;

TEST(Cons, ClosedConnectionIsNoLongerCalledAndClosesOnlyOnce) {
    auto signal = Signal::create();
    int calls = 0;
    auto connection = signal->connect([&] { ++calls; });

    connection->close();
    connection->close();
    signal->emit(1);

    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(signal->hasConnections());
}

TEST(Cons, ListenerMayCloseItsOwnConnectionWhileItRuns) {
    auto signal = Signal::create();
    int calls = 0;
    auto connection = std::make_shared<std::shared_ptr<signals::Connection>>();
    // Closing drops the listener (and this lambda's state) while it runs.
    auto token = std::make_shared<int>(5);
    *connection = signal->connect([&calls, connection, token] {
        (*connection)->close();
        calls += *token;
    });
    connection.reset();
    token.reset();

    signal->emit(1);
    signal->emit(2);

    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(signal->hasConnections());
}

// The signal holds its connections, the callers' handles do not hold the
// signal, and a listener holding its own connection is freed with the signal.
TEST(Cons, ConnectionsOutlivingTheirSignalAreClosedAndFreeTheirListeners) {
    auto signal = Signal::create();
    std::weak_ptr<Signal> weakSignal = signal;
    auto selfHolding = std::make_shared<std::shared_ptr<signals::Connection>>();
    *selfHolding = signal->connect([selfHolding] {});
    std::weak_ptr<signals::Connection> weakSelfHolding = *selfHolding;
    selfHolding.reset();
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> weakToken = token;
    auto kept = signal->connect([token] {});
    token.reset();

    signal.reset();

    EXPECT_TRUE(weakSignal.expired());
    EXPECT_TRUE(weakSelfHolding.expired());
    EXPECT_TRUE(weakToken.expired());
    kept->close();
    EXPECT_THROW(kept->atPriority(1), rt::Error);
}

TEST(Cons, SignalDroppedByItsListenerFinishesTheDispatch) {
    auto signal = Signal::create();
    int calls = 0;
    signal->connect([&] {
        ++calls;
        signal.reset();
    });
    signal->connect([&] { ++calls; })->once();

    // Only the listener's capture owns the signal during the emit.
    Signal* emitting = signal.get();
    emitting->emit(1);

    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(calls, 2);
}
