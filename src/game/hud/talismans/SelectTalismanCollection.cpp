/*
 * Runs the talisman picker's pop-up and provides the helpers that the crystal picker shares.
 * Initialisation finds the buttons and the list, wires the clicks and listens for centre changes.
 * Confirm, cancel and centre changes all end in talismanPickerDispatch, which puts an event on the
 * pop-up's own display. The pop-up only reports a choice and does not close itself.
 */
#include "game/hud/talismans/SelectTalismanCollection.h"

#include "art/SymbolInstance.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/talismans/TalismanSelectScrollCollection.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

namespace game::hud {

RT_DEFINE_CLASS(SelectTalismanCollection, "com.vexmoor.game.hud.talismans", HudElement,
                [](rt::ClassBuilder<SelectTalismanCollection>&) {})

rt::Value talismanPickerCentre(const ScrollCollectionCenterSelect& list) {
    const auto& centred = list.getSelectedObject();
    // The centred object is the list's entry element; the item it stands for is read from that
    // entry's variable.
    return centred ? centred->getValue(HudVariableManager::kValueCenterSelectItem) : rt::Value::null();
}

// Each callback moves into its button's click handler, and is dropped when that button is missing.
// Both pop-ups pass lambdas that hold a bare this, which relies on the buttons being the pop-up's
// own children.
TalismanPickerParts talismanPickerParts(HudElement& popup, std::string_view listSymbol, std::function<void()> onConfirm,
                                        std::function<void()> onCancel) {
    TalismanPickerParts parts;
    parts.confirm = std::dynamic_pointer_cast<ButtonElement>(popup.getChildElementByName("confirmButton"));
    parts.cancel = std::dynamic_pointer_cast<ButtonElement>(popup.getChildElementByName("cancelButton"));
    if (parts.confirm)
        parts.confirm->addClickFunction([call = std::move(onConfirm)](rt::MouseEvent&) { call(); });
    if (parts.cancel)
        parts.cancel->addClickFunction([call = std::move(onCancel)](rt::MouseEvent&) { call(); });
    // The list is found by its art symbol, not by instance name. The first match wins, and
    // parts.list stays null without one.
    for (const auto& child : popup.children()) {
        if (art::isSymbol(child->getDisplay().get(), listSymbol)) {
            parts.list = child;
            break;
        }
    }
    return parts;
}

void talismanPickerDispatch(HudElement& popup, const char* type, const char* key, const rt::Value& value) {
    auto data = rt::Object::create();
    data->set(key, value);
    // As the event does not bubble, a listener belongs on the pop-up's display itself.
    HudEvent event(type, rt::Value(data), false, false);
    popup.getDisplay()->dispatchEvent(event);
}

SelectTalismanCollection::~SelectTalismanCollection() = default;

void SelectTalismanCollection::initVariablesInternal() {
    auto parts = talismanPickerParts(*this, "ScrollCollectionTalismanMC", [this] { confirmSelection(); },
                                     [this] { endSelection(); });
    m_ConfirmButton = std::move(parts.confirm);
    m_CancelButton = std::move(parts.cancel);
    // A child of the right symbol but another class also gives null; confirm then does nothing,
    // while cancel still works.
    m_List = std::dynamic_pointer_cast<TalismanSelectScrollCollection>(parts.list);
    if (m_List)
        m_List->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                 rt::bind(this, &SelectTalismanCollection::updateTalisman));
    HudElement::initVariablesInternal();
}

void SelectTalismanCollection::initCompletedInternal() {
    // A centred entry whose item is null disables confirm just as a missing list does.
    if (m_ConfirmButton && (!m_List || talismanPickerCentre(*m_List).isNull()))
        m_ConfirmButton->disable();
    HudElement::initCompletedInternal();
}

void SelectTalismanCollection::dispatchOnArt(const char* type, const rt::Value& talisman) {
    talismanPickerDispatch(*this, type, "talisman", talisman);
}

void SelectTalismanCollection::updateTalisman(rt::Event&) {
    if (m_List)
        dispatchOnArt(TalismanSelectScrollCollection::kCenterSelectedTalisman, talismanPickerCentre(*m_List));
}

void SelectTalismanCollection::confirmSelection() {
    if (m_List)
        dispatchOnArt(TalismanSelectScrollCollection::kSelectedTalisman, talismanPickerCentre(*m_List));
}

// Cancel sends the same event type as confirm, so a listener tells them apart only by the null
// talisman.
void SelectTalismanCollection::endSelection() {
    dispatchOnArt(TalismanSelectScrollCollection::kSelectedTalisman, rt::Value::null());
}

void SelectTalismanCollection::cleanupInternal() {
    // Removal needs the same object and method pair as the subscription, and must come before
    // m_List is reset.
    if (m_List)
        m_List->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                    rt::bind(this, &SelectTalismanCollection::updateTalisman));
    m_List.reset();
    m_ConfirmButton.reset();
    m_CancelButton.reset();
    HudElement::cleanupInternal();
}

} // namespace game::hud
