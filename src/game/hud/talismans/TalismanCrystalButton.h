#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <memory>
#include <vector>

namespace rt {
class Event;
}
namespace game::tracked {
class TalismanCrystalDataVO;
}

namespace game::hud {

// One crystal socket of a talisman (the owner binds it as "crystal"), showing
// its crystal's picture on the LootImageMC child. A press on a socket with a
// crystal asks whether to remove it ("kRemoveCrystal" {button} on the stage
// after a yes; the owner empties the socket). A press on an empty socket
// opens the crystal picker beside the button ("kStartingCrystalSelection"
// {button} on the stage), which previews the centred crystal; a confirmed
// choice moves that very crystal out of the crystallizer's storage into the
// socket's saved record. Every end of the picker but the button's clean-up
// sends "kEndingCrystalSelection". The button is disabled while its picker
// is open; its clean-up closes the picker.
class TalismanCrystalButton : public ButtonElement {
    RT_DECLARE_CLASS(TalismanCrystalButton)
public:
    static constexpr const char* kStartingCrystalSelection = "kStartingCrystalSelection";
    static constexpr const char* kEndingCrystalSelection = "kEndingCrystalSelection";
    static constexpr const char* kRemoveCrystal = "kRemoveCrystal";
    // Between the button and its pop-up, and below the pop-up at the stage's foot.
    static constexpr int32_t kPopupGap = 20;
    static constexpr int32_t kPopupFootroom = 30;

    TalismanCrystalButton(DisplayPtr display, HudElement* parent);
    ~TalismanCrystalButton() override;

    // Closes an open picker from outside (no end event), enabled and redrawn.
    void stopCrystalSelection();
    // An empty socket's picture is cleared.
    void resetButton();
    // Only the flag: the button keeps its colours.
    void select() override;
    void deselect() override;

    // The open pop-up's art, null while no picker is open.
    const DisplayPtr& crystalSelector() const { return m_CrystalSelector; }
    const std::shared_ptr<tracked::TalismanCrystalDataVO>& slotedCrystal() const { return m_SlotedCrystal; }

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onSelectCrystal();
    void onCrystalConfirmed(rt::Event& event);
    void onCrystalCentered(rt::Event& event);
    void confirmRemoveCrystal(const std::vector<rt::Value>& arguments);
    void cleanupCrystalSelector();
    void redrawPicture();

    DisplayPtr m_CrystalSelector;
    std::shared_ptr<tracked::TalismanCrystalDataVO> m_SlotedCrystal;
};

// The first child element over an art symbol of that name; null when none.
HudElement::ElementPtr talismanChildBySymbol(const HudElement& element, std::string_view symbol);

} // namespace game::hud
