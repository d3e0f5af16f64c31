/*
 * Asks the player an accept-or-decline question and hands the answer to the creator's callback.
 * The variants' constructors take the texts, and constructed() then lets the base life cycle reach
 * initClose for the decline button before initButtons looks for the accept button. A click stores
 * its result code and calls close(), which sends the callback before Dialog::close gives back the
 * input and cleans up. A close that comes some other way reports the initial code, 0.
 */
#include "game/hud/dialog/ConfirmationDialog.h"

#include "engine/util/Utils.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kConfirmTarget = "confirm button";
constexpr std::string_view kCancelTarget = "cancel confirmation";

} // namespace

RT_DEFINE_CLASS(ConfirmationDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<ConfirmationDialog>& c) {
                    c.reader("infoTitle", &ConfirmationDialog::infoTitle)
                        .reader("infoText", &ConfirmationDialog::infoText);
                })
RT_DEFINE_CLASS(ConfirmationDialogSimple, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogSimple>&) {})
RT_DEFINE_CLASS(ConfirmationDialogExitAndroid, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogExitAndroid>&) {})
RT_DEFINE_CLASS(ConfirmationDialogSelectWhichGameCenterSave, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogSelectWhichGameCenterSave>&) {})

ConfirmationDialog::ConfirmationDialog(DisplayPtr display, HudElement* parent, Callback callback,
                                       const rt::Value& options)
    : Dialog(std::move(display), parent), m_CallbackFunction(std::move(callback)) {
    // Without "callbackParams" this stays null, and the callback then gets the result code alone.
    m_CallbackParams = engine::Utils::getObjectVal(options, "callbackParams", rt::Value::null());
    // The default -1 means no sound; onAcceptClick tests for it before playing.
    m_EndSoundId = engine::Utils::getObjectVal(options, "sound", rt::Value(-1)).toInt32();
}

// Called in the variants' constructors, so both texts are set before the life cycle publishes this
// dialog as "info". A missing option leaves an empty text.
void ConfirmationDialog::takeTexts(const rt::Value& options) {
    m_InfoTitle = engine::Utils::getObjectVal(options, "title", rt::Value("")).toString();
    m_InfoText = engine::Utils::getObjectVal(options, "info", rt::Value("")).toString();
}

void ConfirmationDialog::constructed() {
    Dialog::constructed();
    initButtons();
}

void ConfirmationDialog::initVariablesInternal() {
    // shared_from_this needs a shared_ptr that already owns the dialog, so this belongs in the
    // life cycle and would throw from a constructor.
    addVariable(rt::Value(shared_from_this()), "info");
    Dialog::initVariablesInternal();
}

// Takes the place of the base version, which would bind the same symbol as a plain close button.
// m_CloseButton therefore stays null, and the click goes to onDeclineClick so that a result code
// is set.
void ConfirmationDialog::initClose() {
    m_DeclineButton = findButton("CancelButtonMC");
    if (m_DeclineButton) {
        m_DeclineButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
        HudServices::get().addTutorialTarget(kCancelTarget, m_DeclineButton->getDisplay());
        m_DeclineTarget = true;
    }
}

void ConfirmationDialog::initButtons() {
    m_AcceptButton = findButton("OkButtonMC");
    if (m_AcceptButton) {
        m_AcceptButton->surpressMouseEffect(true);
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
        HudServices::get().addTutorialTarget(kConfirmTarget, m_AcceptButton->getDisplay());
        m_AcceptTarget = true;
    }
}

void ConfirmationDialog::onAcceptClick(rt::MouseEvent&) {
    // Set before close(), because close() sends this value to the callback.
    m_ReturnValue = kReturnTypeTrue;
    if (m_EndSoundId != -1)
        HudServices::get().playSound(m_EndSoundId);
    close();
}

void ConfirmationDialog::onDeclineClick(rt::MouseEvent&) {
    m_ReturnValue = kReturnTypeFalse;
    close();
}

// Back means decline where the art has a decline button. Without one it counts as accepting: the
// callback gets 1, and the end sound plays if there is one.
void ConfirmationDialog::onAndroidBackButton() {
    if (m_DeclineButton)
        withBackKeyEvent([this](rt::MouseEvent& event) { onDeclineClick(event); });
    else
        withBackKeyEvent([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

void ConfirmationDialog::close() {
    // The callback runs once, inside the first close only.
    if (isClosed())
        return;
    // The callback may let go of this dialog's last owner; the close goes on after it.
    const auto keepAlive = weak_from_this().lock();
    // isClosed() is still false during the callback. If the callback calls close() itself, that
    // inner call finds no callback left and finishes the closing, and the outer Dialog::close
    // below returns at once.
    sendCallBackInternal();
    m_CallbackParams = rt::Value::null();
    Dialog::close();
}

void ConfirmationDialog::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // With the parameters [7, 9] and an accept click the callback gets [1, 7, 9]. Parameters that
    // are not an array are left out.
    std::vector<rt::Value> arguments{rt::Value(m_ReturnValue)};
    if (auto params = m_CallbackParams.as<rt::Array>()) {
        for (uint32_t index = 0; index < params->length(); ++index)
            arguments.push_back(params->at(index));
    }
    // Taken out first: a callback that closes this dialog again reaches nothing.
    Callback callback = std::move(m_CallbackFunction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // test at the top to hold.
    m_CallbackFunction = nullptr;
    callback(arguments);
}

void ConfirmationDialog::cleanupInternal() {
    if (m_AcceptButton) {
        m_AcceptButton->removeClickFunction();
        if (m_AcceptTarget)
            HudServices::get().removeTutorialTarget(kConfirmTarget, nullptr);
    }
    if (m_DeclineButton) {
        m_DeclineButton->removeClickFunction();
        if (m_DeclineTarget)
            HudServices::get().removeTutorialTarget(kCancelTarget, nullptr);
    }
    removeVariable("info");
    Dialog::cleanupInternal();
}

// ---- variants ------------------------------------------------------------------------------------

ConfirmationDialogSimple::ConfirmationDialogSimple(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogMC"), nullptr, std::move(callback), options) {
    takeTexts(options);
}

ConfirmationDialogExitAndroid::ConfirmationDialogExitAndroid(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogMC"), nullptr, std::move(callback), options) {
    takeTexts(options);
}

ConfirmationDialogSelectWhichGameCenterSave::ConfirmationDialogSelectWhichGameCenterSave(Callback callback,
                                                                                         const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogSelectGameCenter"), nullptr, std::move(callback), options) {
    takeTexts(options);
}

void ConfirmationDialogSelectWhichGameCenterSave::initButtons() {
    m_AcceptButton = findButton("SelectGameCenterButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

// No tutorial target is registered here, so m_DeclineTarget stays false and cleanupInternal does
// not remove a name this dialog did not add.
void ConfirmationDialogSelectWhichGameCenterSave::initClose() {
    m_DeclineButton = findButton("SelectLocalButtonMC");
    if (m_DeclineButton)
        m_DeclineButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
}


} // namespace game::hud::dialog
