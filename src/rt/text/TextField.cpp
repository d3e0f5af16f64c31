/*
 * Holds a field's text as UTF-16 units beside an equally long list of format numbers, one per
 * unit, that index a table of distinct formats. Edits change both lists together, mostly through
 * replaceRange, move the selection along and end in a relayout, while changes of mere looks or
 * scrolling only ask for a redraw. Typed keys go through handleKeyDown, which deletes or moves the
 * caret itself and passes characters to typeText; there they are filtered, cut to the length
 * limit, announced by an event that can refuse them, and inserted.
 */
#include "rt/text/TextField.h"

#include "rt/lang/Error.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/platform/NativeStage.h"
#include "rt/events/TextEvent.h"
#include "rt/lang/Utf16.h"
#include "rt/text/TextFieldAutoSize.h"
#include "rt/text/TextFieldLayout.h"
#include "rt/text/TextFieldType.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace rt {

namespace {

// Line breaks as the runtime keeps them: "\r".
std::u16string normalizedText(std::string_view text) {
    std::u16string units = toUtf16(text);
    std::u16string result;
    result.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        // Of a "\r\n" pair the "\r" is dropped and the "\n" then becomes "\r", so "a\r\nb" ends as
        // three units. The result can therefore be shorter than the text passed in.
        if (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n')
            continue;
        result.push_back(units[i] == u'\n' ? u'\r' : units[i]);
    }
    return result;
}

// Covers low to high, both included. Rules stay in the order written, because a later one
// overrides an earlier one.
struct RestrictRule {
    char32_t low = 0;
    char32_t high = 0;
    bool isAllowed = true;
};

// The runtime's restrict syntax: characters and ranges, "^" flipping
// between allowing and excluding, "\" quoting the next character.
std::vector<RestrictRule> parseRestrict(std::string_view restrict, bool& isAllowedByDefault) {
    std::vector<char32_t> characters;
    std::vector<bool> isQuoted;
    size_t position = 0;
    while (position < restrict.size()) {
        char32_t character = nextCodePoint(restrict, position);
        bool quoted = false;
        // A backslash at the very end has nothing to quote and stands for itself.
        if (character == U'\\' && position < restrict.size()) {
            character = nextCodePoint(restrict, position);
            quoted = true;
        }
        characters.push_back(character);
        isQuoted.push_back(quoted);
    }
    // A leading "^" starts from everything allowed; the loop below meets the same "^" and switches
    // to excluding. An empty restrict leaves no rules and a default of false, so it allows
    // nothing.
    isAllowedByDefault = !characters.empty() && characters[0] == U'^' && !isQuoted[0];
    std::vector<RestrictRule> rules;
    bool isAllowing = true;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] == U'^' && !isQuoted[i]) {
            isAllowing = !isAllowing;
            continue;
        }
        // A dash makes a range only with a character on both sides: "a-" gives the two single
        // rules "a" and "-". The ends may come in either order, so "z-a" equals "a-z".
        if (i + 2 < characters.size() && characters[i + 1] == U'-' && !isQuoted[i + 1]) {
            rules.push_back({std::min(characters[i], characters[i + 2]), std::max(characters[i], characters[i + 2]),
                             isAllowing});
            i += 2;
            continue;
        }
        rules.push_back({characters[i], characters[i], isAllowing});
    }
    return rules;
}

} // namespace

std::shared_ptr<TextField> TextField::create() {
    return std::make_shared<TextField>();
}

TextField::TextField() : m_DefaultFormat(TextFormat::fieldDefaults()) {
    m_Formats.push_back(m_DefaultFormat);
}

TextField::~TextField() = default;

std::string TextField::qualifiedClassName() const {
    return "flash.text::TextField";
}

// ---- text ---------------------------------------------------------------------------------

std::string TextField::text() const {
    return fromUtf16(m_Text);
}

void TextField::setText(std::string_view text) {
    m_Text = normalizedText(text);
    // The whole text takes the default format, so formats set on single characters are lost.
    // m_Text must be assigned first, as its new size sets the length of this list.
    m_CharFormats.assign(m_Text.size(), internFormat(m_DefaultFormat));
    m_SelectionBegin = std::min(m_SelectionBegin, length());
    m_SelectionEnd = std::min(m_SelectionEnd, length());
    m_ScrollV = 1;
    textChanged();
}

void TextField::appendText(std::string_view text) {
    // Appended text continues the last character's format, where setText would go back to the
    // default.
    const uint16_t format = m_CharFormats.empty() ? internFormat(m_DefaultFormat) : m_CharFormats.back();
    replaceRange(length(), length(), normalizedText(text), format);
    textChanged();
}

void TextField::replaceText(int beginIndex, int endIndex, std::string_view newText) {
    checkRange(beginIndex, endIndex, "replaceText");
    uint16_t format = internFormat(m_DefaultFormat);
    // New text takes the format of the first character it replaces or is inserted before; at the
    // end of the text, that of the last character; in an empty field, the default.
    if (beginIndex < length())
        format = m_CharFormats[static_cast<size_t>(beginIndex)];
    else if (!m_CharFormats.empty())
        format = m_CharFormats.back();
    replaceRange(beginIndex, endIndex, normalizedText(newText), format);
    textChanged();
}

void TextField::replaceSelectedText(std::string_view newText) {
    const std::u16string units = normalizedText(newText);
    // The selection may run backwards, so its ends are put in order. The caret below advances by
    // the normalised length: "a\r\nb" moves it by 3, not 4.
    const int begin = std::min(m_SelectionBegin, m_SelectionEnd);
    replaceText(begin, std::max(m_SelectionBegin, m_SelectionEnd), newText);
    m_SelectionBegin = m_SelectionEnd = begin + static_cast<int>(units.size());
}

void TextField::replaceRange(int beginIndex, int endIndex, std::u16string_view text, uint16_t formatIndex) {
    // Callers guarantee 0 <= beginIndex <= endIndex <= length(), and call textChanged afterwards.
    // Both lists must change alike, or characters would take each other's formats. With an empty
    // text formatIndex is not used.
    m_Text.replace(static_cast<size_t>(beginIndex), static_cast<size_t>(endIndex - beginIndex), text);
    m_CharFormats.erase(m_CharFormats.begin() + beginIndex, m_CharFormats.begin() + endIndex);
    m_CharFormats.insert(m_CharFormats.begin() + beginIndex, text.size(), formatIndex);
    // Keeps the selection on the same characters. When 2 to 5 is replaced by one unit, index 7
    // becomes 7 - 3 + 1 = 5, index 3 falls back to 2, and index 1 stays. An index at the insertion
    // point moves behind the new text.
    const auto shift = [&](int index) {
        if (index >= endIndex)
            return index - (endIndex - beginIndex) + static_cast<int>(text.size());
        return std::min(index, beginIndex);
    };
    m_SelectionBegin = shift(m_SelectionBegin);
    m_SelectionEnd = shift(m_SelectionEnd);
}

void TextField::setHtmlText(std::string_view html) {
    parseHtml(html);
    m_SelectionBegin = std::min(m_SelectionBegin, length());
    m_SelectionEnd = std::min(m_SelectionEnd, length());
    m_ScrollV = 1;
    textChanged();
}

std::string TextField::htmlText() const {
    return generateHtml();
}

void TextField::checkRange(int beginIndex, int endIndex, const char* operation) const {
    // An empty range is valid, also at length(), which is how replaceText inserts or appends.
    if (beginIndex < 0 || endIndex < beginIndex || endIndex > length())
        throw RangeError(std::string("TextField.") + operation + ": range " + std::to_string(beginIndex) + " to " +
                             std::to_string(endIndex) + " is outside the text of " + std::to_string(length()) +
                             " characters",
                         2006);
}

void TextField::textChanged() {
    relayout();
}

// ---- formats --------------------------------------------------------------------------------

uint16_t TextField::internFormat(const TextFormat& format) {
    // Each format is stored once, so equal formats have equal numbers; setTextFormat relies on
    // this to tell whether anything changed.
    for (size_t index = 0; index < m_Formats.size(); ++index) {
        if (m_Formats[index] == format)
            return static_cast<uint16_t>(index);
    }
    // Numbers are 16 bits wide, so a full table is packed first. With only formats 0 and 3 in use,
    // 3 becomes 1 and m_CharFormats is rewritten to match. A number kept outside m_CharFormats
    // from before this call may then mean another format.
    if (m_Formats.size() >= 0xFFFF) {
        // Drop the formats no character uses any more.
        std::vector<TextFormat> used;
        std::vector<uint16_t> remap(m_Formats.size(), 0);
        std::vector<bool> isUsed(m_Formats.size(), false);
        for (uint16_t index : m_CharFormats)
            isUsed[index] = true;
        for (size_t index = 0; index < m_Formats.size(); ++index) {
            if (isUsed[index]) {
                remap[index] = static_cast<uint16_t>(used.size());
                used.push_back(m_Formats[index]);
            }
        }
        for (uint16_t& index : m_CharFormats)
            index = remap[index];
        m_Formats = std::move(used);
    }
    m_Formats.push_back(format);
    return static_cast<uint16_t>(m_Formats.size() - 1);
}

const TextFormat& TextField::formatAt(int index) const {
    // An index outside the text gives the default format instead of throwing; textColor relies on
    // this for an empty field.
    if (index < 0 || index >= length())
        return m_DefaultFormat;
    return m_Formats[m_CharFormats[static_cast<size_t>(index)]];
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    // Characters already in the field keep their formats. The new default serves the next setText
    // and typing at the very start.
    m_DefaultFormat.merge(format);
}

TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const {
    if (m_Text.empty())
        return m_DefaultFormat;
    // Both -1 means the whole text, and only endIndex -1 means one character: (4, -1) becomes 4 to
    // 5. An empty range throws here, while setTextFormat ignores it.
    if (beginIndex == -1 && endIndex == -1) {
        beginIndex = 0;
        endIndex = length();
    } else if (endIndex == -1) {
        endIndex = beginIndex + 1;
    }
    if (beginIndex < 0 || endIndex > length() || beginIndex >= endIndex)
        throw RangeError("TextField.getTextFormat: range " + std::to_string(beginIndex) + " to " +
                             std::to_string(endIndex) + " is outside the text of " + std::to_string(length()) +
                             " characters",
                         2006);
    TextFormat common = formatAt(beginIndex);
    for (int index = beginIndex + 1; index < endIndex; ++index)
        common.intersect(formatAt(index));
    return common;
}

void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
    if (beginIndex == -1 && endIndex == -1) {
        beginIndex = 0;
        endIndex = length();
    } else if (endIndex == -1) {
        endIndex = beginIndex + 1;
    }
    if (beginIndex < 0 || endIndex > length() || beginIndex > endIndex)
        throw RangeError("TextField.setTextFormat: range " + std::to_string(beginIndex) + " to " +
                             std::to_string(endIndex) + " is outside the text of " + std::to_string(length()) +
                             " characters",
                         2006);
    if (beginIndex == endIndex)
        return;
    bool isChanged = false;
    for (int index = beginIndex; index < endIndex; ++index) {
        // Must be a copy: formatAt gives a reference into m_Formats, where other characters share
        // the format and internFormat may move the table.
        TextFormat changed = formatAt(index);
        changed.merge(format);
        const uint16_t interned = internFormat(changed);
        isChanged = isChanged || interned != m_CharFormats[static_cast<size_t>(index)];
        m_CharFormats[static_cast<size_t>(index)] = interned;
    }
    if (isChanged)
        relayout();
}

uint32_t TextField::textColor() const {
    return formatAt(0).color.value_or(0);
}

void TextField::setTextColor(uint32_t color) {
    TextFormat format;
    format.color = color & 0xFFFFFF;
    m_DefaultFormat.merge(format);
    if (!m_Text.empty())
        setTextFormat(format);
    else
        relayout();
}

// ---- layout settings ----------------------------------------------------------------------------

void TextField::setAutoSize(std::string autoSize) {
    if (autoSize != TextFieldAutoSize::kLeft && autoSize != TextFieldAutoSize::kCenter &&
        autoSize != TextFieldAutoSize::kRight)
        autoSize = TextFieldAutoSize::kNone;
    if (autoSize == m_AutoSize)
        return;
    m_AutoSize = std::move(autoSize);
    relayout();
}

void TextField::setWordWrap(bool isWordWrap) {
    if (isWordWrap == m_IsWordWrap)
        return;
    m_IsWordWrap = isWordWrap;
    relayout();
}

void TextField::setEmbedFonts(bool isEmbedFonts) {
    if (isEmbedFonts == m_IsEmbedFonts)
        return;
    m_IsEmbedFonts = isEmbedFonts;
    relayout();
}

void TextField::setScrollV(int line) {
    // Lines count from 1. std::clamp needs maxScrollV() to be at least 1.
    const int clamped = std::clamp(line, 1, maxScrollV());
    if (clamped == m_ScrollV)
        return;
    m_ScrollV = clamped;
    invalidate();
}

void TextField::setScrollH(int pixels) {
    const int clamped = std::max(0, pixels);
    if (clamped == m_ScrollH)
        return;
    m_ScrollH = clamped;
    invalidate();
}

// ---- box and look -------------------------------------------------------------------------------

void TextField::setWidth(double width) {
    if (std::isnan(width))
        return;
    // The width is given as scaled, the box is kept unscaled: 200 at scaleX 2 or -2 gives a box of
    // 100. At scale 0 the width is taken as it is, which avoids a division by zero.
    const double scale = std::abs(scaleX());
    m_BoxWidth = std::max(0.0, scale != 0 ? width / scale : width);
    relayout();
}

void TextField::setHeight(double height) {
    if (std::isnan(height))
        return;
    const double scale = std::abs(scaleY());
    m_BoxHeight = std::max(0.0, scale != 0 ? height / scale : height);
    relayout();
}

void TextField::setBackground(bool hasBackground) {
    m_HasBackground = hasBackground;
    invalidate();
}

void TextField::setBackgroundColor(uint32_t color) {
    m_BackgroundColor = color & 0xFFFFFF;
    invalidate();
}

void TextField::setBorder(bool hasBorder) {
    m_HasBorder = hasBorder;
    invalidate();
}

void TextField::setBorderColor(uint32_t color) {
    m_BorderColor = color & 0xFFFFFF;
    invalidate();
}

void TextField::setDisplayAsPassword(bool isPassword) {
    if (isPassword == m_IsPassword)
        return;
    m_IsPassword = isPassword;
    relayout();
}

std::optional<Rectangle> TextField::contentBounds(bool) const {
    return Rectangle(0, 0, m_BoxWidth, m_BoxHeight);
}

bool TextField::hitTestContent(double localX, double localY) const {
    // The right and bottom edges lie outside: in a box 100 wide, 99.9 hits and 100 does not.
    return localX >= 0 && localY >= 0 && localX < m_BoxWidth && localY < m_BoxHeight;
}

// ---- input ---------------------------------------------------------------------------------------

void TextField::setType(std::string type) {
    m_Type = type == TextFieldType::kInput ? TextFieldType::kInput : TextFieldType::kDynamic;
    invalidate();
}

void TextField::setRestrict(std::optional<std::string> restrict) {
    // No value lifts the limit, while an empty string blocks each character. Text already in the
    // field is not filtered again.
    m_Restrict = std::move(restrict);
}

bool TextField::isCharacterAllowed(char32_t character) const {
    return !m_Restrict || isCharacterAllowedBy(*m_Restrict, character);
}

bool TextField::isCharacterAllowedBy(std::string_view restrict, char32_t character) {
    bool isAllowed = false;
    // The last matching rule decides. "A-Z^Q" starts from false; "Q" matches A-Z and turns true,
    // then matches the excluding rule and ends false, while "B" stays true. parseRestrict sets the
    // starting value before the first pass.
    for (const RestrictRule& rule : parseRestrict(restrict, isAllowed)) {
        if (character >= rule.low && character <= rule.high)
            isAllowed = rule.isAllowed;
    }
    return isAllowed;
}

void TextField::setSelection(int beginIndex, int endIndex) {
    // beginIndex may be larger than endIndex; the editing methods put the two in order themselves.
    m_SelectionBegin = std::clamp(beginIndex, 0, length());
    m_SelectionEnd = std::clamp(endIndex, 0, length());
    if (isFocused())
        invalidate();
}

bool TextField::takesFocusOnPress() const {
    return m_Type == TextFieldType::kInput;
}

bool TextField::isFocused() const {
    const NativeStage* onStage = stage();
    return onStage && onStage->focus() == this;
}

bool TextField::handleKeyDown(const KeyboardEvent& event) {
    if (m_Type != TextFieldType::kInput)
        return false;
    const int begin = std::min(m_SelectionBegin, m_SelectionEnd);
    const int end = std::max(m_SelectionBegin, m_SelectionEnd);
    // Deletes a range, puts the caret where it was, and sends the change event last, so listeners
    // see the new text already laid out.
    const auto edited = [&](int beginIndex, int endIndex) {
        replaceRange(beginIndex, endIndex, u"", 0);
        m_SelectionBegin = m_SelectionEnd = beginIndex;
        textChanged();
        Event change(Event::kChange, true);
        dispatchEvent(change);
    };
    switch (event.keyCode()) {
    case 8: // Backspace
        if (begin != end)
            edited(begin, end);
        else if (begin > 0)
            edited(begin - 1, begin);
        return true;
    case 46: // Delete
        if (begin != end)
            edited(begin, end);
        else if (end < length())
            edited(end, end + 1);
        return true;
    case 37: // Left
        // A selection collapses to its near end without a further step: 2 to 5 becomes 2, while a
        // caret at 4 goes to 3. Right mirrors this.
        setSelection(std::max(0, begin - (begin == end ? 1 : 0)), std::max(0, begin - (begin == end ? 1 : 0)));
        return true;
    case 39: // Right
        setSelection(std::min(length(), end + (begin == end ? 1 : 0)), std::min(length(), end + (begin == end ? 1 : 0)));
        return true;
    case 36: // Home
        setSelection(0, 0);
        return true;
    case 35: // End
        setSelection(length(), length());
        return true;
    case 13: // Enter
        // The key counts as handled even in a single-line field, where it types nothing.
        if (m_IsMultiline)
            typeText("\r");
        return true;
    default:
        break;
    }
    const uint32_t character = event.charCode();
    if (character < 0x20 || character == 0x7F || event.ctrlKey())
        return false;
    std::string typed;
    appendUtf8(typed, character);
    typeText(typed);
    return true;
}

void TextField::typeText(std::string_view text) {
    if (m_Type != TextFieldType::kInput)
        return;
    std::u16string accepted;
    size_t position = 0;
    while (position < text.size()) {
        char32_t character = nextCodePoint(text, position);
        if (character == U'\n')
            character = U'\r';
        // Line breaks depend on m_IsMultiline alone, not on the restrict rules. A refused
        // character is left out and the rest goes on.
        if (character == U'\r' ? !m_IsMultiline : !isCharacterAllowed(character))
            continue;
        std::string single;
        appendUtf8(single, character);
        accepted += toUtf16(single);
    }
    const int begin = std::min(m_SelectionBegin, m_SelectionEnd);
    const int end = std::max(m_SelectionBegin, m_SelectionEnd);
    if (m_MaxChars > 0) {
        // The selected units are about to be replaced, so they count as room: with a limit of 10,
        // a full field and 3 units selected, "hello" is cut to "hel". A limit of 0 means none.
        const int room = std::max(0, m_MaxChars - (length() - (end - begin)));
        if (static_cast<int>(accepted.size()) > room) {
            accepted.resize(static_cast<size_t>(room));
            // Never keep half of a surrogate pair.
            if (!accepted.empty() && accepted.back() >= 0xD800 && accepted.back() <= 0xDBFF)
                accepted.pop_back();
        }
    }
    // With nothing left to insert, the selection is kept and no event is sent.
    if (accepted.empty())
        return;
    // Sent before the text changes, so a listener that prevents the default leaves the field as it
    // was.
    TextEvent input(TextEvent::kTextInput, true, true, fromUtf16(accepted));
    dispatchEvent(input);
    if (input.isDefaultPrevented())
        return;
    const uint16_t format = begin > 0 ? m_CharFormats[static_cast<size_t>(begin - 1)] : internFormat(m_DefaultFormat);
    replaceRange(begin, end, accepted, format);
    // Needed after replaceRange: replacing 2 to 5 by one unit leaves the ends at 2 and 3, and this
    // makes both 3, a caret behind the typed text.
    m_SelectionBegin = m_SelectionEnd = begin + static_cast<int>(accepted.size());
    textChanged();
    Event change(Event::kChange, true);
    dispatchEvent(change);
}

} // namespace rt
