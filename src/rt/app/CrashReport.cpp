/*
 * Saves the process's actions for five fatal signals, puts one handler in their place and keeps
 * what that handler prints in a single static CrashState. install fills the state first and hooks
 * the signals after, then registers noteMode as a pump hook that refreshes the mode text. On a
 * crash, onCrashSignal gives the old actions back, writes to stderr and to the log descriptor if
 * one is open, and raises the signal again. uninstall undoes the same steps, signals first and
 * descriptor last.
 */
#include "rt/app/CrashReport.h"

#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/app/ScopedHook.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace rt {

namespace {

// CrashState::previous runs parallel to this list: previous[i] holds the saved action of
// kSignals[i], so all loops must share its order.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kStackFrames = 32;
constexpr std::size_t kModeSize = 96;
// Room for the handler itself when the crash is a stack overflow.
constexpr std::size_t kAltStackSize = 64 * 1024;

// Only what the handler reads: filled before any crash, never freed while installed.
struct CrashState {
    // True while previous holds the saved actions; it keeps a second install from saving over
    // them.
    bool installed = false;
    struct sigaction previous[kSignalCount] {};
    // -1 means no log file, and the handler then writes to stderr alone.
    int logFd = -1;
    char program[64] = "program";
    char logPath[4096] = "";
    // Two mode buffers: the frame writes the one the handler does not read.
    char modes[2][kModeSize] = {};
    // Index, 0 or 1, of the mode buffer that is complete and may be read.
    std::atomic<int> shownMode{0};
};

CrashState& crashState() {
    static CrashState s_State;
    return s_State;
}

CrashReport::ModeHook& modeHook() {
    static CrashReport::ModeHook s_Hook;
    return s_Hook;
}

ScopedHook& frameHook() {
    static ScopedHook s_Hook;
    return s_Hook;
}

// Static storage, because uninstall leaves the alternate stack registered and the memory has to
// outlive it.
alignas(16) char s_AltStack[kAltStackSize];

// Cuts text that does not fit and always ends it with a zero: a 70-character name in program[64]
// keeps its first 63 characters. size must be at least 1, or size - 1 wraps around.
void copyText(char* to, std::size_t size, std::string_view text) {
    const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

// ---- async-signal-safe writing ----

void writeAll(int fd, const char* text, std::size_t length) {
    // write may take only part of the bytes, so the loop goes on with the rest. An error or a zero
    // result gives up, since a handler has nobody to report to.
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

// Fills the buffer from its end, as digits come out lowest first: 11 puts '1' at index 15 and '1'
// at 14, then writes two bytes from 14. Negating as unsigned keeps the lowest int from
// overflowing.
void writeNumber(int fd, int number) {
    char digits[16];
    std::size_t at = sizeof digits;
    unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && at > 1);
    if (number < 0)
        digits[--at] = '-';
    writeAll(fd, digits + at, sizeof digits - at);
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "a signal";
    }
}

extern "C" void onCrashSignal(int signal) {
    CrashState& state = crashState();
    // The previous actions first: a fault inside this handler, or the abort
    // of a sanitizer's report after it, then ends the run without a second report.
    for (std::size_t index = 0; index < kSignalCount; ++index)
        sigaction(kSignals[index], &state.previous[index], nullptr);
    // The saved actions are already back, so a later uninstall must not restore them again.
    state.installed = false;
    writeText(STDERR_FILENO, state.program);
    writeText(STDERR_FILENO, ": crashed (signal ");
    writeNumber(STDERR_FILENO, signal);
    if (state.logFd >= 0) {
        writeText(STDERR_FILENO, "); see ");
        writeText(STDERR_FILENO, state.logPath);
        writeText(STDERR_FILENO, "\n");
    } else {
        writeText(STDERR_FILENO, ")\n");
    }
    if (state.logFd >= 0) {
        const int fd = state.logFd;
        writeText(fd, "CRASH ");
        writeText(fd, state.program);
        writeText(fd, ": crashed (signal ");
        writeNumber(fd, signal);
        writeText(fd, ", ");
        writeText(fd, signalName(signal));
        writeText(fd, ")\nCRASH top of the stack:\n");
        void* frames[kStackFrames];
        const int count = backtrace(frames, kStackFrames);
        // Writes straight to the descriptor; backtrace_symbols would allocate, and the heap may be
        // what broke.
        backtrace_symbols_fd(frames, count, fd);
        writeText(fd, "CRASH last game mode: ");
        writeText(fd, state.modes[state.shownMode.load() & 1]);
        writeText(fd, "\n");
    }
    // Blocked while this handler runs: the previous action takes it on return
    // (a fault's instruction would fault again there as well).
    raise(signal);
}

void closeLog(CrashState& state) {
    if (state.logFd >= 0)
        ::close(state.logFd);
    state.logFd = -1;
    state.logPath[0] = '\0';
}

// Closes the earlier descriptor first, so a repeated install does not leak it. The descriptor is
// separate from Log's own stream, which the handler could not use.
void openLog(CrashState& state) {
    closeLog(state);
    if (!Log::isFileOutputEnabled())
        return;
    const std::filesystem::path path = Log::filePath();
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    // O_APPEND puts the report after whatever Log has written by then, and O_CLOEXEC keeps the
    // descriptor out of programs started with exec.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::warning("CrashReport", "cannot open " + path.string() + "; a crash will not be written there");
        return;
    }
    state.logFd = fd;
    copyText(state.logPath, sizeof state.logPath, path.string());
}

} // namespace

void CrashReport::install(std::string_view program, ModeHook mode) {
    CrashState& state = crashState();
    copyText(state.program, sizeof state.program, program);
    modeHook() = std::move(mode);
    openLog(state);
    noteMode();
    // backtrace loads its unwinder on first use, which is not safe in a handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    stack_t current{};
    // Registers a stack only where none is set, so one already provided, for instance by a
    // sanitizer, stays in use. Alternate stacks are per thread: this one serves the thread that
    // calls install.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t own{};
        own.ss_sp = s_AltStack;
        own.ss_size = sizeof s_AltStack;
        sigaltstack(&own, nullptr);
    }
    // On a repeated install the current action is onCrashSignal itself. Saving that as previous
    // would make the raise at the handler's end come back to it instead of ending the run.
    if (!state.installed) {
        struct sigaction action {};
        action.sa_handler = onCrashSignal;
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (std::size_t index = 0; index < kSignalCount; ++index)
            sigaction(kSignals[index], &action, &state.previous[index]);
        state.installed = true;
    }
    Application& application = Application::instance();
    frameHook() = ScopedHook(application, application.addPumpHook(&CrashReport::noteMode, -1000));
}

void CrashReport::uninstall() {
    CrashState& state = crashState();
    if (state.installed) {
        // Signals go back before the log closes, so the handler cannot run with a descriptor that
        // is already closed.
        for (std::size_t index = 0; index < kSignalCount; ++index)
            sigaction(kSignals[index], &state.previous[index], nullptr);
        state.installed = false;
    }
    frameHook().reset();
    modeHook() = nullptr;
    closeLog(state);
}

bool CrashReport::isInstalled() {
    return crashState().installed;
}

void CrashReport::noteMode() {
    CrashState& state = crashState();
    std::string mode;
    if (const ModeHook& hook = modeHook())
        mode = hook();
    if (mode.empty())
        mode = "(none)";
    // Fills the hidden buffer, then publishes it: with shownMode 0 the text goes into modes[1] and
    // only then does shownMode become 1. A crash during the copy still finds the whole previous
    // text in modes[0].
    const int next = 1 - (state.shownMode.load() & 1);
    copyText(state.modes[next], kModeSize, mode);
    state.shownMode.store(next);
}

std::string CrashReport::lastMode() {
    const CrashState& state = crashState();
    return state.modes[state.shownMode.load() & 1];
}

} // namespace rt
