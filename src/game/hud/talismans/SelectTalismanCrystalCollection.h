#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <vector>

namespace rt {
class Event;
}
namespace game::tracked {
class CrystalDataVO;
}

namespace game::hud {

class ButtonElement;
class TalismanCrystalScrollCollection;

// The crystal picker's pop-up: a list of stored crystals with confirm and
// cancel. It tells its button through its own art: "kCenterSelectedCrystal"
// {crystal} when the centre changes; "kSelectedCrystal" {crystal} once the
// player has confirmed the choice a second time, {crystal: null} on cancel.
// Declining the second question keeps the pop-up open. An empty list leaves
// confirm disabled.
class SelectTalismanCrystalCollection : public HudElement {
    RT_DECLARE_CLASS(SelectTalismanCrystalCollection)
public:
    using HudElement::HudElement;
    ~SelectTalismanCrystalCollection() override;

    const std::shared_ptr<TalismanCrystalScrollCollection>& list() const { return m_List; }
    const std::shared_ptr<ButtonElement>& confirmButton() const { return m_ConfirmButton; }
    // The crystal awaiting the second question's answer.
    const std::shared_ptr<tracked::CrystalDataVO>& savedCrystal() const { return m_SaveCrystal; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void updateSelection(rt::Event& event);
    void confirmSelection();
    void onConfirmUseCrystal(const std::vector<rt::Value>& arguments);
    void endSelection();
    void dispatchOnArt(const char* type, const rt::Value& crystal);

    std::shared_ptr<tracked::CrystalDataVO> m_SaveCrystal;
    std::shared_ptr<ButtonElement> m_ConfirmButton;
    std::shared_ptr<ButtonElement> m_CancelButton;
    std::shared_ptr<TalismanCrystalScrollCollection> m_List;
};

} // namespace game::hud
