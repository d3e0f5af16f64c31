#pragma once

#include "managers/platform/SocialGameServices.h"

#include "rt/Forward.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
struct SocialShareEvent;
}

namespace managers::ios {

// Everything Facebook, through the social-sharing extension: log-in and
// log-out, the link between the Facebook id and the game player on the
// server, the Facebook friends as game players, and the share of a pet card.
//
// Answers that never come (a link request lost with a session reload, a
// share dialog that never reports) block nothing: those in-flight marks
// lapse after kAnswerTimeoutMs. A log-in the user started has no time-out
// (the user may stay in the platform's log-in screen as long as they like);
// a log-in or a share can always be started again.
class FacebookManager {
public:
    static constexpr std::string_view kEventFinishAddingFBFriends = "kEventFinishAddingFBFriends";
    // The application id is a setting (empty: Facebook is initialised without one).
    static constexpr std::string_view kSettingFacebookAppId = "facebookAppId";
    // The picture shown with a pet share, on the content-delivery network.
    static constexpr std::string_view kSettingSharePictureUrl = "facebookSharePictureUrl";
    static constexpr std::string_view kPermissions = "public_profile,user_friends";
    static constexpr std::string_view kPermissionUserFriends = "user_friends";
    static constexpr std::string_view kServiceGetFacebookId = "getFacebookIdFromPlayerId";
    static constexpr std::string_view kServiceAddFacebookId = "addFacebookIdToPlayerId";
    static constexpr std::string_view kServiceRemoveFacebookId = "removeFacebookIdFromPlayerId";
    static constexpr std::string_view kServiceGetFacebookFriends = "getFacebookFriendsFromPlayerId";
    // Milliseconds after which an unanswered link request or share is taken as lost.
    static constexpr int kAnswerTimeoutMs = 60000;

    FacebookManager() = delete;

    // Right after the game-centre manager's hook.
    static void onGameLoadComplete();
    static void loginToFacebook();
    static void logoutOfFacebook();
    // Shares the pet card behind `link`; `dialog` is told when the post is done.
    static void postAboutPet(std::string_view link, const std::shared_ptr<PetShareDialog>& dialog);

    // ---- extension events ----
    static void handleFacebookEvent(const rt::SocialShareEvent& event);
    static void onPostAboutPetDone(const rt::SocialShareEvent& event);

    // ---- server replies ----
    static void onCheckFacebookSavedId(const rt::ArrayPtr& reply);
    static void onUpdateFacebookId(const rt::ArrayPtr& reply);
    static void onGetFacebookFriends(const rt::ArrayPtr& reply);

    // ---- state ----
    // A log-in the user started is under way (until it is answered).
    static bool isAttemptingToLogin();
    // An add or remove of the Facebook id is in flight (and not yet lapsed).
    static bool isUpdateInFlight();
    static bool hasPendingShare();
    static const std::optional<std::string>& loggedInFacebookId() { return s_LoggedInFacebookId; }

    // Back to the state at process start (tests).
    static void reset();

    // The Facebook features may be offered.
    static inline bool s_CanAccessFacebook = false;
    // Logged in to Facebook and linked.
    static inline bool s_LoggedIn = false;
    // The game players behind the Facebook friends.
    static inline std::optional<FriendPlayerInfos> s_PlayerFriends;

private:
    static void onOwnProfile(const rt::SocialShareEvent& event);
    static void onFriendsAnswer(const rt::SocialShareEvent& event);
    static void setAttemptToLogin(bool isAttempting);
    static void setAttemptedToUpdate(bool isInFlight);

    static inline bool s_AttemptToLogin = false;
    static inline bool s_AttemptedToUpdate = false;
    // getTimer() when the update mark was set.
    static inline int s_AttemptedToUpdateSince = 0;
    static inline std::optional<std::string> s_LoggedInFacebookId;
    // The dialog of the share under way; held weakly, the dialog may close first.
    static inline std::weak_ptr<PetShareDialog> s_PetShareDialog;
    static inline bool s_HasPendingShare = false;
    static inline int s_PetShareSince = 0;
};

} // namespace managers::ios
