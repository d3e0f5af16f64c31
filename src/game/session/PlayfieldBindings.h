#pragma once

#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/PlayfieldServices.h"
#include "game/player/PlayerServices.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/ui/vo/InputHandlerVO.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class Player;

// The player's view of the playfield: forwards the tile calls of the player
// model to Playfield::getInstance(). The game's only installed PlayerServices.
class PlayfieldPlayerServices : public PlayerServices {
public:
    std::shared_ptr<engine::Tile> getPlayfieldTileByLuid(int32_t luid) override;
    // The gift manager's fetch, capacity walk and drops included (GiftBindings.cpp).
    void getGiftsToClaim(double playerId, GiftListCallback callback) override;
    bool hasPlayfield() override;
    // The gameplay tips' unlock conditions are armed for the loaded player.
    void startTipsListening(Player& player) override;
    // The player whose level the game shows (a visited world's owner while visiting).
    bool isCurLevelOwner(const Player& player) override;
    void playfieldAddTile(const std::shared_ptr<engine::Tile>& tile, int32_t layer) override;
    void playfieldMoveTile(const std::shared_ptr<engine::Tile>& tile, const engine::IsoVec& position,
                           int32_t layer) override;
    void playfieldRemoveObject(const std::shared_ptr<engine::Tile>& tile, bool undoable, bool remember) override;
    void loadTile(const std::shared_ptr<engine::Tile>& tile) override;
    void unloadTile(const std::shared_ptr<engine::Tile>& tile) override;
    void renderTileAt(const std::shared_ptr<engine::Tile>& tile, double column, double row, double z) override;
    // The new pet stands at (x, y) on the playfield while the home world is
    // shown (PlayfieldPlayerServices.cpp).
    bool addPetToHomePlayfield(const std::shared_ptr<engine::Pet>& pet, double x, double y) override;
    // The placement search of the current playfield (PlayfieldPlayerServices.cpp).
    void calcValidBuildingPlacementIslands(const std::shared_ptr<engine::TileTag>& tag) override;
    std::shared_ptr<engine::IsoVec> nearestValidBuildingPlacement(const std::shared_ptr<engine::TileTag>& tag,
                                                                  int32_t x, int32_t y) override;

    // The building service's calls, forwarded to managers::BuildingManager
    // (PlayfieldBindingsEconomy.cpp).
    int32_t cancelAppointment(engine::Tile& building, int32_t type, int32_t slot) override;
    void cancelAppointmentsUsingPet(int32_t petIndex) override;
    void manageBuilding(const std::shared_ptr<engine::Tile>& tile) override;
    void unmanageBuilding(const std::shared_ptr<engine::Tile>& tile) override;
    std::shared_ptr<tracked::BuildingDataVO> createBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) override;
    void destroyBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) override;
    void removeTileData(int32_t luid, int32_t level) override;
    std::shared_ptr<managers::vo::BuildingTagVO> getBuildingTag(int32_t buildingId) override;
    // Without a forge the player holds as much dust as a new forge would.
    int32_t firstCosmicForgeCapacity() override;
    std::shared_ptr<managers::vo::BuildingUpgradeVO>
    getBuildingUpgrade(const std::shared_ptr<managers::vo::BuildingTagVO>& tag,
                       const std::shared_ptr<tracked::BuildingDataVO>& data, int32_t upgradeLevel) override;
    std::shared_ptr<tracked::BuildingAppointmentDataVO> getAppointmentData(const std::shared_ptr<engine::Tile>& tile,
                                                                           uint32_t type, int32_t slot) override;
    std::optional<std::vector<std::shared_ptr<tracked::BuildingAppointmentDataVO>>>
    getAppointmentDatas(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot, int32_t sort,
                        bool ascending) override;
    bool isAppointmentScheduled(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot) override;
    bool canScheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                                const rt::Value& options) override;
    int32_t scheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                                const rt::Value& options) override;
    void speedUpAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot) override;
    void completeAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot) override;
    std::optional<std::vector<std::shared_ptr<engine::vo::CostVO>>>
    getCostsForAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                           const rt::Value& options) override;
    // Whether the main player has an incubator for the egg at all (the best one, even a full one).
    bool hasIncubatorForEgg(const std::shared_ptr<managers::vo::EggDataVO>& egg) override;

    // The home world's calls of the player model: the wayward-pet repair,
    // expansions and habitat harvests (managers::HomeworldManager and
    // managers::BuildingManager).
    void findHomesForWaywardPets() override;
    void purchaseExpansion(Player& player, int32_t expansionId) override;
    double getBuildingHarvest(const std::shared_ptr<engine::Tile>& tile) override;
    double getBuildingHarvestMax(const std::shared_ptr<engine::Tile>& tile) override;
    void setBuildingHarvestPercent(const std::shared_ptr<engine::Tile>& tile, double percent,
                                   int32_t timestamp) override;

    // The loot service: managers::LootManager (LootBindings.cpp).
    int32_t registerUnclaimedRewardHandler(uint32_t mask, RewardHandler handler) override;
    void unregisterUnclaimedRewardHandler(int32_t handlerId) override;
    std::shared_ptr<engine::LootTag> getLootTagById(int32_t lootId) override;
    int32_t getFillAmount(std::string_view gameVar, double fraction) override;
    bool giveLoot(int32_t lootId, int32_t count, std::string_view reason) override;
    void giveEvoRune(int32_t elementId, int32_t rarityId, int32_t count, std::string_view reason) override;
    int32_t getBreedEggLootIdByMonsterId(int32_t monsterId) override;

    // The player model's tutorial dialogs (TutorialBindings.cpp).
    void showTutorialDialog(int32_t id) override;
    void setTutorialDialogViewed(int32_t id) override;

    // The player model's messages open the HUD's information dialog.
    void infoDialog(std::string_view title, std::string_view text) override;
    void errorDialog(std::string_view text, bool fatal) override;

    // The player model's dialogs, through the dialog factory (HudDialogBindings.cpp).
    void showPlayerLevelUpSplash() override;
    void levelUpDialog() override;
    void talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe) override;
    void talismanDialog(const std::shared_ptr<tracked::TalismanDataVO>& talisman) override;
    void newBattleEggDialog(const std::shared_ptr<managers::vo::EggDataVO>& egg, std::string_view source,
                            std::function<void()> onClose) override;
    void newCrystalDialog(const std::shared_ptr<tracked::CrystalDataVO>& crystal) override;

    // The raid level gate is managers::PvpManager's (GamePvpPlayers.cpp).
    bool canPvpAtLevel(int32_t level) override;
    // The session's main HUD (MainHudBindings.cpp).
    bool hasMainHud() override;
    void mainHudTargetTile(const std::shared_ptr<engine::Tile>& tile) override;
    void updateMainHudDisplay() override;
    void checkCargo() override;
};

// The player model as the home-world economy sees it: a view of the player
// (held weakly: a player gone answers as one without anything).
std::shared_ptr<managers::EconomyPlayer> makeEconomyPlayer(const std::shared_ptr<Player>& player);

// The economy's neighbours as the game provides them: the main player and
// the owner of the loaded level (the main player until other players'
// worlds can be visited); the rest as the default until its classes exist.
class GameEconomyServices : public managers::EconomyServices {
public:
    std::shared_ptr<managers::EconomyPlayer> mainPlayer() override;
    // The arena's swords (TournamentBindings.cpp).
    bool isAnyTournamentActive() override;
    bool isAnyTournamentRegistrationOpen() override;
    // The economy's lessons open through the game's tutorial dialogs.
    void showTutorialDialog(int32_t id) override;
    // The tutorials' section (TutorialBindings.cpp).
    bool canAccessArena() override;
    bool isTutorialDialogViewed(int32_t id) override;
    bool showBeastPowerDialog() override;
    void setTutorialDialogViewed(int32_t id) override;
    bool showLunarCollect() override;
    // The alliance challenge (AllianceChallengeBindings.cpp).
    bool isInAllianceChallenge() override;

    // The economy's dialogs, through the dialog factory (HudDialogBindings.cpp).
    void infoDialog(const std::string& title, const std::string& text) override;
    // Named, the player goes on to the alliance screen.
    void setPlayerNameDialog() override;
    void talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe) override;
    void talismanDialog(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman) override;
    void newEggDialog(const std::shared_ptr<managers::vo::EggDataVO>& egg, std::string_view source,
                      std::function<void()> done, const std::shared_ptr<engine::Tile>& tile) override;
    void newPetDialog(const std::shared_ptr<engine::Pet>& pet, std::string_view source,
                      std::function<void()> done) override;
    void newCrystalDialog(const std::shared_ptr<game::tracked::CrystalDataVO>& crystal) override;
    void resultsDialogFusePets(const std::shared_ptr<engine::Pet>& pet, const rt::ObjectPtr& gains) override;
    void insufficientFundsLunarDialog(std::function<void(int32_t)> retry, double lunarAmount) override;
    void insufficientFundsDustDialog(std::function<void(int32_t)> retry, double dustAmount) override;
    void insufficientFundsStargemsDialog(const std::string& text) override;
    // The collection bursts over a building and their shared art
    // (PlayfieldBindingsHud.cpp).
    void collectLunarAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile) override;
    void collectDustAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile) override;
    void loadExplosions() override;
    // The loot service's breeding egg (LootBindings.cpp).
    int32_t getBreedEggLootId(int32_t monsterId) override;
    // The store's prices and eggs (StoreBindings.cpp).
    bool hasCosts(const CostList& costs) override;
    void payCosts(const CostList& costs, std::string_view source) override;
    CostPtr timeToCost(int32_t seconds) override;
    int32_t getCostByType(const CostList& costs, uint32_t type) override;
    std::optional<double> storeEggPrice(int32_t rarityId, int32_t elementId) override;
    void resetEggsOfRarity(int32_t rarityId) override;
    // The session's main HUD (MainHudBindings.cpp).
    void targetTile(const std::shared_ptr<engine::Tile>& tile) override;
    void clearTargetTile() override;
    void updateMainHudBars() override;
    void updateMainHudDisplay() override;
    // The habitat taps of the pet flows (taking out, moving, placing): the
    // current playfield's selection; false without a playfield.
    bool startTileSelect(TileValidate validate, TileChosen complete, std::function<void()> cancel,
                         TileChosen invalid, int32_t layer, const rt::Value& options) override;

private:
    // The main player's wrapper, made once per player: the economy asks for
    // it in every loop over buildings (each habitat of a collection).
    std::weak_ptr<Player> m_WrappedPlayer;
    std::shared_ptr<managers::EconomyPlayer> m_MainPlayerWrapper;
};

// The playfield's neighbours as the game provides them: level files from the
// data service, definitions from the catalogues, the signed-in player's build
// table and ids. Session state the game does not have yet is kept here.
class GamePlayfieldServices : public engine::PlayfieldServices {
public:
    int32_t getCurLevel() override { return m_CurLevel; }
    void setCurLevel(int32_t level) { m_CurLevel = level; }
    // On the level that is the signed-in player's home.
    bool onHomeWorld() override;
    double playfieldScale() override;
    double playerId() override;
    std::shared_ptr<engine::IsoVec> playerPlanetPos() override;
    int32_t playerPlanetRegion() override;
    void setPlayerPlanetPos(double x, double y, double z) override;
    void setPlayerPlanetRegion(int32_t region) override;
    void setPlayerPlanetRot(int32_t rot) override;
    void dispatchActiveRegionChange() override;
    int32_t loadLevelFile(const std::string& name, LevelBytesCallback onLoaded) override;
    void cancelLevelFile(int32_t key) override;
    int32_t getSoundId(std::string_view name) override;
    // Pickup art through the movie-clip asset manager.
    std::shared_ptr<rt::MovieClip> loadArtClip(const std::string& url, ClipCallback onLoaded) override;
    void unloadArtClip(const std::shared_ptr<rt::MovieClip>& clip) override;
    std::shared_ptr<engine::MonsterTag> getMonsterTag(int32_t id) override;
    bool shouldIgnoreTileFromLevelDef(int32_t luid) override;
    std::shared_ptr<engine::Tile> getTileFromBuildTable(int32_t luid) override;
    std::shared_ptr<engine::Tile> newBuildTableTile(const std::shared_ptr<engine::TileTag>& tag, int32_t luid,
                                                    const engine::IsoVec& pos) override;
    void setBuildTableTileLuids(const std::vector<int32_t>& luids) override;
    bool hasHomeworldExpansion(int32_t storeItemId) override;
    // "BuildingManager.allTags" of the data table.
    std::shared_ptr<managers::vo::BuildingTagVO> getTag(int32_t buildingId) override;
    // Tile art, texts and images through the asset services.
    std::shared_ptr<engine::Model> getModel(const std::string& url, const std::string& movieName,
                                            const rt::Value& options) override;
    std::string getImageFilename(std::string_view key) override;
    // The placement's and the selection's buttons ("tile_placement_ok") are
    // models of the interface images, and a store item's preview is a copy
    // of its model, handed over once its art is in.
    std::shared_ptr<gpu2d::display::DisplayObject> getUiImage(std::string_view key) override;
    void cloneModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model, ModelCallback onLoaded) override;
    std::string localize(std::string_view key, const std::vector<std::string>& params) override;
    // The signed-in player's side of tiles: uses, events, building records, object states.
    void registerTileInteraction(const std::shared_ptr<engine::Tile>& tile, std::string_view kind) override;
    void dispatchPlayerEvent(std::string_view type, const rt::Value& data) override;
    std::shared_ptr<game::tracked::BuildingDataVO> getBuildingData(double ownerId, int32_t luid,
                                                                   int32_t level) override;
    void destroyBuildingData(int32_t luid) override;
    bool hasGameObjStateData(int32_t luid, int32_t level) override;
    void saveGameObjState(const engine::GameObj& obj) override;
    void playSound(std::string_view name) override;

    // The runtime clock, in seconds.
    double getTimeInSecs() override;
    // A sound by the id getSoundId gave (the placement's "building_placed").
    void playSoundById(int32_t id) override;
    // The signed-in player's building tiles of a type (all for an empty type).
    std::shared_ptr<std::vector<std::shared_ptr<engine::Tile>>>
    getBuildingTiles(std::string_view type) override;
    // The HUD's overlays of the world: job timers, expansion flags and the
    // placement footprint (PlayfieldBindingsHud.cpp).
    std::shared_ptr<engine::TileWidget> createBuildTimer(
        const std::shared_ptr<engine::Tile>& tile,
        const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) override;
    std::shared_ptr<engine::TileWidget> createExpansionFlag(const std::shared_ptr<engine::Tile>& tile) override;
    std::shared_ptr<engine::GridFootprint> createGridFootprint(int32_t xTiles, int32_t yTiles,
                                                               bool showMoveArrows) override;
    // Whether the job has finished at server time.
    bool appointmentFinished(const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) override;
    // The session's main HUD (MainHudBindings.cpp).
    void moveTargetTile() override;
    void clearTargetTile() override;
    void clearTargetTileHard(bool forget) override;
    void showCancelPlacementButton() override;
    void hideCancelPlacementButton() override;

private:
    int32_t m_CurLevel = -1;
};

// The running game's playfield services: the playfield's handlers join
// managers::InputManager's chain, the gesture state is the manager's and the
// temporary cursors are the cursor manager's (PlayfieldPlayerServices.cpp).
// Tools that drive the playfield's own least dispatcher keep
// GamePlayfieldServices.
class GameInputPlayfieldServices : public GamePlayfieldServices {
public:
    void registerInputHandler(InputHandler handler, std::string_view name, int32_t priority) override;
    void registerOwnedInputHandler(InputHandler handler, std::string_view name, int32_t priority,
                                   const void* owner) override;
    void removeInputHandler(const void* owner) override;
    const engine::PlayfieldInputState& inputState() override;
    void setTempCursor(int32_t type) override;
    void dropTempCursor(int32_t type) override;

private:
    std::vector<std::pair<const void*, managers::vo::InputHandlerVO::Function>> m_OwnedInputHandlers;
    engine::PlayfieldInputState m_InputState;
};

} // namespace game
