/*
 * Keeps the input mode in one static string, handed out by reference, and reports fixed touch
 * capabilities that no call changes.
 */
#include "rt/platform/Multitouch.h"

namespace rt {

namespace {

std::string& mode() {
    static std::string s_InputMode = "none";
    return s_InputMode;
}

} // namespace

const std::string& Multitouch::inputMode() {
    return mode();
}

void Multitouch::setInputMode(const std::string& inputMode) {
    // The match is exact and case-sensitive: "TouchPoint" leaves the current mode in place.
    if (inputMode == "none" || inputMode == "touchPoint" || inputMode == "gesture")
        mode() = inputMode;
}

bool Multitouch::supportsTouchEvents() {
    return true;
}

int Multitouch::maxTouchPoints() {
    return 10;
}

const std::vector<std::string>& Multitouch::supportedGestures() {
    static const std::vector<std::string> gestures = {"gestureZoom"};
    return gestures;
}

void Multitouch::reset() {
    mode() = "none";
}

} // namespace rt
