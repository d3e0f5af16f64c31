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
    if (inputMode == "none" || inputMode == "touchPoint" || inputMode == "gesture")
        mode() = inputMode;
}

bool Multitouch::supportsTouchEvents() {
    return true;
}

int Multitouch::maxTouchPoints() {
    return 10;
}

void Multitouch::reset() {
    mode() = "none";
}

} // namespace rt
