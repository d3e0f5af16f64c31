/*
 * Links the player's Facebook account to the game server and shares a pet through the social
 * extension. A log-in runs as a chain of answers: the logged-in event asks the server for the
 * saved id, that reply may request the own profile, and the profile answer sends the id to the
 * server and may request the friends. Static marks carry the state between these steps. The marks
 * for an id update and for a share lapse after a time-out, while the log-in mark waits for an
 * answer.
 */
#include "managers/platform/FacebookManager.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/platform/SocialShareManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/platform/SocialShareExtension.h"

namespace managers::ios {

namespace {

constexpr std::string_view kFacebookLogChannel = "FacebookManager";

void logFacebook(std::string_view message) {
    rt::Log::info(kFacebookLogChannel, message);
}

// The result sits in the second element of a reply. A null reply or one with fewer than two
// elements gives an empty value, so the reply handlers need no check of their own.
rt::Value facebookReplyResult(const rt::ArrayPtr& reply) {
    return reply && reply->length() > 1 ? reply->at(1) : rt::Value();
}

// True from the moment exactly kAnswerTimeoutMs has passed: a mark stamped at 5000 lapses when the
// timer reads 5000 + kAnswerTimeoutMs.
bool facebookAnswerHasLapsed(int since) {
    return rt::getTimer() - since >= FacebookManager::kAnswerTimeoutMs;
}

// The path may come with or without the version prefix. The whole text is compared, so "me"
// accepts "me" and "v2.2/me" but not "me/friends".
bool isFacebookGraphPath(std::string_view path, std::string_view bare) {
    return path == bare || path == "v2.2/" + std::string(bare);
}

} // namespace

// ---- set-up --------------------------------------------------------------------------------

void FacebookManager::onGameLoadComplete() {
    setAttemptToLogin(false);
    setAttemptedToUpdate(false);
    s_LoggedIn = false;
    s_CanAccessFacebook = true;
    // Without social sharing the method stops here: the extension is not initialised and no event
    // handler is set.
    if (!SocialShareManager::m_CanAccessSocialShare) {
        s_CanAccessFacebook = false;
        return;
    }
    rt::SocialShareExtension& extension = rt::SocialShareExtension::shared();
    if (extension.isFacebookSupported()) {
        s_CanAccessFacebook = true;
        extension.initFacebook(rt::Config::instance().getString(std::string(kSettingFacebookAppId)), "",
                               false);
        logFacebook("Facebook supported on this device");
    } else {
        logFacebook("Warning: Facebook not supported on this device.");
    }
    // From here on the extension's events reach handleFacebookEvent, which carries the log-in
    // forward.
    SocialShareManager::setupFacebookEvents(&handleFacebookEvent);
}

// ---- log-in and log-out --------------------------------------------------------------------

void FacebookManager::loginToFacebook() {
    rt::SocialShareExtension& extension = rt::SocialShareExtension::shared();
    if (extension.isFacebookAuthenticated()) {
        logFacebook("Logging in to facebook - already authenticated");
        // An authenticated session skips the saved-id question. The answer comes back as a raw
        // response for "me" and ends in onOwnProfile.
        extension.requestMyFacebookProfile();
        return;
    }
    logFacebook("Logging in to facebook - not already authenticated");
    extension.authenticateWithFacebook(kPermissions);
    // onCheckFacebookSavedId reads this mark to tell a log-in the user started from a session the
    // extension restored.
    setAttemptToLogin(true);
}

void FacebookManager::logoutOfFacebook() {
    rt::SocialShareExtension& extension = rt::SocialShareExtension::shared();
    if (!extension.isFacebookAuthenticated()) {
        logFacebook("Tried to log out of Facebook, but we weren't authenticated to begin with.");
        return;
    }
    logFacebook("Logging out of facebook");
    // Adding and removing the id share one in-flight mark and one reply handler, so no removal is
    // queued while either is still waiting for its answer.
    if (!isUpdateInFlight()) {
        logFacebook("Calling removeFacebookIdFromPlayerId");
        TransactionManager::queue(kServiceRemoveFacebookId,
                                  TransactionManager::Callback(&onUpdateFacebookId));
    }
    extension.logoutFacebook();
    s_LoggedIn = false;
    // The next own-profile answer may be another user's: nothing of this one is sent again.
    s_LoggedInFacebookId.reset();
    // Stamped whether or not a removal was queued; with an update already waiting, its time-out
    // starts again from here.
    setAttemptedToUpdate(true);
    s_PlayerFriends = FriendPlayerInfos{};
}

// ---- extension events ----------------------------------------------------------------------

void FacebookManager::handleFacebookEvent(const rt::SocialShareEvent& event) {
    using Event = rt::SocialShareEvent;
    const std::string_view type = event.type;
    if (type == Event::kDialogCanceled) {
        logFacebook("Facebook dialog '" + event.dialogType + "' canceled.");
    } else if (type == Event::kDialogFailed) {
        logFacebook("dialog err:" + event.errorMessage);
    } else if (type == Event::kDialogFinished) {
        logFacebook("fin dialog '" + event.dialogType + "'=" + event.jsonData);
    } else if (type == Event::kLoggedIn) {
        logFacebook("Logged in to facebook!");
        // The log-in mark is left set here, unlike on cancel or failure, because
        // onCheckFacebookSavedId still has to read it and clears it afterwards.
        TransactionManager::queue(kServiceGetFacebookId,
                                  TransactionManager::Callback(&onCheckFacebookSavedId));
    } else if (type == Event::kLoggedOut) {
        logFacebook("Logged out of facebook.");
    } else if (type == Event::kLoginCanceled) {
        // The log-in is over; the user may start another.
        setAttemptToLogin(false);
        logFacebook("Canceled facebook login.");
    } else if (type == Event::kLoginFailed) {
        setAttemptToLogin(false);
        logFacebook("Login failed:" + event.errorMessage + "(notify? " +
                    (event.shouldNotifyFacebookUser ? "true" : "false") + " " +
                    event.facebookUserErrorMessage + ")");
    } else if (type == Event::kRequestFailed) {
        logFacebook("Facebook '" + event.graphPath + "' failed:" + event.errorMessage);
    } else if (type == Event::kRawResponse) {
        // Raw responses for other graph paths are ignored.
        if (isFacebookGraphPath(event.graphPath, "me/friends"))
            onFriendsAnswer(event);
        else if (isFacebookGraphPath(event.graphPath, "me"))
            onOwnProfile(event);
    }
}

void FacebookManager::onFriendsAnswer(const rt::SocialShareEvent& event) {
    auto ids = rt::Array::create();
    for (const rt::SocialShareEvent::Friend& record : event.friends) {
        // Only the log gets the redacted id; the server needs the full one to find the friend's
        // player.
        logFacebook("fb friend: " + PlatformManager::redactUuid(record.id));
        ids->push(rt::Value(record.id));
    }
    TransactionManager::queue(kServiceGetFacebookFriends, TransactionManager::Callback(&onGetFacebookFriends),
                              ids);
}

void FacebookManager::onOwnProfile(const rt::SocialShareEvent& event) {
    // Without a record there is nobody to link (an earlier user's id must
    // not be sent in its place).
    if (event.friends.empty() || event.friends.front().id.empty()) {
        logFacebook("own profile answer without a record; nothing linked");
        return;
    }
    s_LoggedIn = true;
    // The id is stored even while an update is in flight, but in that case it is not sent by this
    // call.
    s_LoggedInFacebookId = event.friends.front().id;
    if (!isUpdateInFlight() && s_LoggedInFacebookId) {
        TransactionManager::queue(kServiceAddFacebookId, TransactionManager::Callback(&onUpdateFacebookId),
                                  *s_LoggedInFacebookId);
        logFacebook("logged in fb id is: " + PlatformManager::redactUuid(*s_LoggedInFacebookId));
    }
    // Set after the test above, which would otherwise find its own mark and never send. It also
    // restarts the time-out of an update already waiting.
    setAttemptedToUpdate(true);
    rt::SocialShareExtension& extension = rt::SocialShareExtension::shared();
    if (extension.isFacebookPermissionGranted(kPermissionUserFriends))
        extension.requestFacebookFriends();
}

// ---- server replies ------------------------------------------------------------------------

void FacebookManager::onCheckFacebookSavedId(const rt::ArrayPtr& reply) {
    const rt::Value savedId = facebookReplyResult(reply);
    // A null or undefined result becomes the empty string, which the test below reads as "no id
    // saved".
    game::Globals::m_FacebookId =
        savedId.isNull() || savedId.isUndefined() ? std::string() : savedId.toString();
    // A session the extension restored on its own links the player again only
    // when the server already holds an id; a log-in the user started always does.
    if (!game::Globals::m_FacebookId.empty() || isAttemptingToLogin()) {
        s_LoggedIn = true;
        // The profile answer leads to onOwnProfile, which sends the id to the server.
        rt::SocialShareExtension::shared().requestMyFacebookProfile();
    }
    // Cleared only after the test above has used it, so that a later restored session is not taken
    // for a log-in by the user.
    setAttemptToLogin(false);
}

// Answers both the add and the remove request; a result of 1 means success. The mark is cleared on
// any other result too, so a refused update doesn't hold back the next one until the time-out.
void FacebookManager::onUpdateFacebookId(const rt::ArrayPtr& reply) {
    if (facebookReplyResult(reply).toNumber() == 1)
        logFacebook("successfully updated facebook id");
    else
        logFacebook("did not updated facebook id");
    setAttemptedToUpdate(false);
}

void FacebookManager::onGetFacebookFriends(const rt::ArrayPtr& reply) {
    FriendPlayerInfos infos = SocialGameServices::get().playerInfosFromArray(facebookReplyResult(reply));
    // Stored before the empty test, so an answer without friends replaces the earlier list, though
    // it raises no event.
    s_PlayerFriends = infos;
    if (infos.empty())
        return;
    // The flag is added with OR, which keeps the other sources a friend is already known from.
    for (const auto& info : infos)
        info->m_FriendSource |= FriendPlayerInfo::kFriendSourceFlagFacebook;
    SocialGameServices::get().dispatchOnMainPlayer(kEventFinishAddingFBFriends, -1);
    logFacebook("created friends data from facebook ids");
}

// ---- pet share -----------------------------------------------------------------------------

void FacebookManager::postAboutPet(std::string_view link, const std::shared_ptr<PetShareDialog>& dialog) {
    // A share that never reported is given up: this one takes its place.
    if (hasPendingShare())
        logFacebook("an earlier share did not report; starting a new one");
    // Held weakly: the share doesn't keep the dialog alive, and a dialog closed before the answer
    // is simply not told.
    s_PetShareDialog = dialog;
    rt::SocialShareExtension& extension = rt::SocialShareExtension::shared();
    if (!extension.isFacebookAuthenticated()) {
        logFacebook("Logging in to facebook - not already authenticated");
        // Only the log-in starts here. None of its events leads back to this method, so
        // postAboutPet has to be called again to open the share.
        loginToFacebook();
        return;
    }
    rt::FacebookShare share;
    share.title = LocalizationManager::msg("facebook_post_pet_title");
    share.description = LocalizationManager::msg("facebook_post_pet_info");
    share.link = std::string(link);
    share.pictureUrl = rt::Config::instance().getString(std::string(kSettingSharePictureUrl));
    extension.showFacebookShareDialog(share);
    extension.addDialogListener(&onPostAboutPetDone);
    // The mark and its time stamp go together: hasPendingShare measures the wait from
    // s_PetShareSince.
    s_HasPendingShare = true;
    s_PetShareSince = rt::getTimer();
}

// Ends the pending share on whatever dialog event arrives, but only a finished share tells the pet
// dialog. After a cancel or failure the dialog stays as it was, so the user can try again.
void FacebookManager::onPostAboutPetDone(const rt::SocialShareEvent& event) {
    using Event = rt::SocialShareEvent;
    if (event.type == Event::kDialogCanceled) {
        rt::trace("The Share Dialog was canceled.");
    } else if (event.type == Event::kDialogFailed) {
        rt::trace("The Share Dialog has failed:" + event.errorMessage);
    } else if (event.type == Event::kDialogFinished) {
        rt::trace("Successfully posted to share dialog:" + event.jsonData);
        if (auto dialog = s_PetShareDialog.lock())
            dialog->noMoreFacebook();
    }
    s_PetShareDialog.reset();
    s_HasPendingShare = false;
}

// ---- in-flight marks -----------------------------------------------------------------------

bool FacebookManager::isAttemptingToLogin() {
    // No time-out: the user may spend any time in the log-in screen, and the
    // log-in always ends in an answer (logged in, cancelled or failed). A new
    // log-in may be started at any time.
    return s_AttemptToLogin;
}

// More than a query: once the wait has lapsed, asking clears the mark. Callers ask before they
// send an add or remove request, so a lost reply blocks updates only for the length of the
// time-out.
bool FacebookManager::isUpdateInFlight() {
    if (s_AttemptedToUpdate && facebookAnswerHasLapsed(s_AttemptedToUpdateSince)) {
        // Lost with a session reload, for instance: the next add or remove may go.
        logFacebook("the Facebook id update did not answer; a new one may be sent");
        s_AttemptedToUpdate = false;
    }
    return s_AttemptedToUpdate;
}

bool FacebookManager::hasPendingShare() {
    if (s_HasPendingShare && facebookAnswerHasLapsed(s_PetShareSince)) {
        s_HasPendingShare = false;
        // Forgetting the dialog along with the mark means that an answer arriving after this no
        // longer reaches it.
        s_PetShareDialog.reset();
    }
    return s_HasPendingShare;
}

void FacebookManager::setAttemptToLogin(bool isAttempting) {
    s_AttemptToLogin = isAttempting;
}

void FacebookManager::setAttemptedToUpdate(bool isInFlight) {
    s_AttemptedToUpdate = isInFlight;
    // Stamped on clearing as well, which has no effect, since the time is read only while the mark
    // is set.
    s_AttemptedToUpdateSince = rt::getTimer();
}

// Writes the fields directly instead of through the setters, so the time stamps return to 0 rather
// than to the current timer. Access stays off until onGameLoadComplete runs again. The id in
// game::Globals and the handler registered for the extension's events are not touched.
void FacebookManager::reset() {
    s_CanAccessFacebook = false;
    s_LoggedIn = false;
    s_PlayerFriends.reset();
    s_AttemptToLogin = false;
    s_AttemptedToUpdate = false;
    s_AttemptedToUpdateSince = 0;
    s_LoggedInFacebookId.reset();
    s_PetShareDialog.reset();
    s_HasPendingShare = false;
    s_PetShareSince = 0;
}

} // namespace managers::ios
