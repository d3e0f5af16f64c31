/*
 * Resolves named settings to text and converts that text on demand. A value comes from the first
 * layer that has the key: override, command-line flag, environment variable, settings file, then
 * default. load() fills the flag and file layers, set() and unset() edit the overrides, and
 * define() supplies fixed or computed defaults. lookup() caches each answer, so whatever alters a
 * layer or a definition has to call changed() afterwards, or stale answers stay in use. The typed
 * reads parse the text anew each time and fall back to the key's default, with a warning, when it
 * does not fit.
 */
#include "rt/app/Config.h"

#include "rt/app/Log.h"
#include "rt/lang/Num.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace rt {

namespace {

// Printed in place of a secret value by both reportInvalid and displayValue.
constexpr const char* kHidden = "<hidden>";

using Group = Config::Group;

// One row of the table below. Rows that leave out the last field are Public, so a key whose value
// must stay out of logs and dumps has to name Secret itself.
struct BuiltInKey {
    const char* key;
    const char* defaultValue;
    Group group;
    // The help's line on the key.
    const char* description;
    Config::Secrecy secrecy = Config::Secrecy::Public;
};

// Keys with a fixed default. Keys whose default depends on the machine or on
// other keys are defined in defineBuiltIns.
const BuiltInKey kBuiltInKeys[] = {
    {"language", "en", Group::Play, "the texts' language: en, de, es, fr, it, pt or ru"},
    {"windowWidth", "1024", Group::WindowAndSound, "the window's width in pixels at start (32 to 8192)"},
    {"windowHeight", "768", Group::WindowAndSound, "the window's height in pixels at start (32 to 8192)"},
    {"headless", "false", Group::WindowAndSound, "no window on screen: an offscreen one of the same size"},
    {"stageColor", "0x1E2838", Group::WindowAndSound, "the colour behind the game's pictures, 0xRRGGBB"},
    {"serverPort", "47615", Group::Server, "the local stand-in server's port, used by serverUrl and cdnUrl"},
    // 0xEDB88320: the value the known class-name hashes imply ("PlayerSaveData"
    // hashes to 1954682401).
    {"checksumStart", "3988292384", Group::Server, "the start value of the server protocol's checksum"},
    {"projectId", "1234567890", Group::Server, "the 32-bit project id sent with every transaction"},
    {"standinGiftsPerPeriod", "12", Group::Server,
     "stand-in server: the players one giver may give gifts to in one gift period"},
    {"standinChatRooms", "6", Group::Server, "stand-in server: the global chat rooms per language"},
    {"standinAdminGiftMax", "1000000", Group::Server,
     "stand-in server: the most lunar or star gems one administrator gift may give"},
    {"standinMaxTitleIndex", "99", Group::Server, "stand-in server: the highest player title index it stores"},
    {"standinChatMessagesPerMinute", "5", Group::Server,
     "stand-in server: the chat messages one player may send a minute"},
    {"standinTournamentTokens", "3", Group::Server,
     "stand-in server: the times each member of a tournament pool may be attacked"},
    {"standinTournamentAttacks", "3", Group::Server,
     "stand-in server: the attacks each member of a tournament pool may charge"},
    {"supportEmail", "support@example.invalid", Group::Server, "the player-support address the texts name"},
    // Shared by the client, contentc and the stand-in server.
    {"scrambleSeed", "1511506142", Group::ContentAndStorage,
     "the key word XORed into each scrambled run of the data and level files"},
    {"scrambleRun", "64", Group::ContentAndStorage, "the length in bytes of each scrambled run (at least 1)"},
    {"scrambleGap", "192", Group::ContentAndStorage, "the plain bytes after each scrambled run"},
    {"logLevel", "info", Group::Debugging, "the least level logged: debug, info, warning or error"},
    {"consoleLogLevel", "", Group::Debugging,
     "what the terminal shows of the log: debug, info, warning or error; empty: as logLevel (the log file keeps every line)"},
    {"logFile", "", Group::Debugging, "the log file, relative to storageDir; empty: log.txt there"},
    {"frameLimit", "0", Group::Debugging, "the frames to run before leaving; 0 runs until quit"},
    {"screenshotPath", "", Group::Debugging, "a PNG file that gets the last frame; empty writes none"},
    {"alertAutoAnswerMs", "500", Group::Debugging,
     "headless runs press an alert's button this many milliseconds after it shows"},
    {"deviceOs", "", Group::Debugging,
     "the operating-system text the device reports; empty: the machine's own (\"Linux <release> "
     "<machine>\")"},
    // Builds that use the outside advertisement, analytics and attribution
    // services set these; empty leaves the client concerned unstarted.
    {"adAppId", "", Group::Server, "the advertisement service's application id", Config::Secrecy::Secret},
    {"adAppSignature", "", Group::Server, "the advertisement service's signature", Config::Secrecy::Secret},
    {"analyticsSecretKey", "", Group::Server, "the analytics service's secret key", Config::Secrecy::Secret},
    {"analyticsGameKey", "", Group::Server, "the analytics service's game key", Config::Secrecy::Secret},
    {"attributionAppToken", "", Group::Server, "the attribution service's app token",
     Config::Secrecy::Secret},
    {"attributionLaunchEventToken", "", Group::Server, "the attribution service's launch event token",
     Config::Secrecy::Secret},
    {"facebookAppId", "", Group::Server, "the Facebook application id; empty: Facebook starts without one",
     Config::Secrecy::Secret},
    // The rate answer opens the review page joined with the store id.
    {"appStoreReviewUrl", "", Group::Server,
     "the store's review page up to the value that takes appStoreId; empty: the rate answer opens nothing"},
    {"appStoreId", "", Group::Server, "the game's id in the platform's app store"},
    {"appStoreUrl", "", Group::Server, "the game's page in the platform's app store; empty opens nothing"},
};

// Linux keeps a link to the running program at /proc/self/exe, so the result does not depend on
// the working directory or on how the program was called. The working directory is the fallback
// when the link can't be read, and an empty text when that fails as well.
std::string executableDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path(error).string();
    return executable.parent_path().string();
}

// Strips blanks, tabs and line ends from both ends. Text made of nothing else comes back empty,
// which the parsers below use as their test for "no value".
std::string trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Changes A to Z only and leaves other bytes as they are, so the result does not vary with the
// locale.
std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the suffix.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A whole number within [minimum, maximum], from decimal, exponent or 0x text.
std::optional<double> parseWhole(const std::string& text, double minimum, double maximum) {
    // Blank text counts as no number, whatever toNumber would make of it.
    if (trimmed(text).empty())
        return std::nullopt;
    const double number = num::toNumber(text);
    // "1e3" passes as 1000, while "12.5" fails because it truncates to 12. Both bounds are allowed
    // values themselves.
    if (!std::isfinite(number) || number != std::trunc(number) || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}

// Case and surrounding blanks do not matter: " Yes " reads as true. Other words, and numbers other
// than 0 and 1, give no value, so the caller can warn instead of guessing.
std::optional<bool> parseBool(const std::string& text) {
    const std::string word = lowered(trimmed(text));
    if (word == "true" || word == "1" || word == "yes" || word == "on")
        return true;
    if (word == "false" || word == "0" || word == "no" || word == "off")
        return false;
    return std::nullopt;
}

std::optional<double> parseNumber(const std::string& text) {
    if (trimmed(text).empty())
        return std::nullopt;
    const double number = num::toNumber(text);
    // Only NaN is refused here; unlike parseWhole, this lets fractions and infinities through.
    if (std::isnan(number))
        return std::nullopt;
    return number;
}

const char* sourceName(Config::Source source) {
    switch (source) {
    case Config::Source::None:
        return "unset";
    case Config::Source::Default:
        return "default";
    case Config::Source::File:
        return "file";
    case Config::Source::Environment:
        return "environment";
    case Config::Source::Flag:
        return "flag";
    case Config::Source::Override:
        return "override";
    }
    return "?";
}

// Turns a value of the settings file into the text a flag would carry, so that the file passes
// through the same parsers as the other layers. Strings lose their quotes, and arrays and objects
// stay as JSON text.
std::string jsonToText(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    // Has to come before the next test, since the library's is_number_integer is true for unsigned
    // numbers as well. 18446744073709551615 would not fit the signed 64-bit type used there.
    if (value.is_number_unsigned())
        return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return std::to_string(value.get<std::int64_t>());
    if (value.is_number_float())
        return num::toString(value.get<double>());
    return value.dump();
}

} // namespace

// ---- set-up --------------------------------------------------------------------

Config& Config::instance() {
    // Built on first use, so the built-in keys are defined before any caller can read a setting.
    static Config s_Config;
    return s_Config;
}

Config::Config() {
    defineBuiltIns();
}

void Config::reset() {
    // The generation is raised, not set back, so a number seen before the reset does not come
    // round again. The cache is emptied once more by each define() that defineBuiltIns makes after
    // the maps are cleared.
    changed();
    m_Definitions.clear();
    m_About.clear();
    m_File.clear();
    m_Flags.clear();
    m_Overrides.clear();
    m_Arguments.clear();
    defineBuiltIns();
}

void Config::defineBuiltIns() {
    for (const BuiltInKey& builtIn : kBuiltInKeys) {
        define(builtIn.key, std::string(builtIn.defaultValue), builtIn.secrecy);
        describe(builtIn.key, builtIn.group, builtIn.description);
    }
    // "config" is described but not defined: load() needs it to find the settings file, before the
    // file layer exists. It therefore has no default and is absent from definedKeys().
    describe("config", Group::ContentAndStorage,
             "a JSON file of settings (also VEX_CONFIG); a missing file is fine");
    describe("serverUrl", Group::Server, "the game server; default: the stand-in on serverPort");
    describe("cdnUrl", Group::Server,
             "the content-delivery bases, comma-separated; default: the stand-in's /cdn/");
    describe("contentDir", Group::ContentAndStorage, "the game content (the target \"content\" builds it)");
    describe("storageDir", Group::ContentAndStorage,
             "the player's files and the log (scripts/play keeps the stand-in's database there too)");
    define("serverUrl", DefaultFunction([](const Config& config) {
               return "http://127.0.0.1:" + config.getString("serverPort") + "/";
           }));
    define("cdnUrl", DefaultFunction([](const Config& config) {
               return "http://127.0.0.1:" + config.getString("serverPort") + "/cdn/";
           }));
    // The installed content sits beside the folder of the executable.
    define("contentDir", DefaultFunction([](const Config&) {
               // An executable in /opt/game/bin gives /opt/game/bin/../content, which is
               // normalised to /opt/game/content. The normalising works on the text alone, so the
               // folder need not exist.
               return (std::filesystem::path(executableDirectory()) / ".." / "content")
                   .lexically_normal()
                   .string();
           }));
    define("storageDir", DefaultFunction([](const Config&) {
               // A variable that is set but empty counts as unset, or the path would begin at the
               // working directory. With neither variable usable, the result is a folder relative
               // to the working directory.
               if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
                   return (std::filesystem::path(dataHome) / "vexmoor").string();
               if (const char* home = std::getenv("HOME"); home && *home)
                   return (std::filesystem::path(home) / ".local" / "share" / "vexmoor").string();
               return std::string("vexmoor-data");
           }));
}

Config::LoadResult Config::load(int argc, const char* const* argv) {
    // The reading sits in a lambda that is called at once, so that each of its early returns still
    // reaches changed() below. Flags, file values and arguments of an earlier load are dropped
    // first; overrides stay.
    const LoadResult read = [&]() -> LoadResult {
        m_Flags.clear();
        m_File.clear();
        m_Arguments.clear();
        bool areFlagsOver = false;
        // Starts at 1 because argv[0] is the program's name.
        for (int index = 1; index < argc; ++index) {
            const std::string_view argument = argv[index] ? argv[index] : "";
            // Text without a leading "--" is a plain argument, as are a single "-" and an empty
            // string. A bare "--" ends the flags, so a later "--headless" is kept as an argument.
            if (areFlagsOver || argument.size() <= 2 || argument.substr(0, 2) != "--") {
                if (argument == "--")
                    areFlagsOver = true;
                else
                    m_Arguments.emplace_back(argument);
                continue;
            }
            const std::string_view body = argument.substr(2);
            const std::size_t equals = body.find('=');
            // A flag's value must be joined with "=". "--headless" alone stores "true", and
            // "--windowWidth 800" would store "true" for windowWidth and leave 800 as a plain
            // argument. Only the first "=" splits, so "--a=b=c" gives a the value "b=c". When a
            // flag is repeated, the last one wins.
            if (equals == std::string_view::npos)
                m_Flags[std::string(body)] = "true";
            else if (equals > 0)
                m_Flags[std::string(body.substr(0, equals))] = std::string(body.substr(equals + 1));
            else
                m_Arguments.emplace_back(argument);
        }

        std::string path;
        // The flag beats the variable even when its value is empty, so "--config=" runs without a
        // settings file although VEX_CONFIG names one.
        if (auto flag = m_Flags.find("config"); flag != m_Flags.end())
            path = flag->second;
        else if (const char* variable = std::getenv("VEX_CONFIG"))
            path = variable;
        if (path.empty())
            return {};

        std::error_code error;
        // The form with an error code reports a failed check as "not there" and does not throw.
        if (!std::filesystem::exists(path, error)) {
            Log::info("Config", "no settings file at " + path + "; defaults apply");
            return {};
        }
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return {"Config: cannot read settings file " + path};
        std::stringstream text;
        text << file.rdbuf();

        nlohmann::json document;
        try {
            // An existing but empty file is not valid JSON and ends up in the catch below, unlike
            // a missing file, which is accepted.
            document = nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::parse_error& parseError) {
            return {"Config: settings file " + path + " is malformed: " + parseError.what()};
        }
        if (!document.is_object())
            return {"Config: settings file " + path + " must hold a JSON object of settings"};
        for (const auto& [key, value] : document.items()) {
            // A null leaves the key out of the file layer, so its default applies as if the line
            // were not there.
            if (!value.is_null())
                m_File[key] = jsonToText(value);
        }
        return {};
    }();
    // Needed after a failed read too: the flags were already replaced by then, and cached answers
    // may rest on the old ones.
    changed();
    if (!read)
        return read;
    // Settings that would only fail deep inside start-up are refused here.
    struct WholeSetting {
        const char* key;
        double minimum;
    };
    // Read through getString, so a bad value is refused whichever layer it comes from. A
    // scrambleRun of 0 stops the load, while a scrambleGap of 0 is accepted. Values given to set()
    // later do not pass this check.
    for (const WholeSetting& setting : {WholeSetting{"scrambleRun", 1}, WholeSetting{"scrambleGap", 0}}) {
        const std::string text = getString(setting.key);
        if (!parseWhole(text, setting.minimum, 2147483647.0))
            return {"Config: " + std::string(setting.key) + " must be a whole number of at least " +
                    num::toString(setting.minimum) + ", not \"" + text + "\""};
    }
    return {};
}

// ---- keys ----------------------------------------------------------------------

void Config::define(const std::string& key, std::string defaultValue, Secrecy secrecy) {
    // Replaces an earlier definition of the key as a whole. The function is left null here because
    // defaultValue() prefers a function to the fixed text whenever there is one.
    m_Definitions[key] = Definition{std::move(defaultValue), nullptr, secrecy};
    changed();
}

void Config::define(const std::string& key, DefaultFunction defaultValue, Secrecy secrecy) {
    m_Definitions[key] = Definition{{}, std::move(defaultValue), secrecy};
    changed();
}

void Config::describe(const std::string& key, Group group, std::string text) {
    // No changed() here, as groups and texts have no effect on values.
    m_About[key] = About{group, std::move(text)};
}

std::string Config::description(const std::string& key) const {
    const auto about = m_About.find(key);
    return about == m_About.end() ? std::string() : about->second.text;
}

Config::Group Config::group(const std::string& key) const {
    // A key without a description lands in the group Other, and its text reads as empty.
    const auto about = m_About.find(key);
    return about == m_About.end() ? Group::Other : about->second.group;
}

const char* Config::groupName(Group group) {
    switch (group) {
    case Group::Play:
        return "Play";
    case Group::WindowAndSound:
        return "Window and sound";
    case Group::Server:
        return "Server";
    case Group::ContentAndStorage:
        return "Content and storage";
    case Group::Debugging:
        return "Debugging and tests";
    case Group::Other:
        return "Other";
    }
    return "Other";
}

void Config::set(const std::string& key, std::string value) {
    // Overrides outrank the other layers, flags included, until unset() takes them away.
    m_Overrides[key] = std::move(value);
    changed();
}

void Config::unset(const std::string& key) {
    // The key falls back to the next layer that has it, not necessarily to its default.
    m_Overrides.erase(key);
    changed();
}

void Config::changed() {
    {
        // The whole cache goes, not one key, because a computed default may rest on the key that
        // changed: a new serverPort alters serverUrl and cdnUrl too. The mutex guards the cache
        // alone; find() reads the layer maps without it, so they must not be altered while another
        // thread looks up a setting.
        const std::lock_guard lock(m_FoundMutex);
        m_Found.clear();
    }
    // Raised after the cache is emptied, so a thread that sees the new number through an acquiring
    // load does not find the old answers.
    m_Generation.fetch_add(1, std::memory_order_acq_rel);
}

bool Config::has(const std::string& key) const {
    // True for a key whose value is empty, such as logFile with its default; false only when no
    // layer and no definition has the key.
    return lookup(key, nullptr).has_value();
}

Config::Source Config::source(const std::string& key) const {
    Source found = Source::None;
    lookup(key, &found);
    return found;
}

bool Config::isSecret(const std::string& key) const {
    // A definition decides alone, whatever the key is called. The name is the test for undefined
    // keys, which may come from a flag or the file: "myApiToken" ends in "token" and is hidden.
    if (auto definition = m_Definitions.find(key); definition != m_Definitions.end())
        return definition->second.secrecy == Secrecy::Secret;
    const std::string name = lowered(key);
    return endsWith(name, "key") || endsWith(name, "token") || endsWith(name, "secret") ||
           endsWith(name, "password");
}

// Builds the variable's name from the key: windowWidth becomes VEX_WINDOW_WIDTH and cdnUrl becomes
// VEX_CDN_URL. Digits and signs are copied and start no new word, so level2Max becomes
// VEX_LEVEL2MAX.
std::string Config::environmentName(std::string_view key) {
    const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    std::string name = "VEX_";
    for (std::size_t index = 0; index < key.size(); ++index) {
        const char c = key[index];
        // The first letter is left out because the prefix already ends in an underscore.
        if (isUpper(c) && index > 0) {
            // A word starts at an upper-case letter after a lower-case one, or
            // at the last capital of an acronym ("HTTPServer" -> HTTP_SERVER).
            const char previous = key[index - 1];
            const bool isNextLower = index + 1 < key.size() && isLower(key[index + 1]);
            if (isLower(previous) || (isUpper(previous) && isNextLower))
                name += '_';
        }
        name += isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name;
}

// Answers from the cache or works the value out and stores it. Keys found nowhere are cached as
// well, so a variable added to the environment later goes unnoticed until the next changed().
std::optional<std::string> Config::lookup(const std::string& key, Source* source) const {
    {
        const std::lock_guard lock(m_FoundMutex);
        if (auto known = m_Found.find(key); known != m_Found.end()) {
            if (source)
                *source = known->second.source;
            return known->second.value;
        }
    }
    // Worked out unlocked: a computed default reads other keys.
    Found found = find(key);
    if (source)
        *source = found.source;
    // The lock was free in between, so another thread may have stored the key already; try_emplace
    // then keeps that entry and returns it.
    const std::lock_guard lock(m_FoundMutex);
    return m_Found.try_emplace(key, std::move(found)).first->second.value;
}

// The order of these tests is the order of precedence. A value that is present but empty still
// wins: "--logFile=" hides a logFile from the environment or the file.
Config::Found Config::find(const std::string& key) const {
    if (auto value = m_Overrides.find(key); value != m_Overrides.end())
        return {value->second, Source::Override};
    if (auto value = m_Flags.find(key); value != m_Flags.end())
        return {value->second, Source::Flag};
    if (const char* value = std::getenv(environmentName(key).c_str()))
        return {std::string(value), Source::Environment};
    if (auto value = m_File.find(key); value != m_File.end())
        return {value->second, Source::File};
    if (auto value = defaultValue(key))
        return {std::move(*value), Source::Default};
    return {};
}

// Passes over the higher layers for this key, which is what the typed reads need after a bad
// value. A computed default still reads the keys it is built from through all layers.
std::optional<std::string> Config::defaultValue(const std::string& key) const {
    auto definition = m_Definitions.find(key);
    if (definition == m_Definitions.end())
        return std::nullopt;
    if (definition->second.compute)
        return definition->second.compute(*this);
    return definition->second.value;
}

// ---- typed reads ---------------------------------------------------------------

std::string Config::getString(const std::string& key) const {
    // Unknown keys read as empty text, so use has() to tell them from keys set to nothing.
    return lookup(key, nullptr).value_or(std::string());
}

int32_t Config::getInt(const std::string& key) const {
    constexpr double kMinimum = -2147483648.0;
    constexpr double kMaximum = 2147483647.0;
    const std::string text = getString(key);
    if (auto value = parseWhole(text, kMinimum, kMaximum))
        return num::toInt32(*value);
    reportInvalid(key, text, "a 32-bit integer");
    // A bad value falls back to the default, not to the next layer: with "--windowWidth=wide" the
    // result is 1024 even if the file holds a good width. If the default does not parse either,
    // the result is 0.
    return num::toInt32(parseWhole(defaultValue(key).value_or(""), kMinimum, kMaximum).value_or(0));
}

uint32_t Config::getUint(const std::string& key) const {
    // Values above 2147483647 need this read: checksumStart's 3988292384 fits here, whereas getInt
    // would warn and return 0. Negative numbers are refused and not wrapped.
    constexpr double kMaximum = 4294967295.0;
    const std::string text = getString(key);
    if (auto value = parseWhole(text, 0, kMaximum))
        return num::toUint32(*value);
    reportInvalid(key, text, "an unsigned 32-bit integer");
    return num::toUint32(parseWhole(defaultValue(key).value_or(""), 0, kMaximum).value_or(0));
}

bool Config::getBool(const std::string& key) const {
    const std::string text = getString(key);
    if (auto value = parseBool(text))
        return *value;
    // A word such as "maybe" is reported and replaced by the default, and by false if there is no
    // usable default.
    reportInvalid(key, text, "a boolean");
    return parseBool(defaultValue(key).value_or("")).value_or(false);
}

double Config::getDouble(const std::string& key) const {
    const std::string text = getString(key);
    if (auto value = parseNumber(text))
        return *value;
    reportInvalid(key, text, "a number");
    // Same fallback as the whole-number reads: the default, then 0.
    return parseNumber(defaultValue(key).value_or("")).value_or(0);
}

void Config::reportInvalid(const std::string& key, const std::string& value, const char* expected) const {
    if (!has(key))
        return; // an unknown key reads as its type's zero without a fuss
    // The text is quoted so that an empty or blank value can be seen in the log. A typical line
    // reads: windowWidth = "wide" (flag) is not a 32-bit integer; using the default. Only the text
    // is cached, so each further read of the bad value warns again.
    const std::string shown = isSecret(key) ? std::string(kHidden) : "\"" + value + "\"";
    Log::warning("Config", key + " = " + shown + " (" + sourceName(source(key)) + ") is not " + expected +
                               "; using the default");
}

// ---- printing ------------------------------------------------------------------

std::vector<std::string> Config::flagKeys() const {
    // Holds each name given as a flag, including those without a definition, since load() accepts
    // any name.
    std::vector<std::string> keys;
    for (const auto& entry : m_Flags)
        keys.push_back(entry.first);
    return keys;
}

std::vector<std::string> Config::definedKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : m_Definitions)
        keys.push_back(entry.first);
    return keys;
}

std::string Config::displayValue(const std::string& key) const {
    // Hidden even when the value is empty, so the output does not tell whether a secret is filled
    // in.
    if (isSecret(key))
        return kHidden;
    return getString(key);
}

std::string Config::dump() const {
    // The set merges keys found in several layers and sorts them, so each key gets one line. An
    // undefined key that exists only as an environment variable is not listed.
    std::set<std::string> keys;
    for (const auto& entry : m_Definitions)
        keys.insert(entry.first);
    for (const auto* layer : {&m_File, &m_Flags, &m_Overrides}) {
        for (const auto& entry : *layer)
            keys.insert(entry.first);
    }
    std::string text;
    for (const std::string& key : keys) {
        Source from = Source::None;
        // Fetches the source alone; displayValue reads the value separately so that secrets stay
        // hidden. A line looks like: serverPort = 47615 (default).
        lookup(key, &from);
        text += key + " = " + displayValue(key) + " (" + sourceName(from) + ")\n";
    }
    return text;
}

} // namespace rt
