/*
 * Turns message tags into display text in the current language. Each message is an array holding
 * one text per language, stored under a cleaned key, and a lookup decodes escapes, fills "%1"
 * placeholders, then "#" variables, then "^" nested tags, and last applies the letter case. Before
 * init has finished, lookups are answered from the built-in messages, which are loaded on first
 * use; afterwards they come from the tables that GlobalData holds. The tables, the language number
 * and the variable definitions are static state shared by all lookups. A tag without text is shown
 * as the tag itself, so callers get something readable instead of an error.
 */
#include "engine/app/LocalizationManager.h"

#include "engine/util/TextUtils.h"

#include "engine/app/Globals.h"
#include "engine/app/LocTokenVO.h"
#include "engine/defs/GlobalData.h"
#include "engine/util/Utils.h"
#include "generated/localization.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/XML.h"
#include "rt/platform/Capabilities.h"
#include "rt/text/TextField.h"

#include <pugixml.hpp>

#include <cmath>
#include <optional>

namespace managers {

namespace {

constexpr std::string_view kLocalizationManagerLog = "LocalizationManager";
constexpr std::string_view kVarMarker = "#";
constexpr std::string_view kTagMarker = "^";

// A token found in a text: the marker at `start`, the name in [nameBegin,
// nameEnd), the token ending just before `end`. Byte offsets.
struct TokenSpan {
    size_t start = 0;
    size_t end = 0;
    size_t nameBegin = 0;
    size_t nameEnd = 0;

    std::string_view name(std::string_view text) const { return text.substr(nameBegin, nameEnd - nameBegin); }
};

// Characters that end a token written without parentheses. "_" is not among them, so "^shop_name"
// is one token, and neither are "#" and "^", so "#a#b" is first read as a single token named
// "a#b".
bool isTokenStop(char character) {
    switch (character) {
    case ' ':
    case '.':
    case ',':
    case '!':
    case ':':
    case ';':
    case '?':
    case '\'':
    case '"':
    case '-':
    case ')':
        return true;
    default:
        return false;
    }
}

// Finds the next token at or after `from`; nothing when no marker is left. In "#(level) up" the
// marker is at 0 and ")" at 7, so the token is [0, 8) and its name [2, 7), "level". In "#level."
// the stop character at 6 ends both the token and the name and stays in the text.
std::optional<TokenSpan> scanToken(std::string_view text, std::string_view marker, size_t from) {
    // Callers resume one past a marker or after an inserted text, so `from` may equal the size,
    // which finds nothing.
    if (from > text.size())
        return std::nullopt;
    const size_t start = text.find(marker, from);
    if (start == std::string_view::npos)
        return std::nullopt;
    TokenSpan span;
    span.start = start;
    if (start + 1 < text.size() && text[start + 1] == '(') {
        const size_t close = text.find(')', start);
        // Without a closing parenthesis the token takes the rest of the text.
        span.end = close == std::string_view::npos ? text.size() : close + 1;
        // The language's substring: bounds clamped to the text and swapped when reversed.
        size_t begin = std::min(start + marker.size() + 1, text.size());
        size_t finish = std::min(span.end - 1, text.size());
        if (begin > finish)
            std::swap(begin, finish);
        span.nameBegin = begin;
        span.nameEnd = finish;
        return span;
    }
    // The marker itself is no stop character, so the scan starts on it.
    size_t end = start;
    while (end < text.size() && !isTokenStop(text[end]))
        ++end;
    span.end = end;
    span.nameBegin = std::min(start + marker.size(), end);
    span.nameEnd = end;
    return span;
}

bool isAscii(std::string_view text) {
    for (const char character : text) {
        if (static_cast<unsigned char>(character) >= 0x80)
            return false;
    }
    return true;
}

// ASCII text is lowered byte by byte here; anything else goes to the general conversion, because
// changing single bytes cannot handle letters of several bytes.
std::string lowerCase(std::string_view text) {
    if (!isAscii(text))
        return engine::Utils::toLowerCase(text);
    std::string lowered(text);
    for (char& character : lowered) {
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return lowered;
}

// The start of the run of white space (the language's "\s") that ends the text.
size_t trailingWhiteSpaceStart(std::string_view text) {
    // Walks backwards one whole character at a time. Bytes of the form 10xxxxxx continue a UTF-8
    // character, so the inner loop steps back to the lead byte before decoding; otherwise white
    // space longer than one byte would not be recognised.
    size_t end = text.size();
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        size_t position = start;
        if (!rt::num::isWhiteSpace(rt::nextCodePoint(text.substr(0, end), position)))
            break;
        end = start;
    }
    return end;
}

// The end of the run of white space that starts at `position`.
size_t whiteSpaceEnd(std::string_view text, size_t position) {
    while (position < text.size()) {
        size_t next = position;
        if (!rt::num::isWhiteSpace(rt::nextCodePoint(text, next)))
            break;
        position = next;
    }
    return position;
}

// Compares at `position` without regard to ASCII case. Only the text is lowered, so the pattern
// must be lower case already, and `position` must not exceed the text's size or the unsigned
// subtraction wraps.
bool matchesCaseless(std::string_view text, size_t position, std::string_view pattern) {
    if (text.size() - position < pattern.size())
        return false;
    for (size_t index = 0; index < pattern.size(); ++index) {
        char character = text[position + index];
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
        if (character != pattern[index])
            return false;
    }
    return true;
}

struct Escape {
    // Lower case; starts with a character that is no letter.
    std::string_view pattern;
    std::string_view replacement;
    // "#br" also takes the white space after it.
    bool takesWhiteSpace = false;
};

// Applied one after another, in this order, over the whole text.
constexpr Escape kEscapes[] = {
    {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&br;", "\n"},
    {"#amp", "&"},  {"#lt", "<"},  {"#gt", ">"},  {"#quot", "\""},  {"#br", "\n", true},
};

// One pass for one escape. Candidates are found by the pattern's first character, which has no
// upper case form, so a plain find cannot miss one. Text between matches is copied in runs, and
// the search goes on behind each match, so a replacement is not examined again within the same
// pass.
void replaceEscape(std::string& text, const Escape& escape) {
    size_t position = text.find(escape.pattern.front());
    if (position == std::string::npos)
        return;
    std::string result;
    size_t copied = 0;
    while (position != std::string::npos) {
        if (!matchesCaseless(text, position, escape.pattern)) {
            position = text.find(escape.pattern.front(), position + 1);
            continue;
        }
        result.append(text, copied, position - copied);
        result.append(escape.replacement);
        size_t end = position + escape.pattern.size();
        // With this flag "Hi#br  there" gives "Hi", a line break and "there", without the two
        // spaces.
        if (escape.takesWhiteSpace)
            end = whiteSpaceEnd(text, end);
        copied = end;
        position = text.find(escape.pattern.front(), end);
    }
    // A match moves `copied` past a pattern that is not empty, so 0 means nothing matched and the
    // text can stay untouched.
    if (copied == 0)
        return;
    result.append(text, copied);
    text = std::move(result);
}

// The text of language `language` in a message entry; empty when missing.
std::string entryText(const rt::Value& entry, int32_t language) {
    const auto* array = dynamic_cast<const rt::Array*>(entry.asObject().get());
    // An entry that is no array, a language outside it and a null text all give an empty string,
    // which callers treat as a missing translation.
    if (!array || language < 0 || static_cast<uint32_t>(language) >= array->length())
        return {};
    const rt::Value& text = array->at(static_cast<uint32_t>(language));
    return text.isNullish() ? std::string() : text.toString();
}

// The options of one message lookup, unpacked. The value fields are null or undefined when not
// given.
struct MsgOptions {
    rt::Value vals;
    rt::Value objects;
    rt::Value ignoreFields;
    bool noValueReplacement = false;
    bool lowerCase = false;
    bool upperCase = false;
    bool upperCaseFirst = false;
};

// Accepts two forms: an array is short for an object with only "vals", and an object is read field
// by field. Anything else, null included, leaves the defaults. The array test has to come first,
// since an array would otherwise be read as an options object.
MsgOptions readOptions(const rt::Value& options) {
    MsgOptions read;
    if (options.is<rt::Array>()) {
        read.vals = options;
        return read;
    }
    if (!options.isObject())
        return read;
    using engine::Utils;
    read.vals = Utils::getObjectVal(options, "vals", rt::Value::null());
    read.objects = Utils::getObjectVal(options, "objects", rt::Value::null());
    read.ignoreFields = Utils::getObjectVal(options, "ignoreFields", rt::Value::null());
    read.noValueReplacement = Utils::getObjectVal(options, "noValueReplacement", false).toBoolean();
    read.lowerCase = Utils::getObjectVal(options, "lowerCase", false).toBoolean();
    read.upperCase = Utils::getObjectVal(options, "upperCase", false).toBoolean();
    read.upperCaseFirst = Utils::getObjectVal(options, "upperCaseFirst", false).toBoolean();
    return read;
}

// Fills "%1", "%2" and so on from the array: "%1 of %2" with 3 and 10 becomes "3 of 10". The first
// null value or the first number without a placeholder ends the work, so later values are not used
// even if their placeholders exist.
void replacePlaceholders(std::string& text, const rt::Value& vals) {
    const auto* values = dynamic_cast<const rt::Array*>(vals.asObject().get());
    if (!values)
        return;
    // A value inserted into a message that carries markup is text, never markup
    // of its own (a player name holding "<font " must not restyle the message).
    const bool hasMarkup = text.find('<') != std::string::npos;
    // Numbered from 1 without gaps; only the first occurrence of each is replaced.
    for (uint32_t number = 1; number <= values->length(); ++number) {
        const rt::Value& value = values->at(number - 1);
        if (value.isNullish())
            return;
        const std::string placeholder = "%" + std::to_string(number);
        const size_t position = text.find(placeholder);
        if (position == std::string::npos)
            return;
        const std::string inserted = value.toString();
        text.replace(position, placeholder.size(), hasMarkup ? engine::TextUtils::escapeHtml(inserted) : inserted);
    }
}

// Raises the first character as a whole code point, so a first letter of several bytes is not cut
// in two.
std::string upperCaseFirst(const std::string& text) {
    if (text.empty())
        return text;
    size_t firstEnd = 0;
    rt::nextCodePoint(text, firstEnd);
    return engine::Utils::toUpperCase(std::string_view(text).substr(0, firstEnd)) + text.substr(firstEnd);
}

// A missing table is logged and replaced by an empty one, so the caller gets a usable dictionary
// and lookups fall back to showing the tags.
rt::DictionaryPtr tableFromData(const char* key) {
    if (rt::DictionaryPtr table = engine::GlobalData::get(key).as<rt::Dictionary>())
        return table;
    rt::Log::error(kLocalizationManagerLog,
                   std::string("LocalizationManager: the data table has no dictionary under \"") + key +
                       "\"; its texts are missing");
    return rt::Dictionary::create();
}

// Builds a message entry from XML with one text per language code. The position in the array is
// the language number used by entryText, so a missing text is pushed as an empty string rather
// than left out. No node gives an empty array, which reads as missing in every language.
rt::ArrayPtr parseMsg(const pugi::xml_node& node) {
    auto entry = rt::Array::create();
    if (!node)
        return entry;
    for (const std::string_view code : LocalizationManager::kLanguageCodes)
        entry->push(engine::Utils::parseXmlNode(node, code, rt::Value("")));
    return entry;
}

} // namespace

// ---- life cycle -------------------------------------------------------------------------------

void LocalizationManager::registerClassAliases() {
    rt::registerClassAlias(vo::LocTokenVO::kAlias, vo::LocTokenVO::staticClassInfo());
}

// The order matters: the tables must exist before insertTagObject, which throws without them, and
// the flag is set last because it switches msg from the built-in messages to these tables.
void LocalizationManager::init() {
    ensurePreInited();
    loadLocal();
    const std::string supportAddress = rt::Config::instance().getString("supportEmail");
    auto texts = rt::Object::create();
    // The address is the same in every language, so the tag resolves whichever one is set.
    for (const std::string_view code : kLanguageCodes)
        texts->set(code, supportAddress);
    insertTagObject(kSupportEmailTag, rt::Value(texts));
    s_Inited = true;
}

// Takes the tables from GlobalData, which must hold them by now. They are shared and not copied,
// so tags inserted later also appear in the table held there.
void LocalizationManager::loadLocal() {
    s_Messages = tableFromData(kDataKeyMessages);
    s_Dialogs = tableFromData(kDataKeyDialogs);
}

// Forgets the tables, the language and the variables, so that the next use loads the built-in data
// again. Pointers obtained from getVarTag are invalid afterwards.
void LocalizationManager::reset() {
    s_Language = kLanguageEnglish;
    s_Inited = false;
    s_PreInited = false;
    s_PreInitMessages.reset();
    s_Messages.reset();
    s_Dialogs.reset();
    s_VarTags.clear();
    s_LastMsgLookups = 0;
}

// The flag is set only once preInit has returned, so a load that throws is tried again at the next
// call. Code run by preInit must not call back into this method, as the flag is still false and it
// would recurse.
void LocalizationManager::ensurePreInited() {
    if (!s_PreInited)
        s_PreInited = preInit();
}

bool LocalizationManager::preInit() {
    const rt::ObjectPtr record = generated::localization::xmlData();
    s_PreInitMessages = rt::Dictionary::create();
    const rt::Value messages = record->get("msg");
    if (const rt::ObjectPtr& builtIn = messages.asObject()) {
        for (const auto& [key, entry] : builtIn->dynamicMembers()) {
            // Row "0" describes the fields for the authoring tool.
            if (key == "0")
                continue;
            s_PreInitMessages->insert(rt::Value(getCleanArrayKey(entry.get("name").toString())),
                                      rt::Value(parseMsgObject(entry)));
        }
    }
    loadVarTags(record->get("var"));
    return true;
}

void LocalizationManager::loadVarTags(const rt::Value& variables) {
    s_VarTags.clear();
    const rt::ObjectPtr& definitions = variables.asObject();
    if (!definitions)
        return;
    // The key is compared as a number; a key that is no number gives NaN, which is not equal to 0,
    // so its row is kept.
    for (const auto& [key, definition] : definitions->dynamicMembers()) {
        // Row "0" describes the fields; keys that are no numbers are taken.
        if (rt::num::toNumber(key) == 0)
            continue;
        vo::LocVarVO variable;
        const rt::Value name = definition.get("name");
        // Names and aliases are stored in lower case because getVarTag lowers only the name it is
        // asked for and then compares exactly.
        variable.m_Name = name.isNullish() ? std::string() : lowerCase(name.toString());
        const rt::Value format = definition.get("format");
        variable.m_Format = format.isNullish() ? std::string() : format.toString();
        variable.m_IgnoreZero = definition.get("ignore_zero").toBoolean();
        if (const auto aliases = definition.get("alias").as<rt::Array>()) {
            for (const rt::Value& alias : aliases->items())
                variable.m_Aliases.push_back(lowerCase(alias.toString()));
        }
        rt::Log::debug(kLocalizationManagerLog, "Adding var(" + key + ") " + variable.m_Name);
        s_VarTags.push_back(std::move(variable));
    }
}

// ---- language ---------------------------------------------------------------------------------

void LocalizationManager::setLanguage(int32_t language) {
    // The number is not checked here. One outside the entries makes entryText return an empty
    // string, and lookups then show their tags.
    s_Language = language;
}

// The position in kDeviceLanguageCodes is the language number. The comparison is exact, including
// case, and an unknown code gives English.
int32_t LocalizationManager::languageForDeviceCode(std::string_view deviceLanguage) {
    for (int32_t language = 0; language < kLanguageMax; ++language) {
        if (kDeviceLanguageCodes[static_cast<size_t>(language)] == deviceLanguage)
            return language;
    }
    return kLanguageEnglish;
}

std::string LocalizationManager::getRegion() {
    const std::vector<std::string> languages = rt::Capabilities::languages();
    // The first two characters of the device's first language, so "en-US" gives "en"; empty when
    // the device lists none.
    return languages.empty() ? std::string() : languages.front().substr(0, 2);
}

// ---- lookup -----------------------------------------------------------------------------------

std::string LocalizationManager::getCleanArrayKey(std::string_view tag) {
    std::string key = lowerCase(tag);
    // Trimming has to come before the replacement below, which would turn a trailing space into
    // "_". "Shop Name " is lowered, cut to "shop name" and stored as "shop_name"; inserts and
    // lookups must both go through here to meet on the same key.
    key.resize(trailingWhiteSpaceStart(key));
    for (char& character : key) {
        if (character == ' ')
            character = '_';
    }
    return key;
}

std::string LocalizationManager::msg(std::string_view msgName, const rt::Value& options) {
    // One budget is shared by the whole tree of nested tags. The depth limit alone would not bound
    // the work, since a message that names itself several times multiplies its lookups at each
    // level.
    MsgBudget budget;
    std::string text = msgAtDepth(msgName, options, 0, budget);
    s_LastMsgLookups = budget.lookups;
    if (budget.isSpent)
        rt::Log::warning(kLocalizationManagerLog,
                         "LocalizationManager: \"" + std::string(msgName) +
                             "\" needs more than its budget of nested tags; the rest stay as written");
    return text;
}

std::string LocalizationManager::msgAtDepth(std::string_view msgName, const rt::Value& options,
                                            int32_t depth, MsgBudget& budget) {
    // Before init the options are ignored: the built-in messages get neither placeholders nor
    // letter case.
    if (!s_Inited)
        return preInitMsg(msgName);
    if (msgName.empty())
        return {};
    const MsgOptions read = readOptions(options);

    const rt::Value entry = s_Messages->lookup(rt::Value(getCleanArrayKey(msgName)));
    const std::string raw = entryText(entry, s_Language);
    // No fall-back to another language: the tag shows what is missing.
    if (raw.empty())
        return std::string(msgName);
    // Decoding comes before the variables, since "#br" or "#amp" would otherwise be scanned as
    // variable tokens. It also leaves inserted values alone, because they arrive after it.
    std::string text = decodeSpecialChars(raw);
    // This return also skips the nested tags and the letter case; only the escapes are decoded.
    if (read.noValueReplacement)
        return text;

    // Placeholders are filled first, so "#" and "^" tokens inside a passed value are resolved by
    // the steps that follow.
    replacePlaceholders(text, read.vals);
    text = replaceVars(text, read.objects, read.ignoreFields);

    // Nested tags, to a bounded depth: beyond it the tokens stay as written.
    size_t from = 0;
    while (depth < kMaxNestedTagDepth && !budget.isSpent) {
        const std::optional<TokenSpan> span = scanToken(text, kTagMarker, from);
        if (!span)
            break;
        if (budget.lookups >= kMsgLookupBudget) {
            budget.isSpent = true;
            break;
        }
        ++budget.lookups;
        const std::string name(span->name(text));
        // Nested messages get no options, so a "%1" or a caller's object applies only to the outer
        // message. The letter case below still covers their text, as it is applied to the finished
        // result.
        const std::string translation = msgAtDepth(name, rt::Value::null(), depth + 1, budget);
        // Checked before the replacement, so an insertion that would pass the limit is not made
        // and the token stays. A spent budget also ends the loops of the outer levels.
        if (text.size() - (span->end - span->start) + translation.size() > kMsgOutputBudget) {
            budget.isSpent = true;
            break;
        }
        // An empty text or one holding "*" is no translation: the token keeps its marker.
        if (translation.empty() || translation.find('*') != std::string::npos) {
            from = span->start + 1;
            continue;
        }
        // In "Go to ^shop_name!" the token is [6, 16). With the translation "Shop" the scan goes
        // on at 10; without one the lookup returns "shop_name" itself, only the marker disappears,
        // and the scan goes on at 7.
        text.replace(span->start, span->end - span->start, translation);
        // A tag without text only loses its marker, and its name is read on;
        // a translation was resolved by its own lookup, so the scan goes on after it.
        from = translation == name ? span->start + 1 : span->start + translation.size();
    }

    // If several case options are set, lower case wins over upper case, and upper case over the
    // raised first letter.
    if (read.lowerCase)
        return engine::Utils::toLowerCase(text);
    if (read.upperCase)
        return engine::Utils::toUpperCase(text);
    if (read.upperCaseFirst)
        return upperCaseFirst(text);
    return text;
}

// Answers from the built-in messages, loading them if needed, with escapes and variables resolved
// but not nested tags. A missing text gives the cleaned key, unlike msgAtDepth, which returns the
// name as it was passed.
std::string LocalizationManager::preInitMsg(std::string_view msgName) {
    if (msgName.empty())
        return {};
    ensurePreInited();
    std::string key = getCleanArrayKey(msgName);
    const std::string text = entryText(s_PreInitMessages->lookup(rt::Value(key)), s_Language);
    if (text.empty())
        return key;
    return replaceVars(decodeSpecialChars(text));
}

std::string LocalizationManager::decodeSpecialChars(std::string_view text) {
    std::string decoded(text);
    for (const Escape& escape : kEscapes)
        replaceEscape(decoded, escape);
    return decoded;
}

// Returns a new array with the texts of the current language as named members, not as indexed
// items. An unknown dialog, or tables not loaded yet, give null; in a known dialog a missing part
// is an empty string, so all four members are there.
rt::ArrayPtr LocalizationManager::getDialog(std::string_view dialogName) {
    if (!s_Dialogs)
        return nullptr;
    const rt::Value entry = s_Dialogs->lookup(rt::Value(getCleanArrayKey(dialogName)));
    if (entry.isUndefined())
        return nullptr;
    auto dialog = rt::Array::create();
    for (const std::string_view field : {"header", "body", "button1", "button2"})
        pullDialogLangField(*dialog, entry, field);
    return dialog;
}

void LocalizationManager::pullDialogLangField(rt::Array& dialog, const rt::Value& allLangsDialog,
                                              std::string_view fieldName) {
    const rt::ObjectPtr& entry = allLangsDialog.asObject();
    const std::string text = entry && entry->hasOwnProperty(fieldName)
                                 ? entryText(entry->get(fieldName), s_Language)
                                 : std::string();
    dialog.set(fieldName, text);
}

void LocalizationManager::localizeChildren(rt::DisplayObjectContainer& container, int32_t language) {
    // A negative number stands for the current language; nested containers receive the resolved
    // one.
    if (language < 0)
        language = s_Language;
    if (!s_Messages)
        return;
    for (int index = 0; index < container.numChildren(); ++index) {
        const std::shared_ptr<rt::DisplayObject>& child = container.getChildAt(index);
        // A field is looked up by its name first and by its present text second. Fields without an
        // entry keep their text, while one whose entry lacks this language becomes empty. The
        // stored text is set as it is, without decoding or replacing tokens.
        if (auto* field = dynamic_cast<rt::TextField*>(child.get())) {
            // Art names its text fields by tag, as they are (no clean key).
            rt::Value entry = s_Messages->lookup(rt::Value(field->name()));
            if (entry.isUndefined())
                entry = s_Messages->lookup(rt::Value(field->text()));
            if (!entry.isUndefined())
                field->setText(entryText(entry, language));
        } else if (auto* nested = dynamic_cast<rt::DisplayObjectContainer*>(child.get());
                   nested && nested->numChildren() > 0) {
            localizeChildren(*nested, language);
        }
    }
}

void LocalizationManager::insertTagObject(std::string_view tagName, const rt::Value& msg) {
    if (!s_Messages)
        throw rt::Error("LocalizationManager: insertTagObject before the texts are loaded: " +
                        std::string(tagName));
    s_Messages->insert(rt::Value(getCleanArrayKey(tagName)), rt::Value(parseMsgObject(msg)));
}

// The counterpart of parseMsg for objects. A language the object lacks is pushed as null to keep
// the positions aligned, and entryText reads that as empty.
rt::ArrayPtr LocalizationManager::parseMsgObject(const rt::Value& msg) {
    auto entry = rt::Array::create();
    if (msg.isNullish())
        return entry;
    for (const std::string_view code : kLanguageCodes)
        entry->push(engine::Utils::getObjectVal(msg, code, rt::Value::null()));
    return entry;
}

void LocalizationManager::parseXML(const rt::XML& xmlData) {
    // Both tables start anew, so tags added earlier with insertTagObject are not carried over.
    s_Messages = rt::Dictionary::create();
    s_Dialogs = rt::Dictionary::create();
    const pugi::xml_node root = xmlData.root();
    for (const pugi::xml_node message : root.children("msg")) {
        const std::string name = engine::Utils::parseXmlNode(message, "name", rt::Value("")).toString();
        if (!name.empty())
            s_Messages->insert(rt::Value(getCleanArrayKey(name)), rt::Value(parseMsg(message)));
    }
    for (const pugi::xml_node dialogNode : root.children("dialog")) {
        const std::string key =
            getCleanArrayKey(engine::Utils::parseXmlNode(dialogNode, "name", rt::Value("")).toString());
        if (key.empty())
            continue;
        auto dialog = rt::Array::create();
        for (const char* part : {"header", "body"}) {
            // An absent part is left unset; pullDialogLangField checks for it and writes an empty
            // string.
            if (const pugi::xml_node child = dialogNode.child(part))
                dialog->set(part, rt::Value(parseMsg(child)));
        }
        // Buttons are numbered from 1 in document order, which yields the names "button1" and
        // "button2" that getDialog reads.
        int buttonNumber = 1;
        for (const pugi::xml_node button : dialogNode.children("button"))
            dialog->set("button" + std::to_string(buttonNumber++), rt::Value(parseMsg(button)));
        s_Dialogs->insert(rt::Value(key), rt::Value(dialog));
    }
    // Published under the keys that loadLocal reads, so a later load picks up these same tables.
    engine::GlobalData::set(kDataKeyMessages, rt::Value(s_Messages));
    engine::GlobalData::set(kDataKeyDialogs, rt::Value(s_Dialogs));
}

// ---- variables and tokens ---------------------------------------------------------------------

const std::vector<vo::LocVarVO>& LocalizationManager::varTags() {
    ensurePreInited();
    return s_VarTags;
}

std::shared_ptr<vo::LocTokenVO> LocalizationManager::getToken(std::string_view msgStr,
                                                              std::string_view prefix,
                                                              const vo::LocTokenVO* lastToken) {
    // Resumes one past the previous marker and not at its end, so a token inside the previous one
    // is found too: "#a#b" gives "a#b" at 0 and then "b" at 2. Null starts at the beginning.
    const size_t from = lastToken ? static_cast<size_t>(std::max(lastToken->startPos + 1, 0)) : 0;
    const std::optional<TokenSpan> span = scanToken(msgStr, prefix, from);
    if (!span)
        return nullptr;
    auto token = std::make_shared<vo::LocTokenVO>();
    token->token = std::string(span->name(msgStr));
    token->startPos = static_cast<int32_t>(span->start);
    token->endPos = static_cast<int32_t>(span->end);
    return token;
}

// Matches a name or alias without regard to case; the first definition that fits wins. The pointer
// leads into s_VarTags and is valid only until the variables are loaded again or reset.
const vo::LocVarVO* LocalizationManager::getVarTag(std::string_view varName) {
    ensurePreInited();
    const std::string name = lowerCase(varName);
    for (const vo::LocVarVO& variable : s_VarTags) {
        if (variable.m_Name == name)
            return &variable;
        for (const std::string& alias : variable.m_Aliases) {
            if (alias == name)
                return &variable;
        }
    }
    return nullptr;
}

// Expects the definition's lower-case name, not an alias. The player id is returned as text, so
// the step in replaceVars that drops the sign of numbers does not touch it. An undefined result
// leaves the token as written.
rt::Value LocalizationManager::ownVarValue(std::string_view name) {
    if (name == "playerid")
        return rt::Value(rt::num::toString(game::Globals::playerID));
    if (name == "gamecenter")
        return rt::Value("Game Center");
    if (name == "itunesstore")
        return rt::Value("iTunes Store");
    if (name == "name")
        return rt::Value(game::Globals::playerName);
    return rt::Value();
}

std::string LocalizationManager::replaceVars(std::string_view msgStr, const rt::Value& varObjects,
                                             const rt::Value& ignoreFields) {
    std::string text(msgStr);
    size_t from = 0;
    while (const std::optional<TokenSpan> span = scanToken(text, kVarMarker, from)) {
        // Set before the checks below, so a token that stays loses only its marker for the next
        // scan: in "#foo#level" the unknown "foo#level" is passed over and "#level" is found at 4.
        from = span->start + 1;
        const vo::LocVarVO* variable = getVarTag(span->name(text));
        if (!variable)
            continue;
        rt::Value value;
        try {
            if (const auto objects = varObjects.as<rt::Array>()) {
                auto searchOptions = rt::Object::create();
                searchOptions->set("recursive", true);
                searchOptions->set("ignoreZero", variable->m_IgnoreZero);
                searchOptions->set("ignoreFields", ignoreFields);
                // Objects are searched in the caller's order and the first value found wins. They
                // come before ownVarValue, so a caller can override values such as the player's
                // name.
                for (const rt::Value& object : objects->items()) {
                    value = engine::Utils::getObjectVal(object, variable->m_Name, rt::Value::null(),
                                                        rt::Value(searchOptions), 0);
                    if (!value.isNullish())
                        break;
                }
            }
            if (value.isNullish())
                value = ownVarValue(variable->m_Name);
        } catch (const std::exception& error) {
            // A failing value costs only its own token, which stays as written; the rest of the
            // message is still resolved.
            rt::Log::warning(kLocalizationManagerLog,
                             "LocalizationManager: no value for #" + variable->m_Name + ": " + error.what());
            continue;
        }
        if (value.isNullish())
            continue;
        // Numbers are shown without their sign, so -5 is written as "5". This happens before
        // formatting and so applies to percentages too.
        if (value.isNumber())
            value = rt::Value(std::fabs(value.toNumber()));
        const std::string written = formatVarStr(value, *variable);
        text.replace(span->start, span->end - span->start, written);
        // Go on after the value: a "#" inside it is text, not another variable.
        from = span->start + written.size();
    }
    return text;
}

std::string LocalizationManager::formatVarStr(const rt::Value& val, const vo::LocVarVO& varTag) {
    const std::string& format = varTag.m_Format;
    const bool isAbsolute = format == kVarFormatAbsolutePercent;
    if (format != kVarFormatPercent && format != kVarFormatMultiplier && !isAbsolute)
        return val.toString();
    if (!engine::Utils::isNumeric(val))
        return val.toString();
    // replaceVars has already removed the sign from values of number type, so for its calls the
    // absolute format matters only for numeric values of another type.
    const double number = isAbsolute ? std::fabs(val.toNumber()) : val.toNumber();
    return rt::num::toString(rt::num::round(number * 100)) + "%";
}

} // namespace managers
