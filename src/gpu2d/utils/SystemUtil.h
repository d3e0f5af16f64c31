#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {
class Event;
}

namespace gpu2d::utils {

// The platform and the application's activation state, and calls that wait
// for the application to become active again. Class-wide members only.
class SystemUtil {
public:
    SystemUtil() = delete;

    // Runs once: reads the platform tag and follows the application's
    // "activate" and "deactivate" events.
    static void initialize();
    static bool isApplicationActive();
    static bool isAIR();
    // The runtime's three-letter platform tag ("LNX" here).
    static const std::string& platform();
    static bool isDesktop();
    // Calls at once while the application is active; otherwise at the next activation.
    static void executeWhenApplicationIsActive(std::function<void()> call);

    // Back to the uninitialised state (tests).
    static void reset();

private:
    static void onActivate(rt::Event& event);
    static void onDeactivate(rt::Event& event);

    static bool sInitialized;
    static bool sApplicationActive;
    static std::vector<std::function<void()>> sWaitingCalls;
    static std::string sPlatform;
    static bool sAIR;
};

} // namespace gpu2d::utils
