#pragma once

#include "engine/creatures/CombatPlayer.h"
#include "engine/creatures/CreaturePlayer.h"
#include "game/player/PetIndexTable.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace io2 {
class PlayerSaveData;
}
namespace engine {
class IsoVec;
class Monster;
class Pet;
class Tile;
} // namespace engine
namespace engine::vo {
class CostVO;
class GameObjStateVO;
} // namespace engine::vo
namespace game::tracked {
class BuildingAppointmentDataVO;
class BuildingDataVO;
class CrystalDataVO;
class GameplayTipDataVO;
class LevelDataVO;
class TalismanDataVO;
class UnlockDataVO;
} // namespace game::tracked
namespace managers {
class FriendsInfoVO;
class PlayerInfoVO;
} // namespace managers
namespace managers::vo {
class BattleLogRecordVO;
}
namespace game::vo {
using BattleLogRecordVO = managers::vo::BattleLogRecordVO;
using FriendsInfoVO = managers::FriendsInfoVO;
class GameConditionListDataVO;
using PlayerInfoVO = managers::PlayerInfoVO;
} // namespace game::vo
// Used by the buildings topic.
namespace engine {
class TileTag;
}
namespace engine::vo {
class CostVO;
}
namespace io2 {
class ItemSaveData;
}

// ---- forward declarations: queues ----
namespace engine {
class MonsterTag;
class RewardTag;
} // namespace engine
namespace managers::vo {
class EggDataVO;
struct ReferralRewardTag;
} // namespace managers::vo
// ---- end forward declarations: queues ----

// ---- forward declarations: stats ----
namespace io2 {
class EvoItemSaveData;
class ItemRecipeSaveData;
class PlayerStatsSaveData;
class SkillPointSaveData;
class StoreItemSaveData;
class TalismanSaveData;
} // namespace io2
namespace engine {
class LootTag;
class MonsterTag;
} // namespace engine
namespace managers::vo {
class EggDataVO;
}
namespace game::vo {
struct JournalProgressVO;
}
// ---- end forward declarations: stats ----

// ---- forward declarations: competition ----
namespace io2 {
class MPTournamentSaveData;
class ReplayData;
class TournamentSaveData;
} // namespace io2
// ---- end forward declarations: competition ----

// ---- forward declarations: social ----
namespace io2 {
class MPTournamentSaveData;
}
// ---- end forward declarations: social ----

// ---- forward declarations: rewards ----
namespace engine {
class RewardTag;
}
namespace game::vo {
struct UnclaimedRewardVO;
}
// ---- end forward declarations: rewards ----
// ---- forward declarations: campaign ----
namespace io2 {
class CampaignPlanetProgressSaveData;
class PromotionSaveData;
class SpecialEventSaveData;
} // namespace io2
namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class DDLArray;
} // namespace engine
// ---- end forward declarations: campaign ----

namespace game {

class CustomEvent;

// One listener registered on a player through Player::addEventListener, kept
// so that a replacement main player can take it over.
class EventListenerRecordVO {
public:
    EventListenerRecordVO(std::string eventType, gpu2d::events::EventListener functor)
        : m_EventType(std::move(eventType)), m_Functor(std::move(functor)) {}

    std::string m_EventType;
    gpu2d::events::EventListener m_Functor;
};

// The state of one player as this client knows it: the signed-in user (the
// main player, Player::player()) or another player loaded to be shown or
// fought. The main player is also the game's central dispatcher of player
// events. Built only through create (the registry holds shared owners).
//
// One header; the operations are defined in Player<Topic>.cpp files by topic.
// Each topic below keeps its declarations between its own markers.
class Player : public gpu2d::events::EventDispatcher,
               public virtual managers::CreaturePlayer,
               public managers::CombatPlayer {
    // Described (no alias) so the HUD's binding paths can read the player.
    RT_DECLARE_CLASS(Player)
public:
    using PlayerPtr = std::shared_ptr<Player>;
    using PetPtr = std::shared_ptr<engine::Pet>;
    using EventListener = gpu2d::events::EventListener;

    // ================================================================
    // ---- registry, construction, events, clean-up, flags (core) ----
    // ================================================================

    // ---- party ids and limits ----
    static constexpr int32_t kPartyIdDefault = 0;
    static constexpr int32_t kPartyIdAllianceChallenge = 1;
    static constexpr int32_t kPartyIdChallenge = 2;
    static constexpr int32_t kPartyIdTournament = 3;
    static constexpr int32_t kPartyIdCOUNT = 4;
    static constexpr int32_t kMaxPetsInParty = 6;
    static constexpr int32_t kMaxPlayerLevel = 100;
    static constexpr int32_t kMinNameLength = 2;
    static constexpr int32_t kMaxNameLength = 16;
    static constexpr uint32_t kPlayerTypeAdmin = 2;
    static constexpr uint32_t kPlayerTypeMod = 3;
    static constexpr int32_t kMaxAdminCurrency2Amount = 10000;
    static constexpr int32_t kSpecialOfferNone = 0;
    static constexpr int32_t kSpecialOfferLapsedPlayer = 1;
    static constexpr std::string_view kSpecialOfferNoneString = "none";
    static constexpr std::string_view kSpecialOfferLapsedPlayerString = "lapsed player";
    static constexpr int32_t kEncounterSeen = 0;
    static constexpr int32_t kEncounterSeenAndOwn = 1;
    static constexpr int32_t kHabitatPetExcludeNone = 0;
    static constexpr int32_t kHabitatPetExcludeBreeding = 1;
    static constexpr int32_t kHabitatPetExcludeFusion = 2;
    static constexpr int32_t kHabitatPetExcludeCanBreed = 4;
    static constexpr int32_t kFlagUpgradeBuildingsNone = 0;
    static constexpr int32_t kFlagUpgradeBuildingsInstant = 1;
    static constexpr std::string_view TILE_INTERACTION_USE = "use";
    static constexpr int32_t kReferringPlayerIdUnset = -1;
    static constexpr int32_t kReferringPlayerIdWindowOpen = -2;
    static constexpr int32_t kReferringPlayerIdWindowClosed = -3;
    static constexpr int32_t kDefaultHomeLevelId = 244;

    // ---- game variables: ids, names, and the names in id order ----
    static constexpr int32_t kGameVarNone = 0;
    static constexpr int32_t kGameVarCurrency = 1;
    static constexpr int32_t kGameVarCurrency2 = 2;
    static constexpr int32_t kGameVarFood = 3;
    static constexpr int32_t kGameVarNectar = 4;
    static constexpr int32_t kGameVarXp = 5;
    static constexpr int32_t kGameVarFuel = 6;
    static constexpr int32_t kGameVarMetals = 7;
    static constexpr int32_t kGameVarGlowbugs = 8;
    static constexpr int32_t kGameVarBattlePoints = 9;
    static constexpr std::string_view GAME_VAR_CURRENCY = "currency";
    static constexpr std::string_view GAME_VAR_CURRENCY2 = "currency2";
    static constexpr std::string_view GAME_VAR_TOKEN = "token";
    static constexpr std::string_view GAME_VAR_FOOD = "food";
    static constexpr std::string_view GAME_VAR_NECTAR = "nectar";
    static constexpr std::string_view GAME_VAR_XP = "xp";
    static constexpr std::string_view GAME_VAR_FUEL = "fuel";
    static constexpr std::string_view GAME_VAR_METALS = "metals";
    static constexpr std::string_view GAME_VAR_GLOWBUGS = "glowbugs";
    static constexpr std::string_view GAME_VAR_BATTLE_POINTS = "battle points";
    static constexpr std::string_view kGameVarDust = "dust";
    static constexpr std::array<std::string_view, 10> GAME_VAR_TABLE = {
        "currency", "currency2", "token",  "food",     "nectar",
        "xp",       "fuel",      "metals", "glowbugs", "battle points"};

    // ---- event names (each value is its name unless stated) ----
    // data and variables
    static constexpr std::string_view EVENT_PLAYER_DATA_LOADED = "EVENT_PLAYER_DATA_LOADED";
    static constexpr std::string_view EVENT_GAME_VAR_CHANGE = "EVENT_GAME_VAR_CHANGE";
    static constexpr std::string_view EVENT_CURRENCY_CHANGE = "EVENT_CURRENCY_CHANGE";
    static constexpr std::string_view EVENT_CURRENCY2_CHANGE = "EVENT_CURRENCY2_CHANGE";
    static constexpr std::string_view EVENT_NECTAR_CHANGE = "EVENT_NECTAR_CHANGE";
    static constexpr std::string_view EVENT_BATTLE_POINTS_CHANGE = "EVENT_BATTLE_POINTS_CHANGE";
    static constexpr std::string_view EVENT_XP_CHANGE = "EVENT_XP_CHANGE";
    static constexpr std::string_view EVENT_SKILL_POINTS_CHANGE = "EVENT_SKILL_POINTS_CHANGE";
    static constexpr std::string_view kEventDustChange = "kEventDustChange";
    static constexpr std::string_view kEventFuelChange = "EventFuelChange";
    static constexpr std::string_view kEventMedalChange = "kEventMedalChange";
    static constexpr std::string_view EVENT_PLAYER_LEVEL_CHANGE = "EVENT_PLAYER_LEVEL_CHANGE";
    static constexpr std::string_view EVENT_LEVELED_UP = "EVENT_LEVELED_UP";
    static constexpr std::string_view kEventOutOfTokens = "kEventOutOfTokens";
    static constexpr std::string_view kEventOutOfFuel = "kOutOfFuel";
    static constexpr std::string_view kUpgradeCapChange = "kUpgradeCapChange";
    static constexpr std::string_view kUpgradeSpeedChange = "kUpgradeSpeedChange";
    static constexpr std::string_view kUpgradeGiftChange = "kUpgradeGiftChange";
    static constexpr std::string_view kEventAddShieldTime = "kEventAddShieldTime";
    static constexpr std::string_view kEventLunarJacked = "kEventLunarJacked";
    static constexpr std::string_view kEventSpecialOfferChange = "kEventSpecialOfferChange";
    static constexpr std::string_view kEventUsdBought = "kEventUsdBought";
    static constexpr std::string_view kEventRecievedGift = "kEventRecievedGift";
    static constexpr std::string_view kEventGiveGift = "kEventGiveGift";
    // HUD switches
    static constexpr std::string_view EVENT_UPDATE_TOP_HUD = "EVENT_UPDATE_TOP_HUD";
    static constexpr std::string_view EVENT_SHOW_FLEE_BUTTON = "EVENT_SHOW_FLEE_BUTTON";
    static constexpr std::string_view EVENT_SHOW_GAMEPLAY_TIPS = "EVENT_SHOW_GAMEPLAY_TIPS";
    static constexpr std::string_view kEventAutoBattleToggled = "kEventAutoBattleToggled";
    // items and collections
    static constexpr std::string_view EVENT_ADDED_EVO_ITEM = "EVENT_ADDED_EVO_ITEM";
    static constexpr std::string_view EVENT_SUBTRACTED_EVO_ITEM = "EVENT_SUBTRACTED_EVO_ITEM";
    static constexpr std::string_view EVENT_ADDED_LOOT = "EVENT_ADDED_LOOT";
    static constexpr std::string_view kEventGainedBattleRune = "kEventGainedBattleRune";
    static constexpr std::string_view kEventAddedJournalOwnedProgress = "kEventAddedJournalOwnedProgress";
    static constexpr std::string_view kEventEvolveBeast = "kEventEvolveBeast";
    // pets
    static constexpr std::string_view EVENT_NEW_PET = "EVENT_NEW_PET";
    static constexpr std::string_view kPlaceNewPet = "kPlaceNewPet";
    static constexpr std::string_view EVENT_HATCH_PET = "EVENT_HATCH_PET";
    static constexpr std::string_view kEventNewBattleEgg = "kEventNewBattleEgg";
    static constexpr std::string_view EVENT_REMOVE_PET = "EVENT_REMOVE_PET";
    static constexpr std::string_view EVENT_PET_LEVEL_UP = "EVENT_PET_LEVEL_UP";
    static constexpr std::string_view kEventPetXpUp = "kEventPetXpUp";
    static constexpr std::string_view EVENT_SWAP_INVENTORY_CRITTER = "EVENT_SWAP_INVENTORY_CRITTER";
    static constexpr std::string_view kEventPartySizeChanged = "kEventPartySizeChanged";
    static constexpr std::string_view kEventStartBreeding = "kEventStartBreeding";
    static constexpr std::string_view kEventFinishBreeding = "kEventFinishBreeding";
    static constexpr std::string_view kEventFuseBeastsTogether = "kFuseBeastsTogether";
    static constexpr std::string_view kEventFuseCrystalToBeast = "kEventFuseCrystalToBeast";
    static constexpr std::string_view kEventCreateCrystalFromBeast = "kEventCreateCrystalFromBeast";
    // buildings and tiles
    static constexpr std::string_view EVENT_USE_TILE = "EVENT_USE_TILE";
    static constexpr std::string_view EVENT_TILE_PLACED = "EVENT_TILE_PLACED";
    static constexpr std::string_view EVENT_TILE_REMOVED = "EVENT_TILE_REMOVED";
    static constexpr std::string_view EVENT_UPGRADE_TILE = "EVENT_UPGRADE_TILE";
    static constexpr std::string_view EVENT_TILE_INTERACTION = "EVENT_TILE_INTERACTION";
    static constexpr std::string_view EVENT_TILE_SWITCH_ACTIVATED = "EVENT_TILE_SWITCH_ACTIVATED";
    static constexpr std::string_view EVENT_GATE_OPEN = "EVENT_GATE_OPEN";
    static constexpr std::string_view EVENT_PURCHASE_EXPANSION = "EVENT_PURCHASE_EXPANSION";
    static constexpr std::string_view kEventScheduleAppointment = "kEventScheduleAppointment";
    static constexpr std::string_view kEventPreCompleteAppointment = "kEventPreCompleteAppointment";
    static constexpr std::string_view kEventCompleteAppointment = "kEventCompleteAppointment";
    static constexpr std::string_view kEventUpgradeGroup = "kEventUpgradeGroup";
    static constexpr std::string_view kEventBuildingUpgrade = "kEventBuildingUpgrade";
    static constexpr std::string_view kEventCraftLabItem = "kEventCraftLabItem";
    static constexpr std::string_view kEventSellLabItem = "kEventSellLabItem";
    static constexpr std::string_view kEventUseLabItem = "kEventUseLabItem";
    // world
    static constexpr std::string_view EVENT_CHANGE_LEVEL = "EVENT_CHANGE_LEVEL";
    static constexpr std::string_view EVENT_ACTIVE_REGION_CHANGE = "EVENT_ACTIVE_REGION_CHANGE";
    // battles
    static constexpr std::string_view kEventGainBattleStars = "kEventGainBattleStars";
    static constexpr std::string_view kEventWinPvpBattle = "kWinPvpBattle";
    static constexpr std::string_view kEventLosePvpBattle = "kLosePvpBattle";
    static constexpr std::string_view kEventLosePveBattle = "kLosePveBattle";
    static constexpr std::string_view kEventWinAllianceChallenge = "kWinAllianceChallenge";
    static constexpr std::string_view kEventBattleLogUpdateComplete = "kEventBattleLogUpdateComplete";
    // skill points
    static constexpr std::string_view EVENT_SKILLPOINT_COMPLETE = "EVENT_SKILLPOINT_COMPLETE";
    static constexpr std::string_view EVENT_SKILLPOINT_COLLECTED = "EVENT_SKILLPOINT_COLLECTED";
    static constexpr std::string_view kEventViewedSkillPoint = "kEventViewedSkillPoint";
    // tutorials
    static constexpr std::string_view kEventStartTutorial = "kEventStartTutorial";
    static constexpr std::string_view kEventUnstartTutorial = "kEventUnstartTutorial";
    static constexpr std::string_view kEventFinishTutorial = "kEventFinishTutorial";
    // social and services
    static constexpr std::string_view EVENT_ALLIANCE_MESSAGE_UPDATE = "EVENT_ALLIANCE_MESSAGE_UPDATE";
    static constexpr std::string_view EVENT_ALLIANCE_REFRESH_COMPLETE = "EVENT_ALLIANCE_REFRESH_COMPLETE";
    static constexpr std::string_view EVENT_ALLIANCE_LEAVE = "EVENT_ALLIANCE_LEAVE";
    static constexpr std::string_view kEventGlobalChatMessageUpdate = "kEventGlobalChatMessageUpdate";
    static constexpr std::string_view EVENT_SPECIAL_EVENT_REFRESH_COMPLETE =
        "EVENT_SPECIAL_EVENT_REFRESH_COMPLETE";
    static constexpr std::string_view kEventStoreItemStatusChange = "kEventStoreItemStatusChange";

    // ---- registry (static) ----
    // The main player, or null.
    static const PlayerPtr& player();
    static void setPlayer(PlayerPtr player);
    // Every live player, main player included, in order of creation.
    static const std::vector<PlayerPtr>& allInstances();
    // Builds and registers a player from an options object (keys
    // "mainPlayer", "levelEditor", "leaderboardPlayer", "loadBlobData",
    // "playerID"); the constructor's work, which needs a shared owner.
    static PlayerPtr create(const rt::Value& options);
    static void init(const rt::Value& options);
    static bool inited();
    static PlayerPtr createInstance(double id, const rt::Value& data);
    static PlayerPtr getInstance(double id);
    static int32_t getPlayerIndex(double id);
    static void addInstance(const PlayerPtr& player);
    static void removeInstance(const PlayerPtr& player);
    static void purgeNonMainPlayers(const std::vector<double>* keep);
    static void onGameLoadComplete();
    static void onEventStatTracker(gpu2d::events::Event& event);
    // Back to the process's first state (tests).
    static void reset();

    Player();
    ~Player() override;

    bool isMainPlayer() const;
    EventListener addEventListener(std::string_view type, EventListener listener) override;
    void removeEventListener(std::string_view type, const EventListener& listener) override;
    void migratePlayerEventHandlers(Player& old);
    void detach();
    // Removes the player from the registry, releases its handlers, record
    // and pets, and marks it destroyed.
    void cleanup();

    // Listens to the server-time ticks: updateRechargables on the one-second
    // timer, testVipEligibilityEvent on the five-second one, both held weakly
    // (a dead player is skipped). Migration and the session controller call it;
    // detach and cleanup undo it.
    void registerTimerListeners();
    void unregisterTimerListeners();

    // ---- class state (reset() restores it) ----
    // The once-only part of onGameLoadComplete has run.
    static inline bool s_OnGameLoadComplete = false;
    // The two statistics listeners are installed on the main player.
    static inline bool s_StatEventEventListenersInstalled = false;

    // ---- flags and options ----
    // The top bar's counters; each setter dispatches "EVENT_UPDATE_TOP_HUD",
    // also when the value does not change.
    bool shouldShowCoins() const { return m_ShouldShowCoins; }
    void setShouldShowCoins(bool value);
    bool shouldShowStarGems() const { return m_ShouldShowStarGems; }
    void setShouldShowStarGems(bool value);
    bool shouldShowXP() const { return m_ShouldShowXP; }
    void setShouldShowXP(bool value);
    bool shouldShowGlowbugs() const { return m_ShouldShowGlowbugs; }
    void setShouldShowGlowbugs(bool value);
    // Dispatch "EVENT_SHOW_FLEE_BUTTON" and "EVENT_SHOW_GAMEPLAY_TIPS".
    bool showFleeButton() const { return m_ShowFleeButton; }
    void setShowFleeButton(bool value);
    bool showGameplayTips() const { return m_ShowGameplayTips; }
    void setShowGameplayTips(bool value);
    // True also turns every HUD switch on for the main player (skipOnboarding).
    bool skipAllOnboarding() const { return m_SkipAllOnboarding; }
    void setSkipAllOnboarding(bool value);
    // Sets the four counters, the flee button and the tips on the main player.
    void skipOnboarding();
    // Read only: always the stored 2; setting has no effect.
    int32_t gender() const { return m_Gender; }
    void setGender(int32_t value);
    double totalPetValue() const { return m_TotalPetValue; }
    // Stores max(value, 0).
    void setTotalPetValue(double value);
    int32_t battleCnt() const { return m_BattleCnt; }
    void setBattleCnt(int32_t value);
    // The sound options of the player's record (false without a record); the
    // main player's also switch the sound system.
    bool getMutedSound() const;
    bool getMutedMusic() const;
    void setMutedSound(bool muted);
    // Unmuting also starts the level music when none is playing and the
    // player's data is loaded.
    void setMutedMusic(bool muted);
    // Offers the daily bonus when the last one is 23 hours or more away
    // (either way) from the server time; the record's counts stay as they are.
    void handleDailyEvent();
    // The default party's pets to the log, one line each.
    void tracePartyStats();

    // ---- interfaces of the battle and creature rules ----
    const std::vector<PetPtr>& pets() const override { return m_Pets; }
    int32_t level() const override { return getLevel(); }
    int32_t getNumPetsInParty(int32_t party) const override;
    PetPtr getPartyPetByPartyIndex(int32_t index, int32_t party) const override;
    double getOpponentDamageReductionByType(int32_t attackType) const override;

    // ---- end core ----

    // ================================================================
    // ---- server fields, admin actions, offers, player name (server) ----
    // ================================================================

    // Writes one player field on the server (sent with the next send of the queue).
    void setServerField(std::string_view name, const rt::Value& value);
    void setServerFieldCallback(const rt::ArrayPtr& reply);
    // Asks the server when this player was last active (m_LastActiveSTS).
    void updateLastActive();
    void updateLastActiveHandler(const rt::ArrayPtr& reply);
    // Makes sure the glow-bug colour is 0..4 and writes it on the server.
    void assignGlowbugColor();
    void setPlanetPos(double x, double y, double z);
    // Records the level the main player is on; the record written is this player's.
    void setActivePlanet(int32_t id);
    void updateTimeStats(double seconds);
    bool isAdmin() const;
    bool isMod() const;
    int32_t getTotalLogins() const;
    int32_t getDaysPlayed() const;
    int32_t getConsecutiveDaysPlayed() const;
    bool getFirstSession() const;
    uint32_t getLastTransactionSts() const;
    // The recorded spending total (0 without a statistics record).
    double getUsdBought() const;
    // A real-money purchase the server accepted: its total in dollars into the
    // statistics record, its stamp into the purchase record, then
    // "kEventUsdBought".
    void recordStorePurchase(double usdBought, uint32_t lastTransactionSts);
    // The five-second tick of the VIP promotion: tells the store whether it is under way.
    void testVipEligibilityEvent(rt::Event& event);
    uint32_t getRegularNextSts() const;
    uint32_t getRegularStartSts() const;
    int32_t getRegularPromotionId() const;
    void setRegularNextSts(uint32_t sts);
    void setRegularStartSts(uint32_t sts);
    void setRegularPromotionId(int32_t id);
    // Asks the server for the special offers the player holds.
    void requestSpecialOffers();
    void getSpecialOffersCallback(const rt::ArrayPtr& reply);
    bool hasSpecialOffer(uint32_t id) const;
    // Asks the server to rename the main player; the callback runs on success only.
    void setPlayerName(const std::string& name, std::function<void()> callback);
    void onSetPlayerNameComplete(const std::function<void()>& callback, const rt::ArrayPtr& reply);
    std::string getPlayerName() const;

    // Asks the server for the pending admin actions (once, by init).
    static void refreshAdminActions();
    static void receiveAdminActions(const rt::ArrayPtr& reply);
    // Applies the pending admin actions and acknowledges them (every frame of play).
    static void applyAdminActions();
    // The admin actions received and not yet applied (a list of plain objects).
    static const rt::ArrayPtr& pendingCrmActions();
    // The gift service's list of gifts to claim (null: none).
    static void onLoadGiftsToClaimCountCalculated(const rt::ArrayPtr& gifts);
    static int32_t getGiftsToRecieveCount();
    // Back to no pending actions (tests; Player::reset).
    static void resetServerStatics();

    // ---- end server ----

    // ================================================================
    // ---- loading, save-data upgrades, first-time data, job reconciliation (load) ----
    // ================================================================

    // ---- loading from save data ----
    // The completion of the transport's load (also called directly by the
    // recovery of lost player data): rebuilds the runtime tables from the
    // save record, reconciles pets with building jobs, sets up a new player
    // and dispatches EVENT_PLAYER_DATA_LOADED. A destroyed player is not loaded.
    void loadPlayerHandler();
    // Remembers the level now loaded as the one to return to.
    void setPrevLevelData();
    // Returns to the remembered level; false when there is none (or unknown).
    bool loadPrevLevel();

    // ---- save-data upgrades and first-time data ----
    // Registers the upgrades of old saved data with the save registry; once.
    static void registerSaveDataUpgrades();
    static void updatePromotionSaveDataFrom1To2(rt::Object& data);
    // The one-time set-up of the session's own new player; runs on every load.
    void initFirstTimePlayerData();
    bool getFirstTimePlayer() const;
    // Opens the first-pet dialog when the main player has no pets.
    static void checkForNoPets();
    // Detaches the main player from its saved state and timers before a reload.
    static void reloadSaveData();
    // Hands the saved reward gifts to the gift list, newest first.
    void populateRewardGifts();

    // ---- end load ----

    // ================================================================
    // ---- game variables, currencies, fuel, level and xp, perks (vars) ----
    // ================================================================

    // Names and ids the game-variable table adds to the ones above.
    static constexpr std::string_view GAME_VAR_NONE = "";
    // Upgrade levels of fuel's cap and refill speed stop here.
    static constexpr int32_t kMaxFuelUpgradeLevel = 5;
    // Experience needed to leave level 100 (no level follows).
    static constexpr int32_t kXpDeltaPastMaxLevel = 2147483647;

    // Pick-up effects, fixed by init (initGameVarEffects): a soft-currency
    // gain above s_BigLunarEffectValue plays the big sound.
    static inline int32_t s_BigLunarEffectValue = 0;
    static inline int32_t s_BigLunarSoundId = -1;
    static inline int32_t s_SmallLunarSoundId = -1;
    static inline int32_t s_Currency2SoundId = -1;
    // Reads the big-gain threshold and the three sound ids (called by init).
    static void initGameVarEffects();

    // ---- game variables by name or cost type ----
    // The one road for a change: needs a source (else -1 and nothing
    // happens); for the main player records the statistics event, plays the
    // pick-up sound and announces EVENT_GAME_VAR_CHANGE. Returns the value
    // before plus amount, unclamped. Details: "item_id", "item_quantity",
    // "loot_id", "loot_quantity", "recipe_id", "recipe_quality", "sale_pct".
    int32_t adjustGameVar(std::string_view name, int32_t amount, std::string_view source,
                          const rt::Value& details = rt::Value::null());
    // Cost types 1, 2, 6, 8, 11, 12 map to their variables; others give -1.
    int32_t adjustGameVarByCostType(uint32_t costType, int32_t amount, std::string_view source,
                                    const rt::Value& details = rt::Value::null());
    int32_t adjustCurrencyByType(std::string_view name, int32_t amount, std::string_view source);
    // Through the variable's setter (floor, cap, event); unknown names are ignored.
    void setGameVar(std::string_view name, int32_t value, const rt::Value& details = rt::Value::null());
    // Fuel truncated; -1 for a name not held ("metals", "glowbugs", others).
    int32_t getGameVar(std::string_view name, bool flag = false) const;
    int32_t getGameVarByCostType(uint32_t costType) const;
    int32_t getCurrencyByType(std::string_view name) const;
    int32_t getCurrencyByCostType(uint32_t costType) const;
    bool hasEnoughGameVar(std::string_view name, int32_t amount) const;
    bool hasEnoughCurrency(std::string_view name, int32_t amount) const;
    // The localised display name; nullopt for names without one.
    std::optional<std::string> getGameVarName(std::string_view name) const;
    void doGameVarChangeEffects(std::string_view name, int32_t amount);
    void registerTileInteraction(const std::shared_ptr<engine::Tile>& tile, std::string_view interaction);

    // ---- upkeep ----
    // The one-second tick: ends a passed fuel-speed upgrade (keeping the fuel
    // gained so far), then refreshes the saved last-play time.
    void updateRechargables();
    // Announces EventFuelChange when the whole fuel or its cap changed.
    void updateRechargablesDisplay();
    // Per frame while playing: the display, then the out-of-fuel warning,
    // once per paid battle.
    void update();
    void updateLastPlayTime();
    double calcPartyPetValue(int32_t partyId) const;
    void setHighestSectorVisited(int32_t value);
    void setCurrentDungeonID(int32_t value);

    // ---- currencies and counters ----
    int32_t currency() const;
    void setCurrency(int32_t value);
    int32_t getCurrency2() const;
    void setCurrency2(int32_t value);
    int32_t getDust() const;
    void setDust(int32_t value);
    int32_t nectar() const;
    void setNectar(int32_t value);
    int32_t food() const;
    void setFood(int32_t value);
    int32_t skillPoints() const;
    void setSkillPoints(int32_t value);
    int32_t battlePoints() const;
    void setBattlePoints(int32_t value);
    int32_t livePvpWins() const;
    void setLivePvpWins(int32_t value);
    // 0 without a save record.
    int32_t getChallengeTokens() const;
    // No floor; 0 tells the main player kEventOutOfTokens.
    void setChallengeTokens(int32_t value);
    static constexpr int32_t getMaxChallengeToken() { return 2147483647; }
    // Caps; 0 or less means none.
    int32_t getMaxCurrency() const;
    int32_t getMaxDust() const;
    // Both answer for the main player, whichever player is asked.
    bool hasMaxCurrency() const;
    bool hasMaxDust() const;
    // Star-gem totals of the statistics record.
    void setTotalCurrency2Earned(int32_t value);
    void incTotalCurrency2Earned(int32_t value);
    void incTotalCurrency2Crm(int32_t value);
    void setTotalCurrency2Spent(int32_t value);
    void incTotalCurrency2Spent(int32_t value);
    int32_t getTotalCurrency2Bought() const;
    void incTotalCurrency2Bought(int32_t value);
    // Star gems spent while the first tutorials run.
    void addTutorialStargems(int32_t count);
    // Medals stay at 0 or above; announces kEventMedalChange.
    void adjustMedals(int32_t change);
    void setPvpMedalRisk(int32_t value);

    // ---- fuel and challenge fuel ----
    double getMaxFuel() const;
    double getFuelReplenishRatePerSecond() const;
    // The stored fuel plus what refilled since it was stored, at most the cap.
    double getFuel() const;
    int32_t getFuelInt() const;
    // Clamps to 0 ... cap and restarts the refill from now.
    void setFuel(double value);
    int32_t getFuelCapUpgrade() const;
    int32_t getFuelSpeedUpgrade() const;
    // Levels never fall and stop at 5.
    void setFuelCapUpgrade(int32_t level);
    // A duration of 0 has no end.
    void setFuelSpeedUpgrade(int32_t level, int32_t durationSeconds);
    int32_t getGameVarCapUpgrade(int32_t gameVar) const;
    int32_t getGameVarSpeedUpgrade(int32_t gameVar) const;
    double getChallengeFuelMax() const;
    double getChallengeFuel() const;
    int32_t getChallengeFuelInt() const;
    void consumeChallengeFuel(double amount);
    void addChallengeFuel(double amount);
    void initializeChallengeFuel(double stamp);
    // Seconds counted from the stored stamp; NaN: until full.
    double getChallengeFuelRegenTimeRemaining(double target) const;

    // ---- level and experience ----
    int32_t getLevel() const;
    // At most 100.
    void setLevel(int32_t value);
    int32_t getXpTowardNextLevel() const;
    // Total experience: the level's start plus the amount toward the next.
    int32_t getXp() const;
    int32_t getXPToGoBeforeLevelingUp() const;
    int32_t incXP(int32_t amount, std::string_view source, const rt::Value& data = rt::Value::null());
    // Below the current level's start: logged and ignored.
    void setXp(int32_t total);
    // Applies the experience multiplier to the gain and crosses as many
    // levels as it covers.
    void setXpTowardNextLevel(int32_t value);
    // One level up: coins, fuel refill, statistics, screens, sound.
    void incLevel(double gain);
    static int32_t calcXpForLevel(int32_t level);
    static int32_t calcXpDeltaForLevel(int32_t level);
    int32_t calcXpForCurrentLevel() const;

    // ---- perks: no perk source feeds them, so each answers its neutral value
    // within its bound, whatever it is asked about ----
    double getPetStatMultiplier(int32_t, const engine::Monster*) const { return perkAtMost(1.0, 1.25); }
    double getPetStatIncrease(int32_t, const engine::Monster*) const { return 0; }
    double getMonsterAwarenessReductionMultiplier(const engine::Monster*) const { return 1.0; }
    double getMoveSpeedMultiplier() const { return perkAtMost(1.0, 1.5); }
    double getPetDamageIncreaseByType(const engine::Monster*) const { return perkAtMost(1.0, 1.3); }
    double getPetXpMultipler(const engine::Monster*) const { return perkAtMost(1.0, 1.5); }
    // Virtual: the one perk a test drives above neutral (the level-up arithmetic).
    virtual double getXpMultipler() const;
    double getLootRarityMultipler() const { return 1.0; }
    double getLootCountMultipler() const { return 1.0; }
    double getBuildingSpeedupMultipler(std::string_view) const { return perkAtMost(1.0, 2.0); }
    int32_t getStarmapFuelCostReduction() const { return static_cast<int32_t>(perkAtMost(0, 25)); }
    int32_t getFuelCostReduction() const { return static_cast<int32_t>(perkAtMost(0, 25)); }
    int32_t getStaminaItemMultiplier() const { return static_cast<int32_t>(perkAtMost(1, 1.5)); }
    int32_t getHealItemMultiplier() const { return static_cast<int32_t>(perkAtMost(1, 1.5)); }
    double getTilePerkMultiplier(const engine::Tile*, std::string_view, std::string_view) const {
        return 1.0;
    }
    bool getStatusEffectImmunity(int32_t) const { return false; }
    double getInvestmentIncrease(std::string_view) const { return 0; }
    double getInvestmentMultipler() const { return 1.0; }

    // ---- costs and battle fuel ----
    // New cost objects, in order, with the fuel-cost reduction applied.
    std::vector<std::shared_ptr<engine::vo::CostVO>>
    getPerkAdjustedCosts(const std::vector<std::shared_ptr<engine::vo::CostVO>>& costs) const;
    // -1 outside a campaign planet.
    int32_t getFuelCampaignCost() const;
    int32_t getPvpSearchCost() const;
    int32_t getPvpBattleCost() const;
    bool canPvpBattle() const;
    bool canPayFuel(int32_t cost) const;
    bool payFuel(int32_t cost, std::string_view source);
    bool paySearchBattle(int32_t cost);
    // Remembers the cost even when the fuel is short.
    bool payBattleCosts(int32_t cost);
    void refundBattleCosts(int32_t cost);

    // ---- end vars ----

    // ================================================================
    // ---- buildings, tiles, item upgrades, building pets (buildings) ----
    // ================================================================

    // The player's tiles, buildings and their records. Lists that may match
    // nothing are nullopt then (never an empty list).
    using BuildingTileList = std::optional<std::vector<std::shared_ptr<engine::Tile>>>;
    using BuildingAppointmentList =
        std::optional<std::vector<std::shared_ptr<tracked::BuildingAppointmentDataVO>>>;
    using BuildingPetList = std::optional<std::vector<PetPtr>>;
    using BuildingCostList = std::optional<std::vector<std::shared_ptr<engine::vo::CostVO>>>;

    // -- tiles: tag, position and the save record are required (rt::Error) --
    // A new tile of the definition at the position: recorded, shown, managed.
    std::shared_ptr<engine::Tile> addNewTile(const std::shared_ptr<engine::TileTag>& tag,
                                             const std::shared_ptr<engine::IsoVec>& position);
    // The tile and its save record, appended to buildTable (also the level
    // loader's way to create a level-defined player tile).
    std::shared_ptr<engine::Tile> newBuildTableTile(const std::shared_ptr<engine::TileTag>& tag, int32_t luid,
                                                    const std::shared_ptr<engine::IsoVec>& position);
    // Takes a tile off the home world and forgets it.
    void deleteTile(const std::shared_ptr<engine::Tile>& tile);
    // Forgets the tile's save record and building data; records a removed
    // level-defined tile; the tile leaves buildTable.
    void deleteBuildTableTile(const std::shared_ptr<engine::Tile>& tile);
    int32_t getTileCount(int32_t tagId) const;
    // The building tiles, of one building type when type is given.
    BuildingTileList getBuildingTiles(std::optional<std::string_view> type) const;

    // -- tile groups --
    BuildingTileList getGroupedTiles(int32_t group) const;
    int32_t getGroupedTileCount(int32_t group) const;
    int32_t getGroupConstructionCompleteCount(int32_t group) const;
    // The most advanced definition among the group's tiles; null without tiles.
    std::shared_ptr<engine::TileTag> getHighestGroupUpgrade(int32_t group) const;
    void upgradeGroup(const std::shared_ptr<engine::TileTag>& tag);
    void upgradeGroupedTiles(int32_t group);

    // -- tiles the home level's own definition gives the player --
    void setBuildTableTileLuids(const std::vector<int32_t>& luids);
    bool isTileFromLevelDef(const engine::Tile& tile) const;
    // True when the player removed that level-defined tile (home world only).
    bool shouldIgnoreTileFromLevelDef(int32_t luid) const;

    // -- building records, identified by (luid, level) --
    std::shared_ptr<tracked::BuildingDataVO> createBuildingData(int32_t luid, int32_t level);
    std::shared_ptr<tracked::BuildingDataVO> getBuildingData(int32_t luid, int32_t level) const;
    void destroyBuildingData(int32_t luid);

    // -- building queries and upgrades, by building type --
    void upgradeBuildings(std::string_view type, int32_t level, uint32_t flags);
    BuildingCostList getCostsForBuildingsToUpgrade(std::string_view type, int32_t level) const;
    std::shared_ptr<engine::Tile> getBuildingAtUpgrade(std::string_view type, int32_t upgrade) const;
    bool hasBuildingAtUpgrade(std::string_view type, int32_t upgrade) const;
    std::shared_ptr<engine::Tile> getBuildingToUpgrade(std::string_view type, int32_t level) const;
    bool hasBuildingToUpgrade(std::string_view type, int32_t level) const;
    bool hasBuildingUpgradeAlready(std::string_view type, int32_t level, bool countScheduled) const;
    BuildingAppointmentList getAllAppointmentDataByBuildingType(std::string_view type) const;
    BuildingAppointmentList getAllBattleItems() const;
    std::shared_ptr<tracked::BuildingAppointmentDataVO> getFreeCrystalizerAppointment() const;
    std::shared_ptr<engine::Tile> getCosmicForge() const;
    int32_t getCosmicForgeUpgrade() const;
    // The space-ship upgrade level; 0 without a space ship.
    int32_t getShipUpgrade() const;

    // -- item upgrades --
    std::shared_ptr<io2::ItemSaveData> getItemUpgradeData(int32_t lootId) const;
    // Raises an existing record (never lowers it) or creates one.
    std::shared_ptr<io2::ItemSaveData> createItemUpgradeData(int32_t lootId, int32_t level);
    // Gives each item of a laboratory's definition a record.
    void checkTileItemUpgradeDatas(int32_t tileId);

    // -- levels --
    // Forgets the player's runtime data for one level.
    void resetLevel(int32_t levelId);
    // Never implemented: throws rt::Error "stub".
    bool isInRect(int32_t rectId) const;
    void resetLevelTable();
    int32_t getCurBattleAreaID() const;

    // -- pets of buildings (flags: kHabitatPetExclude...) --
    BuildingPetList getBuildingPets(std::string_view type, int32_t flags) const;
    BuildingPetList getHabitatPets(int32_t flags) const;
    BuildingPetList getCryoPets(int32_t flags) const;
    BuildingPetList getHabitatAndCryoPets(int32_t flags) const;
    int32_t getHabitatEarnRate() const;
    // Fills every building's harvest to the percentage as of the server time
    // timestamp (-1: now).
    void setHabitatPercent(double percent, int32_t timestamp = -1);

    // -- spaceship --
    int32_t getTotalSpaceShipSize(int32_t upgradeLevel) const;
    // The room the party's pets take.
    int32_t getCurrentSpaceShipSize(int32_t partyId) const;
    void setSpaceshipLevel(int32_t level);
    int32_t getSpaceshipLevel() const;

    // -- build table --
    bool inBuildTable(const std::shared_ptr<engine::Tile>& tile) const;
    int32_t buildTableCount(int32_t tileTagId) const;
    int32_t constructionCompleteCount(int32_t tileTagId) const;
    // Looks in the main player's buildTable, whichever player it is called on.
    std::shared_ptr<engine::Tile> getTileFromBuildTable(int32_t luid) const;
    // True when the tile was in buildTable; its building data and saved
    // record go in any case.
    bool removeTileFromBuildTable(const std::shared_ptr<engine::Tile>& tile);

    // -- shield (server seconds) --
    int32_t getShieldEndTime() const;
    bool hasShield() const;
    // Extends a running shield, or starts one from now.
    void addShieldTime(int32_t seconds);
    void clearShieldTime();

    // ---- end buildings ----

    // ================================================================
    // ---- statistics counters, collections, bestiary (stats) ----
    // ================================================================

    // ---- battle styles of the battle scene ----
    static constexpr int32_t kBattleStyleNormal = 0;
    static constexpr int32_t kBattleStyleAuto = 1;
    static constexpr int32_t kBattleStyleTotalControl = 2;
    static constexpr int32_t kBattleStyleCOUNT = 3;

    // ---- statistics counters ----
    // The counter plus amount, held within int32: a counter at a limit stays
    // there (logged once per counter name) instead of wrapping.
    static int32_t addToCounter(int32_t value, int64_t amount, std::string_view name);
    static int32_t incrementCounter(int32_t value, std::string_view name) {
        return addToCounter(value, 1, name);
    }
    // Rarity orders are 0 (common) to 5 (legendary); readers taking an order
    // return the sum of the whole table for -1. Counter events go to the
    // main player whichever player changes.
    void increaseFusionCount();
    int32_t getTotalFuses() const;
    void increasePvpWinsCount();
    void setPvpWinsCount(int32_t count);
    int32_t getTotalPvpBattlesWon() const;
    void increasePvpLoseCount();
    int32_t getTotalPvpBattlesLost() const;
    void increaseChallengeWinsCount();
    int32_t getTotalChallengeBattlesWon() const;
    void increaseCreateCrystalCount(const std::shared_ptr<tracked::CrystalDataVO>& crystal,
                                    int32_t rarityOrder);
    int32_t getTotalCrystalsCreated(int32_t rarityOrder) const;
    // Counted at the rarity order of the pet that received the crystal.
    void increaseFuseCrystalCount(const PetPtr& pet);
    int32_t getTotalCrystalsUsed(int32_t rarityOrder) const;
    void increaseTotalCrystalsFromMaxBeast(int32_t rarityOrder);
    int32_t getTotalMaxLevelBeastCrystallized(int32_t rarityOrder) const;
    void addToTotalPetsReachedMaxLevel(int32_t rarityOrder);
    int32_t getTotalPetsReachedMaxLevel(int32_t rarityOrder) const;
    // A hatch of the definition's rarity; also raises the highest rarity hatched.
    void increaseIncubationCount(const std::shared_ptr<engine::MonsterTag>& definition);
    // 0 for an unknown rarity name.
    int32_t getHatchCountByRarity(std::string_view rarityName) const;
    int32_t getTotalHatchCount() const;
    // Never lowers it; nothing without a save record.
    void updateHighestRarityHatched(int32_t rarityOrder);
    // 0 without a save record.
    int32_t getHighestRarityHatched() const;
    // A breeding of the egg's monster's element.
    void increaseBreedCount(const std::shared_ptr<managers::vo::EggDataVO>& egg);
    // 0 for an unknown element name.
    int32_t getBreedCountByElement(std::string_view elementName) const;
    int32_t getTotalBreedCount() const;
    void increaseBreedCountByRarity(int32_t rarityOrder);
    int32_t getBreedCountByRarity(int32_t rarityOrder) const;
    // Counts a rune loot won in battle (other loot changes nothing); a rune
    // whose rarity or element has no entry (legendary included) is logged
    // and not counted.
    void increaseSeenBattleRune(const std::shared_ptr<engine::LootTag>& loot);
    // 0 when the rarity or the element has no entry.
    int32_t getSeenBattleRuneCountByRarityAndElement(int32_t rarityId, int32_t elementId) const;
    // 0 for null loot.
    int32_t getSeenBattleRuneCountByLootItem(const std::shared_ptr<engine::LootTag>& loot) const;
    void addLunarJackedToTotal(double amount);
    double getTotalLunarJacked() const;
    void nukeTotalLunarJacked();
    // One more daily bonus, given now.
    void increaseDailyBonusCount();
    void setLastDailyBonusGiven(int32_t time);
    void setTutorialIndex(int32_t index);
    int32_t getTutorialIndex() const;
    void setTutorialId(int32_t id);
    int32_t getTutorialId() const;
    void setTutorialLastId(int32_t id);
    int32_t getTutorialLastId() const;
    // Bit n: the tutorial dialog numbered n was viewed.
    void setTutorialDialogs(uint32_t dialogs);
    uint32_t getTutorialDialogs() const;
    // Gives the tally back, then restarts the star-gem totals from the balance.
    void returnTutorialStargems();
    // Replaces the whole set.
    void setAdvanceTipsFlag(uint32_t flags);

    // ---- elements seen in breeding ----
    // The element's bit: "aquatic" 1, "flame" 2, "flora" 4, "lightning" 8,
    // "snow" 16, "terra" 32; -1 for any other name.
    static int32_t elementNameToPositionInSeenBreedingList(std::string_view elementName);
    // The entry of an unordered pair of parent elements: 6 x the lower
    // position + the higher; -1 when either has no position among the six.
    static int32_t getElementsPositionInSeenBreedingList(int32_t elementIdOne, int32_t elementIdTwo);
    // The offspring element bits seen for the pair; 0 for a pair without an entry.
    int32_t getElementsSeenInBreeding(int32_t elementIdOne, int32_t elementIdTwo) const;
    // Sets the offspring's bit in the pair's entry; a pair without an entry
    // or an offspring element without a bit records nothing.
    void markElementAsSeenInBreeding(int32_t offspringElementId, int32_t parentElementIdOne,
                                     int32_t parentElementIdTwo);

    // ---- collections: store items ----
    // Null when there is none.
    std::shared_ptr<io2::StoreItemSaveData> getStoreItemData(int32_t storeItemId) const;
    // The existing record, else a new one at state 0.
    std::shared_ptr<io2::StoreItemSaveData> addStoreItemData(int32_t storeItemId);
    // The store items of the player's records that unlock at the level, once
    // per record; empty when none does.
    std::vector<rt::ObjectPtr> getStoreItemsByLevel(int32_t level) const;
    int32_t getUnlockedAndUnseenStoreItems() const;

    // ---- collections: talismans ----
    // m_Talismans itself (sorting it sorts the player's).
    std::vector<std::shared_ptr<tracked::TalismanDataVO>>& getTalismansList();
    // Null when no talisman has that index.
    std::shared_ptr<tracked::TalismanDataVO> getTalismanByIndex(int32_t index) const;
    // Hands out 0, 1, 2...; the record keeps the next one. -1 once the
    // indices are used up (the counter never wraps).
    int32_t getNextTalismanIndex();
    // A new record appended to the player's talismans, with the next index;
    // null (nothing made) once the indices are used up.
    std::shared_ptr<io2::TalismanSaveData> addNewTalismanData();
    // Appends a talisman not yet listed and has the main player's list re-sorted.
    void addTalismanData(const std::shared_ptr<tracked::TalismanDataVO>& talisman);
    // Drops the talisman and destroys its record.
    void deleteTalismanDataByData(const std::shared_ptr<tracked::TalismanDataVO>& talisman);
    // Drops talismans by index and destroys their records. When the player's
    // saved talismans hold a record of that index that no listed talisman
    // wraps (one the loader rejected), that record alone is removed from the
    // saved list and destroyed, and listed talismans sharing its index stay.
    // Otherwise every listed talisman of that index goes, with its record.
    // So the loader, walking the saved list in order, calls this for a
    // rejected record and then examines the same position again (the next
    // record moved into it). Another player's records are read-only: the
    // removal stays in memory.
    void deleteTalismanDataByIndex(int32_t index);

    // ---- collections: item recipes and skill points (achievements) ----
    std::shared_ptr<io2::ItemRecipeSaveData> getItemRecipeProgress(int32_t recipeId) const;
    // Creates the record at state 1 unless there is one.
    void addItemRecipeProgress(int32_t recipeId);
    void deleteItemRecipeProgress(int32_t recipeId);
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t skillPointId) const;
    // Creates the record at state 0 unless there is one.
    void addSkillPointProgress(int32_t skillPointId);
    void deleteSkillPointProgress(int32_t skillPointId);
    // Destroys every skill point record of the main player.
    void nukeSkillPointProgress();
    // Counts of this player's records by the main player's status of each.
    int32_t getCompletedAndCollectedAchievementsCount() const;
    int32_t getCompleteAchievementsCount() const;
    int32_t getRecentlyUnlockedAchievements() const;
    int32_t getUnlockedAndCompleteAchievements() const;

    // ---- collections: battle style, advance tips, evolution items ----
    int32_t getBattleStyle() const;
    // Announces a change ("kEventAutoBattleToggled"); the same style does nothing.
    void setBattleStyle(int32_t style);
    // Normal, auto, total control (skipped until unlocked), normal...
    void toggleBattleStyle();
    bool getAutoBattleToggle() const;
    void updateAutoBattleToggle(bool flag);
    // On the main player: true when one of the bits was seen; otherwise
    // marks them seen and returns false.
    bool hasSeenAdvanceTip(uint32_t tipBits);
    // Null when there is none and create is false.
    std::shared_ptr<io2::EvoItemSaveData> getEvoItem(int32_t itemId, bool create);
    // 0 without a record (none is created).
    int32_t getEvoItemCount(int32_t itemId);
    void incEvoItemCount(int32_t itemId, int32_t amount);
    // Never below 0.
    void decEvoItemCount(int32_t itemId, int32_t amount);

    // ---- bestiary ----
    // Encounter keys: monster id in the low 29 bits, evolution stage above.
    // Key 0 (monster 0 at stage 0) cannot be told from a free slot: it is
    // logged and never recorded.
    void setMonsterEncounterDataSeen(int32_t monsterId, int32_t evolutionStage);
    // Seen and owned; announced on the main player (and as an evolution
    // above stage 0).
    void setMonsterEncounterDataOwned(int32_t monsterId, int32_t evolutionStage);
    // state: kEncounterSeen or kEncounterSeenAndOwn.
    void setMonsterEncounterData(int32_t key, uint32_t state);
    // The first free slot takes the key; a new record when all are taken.
    void addMonsterEncounterData(int32_t key);
    void resetMonsterEncounterData();
    bool hasSeenMonsterByIdAndEvolution(int32_t monsterId, int32_t evolutionStage) const;
    bool hasOwnedMonsterByIdAndEvolution(int32_t monsterId, int32_t evolutionStage) const;
    // At any evolution stage.
    bool hasSeenMonsterId(int32_t monsterId) const;
    bool hasOwnedMonsterById(int32_t monsterId) const;
    // Owned journal entries of the catalogue's definitions, of how many; an
    // empty name does not filter. Per evolution, each entry of a
    // definition's evolution list counts.
    vo::JournalProgressVO getBeastJournalProgress(std::string_view rarityName, std::string_view elementName,
                                                  bool perEvolution) const;

    // ---- end stats ----

    // ================================================================
    // ---- pets and parties (pets) ----
    // ================================================================

    // ---- pet indices (a pet of the main player takes its index when built) ----
    // The next pet index, which becomes the highest; -1 while no save record
    // is attached or once the indices are used up (nothing stored then).
    int32_t newPetIndex() override;
    // Raises the record's highest pet index to index; never lowers it.
    void updateMaxPetIndex(int32_t index) override;
    // The highest pet index handed out so far; -1 without a save record.
    int32_t getMaxPetIndex() const;

    // ---- creating, deleting and selling pets ----
    // A pet of this player made from the monster's definition and level
    // only (a new record in the save record's pets); announces
    // EVENT_NEW_PET on the main player. The name and options are not used.
    PetPtr newPet(const engine::Monster& monster, std::string_view name, const rt::Value& options);
    // newPet of a template monster of that definition and level; null (and
    // nothing made) for an unknown definition.
    PetPtr newPetById(int32_t monsterId, int32_t level, const rt::Value& monsterOptions,
                      std::string_view name, const rt::Value& options);
    // newPetById, then the pet is placed at the position's x and y on the
    // home playfield when that is shown (position may be null: not placed).
    void addPetFromLoot(int32_t monsterId, int32_t level, const engine::IsoVec* position);
    // Developer command: newPetById, homes for homeless pets, and the pet
    // into the fifth slot of the main player's default party.
    PetPtr debugNewPetById(int32_t monsterId, int32_t level, const rt::Value& monsterOptions,
                           std::string_view name, const rt::Value& options);
    // Removes one of this player's pets and what refers to it (cached art,
    // party slots, building jobs when this player's level is shown, its
    // talisman, its record); announces EVENT_REMOVE_PET. False, with no
    // change, for a pet that is not this player's.
    bool deletePet(const PetPtr& pet);
    // Deletes the pet from the main player, then pays the main player the
    // rarity's sell price and one rune of the pet's element and rarity.
    // False, with nothing paid, when the pet is not the main player's.
    bool sellPet(const PetPtr& pet);

    // ---- what a pet asks of its owner (the creature rules' interface; the
    // others it asks are the members of the same names) ----
    // A CustomEvent of that type on this player, the pet index as its id.
    void dispatchPetEvent(std::string_view type, int32_t petIndex) override;
    // Pays main currency, as the store pays a currency cost; false when short.
    bool payPetCost(int32_t amount, std::string_view reason) override;
    bool deletePetAtIndex(int32_t petIndex) override;
    // The pet-evolved tutorial step is marked viewed and the evolved pet's
    // cached art is loaded again.
    void onPetEvolved(int32_t petIndex) override;
    // The HUD's error dialog (PlayerServices::errorDialog).
    void errorDialog(std::string_view text, bool fatal) override;

    // ---- looking pets up ----
    // Whether this very object is one of this player's pets.
    bool isPlayerPet(const engine::Monster* monster) const;
    // Pets of that definition at or above the level.
    int32_t getPetCount(int32_t monsterId, int32_t minLevel = 0) const;
    // The first pet with that pet index; null for a negative index or none.
    PetPtr getPetByPetIndex(int32_t index) const;
    // The same pet without taking a reference, for loops that read many pets
    // and keep none: valid until the pet list changes.
    const engine::Pet* peekPetByPetIndex(int32_t index) const;
    // The pet of highest level (the earlier on a tie) among the default
    // party's pets (partyOnly) or all pets; null when there is none.
    PetPtr getHighestLevelPet(bool partyOnly) const;
    // The first pet (in pets order) of a starter definition; without one,
    // the first pet unless strict; else null.
    PetPtr getStarterPet(bool strict) const;
    // The starter pet's name (the first pet's without one); "" without pets.
    std::string starterPetName() const;
    // The starter pet's element name; without a starter pet a random
    // starter element (the general random source), so reads may differ.
    std::string starterPetType() const;
    // The localised text on what the starter pet's element is strong against; "" without pets.
    std::string starterPetStrongAgainstType() const;

    // ---- the pets' HUD art (static cache, weak keys) ----
    // A fresh cache holding the art of every pet of the main player (the
    // earlier cache's entries are dropped, not unloaded).
    static void preloadPetImages();
    // (Re)loads one pet's full-body and portrait clips into the cache.
    static void preloadSelectedPetImage(const PetPtr& pet);
    // Releases one pet's cached clips; nothing before the cache exists.
    static void unloadSelectedPetImage(const PetPtr& pet);
    // Drops the cache (tests).
    static void resetPetImageCache();
    // The cache; null until preloadPetImages first runs.
    class PetImageCache;
    static std::unique_ptr<PetImageCache> s_CachedPetImages;

    // ---- jack offset: the share of lunar a taker may take, by strength ----
    // jackOffsetByPower of both players' getTopTenAverageMonsterPower.
    static double jackOffset(const Player& taker, const Player& victim);
    // f x (victim - taker) ^ e / victim ("lunarJackBPOffset": e, f), clamped to -1 .. 0.3.
    static double jackOffsetByPower(int32_t takerPower, int32_t victimPower);
    // The same on levels ("lunarJackLevelOffset"), the power term truncated to an int.
    static double jackOffsetByLevel(int32_t takerLevel, int32_t victimLevel);

    // ---- party slots (parties: kPartyIdDefault .. kPartyIdCOUNT - 1) ----
    // Puts the pet index (-1: empty) into the slot (clamped to 0 .. 5),
    // first emptying the slot that already holds it; the default party is
    // written to the save record; the party is recounted. Unknown party ids
    // are ignored.
    void setPartySlot(int32_t slot, int32_t petIndex, int32_t partyId);
    // Empties every slot of the party.
    void clearParty(int32_t partyId);
    // The occupied slots of the party; for the default party also written
    // to the save record's "partyLength".
    int32_t calculatePartyLength(int32_t partyId);
    // The pet of the slot; null for an empty slot or an unknown pet.
    PetPtr getPetFromPartySlot(int32_t slot, int32_t partyId) const;
    // One entry per slot of the party, each the pet or null: null also for
    // a pet incubating or feeding a fusion, and, in the default party unless
    // keepBusy, for one breeding or fusing. For the tournament party an
    // eventId of 0 or more takes that event's saved party (getTournamentPartyIds,
    // which also makes party 3 mirror it); otherwise the party's own slots.
    std::vector<PetPtr> createPartyAsPets(bool keepBusy, int32_t partyId, int32_t eventId);
    // One entry per slot value: the pet, or null when the slot is empty, the
    // pet unknown or busy as createPartyAsPets says.
    std::vector<PetPtr> createPartyablePetsFromIndices(const std::array<int32_t, kMaxPetsInParty>& slots,
                                                       bool keepBusy, int32_t partyId) const;

    // ---- power measures ----
    // The count strongest pets, weakest first; on equal power the pet met
    // later in pets stands first, the one met earlier is kept.
    std::vector<PetPtr> getTopPets(int32_t count) const;
    bool isTopBeast(const PetPtr& pet, int32_t count) const;
    // The average power of the ten strongest pets (int sums); 0 without pets.
    int32_t getTopTenAverageMonsterPower() const;
    // The sum of the party's pets' powers (int sums), empty slots skipped.
    int32_t getPartyPower(int32_t partyId) const;
    // Power by rarity group (at most six pets each, weighted by rarity),
    // groups weighted by rank ("challengePowerTeamWeights").
    int32_t getAllianceChallengePower() const;

    // ---- end pets ----

    // ================================================================
    // ---- reward handlers (rewards) ----
    // ================================================================

    // Registers the three reward handlers with the loot service (game
    // variables, loot items, every other kind claimed here) and keeps their
    // ids; only the main player does, and only once until cleanup.
    void registerLootHandler();
    // Each answers true when the reward is claimed: its effect took place
    // (or it can never take place, such as an unknown loot id).
    bool onGameVarRewardHandler(const vo::UnclaimedRewardVO& reward);
    bool onLootRewardHandler(const vo::UnclaimedRewardVO& reward);
    bool onMiscRewardHandler(const vo::UnclaimedRewardVO& reward);

    // ---- end rewards ----

    // ================================================================
    // ---- battle egg and crystal queues, gifts and referral rewards (queues) ----
    // ================================================================

    // ---- battle egg and crystal queues ----
    // Queue entries wrap save records and are never removed: a free entry
    // (monster or element -1) is reset in place and reused by the next add.
    std::shared_ptr<managers::vo::EggDataVO> addEggToBattleEggQueue(int32_t monsterId);
    // The occupied egg entry with the highest index, or null.
    std::shared_ptr<managers::vo::EggDataVO> getFirstEggData() const;
    bool hasBattleEgg() const;
    bool checkBattleEggQueueWithoutWindow() const;
    // Opens the dialog of the next waiting egg; false when none waits.
    bool checkBattleEggQueue();
    void removeEggFromBattleEggQueue(const std::shared_ptr<managers::vo::EggDataVO>& egg);
    // Pays out the egg's value; the entry stays occupied (the caller frees it).
    void sellEgg(const managers::vo::EggDataVO& egg);
    void sellEggByMonsterTag(const std::shared_ptr<const engine::MonsterTag>& tag);
    // Copies the crystal into the queue and returns the queue's own entry.
    std::shared_ptr<tracked::CrystalDataVO> addCrystalToBattleQueue(const tracked::CrystalDataVO& crystal);
    std::shared_ptr<tracked::CrystalDataVO> getFirstCrystalData() const;
    bool hasBattleCrystal() const;
    // Whether that very object is an entry of the queue.
    bool isCrystalInQueue(const std::shared_ptr<tracked::CrystalDataVO>& crystal) const;
    bool checkBattleCrystalQueue();
    void removeCrystalFromBattleEggQueue(const std::shared_ptr<tracked::CrystalDataVO>& crystal);
    bool canSellPet() const;
    bool canSellEgg() const;
    // A pet in cryo storage may go while 3 pets stay housed, any other needs 4.
    bool canRemovePet(const engine::Pet& pet) const;

    // ---- gifts given, star gems received, reward gifts ----
    static constexpr int32_t kGiftDailyResetSeconds = 72000;
    static constexpr std::string_view kReferralGiftGiverName = "referral_gift_giver";
    bool canGiveGift(int32_t playerId);
    void addGivenGiftToPlayer(int32_t playerId);
    void removeGivenGiftToPlayer(int32_t playerId);
    bool hasSentGiftToPlayer(int32_t playerId) const;
    // Frees every slot and resets the star gems received.
    void wipeSavedGivenGifts();
    int32_t getTotalGiftsLeftToGive() const;
    int32_t getTotalGiftsGiven() const;
    int32_t getGiftsUpgradeLevel() const;
    void addReceivedStargemsFromGiftsCount(int32_t amount);
    void resetReceivedStargemsFromGiftsCount();
    bool hasReceivedMaxStargemsFromGifts() const;
    int32_t getGiftsReceievedCount() const;
    // One gift fewer to unbox (never below 0).
    void unboxOneGift();
    // info's optional keys: "timeAdded", "subsortOrder", "giverName",
    // "otherPlayerId", "populateGifts".
    void addRewardGift(int32_t giftSource, const engine::RewardTag& reward, const rt::Value& info);
    void removeRewardGift(const std::string& uniqueId);

    // ---- referral ----
    void addReferringReward(const managers::vo::ReferralRewardTag& tag, int32_t referredPlayerId);
    void addReferredReward(const managers::vo::ReferralRewardTag& tag);
    bool getWasReferred() const;
    int32_t getReferringPlayerId() const;
    void setReferringPlayerId(int32_t id);
    void setReferralWindowOpen();
    void setReferralWindowClosed();
    bool getReferralWindowOpen() const;

    // ---- end queues ----

    // ================================================================
    // ---- tournament and challenge records, player-against-player records, replays, medals, lunar jacking (competition) ----
    // ================================================================

    // ---- tournament records ----
    // The record of the tournament (first in list order); null when there is none.
    std::shared_ptr<io2::TournamentSaveData> getTournamentData(int32_t id) const;
    // A new record of the tournament; when one exists, logs and hands it back.
    std::shared_ptr<io2::TournamentSaveData> addTournamentData(int32_t id);
    void nukeTournamentData();
    std::shared_ptr<io2::MPTournamentSaveData> getMPTournamentData(int32_t eventId) const;
    std::shared_ptr<io2::MPTournamentSaveData> addMPTournamentData(int32_t eventId);
    // Destroys the records of events that are no longer current (nothing
    // while the tournament service has no map of current events).
    void cleanMPTournamentData();
    // Removes and destroys every multiplayer record.
    void nukeMPTournamentData();
    bool isLosingTournament() const;
    // Own score strictly below the other alliance's, once an eighth of the challenge time has passed.
    bool isLosingAllianceChallenge() const;
    bool isLosingChallenge() const;
    uint32_t getLastTournamentStartNotifyT() const;
    void setLastTournamentStartNotifyT(uint32_t value);
    uint32_t getLastTournamentSignupNotifyT() const;
    void setLastTournamentSignupNotifyT(uint32_t value);
    int32_t getLastChallengeId() const;
    void setLastChallengeId(int32_t id);
    // The last alliance challenge whose reward was paid; 0 without a save record.
    int32_t getLastRewardChallengeId() const;
    void setLastRewardChallengeId(int32_t id);

    // ---- player-against-player records, replays and medals ----
    using BattleLogRecordPtr = std::shared_ptr<vo::BattleLogRecordVO>;
    using OffensiveRecordsCallback = std::function<void(const std::vector<BattleLogRecordPtr>& records)>;
    static constexpr int32_t kOffensiveBattlesCount = 32;
    // Calls back with the cached records (newest first) once those of every
    // id in offensiveBattles are loaded: at once when all are cached. Every
    // caller waiting on the server is answered once.
    void getOffensiveRecords(OffensiveRecordsCallback callback);
    BattleLogRecordPtr getOffensiveRecord(int32_t battleId) const;
    // The battle goes to slot 0; the one in the last slot drops out with its revenge mark.
    void addOffensiveRecord(int32_t battleId);
    const std::vector<BattleLogRecordPtr>& offensiveRecords() const { return m_OffensiveRecords; }
    int32_t getUnseenReplaysCount() const { return m_UnseenReplaysCount; }
    void clearReplay(int32_t battleId);
    bool isReplayRevenged(int32_t battleId) const;
    void markReplayRevenge(int32_t battleId);
    bool canPvP() const;
    int32_t getMedals() const;
    std::string getMedalsText() const;

    // ---- lunar jacking ----
    // The most the farm habitats hold, and what the buildings hold now.
    int32_t getHabitatLunarMax() const;
    int32_t getHabitatLunar() const;
    // What may be taken of the habitats' and of the stored lunar, for the offset.
    int32_t getHabitatLunarJackAmount(double offset) const;
    int32_t getStorageLunarJackAmount(double offset) const;
    // "lunarJackIdlePercent" after more than two days away, else 1.
    double idlePercentage() const;
    // What this player (the attacker) may take from target, capped by both
    // levels; below 3 nothing.
    int32_t getLunarJackAmount(const Player& target) const;

    // ---- end competition ----

    // ================================================================
    // ---- chat, alliance and account state; parties and battle start options (social) ----
    // ================================================================

    // ---- global chat: reported messages (a ring of 16) and muted players ----
    static constexpr int32_t kReportedChatMessageCount = 16;
    // Sends "flagGlobalChatMessage" (the reply goes to the callback) and
    // records the report at once, whatever the reply.
    void reportGlobalChatMessage(int32_t messageId, std::function<void(const rt::ArrayPtr&)> callback);
    // False while the message is among the last 16 reported.
    bool canReportGlobalChatMessage(int32_t messageId) const;
    // Appends the id (duplicates kept) and hides the player's messages.
    void mutePlayer(int32_t playerId);
    // Removes every occurrence, showing the messages again once per occurrence.
    void unmutePlayer(int32_t playerId);
    bool isPlayerMuted(int32_t playerId) const;
    // The unread alliance messages.
    int32_t getNewChatMessages() const;

    // ---- alliance and account state (the save record's fields; neutral without one) ----
    int32_t getLastAllianceId() const;
    void setLastAllianceId(int32_t id);
    int32_t getLastAllianceRank() const;
    void setLastAllianceRank(int32_t rank);
    double getLastAllianceMsgViewTime() const;
    void setLastAllianceMsgViewTime(double time);
    int32_t getDailyBonusCount() const;
    // True while the prompt was last answered for another build than this one.
    bool canViewRateAppDialog() const;
    std::string getRateAppLastVersion() const;
    void setNewRateAppLastVersion(const std::string& version);

    // ---- home-world expansions (store item ids, in order of purchase) ----
    static constexpr int32_t kMaxHomeworldExpansions = 16;
    // Records a new expansion once; a 17th different one is refused and logged
    // (the saved list has 16 slots).
    void setHomeworldExpansion(int32_t storeItemId);
    int32_t getHomeworldExpansionCount() const;
    bool hasHomeworldExpansion(int32_t storeItemId) const;

    // ---- party placement and readiness ----
    // The slot order of automatic placement.
    static constexpr std::array<int32_t, kMaxPetsInParty> s_AutoFillOrder{4, 5, 3, 1, 2, 0};
    // The slot list of the party itself; null for an unknown party.
    std::array<int32_t, kMaxPetsInParty>* getPartyIds(int32_t partyId);
    // The first slot of the party holding the pet index; -1 for index -1 or none.
    int32_t getPartySlotFromPet(int32_t petIndex, int32_t partyId) const;
    bool petInParty(int32_t petIndex, int32_t partyId) const;
    void removeFromParty(int32_t petIndex, int32_t partyId);
    // Places the pet in the first empty slot of s_AutoFillOrder and returns
    // it; -1 when the pet is already there or the party is full.
    int32_t autoPlacePetInParty(int32_t petIndex, int32_t partyId);
    bool partyMonsterInBreeding(int32_t partyId) const;
    // The tournament party needs all six slots; the default party a pet that
    // is neither breeding nor fusing; the other parties any pet.
    bool partyCanBattle(int32_t partyId) const;
    // createPartyAsPets of the party's own slot list, as monsters.
    std::vector<std::shared_ptr<engine::Monster>> createPartyAsMonsters(bool keepBusy, int32_t partyId) const;

    // ---- tournament parties (one per tournament event entered) ----
    // The event's saved party (six -1 without one), also copied into the
    // tournament party.
    std::array<int32_t, kMaxPetsInParty> getTournamentPartyIds(int32_t eventId);
    // Writes the slot of the event's saved party, creating its record first.
    void setTournamentParty(int32_t slot, int32_t petIndex, int32_t eventId);
    // The saved parties of the events still open to the player, one after
    // the other, empty slots included.
    std::vector<int32_t> getAllTournamentPetIds() const;

    // ---- end social ----

    // ================================================================
    // ---- campaign progress and star ratings, breeding history, special events and promotions (campaign) ----
    // ================================================================

    // ---- campaign progress (ratings are star bit masks; -1 or 0: no stars) ----
    using PlanetProgressPtr = std::shared_ptr<io2::CampaignPlanetProgressSaveData>;
    static constexpr int32_t kCampaignBattlesPerPlanet = 10;
    // The planet's record, or null.
    PlanetProgressPtr getPlanetProgressSaveData(int32_t planetId);
    // A new record under "planetProgress" (an existing one is not looked for),
    // announced to analytics as unlocked.
    PlanetProgressPtr addPlanetProgressSaveData(int32_t planetId);
    // -1 when the record is null or has no entry for the battle; else its rating.
    int32_t getCampaignProgressSaveDataStarRating(const io2::CampaignPlanetProgressSaveData* record,
                                                  int32_t battleId);
    // -1 without a record for the planet.
    int32_t getCampaignProgressStarRating(const engine::CampaignPlanetTag& planet,
                                          const engine::CampaignBattleTag& battle);
    // Replaces the battle's rating, creating the planet's record and the
    // battle's entry as needed; throws rt::Error, writing nothing, when the
    // planet has no free entry left for a new battle.
    void setCampaignProgress(const engine::CampaignPlanetTag& planet, const engine::CampaignBattleTag& battle,
                             uint32_t rating);
    // Stars earned on a planet (0 without a record), and over all planets.
    int32_t getStarRating(const engine::CampaignPlanetTag& planet);
    int32_t getTotalStarRating();
    // Battles whose rating is above 0, over all planets.
    int32_t getTotalCampaignBattlesWon();
    // Clears every rating; the records and their battle ids stay.
    void nukeCampaignProgress();

    // ---- breeding history: five pairs of pet indices, -1 for an empty entry ----
    // Into the first empty pair of 0..3, else over pair 4.
    void setNewLastBredPetIds(int32_t firstPetIndex, int32_t secondPetIndex);
    // Empties the last filled pair (pair 0 when none is filled).
    void removeLastBredPair();
    // The main player's pet of the last filled pair's first or second index; null when none.
    PetPtr getLastBredFirstPetFromStack() const;
    PetPtr getLastBredSecondPetFromStack() const;

    // ---- seen elements and news checksum ----
    // The element name of a bit (1, 2, 4, 8, 16, 32); empty for any other value.
    static std::string elementPositionInSeenBreedingListToName(int32_t bit);
    // Whether the element's bit is set in the mask (false for an unknown element).
    static bool hasThisElementBeenSeenInThisData(int32_t elementId, int32_t mask);
    void setNewsCrc(uint32_t crc);
    bool isDifferentNews(uint32_t crc) const;

    // ---- special events and promotions ----
    using SpecialEventPtr = std::shared_ptr<io2::SpecialEventSaveData>;
    using PromotionPtr = std::shared_ptr<io2::PromotionSaveData>;
    // The "specialEvents" list itself.
    const std::shared_ptr<engine::DDLArray>& getSpecialEventSaveDatas() const;
    SpecialEventPtr getSpecialEventSaveData(int32_t eventId) const;
    // The existing record, or a new one.
    SpecialEventPtr addSpecialEventSaveData(int32_t eventId);
    // Takes the record out and destroys it; nothing without one.
    void removeSpecialEventSaveData(int32_t eventId);
    PromotionPtr getPromotionSaveData(int32_t id) const;
    PromotionPtr addPromotionSaveData(int32_t id);
    // Takes out and destroys every record of that id.
    void removePromotionSaveData(int32_t id);
    // Ids of the purchased or ended promotions in list order; null when none.
    std::unique_ptr<std::vector<int32_t>> getIneligiblePromotions() const;
    void setLastPromotionPurchased(int32_t id);
    int32_t getLastPromotionPurchased() const;
    void setLastPromotionPurchasedSts(uint32_t sts);
    uint32_t getLastPromotionPurchasedSts() const;
    // The highest of the last purchase and the promotion levels of ended promotions.
    int32_t getLastPromotionLevel() const;

    // ---- end campaign ----

    // ================================================================
    // Fields. Public as the game's other subsystems read and write them
    // directly; the ones given their defaults by construction first.
    // ================================================================

    // identity
    double playerID = -1;
    uint32_t m_PlayerType = 0;
    std::shared_ptr<vo::PlayerInfoVO> m_PlayerInfo;
    std::shared_ptr<vo::FriendsInfoVO> pvpFriendInfo;
    int32_t dummyPlayerID = 0;
    bool m_Destroyed = false;
    // save data
    std::shared_ptr<io2::PlayerSaveData> m_PlayerSaveData;
    bool m_PlayerDataLoaded = false;
    // The load brought records but not a root record that applied: the main
    // record holds defaults, so the player is neither set up as new nor saved.
    bool m_RootRecordBad = false;
    // The root record applied without "firstTimePlayer" (old or partial
    // records): the flag reads its default, yet the player is not new.
    bool m_FirstTimeFlagMissing = false;
    double m_PlayerDataLoadedServerTime = std::numeric_limits<double>::quiet_NaN();
    // progress
    int32_t m_Level = 0;
    int32_t m_Xp = 0;
    int32_t m_BattlePoints = 0;
    int32_t m_SkillPoints = 0;
    int32_t m_LivePvpWins = 0;
    int32_t m_Nectar = 0;
    int32_t m_Food = 0;
    int32_t m_BattleCnt = 0;
    double m_TotalPetValue = 0;
    double lastFeaturedItem = -1;
    double levelUpSTS = 0;
    double totalPlayTime = 0;
    std::optional<std::string> homeworldName;
    // location
    int32_t activePlanetID = 0;
    int32_t planetID = -1;
    std::shared_ptr<engine::IsoVec> planetPos;
    int32_t planetRot = 0;
    int32_t m_PlanetRegion = 0;
    int32_t planetLUID = -1;
    int32_t planetLastLUID = -1;
    int32_t prevPlanetID = -1;
    int32_t homeLevelID = kDefaultHomeLevelId;
    int32_t curDungeonID = 0;
    int32_t highestSectorUnlocked = 0;
    int32_t tutorialStage = 0;
    int32_t demoID = 0;
    int32_t demoRestartFlag = 0;
    int32_t debugPlusTime = 0;
    // pets
    std::vector<PetPtr> m_Pets;
    // Where each pet index was last seen in m_Pets (position plus one, 0 for
    // none): the lookups check the entry and walk the list only when it is
    // wrong or missing.
    mutable PetIndexTable<uint32_t> m_PetPositions;
    std::array<std::array<int32_t, kMaxPetsInParty>, kPartyIdCOUNT> m_PartyPetIds{};
    int32_t maxPetsInParty = kMaxPetsInParty;
    std::vector<std::shared_ptr<managers::vo::EggDataVO>> m_BattleEggQueue;
    std::vector<std::shared_ptr<tracked::CrystalDataVO>> m_BattleCrystalQueue;
    std::vector<std::shared_ptr<tracked::TalismanDataVO>> m_Talismans;
    // tables
    std::vector<std::shared_ptr<tracked::LevelDataVO>> levelTable;
    std::vector<std::shared_ptr<tracked::UnlockDataVO>> unlockTable;
    std::vector<std::shared_ptr<tracked::UnlockDataVO>> debugUnlockTable;
    std::vector<std::shared_ptr<tracked::BuildingDataVO>> buildingTable;
    std::vector<std::shared_ptr<engine::Tile>> buildTable;
    // Null until the level definition's tiles are known.
    std::unique_ptr<std::vector<int32_t>> m_BuildTableTileLuidsFromLevelDef;
    std::vector<std::shared_ptr<tracked::GameplayTipDataVO>> gameplayTipTable;
    std::vector<int32_t> homeworldExpansions;
    std::vector<std::shared_ptr<engine::vo::GameObjStateVO>> gameObjStateTable;
    std::vector<int32_t> featuredTable;
    std::vector<std::shared_ptr<vo::GameConditionListDataVO>> conditionTable;
    // challenge
    int32_t challengeID = -1;
    int32_t challengeProgress = 0;
    int32_t challengeScore = 0;
    std::vector<int32_t> challengeParty;
    // HUD flags
    bool m_ShouldShowCoins = false;
    bool m_ShouldShowStarGems = false;
    bool m_ShouldShowXP = false;
    bool m_ShouldShowGlowbugs = false;
    bool m_ShowFleeButton = false;
    bool m_ShowGameplayTips = false;
    bool m_SkipAllOnboarding = false;
    // social
    int32_t glowBugColorIndex = -1;
    int32_t m_Gender = 2;
    // Null until the player states likes.
    std::unique_ptr<std::vector<int32_t>> likes;
    bool likesDriftholm = false;
    int32_t totalViralLettersSent = 0;
    int32_t totalViralLettersAccepted = 0;
    int32_t progressiveInvitesRewardLevel = 0;
    double socialPostLimitExceededTimestamp = -1;
    int32_t m_AllianceMessageChecksum = 0;
    std::vector<std::shared_ptr<vo::BattleLogRecordVO>> m_OffensiveRecords;
    double lastBattleLogTimestamp = std::numeric_limits<double>::quiet_NaN();
    // server
    double m_LastActiveSTS = 0;
    bool m_WaitingOnLastActiveSTS = false;
    std::map<int32_t, bool> m_SpecialOffers;
    int32_t m_GiftCount = 0;
    int32_t m_LastLoggedInTime = 0;
    int32_t m_UnseenReplaysCount = 0;
    bool m_FirstSession = false;
    int32_t m_LastPromotionPurchased = 0;
    // bookkeeping
    std::map<std::string, std::vector<EventListenerRecordVO>, std::less<>> m_EventListeners;
    int32_t m_MiscHandlerId = -1;
    int32_t m_GameVarHandlerId = -1;
    int32_t m_EvoRuneHandlerId = -1;
    int32_t m_OldFuelValue = 0;
    int32_t m_OldMaxFuelValue = 0;
    int32_t m_LastBattleCost = 0;

    // ---- fields of the topics (each between its topic's markers) ----

    // ---- fields: server ----
    // ---- end fields: server ----

    // ---- fields: load ----
    // ---- end fields: load ----

    // ---- fields: vars ----
    // Star gems bought this session (the statistics record keeps no such total).
    int32_t m_TotalCurrency2Bought = 0;
    // ---- end fields: vars ----

    // ---- fields: buildings ----
    // ---- end fields: buildings ----

    // ---- fields: stats ----
    // ---- end fields: stats ----

    // ---- fields: pets ----
    // ---- end fields: pets ----

    // ---- fields: rewards ----
    // ---- end fields: rewards ----

    // ---- fields: queues ----
    // ---- end fields: queues ----

    // ---- fields: competition ----
    // The callers of getOffensiveRecords waiting on the server, and the
    // fetches still out (m_OffensiveRecords is the cache, newest first).
    std::vector<OffensiveRecordsCallback> m_OffensiveSearchCallbacks;
    int32_t m_OffensiveFetchesPending = 0;
    // ---- end fields: competition ----

    // ---- fields: social ----
    // ---- end fields: social ----

    // ---- fields: campaign ----
    // ---- end fields: campaign ----

private:
    // ---- private helpers of the topics ----

    // ---- private: core ----
    bool m_IsMainPlayerOption = false;
    bool m_IsLevelEditor = false;
    bool m_IsLeaderboardPlayer = false;
    bool m_LoadBlobData = true;
    // The one-second timer's listener (a bound member: removal finds it by
    // identity); runs updateRechargables.
    void onSecondTimerCore(rt::Event& event);
    // The save records' load reply has been applied.
    void onLoadReplyCore();
    // The constructor's request for the records and, for the main player,
    // the statistics listeners and the battle log.
    void requestRecordsCore();
    // Installs this player as the managers' local player (creature, combat,
    // talisman rules and platform facts), or takes it out again when it is installed.
    static void installManagersPlayerCore(const PlayerPtr& player);
    void uninstallManagersPlayerCore();
    friend struct PlayerCoreLoadCompletion;
    // ---- end private: core ----

    // ---- private: server ----
    bool testVipEligibility();
    uint32_t getVipExpires() const;
    void setVipExpires(uint32_t sts);
    // ---- end private: server ----

    // ---- private: load ----
    void loadSavedData();
    void loadSavedTalismans();
    void loadSavedPets();
    // Raises a saved pet-index counter (`counter`, as saved) below the
    // highest index of the loaded pets (`highest`).
    void repairMaxPetIndex(int32_t counter, int32_t highest);
    void loadSavedStoreItems();
    void reconcilePetsWithBuildingJobs();
    void updateDaysPlayed();
    // Whether loading may write repairs back to the save record (the main
    // player only: other players' records are read-only views; not one
    // whose root record failed to load).
    bool loadWritesBack() const;
    // ---- end private: load ----

    // ---- private: vars ----
    static constexpr double perkAtMost(double value, double bound) { return value < bound ? value : bound; }
    // The variable's statistics event for a change (main player only).
    void recordGameVarStat(std::string_view name, int32_t amount, std::string_view source,
                           const rt::Value& details) const;
    // ---- end private: vars ----

    // ---- private: buildings ----
    // ---- end private: buildings ----

    // ---- private: stats ----
    // The statistics child record; null without a save record.
    io2::PlayerStatsSaveData* statsSaveData() const;
    // Dispatches a counter's event on the main player (none without one).
    static void dispatchOnMainPlayer(std::string_view type, const rt::Value& payload);
    // ---- end private: stats ----

    // ---- private: pets ----
    // createPartyAsPets of the party's own slots, for readers that name no event.
    std::vector<PetPtr> createOwnPartyAsPets(bool keepBusy, int32_t partyId) const;
    // Where the first pet of the index sits in m_Pets; m_Pets.size() for none.
    size_t petPositionByPetIndex(int32_t index) const;
    // ---- end private: pets ----

    // ---- private: rewards ----
    bool rewardsPlaceTile(const vo::UnclaimedRewardVO& reward);
    bool rewardsInstantUpgrade(const engine::RewardTag& tag);
    bool rewardsDeliverCrystal(const engine::RewardTag& tag);
    bool rewardsGrantRecipe(const engine::RewardTag& tag);
    bool rewardsGrantTalisman(const engine::RewardTag& tag);
    // A talisman of the recipe for the main player, shown in its dialog.
    void rewardsTalismanFromRecipe(int32_t recipeId);
    // The battle egg and crystal queues' entry points.
    void rewardsQueueEgg(int32_t monsterId);
    std::shared_ptr<tracked::CrystalDataVO>
    rewardsQueueCrystal(const std::shared_ptr<tracked::CrystalDataVO>& crystal);
    // ---- end private: rewards ----

    // ---- private: queues ----
    std::shared_ptr<managers::vo::EggDataVO> getFirstFreeEggData() const;
    std::shared_ptr<tracked::CrystalDataVO> getFirstFreeCrystalData() const;
    // The gift slots usable today (the gift upgrade's tuning value).
    int32_t giftSlotCountQueues() const;
    void increaseGiftCountStat();
    void addReferralGiftsQueues(const managers::vo::ReferralRewardTag& tag, int32_t giftSource,
                                int32_t otherPlayerId);
    // Dispatches a data-less event on the main player (none without one).
    static void dispatchOnMainPlayerQueues(std::string_view type);
    // ---- end private: queues ----

    // ---- private: competition ----
    void onRecordsLoaded(const std::vector<BattleLogRecordPtr>& records);
    void onOffensiveFriendInfoLoaded();
    std::shared_ptr<io2::ReplayData> getReplay(int32_t battleId) const;
    std::shared_ptr<io2::ReplayData> getBlankReplayData();
    std::shared_ptr<io2::ReplayData> createReplayData();
    // ---- end private: competition ----

    // ---- private: social ----
    // The event's saved tournament record; null without one (or a save record).
    io2::MPTournamentSaveData* findTournamentPartyRecord(int32_t eventId) const;
    // ---- end private: social ----

    // ---- private: campaign ----
    // The pair removeLastBredPair and the stack getters look at (0..4).
    int32_t lastBredPairCampaign() const;
    // ---- end private: campaign ----
};

} // namespace game
