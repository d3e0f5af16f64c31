#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game::hud {
class ToggleOnOffButton;
}

namespace game::hud::dialog {

// The options screen: sound and music on or off (stored by the player at
// each press), social log-in and log-out, the FAQ page, a mail to support,
// and the player's own referral code (the variable "info").
class GameOptionsDialog : public Dialog {
    RT_DECLARE_CLASS(GameOptionsDialog)
public:
    // The setting that holds the support mailbox (shared with the rate dialog).
    static constexpr std::string_view kSupportEmailAddress = "supportEmail";
    // The localised address of the FAQ page.
    static constexpr std::string_view kFaqUrlTag = "faq_url_linkage";

    GameOptionsDialog();

    // The support mail's body: the request text, the game-information block
    // between rules of ten hyphens, the build and the player's id.
    static std::string supportEmailBody();
    static std::string supportEmailAddress();

    const std::shared_ptr<ToggleOnOffButton>& soundEffectsButton() const { return m_SoundEffectsButton; }
    const std::shared_ptr<ToggleOnOffButton>& musicButton() const { return m_MusicButton; }
    const std::shared_ptr<ToggleOnOffButton>& facebookButton() const { return m_FacebookButton; }
    const std::shared_ptr<ButtonElement>& emailSupportButton() const { return m_EmailSupportButton; }
    const std::shared_ptr<ButtonElement>& faqButton() const { return m_FaqButton; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void toggleSound(rt::MouseEvent& event);
    void toggleMusic(rt::MouseEvent& event);
    void onFacebookClicked(rt::MouseEvent& event);
    void redirectToFaq(rt::MouseEvent& event);
    static void emailSupportEvent(rt::MouseEvent& event);

    bool m_CurrentMusicOption = false;
    bool m_CurrentSoundOption = false;
    bool m_CurrentFacebookOption = false;
    // The social state the last press asked for; clean-up asks only for what no press did.
    std::optional<bool> m_RequestedFacebookOption;
    std::shared_ptr<ToggleOnOffButton> m_SoundEffectsButton;
    std::shared_ptr<ToggleOnOffButton> m_MusicButton;
    std::shared_ptr<ButtonElement> m_EmailSupportButton;
    std::shared_ptr<ButtonElement> m_AchievementsUiButton;
    std::shared_ptr<ButtonElement> m_FaqButton;
    std::shared_ptr<ToggleOnOffButton> m_FacebookButton;
};

} // namespace game::hud::dialog
