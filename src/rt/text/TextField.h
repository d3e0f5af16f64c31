#pragma once

#include "rt/display/InteractiveObject.h"
#include "rt/text/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class KeyboardEvent;

// The runtime's text field: a box (100 by 100 unless sized) showing text
// laid out with Pango, 2 pixels in from each edge, clipped to the box.
//
// Text is UTF-8 in and out, but indexes (formats, lines, selection,
// maxChars) count UTF-16 code units as the runtime does. Line breaks are
// kept as "\r" ("\n" and "\r\n" become "\r"). Setting `text` gives the new
// text the default format; formats of ranges are changed by setTextFormat.
//
// htmlText understands <b>, <i>, <u>, <font face size color
// letterSpacing>, <p align>, <br>, <textformat leading>, and the entities
// &lt; &gt; &amp; &quot; &apos; &#N; &#xN;; other tags are skipped, their
// text kept.
//
// autoSize other than "none" fits the box to the text after every change:
// the width too unless wordWrap is on, keeping the left edge, the centre or
// the right edge where it was.
//
// An input field that has the stage's focus takes typed keys: characters
// outside `restrict` and beyond maxChars are dropped, "textInput" (TextEvent,
// cancelable) goes before each insertion and "change" after every edit.
class TextField : public InteractiveObject {
public:
    static std::shared_ptr<TextField> create();
    TextField();
    ~TextField() override;

    // ---- text -----------------------------------------------------------------------
    std::string text() const;
    void setText(std::string_view text);
    void appendText(std::string_view text);
    void replaceText(int beginIndex, int endIndex, std::string_view newText);
    void replaceSelectedText(std::string_view newText);
    std::string htmlText() const;
    void setHtmlText(std::string_view html);
    // UTF-16 code units.
    int length() const { return static_cast<int>(m_Text.size()); }

    // ---- formats --------------------------------------------------------------------
    TextFormat defaultTextFormat() const { return m_DefaultFormat; }
    // The set attributes replace those of the default format.
    void setDefaultTextFormat(const TextFormat& format);
    // The attributes the whole range shares (-1, -1: all text; one index:
    // that character). An empty field gives the default format.
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    // Applies the set attributes to the range; throws RangeError 2006 for
    // indexes beyond the text.
    void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    uint32_t textColor() const;
    void setTextColor(uint32_t color);

    // ---- layout ---------------------------------------------------------------------
    const std::string& autoSize() const { return m_AutoSize; }
    void setAutoSize(std::string autoSize);
    bool wordWrap() const { return m_IsWordWrap; }
    void setWordWrap(bool isWordWrap);
    bool multiline() const { return m_IsMultiline; }
    void setMultiline(bool isMultiline) { m_IsMultiline = isMultiline; }
    // Whether formats name embedded fonts (else device fonts such as "Verdana").
    bool embedFonts() const { return m_IsEmbedFonts; }
    void setEmbedFonts(bool isEmbedFonts);
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // -1 for an index outside the text.
    int getLineIndexOfChar(int charIndex) const;
    int getLineOffset(int lineIndex) const;
    int getLineLength(int lineIndex) const;
    std::string getLineText(int lineIndex) const;
    // The character's box in the field's space; none outside the text.
    std::optional<Rectangle> getCharBoundaries(int charIndex) const;
    // -1 when no character lies at the point (field space).
    int getCharIndexAtPoint(double x, double y) const;
    // Vertical scrolling by lines, from 1.
    int scrollV() const;
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;
    int scrollH() const { return m_ScrollH; }
    void setScrollH(int pixels);

    // ---- box and look -------------------------------------------------------------------
    // Setting width or height sizes the box (scale stays).
    void setWidth(double width) override;
    void setHeight(double height) override;
    bool background() const { return m_HasBackground; }
    void setBackground(bool hasBackground);
    uint32_t backgroundColor() const { return m_BackgroundColor; }
    void setBackgroundColor(uint32_t color);
    bool border() const { return m_HasBorder; }
    void setBorder(bool hasBorder);
    uint32_t borderColor() const { return m_BorderColor; }
    void setBorderColor(uint32_t color);
    bool displayAsPassword() const { return m_IsPassword; }
    void setDisplayAsPassword(bool isPassword);
    // Kept for the callers that set them; text is always drawn anti-aliased.
    const std::string& antiAliasType() const { return m_AntiAliasType; }
    void setAntiAliasType(std::string type) { m_AntiAliasType = std::move(type); }
    double sharpness() const { return m_Sharpness; }
    void setSharpness(double value) { m_Sharpness = value; }
    double thickness() const { return m_Thickness; }
    void setThickness(double value) { m_Thickness = value; }
    const std::string& gridFitType() const { return m_GridFitType; }
    void setGridFitType(std::string type) { m_GridFitType = std::move(type); }
    bool mouseWheelEnabled() const { return m_IsMouseWheelEnabled; }
    void setMouseWheelEnabled(bool isEnabled) { m_IsMouseWheelEnabled = isEnabled; }
    bool condenseWhite() const { return m_IsCondenseWhite; }
    void setCondenseWhite(bool isCondensed) { m_IsCondenseWhite = isCondensed; }

    // ---- input ---------------------------------------------------------------------------
    // "dynamic" or "input".
    const std::string& type() const { return m_Type; }
    void setType(std::string type);
    bool selectable() const { return m_IsSelectable; }
    void setSelectable(bool isSelectable) { m_IsSelectable = isSelectable; }
    // The characters the user may type: single characters and ranges
    // ("A-Z"), "^" excluding what follows it, "\" making the next character
    // literal. None allows everything; "" allows nothing.
    const std::optional<std::string>& restrict() const { return m_Restrict; }
    void setRestrict(std::optional<std::string> restrict);
    bool isCharacterAllowed(char32_t character) const;
    // Whether a restrict text lets the character be typed (a server re-checks typed texts so).
    static bool isCharacterAllowedBy(std::string_view restrict, char32_t character);
    // 0: no limit.
    int maxChars() const { return m_MaxChars; }
    void setMaxChars(int maxChars) { m_MaxChars = maxChars < 0 ? 0 : maxChars; }
    int selectionBeginIndex() const { return m_SelectionBegin; }
    int selectionEndIndex() const { return m_SelectionEnd; }
    int caretIndex() const { return m_SelectionEnd; }
    void setSelection(int beginIndex, int endIndex);
    // Edits the text for a key pressed while this field has the focus; true
    // when the key was used.
    bool handleKeyDown(const KeyboardEvent& event);
    // Types text at the caret as the user would (restrict, maxChars, events).
    void typeText(std::string_view text);
    bool takesFocusOnPress() const override;
    // Puts the caret at a point of the field's space.
    void placeCaretAt(double x, double y);

    // ---- drawing ---------------------------------------------------------------------------
    std::string qualifiedClassName() const override;
    std::optional<Rectangle> contentBounds(bool includeStrokes) const override;
    bool hitTestContent(double localX, double localY) const override;
    void renderContent(RenderContext& context) const override;

private:
    struct Layout;

    // Resolved formats (every attribute set) are kept once; characters point at them.
    uint16_t internFormat(const TextFormat& format);
    const TextFormat& formatAt(int index) const;
    void replaceRange(int beginIndex, int endIndex, std::u16string_view text, uint16_t formatIndex);
    void textChanged();
    // A field whose box does not follow its text lays out when its layout is
    // first read (drawing, metrics, scrolling): several changes in one frame
    // cost one layout. A field that sizes itself lays out at once, since its
    // box and position are read without a layout.
    void relayout();
    void layOut();
    const Layout& layout() const;
    void checkRange(int beginIndex, int endIndex, const char* operation) const;
    bool isFocused() const;

    // TextFieldHtml.cpp
    void parseHtml(std::string_view html);
    std::string generateHtml() const;

    std::u16string m_Text;
    std::vector<uint16_t> m_CharFormats;
    std::vector<TextFormat> m_Formats;
    TextFormat m_DefaultFormat;

    double m_BoxWidth = 100;
    double m_BoxHeight = 100;
    std::string m_AutoSize = "none";
    bool m_IsWordWrap = false;
    bool m_IsMultiline = false;
    bool m_IsEmbedFonts = false;
    int m_ScrollV = 1;
    int m_ScrollH = 0;

    bool m_HasBackground = false;
    uint32_t m_BackgroundColor = 0xFFFFFF;
    bool m_HasBorder = false;
    uint32_t m_BorderColor = 0x000000;
    bool m_IsPassword = false;
    std::string m_AntiAliasType = "normal";
    double m_Sharpness = 0;
    double m_Thickness = 0;
    std::string m_GridFitType = "pixel";
    bool m_IsMouseWheelEnabled = true;
    bool m_IsCondenseWhite = false;

    std::string m_Type = "dynamic";
    bool m_IsSelectable = true;
    std::optional<std::string> m_Restrict;
    int m_MaxChars = 0;
    int m_SelectionBegin = 0;
    int m_SelectionEnd = 0;

    mutable std::unique_ptr<Layout> m_Layout;
    bool m_IsLayoutStale = false;
};

} // namespace rt
