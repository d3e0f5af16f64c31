/*
 * Converts between HTML-like markup and the field's per-character format runs. Parsing splits the
 * input into tags and raw text, keeps a stack of formats whose top applies to new text, and
 * produces text and formats of equal length, one format per UTF-16 unit. Those formats are then
 * interned, so m_CharFormats holds indexes into m_Formats. Generating walks the same two members
 * the other way, writing a paragraph for each "\r"-separated line and a font element for each run
 * with one format index. Text parsed from generated markup gets the same lines back, empty ones
 * included.
 */
#include "rt/text/TextField.h"

#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace rt {

namespace {

// The attributes of a tag: lower-case names, values without their quotes.
std::map<std::string, std::string> parseAttributes(std::string_view text) {
    std::map<std::string, std::string> attributes;
    size_t position = 0;
    // Each pass consumes one attribute: name, optional "=", value. Spaces around "=" are accepted,
    // a repeated name keeps its last value, and a value with no name before it is read past but
    // not stored.
    while (position < text.size()) {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
        const size_t nameStart = position;
        while (position < text.size() && text[position] != '=' && !std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
        const std::string name = asciiLowerCase(text.substr(nameStart, position - nameStart));
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
        if (position >= text.size() || text[position] != '=') {
            // A name without "=" is stored with an empty value. The "/" of a self-closing tag,
            // when set off by a space, also lands here as a name that no lookup asks for.
            if (!name.empty())
                attributes[name] = "";
            continue;
        }
        ++position;
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
        std::string value;
        if (position < text.size() && (text[position] == '"' || text[position] == '\'')) {
            const char quote = text[position++];
            const size_t end = text.find(quote, position);
            // With no closing quote the value runs to the end of the tag text, and the loop then
            // ends.
            value = std::string(text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position));
            position = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            const size_t valueStart = position;
            while (position < text.size() && !std::isspace(static_cast<unsigned char>(text[position])))
                ++position;
            value = std::string(text.substr(valueStart, position - valueStart));
        }
        if (!name.empty())
            attributes[name] = value;
    }
    return attributes;
}

// "&lt;" and its kin, and numeric references; unknown entities stay as written.
std::string decodeEntities(std::string_view text) {
    std::string result;
    size_t position = 0;
    // Makes a single pass over the input: decoded output is not scanned again, so "&amp;lt;"
    // becomes the text "&lt;" and not "<".
    while (position < text.size()) {
        const size_t amp = text.find('&', position);
        if (amp == std::string_view::npos) {
            result.append(text.substr(position));
            break;
        }
        result.append(text.substr(position, amp - position));
        const size_t semicolon = text.find(';', amp);
        // The semicolon must come within 10 units of the ampersand, which leaves room for the
        // longest code point, "&#x10FFFF;" (distance 9). Otherwise the ampersand is plain text,
        // and scanning resumes right after it so that a later entity is still found.
        if (semicolon == std::string_view::npos || semicolon - amp > 10) {
            result += '&';
            position = amp + 1;
            continue;
        }
        const std::string name(text.substr(amp + 1, semicolon - amp - 1));
        if (name == "lt")
            result += '<';
        else if (name == "gt")
            result += '>';
        else if (name == "amp")
            result += '&';
        else if (name == "quot")
            result += '"';
        else if (name == "apos")
            result += '\'';
        else if (name == "nbsp")
            appendUtf8(result, 0xA0);
        else if (name.size() > 1 && name[0] == '#') {
            const bool isHex = name[1] == 'x' || name[1] == 'X';
            const double value = num::parseInt(std::string_view(name).substr(isHex ? 2 : 1), isHex ? 16 : 10);
            // Numbers that do not parse, zero, and values above the last Unicode code point keep
            // their original spelling. The range check also has to precede the cast to char32_t.
            if (std::isnan(value) || value <= 0 || value > 0x10FFFF) {
                result.append(text.substr(amp, semicolon - amp + 1));
            } else {
                appendUtf8(result, static_cast<char32_t>(value));
            }
        } else {
            result.append(text.substr(amp, semicolon - amp + 1));
        }
        position = semicolon + 1;
    }
    return result;
}

// Works byte by byte, which is sound for UTF-8 because bytes of multi-byte characters never equal
// these ASCII ones. Apostrophes can stay as they are since generateHtml puts attribute values in
// double quotes.
std::string escapeHtml(std::string_view text) {
    std::string result;
    for (char character : text) {
        switch (character) {
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '&':
            result += "&amp;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += character;
        }
    }
    return result;
}

// Accepts "#FF8800", "0xFF8800" and "FF8800" alike, and keeps the low 24 bits. Without a parsable
// number the result is empty, and parseHtml then leaves the inherited colour in place.
std::optional<uint32_t> parseColor(std::string_view text) {
    if (!text.empty() && text[0] == '#')
        text.remove_prefix(1);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    const double value = num::parseInt(text, 16);
    if (std::isnan(value))
        return std::nullopt;
    return num::toUint32(value) & 0xFFFFFF;
}

// An unset alignment is written as LEFT. parseHtml lower-cases the attribute again, so the stored
// form stays lower case.
std::string upperAlign(const std::optional<std::string>& align) {
    std::string result = align.value_or("left");
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return result;
}

} // namespace

// Replaces m_Text and m_CharFormats but does not itself call textChanged or relayout. The bottom
// stack entry is the default format and is never popped, so stack.back() is valid even with
// surplus closing tags.
void TextField::parseHtml(std::string_view html) {
    std::u16string text;
    std::vector<TextFormat> formats;
    std::vector<TextFormat> stack{m_DefaultFormat};
    bool isParagraphOpen = false;
    // A paragraph break is held back until text follows it. "<p>a</p><p>b</p>" thus gives "a\rb",
    // with no "\r" after the last paragraph.
    bool isBreakPending = false;

    const auto appendText = [&](std::string_view raw) {
        // Entities are decoded only after the markup has been split at its tags, so "&lt;b&gt;"
        // shows as text and never acts as a tag.
        std::string decoded = decodeEntities(raw);
        std::string cleaned;
        bool wasSpace = false;
        for (size_t i = 0; i < decoded.size(); ++i) {
            char character = decoded[i];
            // Drops the "\r" of "\r\n"; the "\n" that follows is turned into "\r" below, giving
            // one break and not two.
            if (character == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n')
                continue;
            if (m_IsCondenseWhite && std::isspace(static_cast<unsigned char>(character))) {
                if (!wasSpace)
                    cleaned += ' ';
                wasSpace = true;
                continue;
            }
            wasSpace = false;
            cleaned += character == '\n' ? '\r' : character;
        }
        // Adjacent tags such as "</p><p>" pass an empty string here. Returning early keeps the
        // pending break for the next real text.
        if (cleaned.empty())
            return;
        if (isBreakPending) {
            text.push_back(u'\r');
            formats.push_back(stack.back());
            isBreakPending = false;
        }
        const std::u16string units = toUtf16(cleaned);
        text += units;
        // One format per UTF-16 unit, not per byte or code point: a character outside the BMP adds
        // two. Every push to text needs a matching push to formats.
        formats.insert(formats.end(), units.size(), stack.back());
    };

    size_t position = 0;
    while (position < html.size()) {
        const size_t open = html.find('<', position);
        if (open == std::string_view::npos) {
            appendText(html.substr(position));
            break;
        }
        appendText(html.substr(position, open - position));
        const size_t close = html.find('>', open);
        // A "<" that is never closed is treated as literal text, together with everything after
        // it.
        if (close == std::string_view::npos) {
            appendText(html.substr(open));
            break;
        }
        std::string_view tag = html.substr(open + 1, close - open - 1);
        position = close + 1;
        const bool isClosing = !tag.empty() && tag[0] == '/';
        if (isClosing)
            tag.remove_prefix(1);
        size_t nameEnd = 0;
        // Stopping at "/" lets "<br/>" read as "br".
        while (nameEnd < tag.size() && !std::isspace(static_cast<unsigned char>(tag[nameEnd])) && tag[nameEnd] != '/')
            ++nameEnd;
        const std::string name = asciiLowerCase(tag.substr(0, nameEnd));
        if (name == "br") {
            text.push_back(u'\r');
            formats.push_back(stack.back());
            continue;
        }
        const bool isFormatting = name == "b" || name == "i" || name == "u" || name == "font" || name == "p" ||
                                  name == "textformat" || name == "a" || name == "span" || name == "li";
        // Unknown tags are skipped whether opening or closing, so they cannot unbalance the format
        // stack.
        if (!isFormatting)
            continue;
        // A closing tag pops the top entry without comparing names. That is why tags like span,
        // which set no attribute, still push a copy of the current format when opened.
        if (isClosing) {
            if (stack.size() > 1)
                stack.pop_back();
            if (name == "p" || name == "li") {
                // An empty paragraph is a line of its own (htmlText writes an
                // empty line so): the break before it is due now.
                if (isParagraphOpen && isBreakPending) {
                    // Example: in "<p>a</p><p></p><p>b</p>" the second closing tag writes the
                    // first break and leaves another pending, giving "a\r\rb".
                    text.push_back(u'\r');
                    formats.push_back(stack.back());
                }
                isParagraphOpen = false;
                isBreakPending = true;
            }
            continue;
        }
        // Starts from a copy of the enclosing format, so nested tags add to it.
        TextFormat format = stack.back();
        const auto attributes = parseAttributes(tag.substr(nameEnd));
        if (name == "b") {
            format.bold = true;
        } else if (name == "i") {
            format.italic = true;
        } else if (name == "u") {
            format.underline = true;
        } else if (name == "font") {
            if (auto face = attributes.find("face"); face != attributes.end())
                format.font = face->second;
            if (auto size = attributes.find("size"); size != attributes.end() && !size->second.empty()) {
                const double value = num::toNumber(size->second);
                if (!std::isnan(value)) {
                    // A signed size is relative to the enclosing one: inside size 12, "+2" gives
                    // 14 and "-2" gives 10, while "20" is absolute.
                    const bool isRelative = size->second[0] == '+' || size->second[0] == '-';
                    format.size = isRelative ? format.size.value_or(12) + value : value;
                }
            }
            if (auto color = attributes.find("color"); color != attributes.end())
                if (auto parsed = parseColor(color->second))
                    format.color = parsed;
            if (auto spacing = attributes.find("letterspacing"); spacing != attributes.end()) {
                const double value = num::toNumber(spacing->second);
                if (!std::isnan(value))
                    format.letterSpacing = value;
            }
        } else if (name == "p" || name == "li") {
            // Covers a paragraph left unclosed and loose text before one: "a<p>b" gives "a\rb".
            // After "a<br>" the text already ends in a break, so none is added.
            if (isParagraphOpen || (!text.empty() && text.back() != u'\r'))
                isBreakPending = true;
            isParagraphOpen = true;
            if (auto align = attributes.find("align"); align != attributes.end())
                format.align = asciiLowerCase(align->second);
        } else if (name == "textformat") {
            if (auto leading = attributes.find("leading"); leading != attributes.end()) {
                const double value = num::toNumber(leading->second);
                if (!std::isnan(value))
                    format.leading = value;
            }
        } else if (name == "a") {
            if (auto href = attributes.find("href"); href != attributes.end())
                format.url = href->second;
        }
        // Self-closing tags change nothing that follows.
        if (!tag.empty() && tag.back() == '/')
            continue;
        stack.push_back(format);
    }

    m_Text = std::move(text);
    m_CharFormats.clear();
    m_CharFormats.reserve(formats.size());
    // Keeps m_CharFormats as long as m_Text, which generateHtml relies on when it indexes both
    // with the same position.
    for (const TextFormat& format : formats)
        m_CharFormats.push_back(internFormat(format));
}

std::string TextField::generateHtml() const {
    std::string html;
    size_t start = 0;
    const size_t count = m_Text.size();
    // The body runs at least once, so empty text still yields one empty paragraph.
    do {
        size_t end = start;
        while (end < count && m_Text[end] != u'\r')
            ++end;
        // For empty text, or after a final "\r", start equals the text length and m_CharFormats
        // has no entry there, hence formatAt.
        const TextFormat& paragraphFormat = formatAt(static_cast<int>(start));
        html += "<P ALIGN=\"" + upperAlign(paragraphFormat.align) + "\">";
        size_t run = start;
        while (run < end) {
            size_t runEnd = run + 1;
            // Equal formats share one index, so comparing indexes is enough to find where a run
            // ends.
            while (runEnd < end && m_CharFormats[runEnd] == m_CharFormats[run])
                ++runEnd;
            const TextFormat& format = m_Formats[m_CharFormats[run]];
            // Room for "#", six digits and the terminating zero; the mask below keeps the number
            // to six digits.
            char color[8];
            std::snprintf(color, sizeof color, "#%06X", format.color.value_or(0) & 0xFFFFFFu);
            html += "<FONT FACE=\"" + escapeHtml(format.font.value_or("")) + "\" SIZE=\"" +
                    num::toString(format.size.value_or(12)) + "\" COLOR=\"" + color + "\" LETTERSPACING=\"" +
                    num::toString(format.letterSpacing.value_or(0)) + "\" KERNING=\"" +
                    (format.kerning.value_or(false) ? "1" : "0") + "\">";
            std::string open;
            std::string closing;
            if (format.bold.value_or(false)) {
                open += "<B>";
                // Prepending closes the tags in reverse order: bold italic text gets "<B><I>" and
                // "</I></B>".
                closing = "</B>" + closing;
            }
            if (format.italic.value_or(false)) {
                open += "<I>";
                closing = "</I>" + closing;
            }
            if (format.underline.value_or(false)) {
                open += "<U>";
                closing = "</U>" + closing;
            }
            html += open + escapeHtml(fromUtf16(std::u16string_view(m_Text).substr(run, runEnd - run))) + closing +
                    "</FONT>";
            run = runEnd;
        }
        html += "</P>";
        // Steps over the "\r". For "a\r" start becomes 2, equal to the length, so an empty last
        // paragraph is written; for "a" it becomes 2 with length 1 and the loop ends.
        start = end + 1;
    } while (start <= count && start > 0 && start - 1 < count);
    return html;
}

} // namespace rt
