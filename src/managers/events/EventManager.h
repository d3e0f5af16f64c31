#pragma once

#include "managers/events/vo/EventHandlerVO.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gpu2d::events {
class Event;
class EventDispatcher;
} // namespace gpu2d::events

namespace managers {

namespace vo {
class GameConditionStatusVO;
class GameConditionVO;
struct GameActionVO;
} // namespace vo

// The hub of the data-driven conditions. At the end of game loading it
// listens to the main player's events (and the store's "vip promotion
// change"); each event goes first to the event listeners, in priority order,
// then to the condition listeners whose conditions it may change: those are
// evaluated again and their callbacks learn how far the list came. Lists are
// vectors of vo::GameConditionVO (as rt::Value); a condition's progress
// lives in its own status, shared by every user of the list.
//
// EventManager.cpp: listeners and dispatch; EventManagerConditions.cpp:
// evaluation and list operations; EventManagerKinds.cpp: what each kind
// counts; EventManagerWorkshops.cpp: the job queries of the workshop kinds.
class EventManager {
public:
    using Handler = std::shared_ptr<vo::EventHandlerVO>;
    using EventFunc = vo::EventHandlerVO::EventFunc;
    using ConditionFunc = vo::EventHandlerVO::ConditionFunc;

    // ---- event-listener results ----
    static constexpr int32_t STATUS_ERROR = -1;
    static constexpr int32_t STATUS_OK = 0;
    static constexpr int32_t STOP_PROPAGATION = 1;
    static constexpr int32_t STATUS_UNHANDLED = 2;

    // ---- condition-callback progress ----
    static constexpr int32_t CONDITION_PROGRESS_NONE = 0;
    static constexpr int32_t CONDITION_PROGRESS_MINOR = 1;
    static constexpr int32_t CONDITION_PROGRESS_MAJOR = 2;
    static constexpr int32_t CONDITION_PROGRESS_COMPLETE = 3;

    // ---- condition status vocabulary (for the users of the records) ----
    static constexpr std::string_view kConditionNone = {};
    static constexpr int32_t CONDITION_STATUS_NOTHING = 0;
    static constexpr int32_t CONDITION_STATUS_PROGRESS = 1;
    static constexpr int32_t CONDITION_STATUS_COMPLETE = 2;
    static constexpr int32_t CONDITION_STATUS_PAY_COMPLETE = 3;
    static constexpr std::string_view QUEST_CONDITION_STATUS_COMPLETE = "complete";
    static constexpr std::string_view QUEST_CONDITION_STATUS_INCOMPLETE = "incomplete";

    // ---- the condition kinds ----
    static constexpr std::string_view kConditionPlayerLevel = "player level";
    static constexpr std::string_view kConditionPromotionLevel = "promotion level";
    static constexpr std::string_view kConditionUpgradeCap = "upgrade cap";
    static constexpr std::string_view kConditionUpgradeSpeed = "upgrade speed";
    static constexpr std::string_view kConditionUpgradeGift = "upgrade gift";
    static constexpr std::string_view kConditionTotalExpansions = "total expansions";
    static constexpr std::string_view kConditionOverallStars = "overall stars";
    static constexpr std::string_view kConditionHavePartySize = "have party size";
    static constexpr std::string_view kConditionBattleMedals = "battle medals";
    static constexpr std::string_view kConditionTotalBreeds = "total breeds";
    static constexpr std::string_view kConditionTotalHatches = "total hatches";
    static constexpr std::string_view kConditionTotalPvpWins = "win pvp battle";
    static constexpr std::string_view kConditionTotalFuses = "total fuses";
    static constexpr std::string_view kConditionGiveGifts = "give gifts";
    static constexpr std::string_view kConditionHasLunar = "has lunar";
    static constexpr std::string_view kConditionTotalLunarJacked = "total lunar jacked";
    static constexpr std::string_view kConditionTotalChallengeWins = "total challenge wins";
    static constexpr std::string_view kConditionBreedElementType = "breed element type";
    static constexpr std::string_view kConditionHatchRarityType = "hatch rarity type";
    static constexpr std::string_view kConditionTotalCrystalsUsed = "total crystals used";
    static constexpr std::string_view kConditionTotalCrystalsCreated = "total crystals created";
    static constexpr std::string_view kConditionTotalPetsReachedMax = "total pets reached max";
    static constexpr std::string_view kConditionCrystalizeMaxBeastByRarity = "crystalize max beast by rarity";
    static constexpr std::string_view kConditionBreedByRarity = "breed by rarity";
    static constexpr std::string_view kConditionGetBattleRunes = "get battle runes";
    static constexpr std::string_view kConditionUsdBought = "usd bought";
    static constexpr std::string_view kConditionDaysSinceLastPurchase = "days since last purchase";
    static constexpr std::string_view kConditionOwnTile = "own tile";
    static constexpr std::string_view kConditionOwnTileGroup = "own tile group";
    static constexpr std::string_view kConditionConstructionComplete = "construction complete";
    static constexpr std::string_view kConditionConstructionCompleteGroup = "construction complete group";
    static constexpr std::string_view kConditionOwnGroupUpgrade = "own group upgrade";
    static constexpr std::string_view kConditionTotalDecoTiles = "total deco tiles";
    static constexpr std::string_view kConditionBuildingUpgrade = "building upgrade";
    static constexpr std::string_view kConditionBuildingUpgradeDoneInProgress =
        "building upgrade or in progress";
    static constexpr std::string_view kConditionOwnExpansion = "own expansion";
    static constexpr std::string_view kConditionDoesNotOwnExpansion = "does not own expansion";
    static constexpr std::string_view kConditionOwnPet = "own pet";
    static constexpr std::string_view kConditionOwnPetByRarity = "own pet by rarity";
    static constexpr std::string_view kConditionPetAtXp = "pet at xp";
    static constexpr std::string_view kConditionOwnElement = "own element";
    static constexpr std::string_view kConditionEvolveBeastOfRarity = "evolve beast of rarity";
    static constexpr std::string_view kConditionHasBattleEgg = "have battle egg";
    static constexpr std::string_view kConditionEggInIncubator = "egg in incubator";
    static constexpr std::string_view kConditionPetInIncubator = "pet in incubator";
    static constexpr std::string_view kConditoinPetsBreeding = "pets breeding";
    static constexpr std::string_view kConditionAutoBattleSet = "auto battle set";
    static constexpr std::string_view kConditionBeastJournalProgress = "beast journal progress";
    static constexpr std::string_view kConditionTutorialComplete = "tutorial complete";
    static constexpr std::string_view kConditionCompleteSkillPoint = "complete skill point";
    static constexpr std::string_view kConditionCollectSkillPoint = "collect skill point";
    static constexpr std::string_view kConditionViewedSkillPoint = "viewed skill point";
    static constexpr std::string_view kConditionCollectableSkillPoint = "collectable skill point";
    static constexpr std::string_view kConditionCompletePlanet = "complete planet";
    static constexpr std::string_view kConditionStarsForPlanet = "stars for planet";
    static constexpr std::string_view kConditionStarsForBattle = "stars for battle";
    static constexpr std::string_view kConditionThreeStarBattlesWon = "3 star battles won";
    static constexpr std::string_view kConditionHaveAlliance = "have alliance";
    static constexpr std::string_view kConditionVipPromotionUnderway = "vip promotion underway";
    static constexpr std::string_view kConditionSpecialOffer = "special offer";
    static constexpr std::string_view kConditionRandomizeParty = "party randomized";
    static constexpr std::string_view kConditionBreedBeastOfRarity = "rarity from breeding";
    static constexpr std::string_view kConditionCreateCrystalStats = "create crystal stats";
    static constexpr std::string_view kConditionEnhanceFully = "enhance 100%";
    static constexpr std::string_view kConditionCraftSpecificItem = "craft specific item";
    static constexpr std::string_view kConditionUseSpecificItem = "use specific item";
    static constexpr std::string_view kConditionBreedByLevel = "breed by level";

    // The store's event, heard on its own dispatcher.
    static constexpr std::string_view kEventVipPromotionChange = "vip promotion change";

    // One row of the event map: an event and the kinds it may change.
    struct EventMapRow {
        std::string_view eventName;
        std::vector<std::string_view> kinds;
    };

    EventManager() = delete;

    // Incoming events are ignored entirely while false.
    static inline bool s_Enabled = true;

    static void init() {}
    // Subscribes to the player's events and the store's (once a process).
    static void onGameLoadComplete();
    // Back to the process's first state, subscriptions dropped (tests and tools).
    static void reset();

    // ---- event listeners ----
    // Options: "priority" (int, 0), "name" (String, "").
    static void addEventListener(EventFunc func, std::string_view eventName, const rt::Value& data = {});
    static void removeEventListener(const EventFunc& func, std::string_view eventName);

    // ---- condition listeners ----
    // Options: "priority" (int, 0), "name" (String, null), "callbackData" (null).
    static void addConditionListener(ConditionFunc func, int32_t callbackID, const rt::Value& conditions,
                                     const rt::Value& data = {});
    // Option: "removeAll" (Boolean, false): every listener of func, whatever its id.
    static void removeConditionListener(const ConditionFunc& func, int32_t callbackID,
                                        const rt::Value& data = {});
    static bool hasConditionListener(const ConditionFunc& func, int32_t callbackID);
    // Checks now the first listener (priority order) that watches this very list.
    static void forceConditionCheck(const rt::Value& conditions);
    static void checkConditionHandler(const vo::EventHandlerVO& handler);

    // ---- conditions (EventManagerConditions.cpp) ----
    // Options: "forceComplete" (Boolean, false). The condition is required.
    static std::shared_ptr<vo::GameConditionStatusVO> checkConditionStatus(vo::GameConditionVO& condition,
                                                                           const gpu2d::events::Event* event,
                                                                           const rt::Value& data = {});
    // A null or empty list holds.
    static bool checkConditionsComplete(const rt::Value& conditions);
    static void resetConditions(const rt::Value& conditions);
    static int32_t getConditionsTotalCount(const rt::Value& conditions);
    static int32_t getConditionsCount(const rt::Value& conditions);
    static int32_t getConditionsRealCount(const rt::Value& conditions);
    static double getConditionsPercentage(const rt::Value& conditions);
    // The first "promotion level" condition's m_Count; -1 without one.
    static int32_t getPromotionLevel(const rt::Value& conditions);
    static bool isPromotionLevelCondition(const vo::GameConditionVO& condition);
    static bool containsPromotionLevelCondition(const rt::Value& conditions);

    // ---- the event map ----
    // The subscribed events in subscription order, with their kinds.
    static const std::vector<EventMapRow>& eventMap();
    // Whether the event may change the kind.
    static bool eventConditionContains(std::string_view eventName, std::string_view conditionType);
    // Whether the kind is one of the 67.
    static bool isConditionKind(std::string_view conditionType);
    // The names subscribed to, in order (empty before onGameLoadComplete).
    static const std::vector<std::string>& eventStrings();
    // The condition listeners an event may concern; null for an event with none.
    static const std::vector<Handler>* conditionHandlersOf(std::string_view eventName);

    // ---- the workshop kinds' job queries (EventManagerWorkshops.cpp) ----
    // A breeding job with both parents.
    static bool petsBreeding();
    // An incubation job holding a pet.
    static bool petInIncubator();
    // An incubation job holding a valid egg.
    static bool eggInIncubator();

    // The handler registered on the player's and the store's dispatchers.
    static void eventCallback(gpu2d::events::Event& event);

    // ---- game actions (EventManagerActions.cpp) ----
    // The action types; a type outside the handled ones does nothing.
    static constexpr std::string_view ACTION_NONE = {};
    static constexpr std::string_view ACTION_ADD_GAME_VAR = "add game var";
    static constexpr std::string_view ACTION_SET_PLAYER_VAR = "set player variable";
    static constexpr std::string_view ACTION_GOTO_HOME_LEVEL = "goto home level";
    static constexpr std::string_view ACTION_GOTO_LEVEL = "goto level";
    static constexpr std::string_view ACTION_TRIGGER_GROUP = "trigger group";
    static constexpr std::string_view ACTION_SET_GATE_STATE = "set gate state";
    static constexpr std::string_view ACTION_SET_TILE_STATE = "set tile state";
    static constexpr std::string_view ACTION_TRIGGER_TILE = "trigger tile";
    static constexpr std::string_view ACTION_UNLOCK_LEVEL = "unlock level";
    static constexpr std::string_view ACTION_UNLOCK_SECTOR = "unlock sector";
    static constexpr std::string_view ACTION_UNLOCK_REGION = "unlock region";
    static constexpr std::string_view ACTION_UPGRADE_BUILDING = "upgrade building";
    static constexpr std::string_view ACTION_GIVE_LOOT = "give loot";
    static constexpr std::string_view ACTION_SET_LOOT = "set loot";
    // Runs every action of a list (an Array or vector of plain objects, as
    // the data stores them, or of GameActionVO records held in values) in
    // order; an entry of another shape is skipped. Null does nothing.
    static void doGameActions(const rt::Value& actions, std::string_view source);
    // `source` goes with a game-variable change; loot always goes as "patch".
    static void doGameAction(const vo::GameActionVO& action, std::string_view source);

private:
    static void fireEventCallbacks(gpu2d::events::Event& event);
    static void fireConditionCallbacks(gpu2d::events::Event& event);
    static int32_t checkConditionsChanged(const rt::Value& conditions, const gpu2d::events::Event& event);
    static void insertByPriority(std::vector<Handler>& handlers, Handler handler);

    // Sets the status's count (and for a few kinds complete or reqCount);
    // false for a type that names no kind.
    static bool countCondition(vo::GameConditionVO& condition, vo::GameConditionStatusVO& status,
                               const gpu2d::events::Event* event);

    struct State {
        bool onGameLoadCompleteCalled = false;
        std::vector<Handler> eventHandlers;
        std::vector<Handler> conditionHandlers;
        std::vector<std::string> eventStrings;
        std::unordered_map<std::string, std::vector<Handler>> eventToConditionHandlers;
        // What the subscription listened on, to leave it again at reset
        // (weakly: the hub does not keep a player alive).
        std::weak_ptr<gpu2d::events::EventDispatcher> playerDispatcher;
        std::weak_ptr<gpu2d::events::EventDispatcher> storeDispatcher;
    };
    static State& state();
};

} // namespace managers
