#pragma once

#include <string>
#include <string_view>

namespace rt {

// The runtime's mouse capabilities and its system cursor. A desktop window
// has a cursor; a test may say otherwise to exercise the touch-only paths.
// Main thread only.
class Mouse {
public:
    Mouse() = delete;

    static bool supportsCursor();
    static void setSupportsCursor(bool supportsCursor);
    static void hide();
    static void show();
    static bool isHidden();

    // The runtime's cursor names: "auto" (the arrow: nothing here asks for
    // another), "arrow", "button" and "hand" (the pointing hand), "ibeam".
    // Another name throws rt::ArgumentError. Without SDL video (no window,
    // headless tests) only the name is kept.
    static const std::string& cursor();
    static void setCursor(std::string_view name);

    // Back to a visible cursor, "auto" and cursor support (tests).
    static void reset();
};

} // namespace rt
