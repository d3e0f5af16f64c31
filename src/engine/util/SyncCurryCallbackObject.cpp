/*
 * Counts completions down to zero and calls onComplete once, while a one-second timer watches for
 * loads that have stalled. Completions come through funcHandle, reportCompletion or
 * decrementAndTest; progress events only refresh lastProgressTime. The last completion and the
 * time-out both end in callBack, at once or on the next frame, and its flag lets only the first
 * one through. Removing the loaders closes the watch list for good, so loaders must be added
 * before that.
 */
#include "engine/util/SyncCurryCallbackObject.h"

#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Timer.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Error.h"

#include <algorithm>

namespace engine {

namespace {

// The time-out is checked once a second.
constexpr double kTickMs = 1000;

} // namespace

std::shared_ptr<SyncCurryCallbackObject> SyncCurryCallbackObject::create(int32_t pendingCount) {
    // start needs weak_from_this, which is still empty inside the constructor, so it runs only
    // once the shared pointer exists. An object built without create has no timer.
    auto object = std::make_shared<SyncCurryCallbackObject>(pendingCount);
    object->start();
    return object;
}

SyncCurryCallbackObject::SyncCurryCallbackObject(int32_t pendingCount)
    : pendingCount(pendingCount), loaders(std::vector<WatchedLoader>()) {}

SyncCurryCallbackObject::~SyncCurryCallbackObject() {
    stopTimer();
    // Loaders are held weakly and may outlive this object, so its listeners are taken off them.
    removeLoaders();
}

void SyncCurryCallbackObject::start() {
    // Captured weakly because the object holds this listener itself; a shared pointer here would
    // keep it alive in a cycle.
    funcHandle = rt::EventListener([weak = weak_from_this()](rt::Event& e) {
        if (auto self = std::static_pointer_cast<SyncCurryCallbackObject>(weak.lock()))
            self->genericLoadManagerCallback(&e);
    });
    m_SecondTimer = rt::Timer::create(kTickMs);
    m_SecondTimer->addEventListener(rt::Event::kTimer,
                                    rt::bind(this, &SyncCurryCallbackObject::timerCallback));
    m_SecondTimer->start();
    lastProgressTime = static_cast<uint32_t>(rt::getTimer());
}

void SyncCurryCallbackObject::setTimeout(int32_t value) {
    _timeout = value;
    // Only start creates the timer, so a later positive value does not resume the watch.
    if (value <= 0)
        stopTimer();
}

// ---- loaders ---------------------------------------------------------------------------------

void SyncCurryCallbackObject::addLoader(const std::shared_ptr<rt::EventDispatcher>& contentLoaderInfo,
                                        std::function<void()> unloadAndStop) {
    // loaders is disengaged after removeLoaders, which differs from an empty list that can still
    // grow.
    if (!loaders || !contentLoaderInfo)
        throw rt::TypeError(
            "SyncCurryCallbackObject.addLoader: Cannot access a property or method of a null object "
            "reference.",
            1009);
    loaders->push_back({contentLoaderInfo, std::move(unloadAndStop)});
    contentLoaderInfo->addEventListener(
        rt::Event::kComplete, rt::bind(this, &SyncCurryCallbackObject::loaderInfoComplete), false, 1);
    contentLoaderInfo->addEventListener(rt::Event::kProgress,
                                        rt::bind(this, &SyncCurryCallbackObject::progressCallback), false, 0);
}

void SyncCurryCallbackObject::loaderInfoComplete(rt::Event& e) {
    rt::EventDispatcher* target = e.target();
    if (!target)
        return;
    target->removeEventListener(rt::Event::kComplete,
                                rt::bind(this, &SyncCurryCallbackObject::loaderInfoComplete));
    target->removeEventListener(rt::Event::kProgress,
                                rt::bind(this, &SyncCurryCallbackObject::progressCallback));
    // The count does not change: the owner reports completions itself.
    if (loaders) {
        // Entries whose loader has already been destroyed are dropped along with the finished one.
        std::erase_if(*loaders, [target](const WatchedLoader& loader) {
            const auto info = loader.contentLoaderInfo.lock();
            return !info || info.get() == target;
        });
    }
}

void SyncCurryCallbackObject::progressCallback(rt::Event&) {
    lastProgressTime = static_cast<uint32_t>(rt::getTimer());
}

void SyncCurryCallbackObject::removeLoaders() {
    if (!loaders)
        return;
    for (const WatchedLoader& loader : *loaders) {
        if (auto info = loader.contentLoaderInfo.lock()) {
            info->removeEventListener(rt::Event::kComplete,
                                      rt::bind(this, &SyncCurryCallbackObject::loaderInfoComplete));
            info->removeEventListener(rt::Event::kProgress,
                                      rt::bind(this, &SyncCurryCallbackObject::progressCallback));
        }
    }
    loaders.reset();
}

// ---- completions -------------------------------------------------------------------------------

void SyncCurryCallbackObject::decrementAndTest() {
    // Starting at 2, the calls leave 1, then 0, then -1; only the exact 0 triggers the call-back,
    // so surplus completions do nothing.
    if (--pendingCount != 0)
        return;
    stopTimer();
    removeLoaders();
    callBackOnNextFrame();
}

void SyncCurryCallbackObject::timerCallback(rt::Event&) {
    const int64_t sinceProgress = int64_t(static_cast<uint32_t>(rt::getTimer())) - int64_t(lastProgressTime);
    // With the default 15000 and progress at 2000, a tick at 17000 still waits and one at 18000
    // gives up.
    if (_timeout <= 0 || sinceProgress <= _timeout)
        return;
    stopTimer();
    if (loaders) {
        for (const WatchedLoader& loader : *loaders) {
            if (loader.unloadAndStop)
                loader.unloadAndStop();
        }
    }
    removeLoaders();
    // The count stays: completions reported later still count down, but the
    // owner has been called back already and is not called again.
    callBackOnNextFrame();
}

void SyncCurryCallbackObject::genericLoadManagerCallback(rt::Event* e) {
    // An event ends the watch even while other completions are pending, so the time-out can no
    // longer fire; reportCompletion passes null and leaves the watch running.
    if (e) {
        if (rt::EventDispatcher* target = e->target()) {
            target->removeEventListener(rt::Event::kComplete, funcHandle);
            if (errorHandle)
                target->removeEventListener(rt::Event::kIoError, errorHandle);
        }
        stopTimer();
        removeLoaders();
    }
    if (--pendingCount == 0)
        callBack();
}

void SyncCurryCallbackObject::stopTimer() {
    if (!m_SecondTimer)
        return;
    m_SecondTimer->stop();
    m_SecondTimer->removeAllEventListeners();
    m_SecondTimer.reset();
}

void SyncCurryCallbackObject::callBackOnNextFrame() {
    // The pending flag covers the gap between scheduling and calling, when m_HasCalledBack is
    // still false.
    if (!onComplete || m_HasCalledBack || m_IsCallBackPending)
        return;
    m_IsCallBackPending = true;
    // The call-back keeps this object alive until the next frame.
    rt::Application::instance().callLater(0, [self = sharedAs<SyncCurryCallbackObject>()] {
        self->m_IsCallBackPending = false;
        self->callBack();
    });
}

void SyncCurryCallbackObject::callBack() {
    if (m_HasCalledBack || !onComplete)
        return;
    // Set before the call, so a completion reported from inside onComplete cannot call it again.
    m_HasCalledBack = true;
    onComplete();
}

} // namespace engine
