// The readable content sources of the texts and catalogue tables against the
// code that reads them: every tag the code asks for literally has an English
// text, every language has the same tags, and the interface images and
// devices the managers look up are there.

#include "managers/LocalizationManager.h"
#include "managers/UIManager.h"

#include "support/TestData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using managers::LocalizationManager;

// Climbs two levels from the test data folder, which is the base for every src and content path
// below. lexically_normal folds the ".." parts as text only, without asking the disk, so a
// symbolic link on the way is not followed.
std::filesystem::path sourceRoot() {
    return (vex::test::testDataFolder() / ".." / "..").lexically_normal();
}

// Binary mode keeps the bytes as stored. The stream is not checked: a file that cannot be opened
// yields an empty string, which readJson turns into a parse exception and collectLiteralTags into
// no tags.
std::string readContentFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

nlohmann::json readJson(const std::filesystem::path& path) {
    return nlohmann::json::parse(readContentFile(path));
}

// The cast matters because std::isalnum is undefined for negative values, and bytes of UTF-8 text
// are negative where char is signed.
bool isIdentifierCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) || character == '_';
}

// The string literals passed first to msg( or localizedMessage( in a source text.
void collectLiteralTags(std::string_view source, std::set<std::string>& tags) {
    // A plain text scan, with no parsing of C++: calls inside comments count too. For msg("ko")
    // the call is found at 0 and is 4 long, so the opening quote is at 4, the closing one at 7,
    // and the tag is the 2 characters from 5.
    for (const std::string_view call : {"msg(", "localizedMessage("}) {
        for (size_t position = source.find(call); position != std::string_view::npos;
             position = source.find(call, position + 1)) {
            // Skips a match that is the tail of a longer name, such as showmsg(, while obj.msg(
            // still counts.
            if (position > 0 && isIdentifierCharacter(source[position - 1]))
                continue;
            // Whitespace here includes line breaks, so a literal wrapped onto the line after the
            // call is still collected.
            size_t quote = position + call.size();
            while (quote < source.size() && std::isspace(static_cast<unsigned char>(source[quote])))
                ++quote;
            // The first argument is not a literal but a variable or an expression, whose tag
            // cannot be known from the text.
            if (quote >= source.size() || source[quote] != '"')
                continue;
            const size_t close = source.find('"', quote + 1);
            if (close != std::string_view::npos)
                tags.insert(std::string(source.substr(quote + 1, close - quote - 1)));
        }
    }
}

// Keys go through the same getCleanArrayKey that the tag test applies to the tags from the code,
// so both sides are compared in one form. Tags that clean to the same key become one entry. The
// "messages" object must exist, since operator[] on a const json does not create it.
std::set<std::string> cleanKeys(const nlohmann::json& texts) {
    std::set<std::string> keys;
    for (const auto& [tag, text] : texts["messages"].items())
        keys.insert(LocalizationManager::getCleanArrayKey(tag));
    return keys;
}

TEST(ContentTables, EveryLiteralTagInTheCodeHasAnEnglishText) {
    std::set<std::string> tags;
    for (const auto& file : std::filesystem::recursive_directory_iterator(sourceRoot() / "src")) {
        const std::string extension = file.path().extension().string();
        if (extension == ".cpp" || extension == ".h")
            collectLiteralTags(readContentFile(file.path()), tags);
    }
    // Without this known tag as a probe, a scan that matched nothing would leave the loop below
    // with no work and the test would pass.
    ASSERT_TRUE(tags.contains("new_client_required_desc")) << "the scan found no tags";
    const std::set<std::string> english = cleanKeys(readJson(sourceRoot() / "content" / "texts" / "en.json"));
    // The raw tag is printed on failure rather than its cleaned form, so it can be searched for in
    // the sources.
    for (const std::string& tag : tags)
        EXPECT_TRUE(english.contains(LocalizationManager::getCleanArrayKey(tag))) << tag;
}

TEST(ContentTables, EveryLanguageHasTheEnglishTagsWithTexts) {
    const nlohmann::json englishTexts = readJson(sourceRoot() / "content" / "texts" / "en.json");
    const std::set<std::string> english = cleanKeys(englishTexts);
    // The list comes from the manager itself, so adding a code there makes this test demand a
    // matching JSON file.
    for (const std::string_view code : LocalizationManager::kDeviceLanguageCodes) {
        const nlohmann::json texts =
            readJson(sourceRoot() / "content" / "texts" / (std::string(code) + ".json"));
        // Set equality works both ways: a tag absent from a language fails, and so does one that
        // English lacks.
        EXPECT_EQ(cleanKeys(texts), english) << code;
        EXPECT_TRUE(texts["dialogs"].is_object()) << code;
        // Equal keys say nothing about the values, so each text is checked as well; one that is
        // not a string makes get throw and ends the test.
        for (const auto& [tag, text] : texts["messages"].items())
            EXPECT_FALSE(text.get<std::string>().empty()) << code << " " << tag;
    }
}

TEST(ContentTables, EveryInterfaceImageHasAFileAndButtonsADefaultSound) {
    const nlohmann::json ui = readJson(sourceRoot() / "content" / "data" / "ui.json");
    std::set<std::string> names;
    // The items are found through the manager's own key constants, so a renamed key must change in
    // the data too.
    for (const nlohmann::json& asset : ui[managers::UIManager::kDataKeyImageAssetList]["items"]) {
        names.insert(asset["m_Name"].get<std::string>());
        for (const nlohmann::json& file : asset["m_Filenames"]["items"])
            EXPECT_TRUE(std::filesystem::is_regular_file(sourceRoot() / "content" /
                                                         file["_filename"].get<std::string>()))
                << file["_filename"];
    }
    // Names that must be present in the image list; further images in the data are allowed.
    for (const char* name : {"battle_countdown",
                             "battle_ready_text",
                             "battle_treasure",
                             "collectible_backdrop",
                             "collectible_egg",
                             "expansion_flag",
                             "finger pointer",
                             "ko_text",
                             "lunar_collection_explosion",
                             "lunar_frenzy",
                             "pet_drop",
                             "pet_shadow",
                             "target_extra",
                             "tile_footprint_arrows",
                             "tile_footprint_invalid",
                             "tile_footprint_valid",
                             "time_limit_warning",
                             "tombstone",
                             "tutorial arrow",
                             "unspecified_url"})
        EXPECT_TRUE(names.contains(name)) << name;
    const nlohmann::json& sounds = ui[managers::UIManager::kDataKeyButtonSoundList]["items"];
    // Has to be an ASSERT: indexing element 0 of an empty const array below would be undefined.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["m_Name"], managers::UIManager::kDefaultButtonSound);
    EXPECT_GE(sounds[0]["m_SoundId"].get<int>(), 1);
}

TEST(ContentTables, DesktopMachinesAreKnownDevicesWithPlentyOfMemory) {
    const nlohmann::json devices = readJson(sourceRoot() / "content" / "data" / "devices.json");
    std::set<std::string> names;
    for (const nlohmann::json& device : devices["DeviceCapabilitiesManager.s_Devices"]["items"]) {
        names.insert(device["m_DeviceName"].get<std::string>());
        EXPECT_GE(device["m_TotalMemoryMegabytes"].get<int>(), 1024);
    }
    // Exact equality, so a device added to the data must be added here as well; a repeated name
    // would go unnoticed because the set merges it.
    EXPECT_EQ(names, (std::set<std::string>{"x86_64", "aarch64"}));
}

} // namespace
