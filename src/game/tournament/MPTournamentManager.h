#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
class EventDispatcher;
} // namespace rt

namespace engine {
class Pet;
class TournamentRestrictionTag;
class TournamentRewardTag;
} // namespace engine

namespace game {

class Player;
class TournamentEvent;
class TournamentPlayer;
class TournamentPool;

// The multiplayer tournaments as the server runs them: the events, the
// player's pools and registrations and the player's own record, reloaded
// once a minute in one cycle of four queries; the announcements of a newly
// opened registration and a newly started pool (once per player, through the
// saved notify times); registration, eligibility, cups and tiers; the three
// battle requests, the medal stakes, the rewards of ended pools and the
// cache of tournament players met elsewhere. Medals, wins and claims are
// the server's: the client shows what the replies carry. Static, never made.
class MPTournamentManager {
public:
    using EventPtr = std::shared_ptr<TournamentEvent>;
    using PoolPtr = std::shared_ptr<TournamentPool>;
    using PlayerPtr = std::shared_ptr<TournamentPlayer>;
    using PetPtr = std::shared_ptr<engine::Pet>;
    using PetList = std::vector<PetPtr>;
    using Callback = std::function<void()>;
    using ReplyCallback = std::function<void(const rt::ArrayPtr& reply)>;

    static constexpr uint32_t kTournamentStatusNone = 0;
    static constexpr uint32_t kTournamentStatusRegistrationOpen = 1;
    static constexpr uint32_t kTournamentStatusRegistered = 2;
    static constexpr uint32_t kTournamentStatusMatchmaking = 3;
    static constexpr uint32_t kTournamentStatusActive = 4;
    static constexpr uint32_t kTournamentStatusClosing = 5;
    static constexpr uint32_t kTournamentStatusEnded = 6;
    static constexpr uint32_t kTournamentStatusMax = 6;
    static constexpr uint32_t kTournamentBattleResultVictory = 1;
    static constexpr uint32_t kTournamentBattleResultLoss = 2;
    static constexpr int32_t kMaxEvents = 6;
    static constexpr int32_t kMaxParticipants = 9;
    static constexpr std::string_view kTournamentsInfoChanged = "tournament info changed";
    static constexpr std::string_view kTournamentPoolInfoChanged = "tournament pool info changed";
    static constexpr uint32_t kBronzeCup = 0;
    static constexpr uint32_t kSilverCup = 1;
    static constexpr uint32_t kGoldCup = 2;
    static constexpr uint32_t kPlatinumCup = 3;
    static constexpr uint32_t kDefault = 0;
    static constexpr uint32_t kFirst = 1;
    static constexpr uint32_t kSecond = 2;
    static constexpr uint32_t kThird = 3;
    static constexpr std::string_view kDefaultNamespace = "default";
    static constexpr std::string_view kStepName = "MPTournamentManager";
    static constexpr std::string_view kRewardTagsKey = "MPTournamentManager.s_RewardTags";
    static constexpr std::string_view kRestrictionTagsKey = "MPTournamentManager.s_RestrictionTags";

    // Services, as the client names them.
    static constexpr std::string_view kPurgeTournamentInfo = "purgeTournamentInfo";
    static constexpr std::string_view kGetTournamentPlayerInfo = "getTournamentPlayerInfo";
    static constexpr std::string_view kGetTournamentPoolInfo = "getTournamentPoolInfo";
    static constexpr std::string_view kGetTournamentInfo = "getTournamentInfo";
    static constexpr std::string_view kGetTournamentRegistrationInfo = "getTournamentRegistrationInfo";
    static constexpr std::string_view kRegisterForTournamentEvent = "registerForTournamentEvent";
    static constexpr std::string_view kTournamentCancelRegistration = "tournamentCancelRegistration";
    static constexpr std::string_view kTournamentCanBattlePlayer = "tournamentCanBattlePlayer";
    static constexpr std::string_view kTournamentChargeAttack = "tournamentChargeAttack";
    static constexpr std::string_view kTournamentBattleVictory = "tournamentBattleVictory";
    static constexpr std::string_view kClaimTournamentRewards = "claimTournamentRewards";

    // What the manager opens and refreshes outside itself; the defaults are
    // the dialog factory's creators and the arena's building display.
    struct Presenter {
        Callback tournamentStartAnnounceDialog;
        Callback tournamentSignupAnnounceDialog;
        std::function<void(int32_t place, const PoolPtr& pool)> tournamentRewardDialog;
        Callback updateArenaIcon;
        // Whether announcements may show now: the tutorial's gate and an arena
        // at upgrade 1 when unset.
        std::function<bool()> mayAnnounce;
    };

    MPTournamentManager() = delete;

    // ---- start-up and the cycle of loads (MPTournamentManager.cpp) ----
    // First cycle, the minute refresh, the reward and restriction definitions.
    static void init();
    // Only the reward and restriction definitions and the players' pool
    // lookup, without loads or timers (tools that hand in replies).
    static void initDefinitions();
    static bool inited() { return s_Inited; }
    // The two record aliases live in the alias table; nothing to add.
    static void registerClassAliases() {}
    // Purge, then the four queries; a reply whose entry 2 is set brings medal stakes.
    static void loadInfo(const rt::ArrayPtr& result = nullptr);
    static void setLoadCallback(Callback callback);
    static void incLoadCount();
    static void checkLoadComplete();
    static void purgePlayerEvents();
    static void loadPlayerInfo();
    static void loadPoolInfo();
    static void loadTournamentInfo();
    static void loadRegisteredInfo();
    // Minute-timer handler: reloads when more than kRefreshInterval seconds passed.
    static void refreshTournamentInfo(rt::Event& event);

    // Reply handlers (public so recorded replies can be fed to them).
    static void onPlayerInfoComplete(const rt::ArrayPtr& reply);
    static void onTournamentPoolsComplete(const rt::ArrayPtr& reply);
    static void onLoadTournamentsComplete(const rt::ArrayPtr& reply);
    static void onLoadRegistrationComplete(const rt::ArrayPtr& reply);
    // Second-timer listener while a cycle is loading.
    static void showTournamentStartAndSignupDialogs(rt::Event& event);
    static void updateArenaIcon();

    // ---- registration ----
    static void registerForTournament(int32_t id);
    static void registerAndLoadInfo(const rt::ArrayPtr& result);
    // result 0: the confirmation was declined, nothing is sent.
    static void cancelRegistration(int32_t result, Callback callback, int32_t tournamentId);
    static bool isRegistered(int32_t id);
    // True for a pool.
    static bool registered(const TournamentEvent& event);

    // ---- rules (MPTournamentManagerRules.cpp) ----
    static bool canRegister(const TournamentEvent& event);
    static bool canRegister(const TournamentEvent& event, const PetList& pets);
    // The main player's habitat and cryo pets; none without a player.
    static int32_t countOfEligiblePets(const TournamentEvent& event);
    static int32_t countOfEligiblePets(const TournamentEvent& event, const PetList& pets);
    static PetList getAvailableTournamentPets(const TournamentEvent& event);
    static PetList getAvailableTournamentPets(const TournamentEvent& event, const PetList& pets);
    static bool getPetIsInMPTournament(const engine::Pet& pet);
    static bool isRegistrationOpen(const TournamentEvent* event);
    static bool isClosing(const TournamentEvent* event);
    static bool isActive(const TournamentEvent* event);
    static bool isFinished(const TournamentEvent* event);
    static bool isAnyRegistrationOpen();
    static bool isAnyActive();
    static EventPtr getEvent(int32_t id);
    static PoolPtr getPool(int32_t id);
    static std::vector<PoolPtr> getPools();
    static std::vector<EventPtr> getAllEvents();
    // Negative when x comes first, positive when y does, 0 when equal.
    static int32_t sortEvents(const TournamentEvent& x, const TournamentEvent& y);
    static std::shared_ptr<engine::TournamentRestrictionTag> getTournamentRestriction(int32_t id);
    static std::shared_ptr<engine::TournamentRestrictionTag>
    getTournamentRestriction(const TournamentEvent* event);
    // A medal count.
    static int32_t getCup(int32_t medals);
    // A pool's own cup; another event by the player's medals in its rarity (0 without the record).
    static int32_t getCup(const TournamentEvent* event);
    // 1 to 3; tier 1 without the player's record.
    static int32_t getTier(const TournamentEvent* event);
    static std::string getLocalizedTier(const TournamentEvent* event);
    static std::vector<std::string> getRandomNames(const TournamentEvent& event);
    static std::vector<int32_t> getRandomIds(const TournamentEvent& event);

    // ---- the services' questions ----
    // The ids of the listed events and of the pools' events; nullopt before
    // the first tournament reply (no record counts as stale then).
    static std::optional<std::vector<int32_t>> currentEventIds();
    // Listed, neither closing nor ended, and the player registered for it.
    static bool eventOpenToPlayer(int32_t eventId);
    // The party size of the event's restriction; none without one.
    static std::optional<int32_t> maxParty(const rt::Value& event);

    // ---- battles (MPTournamentManagerBattles.cpp) ----
    static void canBattlePlayer(ReplyCallback callback, int32_t enemyId, int32_t poolId);
    static void chargeAttack(ReplyCallback callback, int32_t enemyId, int32_t poolId);
    static void tournamentBattleVictory(bool victory, ReplyCallback callback, int32_t playerId,
                                        int32_t poolId, int32_t tournamentBattleId, int32_t battleId);
    // The end of a tournament battle: params are [reload, opponent id, pool
    // id, tournament battle id, battle id]; the reply reloads the information.
    static void battleVictoryFromParams(bool victory, const rt::Value& params);
    static void claimRewards(const TournamentPool& pool);
    static void loadRewards();
    static std::shared_ptr<engine::TournamentRewardTag> getRewards(int32_t cup);
    static bool isLosingAny();
    // Null (nullopt) for a negative event id.
    static std::optional<std::vector<PetPtr>> getPartyAsArray(Player& player, int32_t eventId);
    static void addTournamentPlayer(const PlayerPtr& player);
    static PlayerPtr getTournamentPlayer(int32_t id);
    static std::vector<PlayerPtr> getTournamentPlayers(const std::vector<int32_t>& ids);
    // Sets the stakes from a reply entry: v = |parseInt(entry)|, win v, loss −v.
    static void setStakes(const rt::Value& entry);
    // Both stakes as given (tools and tests).
    static void setStakes(int32_t win, int32_t lose) {
        s_WinElo = win;
        s_LoseElo = lose;
    }

    // ---- state ----
    static const std::string& tournamentNamespace() { return s_TournamentNamespace; }
    static const PlayerPtr& player() { return s_Player; }
    static int32_t winElo() { return s_WinElo; }
    static int32_t loseElo() { return s_LoseElo; }
    static const std::map<int32_t, PoolPtr>& currentPools() { return s_CurrentPools; }
    static const std::map<int32_t, EventPtr>& currentTournaments() { return s_CurrentTournaments; }
    // Whether a tournament reply has arrived since start-up (the map is known).
    static bool tournamentsLoaded() { return s_TournamentsLoaded; }
    static int32_t loadCount() { return s_LoadCount; }

    // The open tournaments dialog and its pool elements: they hear of changes
    // while set (the dialog sets them when it opens).
    static void setCurrentDialog(std::weak_ptr<rt::EventDispatcher> dialog,
                                 std::vector<std::weak_ptr<rt::EventDispatcher>> poolElements = {});
    static void setPresenter(Presenter presenter);

    // Back to the state at process start (tests).
    static void reset();

private:
    static constexpr int32_t kRefreshInterval = 7;

    static void dispatchInfoChanged();
    static void dispatchPoolInfoChanged();
    static void onCanBattleReply(const ReplyCallback& callback, const rt::ArrayPtr& reply);
    static void onChargeReply(const ReplyCallback& callback, const rt::ArrayPtr& reply);
    static Presenter& presenter();

    static inline std::string s_TournamentNamespace;
    static inline bool s_Inited = false;
    static inline double s_RefreshTime = 0;
    static inline PlayerPtr s_Player;
    static inline int32_t s_WinElo = 0;
    static inline int32_t s_LoseElo = 0;
    static inline std::map<int32_t, PoolPtr> s_CurrentPools;
    static inline std::map<int32_t, EventPtr> s_CurrentTournaments;
    static inline std::map<int32_t, bool> s_RegisteredEvents;
    static inline std::map<int32_t, PlayerPtr> s_TournamentPlayers;
    static inline std::vector<std::shared_ptr<engine::TournamentRewardTag>> s_RewardTags;
    static inline std::map<int32_t, std::shared_ptr<engine::TournamentRewardTag>> s_RewardHash;
    static inline std::vector<std::shared_ptr<engine::TournamentRestrictionTag>> s_RestrictionTags;
    static inline std::map<int32_t, std::shared_ptr<engine::TournamentRestrictionTag>> s_RestrictionHash;
    static inline Callback s_Callback;
    static inline int32_t s_LoadCount = 0;
    static inline bool s_LatestTournamentSignupPending = false;
    static inline int32_t s_LatestTournamentSignupId = 0;
    static inline uint32_t s_LatestTournamentSignupT = 0;
    static inline bool s_LatestPoolStartPending = false;
    static inline int32_t s_LatestPoolStartId = 0;
    static inline uint32_t s_LatestPoolStartT = 0;
    static inline bool s_TournamentsLoaded = false;
    static inline bool s_AnnouncementListening = false;
    static inline std::weak_ptr<rt::EventDispatcher> s_CurrentDialog;
    static inline std::vector<std::weak_ptr<rt::EventDispatcher>> s_CurrentPoolElements;
};

} // namespace game
