#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud {

class ButtonElement;
class HudText;

// A developer's ten-key pad collecting a player id of up to ten digits for a
// "spoof" action its owner supplies. It starts hidden; while shown it also
// takes the numeric keypad, backspace, delete and enter of the native stage.
class NumPad : public HudElement {
    RT_DECLARE_CLASS(NumPad)
public:
    // Digits are added while the text holds this many or fewer: ten in all.
    static constexpr uint32_t kMaxDigits = 9;
    using SpoofFunction = std::function<void(rt::MouseEvent*)>;

    NumPad(DisplayPtr display, HudElement* parent);

    virtual void addNumber(uint32_t digit);
    virtual void removeNumber();
    virtual void toggleVisibility();
    virtual void setSpoofFunction(SpoofFunction function);
    // The digits as a number, 0 when empty. Ten digits exceed 32 bits, so the
    // number is 64-bit.
    virtual int64_t getId() const;
    virtual void onKeyDown(rt::Event& event);

    std::string digits() const;
    const std::vector<std::shared_ptr<ButtonElement>>& buttons() const { return m_Buttons; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    virtual void initButtons();
    virtual void addNumberEvent(uint32_t digit, rt::MouseEvent& event);

private:
    std::shared_ptr<ButtonElement> wrapButton(std::string_view name);
    void listenForKeys(bool on);

    std::vector<std::shared_ptr<ButtonElement>> m_Buttons;
    std::shared_ptr<ButtonElement> m_ButtonSpoof;
    std::shared_ptr<ButtonElement> m_ButtonDel;
    std::shared_ptr<HudText> m_PlayerId;
    SpoofFunction m_SpoofFunc;
    bool m_KeyListening = false;
};

} // namespace game::hud
