#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class Event;
}

namespace game {

// The process-wide start-up of the game's document: which device it runs
// on, whether the GPU layer keeps what it needs to rebuild a lost context,
// the foreground and background frame rates, and the text of an uncaught
// error.
class StarDoc {
public:
    static constexpr double kForegroundFrameRate = 30;
    static constexpr double kBackgroundFrameRate = 4;

    struct DeviceSetup {
        // Globals::kDeviceTypePc, kDeviceTypeiOS or kDeviceTypeAndroid.
        uint32_t deviceType = 0;
        // iOS keeps no copies for rebuilding a lost GPU context; elsewhere they are kept.
        bool handleLostContext = true;
        // Phones draw over the full screen rather than the stage's size.
        bool isFullScreen = false;
    };

    StarDoc() = delete;

    // From the runtime's manufacturer text: "iOS" in it, then "Android" in it, decide.
    static DeviceSetup deviceSetup(std::string_view manufacturer);
    // deviceSetup of rt::Capabilities::manufacturer() into Globals::s_DeviceType and
    // Gpu2D's lost-context handling (before the framework instance exists).
    static DeviceSetup detectDevice();

    // "deactivate": the background flag on, 4 frames per second.
    static void onDeactivateHandler(rt::Event& event);
    // "activate": the background flag off, 30 frames per second.
    static void onActivateHandler(rt::Event& event);

    // What the log and the error report say of a thrown value: an rt::Error
    // its message, a newline and the stack; a thrown rt::Value "{<class>} <text>"
    // ("{String} boom"); an rt::ErrorEvent its text; any other exception
    // "{<C++ type>} <what()>".
    static std::string uncaughtErrorText(std::exception_ptr error);
    // The text of the first uncaught error of the process; nullopt for every
    // later one, which nobody reports.
    static std::optional<std::string> onUncaughtError(std::exception_ptr error);

    // Back to the state at process start (tests).
    static void reset() { s_IsUncaughtErrorHandled = false; }

private:
    static inline bool s_IsUncaughtErrorHandled = false;
};

} // namespace game
