#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rt {
class ColorMatrixFilter;
class Event;
class MouseEvent;
} // namespace rt
namespace game {
class TournamentEvent;
}

namespace game::hud {

class ButtonElement;
class HudText;
namespace dialog {
class Dialog;
}

// The hub's panel of a multiplayer event the player is not in a pool of:
// what the event is and its party rules, then one of three views: open (the
// register button), registered (the countdown to the start and the cancel
// button) or closing (not enough players). Registering goes through the
// party editor on the tournament party; cancelling asks first, one question
// at a time, and re-selects the event once the manager has reloaded.
class MPTournamentRegisterElements : public HudElement {
    RT_DECLARE_CLASS(MPTournamentRegisterElements)
public:
    using EventPtr = std::shared_ptr<TournamentEvent>;
    enum class View { Hidden, Open, Registered, Closing };

    static constexpr double kSaturationComponent = 0.11;
    static const std::array<double, 20> s_DesaturateMatrix;
    // The dark grey of an element the event does not take.
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_NotSelectedFilter();
    // The open cancellation question, or null.
    static inline std::shared_ptr<dialog::Dialog> s_CancelDialog;
    // The six element icons by their art names, in the panel's order.
    static constexpr std::array<std::string_view, 6> elementNames = {"aquatic", "flame", "snow",
                                                                     "flora",   "terra", "lightning"};

    MPTournamentRegisterElements(DisplayPtr display, HudElement* parent);
    ~MPTournamentRegisterElements() override;

    // Shows the manager's newest record of the event (null: of the one shown); nothing without one.
    void enable(const EventPtr& event = nullptr);
    void disable();
    void initElements();
    void setTimeRemainingVisibility(bool visible);

    void onRegisterClick(rt::MouseEvent& event);
    void onCancelClick(rt::MouseEvent& event);
    void onSecondTimer(rt::Event& event);

    const EventPtr& event() const { return m_Event; }
    View view() const { return m_View; }
    bool isEnabled() const;
    const std::shared_ptr<ButtonElement>& registerButton() const { return m_RegisterButton; }
    const std::shared_ptr<ButtonElement>& cancelButton() const { return m_CancelRegistrationButton; }
    const std::shared_ptr<HudText>& timeRemaining() const { return m_TimeRemaining; }
    // The six icons in panel order: s shown, h hidden, d dimmed, - absent from the art.
    std::string iconStates() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    static void closeCancelDialog();
    void listenForSeconds(bool listen);

    EventPtr m_Event;
    std::shared_ptr<HudText> m_TimeRemaining;
    std::shared_ptr<HudText> m_TimeRemainingTitle;
    std::shared_ptr<HudText> m_PartySizeText;
    std::shared_ptr<HudText> m_PartySizeValue;
    std::shared_ptr<HudText> m_TwoOfThreeText;
    std::shared_ptr<HudText> m_TwoOfThreeBeasts;
    std::shared_ptr<HudText> m_Desc;
    std::shared_ptr<ButtonElement> m_CancelRegistrationButton;
    std::shared_ptr<ButtonElement> m_RegisterButton;
    View m_View = View::Hidden;
    bool m_Listening = false;
};

} // namespace game::hud
