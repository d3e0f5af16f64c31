/*
 * Checks how rt::Config settles one value per key from built-in defaults, a JSON settings file,
 * VEX_ environment variables, command-line flags and set() calls, where a later layer wins over an
 * earlier one. Tests that depend on the environment pin the variables they care about with
 * ScopedEnvironment before they build a Config, because the process running the tests may already
 * have them set. loadWith() then stands in for program start by passing flags through load(). The
 * remaining tests cover what surrounds the lookup: cached reads, descriptions, number parsing,
 * load errors and the hiding of secrets.
 */
#include "rt/app/Config.h"
#include "rt/app/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using rt::Config;

// Sets an environment variable for the scope and restores the old value.
class ScopedEnvironment {
public:
    // A null value removes the variable for the scope, which is how a test makes sure that a
    // default or a file value is not overridden from outside.
    ScopedEnvironment(const char* name, const char* value) : m_Name(name) {
        // The old text is copied before the variable changes, since the pointer from getenv may no
        // longer be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name))
            m_Old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Scopes in one block end in reverse order, so nested overrides of one variable unwind to the
    // outermost value.
    ~ScopedEnvironment() {
        if (m_Old)
            setenv(m_Name.c_str(), m_Old->c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    // Empty means the variable did not exist, which differs from existing with empty text: the
    // first is restored by unsetenv, the second by setenv.
    std::optional<std::string> m_Old;
};

// The flags are taken by value and stay alive through load(), because argv holds only pointers
// into them. "client" fills the program-name slot, so the real flags start at index 1.
Config::LoadResult loadWith(Config& config, std::vector<std::string> flags) {
    std::vector<const char*> argv{"client"};
    for (const std::string& flag : flags)
        argv.push_back(flag.c_str());
    return config.load(static_cast<int>(argv.size()), argv.data());
}

// The URLs are computed from serverPort when read, not fixed at construction: after the port is
// set to 8080, serverUrl and cdnUrl both carry 8080.
TEST(Config, BuiltInDefaultsDeriveUrlsFromTheServerPort) {
    ScopedEnvironment noPort("VEX_SERVER_PORT", nullptr);
    ScopedEnvironment noUrl("VEX_SERVER_URL", nullptr);
    Config config;
    EXPECT_EQ(config.getInt("serverPort"), 47615);
    EXPECT_EQ(config.getString("serverUrl"), "http://127.0.0.1:47615/");
    config.set("serverPort", 8080);
    EXPECT_EQ(config.getString("serverUrl"), "http://127.0.0.1:8080/");
    EXPECT_EQ(config.getString("cdnUrl"), "http://127.0.0.1:8080/cdn/");
    // 0xEDB88320 is larger than a signed 32-bit int can hold, so this key has to be read with
    // getUint.
    EXPECT_EQ(config.getUint("checksumStart"), 0xEDB88320u);
    EXPECT_EQ(config.getUint("projectId"), 1234567890u);
    EXPECT_EQ(config.getInt("windowWidth"), 1024);
    EXPECT_EQ(config.getInt("windowHeight"), 768);
    EXPECT_FALSE(config.getBool("headless"));
    EXPECT_EQ(config.getString("language"), "en");
}

// The help lists every built-in key under a group with its line; a key may be
// described before its code defines it, and reset() keeps only the built-ins'.
TEST(Config, EveryBuiltInKeyIsDescribedAndResetKeepsOnlyTheirLines) {
    Config config;
    for (const std::string& key : config.definedKeys()) {
        EXPECT_FALSE(config.description(key).empty()) << key;
        EXPECT_NE(config.group(key), Config::Group::Other) << key;
    }
    EXPECT_FALSE(config.description("config").empty());
    EXPECT_TRUE(config.description("lateKey").empty());
    EXPECT_EQ(config.group("lateKey"), Config::Group::Other);
    // Describing a key gives it a line and a group but no value, so isDefined() stays false
    // afterwards.
    config.describe("lateKey", Config::Group::Play, "a key its code defines when first read");
    EXPECT_FALSE(config.isDefined("lateKey"));
    EXPECT_EQ(config.description("lateKey"), "a key its code defines when first read");
    EXPECT_EQ(config.group("lateKey"), Config::Group::Play);
    config.reset();
    EXPECT_TRUE(config.description("lateKey").empty());
    EXPECT_FALSE(config.description("serverPort").empty());
    EXPECT_STREQ(Config::groupName(Config::Group::Debugging), "Debugging and tests");
}

// The folder is XDG_DATA_HOME with "/vexmoor" appended. VEX_STORAGE_DIR is cleared because it
// would set the key directly and hide the derived path.
TEST(Config, StorageDirFollowsXdgDataHome) {
    ScopedEnvironment dataHome("XDG_DATA_HOME", "/data/home");
    ScopedEnvironment noStorage("VEX_STORAGE_DIR", nullptr);
    EXPECT_EQ(Config().getString("storageDir"), "/data/home/vexmoor");
}

// windowWidth appears in three layers: 800 in the file, 900 in the environment and 1000 as a flag,
// so the flag wins. language stops at the environment's "fr", and headless is given only by the
// file, so its source stays File.
TEST(Config, LaterLayersOverrideEarlierOnes) {
    vex::test::TempDir folder;
    const std::string file =
        folder
            .write("settings.json",
                   R"({"language": "de", "windowWidth": 800, "headless": true, "extra": [1, 2]})")
            .string();
    ScopedEnvironment noConfig("VEX_CONFIG", nullptr);
    ScopedEnvironment language("VEX_LANGUAGE", "fr");
    ScopedEnvironment width("VEX_WINDOW_WIDTH", "900");
    ScopedEnvironment noHeadless("VEX_HEADLESS", nullptr);
    Config config;
    ASSERT_TRUE(loadWith(config, {"--config=" + file, "--windowWidth=1000", "level-7"}));

    EXPECT_EQ(config.getString("language"), "fr");
    EXPECT_EQ(config.source("language"), Config::Source::Environment);
    EXPECT_EQ(config.getInt("windowWidth"), 1000);
    EXPECT_EQ(config.source("windowWidth"), Config::Source::Flag);
    EXPECT_TRUE(config.getBool("headless"));
    EXPECT_EQ(config.source("headless"), Config::Source::File);
    // A JSON value that is not a plain scalar is kept as compact JSON text, so the space inside
    // "[1, 2]" is gone.
    EXPECT_EQ(config.getString("extra"), "[1,2]");
    EXPECT_EQ(config.arguments(), std::vector<std::string>{"level-7"});
    // A value set in code beats even a flag: 640 replaces the 1000 from the command line.
    config.set("windowWidth", 640);
    EXPECT_EQ(config.getInt("windowWidth"), 640);
}

TEST(Config, SettingsFileNamedByTheEnvironmentIsRead) {
    vex::test::TempDir folder;
    // setenv copies the text, so the path returned by write() need not outlive this statement.
    ScopedEnvironment path("VEX_CONFIG", folder.write("s.json", R"({"frameLimit": 12})").c_str());
    ScopedEnvironment noLimit("VEX_FRAME_LIMIT", nullptr);
    Config config;
    ASSERT_TRUE(loadWith(config, {}));
    EXPECT_EQ(config.getUint("frameLimit"), 12u);
}

// A settings file is optional even when a flag names it: absence counts as success, while a file
// that exists but cannot be used fails the load, as the next test shows.
TEST(Config, MissingSettingsFileIsFine) {
    vex::test::TempDir folder;
    Config config;
    EXPECT_TRUE(loadWith(config, {"--config=" + folder.file("absent.json").string()}));
}

TEST(Config, MalformedSettingsFileIsAClearError) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first text breaks off in the middle of an object and is not JSON at all. The second is
    // valid JSON but an array, so it has no keys to read and needs a different message.
    for (const Case& test : {Case{R"({"language": )", "malformed"}, Case{R"(["en"])", "JSON object"}}) {
        vex::test::TempDir folder;
        const std::string file = folder.write("bad.json", test.text).string();
        Config config;
        const Config::LoadResult result = loadWith(config, {"--config=" + file});
        EXPECT_FALSE(result);
        // The message has to name the file as well as the problem, so a user can tell which file
        // to mend.
        EXPECT_NE(result.error.find(file), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(test.expected), std::string::npos) << result.error;
    }
}

TEST(Config, ScramblingThatCannotWorkIsRefusedWhenTheSettingsLoad) {
    struct Case {
        const char* flag;
        const char* expected;
    };
    // A run must be a whole number from 1 up and a gap a whole number from 0 up. The first case
    // also pins that the message quotes the refused text; the others check only a part of it.
    for (const Case& test : {Case{"--scrambleRun=0", "scrambleRun must be a whole number of at least 1, not \"0\""},
                             Case{"--scrambleRun=-5", "scrambleRun"}, Case{"--scrambleRun=2.5", "scrambleRun"},
                             Case{"--scrambleGap=-1", "scrambleGap must be a whole number of at least 0"}}) {
        Config config;
        const Config::LoadResult result = loadWith(config, {test.flag});
        EXPECT_FALSE(result) << test.flag;
        EXPECT_NE(result.error.find(test.expected), std::string::npos) << result.error;
    }
    // The smallest permitted values, 1 and 0, must still load, which guards against a limit that
    // is off by one.
    Config config;
    EXPECT_TRUE(loadWith(config, {"--scrambleRun=1", "--scrambleGap=0"}));
}

TEST(Config, FlagsAndUnknownKeysAreKept) {
    ScopedEnvironment noConfig("VEX_CONFIG", nullptr);
    Config config;
    // A flag without "=" reads as true. The bare "--" ends the flags and is itself dropped, so
    // "--notAFlag" lands among the plain arguments despite its dashes.
    ASSERT_TRUE(loadWith(config, {"--headless", "--newFeatureUrl=http://x/", "--", "--notAFlag"}));
    EXPECT_TRUE(config.getBool("headless"));
    EXPECT_EQ(config.getString("newFeatureUrl"), "http://x/");
    EXPECT_EQ(config.arguments(), std::vector<std::string>{"--notAFlag"});
    EXPECT_FALSE(config.has("neverMentioned"));
    // A key can be defined after load() by the code that uses it, and its default is then readable
    // at once.
    config.define("newFeatureLimit", 3);
    EXPECT_EQ(config.getInt("newFeatureLimit"), 3);
}

TEST(Config, NumbersAcceptHexAndRejectGarbage) {
    Config config;
    config.set("checksumStart", "0xEDB88320");
    EXPECT_EQ(config.getUint("checksumStart"), 3988292384u);

    std::vector<std::string> warnings;
    // The sink refers to the local vector, so the previous sink has to go back before this test
    // ends. The message arrives as a view and is copied into a string to be kept.
    auto previous = rt::Log::setSink([&](rt::LogLevel level, std::string_view, std::string_view message) {
        if (level == rt::LogLevel::Warning)
            warnings.emplace_back(message);
    });
    config.set("windowWidth", "wide");
    EXPECT_EQ(config.getInt("windowWidth"), 1024);
    // 4294967296 is 2 to the power 32, one past the 32-bit range. It must fall back to the default
    // of 768 instead of wrapping round to 0.
    config.set("windowHeight", "4294967296");
    EXPECT_EQ(config.getInt("windowHeight"), 768);
    rt::Log::setSink(previous);
    // One warning for "wide" and one for the number that is too large: a rejected value falls
    // back, but not silently.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(Config, AValueReadIsKeptUntilTheSettingsChange) {
    ScopedEnvironment noConfig("VEX_CONFIG", nullptr);
    ScopedEnvironment noPort("VEX_SERVER_PORT", nullptr);
    Config config;
    EXPECT_EQ(config.getString("serverUrl"), "http://127.0.0.1:47615/");
    {
        // Read once: the environment changed behind the settings' back is not seen...
        ScopedEnvironment port("VEX_SERVER_PORT", "9000");
        EXPECT_EQ(config.getInt("serverPort"), 47615);
        const uint64_t before = config.generation();
        // ...until the settings change, and then by keys computed from it too.
        config.set("language", "de");
        EXPECT_GT(config.generation(), before);
        EXPECT_EQ(config.getInt("serverPort"), 9000);
        EXPECT_EQ(config.source("serverPort"), Config::Source::Environment);
        EXPECT_EQ(config.getString("serverUrl"), "http://127.0.0.1:9000/");
    }
    struct Case {
        const char* what;
        // ASSERT_TRUE contains a plain return, so it can only be used inside a function returning
        // void. A failure there leaves the lambda, not the whole test.
        std::function<void()> change;
        const char* expected;
        Config::Source source;
    };
    // The cases share one Config and run in this order, each starting from what the last one left.
    // For example, unset only reaches 47615 because it removes the 8080 override set just before,
    // and reset has to drop both the 6000 flag and the 7000 default.
    const Case cases[] = {
        {"set", [&] { config.set("serverPort", 8080); }, "8080", Config::Source::Override},
        {"unset", [&] { config.unset("serverPort"); }, "47615", Config::Source::Default},
        {"define", [&] { config.define("serverPort", 7000); }, "7000", Config::Source::Default},
        {"load", [&] { ASSERT_TRUE(loadWith(config, {"--serverPort=6000"})); }, "6000", Config::Source::Flag},
        {"reset", [&] { config.reset(); }, "47615", Config::Source::Default},
    };
    for (const Case& test : cases) {
        // Reading first puts the old value in the cache, so a change that failed to clear it would
        // show up as a stale value below.
        EXPECT_FALSE(config.getString("serverPort").empty());
        test.change();
        EXPECT_EQ(config.getString("serverPort"), test.expected) << test.what;
        EXPECT_EQ(config.source("serverPort"), test.source) << test.what;
        EXPECT_EQ(config.getString("serverUrl"), std::string("http://127.0.0.1:") + test.expected + "/") << test.what;
    }
    // A key nobody has is remembered as missing, and found once set.
    EXPECT_FALSE(config.has("laterKey"));
    // The text "yes" counts as true for getBool().
    config.set("laterKey", "yes");
    EXPECT_TRUE(config.getBool("laterKey"));
}

// The name is VEX_ plus the key in capitals, with an underscore where a lower-case letter meets a
// capital and before the last capital of a run that starts a new word. So HTTPServer splits before
// "Server", and context3DProfile splits before "Profile" but not between "3" and "D".
TEST(Config, EnvironmentNamesAreUpperSnakeCase) {
    struct Case {
        const char* key;
        const char* expected;
    };
    for (const Case& test :
         {Case{"serverUrl", "VEX_SERVER_URL"}, Case{"cdnUrl", "VEX_CDN_URL"},
          Case{"language", "VEX_LANGUAGE"}, Case{"context3DProfile", "VEX_CONTEXT3D_PROFILE"},
          Case{"HTTPServer", "VEX_HTTP_SERVER"}}) {
        EXPECT_EQ(Config::environmentName(test.key), test.expected);
    }
}

TEST(Config, SecretValuesNeverAppearInTheDump) {
    Config config;
    // Only this key is declared secret. The next two are merely given values, one by set() and one
    // by a flag, and must be hidden all the same.
    config.define("analyticsToken", "built-in-token-123", Config::Secrecy::Secret);
    config.set("signingKey", "signing-secret-456");
    ASSERT_TRUE(loadWith(config, {"--facebookAppSecret=flag-secret-789"}));
    for (const char* key : {"analyticsToken", "signingKey", "facebookAppSecret"}) {
        EXPECT_TRUE(config.isSecret(key)) << key;
        EXPECT_EQ(config.displayValue(key), "<hidden>");
    }
    EXPECT_FALSE(config.isSecret("serverUrl"));
    // Built-in identities of outside services are secret without being set.
    for (const char* key : {"adAppId", "facebookAppId"})
        EXPECT_TRUE(config.isSecret(key)) << key;

    const std::string dump = config.dump();
    for (const char* value : {"built-in-token-123", "signing-secret-456", "flag-secret-789"})
        EXPECT_EQ(dump.find(value), std::string::npos) << value;
    // A dump line has the form key = value (source). A secret loses its value but keeps its
    // source, so the dump still tells where the setting came from.
    EXPECT_NE(dump.find("analyticsToken = <hidden> (default)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("language = "), std::string::npos);
}

} // namespace
