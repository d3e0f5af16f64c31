/*
 * Runs the static InitManager on a test clock and checks in which order it starts steps, when it
 * counts them complete and what it logs. Tests register steps first, call start with a completion
 * callback, and then tick to let the manager find finished steps and start those they release.
 * Init functions append to a shared list and the callback raises a counter, so order and number of
 * runs can be compared after each tick. Registering a step after everything has completed throws.
 */
#include "managers/session/InitManager.h"

#include "managers/ManagerTestSupport.h"

#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::InitManager;

class InitManagerTest : public vex::test::ManagerTest {
protected:
    // A step that is complete as soon as its init function has run.
    void registerInstantStep(const std::string& name, std::vector<std::string> dependencies = {}) {
        // Both lambdas share this flag by pointer, because the manager calls them after this
        // function has returned.
        auto isDone = std::make_shared<bool>(false);
        InitManager::registerStep(
            name,
            [this, name, isDone] {
                started.push_back(name);
                *isDone = true;
            },
            [isDone] { return *isDone; }, std::move(dependencies));
    }
    // One scheduler tick.
    void tick() {
        // The clock moves by one timer period before the frames run, so one call gives the manager
        // one round of checks.
        clock->advance(InitManager::kTimerDelayMs);
        runFrames();
    }
    std::vector<std::string> initLog() const {
        std::vector<std::string> lines;
        for (const std::string& line : logLines) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test. The prefix is 13 characters long, hence the cut at 13.
            if (line.rfind("InitManager: ", 0) == 0)
                lines.push_back(line.substr(13));
        }
        return lines;
    }

    std::vector<std::string> started;
    int completions = 0;
};

TEST_F(InitManagerTest, ChainOfThreeCompletesOnTheFirstTick) {
    registerInstantStep("Platform");
    registerInstantStep("GlobalDataManager", {"Platform"});
    auto isSaved = std::make_shared<bool>(false);
    InitManager::registerFunction(
        "SaveDataManager",
        [this, isSaved] {
            started.push_back("SaveDataManager");
            *isSaved = true;
        },
        [isSaved] { return *isSaved; }, "GlobalDataManager");
    InitManager::start([this] { ++completions; });
    // A step without dependencies is started inside start itself, but it is counted as complete
    // only by a tick, so progress is still 0.
    EXPECT_EQ(started, std::vector<std::string>{"Platform"});
    EXPECT_EQ(InitManager::percentComplete(), 0);
    tick();
    // One tick carries the whole chain: each init finishes its step at once, which releases the
    // next step in the same round.
    EXPECT_EQ(started, (std::vector<std::string>{"Platform", "GlobalDataManager", "SaveDataManager"}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(InitManager::inited);
    EXPECT_EQ(InitManager::percentComplete(), 1);
    // Only Platform, started by start, has an "Initializing" line; steps started within the tick
    // log just their completion. The final message names the manager itself, so its raw line holds
    // the prefix twice and one remains here.
    EXPECT_EQ(initLog(), (std::vector<std::string>{
                             "Starting Initialization Manager",
                             "Initializing: Platform",
                             "Init Completed: Platform time: 0 secs.",
                             "Init Completed: GlobalDataManager time: 0 secs.",
                             "Init Completed: SaveDataManager time: 0 secs.",
                             "InitManager: all complete.",
                         }));
    EXPECT_EQ(services->hudUpdates, 1);
    // The assets hear the time since the start, one tick.
    EXPECT_EQ(services->assetElapsed, std::vector<double>{InitManager::kTimerDelayMs});
    // Another tick after completion must not call the callback again.
    tick();
    EXPECT_EQ(completions, 1);
    EXPECT_THROW(InitManager::registerFunction(
                     "late", [] {}, [] { return true; }),
                 rt::Error);
}

TEST_F(InitManagerTest, UnknownDependencyIsLoggedAndWaitsForEver) {
    registerInstantStep("Platform");
    // The second name has two letters swapped against the registered one, so no step ever
    // satisfies it.
    registerInstantStep("Stuck", {"Platform", "Platfrom"});
    InitManager::start([this] { ++completions; });
    EXPECT_TRUE(hasLog("InitManager: Stuck depends on unknown step Platfrom"));
    // The pending list is logged once per kPendingListTicks ticks, so twice that many ticks give
    // two lists.
    for (int ticks = 0; ticks < 2 * InitManager::kPendingListTicks; ++ticks)
        tick();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(countLog("InitManager: ************** Pending list... **************"), 2);
    // The line names every dependency of the step, including Platform, which is already complete.
    EXPECT_EQ(countLog("InitManager: waiting on Stuck dependsOn: [ Platform Platfrom  ]"), 2);
    // One of the two steps is complete: 1 / 2 = 0.5.
    EXPECT_EQ(InitManager::percentComplete(), 0.5);
    InitManager::idleForever();
    EXPECT_TRUE(hasLog("InitManager: idleForever"));
}

TEST_F(InitManagerTest, EarlyCompletionCountsAndTheStepStillStarts) {
    bool isReady = false;
    InitManager::registerFunction(
        "Gate", [] {}, [&isReady] { return isReady; });
    // Its check is true from the beginning, yet its init has to wait for Gate.
    InitManager::registerFunction(
        "AlreadyDone", [this] { started.push_back("AlreadyDone"); }, [] { return true; }, "Gate");
    registerInstantStep("Twin");
    // A repeated name is accepted as a step of its own: both inits run, and AfterTwin still starts
    // only once.
    registerInstantStep("Twin");
    registerInstantStep("AfterTwin", {"Twin"});
    InitManager::start([this] { ++completions; });
    tick();
    EXPECT_EQ(started, (std::vector<std::string>{"Twin", "Twin", "AfterTwin"}));
    // Of five steps only Gate is unfinished; AlreadyDone counts although its init has not run,
    // which gives 4 / 5.
    EXPECT_DOUBLE_EQ(InitManager::percentComplete(), 4.0 / 5.0);
    isReady = true;
    tick();
    EXPECT_EQ(started.back(), "AlreadyDone");
    EXPECT_EQ(completions, 1);
}

TEST_F(InitManagerTest, ANewSessionAsksAgainOnlyForStartedStepsStillWaiting) {
    // Each step waits on a reply that the test gives or withholds.
    struct Case {
        const char* name;
        std::vector<std::string> dependencies;
        bool isAnswered;
    };
    const std::vector<Case> cases = {
        {"Gate", {}, false},          // started, its reply dropped: asked again
        {"Answered", {}, true},       // complete: not asked
        {"Blocked", {"Gate"}, false}, // not started yet: its own init asks later
        {"Dropped", {}, false},       // started, waiting: asked again
    };
    std::vector<std::string> asked;
    // A step is complete once its name is in this list, so pushing a name plays the part of a
    // reply.
    auto answers = std::make_shared<std::vector<std::string>>();
    for (const Case& c : cases) {
        const std::string name = c.name;
        const bool isAnswered = c.isAnswered;
        InitManager::registerStep(
            name,
            [&asked, answers, name, isAnswered] {
                asked.push_back("init " + name);
                if (isAnswered)
                    answers->push_back(name);
            },
            [answers, name] { return std::find(answers->begin(), answers->end(), name) != answers->end(); },
            c.dependencies);
        // Every step gets a repeat request, so what is asked below depends on the step's state and
        // not on who has a callback.
        InitManager::setReask(name, [&asked, name] { asked.push_back("again " + name); });
    }
    InitManager::start([this] { ++completions; });
    tick();
    // The repeat requests run inside this call, in registration order, and the returned names are
    // those asked.
    EXPECT_EQ(InitManager::reaskAfterSession(), (std::vector<std::string>{"Gate", "Dropped"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"init Gate", "init Answered", "init Dropped", "again Gate",
                                               "again Dropped"}));
    answers->push_back("Gate");
    answers->push_back("Dropped");
    // Blocked has its answer before its init runs; it can start only after Gate is found complete.
    answers->push_back("Blocked");
    tick();
    tick();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(InitManager::reaskAfterSession().empty());
}

TEST_F(InitManagerTest, NoStepsCompletesOnTheFirstTick) {
    EXPECT_EQ(InitManager::percentComplete(), 0);
    InitManager::start([this] { ++completions; });
    // Even with nothing to wait for, the callback comes from a tick and not from inside start.
    EXPECT_EQ(completions, 0);
    tick();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(hasLog("InitManager: InitManager: all complete."));
}

} // namespace
