// The alliance service's membership half: ranks and permissions, alliance
// records, the player's own alliance and its refresh, errors and statistics.
#include "managers/alliance/AllianceManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <unordered_set>

namespace managers {

namespace {

constexpr std::string_view kAllianceManagerLog = "AllianceManager";
// Seconds between refreshes of the player's alliance.
constexpr double kAllianceRefreshWindowOpen = 60;
constexpr double kAllianceRefreshDebug = 120;
constexpr double kAllianceRefreshNormal = 300;

// Reading a field of anything but an object gives null rather than failing, so the helpers below
// and the reply handlers can take a missing or malformed body without checking it first.
rt::Value allianceField(const rt::Value& object, std::string_view key) {
    return object.isObject() ? object.get(key) : rt::Value::null();
}

int32_t allianceInt(const rt::Value& object, std::string_view key) {
    return allianceField(object, key).toInt32();
}

// Null and undefined become an empty string here, so a missing text never shows up as the words
// their conversion might give.
std::string allianceText(const rt::Value& object, std::string_view key) {
    const rt::Value value = allianceField(object, key);
    return value.isNullish() ? std::string() : value.toString();
}

// The body of a reply is the second element of its array. A null array, or one with fewer than two
// elements, gives null, which the handlers then treat as a failed reply.
rt::Value allianceReplyBody(const rt::ArrayPtr& data) {
    return data && data->length() > 1 ? data->at(1) : rt::Value::null();
}

void allianceLog(std::string_view text) {
    rt::Log::info(kAllianceManagerLog, std::string(text));
}

// Adapts the timer's event signature to onTimerFiveSeconds, which takes no argument. The event
// itself is not used.
void allianceOnTimer(rt::Event&) {
    AllianceManager::onTimerFiveSeconds();
}

const rt::EventListener& allianceTimerListener() {
    // A free function's delegate: every copy equals it, so it can be removed.
    static const rt::EventListener listener(&allianceOnTimer);
    return listener;
}

} // namespace

// ---- ranks ------------------------------------------------------------------------------------

int32_t AllianceManager::rankCompare(int32_t rank0, int32_t rank1) {
    // Two non-member ranks are not ordered among themselves: left (5) against requested (7) gives
    // 0. One member rank is enough to compare, so requested (7) against cadet (4) gives -1.
    if (!rankIsMember(rank0) && !rankIsMember(rank1))
        return 0;
    // Widened to 64 bits because ranks come from replies as any 32-bit value and the subtraction
    // could overflow. Leader (0) against lieutenant (3) gives 3, hence 1: the first rank is the
    // higher.
    const int64_t difference = static_cast<int64_t>(rank1) - rank0;
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
}

std::string AllianceManager::rankNameFromRank(int32_t allianceRank) {
    // kAllianceRanks and kAllianceRankNames are parallel arrays and must keep the same order: rank
    // 7 is found at index 0 and takes "alliance_rank_pending". Ranks outside the table, such as
    // left (5), give an empty string.
    for (size_t index = 0; index < kAllianceRanks.size(); ++index) {
        if (kAllianceRanks[index] == allianceRank)
            return LocalizationManager::msg(kAllianceRankNames[index]);
    }
    return std::string();
}

std::string AllianceManager::getIsPrivateName(int32_t isPrivate) {
    if (isPrivate == kIsPrivateNo)
        return LocalizationManager::msg("alliance_privacy_open");
    if (isPrivate == kIsPrivateYes)
        return LocalizationManager::msg("alliance_privacy_private");
    return "???";
}

// Each test below rules out one kind of change, and what passes them all is allowed. The ranks are
// taken as given; that both people belong to the same alliance is checked by canChangeMemberRank.
bool AllianceManager::rankChangeAllowed(int32_t actorRank, int32_t memberRank, int32_t newRank) {
    // rankIsValid also shuts out the placeholder (2) and invited (8), so neither can be assigned.
    // Setting the rank already held counts as refused, not as a harmless success.
    if (!rankIsMember(actorRank) || !rankIsValid(newRank) || newRank == memberRank)
        return false;
    // Rejection is only an answer to a request. Someone who is already a member has to be removed
    // instead.
    if (newRank == kAllianceRankRejected && memberRank != kAllianceRankRequested)
        return false;
    // A non-member becomes a member only by answering a request: whoever
    // left, was removed or was rejected asks again.
    if (rankIsMember(newRank) && !rankIsMember(memberRank) && memberRank != kAllianceRankRequested)
        return false;
    // The actor must stand strictly above the member and at least level with the new rank. A
    // captain (1) cannot touch another captain, since the comparison gives 0, nor make a
    // lieutenant leader, since 1 against 0 gives -1.
    if (rankCompare(actorRank, memberRank) < 1 || rankCompare(actorRank, newRank) < 0)
        return false;
    // Leaders and lieutenants may hand out their own rank; a captain may not appoint a second
    // captain. This has to be a separate test because the comparison above lets an equal rank
    // through.
    if (actorRank != kAllianceRankLeader && actorRank != kAllianceRankLieutenant && newRank == actorRank)
        return false;
    // Without the right to manage membership only member ranks above cadet
    // are handed out: setting "left" would be a removal under another name.
    if (!rankManagesMembership(actorRank) && (!rankIsMember(newRank) || newRank == kAllianceRankCadet))
        return false;
    // A captain (1) removing a cadet (4) gets here: 6 is a valid rank, 1 stands above both 4 and
    // 6, and captains manage membership. A lieutenant (3) trying the same is stopped by the
    // previous test.
    return true;
}

// ---- the player's alliance --------------------------------------------------------------------

bool AllianceManager::isInAlliance() {
    // The id has to be tested as well as the rank: a fresh State has rank 0, which is the leader's
    // value, and only its id of 0 says that there is no alliance.
    return state().playerAllianceId > 0 && rankIsMember(state().playerAllianceRank);
}

bool AllianceManager::isAlliancePending() {
    // Goes by the rank alone, so a rejected or removed player counts as pending as well as one
    // whose request is still open.
    return rankIsPending(state().playerAllianceRank);
}

// A linear search of the member list. Null also when the player is in no alliance, when its record
// has not arrived, or when the record came without members, so null does not prove that the id is
// not a member.
AllianceManager::MemberPtr AllianceManager::getPlayerAllianceMember(int32_t memberID) {
    const AlliancePtr& alliance = state().playerAlliance;
    if (!isInAlliance() || !alliance || !alliance->members)
        return nullptr;
    for (const MemberPtr& member : *alliance->members) {
        if (member->friendID == memberID)
            return member;
    }
    return nullptr;
}

bool AllianceManager::canAddMember() {
    // Compares the count the server last reported, not the length of the loaded member list, so it
    // works on a record fetched without members. 49 leaves room, 50 does not.
    return state().playerAlliance && state().playerAlliance->memberCount < kAllianceMemberLimit;
}

bool AllianceManager::canChangeMemberRank(const FriendsInfoVO& member, int32_t newRank) {
    // The member's alliance id must match first, because ranks of different alliances mean nothing
    // to each other: a captain here has no say over a cadet elsewhere.
    return isInAlliance() && member.allianceId == state().playerAllianceId &&
           rankChangeAllowed(state().playerAllianceRank, member.allianceRank, newRank);
}

bool AllianceManager::canRemoveMember(const FriendsInfoVO& member) {
    // Removal is a rank change to "removed", so it follows the same rules: only a leader or
    // captain may do it, and only to someone of lower rank. A leader cannot remove another leader.
    return canChangeMemberRank(member, kAllianceRankRemoved);
}

bool AllianceManager::canEditAlliance() {
    return isInAlliance() && rankEditsAlliances(state().playerAllianceRank);
}

bool AllianceManager::getAlliancesUnlocked() {
    return AllianceServices::get().hasBuildingAtUpgrade("comm tower", 1);
}

bool AllianceManager::getAlliancesAvailable() {
    return AllianceServices::get().firstBuildingUpgraded("comm tower");
}

// Sets only the id and rank. Until a refresh brings the record, isInAlliance can be true while
// playerAlliance is still null, which is why users of the record test both.
void AllianceManager::setSessionMembership(int32_t allianceId, int32_t allianceRank) {
    state().playerAllianceId = allianceId;
    state().playerAllianceRank = allianceRank;
}

int32_t AllianceManager::playerAllianceId() {
    return state().playerAllianceId;
}
int32_t AllianceManager::playerAllianceRank() {
    return state().playerAllianceRank;
}
int32_t AllianceManager::playerAlliancePoints() {
    return state().playerAlliancePoints;
}
int32_t AllianceManager::playerAllianceRefreshTime() {
    return state().playerAllianceRefreshTime;
}
AllianceManager::AlliancePtr AllianceManager::playerAlliance() {
    return state().playerAlliance;
}

AllianceManager::AlliancePtr AllianceManager::findAlliance(int32_t allianceId) {
    // Uses find rather than operator[], which would leave a null entry behind for every unknown
    // id.
    const auto found = state().s_AllianceHash.find(allianceId);
    return found == state().s_AllianceHash.end() ? nullptr : found->second;
}

AllianceManager::AlliancePtr AllianceManager::getCachedAlliance(int32_t allianceId, bool getMembers,
                                                                AllianceCallback callback) {
    // A record that came without members still answers a caller who did not ask for them. On a hit
    // the callback runs before this method returns, so a caller that uses both the callback and
    // the result handles the record twice.
    if (AlliancePtr record = findAlliance(allianceId); record && !(getMembers && !record->hasMembers())) {
        if (callback)
            callback(record);
        return record;
    }
    // From here the callback is called only if the fetch succeeds: an error reply goes to
    // onAllianceRequestError and leaves it uncalled.
    getAlliance(allianceId, getMembers, std::move(callback));
    return nullptr;
}

// ---- fetches ----------------------------------------------------------------------------------

void AllianceManager::getAlliance(int32_t allianceId, bool getMembers, AllianceCallback callback) {
    TransactionManager::queue(
        "getAlliance",
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& data) {
            onGetAllianceComplete(callback, data);
        }),
        allianceId, getMembers);
    TransactionManager::flush();
}

void AllianceManager::getAlliances(std::string_view sortFilter, int32_t limit, AlliancesCallback callback) {
    // The filter is passed on as a string of its own because it arrives as a view, whose text need
    // not outlive this call. The callback is moved into the closure for the same reason.
    TransactionManager::queue(
        "getAlliances",
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& data) {
            onGetAlliancesComplete(callback, data);
        }),
        std::string(sortFilter), limit);
    TransactionManager::flush();
}

void AllianceManager::onGetAllianceComplete(const AllianceCallback& callback, const rt::ArrayPtr& data) {
    const rt::Value body = allianceReplyBody(data);
    // A body can arrive as an object and still carry a failure in its "error" field, so both are
    // tested before anything is written to the cache.
    if (!body.isObject() || allianceField(body, "error").toBoolean()) {
        onAllianceRequestError(kAllianceRequestAlliance, data, "onGetAllianceComplete");
        return;
    }
    AlliancePtr record = updateAllianceVO(body);
    if (callback && record)
        callback(record);
}

void AllianceManager::onGetAlliancesComplete(const AlliancesCallback& callback, const rt::ArrayPtr& data) {
    // Unlike the single fetch, this one calls back even on failure, with an empty list. A caller
    // therefore cannot tell a failed request from one that found no alliances.
    const rt::ArrayPtr list = allianceReplyBody(data).as<rt::Array>();
    if (!list)
        rt::Log::warning(kAllianceManagerLog, "getAlliances answered no list");
    // A window waiting for the list stops waiting either way.
    const std::vector<AlliancePtr> records = list ? updateAllianceVOs(list) : std::vector<AlliancePtr>();
    if (callback)
        callback(records);
}

// Creates or updates the cached record of one alliance. An existing record is changed in place, so
// everyone already holding its shared pointer, including playerAlliance, sees the new values
// without fetching it again.
AllianceManager::AlliancePtr AllianceManager::updateAllianceVO(const rt::Value& allianceData) {
    if (!allianceData.isObject())
        return nullptr;
    const int32_t id = allianceInt(allianceData, "id");
    // operator[] makes a null entry for a new id, filled just below. The reference stays valid if
    // the map grows meanwhile, since rehashing an unordered_map does not move its elements;
    // erasing this id would invalidate it.
    AlliancePtr& slot = state().s_AllianceHash[id];
    if (!slot)
        slot = std::make_shared<AllianceVO>(id);
    AllianceVO& alliance = *slot;
    // Kept no longer than they can be typed, before anything lays them out.
    alliance.name = engine::TextUtils::capped(allianceText(allianceData, "name"), kAllianceNameMaxLength);
    alliance.description =
        engine::TextUtils::capped(allianceText(allianceData, "description"), kAllianceDescriptionMaxLength);
    alliance.message = allianceText(allianceData, "message");
    alliance.iconId = allianceInt(allianceData, "icon_id");
    alliance.m_IconEvoId = allianceInt(allianceData, "icon_evo_id");
    alliance.m_IconSkinId = allianceInt(allianceData, "iconSkinId");
    alliance.leaderName = engine::TextUtils::capped(allianceText(allianceData, "leader_name"), kMemberNameMaxLength);
    alliance.status = allianceInt(allianceData, "status");
    alliance.memberCount = allianceInt(allianceData, "member_count");
    alliance.m_Points = allianceInt(allianceData, "points");
    alliance.challengesWon = allianceInt(allianceData, "challenges_won");
    alliance.challengesLost = allianceInt(allianceData, "challenges_lost");
    alliance.activeChallengeID = allianceInt(allianceData, "active_challenge_id");
    alliance.isPrivate = allianceInt(allianceData, "is_private");
    alliance.setMemberMinMedals(allianceInt(allianceData, "member_min_medals"));
    alliance.trophies = allianceInt(allianceData, "trophies");
    alliance.showdownPosition = allianceInt(allianceData, "showdown_position");
    // A missing or zero wait time leaves the stored value as it was, unlike the fields above,
    // which are overwritten by every update.
    if (const rt::Value wait = allianceField(allianceData, "challenge_wait_time"); wait.toBoolean())
        alliance.challengeWaitTime = wait.toInt32();
    // Data without members leaves the loaded list alone, so a fetch made without asking for
    // members does not throw away one that had them.
    if (const rt::Value members = allianceField(allianceData, "members"); members.toBoolean())
        updateAllianceMembersData(alliance, members.as<rt::Array>());
    // A pointer of its own keeps the record alive through onUpdate and for the caller, whatever
    // happens to the map entry meanwhile.
    AlliancePtr record = slot;
    record->onUpdate();
    return record;
}

std::vector<AllianceManager::AlliancePtr>
AllianceManager::updateAllianceVOs(const rt::ArrayPtr& alliancesData) {
    std::vector<AlliancePtr> records;
    if (!alliancesData)
        return records;
    for (const rt::Value& data : alliancesData->items()) {
        // Entries that are not objects give null and are dropped, so the result keeps the order of
        // the data but may be shorter than it.
        if (AlliancePtr record = updateAllianceVO(data))
            records.push_back(std::move(record));
    }
    return records;
}

// Builds the complete new member list in the order of the data and hands it over at the end. Null
// data gives an empty list.
void AllianceManager::updateAllianceMembersData(AllianceVO& alliance, const rt::ArrayPtr& membersData) {
    AllianceVO::MemberList list;
    if (membersData) {
        // An alliance holds at most kAllianceMemberLimit: the entries past
        // that many members are refused, not read.
        std::unordered_set<int32_t> listed;
        uint32_t index = 0;
        // The limit counts distinct members, not entries: a repeated id or an entry that is not an
        // object is stepped over without using up one of the 50 places.
        for (; index < membersData->length() && listed.size() < static_cast<size_t>(kAllianceMemberLimit);
             ++index) {
            const rt::Value memberData = membersData->at(index);
            if (!memberData.isObject())
                continue;
            // Runs before the duplicate test and creates the member if needed, so the lookup below
            // can find it. When an id appears twice, the later entry's values win while the member
            // keeps its first place in the list.
            updateAllianceMemberData(alliance, memberData);
            const int32_t id = allianceField(memberData, "player_id").toInt32();
            // insert reports false in its second part for an id already seen, which keeps a
            // repeated member from being listed twice.
            if (MemberPtr member = alliance.getMember(id); member && listed.insert(id).second)
                list.push_back(std::move(member));
        }
        // With 53 distinct members the loop stops at index 50 and the log reports 3 refused
        // entries.
        if (index < membersData->length())
            rt::Log::warning(kAllianceManagerLog,
                             "alliance " + std::to_string(alliance.id) + ": " +
                                 std::to_string(membersData->length() - index) + " member entries past the " +
                                 std::to_string(kAllianceMemberLimit) + " an alliance holds are refused");
    }
    alliance.updateMemberList(list);
}

void AllianceManager::updateAllianceMemberData(AllianceVO& alliance, const rt::Value& memberData) {
    const int32_t id = allianceInt(memberData, "player_id");
    // A known member is updated in place, so pointers to it held elsewhere stay current.
    MemberPtr member = alliance.getMember(id);
    if (!member)
        member = alliance.addMember(id);
    // Names are plain text, shown as they are.
    const rt::Value name = allianceField(memberData, "name");
    std::string text = name.isNullish() ? std::string() : engine::TextUtils::capped(name.toString(), kMemberNameMaxLength);
    // An empty name or a single space would show as a blank row, so a fixed name takes its place.
    if (text.empty() || text == " ")
        text = "anonymous";
    // The id is added after the cut to length, so in a debug runtime a name may run past
    // kMemberNameMaxLength: player 42 without a name becomes "anonymous [42]".
    if (AllianceServices::get().isDebugRuntime())
        text += " [" + std::to_string(id) + "]";
    member->name = std::move(text);
    member->level = allianceInt(memberData, "level");
    member->totalPetValue = allianceInt(memberData, "totalPetValue");
    member->m_Medals = allianceInt(memberData, "medals");
    member->platformID = allianceText(memberData, "platform_id");
    member->allianceId = allianceInt(memberData, "alliance_id");
    member->allianceRank = allianceInt(memberData, "alliance_rank");
    member->alliancePoints = allianceInt(memberData, "alliance_points");
    const rt::Value lastActive = allianceField(memberData, "last_active");
    // NaN marks a time that was not sent, which 0 could not do as it would read as a real moment.
    // Comparisons with NaN are false, so test for it before working out an age.
    member->lastActive = lastActive.isUndefined() ? NAN : lastActive.toNumber();
    if (const rt::Value points = allianceField(memberData, "alliance_challenge_battle_points");
        points.toBoolean())
        member->allianceChallengeBattlePoints = points.toInt32();
    member->pvpWins = allianceInt(memberData, "pvpWins");
    member->livePvpWins = allianceInt(memberData, "livePvpWins");
    member->skillPoints = allianceInt(memberData, "skillPoints");
    if (const rt::Value position = allianceField(memberData, "showdown_position"); position.toBoolean())
        member->allianceShowdownPosition = position.toInt32();
    // Ids below 1 are not looked up as players. The result is not used here.
    if (id >= 1)
        PlayerInfoManager::getCachedPlayerInfo(id, nullptr);
}

void AllianceManager::onPlayerAllianceResponse(const rt::Value& response) {
    // An unsuccessful response changes nothing: the stored membership stays and neither the event
    // nor a reward claim follows.
    if (!allianceField(response, "success").toBoolean())
        return;
    State& current = state();
    current.playerAllianceRefreshTime = allianceInt(response, "refresh_time");
    current.playerAllianceId = allianceInt(response, "alliance_id");
    current.playerAllianceRank = allianceInt(response, "alliance_rank");
    // isInAlliance reads the id and rank stored just above, so those assignments have to come
    // first.
    if (isInAlliance()) {
        current.playerAlliancePoints = allianceInt(response, "alliance_points");
        current.playerAlliance = updateAllianceVO(allianceField(response, "alliance_data"));
    } else {
        current.playerAlliance = nullptr;
    }
    applyChallengeRewardState(response);
    AllianceServices& services = AllianceServices::get();
    // The last known pair is written only when it differs. onRefreshPlayerAllianceComplete
    // compares against that pair and so has to read it before calling this method.
    if (current.playerAllianceId != services.lastAllianceId() ||
        current.playerAllianceRank != services.lastAllianceRank())
        services.setLastAlliance(current.playerAllianceId, current.playerAllianceRank);
    // Sent after the membership, the record and the last known pair are all stored, so listeners
    // already read the new state.
    services.dispatchPlayerEvent(EVENT_ALLIANCE_REFRESH_COMPLETE);
    // Every reply with a reward state: a new one is paid, one paid before but
    // still unclaimed on the server has its claim sent again.
    claimChallengeRewards();
}

// Callbacks wait in State rather than in the request, so a request that replaces a queued one
// loses none of them: a single reply answers every caller.
void AllianceManager::refreshPlayerAlliance(std::function<void()> callback, CallbackId callbackId) {
    auto& callbacks = state().s_RefreshPlayerAllianceCallbacks;
    if (callback) {
        bool known = false;
        // Id 0 never matches, so anonymous callbacks are all kept. For any other id the first
        // callback waiting is kept and the later one dropped.
        for (const auto& entry : callbacks)
            known = known || (callbackId != 0 && entry.first == callbackId);
        if (!known)
            callbacks.emplace_back(callbackId, std::move(callback));
    }
    TransactionManager::queueWithOverride(
        "refreshPlayerAlliance",
        TransactionManager::Callback(&AllianceManager::onRefreshPlayerAllianceComplete));
    TransactionManager::flush();
}

void AllianceManager::onRefreshPlayerAllianceComplete(const rt::ArrayPtr& data) {
    AllianceServices& services = AllianceServices::get();
    // Returns before the callbacks are taken out, so they stay waiting for the next refresh.
    if (!services.playerDataLoaded())
        return;
    State& current = state();
    // The list is taken out before any callback runs. One that calls refreshPlayerAlliance again
    // then adds to the new list instead of growing the one being walked, which would break the
    // iteration.
    const auto callbacks = std::move(current.s_RefreshPlayerAllianceCallbacks);
    current.s_RefreshPlayerAllianceCallbacks = {};
    // Must be read before onPlayerAllianceResponse, which overwrites both with the new membership.
    // Read later, old and new would be equal and no join, leave or promotion would be noticed.
    const int32_t prevId = services.lastAllianceId();
    const int32_t prevRank = services.lastAllianceRank();
    const rt::Value body = allianceReplyBody(data);
    if (allianceField(body, "success").toBoolean())
        onPlayerAllianceResponse(body);
    else
        allianceLog("Error attempting to refresh player alliance.");
    // Runs after a failed reply too, so nobody is left waiting. A callback cannot tell from this
    // call whether the refresh succeeded.
    for (const auto& entry : callbacks)
        entry.second();
    // The test of isInAlliance, applied to the earlier id and rank. The branches below cover each
    // change between the two memberships.
    const bool wasMember = prevId > 0 && rankIsMember(prevRank);
    const bool isMember = current.playerAllianceId >= 1 && rankIsMember(current.playerAllianceRank);
    if (wasMember && isMember && current.playerAllianceId == prevId) {
        if (current.playerAllianceRank != prevRank) {
            // From cadet (4) to lieutenant (3) compares as 1, a promotion; from captain (1) to
            // lieutenant (3) as -1, a demotion. Equal ranks never get here.
            const bool promoted = rankCompare(current.playerAllianceRank, prevRank) >= 1;
            auto params = rt::Array::create();
            params->push(rt::Value(rankNameFromRank(current.playerAllianceRank)));
            dialog(promoted ? "alliance_promotion" : "alliance_demotion", rt::Value(params));
        }
    } else if (wasMember && isMember) {
        // Fetched without a callback, only to bring the cached record of the old alliance up to
        // date. The cached messages belong to that alliance, so they are cleared before those of
        // the new one arrive.
        getAlliance(prevId, true, nullptr);
        clearCachedMessages();
        dialog("alliance_changed");
    } else if (wasMember) {
        getAlliance(prevId, true, nullptr);
        clearCachedMessages();
        // Only leaving and being removed are announced; any other rank ends the membership without
        // a dialog.
        if (current.playerAllianceRank == kAllianceRankLeft)
            dialog("alliance_leave_success");
        else if (current.playerAllianceRank == kAllianceRankRemoved)
            dialog("alliance_member_removed_notification");
    } else if (isMember) {
        // fireStat writes into the object it is given, hence a new one. If the record did not
        // arrive, the alliance's id and member count are left out of the event.
        fireStat("allianceJoin", rt::Object::create(), current.playerAlliance);
        dialog("alliance_joined_notification");
    } else if (current.playerAllianceRank == kAllianceRankRejected && prevRank == kAllianceRankRequested) {
        auto params = rt::Object::create();
        params->set("allianceId", rt::Value(prevId));
        fireStat("allianceJoinRequestRejected", params);
        dialog("alliance_member_rejected_notification");
    }
    if (isMember)
        refreshChallenge();
}

void AllianceManager::onTimerFiveSeconds() {
    State& current = state();
    AllianceServices& services = AllianceServices::get();
    // Whole seconds, to match the refresh time, which is kept as an integer.
    const double now = std::floor(TimeManager::getServerTime());
    if (isInAlliance() && current.playerAlliance) {
        const double interval =
            services.isAllianceDialogOpen()
                ? kAllianceRefreshWindowOpen
                : (services.isDebugRuntime() ? kAllianceRefreshDebug : kAllianceRefreshNormal);
        // With the window closed outside a debug runtime, a refresh at 1000 leads to the next at
        // the first tick from 1300 on. The stored time moves only with a successful reply, so
        // until one comes each tick asks again, with at most one request in the queue.
        if (now - current.playerAllianceRefreshTime >= interval)
            refreshPlayerAlliance();
        getMessages(nullptr);
        onChallengeTimer(now);
    } else if (current.playerAllianceRank == kAllianceRankRequested &&
               now - current.playerAllianceRefreshTime > kJoinRequestStatePollPeriodSeconds) {
        refreshPlayerAlliance();
    }
}

AllianceManager::DialogTrace& AllianceManager::dialogTrace() {
    static DialogTrace trace;
    return trace;
}

void AllianceManager::dialog(std::string_view key, const rt::Value& params) {
    // The trace gets the keys, not the translated texts, so what a tool sees does not depend on
    // the language. An empty function tests false and is skipped.
    if (const DialogTrace& trace = dialogTrace())
        trace("alliance", key);
    AllianceServices::get().allianceInfoDialog(LocalizationManager::msg("alliance"),
                                               LocalizationManager::msg(key, params));
}

void AllianceManager::onAllianceRequestError(int32_t requestType, const rt::ArrayPtr& data,
                                             std::string_view context, std::string_view defaultError,
                                             std::string_view title) {
    const rt::Value body = allianceReplyBody(data);
    const std::string titleKey = title.empty() ? std::string("alliance") : std::string(title);
    // The log line is put together whether or not a dialog is shown. For context
    // "onGetAllianceComplete", code 12 and message "x" it reads "onGetAllianceComplete Error 12 -
    // x".
    std::string line = context.empty() ? std::string() : std::string(context) + " ";
    line += "Error";
    const rt::Value code = allianceField(body, "errorCode");
    const rt::Value message = allianceField(body, "errorMsg");
    if (!code.isNullish())
        line += " " + code.toString();
    if (!message.isNullish())
        line += " - " + message.toString();
    // The server's message serves as a localisation key and takes precedence over the caller's
    // default. With neither, the error is only logged.
    const std::string textKey = !message.isNullish() ? message.toString() : std::string(defaultError);
    if (!textKey.empty()) {
        if (const DialogTrace& trace = dialogTrace())
            trace(titleKey, textKey);
        AllianceServices& services = AllianceServices::get();
        const std::string titleText = LocalizationManager::msg(titleKey);
        const std::string text = LocalizationManager::msg(textKey);
        // The challenge map comes first: while it is open, its own dialog shows the error whatever
        // kind of request failed. A request type that matches none of the branches shows nothing.
        if (services.inChallengeMapMode() || requestType == kAllianceRequestChallengeMap)
            services.challengeMapInfoDialog(titleText, text);
        else if (requestType == kAllianceRequestAlliance)
            services.allianceInfoDialog(titleText, text);
        else if (requestType == kAllianceRequestChallenge)
            services.challengeInfoDialog(titleText, text);
    }
    allianceLog(line);
}

void AllianceManager::fireStat(std::string_view name, const rt::ObjectPtr& params,
                               const AlliancePtr& alliance, bool withPlayer) {
    // When params is given, the fields below are added to the caller's own object, so one that is
    // used again carries them along.
    const rt::ObjectPtr values = params ? params : rt::Object::create();
    if (alliance) {
        values->set("allianceId", rt::Value(alliance->id));
        values->set("memberCount", rt::Value(alliance->memberCount));
    }
    if (withPlayer) {
        values->set("playerLevel", rt::Value(AllianceServices::get().level()));
        values->set("playerMedals", rt::Value(AllianceServices::get().medals()));
    }
    StatsManager::event(name, values);
}

// Looks the names up once and stores the result, so the localised texts must be loaded by then and
// a later change of language does not reach them.
void AllianceManager::buildPlaceholderAuthors() {
    const auto author = [](std::string_view key) {
        auto member = std::make_shared<FriendsInfoVO>(FriendsInfoVO::TYPE_PLAYER,
                                                      LocalizationManager::msg(key), 1, "", 0);
        member->allianceRank = kAllianceRankRemoved;
        return member;
    };
    state().s_SystemMember = author("alliance_chat_author_system");
    state().s_ChallengeMember = author("alliance_chat_author_challenge");
    state().s_NonMember = author("alliance_chat_author_former_member");
}

void AllianceManager::stopTimer() {
    if (!state().timerListening)
        return;
    if (const auto& timer = TimeManager::fiveSecondTimer())
        timer->removeEventListener(rt::Event::kTimer, allianceTimerListener());
    // Cleared even when there is no timer to detach from, so that onGameLoadComplete can attach
    // again once its own flag is reset.
    state().timerListening = false;
}

void AllianceManager::onGameLoadComplete() {
    State& current = state();
    if (current.onGameLoadCompleteCalled)
        return;
    // Set before the work starts, so a second call, even one made from within it, does not queue
    // another first load or rebuild the authors.
    current.onGameLoadCompleteCalled = true;
    buildPlaceholderAuthors();
    refreshPlayerAlliance(&AllianceManager::onInitialAllianceLoad);
    // The flag pairs each attachment with one removal in stopTimer. Without it a second listener
    // would run the five-second work twice per tick.
    if (const auto& timer = TimeManager::fiveSecondTimer(); timer && !current.timerListening) {
        timer->addEventListener(rt::Event::kTimer, allianceTimerListener());
        current.timerListening = true;
    }
}

} // namespace managers
