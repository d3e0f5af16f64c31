/*
 * Shows that a shared pet page is ready and offers to open it or to post about it on Facebook. The
 * two addresses passed to the constructor serve one button each: m_Url is opened, m_BeastUrl goes
 * into the post. Posting is handed to FacebookManager together with this dialog, and
 * noMoreFacebook later closes that option.
 */
#include "game/hud/social/PetShareCompleteDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/platform/FacebookManager.h"
#include "rt/app/Log.h"
#include "rt/events/MouseEvent.h"

#include <exception>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kPetShareLog = "PetShareCompleteDialog";

} // namespace

RT_DEFINE_CLASS(PetShareCompleteDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<PetShareCompleteDialog>&) {})

PetShareCompleteDialog::PetShareCompleteDialog(std::string url, std::string beastUrl)
    : Dialog(createArt(kArtSymbol), nullptr), m_Url(std::move(url)), m_BeastUrl(std::move(beastUrl)) {}

PetShareCompleteDialog::~PetShareCompleteDialog() = default;

// Buttons and texts missing from the art are skipped. The login state is read once, here: a player
// who logs in while the dialog is open still has a disabled post button.
void PetShareCompleteDialog::initVariablesInternal() {
    using managers::LocalizationManager;
    m_ViewButton = findButton("CopyToClipboardButtonMC");
    if (m_ViewButton)
        m_ViewButton->addClickFunction([this](rt::MouseEvent& event) { viewCollection(event); });
    m_PostButton = findButton("PostToFacebookButtonMC");
    if (m_PostButton) {
        if (managers::ios::FacebookManager::s_LoggedIn)
            m_PostButton->addClickFunction([this](rt::MouseEvent& event) { postPetFacebook(event); });
        else
            m_PostButton->disable();
    }
    if (auto title = std::dynamic_pointer_cast<HudText>(getChildElementByName("title")))
        title->setText(LocalizationManager::msg("share_pet_ready_title"));
    if (auto info = std::dynamic_pointer_cast<HudText>(getChildElementByName("info")))
        info->setText(LocalizationManager::msg("share_pet_ready_text"));
    Dialog::initVariablesInternal();
}

void PetShareCompleteDialog::viewCollection(rt::MouseEvent&) {
    // The address is the server's: only a web page (or one on the delivery network) is opened.
    try {
        // A failure is caught here and logged as a warning, so it does not leave the click handler
        // and the dialog stays open.
        openWebPage(m_Url);
    } catch (const std::exception& error) {
        rt::Log::warning(kPetShareLog, std::string("PetShareCompleteDialog: not opened: ") + error.what());
    }
}

// Passes a shared pointer to itself, so the dialog object lives for as long as that pointer is
// kept. The button is not disabled here; noMoreFacebook does that.
void PetShareCompleteDialog::postPetFacebook(rt::MouseEvent&) {
    managers::ios::FacebookManager::postAboutPet(m_BeastUrl, sharedAs<PetShareCompleteDialog>());
}

// The confirmation appears even when the art has no post button.
void PetShareCompleteDialog::noMoreFacebook() {
    using managers::LocalizationManager;
    if (m_PostButton) {
        m_PostButton->removeClickFunction();
        m_PostButton->disable();
    }
    HudCreationManager::infoDialog(LocalizationManager::msg("share_wall_post_complete_title"),
                                   LocalizationManager::msg("share_wall_post_complete_info"));
}

// Also reaches a post button that never had a click function or has already lost it in
// noMoreFacebook, so removing twice must do no harm.
void PetShareCompleteDialog::cleanupInternal() {
    if (m_ViewButton)
        m_ViewButton->removeClickFunction();
    if (m_PostButton)
        m_PostButton->removeClickFunction();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
