#pragma once

#include "engine/util/CurryCallbackObject.h"
#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rt {
class Timer;
} // namespace rt

namespace engine {

// Waits for a number of completions, then calls onComplete, at most once. It
// also watches loaders it is given and gives up after a time without loading
// progress (onComplete is then called as on success).
//
// Completions arrive through funcHandle (an event listener: an event's target
// loses both handles), through reportCompletion (services that call back
// without an event), or through decrementAndTest (call-back on the next frame).
class SyncCurryCallbackObject : public CurryCallbackObject {
public:
    static constexpr uint32_t DEFAULT_TIMEOUT = 15000;

    static std::shared_ptr<SyncCurryCallbackObject> create(int32_t pendingCount);
    explicit SyncCurryCallbackObject(int32_t pendingCount);
    ~SyncCurryCallbackObject() override;

    // Milliseconds without progress before giving up; 0 or less stops the watch for good.
    void setTimeout(int32_t value);
    int32_t getPendingCount() const { return pendingCount; }

    // Watches a loader's content-loader info for "complete" and "progress";
    // `unloadAndStop` runs when the watch gives up. After the first clean-up
    // no loader can be added (rt::TypeError).
    void addLoader(const std::shared_ptr<rt::EventDispatcher>& contentLoaderInfo,
                   std::function<void()> unloadAndStop = nullptr);
    void loaderInfoComplete(rt::Event& e);
    // One completion; on the last, clean up and call back on the next frame.
    void decrementAndTest();
    // One completion without an event; on the last, call back at once.
    void reportCompletion() { genericLoadManagerCallback(nullptr); }
    // The once-a-second check for the time-out.
    void timerCallback(rt::Event& e);

    bool hasCalledBack() const { return m_HasCalledBack; }

private:
    struct WatchedLoader {
        std::weak_ptr<rt::EventDispatcher> contentLoaderInfo;
        std::function<void()> unloadAndStop;
    };

    void start();
    void progressCallback(rt::Event& e);
    void removeLoaders();
    void stopTimer();
    void genericLoadManagerCallback(rt::Event* e);
    void callBackOnNextFrame();
    void callBack();

    int32_t _timeout = static_cast<int32_t>(DEFAULT_TIMEOUT);
    int32_t pendingCount = 0;
    uint32_t lastProgressTime = 0;
    std::optional<std::vector<WatchedLoader>> loaders;
    std::shared_ptr<rt::Timer> m_SecondTimer;
    bool m_HasCalledBack = false;
    bool m_IsCallBackPending = false;
};

} // namespace engine
