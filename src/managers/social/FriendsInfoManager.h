#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace managers {

class FriendsInfoVO;

// What is left of a friends manager: friend lists from social platforms,
// neighbours and invitations are not kept by this game, so every list is
// null and every handler does nothing. Not a start-up step: it works from
// its first call.
class FriendsInfoManager {
public:
    using FriendsList = std::shared_ptr<std::vector<std::shared_ptr<FriendsInfoVO>>>;
    using IdList = std::shared_ptr<std::vector<double>>;

    static constexpr std::string_view DEFAULT_FRIEND_PIC_PATH = "social/default_friend_pic.png";

    static void init();
    static bool inited();
    static void reset();

    static void refreshFriendData() {}
    static void updateFriendData() {}
    static void receiveFriendData() {}
    static void refreshFriendDataError() {}
    static void onGetFacebookFriends() {}
    static void onGetKongregateFriends() {}
    static void friendInvite() {}
    static void removeNeighbor() {}
    static void onRemoveNeighborComplete() {}
    static void onRemoveNeighborError() {}
    static void addInitCallback() {}
    static void removePreviousRecipients() {}
    static void removeDuplicate() {}
    static void addNewFriendsInfoVO() {}

    static int neighborCount() { return 0; }
    static FriendsList getFriends() { return nullptr; }
    static FriendsList getRandomFriends() { return nullptr; }
    static FriendsList getNeighbors() { return nullptr; }
    static FriendsList getChallengeMatch() { return nullptr; }
    static IdList getNeighborIDs() { return nullptr; }
    static FriendsList getFriendsInfo() { return nullptr; }
    static std::shared_ptr<FriendsInfoVO> getFriendsInfoByPlatformAndPlayerID() { return nullptr; }
    static std::shared_ptr<FriendsInfoVO> getFriendsInfoByPlatformID() { return nullptr; }
    static std::shared_ptr<FriendsInfoVO> getFriendsInfoByPlayerID() { return nullptr; }
    static std::shared_ptr<FriendsInfoVO> getFriendsInfoByNpcID() { return nullptr; }
    static IdList getFriendPlayerIDs() { return nullptr; }
    static IdList getPlatformFriendIDs() { return nullptr; }
    static IdList getExternalFriendIDs() { return nullptr; }

    static int sortFriends(const FriendsInfoVO&, const FriendsInfoVO&) { return 0; }
    static int sortOnSpelling(const FriendsInfoVO&, const FriendsInfoVO&) { return 0; }
    // High creature value first.
    static int sortOnBeastValue(const FriendsInfoVO& a, const FriendsInfoVO& b);
    // int(random × 2 − 1): 0, or -1 when the draw is exactly 0.
    static int sortRandom(const FriendsInfoVO& a, const FriendsInfoVO& b);
};

} // namespace managers
