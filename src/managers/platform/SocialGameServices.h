#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace managers::ios {

// A game player behind one of the local player's platform friends: the
// fields of the player card that the platform managers read and write.
struct FriendPlayerInfo {
    // Which friend lists the player came from (kFriendSource* bits).
    static constexpr uint32_t kFriendSourceFlagGameCenter = 1;
    static constexpr uint32_t kFriendSourceFlagFacebook = 2;
    static constexpr uint32_t kFriendSourceFlagAlliance = 4;

    double m_PlayerId = -1;
    std::string m_PlayerName;
    uint32_t m_FriendSource = 0;
};
using FriendPlayerInfos = std::vector<std::shared_ptr<FriendPlayerInfo>>;

// The pet-share dialog, as the Facebook manager sees it.
class PetShareDialog {
public:
    virtual ~PetShareDialog();
    // The post is done: hide the post button and say so.
    virtual void noMoreFacebook() = 0;
};

// What the game-centre and social managers need of the game above them: the
// dialog factory, the loading screen, the frame driver's reload, the player
// cards and the main player's events. The owning subsystems install an
// implementation that forwards to them; tests install a recording one. The
// default logs each call and builds player cards from the server's rows.
class SocialGameServices {
public:
    // The dialog's result: 1 when the user accepts.
    using DialogResult = std::function<void(int32_t result)>;

    static SocialGameServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<SocialGameServices> install(std::shared_ptr<SocialGameServices> services);

    virtual ~SocialGameServices();

    // ---- dialogs and screens ----
    virtual void infoDialog(std::string_view title, std::string_view text);
    // Asks whether to switch to the game player of the game-centre account;
    // data carries "title" and "info".
    virtual void confirmationDialogSelectWhichGameCenterSave(DialogResult onResult,
                                                             const rt::ObjectPtr& data);
    virtual void resetLoadingProgress();
    virtual void showLoadingScreen(bool flag);
    virtual void updateHud();

    // ---- session ----
    // Reloads the whole game (session and player data).
    virtual void forceReload();

    // ---- players ----
    // Player cards from the server's player-info rows ({"playerId", "playerName"}).
    virtual FriendPlayerInfos playerInfosFromArray(const rt::Value& rows);
    // Dispatches a game event of this type and value on the main player.
    virtual void dispatchOnMainPlayer(std::string_view type, int32_t value);
};

} // namespace managers::ios
