// Every literal text of the authored art is shown through the texts: one
// whose table key is not itself has an English text, or it would show as
// its key ("full_in_5m" for "Full in 5m").

#include "engine/app/LocalizationManager.h"
#include "support/TestData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// The two steps up are resolved in the path's text alone, without looking at the disk.
std::filesystem::path artTextsContentFolder() {
    return (vex::test::testDataFolder() / ".." / ".." / "content").lexically_normal();
}

// Walks each object and array to any depth, because symbols, items and keys nest. The set keeps a
// repeated text once.
void artTextsLiterals(const nlohmann::json& value, std::set<std::string>& literals) {
    if (value.is_object()) {
        if (value.value("kind", "") == "text") {
            if (value.contains("text") && value["text"].is_string())
                literals.insert(value["text"].get<std::string>());
            // A key's entry need not be marked as a text itself, so its text is collected here,
            // where the owner's kind is known.
            for (const nlohmann::json& key : value.value("keys", nlohmann::json::array()))
                if (key.contains("text") && key["text"].is_string())
                    literals.insert(key["text"].get<std::string>());
        }
        for (const auto& [name, member] : value.items())
            artTextsLiterals(member, literals);
    } else if (value.is_array()) {
        for (const nlohmann::json& member : value)
            artTextsLiterals(member, literals);
    }
}

TEST(ArtTextsContent, EveryLiteralTheArtShowsHasAnEnglishTextOrIsItsOwnKey) {
    std::set<std::string> literals;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(artTextsContentFolder() / "art")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream file(entry.path());
        artTextsLiterals(nlohmann::json::parse(file), literals);
    }
    // Without a single literal the loop below would check nothing and the test would pass.
    ASSERT_FALSE(literals.empty());
    std::ifstream file(artTextsContentFolder() / "texts" / "en.json");
    const nlohmann::json english = nlohmann::json::parse(file);
    std::set<std::string> keys;
    // Table keys are cleaned by the same function as the literals, so both sides are compared in
    // one form.
    for (const auto& [key, text] : english["messages"].items())
        keys.insert(managers::LocalizationManager::getCleanArrayKey(key));
    for (const std::string& literal : literals) {
        const std::string key = managers::LocalizationManager::getCleanArrayKey(literal);
        // A literal that cleaning leaves unchanged needs no table entry: shown as its key, it
        // still reads the same. One that cleaning alters must be found in the table.
        EXPECT_TRUE(key == literal || keys.contains(key)) << "\"" << literal << "\" would show as " << key;
    }
}

} // namespace
