#pragma once

#include "game/hud/dialog/Dialog.h"
#include "managers/platform/SocialGameServices.h"

#include <memory>
#include <string>

namespace game::hud::dialog {

// Tells the player that a shared pet card is ready: one button opens the
// card's page in the browser, the other posts the card to Facebook while
// signed in (greyed otherwise). A finished post greys the post button for the
// rest of the dialog's life and says so in front.
class PetShareCompleteDialog : public Dialog, public managers::ios::PetShareDialog {
    RT_DECLARE_CLASS(PetShareCompleteDialog)
public:
    static constexpr const char* kArtSymbol = "SharePetCompleteDialogMC";

    PetShareCompleteDialog(std::string url, std::string beastUrl);
    ~PetShareCompleteDialog() override;

    // The post went out: no second post from this dialog.
    void noMoreFacebook() override;

    const std::string& url() const { return m_Url; }
    const std::string& beastUrl() const { return m_BeastUrl; }
    const std::shared_ptr<ButtonElement>& viewButton() const { return m_ViewButton; }
    const std::shared_ptr<ButtonElement>& postButton() const { return m_PostButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void viewCollection(rt::MouseEvent& event);
    void postPetFacebook(rt::MouseEvent& event);

    std::string m_Url;
    std::string m_BeastUrl;
    std::shared_ptr<ButtonElement> m_ViewButton;
    std::shared_ptr<ButtonElement> m_PostButton;
};

} // namespace game::hud::dialog
