#pragma once

#include <atomic>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt {

// The settings of the program. Each key's value comes from the first layer
// that has it:
//   1. set() (tests),
//   2. command-line flags: --key=value, or --key alone for true,
//   3. the environment: VEX_ plus the key in upper snake case
//      (serverUrl -> VEX_SERVER_URL),
//   4. the JSON settings file named by --config=<path> or VEX_CONFIG (a
//      missing file is fine; a malformed one is an error),
//   5. the default given to define().
// Keys nobody defined are kept (layers above may define them later) and read
// like any other. Values are kept as text and converted by the getters; a
// value that does not convert is logged and the default is used.
//
// A key's value is worked out once, when it is first read, and kept until a
// change through this class (set, unset, define, load, reset); the
// environment is read then too, so a variable changed later in the process
// is seen only after such a change. generation() counts the changes, so a
// hot reader may keep its own converted value while the count stays.
//
// A secret key (built-in keys and tokens) is never printed: dump() and
// displayValue() show "<hidden>" instead. Undefined keys whose name ends in
// Key, Token, Secret or Password are treated as secret too.
//
// Changes on the main thread only; reads may come from any thread.
class Config {
public:
    enum class Secrecy { Public, Secret };
    enum class Source { None, Default, File, Environment, Flag, Override };
    // Where a setting is listed in a program's help.
    enum class Group { Play, WindowAndSound, Server, ContentAndStorage, Debugging, Other };
    // Computes a default from other settings when it is read.
    using DefaultFunction = std::function<std::string(const Config& config)>;

    struct LoadResult {
        // Empty on success; otherwise says which file and what is wrong.
        std::string error;
        bool ok() const { return error.empty(); }
        explicit operator bool() const { return ok(); }
    };

    static Config& instance();

    Config();

    // Reads flags, then the settings file they or the environment name. Each
    // call replaces the flags and file read by the previous one.
    [[nodiscard]] LoadResult load(int argc, const char* const* argv);
    // Back to the built-in keys and defaults with no file, flags or overrides.
    void reset();

    // Adds a key with its default, or replaces the default of a known key.
    void define(const std::string& key, std::string defaultValue, Secrecy secrecy = Secrecy::Public);
    void define(const std::string& key, const char* defaultValue, Secrecy secrecy = Secrecy::Public) {
        define(key, std::string(defaultValue), secrecy);
    }
    void define(const std::string& key, DefaultFunction defaultValue, Secrecy secrecy = Secrecy::Public);
    template <typename T>
    requires std::is_arithmetic_v<T>
    void define(const std::string& key, T defaultValue, Secrecy secrecy = Secrecy::Public) {
        define(key, toText(defaultValue), secrecy);
    }

    // The help's one line on a key, kept apart from its default so that a key
    // may be described before the code that reads it defines it.
    void describe(const std::string& key, Group group, std::string text);
    // "" for a key nobody described.
    std::string description(const std::string& key) const;
    // Group::Other for a key nobody described.
    Group group(const std::string& key) const;
    static const char* groupName(Group group);

    // Overrides every layer (tests).
    void set(const std::string& key, std::string value);
    void set(const std::string& key, const char* value) { set(key, std::string(value)); }
    template <typename T>
    requires std::is_arithmetic_v<T>
    void set(const std::string& key, T value) { set(key, toText(value)); }
    // Drops an override made by set().
    void unset(const std::string& key);

    bool has(const std::string& key) const;
    // Some define() gave the key a default.
    bool isDefined(const std::string& key) const { return m_Definitions.count(key) != 0; }
    // The keys given as command-line flags, sorted.
    std::vector<std::string> flagKeys() const;
    // The keys define() gave a default, sorted.
    std::vector<std::string> definedKeys() const;
    Source source(const std::string& key) const;
    bool isSecret(const std::string& key) const;

    // "" for a key that no layer has.
    std::string getString(const std::string& key) const;
    int32_t getInt(const std::string& key) const;
    // Accepts decimal and 0x-prefixed hexadecimal text.
    uint32_t getUint(const std::string& key) const;
    // true, false, 1, 0, yes, no, on, off (any case).
    bool getBool(const std::string& key) const;
    double getDouble(const std::string& key) const;

    // The value for printing: "<hidden>" for a secret key.
    std::string displayValue(const std::string& key) const;
    // Every key, sorted, one "key = value (source)" line each; secrets hidden.
    std::string dump() const;
    // Arguments that are not flags, in order (argv[0] excluded).
    const std::vector<std::string>& arguments() const { return m_Arguments; }

    // serverUrl -> VEX_SERVER_URL
    static std::string environmentName(std::string_view key);

    // Grows with every change of a layer; a value read at one count holds
    // while the count stays.
    uint64_t generation() const { return m_Generation.load(std::memory_order_acquire); }

private:
    struct About {
        Group group = Group::Other;
        std::string text;
    };
    struct Definition {
        std::string value;
        DefaultFunction compute;
        Secrecy secrecy = Secrecy::Public;
    };

    template <typename T> static std::string toText(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else {
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string(buffer, result.ptr);
        }
    }

    void defineBuiltIns();
    struct Found {
        std::optional<std::string> value;
        Source source = Source::None;
    };

    std::optional<std::string> lookup(const std::string& key, Source* source) const;
    Found find(const std::string& key) const;
    void changed();
    std::optional<std::string> defaultValue(const std::string& key) const;
    void reportInvalid(const std::string& key, const std::string& value, const char* expected) const;

    std::map<std::string, Definition> m_Definitions;
    std::map<std::string, About> m_About;
    std::map<std::string, std::string> m_File;
    std::map<std::string, std::string> m_Flags;
    std::map<std::string, std::string> m_Overrides;
    std::vector<std::string> m_Arguments;
    // What lookup found for each key read since the last change.
    mutable std::map<std::string, Found, std::less<>> m_Found;
    mutable std::mutex m_FoundMutex;
    std::atomic<uint64_t> m_Generation{0};
};

} // namespace rt
