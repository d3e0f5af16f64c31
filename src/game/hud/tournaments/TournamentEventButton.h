#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace game {
class TournamentEvent;
}

namespace game::hud {

class HudText;

// One entry of the tournaments window's type list: a multiplayer event or
// pool (its rarity and state) or a single-player tournament (its name). It
// keeps only the id of its event and asks the manager for the record each time.
class TournamentEventButton : public ButtonElement {
    RT_DECLARE_CLASS(TournamentEventButton)
public:
    TournamentEventButton(DisplayPtr display, HudElement* parent);
    ~TournamentEventButton() override;

    void addEventInfo(const TournamentEvent& event);
    // The manager's current record of m_Info; null when it no longer knows it.
    std::shared_ptr<TournamentEvent> getEventInfo() const;
    void setButtonText(std::string_view text);
    // The background's "selected" and "deselected" frames stand for the base's grey look.
    void select() override;
    void deselect() override;
    // The background's frame label ("" without one).
    std::string backgroundLabel() const;

    int32_t m_Info = 0;
    std::shared_ptr<HudText> m_ButtonText;
    std::shared_ptr<HudText> m_Type;
    std::shared_ptr<HudElement> m_RedFilter;
    std::shared_ptr<HudElement> m_YellowFilter;
    std::shared_ptr<HudElement> m_GreenFilter;
    std::shared_ptr<HudElement> m_BlackFilter;

protected:
    void initVariablesInternal() override;

private:
    void showBackground(std::string_view label);
    void hideStatus();
};

} // namespace game::hud
