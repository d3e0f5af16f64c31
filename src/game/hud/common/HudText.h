#pragma once

#include "game/hud/HudElement.h"
#include "rt/text/TextFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class TextField;
}

namespace game::hud {

// The element of one text field of the art, in three roles: a label whose
// art text is a localisation tag; a bound label whose instance name is a
// binding path (numbers with separators, count-downs, elapsed times, a red
// colour for a cost the player cannot pay); and an input box with a start
// text, an allowed character set, a maximum length and callbacks.
class HudText : public HudElement {
    RT_DECLARE_CLASS(HudText)
public:
    // Field restrictions (the runtime's restrict syntax).
    static constexpr std::string_view kCharacterSetInternationalAlpha =
        "A-Za-zÀ-ÄÆÇÈ-ËÌ-ÏÑÒ-ÖØÙ-Üßà-äæçè-ëì-ïñò-öøù-üĀ-āĄ-ćČ-čĒ-ēĘ-ęĞ-ğĢ-ģĪ-īĮ-įİ-ıĶ-ķĻ-ļŁ-ņŌ-ōŒ-œŚ-śŞ-šŪ-"
        "ūŹ-žЁА-яё";
    static constexpr std::string_view kCharacterSetNumeric = "0-9";
    static constexpr std::string_view kCharacterSetWhitespace = " ";
    static constexpr std::string_view kCharacterSetBasicPunctuation = ",.?!\\-¡¿";
    static constexpr std::string_view kCharacterSetExtendedPunctuation = "~@#$%\\^&*()=+[]/\\\\:;'\"<>£¥€";
    static const std::string kCharacterSetDefault;
    static const std::string kCharacterSetNames;

    static constexpr int32_t kAbbreiviationValueMillion = 1000000;
    static constexpr int32_t kAbbreiviationValueHundredThousand = 100000;
    static constexpr int32_t kAbbreiviationValueTenThousand = 10000;

    // Throws rt::ArgumentError for a null field.
    HudText(std::shared_ptr<rt::TextField> textField, HudElement* parent);
    ~HudText() override;

    const std::string& getText() const { return m_CurrentText; }
    std::string getTrimmedText() const;
    void setText(std::string_view text);
    // Markup: font, b, i, u, br and p only; other tags are dropped, their text kept.
    void setHtmlText(std::string_view html);
    void setColor(uint32_t color);
    void setAbbrieviatedText(int32_t threshold);
    void setStartText(std::string_view text);
    const std::string& getStartText() const { return m_StartText; }
    bool textIsStartText() const;
    void disableInput();
    void setAllowableCharacterSet(std::string_view characterSet);
    void setMaxLength(int32_t maxLength);
    void forceTextToConform();
    void setValidFormat(bool isValid);
    void resetFormat();
    void resetToStartText();
    void reset();

    void onSet(std::function<void(HudText&)> callback) { m_OnSet = std::move(callback); }
    void onChange(std::function<void(rt::Event&)> callback);
    void onDoneInput(std::function<void()> callback) { m_OnDoneInput = std::move(callback); }

    const std::shared_ptr<rt::TextField>& textField() const { return m_TextField; }
    bool isValidFormat() const { return m_ValidFormat; }

    // Keeps the allowed markup of a text (font, b, i, u, br, p); drops other tags.
    static std::string sanitizeHtml(std::string_view html);

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void updateText();
    void onClick(rt::Event& event);
    void onChangeTextField(rt::Event& event);
    void onKeyUp(rt::Event& event);
    void applyWholeFormat(const rt::TextFormat& format);

    rt::TextFormat kValidTextFormat;
    rt::TextFormat kInvalidTextFormat;
    rt::TextFormat kDisabledTextFormat;

    std::shared_ptr<rt::TextField> m_TextField;
    bool m_VariableText = false;
    int32_t m_SetInsufficientFundsFormat = 0;
    rt::TextFormat m_DefaultTextFormat;
    std::string m_CurrentText;
    // The shown text came from setHtmlText and has no binding of its own to replace it.
    bool m_HtmlSetByOwner = false;
    std::string m_StartText;
    bool m_ValidFormat = true;
    bool m_AbbreviateValue = false;
    int32_t m_AbbreviateValueThreshold = 0;
    std::function<void(HudText&)> m_OnSet;
    std::function<void(rt::Event&)> m_OnChange;
    std::function<void()> m_OnDoneInput;
};

} // namespace game::hud
