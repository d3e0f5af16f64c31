/*
 * Shapes a text field's UTF-16 text with Pango and answers measuring, hit-testing, scrolling and
 * drawing from the result. A change either marks the layout stale or, for an auto-sizing field,
 * lays it out at once; readers then go through layout(), which rebuilds when needed. The builder
 * looks in a per-thread cache first and shapes only on a miss, then fits the box and clamps the
 * scroll line. Pango counts UTF-8 bytes while the field counts UTF-16 units, so two index tables
 * translate between them. Alignment and scrolling stay out of the shaped result and are added as
 * offsets afterwards.
 */
#include "rt/text/TextFieldLayout.h"

#include "rt/lang/Utf16.h"
#include "rt/display/DisplayRenderer.h"
#include "rt/text/FontRegistry.h"
#include "rt/text/TextFieldAutoSize.h"
#include "rt/text/TextFieldType.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

namespace rt {

namespace {

// The runtime's gutter between the box and the text, on every side.
constexpr double kGutter = 2;

// Pango measures in 1/1024 pixel, so 1536 units become 1.5 pixels.
double toPixels(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

// The fraction of a unit is dropped: 2.5 pixels give 2560. Converting a double outside int's range
// is undefined, hence the clamp; NaN and infinities become 0 before it.
int toPangoUnits(double pixels) {
    if (!std::isfinite(pixels))
        return 0;
    return static_cast<int>(std::clamp(pixels * PANGO_SCALE, -1.0e9, 1.0e9));
}

// Widens one 8-bit channel to Pango's 16 bits by repeating the byte, so that both ends of the
// range are reached: 0xFF gives 0xFFFF and 0x80 gives 0x8080. A plain shift would stop at 0xFF00.
uint16_t channel16(uint32_t color, int shift) {
    const uint32_t value = (color >> shift) & 0xFF;
    return static_cast<uint16_t>(value << 8 | value);
}

// The range is in UTF-8 bytes with the end excluded. The list takes ownership of the attribute, so
// callers must not free it or use it afterwards.
void insertAttribute(PangoAttrList* list, PangoAttribute* attribute, int startByte, int endByte) {
    attribute->start_index = static_cast<guint>(startByte);
    attribute->end_index = static_cast<guint>(endByte);
    pango_attr_list_insert(list, attribute);
}

// Shaping text is most of what a dialog costs to build, and dialogs are built
// again and again with the same texts: finished layouts are shared by every
// field whose text, formats and box would shape the same. A shared layout is
// never changed; a field that changes gets another one.
constexpr size_t kLayoutCacheEntries = 2048;
// Long texts (logs, chat) seldom repeat and would hold the most memory.
constexpr size_t kLayoutCacheMaxUnits = 4096;

// Entry: a shared, finished layout (the layout type is the field's own).
template <typename Entry> class LayoutCache {
public:
    // A hit becomes the most recently used entry. Splicing relinks the list node without copying
    // it, so the iterator stored in the map stays valid.
    Entry find(const std::string& key) {
        const auto found = m_Entries.find(key);
        if (found == m_Entries.end())
            return nullptr;
        m_Order.splice(m_Order.begin(), m_Order, found->second.second);
        return found->second.first;
    }

    // A key already present keeps its first entry. Otherwise the key goes into both the list and
    // the map, and the map value remembers the list node so that find() can move it in constant
    // time.
    void add(std::string key, Entry entry) {
        if (m_Entries.count(key))
            return;
        // The list copies the key here, before the next line moves it into the map.
        m_Order.push_front(key);
        m_Entries.emplace(std::move(key), std::make_pair(std::move(entry), m_Order.begin()));
        if (m_Entries.size() > kLayoutCacheEntries) {
            // The back of the list names the least recently used entry, so the map erase has to
            // come before the pop. The 2049th entry is the first to push one out.
            m_Entries.erase(m_Order.back());
            m_Order.pop_back();
        }
    }

private:
    std::list<std::string> m_Order;
    std::unordered_map<std::string, std::pair<Entry, std::list<std::string>::iterator>> m_Entries;
};

void appendKey(std::string& key, const void* data, size_t size) {
    key.append(static_cast<const char*>(data), size);
}

// Writes the value's raw bytes, which suits a key that is compared only within the running
// process. T must be a plain value without pointers or padding.
template <typename T> void appendKeyValue(std::string& key, const T& value) {
    appendKey(key, &value, sizeof value);
}

// The length goes first so that neighbouring fields cannot run together: without it "ab" then "c"
// would give the same bytes as "a" then "bc". An unset text counts as an empty one.
void appendKeyText(std::string& key, const std::optional<std::string>& text) {
    const std::string& value = text ? *text : std::string();
    appendKeyValue(key, static_cast<uint32_t>(value.size()));
    key += value;
}

// What of a format the shaping reads.
void appendKeyFormat(std::string& key, const TextFormat& format) {
    appendKeyText(key, format.font);
    // The fallbacks here match those used when shaping, so an unset size and an explicit 12 share
    // one layout. An attribute that begins to affect shaping must be added to this key, or fields
    // would receive each other's layouts.
    appendKeyValue(key, format.size.value_or(12));
    appendKeyValue(key, format.color.value_or(0));
    appendKeyValue(key, format.bold.value_or(false));
    appendKeyValue(key, format.italic.value_or(false));
    appendKeyValue(key, format.underline.value_or(false));
    appendKeyValue(key, format.letterSpacing.value_or(0));
}

} // namespace

// Without auto-sizing the box does not depend on the text, so several changes in a row cost one
// layout, made when something next reads it. With auto-sizing the box and position follow from the
// text, so they are brought up to date at once.
void TextField::relayout() {
    if (m_AutoSize == TextFieldAutoSize::kNone) {
        m_IsLayoutStale = true;
        invalidate();
        return;
    }
    layOut();
}

void TextField::layOut() {
    // A stale layout was invalidated when it went stale; invalidating again
    // while a frame reads it would only mark the field for another draw.
    const bool wasStale = m_IsLayoutStale;
    // Cleared before any work because maxScrollV(), called near the end, goes through layout();
    // with the flag still set that would enter this method again.
    m_IsLayoutStale = false;
    if (!m_Layout)
        m_Layout = std::make_unique<Layout>();
    const size_t count = m_Text.size();
    // Read once, so that the key and the stored layout carry the same generation. After a font
    // change old entries no longer match and drift to the end of the cache.
    const unsigned fontGeneration = fontregistry::generation();
    const bool isCached = count <= kLayoutCacheMaxUnits;
    std::string key;
    // Pango objects stay on the thread that made them.
    thread_local LayoutCache<std::shared_ptr<const Layout>> s_Cache;
    std::shared_ptr<const Layout> shared;
    if (isCached) {
        appendKeyValue(key, fontGeneration);
        appendKeyValue(key, m_IsPassword);
        appendKeyValue(key, m_IsEmbedFonts);
        // The box width joins the key only when wrapping, since only then does it affect shaping.
        // Unwrapped fields of different widths can therefore share a layout.
        appendKeyValue(key, m_IsWordWrap);
        if (m_IsWordWrap)
            appendKeyValue(key, toPangoUnits(std::max(1.0, m_BoxWidth - 2 * kGutter)));
        appendKeyValue(key, toPangoUnits(std::max(0.0, formatAt(0).leading.value_or(0))));
        appendKeyText(key, m_DefaultFormat.font);
        appendKeyValue(key, m_DefaultFormat.bold.value_or(false));
        appendKeyValue(key, m_DefaultFormat.italic.value_or(false));
        appendKeyValue(key, m_DefaultFormat.size.value_or(12));
        appendKeyValue(key, static_cast<uint32_t>(count));
        appendKey(key, m_Text.data(), count * sizeof(char16_t));
        // Each run is written as its end plus the format's values. The indexes in m_CharFormats
        // mean something only within this field's m_Formats, so they could not be compared between
        // fields.
        for (size_t runStart = 0; runStart < count;) {
            size_t runEnd = runStart + 1;
            while (runEnd < count && m_CharFormats[runEnd] == m_CharFormats[runStart])
                ++runEnd;
            appendKeyValue(key, static_cast<uint32_t>(runEnd));
            appendKeyFormat(key, m_Formats[m_CharFormats[runStart]]);
            runStart = runEnd;
        }
        shared = s_Cache.find(key);
    }
    // Shapes the text into a new layout.
    const auto shape = [&](Layout& result) {
        // The text as Pango takes it, with where each unit went.
        result.utf8.clear();
        // One entry more than there are units, so that byteOfUnit[i + 1] and the end of the last
        // run can be read without a special case.
        result.byteOfUnit.assign(count + 1, 0);
        for (size_t unit = 0; unit < count; ++unit) {
            result.byteOfUnit[unit] = static_cast<int>(result.utf8.size());
            const char16_t value = m_Text[unit];
            if (m_IsPassword) {
                // One asterisk for each UTF-16 unit, which makes byte offsets equal unit indexes.
                // A surrogate pair therefore shows as two asterisks.
                result.utf8 += '*';
            } else if (value == u'\r') {
                result.utf8 += '\n';
            } else if (value >= 0xD800 && value <= 0xDBFF && unit + 1 < count && m_Text[unit + 1] >= 0xDC00 &&
                       m_Text[unit + 1] <= 0xDFFF) {
                // Joins a surrogate pair into one code point: 0xD83D 0xDE00 gives 0x10000 + 0xF400
                // + 0x200 = 0x1F600, which takes four bytes in UTF-8.
                const char32_t codePoint = 0x10000 + ((static_cast<char32_t>(value) - 0xD800) << 10) +
                                           (static_cast<char32_t>(m_Text[unit + 1]) - 0xDC00);
                appendUtf8(result.utf8, codePoint);
                ++unit;
                // The low surrogate has no bytes of its own, so it shares the start of its pair.
                // The extra increment above keeps the loop from visiting it again.
                result.byteOfUnit[unit] = result.byteOfUnit[unit - 1];
            } else if (value >= 0xD800 && value <= 0xDFFF) {
                // A surrogate without its partner has no valid UTF-8 form, and Pango requires
                // valid UTF-8.
                appendUtf8(result.utf8, kReplacementCharacter);
            } else {
                appendUtf8(result.utf8, value);
            }
        }
        result.byteOfUnit[count] = static_cast<int>(result.utf8.size());
        // Filling with count first gives the entry past the last byte its value, so an end-of-text
        // offset translates to the end of the units. For "aéb" the unit starts are 0, 1, 3 and 4,
        // and the bytes map to 0, 1, 1, 2 and 3.
        result.unitOfByte.assign(result.utf8.size() + 1, static_cast<int>(count));
        for (size_t unit = 0; unit < count; ++unit) {
            for (int byte = result.byteOfUnit[unit]; byte < result.byteOfUnit[unit + 1]; ++byte)
                result.unitOfByte[static_cast<size_t>(byte)] = static_cast<int>(unit);
        }

        PangoLayout* pango = result.pango;
        pango_layout_set_text(pango, result.utf8.data(), static_cast<int>(result.utf8.size()));

        // The default format sizes an empty line.
        PangoFontDescription* base = fontregistry::describe(
            m_DefaultFormat.font.value_or(""), m_DefaultFormat.bold.value_or(false),
            m_DefaultFormat.italic.value_or(false), m_IsEmbedFonts, m_DefaultFormat.size.value_or(12));
        // Pango copies the description, so this one is freed straight away. The same holds for the
        // font attribute made for each run below.
        pango_layout_set_font_description(pango, base);
        pango_font_description_free(base);

        PangoAttrList* attributes = pango_attr_list_new();
        size_t runStart = 0;
        while (runStart < count) {
            // A run is a stretch of units with the same format index. Two equal formats stored at
            // different indexes make two runs.
            size_t runEnd = runStart + 1;
            while (runEnd < count && m_CharFormats[runEnd] == m_CharFormats[runStart])
                ++runEnd;
            const TextFormat& format = m_Formats[m_CharFormats[runStart]];
            const int startByte = result.byteOfUnit[runStart];
            const int endByte = result.byteOfUnit[runEnd];
            PangoFontDescription* description = fontregistry::describe(
                format.font.value_or(""), format.bold.value_or(false), format.italic.value_or(false),
                m_IsEmbedFonts, format.size.value_or(12));
            insertAttribute(attributes, pango_attr_font_desc_new(description), startByte, endByte);
            pango_font_description_free(description);
            const uint32_t color = format.color.value_or(0);
            // Colour is part of the shaped layout, so recolouring text needs another layout and
            // colour belongs in the cache key.
            insertAttribute(
                attributes,
                pango_attr_foreground_new(channel16(color, 16), channel16(color, 8), channel16(color, 0)),
                startByte, endByte);
            if (format.underline.value_or(false))
                insertAttribute(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), startByte,
                                endByte);
            if (const double spacing = format.letterSpacing.value_or(0); spacing != 0)
                insertAttribute(attributes, pango_attr_letter_spacing_new(toPangoUnits(spacing)), startByte,
                                endByte);
            runStart = runEnd;
        }
        pango_layout_set_attributes(pango, attributes);
        // The layout holds its own reference to the list by now; this drops the one from creating
        // it.
        pango_attr_list_unref(attributes);

        const TextFormat& first = formatAt(0);
        // Line spacing applies to the whole Pango layout, so the first character's leading decides
        // it for all lines. Negative leading counts as 0.
        pango_layout_set_spacing(pango, toPangoUnits(std::max(0.0, first.leading.value_or(0))));
        if (m_IsWordWrap) {
            // At least one pixel is kept, because a negative width means no wrapping to Pango: a
            // box 3 pixels wide would otherwise give 3 - 4 = -1.
            pango_layout_set_width(pango, toPangoUnits(std::max(1.0, m_BoxWidth - 2 * kGutter)));
            // Breaks between words where possible, and inside a word that is too long for a line.
            pango_layout_set_wrap(pango, PANGO_WRAP_WORD_CHAR);
        } else {
            pango_layout_set_width(pango, -1);
        }

        result.lines.clear();
        result.textWidth = 0;
        PangoLayoutIter* iterator = pango_layout_get_iter(pango);
        // Pango gives even an empty text one line, so the body can run before the first test.
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iterator);
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iterator, nullptr, &logical);
            Layout::Line entry;
            // Pango reports line positions in bytes. The clamp keeps the lookup inside unitOfByte,
            // whose last valid index is the text's byte length.
            entry.firstUnit = result.unitOfByte[static_cast<size_t>(
                std::clamp(line->start_index, 0, static_cast<int>(result.utf8.size())))];
            entry.endUnit = result.unitOfByte[static_cast<size_t>(
                std::clamp(line->start_index + line->length, 0, static_cast<int>(result.utf8.size())))];
            entry.width = toPixels(logical.width);
            entry.top = toPixels(logical.y);
            entry.height = toPixels(logical.height);
            entry.baseline = toPixels(pango_layout_iter_get_baseline(iterator));
            // The line is borrowed from the Pango layout, so it stays usable only while that
            // layout lives unchanged. Layout::assign() takes a reference to the layout for this
            // reason.
            entry.pangoLine = line;
            result.textWidth = std::max(result.textWidth, entry.width);
            result.lines.push_back(entry);
        } while (pango_layout_iter_next_line(iterator));
        pango_layout_iter_free(iterator);
        PangoRectangle logical;
        // The height comes from the whole layout, so it includes the spacing between lines, while
        // the width above is that of the widest line.
        pango_layout_get_extents(pango, nullptr, &logical);
        result.textHeight = toPixels(logical.height);
    };
    if (shared) {
        // Copies the tables and shares the Pango object, so later evicting the entry does not
        // affect this field.
        m_Layout->assign(*shared);
    } else {
        // Shapes into a fresh object instead of m_Layout, whose Pango layout may be shared with
        // the cache and other fields.
        auto built = std::make_shared<Layout>();
        built->pango = pango_layout_new(fontregistry::context());
        built->fontGeneration = fontGeneration;
        shape(*built);
        m_Layout->assign(*built);
        if (isCached)
            s_Cache.add(std::move(key), std::move(built));
    }

    const Layout& result = *m_Layout;
    if (m_AutoSize != TextFieldAutoSize::kNone) {
        const double newHeight = result.textHeight + 2 * kGutter;
        if (!m_IsWordWrap) {
            const double newWidth = result.textWidth + 2 * kGutter;
            // Must be worked out before m_BoxWidth is replaced. With a box of 100, a new width of
            // 60 and scale 1, the shift is 40: centring moves x by 20, and right alignment moves
            // it by 40, which keeps the right edge in place.
            const double shift = (m_BoxWidth - newWidth) * scaleX();
            if (m_AutoSize == TextFieldAutoSize::kCenter)
                setX(x() + shift / 2);
            else if (m_AutoSize == TextFieldAutoSize::kRight)
                setX(x() + shift);
            m_BoxWidth = newWidth;
        }
        // With word wrap only the height follows the text, since the width is what the lines were
        // broken to.
        m_BoxHeight = newHeight;
    }
    // Comes after the box is resized, because maxScrollV() reads the box height. That method
    // returns at least 1, so the clamp's bounds are in order.
    m_ScrollV = std::clamp(m_ScrollV, 1, maxScrollV());
    if (!wasStale)
        invalidate();
}

// Brings the layout up to date for const readers. Besides the stale flag it compares font
// generations, so a change in the registry takes effect at the next read. The call may change the
// box, the position and the scroll line, so read those members after it.
const TextField::Layout& TextField::layout() const {
    if (m_IsLayoutStale || !m_Layout || !m_Layout->pango || m_Layout->fontGeneration != fontregistry::generation())
        const_cast<TextField*>(this)->layOut();
    return *m_Layout;
}

int TextField::scrollV() const {
    // A pending layout may still clamp the line.
    layout();
    return m_ScrollV;
}

// ---- metrics ------------------------------------------------------------------------------------

double TextField::textWidth() const {
    return layout().textWidth;
}

double TextField::textHeight() const {
    return layout().textHeight;
}

int TextField::numLines() const {
    return static_cast<int>(layout().lines.size());
}

int TextField::getLineIndexOfChar(int charIndex) const {
    if (charIndex < 0 || charIndex >= length())
        return -1;
    const auto& lines = layout().lines;
    // The last line starting at or before the character (a break belongs to the line it ends).
    int found = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].firstUnit <= charIndex)
            found = static_cast<int>(index);
    }
    return found;
}

int TextField::getLineOffset(int lineIndex) const {
    const auto& lines = layout().lines;
    if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size()))
        return -1;
    return lines[static_cast<size_t>(lineIndex)].firstUnit;
}

// Measured from one line start to the next, so the break is counted, unlike in the layout's
// endUnit. "ab\rcd" gives 3 for the first line and 2 for the last, which runs to the end of the
// text.
int TextField::getLineLength(int lineIndex) const {
    const auto& lines = layout().lines;
    if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size()))
        return -1;
    const int next = lineIndex + 1 < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(lineIndex) + 1].firstUnit
                                                                     : length();
    return next - lines[static_cast<size_t>(lineIndex)].firstUnit;
}

std::string TextField::getLineText(int lineIndex) const {
    const int offset = getLineOffset(lineIndex);
    if (offset < 0)
        return {};
    return fromUtf16(std::u16string_view(m_Text).substr(static_cast<size_t>(offset),
                                                        static_cast<size_t>(getLineLength(lineIndex))));
}

// The result is in the field's own coordinates with gutter, alignment and scrolling applied, so it
// may lie outside the box. An index outside the text gives nullopt.
std::optional<Rectangle> TextField::getCharBoundaries(int charIndex) const {
    if (charIndex < 0 || charIndex >= length())
        return std::nullopt;
    const Layout& current = layout();
    const int lineIndex = getLineIndexOfChar(charIndex);
    const Layout::Line& line = current.lines[static_cast<size_t>(lineIndex)];
    PangoRectangle position;
    pango_layout_index_to_pos(current.pango, current.byteOfUnit[static_cast<size_t>(charIndex)], &position);
    const TextFormat& format = formatAt(line.firstUnit);
    // Pango is not told about alignment, so the free space is shared out here. In a box of 100 the
    // text has 96 pixels; a line of 40 starts 28 further right when centred and 56 when
    // right-aligned.
    const double available = m_BoxWidth - 2 * kGutter;
    double offset = 0;
    if (format.align == "center")
        offset = (available - line.width) / 2;
    else if (format.align == "right")
        offset = available - line.width;
    // m_ScrollV counts lines from 1. Subtracting the top of that line puts it just below the upper
    // gutter.
    const double scrollTop = current.lines[static_cast<size_t>(std::clamp(m_ScrollV, 1, numLines()) - 1)].top;
    return Rectangle(kGutter + offset + toPixels(position.x) - m_ScrollH, kGutter + toPixels(position.y) - scrollTop,
                     toPixels(position.width), toPixels(position.height));
}

// Tries the characters in order and returns the first whose box holds the point, or -1. Each try
// computes the box anew, so the cost grows with the text.
int TextField::getCharIndexAtPoint(double x, double y) const {
    for (int index = 0; index < length(); ++index) {
        const std::optional<Rectangle> box = getCharBoundaries(index);
        if (!box)
            continue;
        // Pango gives right-to-left characters a negative width, so either edge may be the smaller
        // one.
        const double left = std::min(box->x, box->right());
        const double right = std::max(box->x, box->right());
        if (x >= left && x < right && y >= box->y && y < box->bottom())
            return index;
    }
    return -1;
}

// With five lines of 15 pixels and a box 49 high, 45 pixels are visible. From the third line,
// whose top is 30, the remaining 75 - 30 = 45 fit, so the result is 3. The 0.01 absorbs rounding.
// If even the last line is too tall, its own number is returned.
int TextField::maxScrollV() const {
    const auto& lines = layout().lines;
    if (lines.empty())
        return 1;
    // The first line from which the rest fits in the box.
    const double visible = m_BoxHeight - 2 * kGutter;
    const double bottom = lines.back().top + lines.back().height;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (bottom - lines[index].top <= visible + 0.01)
            return static_cast<int>(index) + 1;
    }
    return static_cast<int>(lines.size());
}

int TextField::bottomScrollV() const {
    const auto& lines = layout().lines;
    if (lines.empty())
        return 1;
    const double top = lines[static_cast<size_t>(std::clamp(m_ScrollV, 1, static_cast<int>(lines.size())) - 1)].top;
    const double visible = m_BoxHeight - 2 * kGutter;
    int last = m_ScrollV;
    for (size_t index = static_cast<size_t>(m_ScrollV - 1); index < lines.size(); ++index) {
        if (lines[index].top + lines[index].height - top <= visible + 0.01)
            last = static_cast<int>(index) + 1;
    }
    return last;
}

void TextField::placeCaretAt(double x, double y) {
    const Layout& current = layout();
    const double scrollTop = current.lines.empty() ? 0 : current.lines[static_cast<size_t>(std::clamp(m_ScrollV, 1, numLines()) - 1)].top;
    int byteIndex = 0;
    int trailing = 0;
    pango_layout_xy_to_index(current.pango, toPangoUnits(x - kGutter + m_ScrollH), toPangoUnits(y - kGutter + scrollTop),
                             &byteIndex, &trailing);
    int unit = current.unitOfByte[static_cast<size_t>(std::clamp(byteIndex, 0, static_cast<int>(current.utf8.size())))];
    // Pango reports a nonzero trailing value when the point is on the far half of a character; the
    // caret then goes after it, at most to the end of the text.
    if (trailing > 0)
        unit = std::min(length(), unit + 1);
    // Equal ends make an empty selection, the state in which renderContent() draws a caret.
    setSelection(unit, unit);
}

// ---- drawing ------------------------------------------------------------------------------------------

void TextField::renderContent(RenderContext& context) const {
    // Fetched before the bounds are computed, since a rebuild can resize the box.
    const Layout& current = layout();
    BoundsBox deviceBounds;
    deviceBounds.addRectangle(Rectangle(0, 0, m_BoxWidth, m_BoxHeight), context.matrix);
    const bool isCaretShown = m_Type == TextFieldType::kInput && isFocused() && m_SelectionBegin == m_SelectionEnd;
    drawWithColorTransform(context, deviceBounds, [&](RenderContext& inner) {
        cairo_t* cairo = inner.cairo;
        CairoSaved saved(cairo);
        if (!inner.applyMatrix())
            return;
        if (m_HasBackground) {
            cairo_rectangle(cairo, 0, 0, m_BoxWidth, m_BoxHeight);
            setSourceColor(cairo, m_BackgroundColor, 1, inner.colorTransform);
            cairo_fill(cairo);
        }
        if (m_HasBorder) {
            // A stroke is centred on its path, so a half-pixel inset keeps the one-pixel border
            // inside: for a width of 100 it runs from 0.5 to 99.5 and covers 0 to 100.
            cairo_rectangle(cairo, 0.5, 0.5, std::max(0.0, m_BoxWidth - 1), std::max(0.0, m_BoxHeight - 1));
            cairo_set_line_width(cairo, 1);
            setSourceColor(cairo, m_BorderColor, 1, inner.colorTransform);
            cairo_stroke(cairo);
        }
        // Set after the background and border, so that scrolled text and the caret cannot paint
        // outside the box.
        cairo_rectangle(cairo, 0, 0, m_BoxWidth, m_BoxHeight);
        cairo_clip(cairo);
        if (current.lines.empty())
            return;
        const double scrollTop = current.lines[static_cast<size_t>(std::clamp(m_ScrollV, 1, numLines()) - 1)].top;
        const double available = m_BoxWidth - 2 * kGutter;
        for (const Layout::Line& line : current.lines) {
            if (line.top + line.height < scrollTop)
                continue;
            // Lines are stored from top to bottom, so all that follow are below the box too.
            if (line.top - scrollTop > m_BoxHeight)
                break;
            // A text ending in a break has a last line that starts at length(), where there is no
            // character. In "ab\r" that line starts at 3 and takes its alignment from the break at
            // 2.
            const TextFormat& format = formatAt(line.firstUnit < length() ? line.firstUnit : line.firstUnit - 1);
            double offset = 0;
            if (format.align == "center")
                offset = (available - line.width) / 2;
            else if (format.align == "right")
                offset = available - line.width;
            // Pango draws a line from the left end of its baseline, not from its top corner.
            cairo_move_to(cairo, kGutter + offset - m_ScrollH, kGutter + line.baseline - scrollTop);
            pango_cairo_show_layout_line(cairo, line.pangoLine);
        }
        if (isCaretShown) {
            PangoRectangle strong;
            pango_layout_get_cursor_pos(current.pango, current.byteOfUnit[static_cast<size_t>(std::clamp(m_SelectionEnd, 0, length()))],
                                        &strong, nullptr);
            const double caretX = kGutter + toPixels(strong.x) - m_ScrollH + 0.5;
            cairo_move_to(cairo, caretX, kGutter + toPixels(strong.y) - scrollTop);
            cairo_rel_line_to(cairo, 0, toPixels(strong.height));
            cairo_set_line_width(cairo, 1);
            // The caret takes the colour of the character before it, or of the first one when it
            // stands at the start.
            setSourceColor(cairo, formatAt(std::max(0, m_SelectionEnd - 1)).color.value_or(0), 1, inner.colorTransform);
            cairo_stroke(cairo);
        }
    });
}

} // namespace rt
