/*
 * Connects the buttons of the options art to the sound, music, log-in, web page and mail services,
 * and shows the player's referral code. The mute settings are read when the dialog is constructed,
 * before the toggles are set from them; each press then changes the local copy, the toggle and the
 * stored setting together. The social toggle works differently: its state at opening and the last
 * state a press asked for are both remembered, and clean-up compares them with what the toggle
 * shows. Buttons that the art lacks are skipped.
 */
#include "game/hud/dialog/GameOptionsDialog.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "game/session/Debug.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/SocialShareManager.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"

#include <exception>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kOptionsCloseDialogTarget = "close dialog";

} // namespace

RT_DEFINE_CLASS(GameOptionsDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<GameOptionsDialog>&) {})

GameOptionsDialog::GameOptionsDialog() : Dialog(createArt("GameOptionsDialogMC"), nullptr) {}

void GameOptionsDialog::constructed() {
    Dialog::constructed();
    // Both fields hold "muted", not "on". They have to be read before initButtons, which sets the
    // toggles from them.
    m_CurrentMusicOption = HudServices::get().getMutedMusic();
    m_CurrentSoundOption = HudServices::get().getMutedSound();
    initButtons();
    // No tutorial arrow points at this dialog's close button.
    HudServices::get().removeTutorialTarget(kOptionsCloseDialogTarget, nullptr);
}

void GameOptionsDialog::initVariablesInternal() {
    // The code is wrapped in an object, so it is reached as referralCode of the variable "info",
    // which clean-up removes by that name.
    auto info = rt::Object::create();
    info->set("referralCode", HudServices::get().formattedReferralCode());
    addVariable(rt::Value(info), "info");
    Dialog::initVariablesInternal();
}

void GameOptionsDialog::initButtons() {
    // The cast gives null when the child is missing or is not an on/off toggle. The press handlers
    // use their button without a check, which holds because they are attached only once it was
    // found.
    m_SoundEffectsButton = std::dynamic_pointer_cast<ToggleOnOffButton>(getChildElementByName("soundEffectsButton"));
    if (m_SoundEffectsButton) {
        m_SoundEffectsButton->addClickFunction([this](rt::MouseEvent& event) { toggleSound(event); });
        // The toggle shows the opposite of the stored flag: muted (true) shows as off (false).
        m_SoundEffectsButton->toggleTo(!m_CurrentSoundOption);
    }
    m_MusicButton = std::dynamic_pointer_cast<ToggleOnOffButton>(getChildElementByName("musicButton"));
    if (m_MusicButton) {
        m_MusicButton->addClickFunction([this](rt::MouseEvent& event) { toggleMusic(event); });
        m_MusicButton->toggleTo(!m_CurrentMusicOption);
    }
    m_EmailSupportButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("emailSupportButton"));
    // This handler is a static function and needs nothing from the dialog, unlike the lambdas here
    // that capture this and must be removed at clean-up.
    if (m_EmailSupportButton)
        m_EmailSupportButton->addClickFunction(&GameOptionsDialog::emailSupportEvent);
    // The achievements screen is not offered here: whatever the art has under
    // that name is hidden.
    if (auto achievements = getChildElementByName("achievementUiButton")) {
        // The cast may give null, so hiding goes through the uncast child and works even when that
        // child is not a button.
        m_AchievementsUiButton = std::dynamic_pointer_cast<ButtonElement>(achievements);
        achievements->getDisplay()->setVisible(false);
    } else {
        rt::Log::error("GameOptionsDialog", "GameOptionsDialog: the art has no achievementUiButton");
    }
    m_FaqButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("FAQButton"));
    if (m_FaqButton)
        m_FaqButton->addClickFunction([this](rt::MouseEvent& event) { redirectToFaq(event); });
    m_FacebookButton = std::dynamic_pointer_cast<ToggleOnOffButton>(getChildElementByName("facebookButton"));
    if (m_FacebookButton) {
        // The state at opening, kept so that clean-up can tell whether the toggle has changed
        // since.
        m_CurrentFacebookOption = managers::ios::FacebookManager::s_LoggedIn;
        m_FacebookButton->addClickFunction([this](rt::MouseEvent& event) { onFacebookClicked(event); });
        m_FacebookButton->toggleTo(managers::ios::FacebookManager::s_LoggedIn);
        if (!managers::ios::FacebookManager::s_CanAccessFacebook)
            m_FacebookButton->getDisplay()->setVisible(false);
    }
}

// Flips the mute flag. If sound was muted, the flag becomes false, the toggle shows true and the
// service is told false.
void GameOptionsDialog::toggleSound(rt::MouseEvent&) {
    const bool wasMuted = m_CurrentSoundOption;
    m_CurrentSoundOption = !wasMuted;
    // The toggle shows whether sound plays.
    m_SoundEffectsButton->toggleTo(wasMuted);
    HudServices::get().setMutedSound(m_CurrentSoundOption);
}

void GameOptionsDialog::toggleMusic(rt::MouseEvent&) {
    const bool wasMuted = m_CurrentMusicOption;
    m_CurrentMusicOption = !wasMuted;
    m_MusicButton->toggleTo(wasMuted);
    HudServices::get().setMutedMusic(m_CurrentMusicOption);
    // Level music is started only when the press unmuted it, and after the new setting has been
    // passed on.
    if (!m_CurrentMusicOption)
        HudServices::get().startLevelMusic();
}

void GameOptionsDialog::onFacebookClicked(rt::MouseEvent&) {
    Debug::log("Checking if facebook is supported on this device", 0);
    if (!managers::ios::FacebookManager::s_CanAccessFacebook) {
        Debug::log("Facebook is not supported", 0);
        return;
    }
    Debug::log("Facebook is supported", 0);
    // The toggle decides the direction: on means log out, off means log in. It is switched right
    // after the call without looking at a result, so it shows what was asked for, not what was
    // achieved.
    if (m_FacebookButton->m_ToggledTo) {
        managers::ios::FacebookManager::logoutOfFacebook();
        m_FacebookButton->toggleTo(false);
    } else {
        managers::ios::FacebookManager::loginToFacebook();
        m_FacebookButton->toggleTo(true);
    }
    // Recorded after the toggle has switched, so it holds the new state, which clean-up then does
    // not ask for a second time.
    m_RequestedFacebookOption = m_FacebookButton->m_ToggledTo;
}

void GameOptionsDialog::redirectToFaq(rt::MouseEvent&) {
    // Declared outside the try block so that the catch block can log it; it is still empty if the
    // text lookup itself throws.
    std::string address;
    try {
        address = managers::LocalizationManager::msg(kFaqUrlTag);
        openWebPage(address);
    } catch (const std::exception&) {
        Debug::log("There is no such FAQ url: " + address, 0);
    }
}

std::string GameOptionsDialog::supportEmailAddress() {
    return rt::Config::instance().getString(std::string(kSupportEmailAddress));
}

// A player without an id still gets the "Id: " line, with nothing after it.
std::string GameOptionsDialog::supportEmailBody() {
    using managers::LocalizationManager;
    return LocalizationManager::msg("support body") + "\n\n\n----------" +
           LocalizationManager::msg("email_support_gameinformation") + "----------\n" + "Build: " +
           Globals::s_BuildIdentifier + "\n" + "Id: " + Globals::getUuid().value_or("") + "\n";
}

void GameOptionsDialog::emailSupportEvent(rt::MouseEvent&) {
    managers::ios::SocialShareManager::showEmailComposer(managers::LocalizationManager::msg("support request"),
                                                         supportEmailAddress(), supportEmailBody());
}

void GameOptionsDialog::cleanupInternal() {
    if (m_FacebookButton) {
        // A press has already asked for its state; only a change no press asked for is requested here.
        const bool shown = m_FacebookButton->m_ToggledTo;
        // An empty optional is unequal to both true and false, so a change without a press does
        // lead to a request. Opened logged out and pressed once, shown and requested are both true
        // and nothing is sent; with the toggle on but no press, log-in is requested here.
        if (shown != m_CurrentFacebookOption && m_RequestedFacebookOption != shown) {
            if (shown)
                managers::ios::FacebookManager::loginToFacebook();
            else
                managers::ios::FacebookManager::logoutOfFacebook();
        }
    }
    // The toggles are cast to ButtonElement because the braced list needs one element type.
    // Buttons not found are null and skipped.
    for (const auto& button : {std::static_pointer_cast<ButtonElement>(m_SoundEffectsButton),
                               std::static_pointer_cast<ButtonElement>(m_MusicButton), m_EmailSupportButton,
                               m_AchievementsUiButton, m_FaqButton,
                               std::static_pointer_cast<ButtonElement>(m_FacebookButton)}) {
        if (button)
            button->removeClickFunction();
    }
    removeVariable("info");
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
