#include "managers/session/InitManager.h"

#include "engine/util/MathUtils.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/app/Timer.h"
#include "rt/events/Event.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>

namespace managers {

namespace {

constexpr std::string_view kInitManagerLog = "InitManager";
// AssetManager's update flags: no flag.
constexpr uint32_t kAssetUpdateFlagNone = 0;

void log(const std::string& line) {
    rt::Log::info(kInitManagerLog, line);
}

} // namespace

// ---- registration and start -----------------------------------------------------------------

void InitManager::registerStep(std::string_view name, InitFunction initFunc, CompleteFunction completeFunc,
                               std::vector<std::string> dependencies) {
    if (!m_InitArray)
        throw rt::Error("InitManager: step registered after start-up completed: " + std::string(name));
    auto step = std::make_shared<vo::InitVO>();
    step->initFunc = std::move(initFunc);
    step->completeFunc = std::move(completeFunc);
    step->name = std::string(name);
    step->dependencies = std::move(dependencies);
    m_InitArray->push_back(std::move(step));
}

void InitManager::idleForever() {
    log("InitManager: idleForever");
    if (m_Timer) {
        m_Timer->stop();
        m_Timer->removeEventListener(rt::Event::kTimer, rt::EventListener(&update));
        m_Timer.reset();
    }
}

void InitManager::start(CompletionFunction completeFunction) {
    m_CompleteFunction = std::move(completeFunction);
    m_Timer = rt::Timer::create(kTimerDelayMs);
    m_Timer->start();
    m_Timer->addEventListener(rt::Event::kTimer, rt::EventListener(&update));
    log("Starting Initialization Manager");
    lastUpdateTime = rt::getTimer();
    if (!m_InitArray)
        return;
    logUnknownDependencies();
    // By index: an init function may register further steps.
    for (size_t index = 0; index < m_InitArray->size(); ++index) {
        const StepPtr step = (*m_InitArray)[index];
        if (!step->dependencies.empty())
            continue;
        log("Initializing: " + step->name);
        step->initStarted = true;
        step->initFunc();
    }
}

void InitManager::logUnknownDependencies() {
    // A misspelt name would hold start-up for ever; say so at once rather
    // than only in the pending list.
    for (const StepPtr& step : *m_InitArray) {
        for (const std::string& dependency : step->dependencies) {
            const bool isKnown =
                std::any_of(m_InitArray->begin(), m_InitArray->end(),
                            [&dependency](const StepPtr& other) { return other->name == dependency; });
            if (!isKnown)
                rt::Log::warning(kInitManagerLog,
                                 "InitManager: " + step->name + " depends on unknown step " + dependency);
        }
    }
}

// ---- progress ------------------------------------------------------------------------------------

double InitManager::percentComplete() {
    if (!m_InitArray)
        return 1;
    if (m_InitArray->empty())
        return 0;
    return static_cast<double>(m_CompleteCount) / static_cast<double>(m_InitArray->size());
}

std::vector<std::string> InitManager::pendingSteps() {
    std::vector<std::string> names;
    if (!m_InitArray)
        return names;
    for (const StepPtr& step : *m_InitArray) {
        if (!step->complete)
            names.push_back(step->name);
    }
    return names;
}

void InitManager::setReask(std::string_view name, InitFunction ask) {
    const auto found = std::find_if(m_Reasks.begin(), m_Reasks.end(),
                                    [name](const auto& entry) { return entry.first == name; });
    if (found != m_Reasks.end())
        found->second = std::move(ask);
    else
        m_Reasks.emplace_back(std::string(name), std::move(ask));
}

std::vector<std::string> InitManager::reaskAfterSession() {
    std::vector<std::string> asked;
    if (!m_InitArray)
        return asked;
    // A copy: an ask may queue or flush, and a reply may complete steps.
    const std::vector<std::pair<std::string, InitFunction>> reasks = m_Reasks;
    for (const auto& [name, ask] : reasks) {
        if (!m_InitArray || !ask)
            continue;
        const bool isWaiting =
            std::any_of(m_InitArray->begin(), m_InitArray->end(), [&name](const StepPtr& step) {
                return step->name == name && step->initStarted && !step->complete;
            });
        if (!isWaiting)
            continue;
        log("InitManager: asking again: " + name);
        asked.push_back(name);
        ask();
    }
    return asked;
}

bool InitManager::allComplete() {
    if (m_InitArray && std::any_of(m_InitArray->begin(), m_InitArray->end(),
                                   [](const StepPtr& step) { return !step->complete; }))
        return false;
    log("InitManager: all complete.");
    if (m_Timer) {
        m_Timer->stop();
        m_Timer->removeEventListener(rt::Event::kTimer, rt::EventListener(&update));
        m_Timer.reset();
        m_InitArray.reset();
        if (m_CompleteFunction)
            m_CompleteFunction();
    }
    inited = true;
    return true;
}

bool InitManager::checkDependency(std::string_view name) {
    if (!m_InitArray)
        return false;
    return std::any_of(m_InitArray->begin(), m_InitArray->end(),
                       [name](const StepPtr& step) { return step->name == name && step->complete; });
}

// ---- the tick ------------------------------------------------------------------------------------

void InitManager::update(rt::Event&) {
    const int32_t now = rt::getTimer();
    const int32_t elapsed = now - lastUpdateTime;
    lastUpdateTime = now;

    TransactionManager::flush();
    SessionServices& services = SessionServices::get();
    services.updateHud();
    services.updateAssets(elapsed, kAssetUpdateFlagNone);

    ++m_UpdateCount;
    bool isPending = m_UpdateCount % kPendingListTicks == 0;
    if (isPending)
        log("InitManager: ************** Pending list... **************");

    bool isAnotherPass = m_InitArray.has_value();
    while (isAnotherPass) {
        bool hasStarted = false;
        bool hasCompleted = false;
        bool hasIncomplete = false;
        // By index, re-reading the size: steps may register further steps.
        for (size_t index = 0; m_InitArray && index < m_InitArray->size(); ++index) {
            const StepPtr step = (*m_InitArray)[index];
            if (step->initStarted)
                continue;
            bool areDependenciesComplete = true;
            for (const std::string& dependency : step->dependencies) {
                if (!checkDependency(dependency))
                    areDependenciesComplete = false;
            }
            if (!areDependenciesComplete)
                continue;
            const double startTime = TimeManager::getTime();
            step->initStarted = true;
            step->initFunc();
            step->funcTime = TimeManager::getTime() - startTime;
            hasStarted = true;
        }
        for (size_t index = 0; m_InitArray && index < m_InitArray->size(); ++index) {
            const StepPtr step = (*m_InitArray)[index];
            if (step->complete)
                continue;
            hasIncomplete = true;
            step->complete = step->completeFunc();
            if (step->complete) {
                ++m_CompleteCount;
                hasCompleted = true;
                log("Init Completed: " + step->name + " time: " +
                    rt::num::toString(engine::MathUtils::round(step->funcTime / 1000, 4)) + " secs.");
            } else if (isPending) {
                log("InitManager: waiting on " + step->name + " dependsOn: " + describeDependencies(*step));
            }
        }
        isPending = false;
        isAnotherPass = hasIncomplete && (hasStarted || hasCompleted);
    }
    allComplete();
}

std::string InitManager::describeDependencies(const vo::InitVO& step) {
    std::string text = "[ ";
    for (const std::string& dependency : step.dependencies)
        text += dependency + " ";
    return text + " ]";
}

// ---- tests -----------------------------------------------------------------------------------------

void InitManager::reset() {
    if (m_Timer) {
        m_Timer->stop();
        m_Timer->removeEventListener(rt::Event::kTimer, rt::EventListener(&update));
    }
    m_Timer.reset();
    m_InitArray = std::vector<StepPtr>();
    m_CompleteFunction = nullptr;
    m_Reasks.clear();
    m_UpdateCount = 0;
    m_CompleteCount = 0;
    lastUpdateTime = 0;
    inited = false;
}

} // namespace managers
