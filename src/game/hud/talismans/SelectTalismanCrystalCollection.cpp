/*
 * Runs the crystal picker's pop-up, with a second question between the confirm press and the final
 * event. It is put together by the helpers of the talisman picker. m_SaveCrystal carries the
 * candidate: centre changes and the confirm press write it, and the answer takes it out again.
 * Cancel skips the question and reports a null crystal at once.
 */
#include "game/hud/talismans/SelectTalismanCrystalCollection.h"

#include "engine/app/LocalizationManager.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/talismans/SelectTalismanCollection.h"
#include "game/hud/talismans/TalismanCrystalScrollCollection.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

namespace game::hud {

RT_DEFINE_CLASS(SelectTalismanCrystalCollection, "com.vexmoor.game.hud.talismans", HudElement,
                [](rt::ClassBuilder<SelectTalismanCrystalCollection>&) {})

SelectTalismanCrystalCollection::~SelectTalismanCrystalCollection() = default;

void SelectTalismanCrystalCollection::initVariablesInternal() {
    auto parts = talismanPickerParts(*this, "ScrollCollectionTalismanCrystalMC", [this] { confirmSelection(); },
                                     [this] { endSelection(); });
    m_ConfirmButton = std::move(parts.confirm);
    m_CancelButton = std::move(parts.cancel);
    m_List = std::dynamic_pointer_cast<TalismanCrystalScrollCollection>(parts.list);
    if (m_List)
        m_List->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                 rt::bind(this, &SelectTalismanCrystalCollection::updateSelection));
    HudElement::initVariablesInternal();
}

void SelectTalismanCrystalCollection::initCompletedInternal() {
    // Only the presence of a centred entry counts here; its item is not examined.
    if (m_ConfirmButton && (!m_List || !m_List->getSelectedObject()))
        m_ConfirmButton->disable();
    HudElement::initCompletedInternal();
}

void SelectTalismanCrystalCollection::dispatchOnArt(const char* type, const rt::Value& crystal) {
    talismanPickerDispatch(*this, type, "crystal", crystal);
}

void SelectTalismanCrystalCollection::updateSelection(rt::Event&) {
    if (!m_List)
        return;
    // An item that is not a crystal gives null. The event still goes out, so that a listener can
    // clear the preview of the previous centre.
    m_SaveCrystal = talismanPickerCentre(*m_List).as<tracked::CrystalDataVO>();
    dispatchOnArt(TalismanCrystalScrollCollection::kCenterSelectedCrystal,
                  m_SaveCrystal ? rt::Value(m_SaveCrystal) : rt::Value::null());
}

void SelectTalismanCrystalCollection::confirmSelection() {
    if (!m_List)
        return;
    // Read again at the press, so the question concerns the crystal centred now, whatever the last
    // centre event stored.
    m_SaveCrystal = talismanPickerCentre(*m_List).as<tracked::CrystalDataVO>();
    auto options = rt::Object::create();
    options->set("title", rt::Value(managers::LocalizationManager::msg("talisman_modify_confirm_title")));
    options->set("info", rt::Value(managers::LocalizationManager::msg("talisman_modify_confirm_info")));
    options->set("crystal", m_SaveCrystal ? rt::Value(m_SaveCrystal) : rt::Value::null());
    // The answer may come after the pop-up has closed: it then changes nothing.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::confirmationDialogSetTalismanCrystal(
        [weak](const std::vector<rt::Value>& arguments) {
            // Two checks are needed: lock() fails once the object is destroyed, while
            // isCleanedUp() catches a closed pop-up that something still holds.
            const auto self = std::dynamic_pointer_cast<SelectTalismanCrystalCollection>(weak.lock());
            if (self && !self->isCleanedUp())
                self->onConfirmUseCrystal(arguments);
        },
        rt::Value(options));
}

void SelectTalismanCrystalCollection::onConfirmUseCrystal(const std::vector<rt::Value>& arguments) {
    // A dialog that answers without arguments counts as a no.
    const int32_t answer = arguments.empty() ? dialog::ConfirmationDialog::kReturnTypeFalse : arguments.front().toInt32();
    // Taken out before the dispatch, because a listener may close the pop-up and cleanupInternal
    // clears the member; the local keeps the crystal alive until the event is done. After a no the
    // candidate is gone too, and the next confirm press reads the centre afresh.
    const auto chosen = std::move(m_SaveCrystal);
    m_SaveCrystal.reset();
    if (answer == dialog::ConfirmationDialog::kReturnTypeTrue)
        dispatchOnArt(TalismanCrystalScrollCollection::kSelectedCrystal, chosen ? rt::Value(chosen) : rt::Value::null());
}

// TalismanCrystalButton listens for this same event type and closes the picker on it, moving
// nothing when the crystal is null.
void SelectTalismanCrystalCollection::endSelection() {
    dispatchOnArt(TalismanCrystalScrollCollection::kSelectedCrystal, rt::Value::null());
}

void SelectTalismanCrystalCollection::cleanupInternal() {
    // The listener goes while m_List is still set; the pointers are dropped afterwards and the
    // base cleans up last.
    if (m_List)
        m_List->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                    rt::bind(this, &SelectTalismanCrystalCollection::updateSelection));
    m_List.reset();
    m_ConfirmButton.reset();
    m_CancelButton.reset();
    m_SaveCrystal.reset();
    HudElement::cleanupInternal();
}

} // namespace game::hud
