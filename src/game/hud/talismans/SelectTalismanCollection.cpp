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
    return centred ? centred->getValue(HudVariableManager::kValueCenterSelectItem) : rt::Value::null();
}

SelectTalismanCollection::~SelectTalismanCollection() = default;

void SelectTalismanCollection::initVariablesInternal() {
    m_ConfirmButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("confirmButton"));
    m_CancelButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("cancelButton"));
    if (m_ConfirmButton)
        m_ConfirmButton->addClickFunction([this](rt::MouseEvent&) { confirmSelection(); });
    if (m_CancelButton)
        m_CancelButton->addClickFunction([this](rt::MouseEvent&) { endSelection(); });
    for (const auto& child : m_Children) {
        if (art::isSymbol(child->getDisplay().get(), "ScrollCollectionTalismanMC")) {
            m_List = std::dynamic_pointer_cast<TalismanSelectScrollCollection>(child);
            break;
        }
    }
    if (m_List)
        m_List->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                 rt::bind(this, &SelectTalismanCollection::updateTalisman));
    HudElement::initVariablesInternal();
}

void SelectTalismanCollection::initCompletedInternal() {
    if (m_ConfirmButton && (!m_List || talismanPickerCentre(*m_List).isNull()))
        m_ConfirmButton->disable();
    HudElement::initCompletedInternal();
}

void SelectTalismanCollection::dispatchOnArt(const char* type, const rt::Value& talisman) {
    auto data = rt::Object::create();
    data->set("talisman", talisman);
    HudEvent event(type, rt::Value(data), false, false);
    m_Display->dispatchEvent(event);
}

void SelectTalismanCollection::updateTalisman(rt::Event&) {
    if (m_List)
        dispatchOnArt(TalismanSelectScrollCollection::kCenterSelectedTalisman, talismanPickerCentre(*m_List));
}

void SelectTalismanCollection::confirmSelection() {
    if (m_List)
        dispatchOnArt(TalismanSelectScrollCollection::kSelectedTalisman, talismanPickerCentre(*m_List));
}

void SelectTalismanCollection::endSelection() {
    dispatchOnArt(TalismanSelectScrollCollection::kSelectedTalisman, rt::Value::null());
}

void SelectTalismanCollection::cleanupInternal() {
    if (m_List)
        m_List->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                    rt::bind(this, &SelectTalismanCollection::updateTalisman));
    m_List.reset();
    m_ConfirmButton.reset();
    m_CancelButton.reset();
    HudElement::cleanupInternal();
}

} // namespace game::hud
