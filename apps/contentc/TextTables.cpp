/*
 * Merges one JSON file per language into two dictionaries, one for messages and one for dialogs.
 * Each text first lands in an array slot picked by its language number, inside sorted maps shared
 * by the whole run over the files, so a tag found in several files becomes one entry with several
 * slots filled. The maps turn into runtime arrays and dictionaries only after the last file is
 * read. Content that breaks the expected shape throws ContentError, so no half-filled tables are
 * returned.
 */
#include "contentc/TextTables.h"

#include "contentc/ContentError.h"
#include "contentc/SourceNotation.h"

#include "engine/app/LocalizationManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>

namespace contentc {

namespace {

using Json = nlohmann::ordered_json;
using Texts = std::array<std::string, TextTables::kLanguageFiles.size()>;

// One dialog in every language: header, body and buttons by name.
struct DialogTexts {
    // Unset until some language names the field: a header nobody gives is left out of the entry,
    // while one given as "" is still written.
    std::optional<Texts> header;
    std::optional<Texts> body;
    // As long as the longest list of any language; a language with fewer buttons keeps "" in the
    // rest.
    std::vector<Texts> buttons;
};

rt::ArrayPtr messageEntry(const Texts& texts) {
    std::vector<rt::Value> items;
    items.reserve(texts.size());
    for (const std::string& text : texts)
        items.emplace_back(text);
    return rt::Array::create(std::move(items));
}

// The position in kLanguageFiles is the language number, so "de" gives 3. The match is exact: "DE"
// gives nothing.
std::optional<size_t> languageOf(const std::string& stem) {
    const auto& files = TextTables::kLanguageFiles;
    const auto found = std::find(files.begin(), files.end(), stem);
    if (found == files.end())
        return std::nullopt;
    return static_cast<size_t>(found - files.begin());
}

// The reference points into the JSON document and lasts only as long as that does; the callers
// copy the text at once.
const std::string& textOf(const Json& source, const std::string& where) {
    if (!source.is_string())
        throw ContentError(where + ": must be a text");
    return source.get_ref<const std::string&>();
}

// Refuses a second tag of one file that files under the same key.
std::string keyOfNewTag(const std::string& tag, std::map<std::string, std::string>& tagsByKey,
                        const std::string& where) {
    // Different spellings can meet in one key: "Good Day" and "good day " both become "good_day".
    std::string key = TextTables::cleanKey(tag);
    if (key.empty())
        throw ContentError(where + ": the tag \"" + tag + "\" is empty");
    // emplace leaves an existing pair untouched, so on a clash found->second is still the first
    // tag, which the message quotes.
    const auto [found, isNew] = tagsByKey.emplace(key, tag);
    if (!isNew)
        throw ContentError(where + ": \"" + tag + "\" has the same key \"" + key + "\" as \"" +
                           found->second + "\"");
    return key;
}

} // namespace

std::string TextTables::cleanKey(std::string_view tag) {
    // The client's rule, so that every tag it asks for finds its key.
    return managers::LocalizationManager::getCleanArrayKey(tag);
}

TextTables TextTables::read(const std::filesystem::path& folder, const std::string& folderName) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error code, a folder that cannot be opened yields an end iterator instead of an
    // exception; the loop is skipped and the check after it reports the reason.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (error)
        throw ContentError(folderName + ": cannot list " + folder.string() + ": " + error.message());
    // Directory order is unspecified. Sorting makes the same faulty file be reported first on each
    // run.
    std::sort(files.begin(), files.end());

    std::map<std::string, Texts> messages;
    std::map<std::string, DialogTexts> dialogs;
    for (const std::filesystem::path& path : files) {
        const std::string fileName = folderName + "/" + path.filename().string();
        const auto language = languageOf(path.stem().string());
        if (!language)
            throw ContentError(fileName + ": not a language (en, fr, it, de, es, ru or pt)");
        const Json document = SourceNotation::parseFile(path, fileName);
        if (!document.is_object())
            throw ContentError(fileName + ": must hold an object with \"messages\" and \"dialogs\"");
        // Both members are checked before either is read, so a misspelt "message" is refused
        // rather than silently ignored.
        for (const auto& [name, member] : document.items()) {
            if (name != "messages" && name != "dialogs")
                throw ContentError(fileName + ": unknown key \"" + name + "\"");
            if (!member.is_object())
                throw ContentError(fileName + ": \"" + name + "\" must be an object");
        }

        const Json messageSources = document.value("messages", Json::object());
        // Starts anew for each file, because the same tag is expected again in the other
        // languages.
        std::map<std::string, std::string> messageTags;
        for (const auto& [tag, text] : messageSources.items()) {
            const std::string where = fileName + ": message \"" + tag + "\"";
            const std::string key = keyOfNewTag(tag, messageTags, where);
            // The first language to use a key creates all seven slots as "", and each file fills
            // just its own.
            messages[key][*language] = textOf(text, where);
        }

        const Json dialogSources = document.value("dialogs", Json::object());
        // Kept apart from the message tags, so a message and a dialog may share a key.
        std::map<std::string, std::string> dialogTags;
        for (const auto& [tag, dialog] : dialogSources.items()) {
            const std::string where = fileName + ": dialog \"" + tag + "\"";
            const std::string key = keyOfNewTag(tag, dialogTags, where);
            if (!dialog.is_object())
                throw ContentError(where + ": must be an object with \"header\", \"body\" and \"buttons\"");
            DialogTexts& entry = dialogs[key];
            for (const auto& [field, member] : dialog.items()) {
                if (field == "header" || field == "body") {
                    std::optional<Texts>& texts = field == "header" ? entry.header : entry.body;
                    if (!texts)
                        texts.emplace();
                    (*texts)[*language] = textOf(member, where + "." + field);
                } else if (field == "buttons") {
                    if (!member.is_array())
                        throw ContentError(where + ".buttons: must be an array of texts");
                    // Only ever grows, so a shorter list read later cannot cut off earlier
                    // buttons. With two English and three French buttons the list has three, and
                    // the third is "" in English.
                    if (entry.buttons.size() < member.size())
                        entry.buttons.resize(member.size());
                    for (size_t index = 0; index < member.size(); ++index)
                        entry.buttons[index][*language] =
                            textOf(member[index], where + ".buttons[" + std::to_string(index) + "]");
                } else {
                    throw ContentError(where + ": unknown field \"" + field + "\"");
                }
            }
        }
    }

    TextTables tables;
    tables.m_Messages = rt::Dictionary::create();
    for (const auto& [key, texts] : messages)
        tables.m_Messages->insert(rt::Value(key), messageEntry(texts));
    tables.m_Dialogs = rt::Dictionary::create();
    for (const auto& [key, dialog] : dialogs) {
        auto entry = rt::Array::create();
        if (dialog.header)
            entry->set("header", messageEntry(*dialog.header));
        if (dialog.body)
            entry->set("body", messageEntry(*dialog.body));
        // Button names count from 1: index 0 is stored as "button1".
        for (size_t index = 0; index < dialog.buttons.size(); ++index)
            entry->set("button" + std::to_string(index + 1), messageEntry(dialog.buttons[index]));
        tables.m_Dialogs->insert(rt::Value(key), entry);
    }
    return tables;
}

} // namespace contentc
