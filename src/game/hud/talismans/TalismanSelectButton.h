#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <memory>

namespace rt {
class Event;
}
namespace game::tracked {
class TalismanDataVO;
}

namespace game::hud {

// One talisman slot of the crafting dialog, showing its own
// "centerSelectItem" on the TalismanImageMC child. A press opens the
// talisman picker to the button's left ("kStartingSelection" {button} on the
// stage), which previews the centred talisman; confirm binds it, cancel
// restores the talisman shown before; both then send "kEndingSelection". The
// button is disabled while its picker is open; its clean-up closes the picker.
class TalismanSelectButton : public ButtonElement {
    RT_DECLARE_CLASS(TalismanSelectButton)
public:
    static constexpr const char* kStartingSelection = "kStartingSelection";
    static constexpr const char* kEndingSelection = "kEndingSelection";
    static constexpr int32_t kPopupGap = 15;

    TalismanSelectButton(DisplayPtr display, HudElement* parent);
    ~TalismanSelectButton() override;

    // Closes an open picker from outside (no end event, no redraw).
    void stopTalismanSelection();
    // Back to the talisman before the last confirmed choice, else to none of its own.
    void resetButton();
    // Empty: no talisman of its own and none remembered to go back to.
    void clearChoice();
    // Only the flag: the button keeps its colours.
    void select() override;
    void deselect() override;

    const DisplayPtr& talismanSelector() const { return m_TalismanSelector; }
    const std::shared_ptr<tracked::TalismanDataVO>& lastTalisman() const { return m_LastTalisman; }

protected:
    void cleanupInternal() override;

private:
    void onSelectTalisman();
    void onTalismanSelected(rt::Event& event);
    void onTalismanCenterSelected(rt::Event& event);
    void cleanupTalismanSelector();
    void redrawPicture();

    DisplayPtr m_TalismanSelector;
    std::shared_ptr<tracked::TalismanDataVO> m_LastTalisman;
};

} // namespace game::hud
