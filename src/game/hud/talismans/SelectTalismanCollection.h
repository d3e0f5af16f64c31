#pragma once

#include "game/hud/HudElement.h"

#include <functional>
#include <memory>
#include <string_view>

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

// What both pickers' pop-ups are made of: "confirmButton" and "cancelButton"
// (either may be missing), wired to the two calls, and the list, the child
// element over the art symbol of that name.
struct TalismanPickerParts {
    std::shared_ptr<ButtonElement> confirm;
    std::shared_ptr<ButtonElement> cancel;
    std::shared_ptr<HudElement> list;
};
TalismanPickerParts talismanPickerParts(HudElement& popup, std::string_view listSymbol, std::function<void()> onConfirm,
                                        std::function<void()> onCancel);
// A HUD event {key: value} on the pop-up's own art, not bubbling.
void talismanPickerDispatch(HudElement& popup, const char* type, const char* key, const rt::Value& value);

} // namespace game::hud
