// The readable content sources of the texts and catalogue tables against the
// code that reads them: every tag the code asks for literally has an English
// text, every language has the same tags, and the interface images and
// devices the managers look up are there. With the content compiler, every
// statistics event the game sends is defined and fits one row.

#include "engine/app/LocalizationManager.h"
#include "managers/assets/UIManager.h"

#ifdef VEX_HAVE_STANDIN
#include "managers/ManagerTestSupport.h"
#include "engine/app/Globals.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#endif

#include "support/TestData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using managers::LocalizationManager;

// Goes two folders up from the test data. lexically_normal folds the ".." parts by text alone,
// without asking the file system, so the result need not exist yet.
std::filesystem::path sourceRoot() {
    return (vex::test::testDataFolder() / ".." / "..").lexically_normal();
}

// Reads in binary mode so that no line ending is translated. A file that cannot be opened gives an
// empty string rather than an error.
std::string readContentFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// An absent file reaches the parser as empty text, which is not valid JSON, so parse throws and
// the running test fails there instead of going on with no data.
nlohmann::json readJson(const std::filesystem::path& path) {
    return nlohmann::json::parse(readContentFile(path));
}

// The cast matters because isalnum is undefined for negative values, and the bytes of a UTF-8
// character can be negative where char is signed.
bool isIdentifierCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) || character == '_';
}

// The texts a name stands for in a source text: every literal assigned to it
// (a constant "kTag = "..."" or a variable "tag = "..."").
std::vector<std::string> literalsAssignedTo(std::string_view source, std::string_view name) {
    std::vector<std::string> literals;
    // Each search restarts one character after the last match, so the continue statements below
    // can drop a match without stopping the scan.
    for (size_t position = source.find(name); position != std::string_view::npos;
         position = source.find(name, position + 1)) {
        const size_t end = position + name.size();
        // Takes whole names: looking for "kTag" must not match inside "kTagList" or "m_kTag". Both
        // ends of the text count as boundaries.
        if ((position > 0 && isIdentifierCharacter(source[position - 1])) ||
            (end < source.size() && isIdentifierCharacter(source[end])))
            continue;
        size_t next = end;
        while (next < source.size() && std::isspace(static_cast<unsigned char>(source[next])))
            ++next;
        // Wants a single "=". A comparison such as tag == "x" gives the name no value and is
        // passed over. The bound on next + 1 covers the one character of look-ahead.
        if (next + 1 >= source.size() || source[next] != '=' || source[next + 1] == '=')
            continue;
        ++next;
        while (next < source.size() && std::isspace(static_cast<unsigned char>(source[next])))
            ++next;
        // The literal has to follow the "=" directly, apart from white space. A name given a
        // number, a call or another name adds nothing.
        if (next >= source.size() || source[next] != '"')
            continue;
        const size_t close = source.find('"', next + 1);
        if (close != std::string_view::npos)
            literals.emplace_back(source.substr(next + 1, close - next - 1));
    }
    return literals;
}

// The first arguments of the calls in a source text: a literal, or a name
// given literals in the same text (a constant or a variable). An argument
// that goes on with "+" starts a family of texts built at run time: its
// literal is a prefix.
// A constant (kName or NAME_IN_CAPITALS) may be given its literal in another
// file (a header); other names only in the same text.
bool isConstantName(std::string_view name) {
    // For kName the second letter decides: "kTag" passes here, while "kind" falls through and
    // fails on its lowercase letters.
    if (name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1])))
        return true;
    // Digits and underscores are not lowercase, so "NAME_2" passes. An empty name would pass too,
    // which is why the caller drops empty names first.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// Works on plain text, not on parsed C++. Each entry of calls includes its opening bracket, so the
// argument starts right after the match. Results are added to the two sets without clearing them,
// which lets the caller gather many files into the same sets.
void collectCallArguments(std::string_view source, const std::vector<std::string>& allSources,
                          std::initializer_list<std::string_view> calls, std::set<std::string>& arguments,
                          std::set<std::string>& prefixes) {
    for (const std::string_view call : calls) {
        for (size_t position = source.find(call); position != std::string_view::npos;
             position = source.find(call, position + 1)) {
            // Drops longer names that merely end like the call, so "msg(" does not match inside
            // "showmsg(". A qualified call still counts, because the ":" before it is no
            // identifier character.
            if (position > 0 && isIdentifierCharacter(source[position - 1]))
                continue;
            size_t next = position + call.size();
            const auto skipSpace = [&] {
                while (next < source.size() && std::isspace(static_cast<unsigned char>(source[next])))
                    ++next;
            };
            // The argument may stand on the next line of a wrapped call.
            skipSpace();
            std::vector<std::string> values;
            if (next < source.size() && source[next] == '"') {
                const size_t close = source.find('"', next + 1);
                if (close == std::string_view::npos)
                    continue;
                values.emplace_back(source.substr(next + 1, close - next - 1));
                // Moves past the closing quote, so the check for "+" further down looks at what
                // follows the literal.
                next = close + 1;
            } else {
                // "std::string(" has 12 characters. Stepping over it lets std::string(kPrefix) +
                // id be read like kPrefix + id. Near the end of the text substr simply returns
                // fewer characters, and the comparison fails.
                const bool isWrapped = source.substr(next, 12) == "std::string(";
                if (isWrapped)
                    next += 12;
                const size_t start = next;
                // Reads a qualified name in one go. The next step keeps what follows the last
                // colon, so "Tags::kTitle" is looked up as "kTitle".
                while (next < source.size() && (isIdentifierCharacter(source[next]) || source[next] == ':'))
                    ++next;
                std::string_view name = source.substr(start, next - start);
                name = name.substr(name.rfind(':') == std::string_view::npos ? 0 : name.rfind(':') + 1);
                if (name.empty())
                    continue;
                // A member or a call (tag->nameTag, tag()) is data, not a name of this text.
                if (next < source.size() &&
                    (source[next] == '-' || source[next] == '.' || source[next] == '('))
                    continue;
                // The same text is searched first. The other files are tried just for a constant's
                // name, and the loop ends at the first file that gives it a literal. A name
                // without any literal leaves values empty, and the call then adds nothing.
                values = literalsAssignedTo(source, name);
                for (size_t other = 0; values.empty() && isConstantName(name) && other < allSources.size();
                     ++other)
                    values = literalsAssignedTo(allSources[other], name);
                // Steps over the bracket that closes std::string(, which would otherwise hide a
                // "+" behind it.
                if (isWrapped && next < source.size() && source[next] == ')')
                    ++next;
            }
            skipSpace();
            // With msg("tournaments_tier_" + tier) the text is incomplete by itself, so it goes to
            // prefixes. With msg("no_news_today") the next character is ")" and it goes to
            // arguments.
            const bool isPrefix = next < source.size() && source[next] == '+';
            for (std::string& value : values)
                (isPrefix ? prefixes : arguments).insert(std::move(value));
        }
    }
}

// Reads the sources under src into memory before scanning the first of them, because a constant
// used in one file may get its literal in any other. The complete arguments are returned, while
// the prefixes go to the caller's set.
std::set<std::string> collectSourceArguments(std::initializer_list<std::string_view> calls,
                                             std::set<std::string>& prefixes) {
    std::vector<std::string> sources;
    for (const auto& file : std::filesystem::recursive_directory_iterator(sourceRoot() / "src")) {
        const std::string extension = file.path().extension().string();
        if (extension == ".cpp" || extension == ".h")
            sources.push_back(readContentFile(file.path()));
    }
    std::set<std::string> arguments;
    for (const std::string& source : sources)
        collectCallArguments(source, sources, calls, arguments, prefixes);
    return arguments;
}

// Literals of a tag's form (lowercase words joined by "_") whose first and
// last words are those of a tag of `english` ("infodialog_10_title" beside
// "infodialog_11_title"): texts the code hands to a helper that asks for
// them, which the scan of the msg calls cannot follow. Literals that name a
// sound or a statistics event in the same statement are not texts.
std::set<std::string> collectFamilyLiterals(const std::set<std::string>& english) {
    // Splits at the first and the last "_": "infodialog_10_title" becomes the pair "infodialog"
    // and "title". The middle part is dropped, which makes numbered tags share one family.
    const auto words = [](std::string_view tag) {
        return std::make_pair(std::string(tag.substr(0, tag.find('_'))), std::string(tag.substr(tag.rfind('_') + 1)));
    };
    std::set<std::pair<std::string, std::string>> families;
    // A tag without "_" would pair a word with itself. It is left out, as the literals compared
    // below need an "_" anyway.
    for (const std::string& tag : english)
        if (tag.find('_') != std::string::npos)
            families.insert(words(tag));
    // Accepts "infodialog_8_title". Refuses "Infodialog_8", "title_", "a__b" and a plain "title",
    // so file paths, sentences and prefixes of run-time tags are not taken for tags.
    const auto isTagForm = [](std::string_view literal) {
        if (literal.empty() || !std::islower(static_cast<unsigned char>(literal[0])) ||
            literal.find('_') == std::string_view::npos || literal.back() == '_' ||
            literal.find("__") != std::string_view::npos)
            return false;
        return std::all_of(literal.begin(), literal.end(), [](char c) {
            return c == '_' || std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
        });
    };
    std::set<std::string> literals;
    for (const auto& file : std::filesystem::recursive_directory_iterator(sourceRoot() / "src")) {
        const std::string extension = file.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string source = readContentFile(file.path());
        // Quotes are taken in pairs. Once a literal has been read, open moves to its closing
        // quote, and the next search starts behind it. Without that step the code between two
        // literals would be read as a literal itself.
        for (size_t open = source.find('"'); open != std::string::npos; open = source.find('"', open + 1)) {
            const size_t close = source.find('"', open + 1);
            if (close == std::string::npos)
                break;
            const std::string_view literal(source.data() + open + 1, close - open - 1);
            // The statement is taken to begin at the nearest ";", "{" or "}" before the quote, or
            // at the start of the file when there is none. The text from there up to the quote
            // shows which manager the literal is passed to.
            const size_t statement = source.find_last_of(";{}", open);
            const std::string_view before(source.data() + (statement == std::string::npos ? 0 : statement),
                                          open - (statement == std::string::npos ? 0 : statement));
            // All of these must hold: the form of a tag, a family known from the English texts,
            // and no call of the sound or statistics manager earlier in the same statement. A
            // sound's name may well share its first and last word with a tag.
            if (isTagForm(literal) && families.contains(words(literal)) &&
                before.find("SoundManager::") == std::string_view::npos &&
                before.find("StatsManager::") == std::string_view::npos)
                literals.emplace(literal);
            open = close;
        }
    }
    return literals;
}

// Keys are stored in the form getCleanArrayKey gives them, so a tag must go through the same
// function before it is looked up in this set. Tags that differ just in what the function removes
// become one key.
std::set<std::string> cleanKeys(const nlohmann::json& texts) {
    std::set<std::string> keys;
    for (const auto& [tag, text] : texts["messages"].items())
        keys.insert(LocalizationManager::getCleanArrayKey(tag));
    return keys;
}

// The element names, which complete the tag families built per element.
std::vector<std::string> contentElementNames() {
    std::vector<std::string> names;
    // The parsed document needs a name of its own: the loop walks references into it, and a
    // temporary could be gone before the first element is read.
    const nlohmann::json creatures = readJson(sourceRoot() / "content" / "data" / "creatures.json");
    for (const nlohmann::json& element : creatures["ElementManager.s_Elements"]["items"])
        names.push_back(element["m_Name"].get<std::string>());
    return names;
}

// Gathers the tags in steps whose order matters: complete arguments first, then the completed
// families, then the removal of tags the code inserts itself, and last the comparison with the
// English texts. Removing before the families are added could leave an inserted tag in the set.
TEST(ContentTables, EveryTagInTheCodeHasAnEnglishText) {
    std::set<std::string> prefixes;
    std::set<std::string> tags = collectSourceArguments({"msg(", "localizedMessage("}, prefixes);
    // An empty scan would let every loop below pass without checking anything. A tag known to be
    // in the code shows that the folder was found and the call patterns match.
    ASSERT_TRUE(tags.contains("new_client_required_desc")) << "the scan found no tags";
    // Through a constant, and through a variable given one tag or another.
    ASSERT_TRUE(tags.contains("no_news_today") || tags.contains("GAME_VAR_CURRENCY2"))
        << "names are not followed";
    // Each family of tags built at run time, with the values that complete it.
    const std::map<std::string, std::vector<std::string>> families = {
        {"monster_type_strengths_", contentElementNames()},
        // A challenge planet's party condition by the spaceship's room: no spaceship of the
        // content has upgrades, so it is always the default room.
        {"condition_max_bp ", {"10"}},
        // A tournament's tier within its cup.
        {"tournaments_tier_", {"1", "2", "3"}},
        // The places of a tournament pool of nine (the place rows show the first three).
        {"tournament_reward_", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        // A tournament's title by its rarity.
        {"tournament_rarity_", {"common", "uncommon", "rare", "elite", "epic", "legendary"}},
    };
    // Turns each prefix into whole tags: "tournaments_tier_" with "1", "2" and "3" adds three of
    // them. A prefix without an entry in the map is a failure, but the loop goes on, so one run
    // reports all unknown prefixes.
    for (const std::string& prefix : prefixes) {
        const auto family = families.find(prefix);
        if (family == families.end()) {
            ADD_FAILURE() << "tags built at run time from \"" << prefix << "\": add the family here";
            continue;
        }
        // A family without completions would add no tags and go unchecked. This can happen to the
        // element names, which are read from the content.
        ASSERT_FALSE(family->second.empty()) << prefix;
        for (const std::string& completion : family->second)
            tags.insert(prefix + completion);
    }
    // Texts the code gives itself at run time (insertTagObject) need none in the content.
    std::set<std::string> insertedPrefixes;
    // Prefixes found in insertTagObject calls go to a set of their own, so they are not mistaken
    // for families that need an entry above.
    for (const std::string& inserted : collectSourceArguments({"insertTagObject("}, insertedPrefixes))
        tags.erase(inserted);
    const std::set<std::string> english = cleanKeys(readJson(sourceRoot() / "content" / "texts" / "en.json"));
    for (const std::string& tag : tags)
        EXPECT_TRUE(english.contains(LocalizationManager::getCleanArrayKey(tag))) << tag;
    // The families come from the English texts, the literals from the code, so a gap in a family
    // shows. If English has "infodialog_10_title" but not "infodialog_12_title", a literal of the
    // second in the code is collected by its first and last word and then fails.
    const std::set<std::string> family = collectFamilyLiterals(english);
    ASSERT_TRUE(family.contains("infodialog_8_title")) << "the scan of tag literals found none";
    for (const std::string& tag : family)
        EXPECT_TRUE(english.contains(LocalizationManager::getCleanArrayKey(tag))) << tag << " (a literal of a text family)";
}

// The text keys the content names for the game to look up: the art's texts of
// a key's form (the HUD shows msg(text)) and the loot's names.
std::set<std::string> contentTextKeys() {
    // Needs at least two lowercase words joined by "_": "button_label_super_charge" matches, while
    // "Score" or "100" are taken as text to show as it stands.
    static const std::regex kKey("^[a-z][a-z0-9]*(_[a-z0-9]+)+$");
    std::set<std::string> keys;
    // Held in a std::function and captured by reference because the lambda calls itself for nested
    // nodes.
    std::function<void(const nlohmann::json&)> art = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            // The default "" lets objects without a "kind" pass through the comparison, where a
            // plain lookup would throw or fail.
            if (node.value("kind", "") == "text" && node.contains("text") && node["text"].is_string() &&
                std::regex_match(node["text"].get<std::string>(), kKey))
                keys.insert(node["text"].get<std::string>());
            // Goes on into the values even when the node itself was a text, so keys are found at
            // any depth.
            for (const auto& [key, value] : node.items())
                art(value);
        } else if (node.is_array()) {
            for (const nlohmann::json& value : node)
                art(value);
        }
    };
    // Looks at the files directly in the folder, not in subfolders. Each of them has to be JSON,
    // since readJson throws on anything else.
    for (const auto& file : std::filesystem::directory_iterator(sourceRoot() / "content" / "art" / "symbols"))
        art(readJson(file.path()));
    std::function<void(const nlohmann::json&)> loot = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            // Unlike the art's texts, a loot name is not filtered by form: any "nameTag" that is
            // not empty is a key to look up. An empty one means there is nothing to check.
            if (node.contains("nameTag") && node["nameTag"].is_string() && !node["nameTag"].get<std::string>().empty())
                keys.insert(node["nameTag"].get<std::string>());
            for (const auto& [key, value] : node.items())
                loot(value);
        } else if (node.is_array()) {
            for (const nlohmann::json& value : node)
                loot(value);
        }
    };
    loot(readJson(sourceRoot() / "content" / "data" / "loot.json"));
    return keys;
}

TEST(ContentTables, EveryKeyTheArtAndTheLootNameHasAnEnglishText) {
    const std::set<std::string> keys = contentTextKeys();
    // Both scans fill one set, so a scan that found nothing would be hidden by the other's keys.
    // One known key from each source rules that out.
    ASSERT_TRUE(keys.contains("button_label_super_charge")) << "the scan of the art found no keys";
    ASSERT_TRUE(keys.contains("loot_item_600_name")) << "the scan of the loot found no names";
    const std::set<std::string> english = cleanKeys(readJson(sourceRoot() / "content" / "texts" / "en.json"));
    for (const std::string& key : keys)
        EXPECT_TRUE(english.contains(LocalizationManager::getCleanArrayKey(key))) << key;
}

// Each item must pass one of three ways: a cost in a shown currency, a first reward that marks it
// as a fill, or no cost at all together with an entry in the product list. An item whose costs are
// all of other kinds fails unless it is a fill.
TEST(ContentTables, EveryStoreItemCostsAShownCurrencyOrIsAStandInProduct) {
    // The price label shows lunar, star gems or tokens; a fill's price is the store's own; an item
    // without costs is sold for real money, and the stand-in lists it as a product.
    std::set<int64_t> products;
    const nlohmann::json listed = readJson(sourceRoot() / "content" / "standin" / "products.json");
    for (const nlohmann::json& product : listed["products"])
        products.insert(product["item"].get<int64_t>());
    const nlohmann::json items = readJson(sourceRoot() / "content" / "data" / "store_items.json");
    size_t checked = 0;
    for (const nlohmann::json& item : items["StoreManager.s_Items"]["items"]) {
        ++checked;
        std::vector<int64_t> kinds;
        // Both an item without "m_Costs" and one with an empty list leave kinds empty, which the
        // product check below reads as sold for real money.
        if (item.contains("m_Costs"))
            for (const nlohmann::json& cost : item["m_Costs"]["items"])
                kinds.push_back(cost["m_Type"].get<int64_t>());
        // One shown kind among several costs is enough.
        const bool shown = std::any_of(kinds.begin(), kinds.end(), [](int64_t kind) {
            return kind == 1 || kind == 2 || kind == 11;
        });
        // Just the first reward decides, so each item must have at least one.
        const bool fill = item["m_Rewards"]["items"][0]["m_Type"].get<int64_t>() == 256;
        // The two conditions belong together: an item listed as a product that also has costs does
        // not pass this way.
        const bool product = kinds.empty() && products.contains(item["id"].get<int64_t>());
        EXPECT_TRUE(shown || fill || product) << item["id"] << " " << item["name"];
    }
    // A nearly empty list would pass the loop with little checked, so a minimum number of items is
    // demanded as well.
    EXPECT_GT(checked, 20u);
}

TEST(ContentTables, EveryLanguageHasTheEnglishTagsWithTexts) {
    const nlohmann::json englishTexts = readJson(sourceRoot() / "content" / "texts" / "en.json");
    const std::set<std::string> english = cleanKeys(englishTexts);
    for (const std::string_view code : LocalizationManager::kDeviceLanguageCodes) {
        // A language code without a file makes readJson throw, which ends the test at that
        // language.
        const nlohmann::json texts =
            readJson(sourceRoot() / "content" / "texts" / (std::string(code) + ".json"));
        // Comparing whole sets works both ways: a tag the language lacks fails, and so does one
        // that English does not have. A new tag therefore has to be added to all languages at
        // once.
        EXPECT_EQ(cleanKeys(texts), english) << code;
        EXPECT_TRUE(texts["dialogs"].is_object()) << code;
        // Equal keys say nothing about the values, so a tag that was added with an empty text is
        // caught here.
        for (const auto& [tag, text] : texts["messages"].items())
            EXPECT_FALSE(text.get<std::string>().empty()) << code << " " << tag;
    }
}

// Checks the image list in two directions: each listed file must exist on disk, and each name in
// the fixed list below must be among the listed assets. The button sounds are checked by position.
TEST(ContentTables, EveryInterfaceImageHasAFileAndButtonsADefaultSound) {
    const nlohmann::json ui = readJson(sourceRoot() / "content" / "data" / "ui.json");
    std::set<std::string> names;
    for (const nlohmann::json& asset : ui[managers::UIManager::kDataKeyImageAssetList]["items"]) {
        names.insert(asset["m_Name"].get<std::string>());
        for (const nlohmann::json& file : asset["m_Filenames"]["items"]) {
            const std::string filename = file["_filename"].get<std::string>();
            // Animation libraries are compiled from content/reel/<name>.
            if (filename.starts_with("reel/") && filename.ends_with(".zip")) {
                // Cuts off "reel/" (5 characters) and ".zip" (4), 9 in all. For "reel/pet.zip", 12
                // characters long, it takes 3 characters from position 5 and gets "pet".
                const std::string library = filename.substr(5, filename.size() - 9);
                EXPECT_TRUE(std::filesystem::is_regular_file(sourceRoot() / "content" / "reel" / library /
                                                             "library.json"))
                    << filename;
                // The archive is built from the library's folder, so it is not looked for under
                // content/assets as other files are.
                continue;
            }
            // The loader resolves a file name under the asset root.
            EXPECT_TRUE(std::filesystem::is_regular_file(sourceRoot() / "content" / "assets" / filename))
                << filename;
        }
    }
    // The names are compared exactly, so the spaces in "finger pointer" and "tutorial arrow"
    // count.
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
                             "unspecified_url",
                             "up_arrow",
                             "down_arrow",
                             "target_on",
                             "target_off"})
        EXPECT_TRUE(names.contains(name)) << name;
    const nlohmann::json& sounds = ui[managers::UIManager::kDataKeyButtonSoundList]["items"];
    // Stops the test on any other size, because the two entries are then read by index. Their
    // order is part of the check: the default sound first, the cancel button's second.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["m_Name"], managers::UIManager::kDefaultButtonSound);
    EXPECT_GE(sounds[0]["m_SoundId"].get<int>(), 1);
    // The cancel button has a sound of its own.
    EXPECT_EQ(sounds[1]["m_Name"], "CancelButtonMC");
    EXPECT_GE(sounds[1]["m_SoundId"].get<int>(), 1);
    EXPECT_NE(sounds[1]["m_SoundId"], sounds[0]["m_SoundId"]);
}

TEST(ContentTables, DesktopMachinesAreKnownDevicesWithPlentyOfMemory) {
    const nlohmann::json devices = readJson(sourceRoot() / "content" / "data" / "devices.json");
    std::set<std::string> names;
    for (const nlohmann::json& device : devices["DeviceCapabilitiesManager.s_Devices"]["items"]) {
        names.insert(device["m_DeviceName"].get<std::string>());
        EXPECT_GE(device["m_TotalMemoryMegabytes"].get<int>(), 1024);
    }
    // Compares the whole set, so an additional device fails just like a missing one.
    EXPECT_EQ(names, (std::set<std::string>{"x86_64", "aarch64"}));
}

#ifdef VEX_HAVE_STANDIN

// The bundled content compiled as the client reads it, with a transaction
// layer whose requests are recorded.
class ContentTablesStatsTest : public vex::test::ManagerTest {
protected:
    // The base class is set up first. GlobalDataManager is reset before the content is loaded, so
    // no data of an earlier test remains, and StatsManager is initialised last, when the content,
    // session and server time are in place.
    void SetUp() override {
        ManagerTest::SetUp();
        managers::GlobalDataManager::reset();
        vex::test::loadContentTable();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        managers::TransactionManager::init();
        managers::TimeManager::setServerTime(1700000000);
        managers::StatsManager::init();
    }
    // Undoes SetUp from the end: the statistics first, then the data, and the base class last.
    void TearDown() override {
        managers::StatsManager::reset();
        managers::GlobalDataManager::reset();
        ManagerTest::TearDown();
    }

    // The "eventID" of every "statEvent" in the requests sent so far.
    std::vector<int32_t> sentStatEventIds() {
        // Events may still wait in the transaction layer. Without the flush they would be missing
        // from the recorded requests.
        managers::TransactionManager::flush();
        std::vector<int32_t> ids;
        for (const rt::HttpRequest& request : fake->requests()) {
            const vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
            // One request can carry several calls. In each entry "0" holds the service's name and
            // "1" its arguments, the first of which carries the event's id. Entries of other
            // services are skipped.
            for (uint32_t index = 0; index < decoded.batch->length(); ++index) {
                const rt::Value entry = decoded.batch->at(index);
                if (entry.get("0").toString() == managers::StatsManager::kServiceName)
                    ids.push_back(entry.get("1").get("0").get("eventID").toInt32());
            }
        }
        // Ids stay in the order they were sent and repeat for repeated events, so the caller can
        // count them.
        return ids;
    }
};

// Every event the game sends, with the keys its call sets (optional details
// included) and, for a key of enumerated values, each value the code passes.
struct ContentTablesStatsCase {
    const char* name;
    std::vector<const char*> keys;
    // Maps a key to the values it may take. The key must be listed in keys as well, because the
    // test walks keys and looks here for each one. Each list needs at least one value.
    std::map<std::string, std::vector<const char*>> options;
};

// Built at the first call and shared by the tests below. A new event needs a row here and a
// definition in stats.json, since the two are compared in both directions.
const std::vector<ContentTablesStatsCase>& contentTablesStatsCases() {
    static const std::vector<ContentTablesStatsCase> cases = {
        {"tutorialComplete", {"tutorialId", "name"}, {}},
        {"buildingUpgrade", {"building", "beast_points"}, {}},
        {"commTowerRepaired", {}, {}},
        {"breedComplete",
         {"useCount", "monsterId", "parentOneMonsterId", "parentTwoMonsterId", "parentOneLevel",
          "parentTwoLevel"},
         {}},
        {"xp_player_gain", {"xp_source", "xp_gain_amount", "xp_sbal", "planet_ID", "feature_id"}, {}},
        {"xp_monster_gain",
         {"xp_source", "monster_ID", "monster_level", "xp_monster_gain_amount", "xp_monster_sbal", "planet_ID",
          "feature_id"},
         {}},
        {"coin_gain",
         {"coin_source", "coin_gain_amount", "coin_sbal", "planet_ID", "at_friends_map", "feature_id"},
         {}},
        {"coin_spend",
         {"coin_spend_source", "coin_spend_amount", "coin_sbal", "item_id", "item_quantity", "loot_id",
          "loot_quantity", "planet_ID", "in_battle", "feature_id"},
         {}},
        {"cash_gain", {"cash_source", "cash_gain_amount", "cash_sbal", "planet_ID", "feature_id"}, {}},
        {"cash_spend",
         {"cash_spend_source", "cash_spend_amount", "cash_pur_sbal", "cash_promo_sbal", "item_id",
          "item_quantity", "loot_id", "loot_quantity", "sale_pct", "planet_ID", "in_battle", "feature_id"},
         {}},
        {"fuel_gain",
         {"fuel_source", "fuel_gain_amount", "fuel_sbal", "planet_ID", "at_friends_map", "feature_id"},
         {}},
        {"fuel_spend",
         {"fuel_spend_source", "fuel_spend_amount", "fuel_sbal", "item_id", "item_quantity", "loot_id",
          "loot_quantity", "planet_ID", "feature_id"},
         {}},
        {"token_spend",
         {"token_spend_source", "token_spend_amount", "token_sbal", "item_id", "item_quantity", "loot_id",
          "loot_quantity"},
         {}},
        {"dust_spend",
         {"dust_spend_source", "dust_spend_amount", "dust_sbal", "recipe_id", "recipe_quality"},
         {}},
        {"level_up_player",
         {"user_level", "days_prev_level", "coin_gain", "coin_sbal", "xp_gain_amount", "xp_sbal", "fuel_sbal",
          "habitat_earn_rate"},
         {}},
        {"campaignPlanetProgress", {"funnel", "planetId"}, {{"funnel", {"unlocked", "completed"}}}},
        {"campaignBattleStart", {"battleId", "starRating"}, {}},
        {"gameCenterAssociate", {}, {}},
        {"session_quality", {"av_fps"}, {}},
        {"load_step", {"step_name"}, {}},
        {"load_game_profile",
         {"coins_sbal", "cash_purchased_sbal", "cash_promo_sbal", "xp_sbal", "user_level", "energy_sbal", "fuel_sbal",
          "consecutive_login_days", "days_played", "sessions_played", "num_neighbors", "num_beasts",
          "leaderboard_ranking", "petvalue_sbal"},
         {}},
        {"fullscreen_toggle", {"screen_size"}, {}},
        {"profiling_mem_load0", {"planet_ID", "memory", "playTime"}, {}},
        {"homeworld_expansion", {"expansion_number", "feeding_buildings_built", "user_level"}, {}},
        {"new_egg", {"funnel", "source", "monster"}, {}},
        {"recipe_crafted", {"recipeId", "rarityId"}, {}},
        {"crystalize_pet", {"level", "monster"}, {}},
        {"new_pet", {"funnel", "source", "monster"}, {}},
        {"starterBeastPicked", {"monsterId"}, {}},
        {"allianceJoin", {"allianceId", "memberCount", "playerLevel", "playerMedals"}, {}},
        {"allianceJoinRequest", {"allianceId", "memberCount", "playerLevel", "playerMedals"}, {}},
        {"allianceJoinRequestRejected", {"allianceId", "playerLevel", "playerMedals"}, {}},
        {"allianceCreate", {"allianceId", "playerLevel", "playerMedals"}, {}},
        {"allianceChatMessage", {"allianceId", "memberCount", "playerLevel", "playerMedals"}, {}},
        {"allianceReplayShare", {"allianceId", "memberCount", "playerLevel", "playerMedals"}, {}},
        {"rateApp", {"click"}, {{"click", {"rate", "feedback", "close"}}}},
        {"pvpBattleProgress", {"numMatches", "numWins"}, {}},
        {"achievement_unlocked", {"achievement_ID"}, {}},
        {"giftGive",
         {"friendType", "receipientId"},
         {{"friendType", {"alliance", "facebook", "gamecenter", "social"}}}},
        {"challengeWitness", {"allianceId"}, {}},
        {"challengeReward", {"allianceId", "victory", "pointsEarned", "attackSuccessCount", "attackCount"}, {}},
    };
    return cases;
}

// Sends each event of the table with a value for each of its keys, then compares how often each id
// was sent with how often it arrived in the requests. Both counts are kept by id, as the requests
// carry no names.
TEST_F(ContentTablesStatsTest, EveryEventTheGameSendsIsDefinedAndFitsOneRow) {
    std::map<int32_t, int> expectedSends;
    for (const ContentTablesStatsCase& c : contentTablesStatsCases()) {
        SCOPED_TRACE(c.name);
        const managers::StatsManager::EventPtr definition = managers::StatsManager::getEvent(c.name);
        // Ends the whole test for an unknown event, because the definition is read right below.
        ASSERT_TRUE(definition);
        EXPECT_NE(definition->id, 0);
        std::map<std::string, std::string> types;
        for (const rt::Value& item : definition->stats->items()) {
            const auto stat = item.as<managers::vo::StatVO>();
            ASSERT_TRUE(stat);
            types[stat->name] = stat->type;
        }
        // One send per enumerated value (the first of each other key's list).
        std::size_t sends = 1;
        // The longest list sets the number of sends, and an event without options is sent once.
        // "campaignPlanetProgress" goes out twice, "rateApp" three times and "giftGive" four
        // times.
        for (const auto& [key, values] : c.options)
            sends = std::max(sends, values.size());
        for (std::size_t send = 0; send < sends; ++send) {
            rt::ObjectPtr params = rt::Object::create();
            for (const char* key : c.keys) {
                const auto options = c.options.find(key);
                // The index stops at the end of the list, so a key with fewer values than there
                // are sends repeats its last one. For "rateApp" the sends 0, 1 and 2 pass "rate",
                // "feedback" and "close".
                if (options != c.options.end())
                    params->set(key, rt::Value(options->second[std::min(send, options->second.size() - 1)]));
                else if (types[key] == managers::StatsManager::STAT_TYPE_STRING)
                    params->set(key, rt::Value("store purchase"));
                else
                    params->set(key, rt::Value(1));
                // Has to hold both ways: a key defined as enumerated needs its values in the
                // table, and a key with values in the table must be defined as enumerated.
                EXPECT_EQ(types[key] == managers::StatsManager::STAT_TYPE_OPTIONS, options != c.options.end())
                    << key << " is " << types[key];
            }
            // Remembers how many lines were logged before the call, so each line that event() adds
            // is reported as a failure of this event and not of an earlier one.
            const std::size_t logged = logLines.size();
            managers::StatsManager::event(c.name, params);
            for (std::size_t line = logged; line < logLines.size(); ++line)
                ADD_FAILURE() << logLines[line];
            // Counts by id. Two events with the same id would share an entry, which the size check
            // after the loop notices.
            ++expectedSends[definition->id];
        }
    }
    std::map<int32_t, int> sends;
    // Read once, after all the sends. Each call of sentStatEventIds goes through all requests so
    // far, so calling it inside the loop would count early events again.
    for (const int32_t id : sentStatEventIds())
        ++sends[id];
    // Distinct names with distinct ids: one entry per name.
    EXPECT_EQ(expectedSends.size(), contentTablesStatsCases().size());
    // An event that was dropped, sent twice or sent under another id makes the two maps differ.
    EXPECT_EQ(sends, expectedSends);
}

// Ties three lists together: the definitions in the content, the table of cases above, and the
// event names found in the code.
TEST(ContentTables, StatisticsDefinitionsAreTheGamesEventsWithUniqueIds) {
    const nlohmann::json data = readJson(sourceRoot() / "content" / "data" / "stats.json");
    std::set<std::string> names;
    std::set<int32_t> ids;
    for (const nlohmann::json& event : data[std::string(managers::StatsManager::kDataKeyEvents)]["items"]) {
        // insert reports false in second when the value is already there, so a repeated name or id
        // fails at the entry that repeats it.
        EXPECT_TRUE(names.insert(event["name"].get<std::string>()).second) << event["name"];
        EXPECT_TRUE(ids.insert(event["id"].get<int32_t>()).second) << event["id"];
    }
    std::set<std::string> sent;
    for (const ContentTablesStatsCase& c : contentTablesStatsCases())
        sent.insert(c.name);
    // Fails for a definition that has no row in the table as well as for a row without a
    // definition.
    EXPECT_EQ(names, sent);
    EXPECT_FALSE(ids.contains(0));

    // Every event the code sends, by its literal name or through a name, is one of them.
    std::set<std::string> prefixes;
    // Uses the same text scan as the tags, so names passed through a constant or a variable are
    // followed too.
    const std::set<std::string> called =
        collectSourceArguments({"StatsManager::event(", "StatsManager::eventEx("}, prefixes);
    ASSERT_TRUE(called.contains("coin_gain")) << "names are not followed";
    // A name put together with "+" cannot be compared with the list, so none is allowed. The
    // message reads the first prefix just when the check fails, and the set then has at least one.
    EXPECT_TRUE(prefixes.empty()) << *prefixes.begin();
    // Works one way: a name found in the code must be in the table. A row whose call the scan
    // cannot follow does not fail here.
    for (const std::string& name : called)
        EXPECT_TRUE(sent.contains(name)) << name;
}

#endif

} // namespace
