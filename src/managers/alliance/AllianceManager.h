#pragma once

#include "rt/lang/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Monster;
class Pet;
} // namespace engine

namespace managers {

class AllianceVO;
class ChallengeBattleTag;
class ChallengeMap;
class ChallengePlanet;
class ChallengePlanetTag;
class FriendsInfoVO;
namespace vo {
class AllianceMessageVO;
class BattleLogRecordVO;
} // namespace vo

namespace vo {
class ChallengeEventStateVO;
class ChallengePlanetStateVO;
class ChallengePlayerStateVO;
class ChallengeRewardStateVO;
class ChallengeStateVO;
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
    // The longest texts a reply's alliance record or message keeps: a member's
    // name, a chat line, a join request's text and the server's notices.
    static constexpr size_t kMemberNameMaxLength = 16;
    static constexpr size_t kMessageMaxLength = 140;
    static constexpr size_t kJoinRequestMaxLength = 120;
    static constexpr size_t kNoticeMaxLength = 1024;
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

    // ---- the alliance challenge: the server's, mirrored from its replies ----
    static constexpr int32_t kChallengeStatusNone = 0;
    static constexpr int32_t kChallengeStatusRegistrationOpen = 1;
    static constexpr int32_t kChallengeStatusRegistered = 2;
    static constexpr int32_t kChallengeStatusMatchmaking = 3;
    static constexpr int32_t kChallengeStatusActive = 4;
    static constexpr int32_t kChallengeStatusClosing = 5;
    static constexpr int32_t kChallengeStatusEnded = 6;
    static constexpr int32_t kChallengeNumRewardTiers = 8;
    static constexpr int32_t kChallengeMaxRarityOrder = 8;
    static constexpr int32_t kChallengeMaxSpaceshipLevel = 10;
    // Planet ids of a reply outside 0 to this - 1 are not taken.
    static constexpr int32_t kChallengeMaxPlanets = 100;
    static constexpr double kChallengeMaxPlayerDataAgeSeconds = 300;
    static constexpr int32_t kChallengeMinMembers = 8;
    static constexpr bool kChallengePreselectChallengePets = false;
    static constexpr int32_t kChallengeBattleResultVictory = 1;
    static constexpr int32_t kChallengeBattleResultLoss = 2;
    static constexpr int32_t kShowChallengeMapNormal = 0;
    static constexpr int32_t kShowChallengeMapShowPlanetInfo = 1;
    static constexpr int32_t kShowChallengeMapPostBattle = 2;
    static constexpr std::string_view kChallengeRarityOrderGlue = " ";
    static constexpr std::string_view kChallengeSpaceshipGlue = " ";
    static constexpr std::string_view kChallengeNamespace = "default";
    static constexpr int32_t kPartyIdAllianceChallenge = 1;

    using ChallengeEventStatePtr = std::shared_ptr<vo::ChallengeEventStateVO>;
    using ChallengeStatePtr = std::shared_ptr<vo::ChallengeStateVO>;
    using ChallengePlayerStatePtr = std::shared_ptr<vo::ChallengePlayerStateVO>;
    using ChallengePlanetStatePtr = std::shared_ptr<vo::ChallengePlanetStateVO>;
    using ChallengeRewardStatePtr = std::shared_ptr<vo::ChallengeRewardStateVO>;
    using ChallengeMapPtr = std::shared_ptr<ChallengeMap>;
    using PetPtr = std::shared_ptr<engine::Pet>;

    // "getChallengeInfo" (with players: every participant too); the callback
    // runs after the reply, whatever it said.
    static void refreshChallenge(std::function<void()> callback = nullptr);
    static void refreshChallengeWithPlayers(std::function<void()> callback = nullptr);
    // One planet, then its defending player loaded.
    static void refreshChallengePlanet(int32_t planetId, std::function<void()> callback, bool wantRecord);
    // Loads the defending player unless a fresh record is held.
    static void refreshChallengePlanetPlayer(const ChallengePlanetStatePtr& planetState,
                                             std::function<void()> callback);
    static void clearChallengeData();
    // Only in a debug runtime with an override table (none is ever set).
    static void queueSetChallengeConstantOverrides();
    static ChallengeEventStatePtr getChallengeEventState();
    static ChallengeStatePtr getChallengeState();
    static ChallengePlayerStatePtr getChallengePlayerState();
    static ChallengeStatePtr getPlayerRewardChallengeState();
    static int32_t getChallengeStatus();
    static bool isInAllianceChallenge();
    static double getTimeToNextChallenge();
    static double getChallengeTimeRemaining();
    static double getChallengeTimeCompletedNormalized();
    static void updateChallengeStateRarityOrderDistribution(vo::ChallengeStateVO& state,
                                                            const rt::Value& text);
    static void updateChallengeStateSpaceshipDistribution(vo::ChallengeStateVO& state, const rt::Value& text);
    // Merges a challenge reply; true when the challenge record appeared or
    // disappeared.
    static bool parseChallengeResponse(const rt::Value& body);
    static void updateChallengeEventState(vo::ChallengeEventStateVO& state, const rt::Value& data);
    static void updateChallengeState(vo::ChallengeStateVO& state, const rt::Value& data);
    // Null for a planet id outside 0 to kChallengeMaxPlanets - 1.
    static ChallengePlanetStatePtr updateChallengePlanetState(vo::ChallengeStateVO& state,
                                                              const rt::Value& data);
    static ChallengePlayerStatePtr updateChallengePlayerState(vo::ChallengeStateVO& state,
                                                              const rt::Value& data);
    static std::vector<ChallengeRewardStatePtr> buildChallengeRewardStates(const rt::Value& list);
    static ChallengeRewardStatePtr buildChallengeRewardState(const rt::Value& data);
    static void onGetChallengeInfoComplete(const rt::ArrayPtr& data);
    // Whether the stale test reloads a defending player loaded at `loadedTime`.
    static bool challengePlayerDataStale(double captureTime, double loadedTime, double now);

    // The seeded map of the active challenge, built on first use; null
    // outside one.
    static ChallengeMapPtr getChallengeMap();
    static void createChallengeMap();
    static void abandonChallengePlanet(int32_t planetId);

    // Registration (answer: the confirmation's result; only 1 acts).
    static void registerForChallenge(int32_t answer);
    static void deregisterFromChallenge(int32_t answer);
    static bool canManageChallenges();
    // The pets the player may send (to that planet, when given): those not
    // defending a planet and able to join party 1, in the reverse order of
    // the player's pets.
    static std::vector<PetPtr> getAvailableChallengePets(const ChallengePlanet* planet);
    static bool getPetIsDefendingChallengePlanet(const engine::Pet& pet);
    static bool hasSetChallengePets();
    // Challenge pets are not chosen ahead: sends nothing, calls back.
    static void setChallengePets(const std::vector<PetPtr>& pets, std::function<void()> callback);
    // A pet of the player went away: planets left without a defender are
    // abandoned.
    static void onChallengePetChanged();
    // Without a challenge map 0, 0 and 1.
    static int32_t getChallengePlayerTeamSize();
    static int32_t getChallengeFuelRegenPeriodMinutes();
    static int32_t getChallengeFuelMax();
    static int32_t getChallengeAttackChargeCost(int32_t charges);
    static int32_t getChallengePendingPointsForPlayer(int32_t playerId);

    // ---- challenge battles ----
    static constexpr std::string_view kLoadingStartChallengeBattle =
        "startChallengeBattle:onStartChallengeBattleComplete";
    static constexpr size_t kChallengeBattleSlots = 6;
    // "startChallengeBattle" with the planet's id and defender, behind the
    // loading key; the reply spends the fuel and starts the battle.
    static void startChallengeBattle(const std::shared_ptr<ChallengePlanet>& planet);
    // The six slots of side 1: the index of a pet there, else -1.
    static std::vector<int32_t>
    challengePetIndexes(const std::function<std::shared_ptr<engine::Monster>(int32_t slot)>& monsterInSlot);
    // The end of a challenge battle: a victory (with side 1's six indexes)
    // over a held planet reports the stolen planet first, in the same batch
    // as the result; a loss reports no indexes. No reward tags.
    static void endChallengeBattleCallback(bool victory, const std::vector<int32_t>& petIndexes,
                                           const ChallengePlanet& planet, int32_t battleId);

    // ---- the challenge screen and the road from a planet to a battle
    //      (AllianceManagerChallengeScreen.cpp, AllianceManagerChallengeBattles.cpp) ----
    using ChallengePlanetPtr = std::shared_ptr<ChallengePlanet>;
    static constexpr int32_t kGameModeChallengeMap = 34;
    static constexpr int32_t kGameModePlay = 15;
    static constexpr int32_t kChallengeMapTutorialDialogId = 142;
    static constexpr std::string_view kLoadingShowChallengeMapRefresh = "showChallengeMap:refreshChallenge";
    static constexpr std::string_view kLoadingShowChallengeMapInternal =
        "showChallengeMap:showChallengeMapInternal";
    static constexpr std::string_view kLoadingViewChallengePlanet =
        "viewChallengePlanet:refreshChallengePlanet";
    static constexpr std::string_view kLoadingOccupationPreBattle =
        "showOccupationPreBattleDialog:refreshChallengePlanetPlayer";
    // Nothing while the game loads; refresh: the challenge first, then again
    // without. Without an active challenge only the loading key is cleared;
    // else mode 34 and the screen behind the HUD curtain (mode 1 opens the
    // planet as well).
    static void showChallengeMap(const ChallengePlanetPtr& planet, int32_t mode, bool refresh);
    // Behind the curtain, when a screen is shown.
    static void hideChallengeMap();
    static void hideChallengeMapWithoutTransition();
    static void updateChallengeMap();
    static void setChallengeMapEnabled(bool enabled);
    static void scrollToPlanetOnMap(const ChallengePlanetPtr& planet);
    // Does nothing.
    static void enterChallengeUi(const ChallengePlanetPtr& planet, bool flag);
    // Only in mode 34: behind the curtain, then the loading hard-cleared.
    static void exitChallengeUi();
    // In mode 34 the three challenge dialogs close, other players go, mode 15
    // and the dialog stack flushed; in every mode the screen is hidden.
    static void exitChallengeUiInternal();
    // Refresh: the planet first, then again without; without: the map
    // disabled and the planet's dialog.
    static void viewChallengePlanet(const ChallengePlanetPtr& planet, bool refresh);
    // The team dialog for the planet; its close leads to the pre-battle
    // dialog, its close button back to the planet.
    static void loadoutForChallengeBattle(const ChallengePlanetPtr& planet);
    // The close button of the team dialog: back to the planet instead.
    static void cancelLoadoutForChallengeBattle();
    // The planet whose team dialog was opened last.
    static ChallengePlanetPtr getCurrentChallengePlanet();
    // ---- a finished challenge's reward (AllianceManagerChallengeRewards.cpp) ----
    // Pays the local participant's reward of the reward state once per
    // challenge id (the id is saved with the credit) and sends the claim,
    // flushed; a reward state already paid has only its claim sent again,
    // until the server reports it claimed.
    static void claimChallengeRewards();
    // Tools see every reward paid (null: none).
    using RewardTrace =
        std::function<void(int32_t challengeId, int32_t lunar, int32_t starGems, int32_t tokens)>;
    static RewardTrace& rewardTrace();

private:
    static void onClaimChallengeRewardComplete(int32_t challengeId, const rt::ArrayPtr& data);
    static void onStartChallengeBattleComplete(const std::shared_ptr<ChallengePlanet>& planet,
                                               const rt::ArrayPtr& data);
    static void reportPlanetStolen(int32_t playerId, const std::string& planetName);
    static void onReportPlanetStolenComplete(const rt::ArrayPtr& data);
    static void reportChallengeBattleResult(int32_t planetId, int32_t result, const rt::Value& petIndexes,
                                            int32_t stars, int32_t rarityOrderCap, int32_t planetTagId,
                                            int32_t battleId);
    static void onReportChallengeBattleResultComplete(const rt::ArrayPtr& data);
    // ---- the challenge screen ----
    static void showChallengeMapInternal(const ChallengePlanetPtr& planet, int32_t mode);
    static void finishMapLoadingScreen();
    static void hideChallengeMapInternal();
    static void abortViewChallengePlanet();
    static void abortLoadoutForChallengeBattle();
    static void onLoadoutForChallengeBattleComplete(rt::Event& event);
    static void onLoadoutForChallengeBattleCancelled(rt::Event& event);
    static void showOccupationPreBattleDialog(bool refresh);
    static void abortOccupationPreBattleDialog();
    struct ChallengeMirror;
    static ChallengeMirror& challenge();
    static void resetChallenge();
    static void onChallengeTimer(double now);
    static void applyChallengeRewardState(const rt::Value& response);
    static void onGetChallengeInfoWithPlayersComplete(const std::function<void()>& callback,
                                                      const rt::ArrayPtr& data);
    static void onGetChallengePlanetInfoComplete(const std::function<void()>& callback,
                                                 const rt::ArrayPtr& data);
    static void onAbandonChallengePlanetComplete(const rt::ArrayPtr& data);
    static void onChangeChallengeRegistration(const rt::ArrayPtr& data);
    static void onSetChallengePlanetPlayerPetsComplete(const std::function<void()>& callback,
                                                       const rt::ArrayPtr& data);
    static int32_t getChallengePendingPointsForPlanets(const std::vector<ChallengePlanetStatePtr>& planets,
                                                       int32_t allianceId, int32_t playerId);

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
};

} // namespace managers
