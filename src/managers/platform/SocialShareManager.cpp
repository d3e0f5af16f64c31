/*
 * Finds out after the game has loaded whether the sharing extension is supported and keeps the
 * answer in m_CanAccessSocialShare. Event setup and the e-mail composer do not touch the extension
 * while that flag is false, so onGameLoadComplete has to run before them. Support mail adds build
 * and player details to the message and goes through the same composer.
 */
#include "managers/platform/SocialShareManager.h"

#include "engine/app/Globals.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/platform/SocialShareExtension.h"

namespace managers::ios {

namespace {

constexpr std::string_view kSocialShareManagerLogChannel = "SocialShareManager";

} // namespace

void SocialShareManager::onGameLoadComplete() {
    // Raised before create, so code that runs inside that call already sees sharing as available;
    // the unsupported path lowers it again.
    m_CanAccessSocialShare = true;
    rt::SocialShareExtension& extension = rt::SocialShareExtension::shared();
    if (extension.isSupported()) {
        extension.create();
        return;
    }
    m_CanAccessSocialShare = false;
    rt::Log::info(kSocialShareManagerLogChannel, "SocialShare Extension is not supported on this platform.");
}

void SocialShareManager::setupFacebookEvents(const Handler& handler) {
    // The handler is not kept for later: a call made before onGameLoadComplete registers nothing
    // and has to be repeated.
    if (!m_CanAccessSocialShare)
        return;
    using Event = rt::SocialShareEvent;
    rt::SocialShareExtension& extension = rt::SocialShareExtension::shared();
    // One handler serves all these types and has to tell them apart by the event it receives.
    for (std::string_view type : {Event::kDialogCanceled, Event::kDialogFailed, Event::kDialogFinished,
                                  Event::kLoggedIn, Event::kLoggedOut, Event::kLoginCanceled,
                                  Event::kLoginFailed, Event::kRequestFailed, Event::kRawResponse})
        extension.addEventListener(type, handler);
}

void SocialShareManager::showEmailComposer(std::string_view subject, std::string_view recipient,
                                           std::string_view body) {
    if (!m_CanAccessSocialShare) {
        rt::Log::info(kSocialShareManagerLogChannel,
                      "trying to start an email and socialshare is not available");
        return;
    }
    rt::SocialShareExtension::shared().showEmailComposer(subject, recipient, body, false);
}

// The message "Help" becomes "Help", an empty line, then one line each for version, device and
// player, the last with the id before the name.
std::string SocialShareManager::supportEmailBody(std::string_view message) {
    // Support needs the build and the account to look at; nothing secret.
    return std::string(message) + "\n\n" + "Version: " + game::Globals::s_BuildIdentifier + "\n" +
           "Device: " + game::Globals::s_Manufacturer + "\n" +
           "Player: " + rt::num::toString(game::Globals::playerID) + " " + game::Globals::playerName + "\n";
}

void SocialShareManager::showSupportEmail(std::string_view subject, std::string_view message) {
    // The mailbox setting is read at each call. When sharing is unavailable, the finished text is
    // dropped by showEmailComposer, which logs that.
    showEmailComposer(subject, rt::Config::instance().getString(std::string(kSettingSupportEmail)),
                      supportEmailBody(message));
}

} // namespace managers::ios
