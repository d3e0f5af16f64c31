/*
 * Runs one talisman slot and the picker that opens beside it. A press remembers the current
 * talisman, announces the start on the stage, opens the popup and disables the button. While the
 * popup is open, its centre events rebind the slot's talisman as a preview. Its final event
 * settles the choice, closes the popup, announces the end and enables the button again. The
 * remembered talisman outlives a confirmed choice, so the owner can still undo it with
 * resetButton.
 */
#include "game/hud/talismans/TalismanSelectButton.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanSelectScrollCollection.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

namespace game::hud {

namespace {

constexpr const char* kTalismanButtonPicture = "TalismanImageMC";
constexpr const char* kTalismanPopupSymbol = "SelectTalismanCollectionMC";

// Gives null for an event that is no HudEvent as well as for one without a talisman;
// onTalismanSelected treats null as a cancel.
std::shared_ptr<tracked::TalismanDataVO> talismanOfEvent(rt::Event& event) {
    const auto* hudEvent = dynamic_cast<HudEvent*>(&event);
    return hudEvent ? engine::Utils::getObjectVal(hudEvent->m_Data, "talisman", rt::Value::null())
                          .as<tracked::TalismanDataVO>()
                    : nullptr;
}

rt::Value talismanValue(const std::shared_ptr<tracked::TalismanDataVO>& talisman) {
    return talisman ? rt::Value(talisman) : rt::Value::null();
}

} // namespace

RT_DEFINE_CLASS(TalismanSelectButton, "com.vexmoor.game.hud.talismans", ButtonElement,
                [](rt::ClassBuilder<TalismanSelectButton>&) {})

TalismanSelectButton::TalismanSelectButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {
    addClickFunction([this](rt::MouseEvent&) { onSelectTalisman(); });
    // A press also reaches what lies behind (the owner's outside-tap check).
    m_StopEventPropagation = false;
}

TalismanSelectButton::~TalismanSelectButton() = default;

void TalismanSelectButton::select() {
    m_ButtonSelected = true;
}

void TalismanSelectButton::deselect() {
    m_ButtonSelected = false;
}

// Updates the picture child alone, so a preview does not refresh the whole button with its open
// popup. Does nothing when the art lacks that child.
void TalismanSelectButton::redrawPicture() {
    if (const auto picture = talismanChildBySymbol(*this, kTalismanButtonPicture))
        picture->updateDisplay();
}

void TalismanSelectButton::onSelectTalisman() {
    // One picker at a time: a set m_TalismanSelector marks it as open.
    if (m_TalismanSelector)
        return;
    const auto popup = art::ArtLibrary::create(kTalismanPopupSymbol);
    auto* popupContainer = dynamic_cast<rt::DisplayObjectContainer*>(popup.get());
    auto* ownContainer = getDisplayAsContainer();
    if (!popupContainer || !ownContainer)
        return;
    // Must be read before the picker exists, since its previews overwrite this variable.
    m_LastTalisman = getValue(HudVariableManager::kValueCenterSelectItem).as<tracked::TalismanDataVO>();
    const int32_t height = static_cast<int32_t>(m_Display->height());

    auto data = rt::Object::create();
    data->set("button", rt::Value(shared_from_this()));
    // Sent while m_TalismanSelector is still null, so a listener that calls stopTalismanSelection
    // on this very button finds no picker to close.
    HudEvent starting(kStartingSelection, rt::Value(data), false, false);
    if (Globals::nativeStage)
        Globals::nativeStage->dispatchEvent(starting);

    m_TalismanSelector = popup;
    const auto background = popupContainer->getChildByName("bg");
    const auto confirm = popupContainer->getChildByName("confirmButton");
    // Places the popup wholly left of the button's origin: a 200 wide background gives x = -15 -
    // 200 = -215. Vertically it is centred on the button, then shifted down by the confirm
    // button's height less 10: with heights of 80, 300 and 40, y = 40 - 150 + 40 - 10 = -80.
    popup->setX(-kPopupGap - (background ? background->width() : 0));
    popup->setY(height * 0.5 - popup->height() * 0.5 + (confirm ? confirm->height() : 0) - 10);
    ownContainer->addChild(popup);

    // Both listeners are in place before checkDisplay works on the popup, so a selection event
    // sent during that call is heard too.
    popup->addEventListener(TalismanSelectScrollCollection::kSelectedTalisman,
                            rt::bind(this, &TalismanSelectButton::onTalismanSelected), false, 2);
    popup->addEventListener(TalismanSelectScrollCollection::kCenterSelectedTalisman,
                            rt::bind(this, &TalismanSelectButton::onTalismanCenterSelected), false, 2);
    HudManager::checkDisplay(popup, this, true);
    disable();
}

void TalismanSelectButton::onTalismanCenterSelected(rt::Event& event) {
    addVariable(talismanValue(talismanOfEvent(event)), HudVariableManager::kValueCenterSelectItem);
    redrawPicture();
}

// With A shown and B confirmed, B is bound and m_LastTalisman stays A for resetButton. On cancel
// the null choice is replaced by A and the memory is cleared; if the slot was empty before, null
// stays bound.
void TalismanSelectButton::onTalismanSelected(rt::Event& event) {
    const auto talisman = talismanOfEvent(event);
    addVariable(talismanValue(talisman), HudVariableManager::kValueCenterSelectItem);
    if (m_LastTalisman && !talisman) {
        addVariable(rt::Value(m_LastTalisman), HudVariableManager::kValueCenterSelectItem);
        m_LastTalisman.reset();
    }
    // The popup is gone before the end event goes out, so listeners meet a closed picker, though
    // the button is still disabled until they return.
    cleanupTalismanSelector();
    rt::Event ending(kEndingSelection);
    if (Globals::nativeStage)
        Globals::nativeStage->dispatchEvent(ending);
    enable();
    updateDisplay();
}

void TalismanSelectButton::cleanupTalismanSelector() {
    if (!m_TalismanSelector)
        return;
    // The local pointer keeps the popup alive through the steps below, while the cleared member
    // makes a nested call return at once.
    const DisplayPtr popup = std::move(m_TalismanSelector);
    m_TalismanSelector = nullptr;
    popup->removeEventListener(TalismanSelectScrollCollection::kSelectedTalisman,
                               rt::bind(this, &TalismanSelectButton::onTalismanSelected));
    popup->removeEventListener(TalismanSelectScrollCollection::kCenterSelectedTalisman,
                               rt::bind(this, &TalismanSelectButton::onTalismanCenterSelected));
    if (auto* container = getDisplayAsContainer(); container && popup->parent() == container)
        container->removeChild(popup);
    // The popup's element is cleaned up before it leaves m_Children; the local copy holds it until
    // both are done.
    if (const ElementPtr element = getChildElementByDisplay(popup.get())) {
        element->cleanup();
        std::erase(m_Children, element);
    }
}

// The last previewed talisman stays bound and the remembered one is kept, so a resetButton
// afterwards brings the earlier one back.
void TalismanSelectButton::stopTalismanSelection() {
    enable();
    cleanupTalismanSelector();
}

// The memory is used up: a second call in a row finds nothing to restore and leaves the slot
// without a talisman of its own.
void TalismanSelectButton::resetButton() {
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    if (m_LastTalisman) {
        addVariable(rt::Value(m_LastTalisman), HudVariableManager::kValueCenterSelectItem);
        m_LastTalisman.reset();
    }
    redrawPicture();
}

void TalismanSelectButton::clearChoice() {
    // Forgetting comes along with unbinding, or a later resetButton would bring the old talisman
    // back.
    m_LastTalisman.reset();
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    redrawPicture();
}

void TalismanSelectButton::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    // No listener may outlive the button: an open picker closes with it, without an end event.
    cleanupTalismanSelector();
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
