/*
 * Asks the player to rate the app or send feedback, and records either answer against the current
 * build. Rating opens the store page and closes the dialog; feedback opens a mail and does not
 * close it. Each answer sends its own statistics event, and closing sends one more.
 */
#include "game/hud/dialog/RateThisAppDialog.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/GameOptionsDialog.h"
#include "managers/platform/SocialShareManager.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/events/MouseEvent.h"

#include <exception>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kRateThisAppLog = "RateThisAppDialog";

} // namespace

RT_DEFINE_CLASS(RateThisAppDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<RateThisAppDialog>&) {})

RateThisAppDialog::RateThisAppDialog() : Dialog(createArt("RateMyAppDialogMC"), nullptr) {}

void RateThisAppDialog::initVariablesInternal() {
    m_RateButton = findButton("RateButtonMC");
    if (m_RateButton)
        m_RateButton->addClickFunction([this](rt::MouseEvent& event) { onRateThisClick(event); });
    m_NoThanksButton = findButton("NoThanksButtonMC");
    if (m_NoThanksButton)
        m_NoThanksButton->addClickFunction([this](rt::MouseEvent& event) { onFeedbackClick(event); });
    Dialog::initVariablesInternal();
}

// Joins the two settings with nothing between them, so the base has to end with whatever must
// precede the app id. An empty base gives an empty result, which the caller takes as no page to
// open.
std::string RateThisAppDialog::reviewPageUrl() {
    const auto& config = rt::Config::instance();
    const std::string base = config.getString(std::string(kAppStoreBaseUrl));
    if (base.empty())
        return {};
    return base + config.getString(std::string(kAppleAppId));
}

// Has the same build and id lines as the support mail of the options dialog, but with rules of
// five hyphens instead of ten.
std::string RateThisAppDialog::feedbackEmailBody() {
    using managers::LocalizationManager;
    return LocalizationManager::msg("do_not_share_email") + "\n\n\n" + "-----" +
           LocalizationManager::msg("email_support_gameinformation") + "-----\n" + "Build: " +
           Globals::s_BuildIdentifier + "\n" + "Id: " + Globals::getUuid().value_or("") + "\n";
}

void RateThisAppDialog::onRateThisClick(rt::MouseEvent&) {
    // The answer counts whether or not the page could be shown.
    const std::string url = reviewPageUrl();
    if (url.empty()) {
        rt::Log::info(kRateThisAppLog, "RateThisAppDialog: no store review page is set; nothing opened");
    } else {
        // A failure to open the page is logged and goes no further, so the steps below still run.
        try {
            openWebPage(url);
        } catch (const std::exception& error) {
            rt::Log::warning(kRateThisAppLog, std::string("RateThisAppDialog: ") + error.what());
        }
    }
    HudServices::get().setNewRateAppLastVersion(Globals::s_BuildIdentifier);
    HudServices::get().statEvent(kStatRateApp, kStatClick, "rate");
    // Sends the "close" event as well, so one press on the rate button reports "rate" and then
    // "close".
    close();
}

void RateThisAppDialog::onFeedbackClick(rt::MouseEvent&) {
    managers::ios::SocialShareManager::showEmailComposer(managers::LocalizationManager::msg("Feedback"),
                                                         GameOptionsDialog::supportEmailAddress(),
                                                         feedbackEmailBody());
    HudServices::get().setNewRateAppLastVersion(Globals::s_BuildIdentifier);
    HudServices::get().statEvent(kStatRateApp, kStatClick, "feedback");
}

void RateThisAppDialog::close() {
    // Without this check, a second call would report "close" again for a dialog that is already
    // closed.
    if (isClosed())
        return;
    HudServices::get().statEvent(kStatRateApp, kStatClick, "close");
    Dialog::close();
}

void RateThisAppDialog::cleanupInternal() {
    // The handlers capture this, so they are taken off before the base clean-up; a button the art
    // lacked is null.
    if (m_RateButton)
        m_RateButton->removeClickFunction();
    if (m_NoThanksButton)
        m_NoThanksButton->removeClickFunction();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
