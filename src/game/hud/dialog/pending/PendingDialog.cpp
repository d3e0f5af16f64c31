/*
 * Gives pending dialogs a working way out: art without a close or decline button gets one added,
 * wired to the handler the base class offers. A plain dialog runs its completion once, on the
 * first close, and then closes through the base. A confirmation stores its answer first and then
 * closes through its base class.
 */
#include "game/hud/dialog/pending/PendingDialog.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kPendingDialogCloseSymbol = "CancelButtonMC";

// Art without a close button gets one at its top right corner.
std::shared_ptr<ButtonElement> pendingCloseButton(HudElement& dialog) {
    // Returns null when the dialog has no container or the library no such symbol; callers then
    // leave the dialog without the extra button.
    auto* container = dialog.getDisplayAsContainer();
    auto art = container ? art::ArtLibrary::create(kPendingDialogCloseSymbol) : nullptr;
    if (!art)
        return nullptr;
    // Bounds are taken in the dialog's own coordinates, where the new child is placed. With x -200
    // and width 400 the button lands at x 200.
    const auto bounds = dialog.getDisplay()->getBounds(dialog.getDisplay().get());
    art->setX(bounds.x + bounds.width);
    art->setY(bounds.y);
    container->addChild(art);
    HudManager::checkDisplay(art, &dialog, true);
    // The element is recognised by its display, so this search has to follow checkDisplay(). A
    // child that is no ButtonElement yields null.
    for (const auto& child : dialog.children()) {
        if (child->getDisplay() == art)
            return std::dynamic_pointer_cast<ButtonElement>(child);
    }
    return nullptr;
}

} // namespace

RT_DEFINE_CLASS(PendingArgument, "com.vexmoor.game.hud.dialog", rt::Object,
                [](rt::ClassBuilder<PendingArgument>&) {})
RT_DEFINE_CLASS(PendingDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<PendingDialog>&) {})
RT_DEFINE_CLASS(PendingConfirmationDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<PendingConfirmationDialog>&) {})

PendingDialog::PendingDialog(std::string_view symbol, Arguments arguments, Completion completion,
                             uint32_t flags)
    : Dialog(createArt(symbol), nullptr), m_Symbol(symbol), m_Arguments(std::move(arguments)),
      m_Completion(std::move(completion)), m_Flags(flags) {}

// The base looks first; only when it found no close button is one added, so the art never shows
// two.
void PendingDialog::initClose() {
    Dialog::initClose();
    if (m_CloseButton)
        return;
    m_CloseButton = pendingCloseButton(*this);
    if (m_CloseButton)
        m_CloseButton->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
}

void PendingDialog::close() {
    if (isClosed())
        return;
    // Taken out first: a completion that closes this dialog again reaches nothing.
    Completion completion = std::move(m_Completion);
    // A moved-from std::function has an unspecified state, so the member is emptied explicitly.
    m_Completion = nullptr;
    if (completion)
        completion();
    Dialog::close();
}

PendingConfirmationDialog::PendingConfirmationDialog(std::string_view symbol, Arguments arguments,
                                                     Callback callback, const rt::Value& data)
    : ConfirmationDialog(createArt(symbol), nullptr, std::move(callback), data), m_Symbol(symbol),
      m_Arguments(std::move(arguments)) {
    takeTexts(data);
}

// The added button counts as declining, not as a bare close, so it takes the same path as a
// decline button in the art.
void PendingConfirmationDialog::initClose() {
    ConfirmationDialog::initClose();
    if (m_DeclineButton)
        return;
    m_DeclineButton = pendingCloseButton(*this);
    if (m_DeclineButton)
        m_DeclineButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
}

void PendingConfirmationDialog::answer(int32_t answer) {
    if (isClosed())
        return;
    // Stored before close(), so that closing already finds the answer. Once closed, a later answer
    // is ignored.
    m_ReturnValue = answer;
    close();
}

} // namespace game::hud::dialog
