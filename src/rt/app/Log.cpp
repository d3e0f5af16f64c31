/*
 * Formats each message once and passes it to stderr, the log file and a replaceable sink, each
 * output with its own condition. All settings and the open stream sit in one static LogState
 * behind one mutex, which the setters, getters and write each take for themselves. configure turns
 * Config's text settings into calls of those setters. The file is opened by the first line that
 * needs it, not by the setting.
 */
#include "rt/app/Log.h"

#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/lang/Num.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

namespace rt {

namespace {

// Every field is read and changed with the mutex held. The mutex is not recursive, so code that
// holds it must not call Log's locking methods.
struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    Log::Sink sink;
    bool isConsoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Debug;
    bool isFileEnabled = false;
    std::filesystem::path filePath;
    std::ofstream file;
};

LogState& state() {
    static LogState s_State;
    return s_State;
}

// With getTimer() at 1234, an Info message "ready" on channel "Net" becomes "[1234] INFO Net:
// ready" and a line break.
std::string formatLine(LogLevel level, std::string_view channel, std::string_view message) {
    std::string line = "[" + std::to_string(getTimer()) + "] ";
    line += Log::levelName(level);
    line += ' ';
    line += channel;
    line += ": ";
    line += message;
    line += '\n';
    return line;
}

// Called with the mutex held.
void writeToFile(LogState& log, const std::string& line) {
    if (!log.isFileEnabled)
        return;
    if (!log.file.is_open()) {
        std::error_code error;
        if (log.filePath.has_parent_path())
            std::filesystem::create_directories(log.filePath.parent_path(), error);
        log.file.open(log.filePath, std::ios::out | std::ios::app);
        if (!log.file.is_open()) {
            // Switching off first makes later lines return at the top, so the note appears once.
            // It goes through fprintf because Log::warning would wait for the mutex this thread
            // already holds.
            log.isFileEnabled = false;
            std::fprintf(stderr, "Log: cannot open %s; file output is off\n", log.filePath.string().c_str());
            return;
        }
    }
    log.file << line;
    // Flushed per line, so lines already logged are with the system if the process dies.
    log.file.flush();
}

} // namespace

// ---- writing -------------------------------------------------------------------

void Log::write(LogLevel level, std::string_view channel, std::string_view message) {
    LogState& log = state();
    Sink sink;
    {
        std::lock_guard lock(log.mutex);
        // Levels compare in declaration order, Debug lowest: at Warning, an Info line stops here
        // and reaches no output, not even the sink.
        if (level < log.level)
            return;
        std::string line = formatLine(level, channel, message);
        if (log.isConsoleEnabled && level >= log.consoleLevel)
            std::fputs(line.c_str(), stderr);
        writeToFile(log, line);
        // The copy stays callable if another thread replaces the sink meanwhile; a replaced sink
        // may therefore still receive a line already under way.
        sink = log.sink;
    }
    // Outside the lock so a sink may log in turn.
    if (sink)
        sink(level, channel, message);
}

// ---- settings ------------------------------------------------------------------

LogLevel Log::level() {
    std::lock_guard lock(state().mutex);
    return state().level;
}

void Log::setLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().level = level;
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    // After the swap the parameter holds the former sink, which is what the caller gets back.
    std::swap(state().sink, sink);
    return sink;
}

void Log::setConsoleOutput(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().isConsoleEnabled = enabled;
}

LogLevel Log::consoleLevel() {
    std::lock_guard lock(state().mutex);
    return state().consoleLevel;
}

void Log::setConsoleLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = level;
}

void Log::setFileOutput(bool enabled, std::filesystem::path path) {
    std::lock_guard lock(state().mutex);
    LogState& log = state();
    // The stream stays open when the same path is set again. Otherwise it closes here, and the
    // next line written opens the new path. Enabling with an empty path counts as off.
    if (log.file.is_open() && (!enabled || path != log.filePath))
        log.file.close();
    log.isFileEnabled = enabled && !path.empty();
    log.filePath = std::move(path);
}

bool Log::isFileOutputEnabled() {
    std::lock_guard lock(state().mutex);
    return state().isFileEnabled;
}

std::filesystem::path Log::filePath() {
    std::lock_guard lock(state().mutex);
    return state().filePath;
}

void Log::configure() {
    // Read the settings before taking the lock: Config may log.
    Config& config = Config::instance();
    const std::string levelText = config.getString("logLevel");
    const std::optional<LogLevel> parsed = parseLevel(levelText);
    if (!parsed)
        warning("Log", "unknown logLevel \"" + levelText + "\"; keeping " + levelName(level()));
    const std::string consoleText = config.getString("consoleLogLevel");
    // An empty text means Debug, the lowest level, so the console filters nothing further. It is
    // handled apart from parseLevel, which would report it as unknown.
    const std::optional<LogLevel> console =
        consoleText.empty() ? std::optional<LogLevel>(LogLevel::Debug) : parseLevel(consoleText);
    if (!console)
        warning("Log", "unknown consoleLogLevel \"" + consoleText + "\"; keeping " + levelName(consoleLevel()));
    std::filesystem::path path = config.getString("logFile");
    const std::filesystem::path storage = config.getString("storageDir");
    // With storageDir "data", an empty logFile gives "data/log.txt" and "a.log" gives
    // "data/a.log"; an absolute path is kept as it is.
    if (path.empty())
        path = storage / "log.txt";
    else if (path.is_relative())
        path = storage / path;
    // Applied only after both texts are parsed, so the warnings above still go out under the
    // earlier levels and file setting. A text that did not parse leaves its level unchanged.
    if (parsed)
        setLevel(*parsed);
    if (console)
        setConsoleLevel(*console);
    setFileOutput(true, std::move(path));
}

// Assigns the fields directly, since the setters would lock the mutex again.
void Log::reset() {
    std::lock_guard lock(state().mutex);
    LogState& log = state();
    log.level = LogLevel::Info;
    log.sink = nullptr;
    log.isConsoleEnabled = true;
    log.consoleLevel = LogLevel::Debug;
    log.isFileEnabled = false;
    log.filePath.clear();
    if (log.file.is_open())
        log.file.close();
}

// ---- names ---------------------------------------------------------------------

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "DEBUG";
    case LogLevel::Info:
        return "INFO";
    case LogLevel::Warning:
        return "WARNING";
    case LogLevel::Error:
        return "ERROR";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

// Lowers ASCII letters by hand, independent of the locale: "Warn" becomes "warn" and gives
// Warning. Spaces are not trimmed, and an empty name gives nullopt.
std::optional<LogLevel> Log::parseLevel(std::string_view name) {
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "debug")
        return LogLevel::Debug;
    if (lower == "info")
        return LogLevel::Info;
    if (lower == "warning" || lower == "warn")
        return LogLevel::Warning;
    if (lower == "error")
        return LogLevel::Error;
    return std::nullopt;
}

// ---- trace ---------------------------------------------------------------------

namespace detail {

void appendTraceArgument(std::string& out, std::string_view text) {
    out += text;
}

void appendTraceArgument(std::string& out, double number) {
    out += num::toString(number);
}

} // namespace detail

} // namespace rt
