/*
 * Edits the crystal sockets of whichever talisman is centred in a scrolling list. The list's
 * new-centre event leads to refreshTalismanInfo, which rebinds that talisman and redraws its
 * texts, sockets and picture. Socket buttons report through the native stage rather than to the
 * dialog directly: a start event disables the list and brings up a picker's backdrop, an end event
 * undoes both, and a remove event empties one socket. m_TargetButton carries the chosen socket
 * from start to end. cleanupInternal takes back the variables, listeners and click functions that
 * set-up added.
 */
#include "game/hud/talismans/TalismanModifyDialog.h"

#include "engine/app/Globals.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/talismans/SelectTalismanCollection.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanPickerBackdrop.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kModifyTalismanList = "selectorRight";
constexpr const char* kModifyTalismanArt = "selectedTalisman";
constexpr const char* kModifyFilterSymbol = "TalismanFilterButtonMC";
constexpr const char* kModifyInfoSymbol = "InfoDialogButtonMC";
// Name, then each socket's title and description, in the order they are redrawn.
constexpr const char* kModifyTexts[] = {
    "centerSelectItem$describeTalismanName",          "centerSelectItem$describeFirstSlot",
    "centerSelectItem$describeFirstSlotDescription",  "centerSelectItem$describeSecondSlot",
    "centerSelectItem$describeSecondSlotDescription", "centerSelectItem$describeThirdSlot",
    "centerSelectItem$describeThirdSlotDescription"};

std::string modifySocketName(int32_t index) {
    return "crystal" + std::to_string(index);
}

std::string modifyDividerName(int32_t index) {
    return "divider" + std::to_string(index);
}

void modifyShow(const HudElement::ElementPtr& element, bool shown) {
    if (element)
        element->getDisplay()->setVisible(shown);
}

} // namespace

RT_DEFINE_CLASS(TalismanModifyDialog, "com.vexmoor.game.hud.talismans", Dialog,
                [](rt::ClassBuilder<TalismanModifyDialog>&) {})

TalismanModifyDialog::TalismanModifyDialog(TalismanPtr talisman)
    : Dialog(createArt("ModifyTalismanDialogMC"), nullptr), m_TargetTalisman(std::move(talisman)) {}

TalismanModifyDialog::~TalismanModifyDialog() = default;

const std::shared_ptr<TalismanCrystalButton>& TalismanModifyDialog::socket(int32_t index) const {
    // An index below 0 or from kSockets up gets this shared empty pointer, since a reference to a
    // local would dangle.
    static const std::shared_ptr<TalismanCrystalButton> none;
    return index >= 0 && index < kSockets ? m_CrystalButtons[static_cast<size_t>(index)] : none;
}

const HudElement::ElementPtr& TalismanModifyDialog::divider(int32_t index) const {
    static const ElementPtr none;
    return index >= 0 && index < kSockets ? m_Dividers[static_cast<size_t>(index)] : none;
}

// Asked of the list at each call and not stored, so callers work on the present centre; null
// without a list or a centred talisman.
TalismanModifyDialog::TalismanPtr TalismanModifyDialog::centredTalisman() const {
    return m_TalismanCollection ? talismanPickerCentre(*m_TalismanCollection).as<tracked::TalismanDataVO>()
                                : nullptr;
}

bool TalismanModifyDialog::isPicking() const {
    // No separate flag is kept: a picker counts as open exactly while the backdrop has a parent on
    // the display.
    return m_ButtonBackdrop && m_ButtonBackdrop->parent();
}

// ---- set-up ---------------------------------------------------------------------------------

void TalismanModifyDialog::initVariablesInternal() {
    auto talismans = rt::VectorObject::create(tracked::TalismanDataVO::kAlias);
    for (const auto& talisman : managers::TalismanManager::getTalismans()) {
        if (talisman)
            talismans->push(rt::Value(talisman));
    }
    addVariable(rt::Value(talismans), HudVariableManager::kValueCenterSelectList, kModifyTalismanList);
    addVariable(rt::Value(TalismanScrollCollection::kTalismanListTypeCrystals),
                HudVariableManager::kValueTalismanListType, kModifyTalismanList);

    // An element of another type casts to null, as a missing one does, and the later uses of the
    // list are guarded against that.
    m_TalismanCollection =
        std::dynamic_pointer_cast<TalismanScrollCollection>(getChildElementByName(kModifyTalismanList));
    if (m_TalismanCollection) {
        m_TalismanCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
        m_TalismanCollection->setCenterPointPercentage(0.25);
    }
    m_SelectedTalisman = getChildElementByName(kModifyTalismanArt);
    for (int32_t index = 0; index < kSockets; ++index) {
        const auto slot = static_cast<size_t>(index);
        m_CrystalButtons[slot] =
            std::dynamic_pointer_cast<TalismanCrystalButton>(getChildElementByName(modifySocketName(index)));
        m_Dividers[slot] = getChildElementByName(modifyDividerName(index));
        modifyShow(m_CrystalButtons[slot], false);
        modifyShow(m_Dividers[slot], false);
    }
    listenToStage(true);

    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    if (m_TalismanCollection)
        m_TalismanCollection->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                               rt::bind(this, &TalismanModifyDialog::updateTalismanInfo));

    m_FilterTalismanButton = findButton(kModifyFilterSymbol);
    if (m_FilterTalismanButton)
        m_FilterTalismanButton->addClickFunction([this](rt::MouseEvent& event) { filterTalismans(event); });
    m_InfoButton = findButton(kModifyInfoSymbol);
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent& event) { onInfoClick(event); });
    Dialog::initVariablesInternal();
}

void TalismanModifyDialog::initCompletedInternal() {
    // The list moves to the talisman the caller asked for before the closing refresh, so that
    // refresh reads the centre left by the scroll. Without a target the list keeps its own centre.
    if (m_TargetTalisman && m_TalismanCollection)
        m_TalismanCollection->ScrollToTalisman(*m_TargetTalisman);
    Dialog::initCompletedInternal();
    // The list may have centred its first entry before this dialog listened.
    refreshTalismanInfo();
}

void TalismanModifyDialog::listenToStage(bool on) {
    // Asking for the state already held does nothing, so listeners are not added or removed twice.
    // Without a stage the flag stays as it was.
    if (on == m_Listening || !Globals::nativeStage)
        return;
    auto& stage = *Globals::nativeStage;
    // The handlers are bound anew on each call, so removal depends on a binding of the same object
    // and method matching the one added earlier.
    const auto starting = rt::bind(this, &TalismanModifyDialog::onSelectCrystalStart);
    const auto ending = rt::bind(this, &TalismanModifyDialog::onSelectCrystalEnd);
    const auto removing = rt::bind(this, &TalismanModifyDialog::onCrystalRemove);
    if (on) {
        stage.addEventListener(TalismanCrystalButton::kStartingCrystalSelection, starting);
        stage.addEventListener(TalismanCrystalButton::kEndingCrystalSelection, ending);
        stage.addEventListener(TalismanCrystalButton::kRemoveCrystal, removing);
    } else {
        stage.removeEventListener(TalismanCrystalButton::kStartingCrystalSelection, starting);
        stage.removeEventListener(TalismanCrystalButton::kEndingCrystalSelection, ending);
        stage.removeEventListener(TalismanCrystalButton::kRemoveCrystal, removing);
    }
    m_Listening = on;
}

// ---- the centred talisman -------------------------------------------------------------------

void TalismanModifyDialog::updateTalismanInfo(rt::Event&) {
    refreshTalismanInfo();
}

void TalismanModifyDialog::refreshTalismanInfo() {
    const auto talisman = centredTalisman();
    // The texts below are named after this variable, so it must be replaced before they redraw.
    // With nothing centred, null goes in rather than the last talisman staying bound.
    addVariable(talisman ? rt::Value(talisman) : rt::Value::null(),
                HudVariableManager::kValueCenterSelectItem);
    for (const char* name : kModifyTexts) {
        if (const auto text = getChildElementByName(name))
            text->updateDisplay();
    }
    // The previous talisman's sockets go first.
    for (int32_t index = 0; index < kSockets; ++index) {
        modifyShow(m_CrystalButtons[static_cast<size_t>(index)], false);
        modifyShow(m_Dividers[static_cast<size_t>(index)], false);
    }
    const auto& slots = talisman ? talisman->m_CrystalSlots : nullptr;
    // No talisman or no slot vector gives 0, leaving the sockets hidden. Otherwise the count is
    // the number of slots, capped at kSockets because it indexes the two member arrays: 2 slots
    // show sockets 0 and 1.
    const int32_t count = slots ? static_cast<int32_t>(std::min<size_t>(slots->items().size(), kSockets)) : 0;
    for (int32_t index = 0; index < count; ++index) {
        const auto slot = static_cast<size_t>(index);
        modifyShow(m_CrystalButtons[slot], true);
        modifyShow(m_Dividers[slot], true);
        const auto socketData = slots->items()[slot].as<tracked::TalismanCrystalDataVO>();
        // Bound before the button's redraw, and also what onCrystalRemove later reads back to
        // learn which socket a button stands for.
        addVariable(socketData ? rt::Value(socketData) : rt::Value::null(), HudVariableManager::kValueCrystal,
                    modifySocketName(index));
        if (m_CrystalButtons[slot])
            m_CrystalButtons[slot]->updateDisplay();
    }
    if (m_SelectedTalisman)
        m_SelectedTalisman->updateDisplay();
}

// ---- a socket's picker ----------------------------------------------------------------------

void TalismanModifyDialog::onSelectCrystalStart(rt::Event& event) {
    if (m_TalismanCollection)
        m_TalismanCollection->disable();
    const auto* hudEvent = dynamic_cast<HudEvent*>(&event);
    const auto button = hudEvent ? engine::Utils::getObjectVal(hudEvent->m_Data, "button", rt::Value::null())
                                       .as<TalismanCrystalButton>()
                                 : nullptr;
    if (!button)
        return;
    m_TargetButton = button;
    // The end handler is passed along so that a tap on the dimming ends the picker the same way as
    // the stage event does.
    showTalismanPickerBackdrop(*this, m_ButtonBackdrop, *button->getDisplay(),
                               rt::bind(this, &TalismanModifyDialog::onSelectCrystalEnd));
}

// Reached from the stage event, a tap on the dimming and the back button. List and backdrop are
// restored first, whether or not a socket was chosen; the event's type then decides if the button
// is reset.
void TalismanModifyDialog::onSelectCrystalEnd(rt::Event& event) {
    if (m_TalismanCollection) {
        m_TalismanCollection->enable();
        m_TalismanCollection->updateSelectedElement();
    }
    hideTalismanPickerBackdrop(*this, m_ButtonBackdrop,
                               rt::bind(this, &TalismanModifyDialog::onSelectCrystalEnd));
    if (!m_TargetButton)
        return;
    m_TargetButton->stopCrystalSelection();
    // Only a tap on the dimming gives the choice up; the socket is kept for the next picker.
    if (event.type() == rt::MouseEvent::kMouseDown)
        m_TargetButton->resetButton();
}

void TalismanModifyDialog::onAndroidBackButton() {
    if (!isPicking()) {
        Dialog::onAndroidBackButton();
        return;
    }
    // A made-up mouse-up event ends the picker without resetButton, which runs only for
    // mouse-down. The press goes no further, so the dialog itself stays open.
    rt::MouseEvent event(rt::MouseEvent::kMouseUp, true);
    onSelectCrystalEnd(event);
}

void TalismanModifyDialog::onCrystalRemove(rt::Event& event) {
    const auto* hudEvent = dynamic_cast<HudEvent*>(&event);
    const auto button = hudEvent ? engine::Utils::getObjectVal(hudEvent->m_Data, "button", rt::Value::null())
                                       .as<TalismanCrystalButton>()
                                 : nullptr;
    if (!button)
        return;
    const auto talisman = centredTalisman();
    // This is the object refreshTalismanInfo bound to the button. It is looked for among the
    // centred talisman's slots, so a button bound to another talisman's socket changes nothing.
    const auto own = button->getValue(HudVariableManager::kValueCrystal).as<tracked::TalismanCrystalDataVO>();
    if (talisman && own && talisman->m_CrystalSlots) {
        // The very socket object: of two sockets holding equal crystals only this one empties.
        for (const rt::Value& item : talisman->m_CrystalSlots->items()) {
            // The socket object is reset in place and stays in the vector, so the talisman keeps
            // its number of sockets.
            if (item.as<tracked::TalismanCrystalDataVO>() == own)
                own->resetCrystalData();
        }
    }
    button->updateDisplay();
    if (m_TalismanCollection)
        m_TalismanCollection->updateSelectedElement();
}

// ---- the filter and the tutorial ------------------------------------------------------------

void TalismanModifyDialog::filterTalismans(rt::MouseEvent&) {
    // The filter dialog's callback may come after this dialog is gone, so it holds a weak
    // reference; an expired one locks to null and the choice is dropped.
    const std::weak_ptr<HudElement> weak = std::static_pointer_cast<HudElement>(shared_from_this());
    HudCreationManager::filterPetListDialog(
        [weak](uint32_t elements, uint32_t rarity) {
            if (const auto self = std::dynamic_pointer_cast<TalismanModifyDialog>(weak.lock()))
                self->updateListFromFilter(elements, rarity);
        },
        0, m_RarityFilter, false);
}

void TalismanModifyDialog::updateListFromFilter(uint32_t, uint32_t rarity) {
    // Stored even without a list, so the next filter dialog opens with the last choice. The
    // element bits are ignored, matching the 0 passed for them in filterTalismans.
    m_RarityFilter = rarity;
    if (!m_TalismanCollection)
        return;
    // The filter has to be set before resetList so that the rebuilt list follows it. The centre
    // may then be another talisman or none, hence the refresh.
    m_TalismanCollection->setFilters(rarity);
    m_TalismanCollection->resetList();
    refreshTalismanInfo();
}

void TalismanModifyDialog::onInfoClick(rt::MouseEvent&) {
    HudCreationManager::tutorialDialog(HudServices::get().getTutorialDialog(kModifyTutorial));
}

// ---- the end --------------------------------------------------------------------------------

void TalismanModifyDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCenterSelectList, kModifyTalismanList);
    removeVariable(HudVariableManager::kValueTalismanListType, kModifyTalismanList);
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    // Covers all sockets, not just those of the centred talisman, since one centred earlier may
    // have bound more.
    for (int32_t index = 0; index < kSockets; ++index)
        removeVariable(HudVariableManager::kValueCrystal, modifySocketName(index));
    // The destructor does nothing, so this is the one place where the stage listeners come off;
    // the stage is global and not owned by the dialog.
    listenToStage(false);
    if (m_TalismanCollection)
        m_TalismanCollection->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                                  rt::bind(this, &TalismanModifyDialog::updateTalismanInfo));
    // Covers a dialog closed while a picker is still open.
    hideTalismanPickerBackdrop(*this, m_ButtonBackdrop,
                               rt::bind(this, &TalismanModifyDialog::onSelectCrystalEnd));
    for (const auto& button : {m_FilterTalismanButton, m_InfoButton}) {
        if (button && button->getClickFunction())
            button->removeClickFunction();
    }
    m_TargetButton = nullptr;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
