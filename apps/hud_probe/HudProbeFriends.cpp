/*
 * Feeds friends given as JSON on the command line into the static state of the Game Center and
 * Facebook managers, and switches the friends list found in a HUD tree. takeOption picks the JSON
 * out of the arguments, apply decodes it and fills the managers, and runStep acts on the element
 * tree. The destructor clears that shared state again, so the object has to outlive whatever reads
 * those friends.
 */
#include "hud_probe/HudProbeFriends.h"

#include "formats/json/JSON.h"
#include "game/hud/HudElement.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Array.h"

#include <stdexcept>

namespace hudprobe {

namespace {

using managers::ios::FriendPlayerInfo;
using managers::ios::FriendPlayerInfos;

// A missing or null list gives an empty result, while another non-list value throws. The source
// flag is stamped on each entry, and key serves only the error texts.
FriendPlayerInfos probeFriendsOf(const rt::Value& list, uint32_t source, const char* key) {
    FriendPlayerInfos friends;
    if (list.isNullish())
        return friends;
    const rt::ArrayPtr array = list.as<rt::Array>();
    if (!array)
        throw std::runtime_error(std::string("--friends: \"") + key + "\" must be a list of player objects");
    array->forEachElement([&](uint32_t, const rt::Value& object) {
        const auto info = managers::PlayerInfoManager::playerInfoFromObject(object);
        if (!info)
            throw std::runtime_error(std::string("--friends: a \"") + key + "\" entry without a player_id");
        auto entry = std::make_shared<FriendPlayerInfo>();
        entry->m_PlayerId = info->m_Id;
        entry->m_PlayerName = info->m_Name;
        entry->m_FriendSource = source;
        friends.push_back(std::move(entry));
    });
    return friends;
}

// Searches depth first, testing an element before its children, and returns the first match. The
// pointer is not owned and is good only as long as the tree keeps the element.
game::hud::FriendsScrollCollection* probeFriendsList(game::hud::HudElement* element) {
    if (!element)
        return nullptr;
    if (auto* list = dynamic_cast<game::hud::FriendsScrollCollection*>(element))
        return list;
    for (const auto& child : element->children())
        if (auto* list = probeFriendsList(child.get()))
            return list;
    return nullptr;
}

} // namespace

// index must be in range on entry. On a match it is left on the value, for the caller's loop to
// step past; otherwise index and json stay untouched.
bool ProbeFriends::takeOption(const std::vector<std::string>& arguments, size_t& index, std::string& json) {
    if (arguments[index] != "--friends")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error("--friends needs a value");
    json = arguments[++index];
    return true;
}

void ProbeFriends::apply(const std::string& json) {
    if (json.empty())
        return;
    rt::Value options;
    try {
        options = formats::json::JSON::decode(json);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("--friends: ") + error.what());
    }
    if (!options.isObject())
        throw std::runtime_error("--friends wants an object");
    // Set before the first manager is written, so if the Facebook list throws after the Game
    // Center one was stored, the destructor still clears it.
    m_Applied = true;
    using managers::ios::FacebookManager;
    using managers::ios::GameCenterManager;
    GameCenterManager::s_PlayerFriends =
        probeFriendsOf(options.get("gamecenter"), FriendPlayerInfo::kFriendSourceFlagGameCenter, "gamecenter");
    FacebookManager::s_PlayerFriends =
        probeFriendsOf(options.get("facebook"), FriendPlayerInfo::kFriendSourceFlagFacebook, "facebook");
    GameCenterManager::s_CanViewGameCenter = options.get("gameCenterView").toBoolean();
    FacebookManager::s_CanAccessFacebook = options.get("facebookAccess").toBoolean();
    FacebookManager::s_LoggedIn = options.get("facebookLoggedIn").toBoolean();
}

void ProbeFriends::runStep(game::hud::HudElement* root, double state) {
    auto* list = probeFriendsList(root);
    if (!list)
        throw std::runtime_error("page: the root holds no friends list");
    // The cast drops the fraction, so 1.9 selects state 1.
    list->onSwitchFriendsDialogState(static_cast<int32_t>(state));
}

// Does nothing unless apply got as far as changing the managers. Values go back to unset and
// false, not to what they were before apply.
ProbeFriends::~ProbeFriends() {
    if (!m_Applied)
        return;
    using managers::ios::FacebookManager;
    using managers::ios::GameCenterManager;
    GameCenterManager::s_PlayerFriends.reset();
    FacebookManager::s_PlayerFriends.reset();
    GameCenterManager::s_CanViewGameCenter = false;
    FacebookManager::s_CanAccessFacebook = false;
    FacebookManager::s_LoggedIn = false;
    managers::PlayerInfoManager::reset();
    game::hud::FriendsScrollCollection::reset();
}

} // namespace hudprobe
