#pragma once

#include <string>

namespace rt {

// The runtime's multitouch settings. inputMode "touchPoint" makes the window
// deliver touch events (besides mouse events for the primary touch); "none"
// delivers mouse events only. Main thread only.
class Multitouch {
public:
    Multitouch() = delete;

    static const std::string& inputMode();
    // "none", "touchPoint" or "gesture"; any other value is ignored.
    static void setInputMode(const std::string& inputMode);
    static bool supportsTouchEvents();
    static int maxTouchPoints();
    // Back to "none" (tests).
    static void reset();
};

} // namespace rt
