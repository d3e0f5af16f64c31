/*
 * Checks how an Executor runs its tasks over application frames: their order under a limit, the
 * two task signatures, failures and both kinds of shutdown. Submitting only queues a task, so a
 * test submits, then calls runFrames, which steps the manual clock and the application together.
 * Several tests write events into one journal and compare it as a whole, which checks the order of
 * events as well as their presence.
 */
#include "reel/executor/Executor.h"
#include "reel/executor/FutureTask.h"
#include "reel/executor/TaskError.h"
#include "rt/app/Application.h"
#include "rt/lang/Error.h"
#include "signals/Connection.h"
#include "signals/SignalView.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using reel::executor::Executor;
using reel::executor::Future;
using reel::executor::FutureTask;
using reel::executor::TaskError;
using FuturePtr = std::shared_ptr<Future>;

class ExecutorTest : public ::testing::Test {
protected:
    // The application is shared by the whole process, so it is reset before and after each test;
    // otherwise work queued by one test could run in the frames of the next.
    void SetUp() override { rt::Application::reset(); }
    void TearDown() override { rt::Application::reset(); }

    // One frame after a clock step long enough for any due timer tick.
    void runFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            // The clock moves first, so that the frame already sees the new time.
            clock->advance(34);
            rt::Application::instance().runFrame();
        }
    }

    // Journals "<signal>:<name>" for the executor's future signals.
    void watch(Executor& executor) {
        for (const auto& [signalName, signal] :
             std::vector<std::pair<std::string, std::shared_ptr<signals::SignalView>>>{
                 {"succeeded", executor.succeeded()},
                 {"failed", executor.failed()},
                 {"completed", executor.completed()}}) {
            // The signal name is copied into the listener because the list it comes from is gone
            // after the loop. The future's name is looked up only when the signal fires, so a test
            // can enter it after submit has returned. A future without an entry is journaled with
            // an empty name.
            signal->connect([this, name = signalName](const rt::Value& future) {
                journal.push_back(name + ":" + names[future.as<Future>().get()]);
            });
        }
    }

    // A task that journals its start and succeeds on the next frame.
    Executor::CallbackFunction succeedsNextFrame(std::string name) {
        // The callbacks arrive as references, so onSuccess is copied into the deferred call, which
        // runs after the task function has returned. Until then the task counts as running and
        // holds its place under the executor's limit.
        return [this, name](const Executor::Callback& onSuccess, const Executor::Callback&) {
            journal.push_back("start:" + name);
            rt::Application::instance().callLater(0, [onSuccess, name] { onSuccess(rt::Value(name)); });
        };
    }

    // As a member, the clock is made before SetUp and destroyed after TearDown, so it outlives
    // both application resets.
    vex::test::ManualClock::Installed clock;
    std::vector<std::string> journal;
    // Keyed by the address of the future, which is what the signal listeners can get from their
    // payload.
    std::map<const Future*, std::string> names;
};

TEST_F(ExecutorTest, LimitOfOneStartsTasksInOrderAndReportsEachInOrder) {
    auto executor = Executor::create(1);
    watch(*executor);
    for (const std::string name : {"a", "b", "c"})
        names[executor->submit(succeedsNextFrame(name)).get()] = name;
    EXPECT_TRUE(journal.empty()); // nothing runs inside submit
    // Six frames leave two for each of the three tasks, one to start and one to report success.
    runFrames(6);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start:a", "succeeded:a", "completed:a", "start:b", "succeeded:b",
                                        "completed:b", "start:c", "succeeded:c", "completed:c"}));
    EXPECT_TRUE(executor->isIdle());
}

TEST_F(ExecutorTest, SynchronousSuccessStartsTheNextTaskInTheSameTick) {
    auto executor = Executor::create(1);
    auto first = executor->submit(
        [](const Executor::Callback& onSuccess, const Executor::Callback&) { onSuccess(1); });
    auto second = executor->submit([](const std::shared_ptr<FutureTask>& future) { future->succeed(2); });
    // One frame is enough for both tasks although the limit is one: the first succeeds inside its
    // own call, which frees the place for the second at once.
    runFrames(1);
    EXPECT_TRUE(first->isSuccessful());
    EXPECT_TRUE(second->isSuccessful());
    EXPECT_EQ(second->result(), rt::Value(2));
}

TEST_F(ExecutorTest, OneParameterTaskGetsItsFutureTwoParameterTaskGetsCallbacks) {
    auto executor = Executor::create();
    std::shared_ptr<FutureTask> given;
    // The parameter list of the lambda selects the kind of task. This one only stores its future
    // and returns, so the future stays open until someone completes it.
    auto withFuture =
        executor->submit([&given](const std::shared_ptr<FutureTask>& future) { given = future; });
    auto withCallbacks = executor->submit([](const Executor::Callback&, const Executor::Callback& onFailure) {
        onFailure(rt::Value("broken"));
    });
    runFrames(1);
    EXPECT_EQ(given, withFuture);
    // Completes the future from outside the task function. Without an argument the result is
    // undefined, not null.
    given->succeed();
    EXPECT_TRUE(withFuture->isSuccessful());
    EXPECT_TRUE(withFuture->result().isUndefined());
    EXPECT_TRUE(withCallbacks->isFailure());
    EXPECT_EQ(withCallbacks->result(), rt::Value("broken"));
}

TEST_F(ExecutorTest, ThrowingTaskFailsAndTheNextOneStillStarts) {
    auto executor = Executor::create(1);
    // The exception must not leave runFrame. It becomes the future's failure, a TaskError whose
    // text joins the error's class name and message, and the freed place lets the next task start.
    auto throwing =
        executor->submit([](const std::shared_ptr<FutureTask>&) { throw rt::RangeError("bad frame"); });
    auto next = executor->submit([](const std::shared_ptr<FutureTask>& future) { future->succeed(); });
    runFrames(2);
    ASSERT_TRUE(throwing->isFailure());
    auto error = throwing->result().as<TaskError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->toString(), "RangeError: bad frame");
    EXPECT_TRUE(next->isSuccessful());
}

TEST_F(ExecutorTest, ShutdownNowCancelsAndReturnsQueuedTasksWithoutExecutorSignals) {
    auto executor = Executor::create();
    // The names map stays empty in this test, so an event from the executor's own signals would
    // show up as an entry such as "completed:" with no name and break the comparison below.
    watch(*executor);
    int terminatedCount = 0;
    executor->terminated()->connect([&] { ++terminatedCount; });
    std::vector<FuturePtr> futures;
    for (const std::string name : {"a", "b"}) {
        futures.push_back(executor->submit(
            [this, name](const std::shared_ptr<FutureTask>&) { journal.push_back("ran:" + name); }));
        futures.back()->cancelled()->connect([this, name] { journal.push_back("cancelled:" + name); });
        futures.back()->completed()->connect([this, name] { journal.push_back("completed:" + name); });
    }
    // No frame has run yet, so both tasks are still queued. Their own futures report cancelled and
    // then completed, one task after the other, before shutdownNow returns.
    std::vector<Executor::Function> notStarted = executor->shutdownNow();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"cancelled:a", "completed:a", "cancelled:b", "completed:b"}));
    ASSERT_EQ(notStarted.size(), 2u);
    for (const FuturePtr& future : futures)
        EXPECT_TRUE(future->isCancelled());
    EXPECT_EQ(terminatedCount, 1);
    journal.clear();
    // The returned functions are the submitted ones and can still be run by hand, here with a
    // fresh future. std::get throws if a function is of the other kind.
    for (Executor::Function& f : notStarted)
        std::get<Executor::TaskFunction>(f)(FutureTask::create());
    // Running frames afterwards shows that the executor has dropped the tasks: each "ran:" entry
    // appears once, from the call by hand.
    runFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"ran:a", "ran:b"}));
}

TEST_F(ExecutorTest, ShutdownTerminatesWhenIdleAndRefusesSubmissions) {
    auto idle = Executor::create();
    int idleTerminated = 0;
    idle->terminated()->connect([&](const rt::Value& executor) {
        EXPECT_EQ(executor.as<Executor>(), idle);
        ++idleTerminated;
    });
    // With no work pending, termination is reported from within shutdown itself, with the executor
    // as payload; no frame is needed.
    idle->shutdown();
    EXPECT_EQ(idleTerminated, 1);
    EXPECT_TRUE(idle->isTerminated());
    try {
        idle->submit([](const std::shared_ptr<FutureTask>&) {});
        // Reached only if submit returns, so the test can't pass when no error is thrown.
        ADD_FAILURE() << "submission accepted";
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "Submission to a shutdown executor!");
    }

    auto busy = Executor::create(1);
    watch(*busy);
    busy->terminated()->connect([this] { journal.push_back("terminated"); });
    names[busy->submit(succeedsNextFrame("a")).get()] = "a";
    names[busy->submit(succeedsNextFrame("b")).get()] = "b";
    // Neither task has started at this point. A plain shutdown still lets queued tasks run, so the
    // executor terminates only after "completed:b".
    busy->shutdown();
    EXPECT_FALSE(busy->isTerminated());
    runFrames(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"start:a", "succeeded:a", "completed:a", "start:b",
                                                 "succeeded:b", "completed:b", "terminated"}));
}

TEST_F(ExecutorTest, SubmitAllOfNothingGivesNoFutures) {
    EXPECT_TRUE(Executor::create()->submitAll({}).empty());
}

TEST_F(ExecutorTest, UnreferencedBusyExecutorStillRunsItsTasks) {
    // The only handle to the executor is a temporary that dies with this statement, so the success
    // below shows that pending work keeps the executor alive.
    FuturePtr future = Executor::create()->submit(succeedsNextFrame("a"));
    runFrames(2);
    EXPECT_TRUE(future->isSuccessful());
}

} // namespace
