#pragma once

namespace rt {

// The runtime's mouse capabilities. A desktop window has a cursor; a test
// may say otherwise to exercise the touch-only paths.
class Mouse {
public:
    Mouse() = delete;

    static bool supportsCursor();
    static void setSupportsCursor(bool supportsCursor);
    static void hide();
    static void show();
    static bool isHidden();
};

} // namespace rt
