#pragma once

#include "rt/Forward.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace contentc {

// The localisation tables of the data file, from content/texts/<language>.json:
//
//   {"messages": {tag: text, ...},
//    "dialogs": {tag: {"header": text, "body": text, "buttons": [text, ...]}, ...}}
//
// A message entry is an Array of seven texts, one per language in the order
// of the language numbers (English first), "" where a language has none. A
// dialog entry is an Array with the named members "header", "body",
// "button1", "button2", ..., each a message entry. Both tables are
// Dictionaries keyed by the tag's clean key, in key order.
class TextTables {
public:
    // The file names of the languages, by language number; the entries use
    // the record codes e, f, i, g, s, r, p in this order.
    static constexpr std::array<std::string_view, 7> kLanguageFiles = {"en", "fr", "it", "de",
                                                                       "es", "ru", "pt"};
    static constexpr std::string_view kMessagesKey = "LocalizationManager.messages";
    static constexpr std::string_view kDialogsKey = "LocalizationManager.dialogs";

    // Reads every <language>.json of the folder (throws ContentError).
    // `folderName` is how messages name the folder ("texts").
    static TextTables read(const std::filesystem::path& folder, const std::string& folderName);

    // The key the catalogue files a tag under, by the client's own rule
    // (LocalizationManager::getCleanArrayKey): lower case, trailing white
    // space (Unicode's too) removed, every space replaced by "_".
    static std::string cleanKey(std::string_view tag);

    const rt::DictionaryPtr& messages() const { return m_Messages; }
    const rt::DictionaryPtr& dialogs() const { return m_Dialogs; }

private:
    rt::DictionaryPtr m_Messages;
    rt::DictionaryPtr m_Dialogs;
};

} // namespace contentc
