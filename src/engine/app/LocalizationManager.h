#pragma once

#include "engine/app/LocVarVO.h"
#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObjectContainer;
}

namespace managers {

namespace vo {
class LocTokenVO;
}

// Every text the player sees, looked up by tag in the current language.
// Texts carry three kinds of markup, resolved by msg in this order: "%1",
// "%2", ... for the caller's values; "#name" or "#(name)" for message
// variables; "^tag" for nested tags, replaced by their own texts. Before the
// data file is loaded, msg answers from the built-in texts (variables only).
// Main thread only.
class LocalizationManager {
public:
    static constexpr int32_t kLanguageEnglish = 0;
    static constexpr int32_t kLanguageFirst = kLanguageEnglish;
    static constexpr int32_t kLanguageFrench = 1;
    static constexpr int32_t kLanguageItalian = 2;
    static constexpr int32_t kLanguageGerman = 3;
    static constexpr int32_t kLanguageSpanish = 4;
    static constexpr int32_t kLanguageRussian = 5;
    static constexpr int32_t kLanguagePortugese = 6;
    static constexpr int32_t kLanguageMax = 7;
    // How message records name the languages, by language number.
    static constexpr std::array<std::string_view, kLanguageMax> kLanguageCodes = {"e", "f", "i", "g",
                                                                                  "s", "r", "p"};
    // The device language codes that choose each language at start-up.
    static constexpr std::array<std::string_view, kLanguageMax> kDeviceLanguageCodes = {
        "en", "fr", "it", "de", "es", "ru", "pt"};

    static constexpr std::string_view kVarFormatNormal = "normal";
    static constexpr std::string_view kVarFormatPercent = "percent";
    static constexpr std::string_view kVarFormatAbsolutePercent = "absolute percent";
    static constexpr std::string_view kVarFormatMultiplier = "multiplier";

    static constexpr const char* kDataKeyMessages = "LocalizationManager.messages";
    static constexpr const char* kDataKeyDialogs = "LocalizationManager.dialogs";
    // Nested tags resolve this many levels deep; deeper "^" tokens stay as
    // they are, so a text that leads back to itself still ends.
    static constexpr int32_t kMaxNestedTagDepth = 8;
    // The work one msg call may do on nested tags: texts that name each other
    // several times would otherwise grow exponentially within the depth. Past
    // either budget the remaining tokens stay as written, with one warning.
    static constexpr int32_t kMsgLookupBudget = 4096;
    static constexpr size_t kMsgOutputBudget = 64 * 1024;
    // Added at init with the setting "supportEmail" in every language, for
    // texts that name the support address as "^support_email".
    static constexpr std::string_view kSupportEmailTag = "support_email";

    LocalizationManager() = delete;

    // ---- life cycle (the start-up step "LocalizationManager") ----
    static void registerClassAliases();
    // Takes both tables from the data table; from then on msg answers from them.
    static void init();
    static bool inited() { return s_Inited; }
    // A table missing from the data table is used as an empty one (logged once).
    static void loadLocal();
    // Back to the state at process start: built-in texts only (tests).
    static void reset();

    // ---- language ----
    static int32_t getLanguage() { return s_Language; }
    static void setLanguage(int32_t language = kLanguageEnglish);
    // The language of a device language code ("de" gives kLanguageGerman); English for any other.
    static int32_t languageForDeviceCode(std::string_view deviceLanguage);
    // The first two letters of the device's first preferred language ("en").
    static std::string getRegion();

    // ---- lookup ----
    // The text of a tag in the current language with its markup resolved, or
    // the tag itself when it has no text in that language (no fall-back).
    // Options: an Array of values for "%1", "%2", ..., or an object with
    // "vals" (Array), "objects" (Array searched for variables),
    // "ignoreFields" (Array), "noValueReplacement", "lowerCase", "upperCase",
    // "upperCaseFirst". Before init: the built-in text, or the tag's clean key.
    static std::string msg(std::string_view msgName, const rt::Value& options = rt::Value::null());
    // The nested look-ups the last msg call made (tests).
    static int32_t lastMsgLookups() { return s_LastMsgLookups; }
    // An Array whose properties "header", "body", "button1" and "button2" hold
    // the dialog's texts in the current language (empty when missing); null
    // for an unknown dialog.
    static rt::ArrayPtr getDialog(std::string_view dialogName);
    static void pullDialogLangField(rt::Array& dialog, const rt::Value& allLangsDialog,
                                    std::string_view fieldName);
    // Sets each text field found in the tree whose instance name or text is a
    // tag (used as it is) to that tag's text; language -1 is the current one.
    static void localizeChildren(rt::DisplayObjectContainer& container, int32_t language = -1);
    // Adds or replaces a message from an object holding the seven texts by record code.
    static void insertTagObject(std::string_view tagName, const rt::Value& msg);
    // Builds both tables from the authoring XML and stores them in the data table.
    static void parseXML(const rt::XML& xmlData);
    // The table key of a tag: lower case, trailing white space removed, spaces as "_".
    static std::string getCleanArrayKey(std::string_view tag);

    static const rt::DictionaryPtr& messages() { return s_Messages; }
    static const rt::DictionaryPtr& dialogs() { return s_Dialogs; }

    // ---- variables and tokens ----
    // The text with every "#" variable that has a value replaced. The scan
    // goes on after an inserted value, so a value is never read as markup.
    static std::string replaceVars(std::string_view msgStr, const rt::Value& varObjects = rt::Value::null(),
                                   const rt::Value& ignoreFields = rt::Value::null());
    // The first token marked by `prefix` from one character after the start
    // of lastToken (from the beginning without one), or null.
    static std::shared_ptr<vo::LocTokenVO> getToken(std::string_view msgStr, std::string_view prefix,
                                                    const vo::LocTokenVO* lastToken = nullptr);
    // The variable with that name or alias, in any case; null when none.
    static const vo::LocVarVO* getVarTag(std::string_view varName);
    static std::string formatVarStr(const rt::Value& val, const vo::LocVarVO& varTag);
    static const std::vector<vo::LocVarVO>& varTags();

private:
    static void ensurePreInited();
    static bool preInit();
    static void loadVarTags(const rt::Value& variables);
    static std::string preInitMsg(std::string_view msgName);
    struct MsgBudget {
        int32_t lookups = 0;
        bool isSpent = false;
    };
    static std::string msgAtDepth(std::string_view msgName, const rt::Value& options, int32_t depth,
                                  MsgBudget& budget);
    static rt::ArrayPtr parseMsgObject(const rt::Value& msg);
    static std::string decodeSpecialChars(std::string_view text);
    // The session's own value of a variable, or undefined.
    static rt::Value ownVarValue(std::string_view name);

    static inline int32_t s_Language = kLanguageEnglish;
    static inline bool s_Inited = false;
    static inline bool s_PreInited = false;
    static inline rt::DictionaryPtr s_PreInitMessages;
    static inline rt::DictionaryPtr s_Messages;
    static inline rt::DictionaryPtr s_Dialogs;
    static inline std::vector<vo::LocVarVO> s_VarTags;
    static inline int32_t s_LastMsgLookups = 0;
};

} // namespace managers
