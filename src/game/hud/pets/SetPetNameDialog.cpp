/*
 * Lets the player type a new name for a pet and hands it to the callback when the dialog sends its
 * answer. Two text fields work together: the real input takes the typing, and a copy shows the
 * trimmed text while the input has no focus. The name at opening is kept in m_StartName, and
 * sendCallBackInternal compares against it so that an unchanged name is not reported. On Android
 * the Enter key takes the same accept path as the confirm button.
 */
#include "game/hud/pets/SetPetNameDialog.h"

#include "engine/app/Globals.h"
#include "engine/creatures/Pet.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "generated/io2/PetSaveData.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(SetPetNameDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<SetPetNameDialog>&) {})

SetPetNameDialog::SetPetNameDialog(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("SetPetNameDialogMC"), nullptr, std::move(callback), options),
      m_TargetPet(engine::Utils::getObjectVal(options, "pet", rt::Value::null())) {}

// The target is kept as a general value and turned into a pet on request, so callers must be ready
// for null.
std::shared_ptr<engine::Pet> SetPetNameDialog::targetPet() const {
    return MonsterBinding::pet(m_TargetPet);
}

void SetPetNameDialog::constructed() {
    ConfirmationDialog::constructed();
    initInput();
    if (Globals::s_DeviceType == Globals::kDeviceTypeAndroid) {
        // The listener sits on the application, not on this dialog, so it must be removed
        // explicitly; m_ListeningForKeys records that there is one to remove.
        rt::Application::instance().addEventListener(rt::KeyboardEvent::kKeyDown,
                                                     rt::bind(this, &SetPetNameDialog::handleAndroidKeys));
        m_ListeningForKeys = true;
    }
}

void SetPetNameDialog::initVariablesInternal() {
    // The name line ("pet$petNameAndLevel") shows whom the name is for.
    addVariable(m_TargetPet, HudVariableManager::kValuePet);
    ConfirmationDialog::initVariablesInternal();
}

void SetPetNameDialog::initButtons() {
    m_AcceptButton = findButton("ConfirmButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

void SetPetNameDialog::initInput() {
    m_Input = std::dynamic_pointer_cast<HudText>(getChildElementByName("input"));
    if (m_Input) {
        m_Input->setMaxLength(kMaxNameLength);
        m_Input->setAllowableCharacterSet(HudText::kCharacterSetNames);
        // The start name comes from the pet's save data. If that is missing or empty, the
        // binding's name is used, and without a binding it stays empty.
        const auto pet = targetPet();
        if (pet && pet->getSaveData())
            m_StartName = pet->getSaveData()->getName();
        if (m_StartName.empty()) {
            const auto binding = m_TargetPet.as<MonsterBinding>();
            m_StartName = binding ? binding->petName() : std::string();
        }
        m_Input->setText(m_StartName);
        m_Input->onChange([this](rt::Event& event) { onChangeInput(event); });
        m_Input->getDisplay()->setAlpha(0);
        m_Input->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                                rt::bind(this, &SetPetNameDialog::onInputFocus));
        m_Input->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                rt::bind(this, &SetPetNameDialog::onInputFocus));
    }
    m_FauxInput = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxInput"));
    if (m_FauxInput) {
        // Copied after the input has received its start name, so both fields begin with the same
        // text.
        m_FauxInput->setText(m_Input ? m_Input->getText() : std::string());
        m_FauxInput->getDisplay()->setVisible(false);
    }
}

void SetPetNameDialog::onChangeInput(rt::Event&) {
    // The copy is trimmed, so it shows the name in the form in which sendCallBackInternal would
    // send it.
    if (m_Input && m_FauxInput)
        m_FauxInput->setText(m_Input->getTrimmedText());
}

void SetPetNameDialog::onInputFocus(rt::Event& event) {
    const bool focusIn = event.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && event.type() != rt::FocusEvent::kFocusOut)
        return;
    // Focus swaps the two fields: gaining it hides the copy and shows the input, losing it does
    // the reverse. The input is switched by its alpha, the copy by its visibility.
    if (m_FauxInput)
        m_FauxInput->getDisplay()->setVisible(!focusIn);
    if (m_Input)
        m_Input->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void SetPetNameDialog::handleAndroidKeys(rt::Event& event) {
    const auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
    if (!key)
        return;
    rt::Log::info("SetPetNameDialog", "Registered Android Key Press: " + std::to_string(key->keyCode()) +
                                          ", we're looking for " + std::to_string(kEnterKeyCode));
    // Enter on a closed dialog is ignored. withBackKeyEvent provides the mouse event that
    // onAcceptClick expects.
    if (key->keyCode() == kEnterKeyCode && !isClosed())
        withBackKeyEvent([this](rt::MouseEvent& click) { onAcceptClick(click); });
}

void SetPetNameDialog::sendCallBackInternal() {
    // The callback leaves the member before anything else happens, so it runs at most once, even
    // if this method is entered again. The explicit null is needed because a moved-from
    // std::function has no specified content.
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    // Without an input, with the name unchanged or with only the start text, the dialog ends
    // without calling back.
    if (!m_Input || m_Input->getText() == m_StartName || m_Input->textIsStartText())
        return;
    const std::string name = m_Input->getTrimmedText();
    // A name of spaces alone trims to nothing and is not sent. Otherwise the callback gets the
    // return value first and the name second.
    if (!name.empty() && callback)
        callback({rt::Value(m_ReturnValue), rt::Value(name)});
}

void SetPetNameDialog::cleanupInternal() {
    // The change handler and both focus listeners refer to this dialog, so they are taken off the
    // field before the dialog goes.
    if (m_Input) {
        m_Input->onChange(nullptr);
        m_Input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                   rt::bind(this, &SetPetNameDialog::onInputFocus));
        m_Input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                   rt::bind(this, &SetPetNameDialog::onInputFocus));
    }
    // An Enter after the close must not accept a dialog that is gone.
    if (m_ListeningForKeys) {
        rt::Application::instance().removeEventListener(rt::KeyboardEvent::kKeyDown,
                                                        rt::bind(this, &SetPetNameDialog::handleAndroidKeys));
        m_ListeningForKeys = false;
    }
    removeVariable(HudVariableManager::kValuePet);
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
