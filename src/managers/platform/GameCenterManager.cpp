/*
 * Runs a sign-in as a chain of callbacks: set-up registers listeners, a successful sign-in stores
 * hashes of the player id and queues a lookup, and the lookup's reply decides whether to save the
 * link, switch player, start a new player or ask the user. Switching and starting anew both end in
 * a session reload. The link this device already has is in game::Globals, while the hashes of the
 * signed-in account are static fields here, so the sign-in handler must run before any reply or
 * dialog handler reads them. Friends take a separate path, from the extension's id list through a
 * server request to s_PlayerFriends.
 */
#include "managers/platform/GameCenterManager.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/util/Crc.h"
#include "formats/digest/MD5.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/platform/GameCenterExtension.h"

#include <array>
#include <exception>
#include <utility>

namespace managers::ios {

namespace {

constexpr std::string_view kGameCenterLogChannel = "GameCenterManager";

// Mission id to its game-centre achievement.
constexpr std::array<std::pair<int32_t, std::string_view>, 11> kGameCenterAchievements{{
    {304, "DishItOut"},
    {145, "YouVsTheWorld"},
    {174, "HandOuts"},
    {322, "HeavyMedal"},
    {142, "WhatsYoursIsMine"},
    {372, "RocketScience"},
    {122, "NewAddition"},
    {11, "BeastAllThatBeastCanBe"},
    {283, "HomeImprovment"},
    {457, "MashUps"},
    {443, "FancyEnhanceyPants"},
}};

void logGameCenter(std::string_view message) {
    rt::Log::info(kGameCenterLogChannel, message);
}

// Listener for events that need no action; registering it leaves a trace in the log when one of
// them arrives.
void logNotSupportedYet(const rt::GameCenterEvent&) {
    logGameCenter("not supported yet");
}

// Before a sign-in there is no digest, and an empty string is sent or compared instead.
std::string gameCenterLoginMd5() {
    return GameCenterManager::loginPlayerIdMd5().value_or(std::string());
}

// Element 1 of a reply, or undefined.
rt::Value gameCenterReplyResult(const rt::ArrayPtr& reply) {
    // A null or short reply gives undefined, so the handlers below need no length check of their
    // own before they look at the result.
    return reply && reply->length() > 1 ? reply->at(1) : rt::Value();
}

} // namespace

// ---- set-up --------------------------------------------------------------------------------

void GameCenterManager::onGameLoadComplete() {
    // Set-up runs as part of loading the game, so a standard exception from the extension is
    // logged here and does not reach the loader.
    try {
        setUp();
    } catch (const std::exception& error) {
        rt::Log::error(kGameCenterLogChannel, std::string("set-up failed: ") + error.what());
    }
}

// Each early return turns s_CanViewGameCenter off again, which makes the achievement calls below
// do nothing. On those paths no listener is registered and no sign-in is started.
void GameCenterManager::setUp() {
    s_CanViewGameCenter = true;
    m_AuthSuccessInProgress = false;
    rt::GameCenterExtension& extension = rt::GameCenterExtension::shared();
    if (!extension.isSupported()) {
        s_CanViewGameCenter = false;
        return;
    }
    // The availability question comes after create(), and everything that follows depends on its
    // answer.
    extension.create(game::Globals::nativeStage);
    if (!extension.isGameCenterAvailable()) {
        logGameCenter("We don't have Game Center on this device, so don't set it up");
        s_CanViewGameCenter = false;
        return;
    }
    if (extension.areBannersAvailable())
        extension.showAchievementBanners(true);
    // Listeners go in before the sign-in is started, so that its result cannot arrive while nobody
    // is listening.
    registerEventHandlers();
    extension.authenticateLocalUser();
}

void GameCenterManager::registerEventHandlers() {
    using Event = rt::GameCenterEvent;
    rt::GameCenterExtension& extension = rt::GameCenterExtension::shared();
    extension.addEventListener(Event::kAuthSucceeded, &onAuthSucceeded);
    extension.addEventListener(Event::kAuthFailed,
                               [](const Event&) { logGameCenter("failed to log in to Game Center"); });
    extension.addEventListener(Event::kAchievementsViewOpened, &logNotSupportedYet);
    extension.addEventListener(Event::kAchievementsViewClosed, &logNotSupportedYet);
    extension.addEventListener(Event::kLeaderboardViewOpened, &logNotSupportedYet);
    extension.addEventListener(Event::kLeaderboardViewClosed, &logNotSupportedYet);
    extension.addEventListener(Event::kAchievementReportSucceeded,
                               [](const Event&) { logGameCenter("We reported an achievement!"); });
    extension.addEventListener(Event::kAchievementResetSucceeded, &logNotSupportedYet);
    // This failure carries an error id from the extension, which is the only detail the log gets
    // about a rejected report.
    extension.addEventListener(Event::kAchievementReportFailed, [](const Event& event) {
        logGameCenter("Failed to post new achievementdata: " + event.errorId);
    });
    extension.addEventListener(Event::kScoreReportSucceeded, &logNotSupportedYet);
    extension.addEventListener(Event::kScoreReportFailed, &logNotSupportedYet);
    extension.addEventListener(Event::kAchievementResetFailed, &logNotSupportedYet);
    extension.addEventListener(Event::kFriendsLoaded, &onFriends);
    extension.addEventListener(Event::kFriendsFailed,
                               [](const Event&) { logGameCenter("failed to get friends"); });
}

// ---- achievements --------------------------------------------------------------------------

void GameCenterManager::reportSkillPointProgress(std::string_view achievementId, double progress) {
    // Reports made while Game Center is unusable are dropped, not kept for later. With a progress
    // of 455 the extension is given 45.5.
    if (!s_CanViewGameCenter)
        return;
    rt::GameCenterExtension::shared().reportAchievement(achievementId, progress / 10);
}

void GameCenterManager::displayGameCenterAchievements() {
    if (!s_CanViewGameCenter)
        return;
    rt::GameCenterExtension::shared().showAchievements();
}

std::string_view GameCenterManager::achievementForMission(int32_t missionId) {
    // A linear search is enough for a table this small. Mission 304 gives "DishItOut"; the
    // returned view points at a string literal, so it stays valid for the whole run.
    for (const auto& [mission, achievement] : kGameCenterAchievements) {
        if (mission == missionId)
            return achievement;
    }
    return {};
}

// ---- sign-in -------------------------------------------------------------------------------

void GameCenterManager::onAuthSucceeded(const rt::GameCenterEvent&) {
    // The service may report a sign-in again while the first is being
    // decided; one association request at a time.
    if (m_AuthSuccessInProgress)
        return;
    // Set before anything is queued; the dialog handlers below clear it once a choice has been
    // carried out or declined.
    m_AuthSuccessInProgress = true;

    rt::GameCenterExtension& extension = rt::GameCenterExtension::shared();
    const std::string playerId = extension.getPlayerID();
    s_GameCenterLoginPlayerName = extension.getPlayerAlias();
    // Both checksums are kept because the server may hold a link made with either; the lookup's
    // reply tells which one to compare with.
    s_GameCenterLoginPlayerIdCrc = engine::Crc::crc(playerId);
    s_GameCenterLoginPlayerIdOldCrc = engine::Crc::oldCrc(playerId);
    s_GameCenterLoginPlayerIdMd5 = formats::digest::MD5::hash(playerId);

    // The result comes back through onFriends or the kFriendsFailed listener, independently of the
    // player lookup queued below.
    extension.loadFriends();

    // An association saved before digests were kept gets its digest now.
    if (game::Globals::s_GameCenterPlayerIdHashCrc == s_GameCenterLoginPlayerIdCrc &&
        game::Globals::s_GameCenterPlayerIdHashMd5.empty()) {
        // This form sends the checksum and digest without kVersion, unlike the save in
        // onAcceptSaveGameCenterIdToServer.
        TransactionManager::queue(kServiceUpdatePlatformId,
                                  TransactionManager::Callback(&onUpdateGameCenterPlayerId),
                                  s_GameCenterLoginPlayerIdCrc, gameCenterLoginMd5());
    }
    TransactionManager::queue(
        kServiceGetPlayerId, TransactionManager::Callback(&onGetPlayerIdFromGameCenterId),
        s_GameCenterLoginPlayerIdCrc, s_GameCenterLoginPlayerIdOldCrc, gameCenterLoginMd5());
}

// Decides what the signed-in account means for this device. The row's playerId is -1 for several
// players, 0 for none (also when the row is missing), and otherwise the player the account belongs
// to. That is set against the stored link: none, the same account or a different one.
void GameCenterManager::onGetPlayerIdFromGameCenterId(const rt::ArrayPtr& reply) {
    const rt::ArrayPtr rows = gameCenterReplyResult(reply).as<rt::Array>();
    const rt::Value firstRow = rows && rows->length() > 0 ? rows->at(0) : rt::Value();
    const double playerId = firstRow.isObject() ? firstRow.get("playerId").toNumber() : 0;
    const double version = firstRow.isObject() ? firstRow.get("version").toNumber() : 0;

    // Associations stored before the checksum changed carry version 0.
    const uint32_t loginCrc = version != 0 ? s_GameCenterLoginPlayerIdCrc : s_GameCenterLoginPlayerIdOldCrc;
    // storedMd5 is a reference to the global, and onAcceptSaveGameCenterIdToServer overwrites that
    // global, so read it before that call if the old value matters.
    const uint32_t storedCrc = game::Globals::s_GameCenterPlayerIdHashCrc;
    const std::string& storedMd5 = game::Globals::s_GameCenterPlayerIdHashMd5;
    // The checksum must match, and the digest too if one is stored; a link without a digest is
    // judged by its checksum alone. With version 0, for example, a stored value equal to the old
    // checksum counts as the same account.
    const bool isSameAccount =
        storedCrc == loginCrc && (storedMd5.empty() || storedMd5 == gameCenterLoginMd5());

    if (playerId == -1) {
        // The account belongs to several game players: nothing can be chosen here.
        SocialGameServices::get().infoDialog("GameCenter Problem",
                                             LocalizationManager::msg("multiple_gamecenter_info"));
        return;
    }
    if (playerId == 0) {
        // Neither side knows a link yet, so the current player is tied to this account without
        // asking, as if the user had accepted.
        if (storedCrc == 0 && storedMd5.empty()) {
            onAcceptSaveGameCenterIdToServer(1);
        } else if (storedCrc != 0) {
            // This player belongs to another account: the device starts a new player.
            TransactionManager::queue(kServiceNewPlayerId,
                                      TransactionManager::Callback(&onReassocByGameCenterId),
                                      game::Globals::getUuidCrc());
            TransactionManager::flush();
            m_AuthSuccessInProgress = false;
        }
        return;
    }
    if (isSameAccount)
        return;
    // The device is linked to a different account than the one signed in, so it follows the
    // account to its player without a dialog.
    if (storedCrc != 0) {
        onAcceptGameCenterId(1);
        return;
    }
    // The account has a player but this device has no link, so switching would replace the current
    // player and the user must choose. The question is put once until reset(), however often a
    // sign-in is reported.
    if (!m_HasPromptedConflict) {
        auto data = rt::Object::create();
        data->set("title", LocalizationManager::msg("game_center_conflict"));
        data->set("info", LocalizationManager::msg("game_center_conflict_info"));
        SocialGameServices::get().confirmationDialogSelectWhichGameCenterSave(&onAcceptGameCenterId, data);
        m_HasPromptedConflict = true;
    }
}

// ---- dialog results ------------------------------------------------------------------------

void GameCenterManager::onAcceptGameCenterId(int32_t result) {
    // Anything but 1 keeps the current player and lets a later sign-in event start a new lookup.
    if (result != 1) {
        m_AuthSuccessInProgress = false;
        return;
    }
    SocialGameServices& services = SocialGameServices::get();
    services.resetLoadingProgress();
    services.showLoadingScreen(false);
    services.updateHud();
    // Both checksums and the digest are sent together with the device's uuid checksum. The actual
    // switch happens when onReassocByGameCenterId gets the reply and reloads the session.
    TransactionManager::queue(kServiceReassoc, TransactionManager::Callback(&onReassocByGameCenterId),
                              kVersion, game::Globals::getUuidCrc(), s_GameCenterLoginPlayerIdCrc,
                              s_GameCenterLoginPlayerIdOldCrc, gameCenterLoginMd5());
    TransactionManager::flush();
    m_AuthSuccessInProgress = false;
}

void GameCenterManager::onAcceptSaveGameCenterIdToServer(int32_t result) {
    if (result == 1) {
        // The local link is written before the request goes out, so a following lookup on this
        // device already compares against the new account.
        game::Globals::s_GameCenterPlayerIdHashCrc = s_GameCenterLoginPlayerIdCrc;
        game::Globals::s_GameCenterPlayerIdHashMd5 = gameCenterLoginMd5();
        TransactionManager::queue(kServiceUpdatePlatformId,
                                  TransactionManager::Callback(&onUpdateGameCenterPlayerId), kVersion,
                                  s_GameCenterLoginPlayerIdCrc, gameCenterLoginMd5());
        TransactionManager::flush();
    }
    m_AuthSuccessInProgress = false;
}

void GameCenterManager::onAcceptChangeGameCenterId(int32_t result) {
    // Accepting takes the same path as a first save; declining only clears the in-progress mark.
    if (result == 1)
        onAcceptSaveGameCenterIdToServer(1);
    m_AuthSuccessInProgress = false;
}

// ---- server replies ------------------------------------------------------------------------

void GameCenterManager::onUpdateGameCenterPlayerId(const rt::ArrayPtr& reply) {
    // Only logs: neither outcome changes the stored link. A missing result is not 1 and lands in
    // the second branch.
    if (gameCenterReplyResult(reply).toNumber() == 1)
        logGameCenter("gamecenterId updated successfully");
    else
        logGameCenter("gamecenterId was not updated successfully");
}

void GameCenterManager::onReassocByGameCenterId(const rt::ArrayPtr& reply) {
    // Serves both the reassociation and the new-player request. A reply without a result element
    // must not trigger the reload, since nothing shows that the server made the switch.
    if (!reply || reply->length() < 2) {
        rt::Log::error(kGameCenterLogChannel, "Bad data received from onReassoc.");
        return;
    }
    StatsManager::event(kStatGameCenterAssociate, rt::Object::create());
    // The session starts again as the player the device now belongs to.
    SocialGameServices::get().forceReload();
}

// ---- friends -------------------------------------------------------------------------------

void GameCenterManager::onFriends(const rt::GameCenterEvent& event) {
    // An empty list takes the place of the previous friends while the request is under way, so old
    // entries are not shown for a new answer.
    s_PlayerFriends = FriendPlayerInfos{};
    auto checksums = rt::Array::create();
    auto oldChecksums = rt::Array::create();
    auto digests = rt::Array::create();
    std::string ids;
    for (const std::string& friendId : event.friendIds) {
        // The three arrays run in parallel: entry n of each describes the same friend, so they
        // must be filled together and in the same order.
        checksums->push(rt::Value(engine::Crc::crc(friendId)));
        oldChecksums->push(rt::Value(engine::Crc::oldCrc(friendId)));
        digests->push(rt::Value(formats::digest::MD5::hash(friendId)));
        // Friend ids are shortened before they reach the log.
        ids += (ids.empty() ? "" : ", ") + PlatformManager::redactUuid(friendId);
    }
    TransactionManager::queue(kServiceFriendData,
                              TransactionManager::Callback(&onGetPlayerInfosFromPlayerIdHash), checksums,
                              oldChecksums, digests);
    if (!event.friendIds.empty())
        logGameCenter("friends with these Ids: " + ids);
}

void GameCenterManager::onGetPlayerInfosFromPlayerIdHash(const rt::ArrayPtr& reply) {
    const rt::Value rows = gameCenterReplyResult(reply);
    if (!rows.toBoolean()) {
        // No list at all is stored as an absent value, distinct from the empty list that onFriends
        // puts there while waiting.
        s_PlayerFriends.reset();
        return;
    }
    s_PlayerFriends = SocialGameServices::get().playerInfosFromArray(rows);
    // The flag is added with OR, so marks for other friend sources on the same player info
    // survive.
    for (const auto& info : *s_PlayerFriends)
        info->m_FriendSource |= FriendPlayerInfo::kFriendSourceFlagGameCenter;
    logGameCenter("created player infos from game center ids");
}

// Clears the fields of this class only; the link in game::Globals and the listeners on the
// extension are left as they are.
void GameCenterManager::reset() {
    s_CanViewGameCenter = false;
    s_PlayerFriends.reset();
    m_AuthSuccessInProgress = false;
    m_HasPromptedConflict = false;
    s_GameCenterLoginPlayerIdCrc = 0;
    s_GameCenterLoginPlayerIdOldCrc = 0;
    s_GameCenterLoginPlayerIdMd5.reset();
    s_GameCenterLoginPlayerName.reset();
}

} // namespace managers::ios
