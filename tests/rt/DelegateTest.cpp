/*
 * Checks how delegates compare, call and notice dead targets, for member functions, free functions
 * and lambdas. Small helper types return values that reveal which function ran, and a temporary
 * log sink shows whether a skipped call was reported. The sink is process-wide state, so the tests
 * that look at the log hold a capture object for their whole body and get the former sink back at
 * its end.
 */
#include "rt/events/Delegate.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Counter : rt::Object {
    int add(int amount) { return m_Total += amount; }
    int twice(int amount) { return add(2 * amount); }
    int peek(int) const { return m_Total; }
    int m_Total = 0;
};

struct Base {
    virtual ~Base() = default;
    virtual int value(int) { return 1; }
};
struct Derived : Base {
    int value(int) override { return 2; }
};

int freeDouble(int value) {
    return value * 2;
}
int freeTriple(int value) {
    return value * 3;
}

struct Message {
    virtual ~Message() = default;
};
struct Greeting : Message {
    std::string text = "hello";
};
struct Farewell : Message {};

// Collects warnings and errors while alive.
class LogCapture {
public:
    LogCapture() {
        // The sink holds a pointer to this object, so the destructor must put the previous sink
        // back. It does so before m_Lines is destroyed, which means a later message cannot reach a
        // dead vector.
        m_Previous = rt::Log::setSink([this](rt::LogLevel level, std::string_view, std::string_view message) {
            if (level >= rt::LogLevel::Warning)
                m_Lines.emplace_back(message);
        });
    }
    ~LogCapture() { rt::Log::setSink(m_Previous); }
    const std::vector<std::string>& lines() const { return m_Lines; }

private:
    rt::Log::Sink m_Previous;
    std::vector<std::string> m_Lines;
};

TEST(Delegate, BindingsOfTheSameMemberOnTheSameObjectCompareEqual) {
    auto counter = std::make_shared<Counter>();
    auto other = std::make_shared<Counter>();
    EXPECT_EQ(rt::bind(counter.get(), &Counter::add), rt::bind(counter.get(), &Counter::add));
    EXPECT_EQ(rt::bind(counter, &Counter::add), rt::bind(counter.get(), &Counter::add));
    EXPECT_FALSE(rt::bind(counter.get(), &Counter::add) == rt::bind(other.get(), &Counter::add));
    EXPECT_FALSE(rt::bind(counter.get(), &Counter::add) == rt::bind(counter.get(), &Counter::twice));
    EXPECT_EQ(rt::bind(counter.get(), &Counter::add)(5), 5);
    // Depends on the call just before it: add(5) left m_Total at 5, and peek ignores its argument.
    EXPECT_EQ(rt::bind(counter.get(), &Counter::peek)(0), 5);
}

TEST(Delegate, MemberBoundThroughADerivedPointerEqualsTheBaseBinding) {
    Derived object;
    Base* base = &object;
    auto throughDerived = rt::bind(&object, &Base::value);
    EXPECT_EQ(throughDerived, rt::bind(base, &Base::value));
    EXPECT_EQ(throughDerived(0), 2); // still a virtual call
}

TEST(Delegate, FreeFunctionsCompareByPointer) {
    rt::Delegate<int(int)> first = freeDouble;
    EXPECT_EQ(first, rt::Delegate<int(int)>(freeDouble));
    EXPECT_FALSE(first == rt::Delegate<int(int)>(freeTriple));
    EXPECT_EQ(first(4), 8);
}

TEST(Delegate, LambdaEqualsOnlyCopiesOfItself) {
    const auto body = [](int value) { return value + 1; };
    rt::Delegate<int(int)> wrapped = body;
    rt::Delegate<int(int)> copy = wrapped;
    EXPECT_EQ(wrapped, copy);
    // Identity comes from the act of wrapping, not from the lambda's code: wrapping the same body
    // a second time gives an unequal delegate.
    EXPECT_FALSE(wrapped == rt::Delegate<int(int)>(body));
    EXPECT_EQ(copy(1), 2);
}

TEST(Delegate, EmptyDelegateIsFalseAndReturnsDefault) {
    rt::Delegate<int(int)> empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.isAlive());
    EXPECT_EQ(empty(3), 0);
    EXPECT_EQ(empty, rt::Delegate<int(int)>(nullptr));
}

TEST(Delegate, CallToADestroyedSharedObjectIsSkippedAndLogged) {
    LogCapture capture;
    auto counter = std::make_shared<Counter>();
    auto delegate = rt::bind(counter.get(), &Counter::add);
    EXPECT_TRUE(delegate.isAlive());
    counter.reset();
    // A delegate whose object has died still converts to true, because it was bound once. Ask
    // isAlive() to learn whether a call would reach the object; the call itself yields 0 here and
    // logs one line.
    EXPECT_TRUE(delegate);
    EXPECT_FALSE(delegate.isAlive());
    EXPECT_EQ(delegate(5), 0);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("Counter"), std::string::npos);
}

TEST(Delegate, ObjectNotOwnedBySharedPtrIsHeldRaw) {
    Counter counter; // a stack object has no shared owner to watch
    auto delegate = rt::bind(&counter, &Counter::add);
    EXPECT_TRUE(delegate.isAlive());
    EXPECT_EQ(delegate(7), 7);
}

TEST(Delegate, NarrowedHandlerRunsForItsOwnTypeOnly) {
    LogCapture capture;
    std::string heard;
    rt::Delegate<void(Greeting&)> onGreeting = [&](Greeting& greeting) { heard = greeting.text; };
    rt::Delegate<void(Message&)> handler = onGreeting;
    EXPECT_EQ(handler, rt::Delegate<void(Message&)>(onGreeting));

    Greeting greeting;
    handler(greeting);
    EXPECT_EQ(heard, "hello");

    Farewell farewell;
    handler(farewell);
    // The one line comes from the Farewell, which the handler could not accept. The matching
    // Greeting before it logged nothing.
    EXPECT_EQ(capture.lines().size(), 1u);
}

} // namespace
