#pragma once

#include "rt/lang/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MonsterTag;
class Pet;
class TalismanRecipeTag;
class Tile;
namespace vo {
class CostVO;
class GameObjStateVO;
} // namespace vo
} // namespace engine
namespace game::tracked {
class BuildingAppointmentDataVO;
class BuildingDataVO;
class CrystalDataVO;
class TalismanDataVO;
} // namespace game::tracked
namespace io2 {
class ItemSaveData;
}
namespace managers::vo {
class EggDataVO;
}

namespace managers {

// One player as the home-world economy uses it: its pets, building records,
// counters, currencies and events. The player model provides the real one
// (game::makeEconomyPlayer); everything the economy changes goes through
// the player's own setters, so it is saved with the player.
class EconomyPlayer {
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    using BuildingTable = std::vector<std::shared_ptr<game::tracked::BuildingDataVO>>;
    using StateTable = std::vector<std::shared_ptr<engine::vo::GameObjStateVO>>;

    virtual ~EconomyPlayer();

    virtual int32_t level() const = 0;
    virtual const std::vector<PetPtr>& pets() const = 0;
    // Null for a negative index or none.
    virtual PetPtr getPetByPetIndex(int32_t index) const = 0;
    // The pets of `count` indices into `found` (null for a negative index or
    // none) without taking references, for loops over many job slots that
    // keep no pet: the pointers hold until the player's pets change.
    virtual void peekPetsByPetIndex(const int32_t* indices, size_t count,
                                    const engine::Pet** found) const = 0;
    // A CustomEvent on the player: an int payload is the event's id, an
    // object its data.
    virtual void dispatchEvent(std::string_view type, const rt::Value& payload) = 0;
    // The same with a job as its data.
    virtual void dispatchAppointmentEvent(std::string_view type,
                                          const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) = 0;

    // ---- building records ----
    // The player's own table (not a copy), in creation order.
    virtual BuildingTable& buildingTable() = 0;
    virtual std::shared_ptr<game::tracked::BuildingDataVO> createBuildingData(int32_t luid, int32_t level) = 0;
    virtual std::shared_ptr<io2::ItemSaveData> getItemUpgradeData(int32_t lootId) const = 0;
    virtual std::shared_ptr<engine::Tile> getTileFromBuildTable(int32_t luid) const = 0;
    // The building tiles of a type (all for ""), in build order.
    virtual std::vector<std::shared_ptr<engine::Tile>> getBuildingTiles(std::string_view type) const = 0;
    // Registers or removes the economy's listener for alliance refreshes.
    virtual void listenForAllianceRefresh(bool listen) = 0;
    virtual StateTable& gameObjStateTable() = 0;

    // ---- counters and results ----
    virtual void increaseBreedCount(const std::shared_ptr<vo::EggDataVO>& egg) = 0;
    virtual void increaseBreedCountByRarity(int32_t rarityOrder) = 0;
    virtual void setNewLastBredPetIds(int32_t first, int32_t second) = 0;
    virtual void increaseCreateCrystalCount(const std::shared_ptr<game::tracked::CrystalDataVO>& crystal,
                                            int32_t rarityOrder) = 0;
    virtual void increaseTotalCrystalsFromMaxBeast(int32_t rarityOrder) = 0;
    virtual bool deletePet(const PetPtr& pet) = 0;
    virtual PetPtr newPetById(int32_t monsterId, int32_t level, std::string_view source) = 0;
    virtual void addTalismanData(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman) = 0;
    virtual int32_t incXP(int32_t amount, std::string_view source) = 0;
    virtual int32_t getCurrentSpaceShipSize(int32_t party) const = 0;
    virtual void setSpaceshipLevel(int32_t level) = 0;

    // ---- currencies ----
    virtual int32_t getDust() const = 0;
    virtual void setDust(int32_t value) = 0;
    // "currency", "currency2", "dust", ...
    virtual int32_t getGameVar(std::string_view name) const = 0;
    virtual int32_t adjustGameVar(std::string_view name, int32_t amount, std::string_view source) = 0;

    // ---- storage limits and the home world (neutral defaults) ----
    virtual int32_t getMaxCurrency() const;
    virtual int32_t getMaxDust() const;
    // The store-item ids of the owned expansions, in purchase order.
    virtual std::vector<int32_t> homeworldExpansions() const;
    virtual bool hasHomeworldExpansion(int32_t storeItemId) const;
    // Records (and saves) the expansion; nothing when it is owned already.
    virtual void setHomeworldExpansion(int32_t storeItemId);
    // A copy of the tiles the player placed on the home world.
    virtual std::vector<std::shared_ptr<engine::Tile>> buildTableTiles() const;
    virtual bool removeTileFromBuildTable(const std::shared_ptr<engine::Tile>& tile);
    // The collection entry of the monster and evolution marked owned.
    virtual void markMonsterOwned(int32_t monsterId, int32_t evolutionStage);
    virtual void increaseIncubationCount(const std::shared_ptr<engine::MonsterTag>& definition);
    virtual void increaseFusionCount();
    virtual bool sellPet(const PetPtr& pet);
    // The creature joins the party (the default party is 0).
    virtual void autoPlacePetInParty(int32_t petIndex, int32_t partyId);
    virtual void deleteTalismanDataByData(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman);
};

// The building dialog a confirmation acts on (crafting, cryo storage and
// the pet dialogs implement it); every answer defaults to nothing.
class EconomyDialog {
public:
    virtual ~EconomyDialog();
    virtual void close() {}
    virtual void updateDisplay() {}
    virtual void onCraftStarted(int32_t slot, int32_t lootId, int32_t answer) {}
    virtual void onSpeedUpCraftingItem(int32_t slot) {}
    virtual void onCancelCraftingItem(int32_t queueIndex) {}
    virtual void updatePetList() {}
};

// What the home-world economy asks of its neighbours outside it: the main
// player, the game session, the store, the screens, the tutorials and the
// alliances. The game installs the real services at start-up; the default
// logs what it cannot answer and answers neutrally (no player, no dialogs,
// every tutorial finished), which serves tests and tools; tests/support has
// a recording fake.
class EconomyServices {
public:
    using CostPtr = std::shared_ptr<engine::vo::CostVO>;
    using CostList = std::vector<CostPtr>;

    static EconomyServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<EconomyServices> install(std::shared_ptr<EconomyServices> services);

    virtual ~EconomyServices();

    // ---- player ----
    // The signed-in player; null while there is none.
    virtual std::shared_ptr<EconomyPlayer> mainPlayer();

    // ---- game session ----
    // Whether a game session object exists (false: no mode checks).
    virtual bool hasGame();
    // The session's mode (15: play); the default asks the playfield's services.
    virtual int32_t gameMode();
    virtual int32_t getCurLevel();
    // The owner of the loaded level; the default is the main player.
    virtual std::shared_ptr<EconomyPlayer> getCurLevelOwner();

    // ---- store ----
    // Until the store exists: lunar (1), star gems (2) and dust (12) against
    // the main player's "currency", "currency2" and "dust"; other cost types
    // are free.
    virtual bool hasCosts(const CostList& costs);
    virtual void payCosts(const CostList& costs, std::string_view source);
    // A star-gem cost: max(1, (base x seconds / 60) ^ exponent) rounded, base
    // and exponent the tuning values "speedUpCostStarGemBase" and
    // "speedUpCostStarGemExponent".
    virtual CostPtr timeToCost(int32_t seconds);
    // The integer part of the first cost of the type; 0 without one.
    virtual int32_t getCostByType(const CostList& costs, uint32_t type);
    // The loot id of the egg that holds the monster; -1 when none. The
    // default looks in the loot catalogue of the data file.
    virtual int32_t getBreedEggLootId(int32_t monsterId);

    // ---- screens ----
    virtual void updateMainHudBars();
    virtual void updateMainHudDisplay();
    virtual void talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe);
    virtual void talismanDialog(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman);

    // The home world's screens: the selected building's action bar, the
    // information message, the naming dialog (then the alliance screen) and
    // the dialogs that hand over a finished job's result; done completes
    // the job when the player confirms. The default logs and shows nothing
    // (done is not called).
    virtual void targetTile(const std::shared_ptr<engine::Tile>& tile);
    virtual void clearTargetTile();
    virtual void infoDialog(const std::string& title, const std::string& text);
    virtual void setPlayerNameDialog();
    virtual void newEggDialog(const std::shared_ptr<vo::EggDataVO>& egg, std::string_view source,
                              std::function<void()> done, const std::shared_ptr<engine::Tile>& tile);
    virtual void newPetDialog(const std::shared_ptr<engine::Pet>& pet, std::string_view source,
                              std::function<void()> done);
    virtual void newCrystalDialog(const std::shared_ptr<game::tracked::CrystalDataVO>& crystal);
    // gains: "attack", "defense", "maxHealth", "speed", "power" the fusion added.
    virtual void resultsDialogFusePets(const std::shared_ptr<engine::Pet>& pet, const rt::ObjectPtr& gains);
    // Plays a sound of the sound catalogue (default: the sound manager).
    virtual void playSoundById(int32_t id);
    virtual void playSound(std::string_view name);
    // The signed-in player's name (default: the session's).
    virtual std::string playerName();

    // The insufficient-funds dialogs; retry resumes the confirmation with
    // the player's new answer once the currency was bought.
    virtual void insufficientFundsLunarDialog(std::function<void(int32_t)> retry, double lunarAmount);
    virtual void insufficientFundsDustDialog(std::function<void(int32_t)> retry, double dustAmount);
    virtual void insufficientFundsStargemsDialog(const std::string& text);

    // ---- store eggs ----
    // The first cost of the store's egg of a rarity and element; nothing
    // without one (default: none).
    virtual std::optional<double> storeEggPrice(int32_t rarityId, int32_t elementId);
    virtual void resetEggsOfRarity(int32_t rarityId);

    // ---- tutorials ----
    // Whether the arena may be used (default: yes).
    virtual bool canAccessArena();
    virtual bool isTutorialDialogViewed(int32_t id);
    // Whether the team-editing lesson is due after a new creature (default: no).
    virtual bool showBeastPowerDialog();
    virtual void showTutorialDialog(int32_t id);
    virtual void setTutorialDialogViewed(int32_t id);

    // ---- alliances ----
    virtual bool isInAllianceChallenge();

    // ---- home world ----
    // The default asks the current playfield; without one: nothing, null,
    // false.
    virtual bool hasPlayfield();
    virtual std::shared_ptr<engine::Tile> getBuildingOnIsland(const std::shared_ptr<engine::Tile>& tile,
                                                              std::string_view buildingType);
    virtual std::shared_ptr<engine::Tile> getTileByLuid(int32_t luid);
    virtual void unlockTiles(int32_t storeItemId);
    virtual void addTile(const std::shared_ptr<engine::Tile>& tile, int32_t layer);
    virtual void setTileRegion(const std::shared_ptr<engine::Tile>& tile, int32_t region);
    virtual void updateTilePosition(const std::shared_ptr<engine::Tile>& tile, int32_t layer);
    virtual void queueSort(const rt::Value& options);
    virtual void setDisplayListDirty();
    // Whether the tutorials let habitats offer their lunar (default: yes).
    virtual bool showLunarCollect();
    // The collection bursts over a building; the default draws nothing.
    virtual void collectLunarAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile);
    virtual void collectDustAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile);
    // Loads the bursts' shared art once, at the building catalogue's start;
    // the default has none to load.
    virtual void loadExplosions();
    // The pets walking on a habitat, one entry per slot (null: empty); the
    // default hands them to the tile as its walking figures.
    virtual void setHabitatPets(const std::shared_ptr<engine::Tile>& tile,
                                const std::vector<std::shared_ptr<engine::Pet>>& pets);

    // The playfield's tile selection: validate answers 0 (valid), 1 (not
    // offered) or 2 (possible but refused); complete gets a valid tap,
    // invalid a refused one. False when no selection started.
    using TileValidate = std::function<int32_t(const std::shared_ptr<engine::Tile>&)>;
    using TileChosen = std::function<void(const std::shared_ptr<engine::Tile>&)>;
    virtual bool startTileSelect(TileValidate validate, TileChosen complete, std::function<void()> cancel,
                                 TileChosen invalid, int32_t layer, const rt::Value& options);

    // ---- tournaments (default: none) ----
    // A multiplayer tournament the player is registered in is running.
    virtual bool isAnyTournamentActive();
    // A tournament the player has not joined is open for registration.
    virtual bool isAnyTournamentRegistrationOpen();

    // The smallest star-gem price (shared by the default and its users).
    static CostPtr starGemCostForSeconds(int32_t seconds, double base, double exponent);

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace managers
