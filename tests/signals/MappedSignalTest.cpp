/*
 * Checks when a mapped signal is tied to its source: it is connected to the source, and keeps it
 * alive, while it has listeners of its own. The tests watch that tie from outside, through
 * hasConnections on the source and through weak pointers, and follow it as listeners come and go
 * or an owner is dropped.
 */
#include "rt/lang/Value.h"
#include "signals/Connection.h"
#include "signals/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using signals::Signal;

namespace {

rt::Value doubled(const rt::Value& value) {
    return value.toInt32() * 2;
}

} // namespace

TEST(MappedSignal, ListensToItsSourceOnlyWhileItHasListeners) {
    auto source = Signal::create();
    auto mapped = source->map(doubled);
    EXPECT_FALSE(source->hasConnections());

    std::vector<rt::Value> seen;
    signals::Listener listener = [&](const rt::Value& value) { seen.push_back(value); };
    mapped->connect(listener);
    auto second = mapped->connect(listener);
    EXPECT_TRUE(source->hasConnections());
    source->emit(2);
    EXPECT_EQ(seen, (std::vector<rt::Value>{4, 4}));

    // Two connections share this listener, so closing one leaves the tie to the source in place;
    // the disconnect below removes the last.
    second->close();
    EXPECT_TRUE(source->hasConnections());
    mapped->disconnect(listener);
    EXPECT_FALSE(source->hasConnections());
    source->emit(3);
    EXPECT_EQ(seen.size(), 2u);

    // Connecting again connects to the source again.
    mapped->connect(listener);
    source->emit(5);
    EXPECT_EQ(seen.back(), rt::Value(10));
}

TEST(MappedSignal, HoldsItsSourceOnlyWhileItHasListeners) {
    auto source = Signal::create();
    std::weak_ptr<Signal> weakSource = source;
    auto mapped = source->map(doubled);
    // A count of 1 shows that map by itself takes no strong reference to the source.
    EXPECT_EQ(source.use_count(), 1);

    auto connection = mapped->connect([] {});
    source.reset();
    EXPECT_FALSE(weakSource.expired());

    connection->close();
    EXPECT_TRUE(weakSource.expired());
    // With its source gone a mapped signal still takes listeners; nothing emits to them.
    mapped->connect([] {});
}

TEST(MappedSignal, DroppedWhileConnectedLeavesItsSource) {
    auto source = Signal::create();
    auto mapped = source->map(doubled);
    std::weak_ptr<signals::SignalView> weakMapped = mapped;
    int calls = 0;
    mapped->connect([&] { ++calls; });

    // This was the last strong pointer, so neither the source nor the open connection may keep the
    // mapped signal alive.
    mapped.reset();
    source->emit(1);

    EXPECT_TRUE(weakMapped.expired());
    EXPECT_FALSE(source->hasConnections());
    EXPECT_EQ(calls, 0);
}
