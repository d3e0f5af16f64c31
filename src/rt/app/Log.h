#pragma once

#include <charconv>
#include <concepts>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rt {

enum class LogLevel { Debug, Info, Warning, Error };

// The one logger of the program. Every line carries a level and a channel
// (the class or subsystem that writes it) and goes to stderr, to an optional
// sink, and to the log file once file output is switched on.
//
// Never write keys, tokens, session ids or passwords into a message: nothing
// downstream can tell them apart from ordinary text. Print settings through
// Config::dump or Config::displayValue, which hide secret values.
//
// Thread-safe: network and file threads may log.
class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view channel, std::string_view message)>;

    static void write(LogLevel level, std::string_view channel, std::string_view message);
    static void debug(std::string_view channel, std::string_view message) {
        write(LogLevel::Debug, channel, message);
    }
    static void info(std::string_view channel, std::string_view message) {
        write(LogLevel::Info, channel, message);
    }
    static void warning(std::string_view channel, std::string_view message) {
        write(LogLevel::Warning, channel, message);
    }
    static void error(std::string_view channel, std::string_view message) {
        write(LogLevel::Error, channel, message);
    }

    // Lines below the level are dropped (Info by default). Check before
    // building an expensive message.
    static LogLevel level();
    static void setLevel(LogLevel level);
    static bool isEnabled(LogLevel level) { return level >= Log::level(); }

    // Receives every line that passes the level, besides the other outputs.
    // Returns the sink it replaces; pass that back to restore it.
    static Sink setSink(Sink sink);

    static void setConsoleOutput(bool enabled);
    // The terminal may show less than the file and the sink: lines below this
    // level (Debug by default, so the level above decides alone) skip stderr.
    static LogLevel consoleLevel();
    static void setConsoleLevel(LogLevel level);

    // File output is off until the application switches it on, so libraries
    // and tests never write into a player's storage folder. The file opens at
    // the first line written after that, in append mode; if it cannot be
    // opened, file output switches itself off with one note on stderr.
    static void setFileOutput(bool enabled, std::filesystem::path path);
    static bool isFileOutputEnabled();
    static std::filesystem::path filePath();

    // Applies the settings "logLevel" (debug, info, warning, error),
    // "consoleLogLevel" (the same names; empty: the terminal shows what
    // logLevel lets through) and "logFile" (empty: "log.txt" in "storageDir";
    // relative paths are inside "storageDir") and switches file output on.
    static void configure();

    // Back to the start-up state: level Info, console on at every level, no
    // sink, file closed and off.
    static void reset();

    static const char* levelName(LogLevel level);
    static std::optional<LogLevel> parseLevel(std::string_view name);
};

namespace detail {

void appendTraceArgument(std::string& out, std::string_view text);
void appendTraceArgument(std::string& out, double number);

template <typename T> void appendTraceValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        appendTraceArgument(out, std::string_view(value));
    } else if constexpr (std::is_integral_v<T>) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Numbers read as the language writes them ("1e+21", "NaN").
        appendTraceArgument(out, static_cast<double>(value));
    } else if constexpr (requires { value.toString(); }) {
        out += value.toString();
    } else if constexpr (requires { value->toString(); }) {
        if (value)
            out += value->toString();
        else
            out += "null";
    } else {
        static_assert(sizeof(T) == 0, "trace: argument has no text form");
    }
}

} // namespace detail

// The original's trace: the arguments' text forms joined by spaces, logged at
// Info level on channel "trace".
template <typename... Args> void trace(const Args&... args) {
    std::string line;
    bool isFirst = true;
    (
        [&] {
            if (!isFirst)
                line += ' ';
            isFirst = false;
            detail::appendTraceValue(line, args);
        }(),
        ...);
    Log::info("trace", line);
}

} // namespace rt
