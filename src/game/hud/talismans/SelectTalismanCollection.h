#pragma once

#include "game/hud/HudElement.h"

#include <memory>

namespace rt {
class Event;
}

namespace game::hud {

class ButtonElement;
class ScrollCollectionCenterSelect;
class TalismanSelectScrollCollection;

// The talisman picker's pop-up: a list of talismans with confirm and cancel.
// It tells its button through its own art: "kCenterSelectedTalisman"
// {talisman} when the centre changes, "kSelectedTalisman" {talisman} on
// confirm and {talisman: null} on cancel. An empty list leaves confirm disabled.
class SelectTalismanCollection : public HudElement {
    RT_DECLARE_CLASS(SelectTalismanCollection)
public:
    using HudElement::HudElement;
    ~SelectTalismanCollection() override;

    const std::shared_ptr<TalismanSelectScrollCollection>& list() const { return m_List; }
    const std::shared_ptr<ButtonElement>& confirmButton() const { return m_ConfirmButton; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void updateTalisman(rt::Event& event);
    void confirmSelection();
    void endSelection();
    void dispatchOnArt(const char* type, const rt::Value& talisman);

    std::shared_ptr<ButtonElement> m_ConfirmButton;
    std::shared_ptr<ButtonElement> m_CancelButton;
    std::shared_ptr<TalismanSelectScrollCollection> m_List;
};

// The centred item of a centre-select list; null when nothing is centred.
rt::Value talismanPickerCentre(const ScrollCollectionCenterSelect& list);

} // namespace game::hud
