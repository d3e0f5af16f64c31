#pragma once

#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Monster;
class Pet;
class TalismanRecipeTag;
class Tile;
namespace vo {
class CostVO;
class TimeLengthVO;
} // namespace vo
} // namespace engine
namespace game::tracked {
class BuildingAppointmentDataVO;
class BuildingDataVO;
class CrystalDataVO;
class TalismanDataVO;
} // namespace game::tracked
namespace managers::vo {
class BuildingItemVO;
class BuildingTagVO;
class BuildingUpgradeVO;
class EggDataVO;
class MonsterRarityTagVO;
} // namespace managers::vo
namespace managers::prius {
class CraftableItemPrius;
}

namespace managers {

class EconomyDialog;
class EconomyPlayer;

// The options of a job request. An absent key is nullopt or null; the
// readers apply the defaults of the key.
struct AppointmentOptions {
    std::shared_ptr<engine::Pet> parentOnePet;
    std::shared_ptr<engine::Pet> parentTwoPet;
    std::shared_ptr<vo::EggDataVO> eggData;
    std::optional<int32_t> petIndex;
    // A creature not yet in the collection (farm and freeze validation only).
    std::shared_ptr<engine::Monster> monster;
    std::optional<int32_t> fromLevel;
    std::optional<int32_t> lootId;
    std::shared_ptr<engine::Pet> basePet;
    std::shared_ptr<engine::Pet> feederPet;
    std::shared_ptr<game::tracked::CrystalDataVO> crystalData;
    std::shared_ptr<engine::TalismanRecipeTag> recipe;
    int32_t flags = 0;

    // The keys an options object can carry as values ("petIndex",
    // "fromLevel", "lootId", "flags", "eggData", "crystalData", "recipe");
    // pets are not values and come only through the struct.
    static AppointmentOptions fromValue(const rt::Value& options);
};

// The home world's buildings: the building catalogue, the players' building
// records and upgrades, and the timed jobs of buildings (appointments): their
// slots, scheduling, durations and costs, completion, cancellation and
// speed-up, and the per-second tick over the buildings with running jobs.
// All static; neighbours through EconomyServices; now is the server time.
class BuildingManager {
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;
    using JobList = std::vector<JobPtr>;
    using CostList = std::vector<std::shared_ptr<engine::vo::CostVO>>;
    using TagPtr = std::shared_ptr<vo::BuildingTagVO>;
    using RecordPtr = std::shared_ptr<game::tracked::BuildingDataVO>;
    using UpgradePtr = std::shared_ptr<vo::BuildingUpgradeVO>;

    static constexpr std::string_view kStepName = "BuildingManager";
    static constexpr std::string_view kDataKeyTags = "BuildingManager.allTags";
    static constexpr std::string_view kDataKeyItems = "BuildingManager.buildingItemPriuses";

    // ---- appointment types ----
    static constexpr uint32_t kAppointmentTypeDefault = 0;
    static constexpr uint32_t kAppointmentTypeBreed = 1;
    static constexpr uint32_t kAppointmentTypeIncubate = 2;
    static constexpr uint32_t kAppointmentTypeFarm = 3;
    static constexpr uint32_t kAppointmentTypeUpgrade = 4;
    static constexpr uint32_t kAppointmentTypeCraftItem = 5;
    static constexpr uint32_t kAppointmentTypeUpgradeItem = 6;
    static constexpr uint32_t kAppointmentTypeFuse = 7;
    static constexpr uint32_t kAppointmentTypeFreeze = 8;
    static constexpr uint32_t kAppointmentTypeCrystalEnhance = 9;
    static constexpr uint32_t kAppointmentTypeCrystalStorage = 10;
    static constexpr uint32_t kAppointmentTypeCrystallize = 11;
    static constexpr uint32_t kAppointmentTypeConstruction = 12;
    static constexpr uint32_t kAppointmentTypeQuantumLunarBoost = 13;
    static constexpr uint32_t kAppointmentTypeDust = 14;
    static constexpr uint32_t kAppointmentTypeCraftRecipe = 15;
    static constexpr uint32_t kAppointmentTypeCOUNT = 15;
    static constexpr std::array<uint32_t, 15> kAppointmentTypesAll = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    static constexpr std::array<uint32_t, 4> kAppointmentTypesAutoComplete = {12, 4, 6, 13};

    // ---- slot selectors ----
    static constexpr int32_t kAppointmentSlotAny = -1;
    static constexpr int32_t kAppointmentSlotIdle = -2;
    static constexpr int32_t kAppointmentSlotScheduled = -3;
    static constexpr int32_t kAppointmentSlotUnstarted = -4;
    static constexpr int32_t kAppointmentSlotWorking = -5;
    static constexpr int32_t kAppointmentSlotPaused = -6;
    static constexpr int32_t kAppointmentSlotUnfinished = -7;
    static constexpr int32_t kAppointmentSlotFinished = -8;

    // ---- sort keys ----
    static constexpr int32_t kAppointmentSortNone = 0;
    static constexpr int32_t kAppointmentSortStartTime = 1;
    static constexpr int32_t kAppointmentSortFinishTime = 2;
    static constexpr int32_t kAppointmentSortTimeRequired = 3;
    static constexpr int32_t kAppointmentSortTimeCompleted = 4;
    static constexpr int32_t kAppointmentSortTimeRemaining = 5;

    // ---- error codes ----
    static constexpr int32_t kAppointmentErrorNone = 0;
    static constexpr int32_t kAppointmentErrorNoSuchSlot = -1;
    static constexpr int32_t kAppointmentErrorSlotBusy = -2;
    static constexpr int32_t kAppointmentErrorMissingOptions = -3;
    static constexpr int32_t kAppointmentErrorInvalidOptions = -4;
    static constexpr int32_t kAppointmentErrorInsufficientFunds = -5;
    static constexpr int32_t kAppointmentErrorInsufficientQuality = -6;
    static constexpr int32_t kAppointmentErrorBuildingUpgrading = -7;
    static constexpr int32_t kAppointmentErrorInsufficientStorage = -8;
    static constexpr int32_t kAppointmentErrorIncompatibleOptions = -9;
    static constexpr int32_t kAppointmentErrorLimitReached = -10;

    static constexpr std::string_view kOptionSchedulingFlags = "flags";
    static constexpr int32_t kSchedulingFlagIgnoreCosts = 1;
    // A job without a practical end (farming, freezing, dust).
    static constexpr int32_t kOpenEndedSeconds = 2147483647;

    // ---- building types ----
    static constexpr std::string_view kBuildingTypeBreeding = "breeding";
    static constexpr std::string_view kBuildingTypeCryo = "cryo";
    static constexpr std::string_view kBuildingTypeCrystallizer = "crystallizer";
    static constexpr std::string_view kBuildingTypeFusion = "fusion";
    static constexpr std::string_view kBuildingTypeHabitat = "habitat";
    static constexpr std::string_view kBuildingTypeIncubation = "incubation";
    static constexpr std::string_view kBuildingTypeLaboratory = "laboratory";
    static constexpr std::string_view kBuildingTypeSpaceShip = "space ship";
    static constexpr std::string_view kBuildingTypeCommTower = "comm tower";
    static constexpr std::string_view kBuildingTypeQuantum = "quantum lunar booster";
    static constexpr std::string_view kBuildingTypeArena = "arena";
    static constexpr std::string_view kBuildingTypeCosmicDustCollector = "cosmic dust collector";
    static constexpr std::string_view kBuildingTypeCosmicForge = "cosmic forge";

    static constexpr int32_t kBuildingPerkNone = 0;
    static constexpr int32_t kBuildingPerkSpeedUpTime = 1;
    static constexpr int32_t kBuildingPerkBreedVariants = 2;
    static constexpr int32_t kBuildingPerkLunarBoost = 3;

    static constexpr int32_t kBuildingAnimationIdle = 0;
    static constexpr int32_t kBuildingAnimationWorking = 1;
    static constexpr int32_t kBuildingAnimationConstruction = 2;

    static constexpr int32_t kBuildingTagIdCosmicForge = 5;
    static constexpr int32_t kTileTagIdCosmicForge = 313;

    static constexpr std::string_view kBuildItemTypeLootItem = "loot item";
    static constexpr std::string_view kRewardTypeGameVar = "game var";
    static constexpr std::string_view kRewardTypeLootItem = "loot item";
    static constexpr std::string_view kRewardTypeMonster = "monster";
    static constexpr std::string_view kRewardTypeLootTable = "loot table";

    // ---- catalogue (BuildingManagerCatalogue.cpp) ----
    static void registerClassAliases();
    // The start-up row "BuildingManager".
    static void registerStep();
    static void init();
    static bool inited() { return state().inited; }
    static void onGameLoadComplete();
    static const std::vector<TagPtr>& getAllTags() { return state().allTags; }
    static TagPtr getTag(int32_t id);
    static TagPtr getBuildingTagById(int32_t id) { return getTag(id); }
    static int32_t tileSelectSoundId() { return state().tileSelectSoundId; }
    static int32_t constructionTileSelectSoundId() { return state().constructionTileSelectSoundId; }
    static int32_t displayTimerTicks() { return state().displayTimerTicks; }
    static int32_t tileTimerTicks() { return state().tileTimerTicks; }
    // Sets both countdowns (tests and tools).
    static void setTimerTicks(int32_t displayTicks, int32_t tileTicks);
    // Back to uninitialised, no catalogue, no active tiles (tests).
    static void reset();

    // ---- building records and upgrades (BuildingManagerRecords.cpp) ----
    static UpgradePtr getUpgrade(const TagPtr& tag, const RecordPtr& record, int32_t level);
    static UpgradePtr getCurrentUpgrade(const TagPtr& tag, const RecordPtr& record);
    static UpgradePtr nextUpgrade(const TagPtr& tag, const RecordPtr& record);
    static std::string upgradeName(const TagPtr& tag, const RecordPtr& record, int32_t level);
    static std::shared_ptr<engine::vo::TimeLengthVO> upgradeTime(const TagPtr& tag, const RecordPtr& record,
                                                                  int32_t level);
    static std::optional<CostList> upgradeCost(const TagPtr& tag, const RecordPtr& record, int32_t level);
    static int32_t getUpgradeLevel(const TilePtr& tile);
    static bool hasUpgrade(const TilePtr& tile, int32_t level);
    static int32_t currentUpgradeLevel(int32_t luid, int32_t level, const std::shared_ptr<EconomyPlayer>& player);
    static int32_t getMaxBuildingUpgradeLevel(int32_t tileId);
    static int32_t getBuildingsAtLevel(int32_t tileId, int32_t minimumUpgrade);
    static int32_t upgradeBuilding(const TagPtr& tag, const RecordPtr& record, int32_t level);
    static RecordPtr createBuildingData(int32_t luid, int32_t level, std::shared_ptr<EconomyPlayer> player);
    static RecordPtr createBuildingDataFromTile(const TilePtr& tile);
    static void destroyBuildingDataFromTile(const TilePtr& tile);
    static bool removeTileData(int32_t luid, int32_t level);
    static RecordPtr getBuildingDataForTile(int32_t luid, int32_t level, std::shared_ptr<EconomyPlayer> player);
    static void manageBuilding(const TilePtr& tile);
    static void unmanageBuilding(const TilePtr& tile);
    // The tile's building record: its own, else the current level owner's by
    // luid (then kept on the tile).
    static RecordPtr buildingDataOf(const TilePtr& tile);
    // The same record without a reference on it (null: none), for reads that
    // change no building: valid until the tile's record is set again.
    static const RecordPtr& peekBuildingData(const TilePtr& tile);
    // The tile's capacity for creatures ("habitat", "cryo", "cosmic forge").
    static int32_t getBeastCapacity(const TilePtr& tile, int32_t level);
    // The building's perk at its current level; 1 without a building.
    static double getPerkMultiplier(const TilePtr& tile, int32_t perk);
    // The building's art for a level and animation, as last asked.
    static std::pair<int32_t, int32_t> lastBuildingAnimation(const TilePtr& tile);

    // ---- appointment model (BuildingManagerAppointments.cpp) ----
    static uint32_t getAppointmentTypeDefaultForTile(const TilePtr& tile);
    static int32_t getAppointmentCapacityMax(const TilePtr& tile, uint32_t type);
    static int32_t getAppointmentCapacity(const TilePtr& tile, uint32_t type);
    // The type's slot list (created up to the maximum); null without slots.
    static JobList* getAppointmentDatasForType(const TilePtr& tile, uint32_t type);
    static JobPtr getAppointmentData(const TilePtr& tile, uint32_t type, int32_t slot);
    static bool doesAppointmentDataMatchSlotType(const game::tracked::BuildingAppointmentDataVO& job, int32_t slot);
    static std::optional<JobList> getAppointmentDatas(const TilePtr& tile, uint32_t type, int32_t slot, int32_t sort,
                                                      bool ascending);
    static double appointmentDataCompare(const game::tracked::BuildingAppointmentDataVO& a,
                                         const game::tracked::BuildingAppointmentDataVO& b);
    static bool hasAppointment(const TilePtr& tile, uint32_t type, int32_t slot);
    static bool isAppointmentScheduled(const TilePtr& tile, uint32_t type, int32_t slot);
    static bool isAppointmentFinished(const TilePtr& tile, uint32_t type, int32_t slot);
    // -1 when nothing matches the selector.
    static int32_t getAppointmentMostRecent(const TilePtr& tile, uint32_t type, int32_t slot);
    static std::shared_ptr<vo::MonsterRarityTagVO> getCurrentQuality(const TilePtr& tile, int32_t level);
    // Null for codes above 0 and below -10.
    static std::optional<std::string> getAppointmentErrorString(int32_t code);

    // ---- scheduling (BuildingManagerScheduling.cpp) ----
    static int32_t canScheduleAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                          const AppointmentOptions& options);
    static int32_t scheduleAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                       const AppointmentOptions& options);
    static std::optional<std::vector<uint32_t>> getAppointmentTypesInterruptedBy(const TilePtr& tile, uint32_t type);
    static std::optional<std::vector<uint32_t>> getAppointmentTypesThatInterrupt(const TilePtr& tile, uint32_t type);
    static std::optional<std::vector<uint32_t>> getAppointmentTypeQueueingForTile(const TilePtr& tile,
                                                                                  uint32_t type);
    // The scheduled farm or freeze job that houses the pet; null when none.
    static JobPtr getPetHome(const std::shared_ptr<engine::Pet>& pet);
    static JobPtr getPetHomeByIndex(int32_t petIndex);

    // ---- completion, cancellation, speed-up (BuildingManagerCompletion.cpp) ----
    static void completeAppointment(const TilePtr& tile, uint32_t type, int32_t slot);
    static void cleanupAppointmentData(const TilePtr& tile, const JobPtr& job);
    static int32_t cancelAppointment(const TilePtr& tile, uint32_t type, int32_t slot);
    static void cancelAppointmentsUsingPet(int32_t petIndex);
    static void advanceQueuedAppointments(const TilePtr& tile, const JobPtr& job);
    static void speedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot);

    // ---- durations and costs (BuildingManagerCosts.cpp) ----
    static int32_t appointmentTime(const TilePtr& tile, uint32_t type, const AppointmentOptions& options);
    static std::optional<CostList> getCostsForAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                                          const AppointmentOptions& options);
    static bool checkCostsForAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                         const AppointmentOptions& options);
    static void payCostsForAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                       const AppointmentOptions& options);
    static int32_t payForAndScheduleAppointment(const TilePtr& tile, uint32_t type, int32_t slot,
                                                const AppointmentOptions& options);
    static std::string_view getGainSourceForAppointmentType(uint32_t type);
    static std::string_view getSpendSourceForAppointmentType(uint32_t type);
    static CostList getCostsForSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot);
    static int32_t getStargemCostForSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot);
    static bool checkCostsForSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot);
    static void payCostsForSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot);
    static int32_t payForAndSpeedUpAppointment(const TilePtr& tile, uint32_t type, int32_t slot);
    // The item a building offers for a loot id; null when none.
    static std::shared_ptr<vo::BuildingItemVO> getBuildingItemFromLootId(const TagPtr& tag, int32_t lootId);

    // ---- update tracking (BuildingManagerTracking.cpp) ----
    static void update(int32_t elapsedMs);
    static void checkTileUpdates();
    static void clearUpdateTiles();
    static bool isBuildingIdle(const TilePtr& tile);
    static std::optional<JobList> getAppointmentsByType(uint32_t type);
    static void onAllianceRefreshComplete();
    // The active tiles still alive, in insertion order (tests, tools).
    static std::vector<TilePtr> activeTiles();
    // The count of a tile; 0 when it is not active.
    static int32_t activeCount(const TilePtr& tile);
    static void updateBuildingAnimation(const TilePtr& tile);

    // ---- information icons, countdowns, habitat pets (BuildingManagerInfo.cpp) ----
    // The building's icons, full-storage state and countdown, drawn by the tile.
    static void updateBuildingInfo(const TilePtr& tile);
    // A habitat's pets, one entry per slot (null for an empty one).
    static void updateBuildingOverlays(const TilePtr& tile);
    // The image file names of what can be collected at the building.
    static std::vector<std::string> getBuildingInfoIcons(const TilePtr& tile);
    // Whether the player's storage of the building's currency is full.
    static bool isBuildingStorageFull(const TilePtr& tile);
    // The job the building counts down (null: none); a laboratory's finished
    // crafts ahead of it are announced to the player on the way.
    static JobPtr getCountdownJob(const TilePtr& tile);
    static std::vector<std::shared_ptr<engine::Pet>> getHabitatPets(const TilePtr& tile);

    // ---- harvest (BuildingManagerHarvest.cpp) ----
    // The lunar of a habitat or dust of a collector, collected (credited,
    // clocks restarted) or only computed, limited to the free storage or
    // not; 0 for other buildings.
    static int32_t getBuildingHarvest(const TilePtr& tile, bool collect, const std::shared_ptr<engine::Pet>& pet,
                                      bool limitToStorage);
    static int32_t getBuildingHarvestMax(const TilePtr& tile, bool unused = false);
    static int32_t harvestLunarFromTile(const TilePtr& tile, const std::shared_ptr<engine::Pet>& pet);
    static int32_t harvestDustFromTile(const TilePtr& tile, const std::shared_ptr<engine::Pet>& pet);
    // Seconds a building waits before it offers collection at a player level.
    static int32_t collectThresholdSeconds(int32_t playerLevel);
    static bool isHabitatThresholdMet(const TilePtr& tile);
    static bool isCosmicDustCollectorThresholdMet(const TilePtr& tile);
    static void setBuildingHarvestPercent(const TilePtr& tile, double fraction, double now);
    static void setBuildingHarvestByAmount(const TilePtr& tile, double amount, double now);

    // ---- confirmations (BuildingManagerConfirmations.cpp) ----
    // The confirmation dialog's answers.
    static constexpr int32_t kAnswerFalse = 0;
    static constexpr int32_t kAnswerTrue = 1;
    static constexpr int32_t kAnswerStarGems = 2;
    using DialogPtr = std::shared_ptr<EconomyDialog>;
    using ItemPtr = std::shared_ptr<vo::BuildingItemVO>;
    using PetPtr = std::shared_ptr<engine::Pet>;
    // -1 when a is at most b's level, 0 one above, 1 two or more above.
    static int32_t buildingCompareByUpgrade(const TilePtr& a, const TilePtr& b);
    static JobPtr getCraftItemAppointmentById(const TilePtr& tile, int32_t lootId);
    static JobPtr getUpgradeItemAppointmentById(const TilePtr& tile, int32_t lootId);
    static void beginCraftingItemConfirmation(const TilePtr& tile, const ItemPtr& item, const DialogPtr& dialog,
                                              int32_t upgradeIndex, int32_t answer);
    static void beginUpgradingItemConfirmation(const TilePtr& tile, const ItemPtr& item, const DialogPtr& dialog,
                                               int32_t answer);
    static void speedUpUpgradeItemCallBack(int32_t answer, const TilePtr& tile, const ItemPtr& item,
                                           const DialogPtr& dialog);
    static void speedUpCraftItemCallBack(int32_t answer, const TilePtr& tile, const JobPtr& job,
                                         const DialogPtr& dialog);
    static void cancelItemCraftingCallBack(int32_t answer, const TilePtr& tile, const JobPtr& job,
                                           const DialogPtr& dialog, int32_t queueIndex);
    static void fuseTwoPetsConfirmation(int32_t answer, const PetPtr& basePet, const PetPtr& feederPet,
                                        const DialogPtr& dialog, const TilePtr& tile);
    static void craftRecipeConfirmation(const std::vector<std::shared_ptr<game::tracked::TalismanDataVO>>& talismans,
                                        const std::shared_ptr<engine::TalismanRecipeTag>& recipe,
                                        const DialogPtr& dialog, int32_t answer);
    static void crystalizePetConfirmation(int32_t answer, const PetPtr& pet, const DialogPtr& dialog,
                                          const TilePtr& tile);
    static void sellCryoPetConfirmation(int32_t answer, const PetPtr& pet, const DialogPtr& dialog);
    static void sellPetConfirmation(int32_t answer, const PetPtr& pet, const DialogPtr& dialog);

    // ---- taps (BuildingManagerClicks.cpp) ----
    // A tap on a building: collect, hand over a finished job's result, warn,
    // or select it; then its icons are refreshed and a sound plays.
    static void handleBuildingClick(const TilePtr& tile);

    // ---- placement (BuildingManagerPlacement.cpp) ----
    // Houses every homeless creature of the main player in the first habitat
    // or cryo building that takes it.
    static void findHomesForWaywardPets();
    // The playfield's selection codes: offered, not offered, shown but refused.
    static constexpr int32_t kTileSelectValid = 0;
    static constexpr int32_t kTileSelectInvalid = 1;
    static constexpr int32_t kTileSelectInvalidButPossible = 2;
    // subjectPet or subjectMonster (a creature not yet in the collection).
    static int32_t validPetPlacementLocation(const std::shared_ptr<engine::Pet>& subjectPet,
                                             const std::shared_ptr<engine::Monster>& subjectMonster,
                                             const TilePtr& tile);
    static void invalidPetLocation(const TilePtr& tile);
    static bool hasValidPetLocation(const std::shared_ptr<engine::Pet>& pet);
    static void startPetPlacement(int32_t petIndex, std::function<void()> callback, const rt::Value& options);
    static void startNewPetPlacement(int32_t petIndex, std::string_view source, std::function<void()> callback,
                                     const rt::Value& options);
    static void startNewMonsterPlacement(const std::shared_ptr<engine::Monster>& monster, std::string_view source,
                                         std::function<void()> callback, const rt::Value& options);
    // Moves a housed creature; a booking refused after the check re-books the
    // old home (logged) instead of leaving the creature homeless.
    static void finalizePlacePet(const TilePtr& fromTile, const JobPtr& job, const TilePtr& toTile);
    // The tap of a selection on a valid building (tests call it directly).
    static void completePetPlacement(int32_t petIndex, const std::function<void()>& callback, const TilePtr& tile);
    static void completeNewPetPlacement(int32_t petIndex, const std::string& source,
                                        const std::function<void()>& callback);
    static void completeNewMonsterPlacement(const std::shared_ptr<engine::Monster>& monster, const std::string& source,
                                            const std::function<void()>& callback, const TilePtr& tile);
    // Books the egg in an incubator: the best one at once (autoPlace), else
    // the one the player picks. False when an automatic placement found no
    // free incubator: nothing is booked and the caller keeps the egg.
    static bool startEggPlacement(const std::shared_ptr<vo::EggDataVO>& egg, std::string_view source,
                                  std::function<void()> callback, bool autoPlace);

    // ---- incubators and hatching (BuildingManagerIncubators.cpp) ----
    // The first incubator that can take the egg now, else the one whose most
    // advanced incubation ends soonest; null without incubation records.
    static TilePtr getBestIncubator(const AppointmentOptions& options);
    static TilePtr getFirstIncubator();
    // The creature of a finished incubation (hatched on the first call).
    static std::shared_ptr<engine::Pet> attemptEggHatch(const JobPtr& job);
    static void dumpUsedIncubators();
    // Cancels every job of the building, then destroys its record.
    static void deactivateBuilding(const TilePtr& tile);

private:
    struct ActiveTile {
        std::weak_ptr<engine::Tile> tile;
        const engine::Tile* key = nullptr;
        int32_t count = 0;
    };
    struct State {
        bool inited = false;
        bool onGameLoadCompleteCalled = false;
        std::vector<TagPtr> allTags;
        std::vector<std::shared_ptr<prius::CraftableItemPrius>> craftableItemPriuses;
        std::vector<ActiveTile> activeTiles;
        int32_t tileSelectSoundId = -1;
        int32_t constructionTileSelectSoundId = -1;
        int32_t displayTimerTicks = 0;
        int32_t tileTimerTicks = 0;
        std::vector<std::string> errorStrings;
        // Keyed by address (one hash look-up per tile each second); the weak
        // pointer tells a live tile from a new one at a freed address.
        struct ChosenAnimation {
            std::weak_ptr<engine::Tile> tile;
            std::pair<int32_t, int32_t> chosen;
        };
        std::unordered_map<const engine::Tile*, ChosenAnimation> animations;
        // The full-storage messages, shown once a run.
        bool maxLunarDialogShown = false;
        bool maxDustDialogShown = false;
    };
    static State& state();

    static void loadLocal();
    static void localizeTags();
    static void incUpdateTile(const TilePtr& tile);
    static void decActiveTile(const TilePtr& tile);
    static void updateBuildingInfos();
    static void pruneActiveTiles();
    static void releaseFromHabitat(const std::shared_ptr<engine::Pet>& pet, double now);
    static void dustIntroduction();
    static double now();
    static bool matchesSlotAt(const game::tracked::BuildingAppointmentDataVO& job, int32_t slot, double t);
};

} // namespace managers
