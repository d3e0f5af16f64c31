#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

// What a crash leaves behind. A fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) prints one line on stderr,
//   "<program>: crashed (signal 11); see <log file>",
// and appends to the log file the signal, the top of the stack and, last, the
// game mode of the last frame. The signal's previous action (the default, or
// a sanitizer's report) then runs as before.
//
// A signal handler may only call async-signal-safe functions, so everything
// it writes is ready before the crash: the log file is opened at install, the
// texts are fixed buffers, and the mode is copied from the hook at the start
// of every frame (a pump hook of the application), never asked for in the
// handler.
class CrashReport {
public:
    // The current game mode's name.
    using ModeHook = std::function<std::string()>;

    // Installs the handlers (again: replaces the program name, the hook and
    // the log file). Call it after Log::configure, so the log file is known.
    static void install(std::string_view program, ModeHook mode);
    // Gives the signals their previous actions back and closes the file.
    static void uninstall();
    static bool isInstalled();
    // Takes the mode from the hook now (done before every frame).
    static void noteMode();
    // The mode the handler would write now (tests).
    static std::string lastMode();
};

} // namespace rt
