#pragma once

#include <string>
#include <vector>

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
    // The gestures the device recognises in "gesture" mode: a pinch
    // ("gestureZoom"; the window makes it from Ctrl and the wheel).
    static const std::vector<std::string>& supportedGestures();
    // Back to "none" (tests).
    static void reset();
};

} // namespace rt
