/*
 * Checks the life of a FutureTask: it completes once, through succeed, fail, onCancel,
 * succeedAfter or a monitored callback, and ignores later attempts. Watched records the future's
 * signals and the owner callback in one journal, so the tests can compare which of them ran and in
 * what order.
 */
#include "reel/executor/FutureTask.h"
#include "reel/executor/TaskError.h"
#include "signals/Connection.h"
#include "signals/SignalView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using reel::executor::Future;
using reel::executor::FutureTask;
using reel::executor::TaskError;

// Journals the future's signals and its owner callback.
struct Watched {
    std::vector<std::string> journal;
    std::shared_ptr<FutureTask> task;

    // The listeners hold this, so a Watched must stay where it was built while its task can still
    // complete. It is made in place and used through a reference.
    Watched() {
        task = FutureTask::create([this](const std::shared_ptr<Future>&) { journal.push_back("owner"); });
        task->succeeded()->connect(
            [this](const rt::Value& v) { journal.push_back("succeeded:" + v.toString()); });
        task->failed()->connect([this](const rt::Value& v) { journal.push_back("failed:" + v.toString()); });
        task->cancelled()->connect([this] { journal.push_back("cancelled"); });
        task->completed()->connect([this] { journal.push_back("completed"); });
    }
};

TEST(Future, FirstCompletionWinsAndLaterOnesAreIgnored) {
    using Step = std::function<void(FutureTask&)>;
    const Step succeed = [](FutureTask& t) { t.succeed(rt::Value("content")); };
    const Step fail = [](FutureTask& t) { t.fail(rt::Value("late error")); };
    const Step cancel = [](FutureTask& t) { t.onCancel(); };
    struct Case {
        Step first;
        Step second;
        int32_t state;
        std::vector<std::string> journal;
    };
    // The specific signal comes first, then completed, then the owner callback. Cancelling is the
    // exception: it raises both signals but doesn't call the owner.
    const std::vector<Case> cases = {
        {succeed, fail, Future::kStateSucceeded, {"succeeded:content", "completed", "owner"}},
        {fail, succeed, Future::kStateFailed, {"failed:late error", "completed", "owner"}},
        {cancel, succeed, Future::kStateCancelled, {"cancelled", "completed"}},
        {succeed, cancel, Future::kStateSucceeded, {"succeeded:content", "completed", "owner"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Watched watched;
        cases[i].first(*watched.task);
        // Taken between the two steps, so that the checks below catch a second step that changes
        // the result but leaves the state alone.
        const rt::Value result = watched.task->result();
        cases[i].second(*watched.task);
        EXPECT_EQ(watched.task->state(), cases[i].state) << i;
        EXPECT_EQ(watched.task->result(), result) << i;
        EXPECT_EQ(watched.journal, cases[i].journal) << i;
    }
}

TEST(Future, SucceedAfterDoesNotCompleteTwice) {
    // An empty body is completed with undefined. A body that completes the task itself keeps its
    // own outcome, and one that throws turns the exception's text into the failure.
    const std::vector<std::function<void(FutureTask&)>> bodies = {
        [](FutureTask&) {},
        [](FutureTask& t) { t.succeed(rt::Value("own")); },
        [](FutureTask& t) { t.fail(rt::Value("own")); },
        [](FutureTask&) { throw std::runtime_error("thrown"); },
    };
    const std::vector<std::vector<std::string>> expected = {
        {"succeeded:undefined", "completed", "owner"},
        {"succeeded:own", "completed", "owner"},
        {"failed:own", "completed", "owner"},
        {"failed:thrown", "completed", "owner"},
    };
    for (size_t i = 0; i < bodies.size(); ++i) {
        Watched watched;
        FutureTask& task = *watched.task;
        // The body runs inside this call, so the journal is complete on the next line and the
        // captured references are still valid.
        task.succeedAfter([&] { bodies[i](task); });
        EXPECT_EQ(watched.journal, expected[i]) << i;
    }
}

TEST(Future, MonitoredCallbackFailsOnThrowAndIdlesAfterCompletionUnlessNotActive) {
    Watched watched;
    std::vector<int> calls;
    auto active = watched.task->monitoredCallback([&](int value) { calls.push_back(value); });
    // Passing false keeps the callback working after completion. Here active(1) records 1,
    // active(2) comes after succeed and is dropped, and always(3) still records -3.
    auto always = watched.task->monitoredCallback([&](int value) { calls.push_back(-value); }, false);
    active(1);
    watched.task->succeed();
    active(2);
    always(3);
    EXPECT_EQ(calls, (std::vector<int>{1, -3}));

    Watched throwing;
    auto thrower =
        throwing.task->monitoredCallback([](const rt::Value&) { throw std::runtime_error("decode"); });
    // The wrapper catches the exception and fails the future with a TaskError, so code that calls
    // it from an event never sees the throw.
    EXPECT_NO_THROW(thrower(rt::Value()));
    ASSERT_TRUE(throwing.task->isFailure());
    EXPECT_EQ(throwing.task->result().as<TaskError>()->message(), "decode");
}

TEST(Future, ListenersConnectedAfterCompletionAreNotCalled) {
    auto future = Future::create();
    future->onSuccess(rt::Value(1));
    bool called = false;
    // Completion isn't replayed to late listeners. Code that may connect after completion has to
    // ask the future for its state first.
    future->completed()->connect([&] { called = true; });
    EXPECT_FALSE(called);
}

} // namespace
