#pragma once

#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace managers {

class AllianceVO;
class ChallengeBattleTag;
class ChallengePlanetTag;
class FriendsInfoVO;
namespace vo {
class AllianceMessageVO;
class BattleLogRecordVO;
} // namespace vo

// The alliance service: member ranks and their permissions, the records of
// every alliance seen, the player's own membership kept fresh on a timer,
// the requests that change alliances and the alliance window's entry; the
// alliance challenge's definitions and constants. The server decides
// membership and ranks; the checks here only spare requests. All state is
// static.
class AllianceManager {
public:
    static constexpr std::string_view kStepName = "AllianceManager";
    static constexpr std::string_view kDataKeyChallengePlanets = "AllianceManager.s_ChallengePlanets";
    static constexpr std::string_view kDataKeyChallengeBattles = "AllianceManager.s_ChallengeBattles";
    // Capture points of a planet with 1, 2 or 3 stars.
    static constexpr std::array<int32_t, 3> kChallengePointsCaptureNeutralPlanet = {3, 5, 10};
    // A criterion of getChallengeBattleTags that matches everything.
    static constexpr int32_t kAny = -1;

    using PlanetTagPtr = std::shared_ptr<ChallengePlanetTag>;
    using BattleTagPtr = std::shared_ptr<ChallengeBattleTag>;
    using PlanetTagList = std::vector<PlanetTagPtr>;
    using BattleTagList = std::vector<BattleTagPtr>;

    using AlliancePtr = std::shared_ptr<AllianceVO>;
    using MemberPtr = std::shared_ptr<FriendsInfoVO>;
    using AllianceCallback = std::function<void(const AlliancePtr&)>;
    using AlliancesCallback = std::function<void(const std::vector<AlliancePtr>&)>;
    // Told apart by this id (functions cannot be compared); 0: anonymous.
    using CallbackId = uint64_t;

    // ---- ranks: a smaller value is a higher rank ----
    static constexpr int32_t kAllianceRankLeader = 0;
    static constexpr int32_t kAllianceRankFIRST = 0;
    static constexpr int32_t kAllianceRankCaptain = 1;
    static constexpr int32_t kAllianceRankPLACEHOLDER = 2;
    static constexpr int32_t kAllianceRankLieutenant = 3;
    static constexpr int32_t kAllianceRankCadet = 4;
    static constexpr int32_t kAllianceRankLeft = 5;
    static constexpr int32_t kAllianceRankRemoved = 6;
    static constexpr int32_t kAllianceRankRequested = 7;
    static constexpr int32_t kAllianceRankInvited = 8;
    static constexpr int32_t kAllianceRankRejected = 9;
    static constexpr int32_t kAllianceRankLAST = 9;
    static constexpr std::array<int32_t, 5> kAllianceRanks = {7, 4, 3, 1, 0};
    static constexpr std::array<std::string_view, 5> kAllianceRankNames = {
        "alliance_rank_pending", "alliance_rank_cadet", "alliance_rank_lieutenant", "alliance_rank_captain",
        "alliance_rank_leader"};

    static constexpr int32_t kAllianceNameMaxLength = 16;
    static constexpr int32_t kAllianceDescriptionMaxLength = 26;
    static constexpr int32_t kAllianceMemberLimit = 50;
    static constexpr double kJoinRequestStatePollPeriodSeconds = 60;
    static constexpr int32_t kIsPrivateNo = 0;
    static constexpr int32_t kIsPrivateYes = 1;
    static constexpr std::string_view SORT_FILTER_TOP = "top";
    static constexpr std::string_view SORT_FILTER_JOIN = "join";
    static constexpr int32_t kAllianceRequestAlliance = 1;
    static constexpr int32_t kAllianceRequestChallenge = 2;
    static constexpr int32_t kAllianceRequestChallengeMap = 3;
    static constexpr std::string_view kLoadingKey = "displayAllianceUI.refreshPlayerAlliance";
    static constexpr std::string_view EVENT_ALLIANCE_REFRESH_COMPLETE = "EVENT_ALLIANCE_REFRESH_COMPLETE";
    static constexpr std::string_view EVENT_ALLIANCE_LEAVE = "EVENT_ALLIANCE_LEAVE";

    AllianceManager() = delete;

    // ---- rank rules ----
    static bool rankIsMember(int32_t rank) { return rank >= 0 && rank < kAllianceRankLeft; }
    static bool rankIsValid(int32_t rank) {
        return rank >= 0 && rank < 10 && rank != kAllianceRankPLACEHOLDER && rank != kAllianceRankInvited;
    }
    static bool rankIsPending(int32_t rank) {
        return rank == kAllianceRankRequested || rank == kAllianceRankRejected ||
               rank == kAllianceRankRemoved;
    }
    static bool rankManagesChallenges(int32_t rank) { return rank == 0 || rank == 1; }
    static bool rankEditsAlliances(int32_t rank) { return rank == 0 || rank == 1; }
    static bool rankManagesMembership(int32_t rank) { return rank == 0 || rank == 1; }
    static bool rankSendsSticky(int32_t rank) { return rank == 0 || rank == 1; }
    static bool rankHasAdminPrivs(int32_t rank) { return rank == 0 || rank == 1; }
    // 0 when neither is a member rank, else the sign of rank1 - rank0 (+1:
    // rank0 is the higher).
    static int32_t rankCompare(int32_t rank0, int32_t rank1);
    static std::string rankNameFromRank(int32_t allianceRank);
    static std::string getIsPrivateName(int32_t isPrivate);
    // Whether a member of actorRank may set a member of memberRank (both in
    // the actor's alliance) to newRank. The client and the stand-in server
    // both decide with this. Below captain only member ranks are handed out,
    // never cadet: no removal or rejection in disguise.
    static bool rankChangeAllowed(int32_t actorRank, int32_t memberRank, int32_t newRank);

    // ---- the player's alliance ----
    static bool isInAlliance();
    static bool isAlliancePending();
    static MemberPtr getPlayerAllianceMember(int32_t memberID);
    static bool canAddMember();
    static bool canChangeMemberRank(const FriendsInfoVO& member, int32_t newRank);
    static bool canRemoveMember(const FriendsInfoVO& member);
    static bool canEditAlliance();
    static bool getAlliancesUnlocked();
    static bool getAlliancesAvailable();
    // The stored membership the session start reports, before any refresh.
    static void setSessionMembership(int32_t allianceId, int32_t allianceRank);
    static int32_t playerAllianceId();
    static int32_t playerAllianceRank();
    static int32_t playerAlliancePoints();
    static int32_t playerAllianceRefreshTime();
    static AlliancePtr playerAlliance();
    // Null when the id was never seen.
    static AlliancePtr findAlliance(int32_t allianceId);
    // The cached record (the callback at once) unless members are wanted and
    // it has none; else null and a "getAlliance" whose reply calls back.
    static AlliancePtr getCachedAlliance(int32_t allianceId, bool getMembers = false,
                                         AllianceCallback callback = nullptr);
    // Challenge points not yet counted by the server (the challenge's part).
    static int32_t getChallengePendingPointsForAlliance(int32_t allianceId);

    // ---- fetches ----
    static void getAlliance(int32_t allianceId, bool getMembers = false, AllianceCallback callback = nullptr);
    static void getAlliances(std::string_view sortFilter, int32_t limit, AlliancesCallback callback);
    // At most one refresh waits in the queue; a callback id given twice is
    // called once.
    static void refreshPlayerAlliance(std::function<void()> callback = nullptr, CallbackId callbackId = 0);
    static AlliancePtr updateAllianceVO(const rt::Value& allianceData);
    static std::vector<AlliancePtr> updateAllianceVOs(const rt::ArrayPtr& alliancesData);
    static void onPlayerAllianceResponse(const rt::Value& response);
    static void onRefreshPlayerAllianceComplete(const rt::ArrayPtr& data);
    static void onTimerFiveSeconds();
    static void onAllianceRequestError(int32_t requestType, const rt::ArrayPtr& data,
                                       std::string_view context = {}, std::string_view defaultError = {},
                                       std::string_view title = {});
    // Rewrites "alliance" (an id in "allianceId" here, with "memberCount")
    // and "player" into their numbers, then hands the event to StatsManager.
    static void fireStat(std::string_view name, const rt::ObjectPtr& params,
                         const AlliancePtr& alliance = nullptr, bool withPlayer = true);
    static void onGameLoadComplete();

    // ---- requests ----
    static int32_t allianceStartCostLunar();
    static bool canStartAlliance();
    static void startAlliance(std::string_view name, std::string_view description, int32_t iconID,
                              int32_t iconEvo, int32_t iconSkin, int32_t isPrivate, int32_t memberMinMedals);
    static void editAlliance(std::string_view name, std::string_view description, int32_t iconID,
                             int32_t iconEvo, int32_t iconSkin, int32_t isPrivate, int32_t memberMinMedals);
    static void joinAlliance(const AllianceVO& alliance);
    static void joinAllianceRequest(const AllianceVO& alliance, std::string_view extraMessage = {});
    static void leaveAlliance();
    static void setAlliancePrivate(bool isPrivate = false);
    static void removeMember(const FriendsInfoVO& member, bool openAllianceDialog = true);
    static void changeMemberRank(const FriendsInfoVO& member, int32_t newRank,
                                 bool openAllianceDialog = true);

    // Tools see every alliance dialog's title and text keys (null: none).
    using DialogTrace = std::function<void(std::string_view titleKey, std::string_view textKey)>;
    static DialogTrace& dialogTrace();

    // ---- the alliance window ----
    static void displayAllianceUI(bool ignoreQueue = false);
    static void refreshedDisplayAllianceUI(bool ignoreQueue = false);
    static void restartAllianceUI();
    static void lockAllianceUI();
    static void unlockAllianceUI();
    static bool isAllianceUILocked();
    // A locking request's reply may never come: a re-established session or
    // a failed batch frees the window.
    static void onSessionInterrupted();

    // ---- alliance messages (AllianceManagerMessages.cpp) ----
    using MessagePtr = std::shared_ptr<vo::AllianceMessageVO>;
    using MessageList = std::vector<MessagePtr>;
    // One reply's messages by id.
    using MessageBatch = std::map<int32_t, MessagePtr>;
    using MessagesCallback = std::function<void(const MessageList&)>;
    static constexpr std::string_view EVENT_ALLIANCE_MESSAGE_UPDATE = "EVENT_ALLIANCE_MESSAGE_UPDATE";
    // The cache keeps this many messages, the first in view order.
    static constexpr size_t kMaxCachedMessages = 500;
    // The callbacks get the sorted cache after a reply with messages was
    // merged; never after an error, an empty reply or a batch put aside.
    static void getMessages(MessagesCallback callback = nullptr);
    static void sendMessage(std::string_view content, MessagesCallback callback = nullptr);
    static void sendReplay(std::string_view content, const vo::BattleLogRecordVO& replay,
                           MessagesCallback callback = nullptr);
    static bool canSendAllianceMessage();
    static const MessageList& getCachedMessages();
    static int32_t getNumNewMessages();
    static bool newMessagesArrived();
    static int32_t lastReceivedMessageId();
    static void setMessagesViewed();
    static void invalidateCachedMessages();
    static void clearCachedMessages();
    static void onMessageCallComplete(const MessagesCallback& callback, const rt::ArrayPtr& data);
    static void onSendMessageComplete(const MessagesCallback& callback, const rt::ArrayPtr& data);
    static void onSendReplayComplete(const MessagesCallback& callback, const rt::ArrayPtr& data);
    // Null for no messages; a message withdrawn in the same batch is left out.
    static std::optional<MessageBatch> buildAllianceMessageVOs(const rt::ArrayPtr& allianceMessagesData);
    static MessagePtr buildAllianceMessageVO(const rt::Value& allianceMessageData);
    static rt::ArrayPtr buildAllianceMessageLocParams(const rt::Value& allianceMessageData);

    // ---- start-up (the step "AllianceManager") ----
    static void init();
    static bool inited();
    // The definitions from the data file, then loadFinalize.
    static void loadLocal();
    // Localised names, the hash by id, the tags with unique images.
    static void loadFinalize();
    // Back to the process's first state (tests).
    static void reset();

    // ---- definitions (each a new list) ----
    // Every battle tag, in data order, whose difficulty, rarity order and
    // spaceship upgrade each match: the argument is kAny, the tag's value is
    // kAny, or the two are equal.
    static BattleTagList getChallengeBattleTags(int32_t difficulty, int32_t rarityOrder,
                                                int32_t spaceshipUpgrade);
    static PlanetTagList getChallengePlanetTags();
    // In data order, the first tag of each distinct non-empty picture.
    static PlanetTagList getChallengePlanetTagsWithUniqueImages();
    // Null for an unknown id.
    static PlanetTagPtr getChallengePlanetTag(int32_t id);

    // ---- constants ----
    // The override when one is set, else the fixed value; an unknown name is
    // logged and answers null.
    static rt::Value getChallengeConstant(std::string_view name);
    // No override is ever set: null.
    static rt::Value getChallengeConstantOverride(std::string_view name);
    // Overrides are not kept: the arguments are ignored.
    static void setChallengeConstantOverride(std::string_view name, const rt::Value& value);

private:
    struct State {
        bool inited = false;
        bool onGameLoadCompleteCalled = false;
        PlanetTagList s_ChallengePlanetTags;
        BattleTagList s_ChallengeBattleTags;
        PlanetTagList s_ChallengePlanetTagsWithUniqueImages;
        std::unordered_map<int32_t, PlanetTagPtr> s_ChallengePlanetTagHash;
        bool s_UiLocked = false;
        std::unordered_map<int32_t, AlliancePtr> s_AllianceHash;
        int32_t playerAllianceRefreshTime = 0;
        int32_t playerAllianceId = 0;
        int32_t playerAllianceRank = 0;
        int32_t playerAlliancePoints = 0;
        AlliancePtr playerAlliance;
        std::vector<std::pair<CallbackId, std::function<void()>>> s_RefreshPlayerAllianceCallbacks;
        MemberPtr s_SystemMember;
        MemberPtr s_ChallengeMember;
        MemberPtr s_NonMember;
        bool timerListening = false;
    };
    static State& state();
    static void buildPlaceholderAuthors();
    static void stopTimer();
    static void onGetAllianceComplete(const AllianceCallback& callback, const rt::ArrayPtr& data);
    static void onGetAlliancesComplete(const AlliancesCallback& callback, const rt::ArrayPtr& data);
    static void updateAllianceMembersData(AllianceVO& alliance, const rt::ArrayPtr& membersData);
    static void updateAllianceMemberData(AllianceVO& alliance, const rt::Value& memberData);
    static void dialog(std::string_view key, const rt::Value& params = rt::Value::null());
    static void onStartAllianceComplete(const rt::ArrayPtr& data);
    static void onEditAllianceComplete(const rt::ArrayPtr& data);
    static void onJoinAllianceComplete(const rt::ArrayPtr& data);
    static void onJoinAllianceRequestComplete(const rt::ArrayPtr& data);
    static void onLeaveAllianceComplete(const rt::ArrayPtr& data);
    static void onRemoveMemberComplete(const rt::ArrayPtr& data, bool withDialog);
    static void onChangeMemberRankComplete(const rt::ArrayPtr& data, bool withDialog);
    static void onInitialAllianceLoad();
    // The message cache back to its first state (init, reset).
    static void initMessages();

    // Without a challenge map both are 0.
    static int32_t getChallengePlayerTeamSize();
    static int32_t getChallengeFuelRegenPeriodMinutes();
};

} // namespace managers
