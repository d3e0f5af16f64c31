#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Used by the buildings section.
namespace engine {
class IsoVec;
class Tile;
} // namespace engine
namespace engine::vo {
class CostVO;
}
namespace game::tracked {
class BuildingAppointmentDataVO;
class BuildingDataVO;
} // namespace game::tracked
namespace managers::vo {
class BuildingTagVO;
class BuildingUpgradeVO;
} // namespace managers::vo

namespace engine {
class RewardTag;
class Tile;
} // namespace engine

namespace engine {
class Tile;
}

namespace engine {
class Pet;
}

// ---- forward declarations: competition ----
namespace managers::vo {
class BattleLogRecordVO;
}
namespace game::vo {
using BattleLogRecordVO = managers::vo::BattleLogRecordVO;
}
// ---- end forward declarations: competition ----

// ---- forward declarations: rewards ----
namespace engine {
class LootTag;
class TalismanRecipeTag;
class TileTag;
} // namespace engine
namespace game::tracked {
class CrystalDataVO;
class TalismanDataVO;
} // namespace game::tracked
namespace game::vo {
struct UnclaimedRewardVO;
}
// ---- end forward declarations: rewards ----
// ---- forward declarations: queues ----
namespace managers::vo {
class EggDataVO;
}
namespace game::tracked {
class CrystalDataVO;
}
// ---- end forward declarations: queues ----

namespace game {

class Player;

// What the player model needs of the game's subsystems that stand beside it
// (tutorials, store, gifts, alliances, playfield, HUD, player-against-player
// play...). The player code calls only this interface; those subsystems
// install an implementation that forwards to them, and tests install a
// recording one (tests/support/FakePlayerServices.h). The default logs each
// call it cannot answer and answers neutrally, so a player loads and plays
// headless (tools, tests of other layers).
//
// One section per neighbour; each topic of the player keeps its own
// sections between its markers.
class PlayerServices {
public:
    // The installed services (the default until install is called).
    static PlayerServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<PlayerServices> install(std::shared_ptr<PlayerServices> services);

    virtual ~PlayerServices();

    // ---- core ----
    // What the tutorial service knows of a tutorial.
    struct TutorialInfo {
        int32_t id = 0;
        std::string name;
    };
    // The callback of the gift service: the gifts waiting (null: none).
    using GiftListCallback = std::function<void(const rt::ArrayPtr& gifts)>;

    // HUD data bindings move from the old player to the new one (HUD variables).
    virtual void migrateHudBindings(Player& oldPlayer, Player& newPlayer);
    // Removes one reward handler (loot service).
    virtual void unregisterUnclaimedRewardHandler(int32_t handlerId);
    // Asks for the player's battle log; the default queues "getBattleLog".
    virtual void loadBattleLog();
    // Asks for the gifts waiting for the player; the default queues
    // "getGiftsForPlayerId" with the id and hands the reply's list on.
    virtual void getGiftsToClaim(double playerId, GiftListCallback callback);
    // The tutorial with that id, or null (tutorial service).
    virtual std::shared_ptr<const TutorialInfo> getTutorial(int32_t tutorialId);
    // The tile of the current playfield with that luid; null without a
    // playfield or such a tile.
    virtual std::shared_ptr<engine::Tile> getPlayfieldTileByLuid(int32_t luid);
    // Starts the current level's music ({"region": region}, session controller).
    virtual void startLevelMusic(int32_t region);
    // The reward of the day for the last bonus time and the bonuses given;
    // null for none (daily bonus service).
    virtual rt::ObjectPtr getDailyBonusReward(int32_t lastDailyBonusGiven, int32_t totalDailyBonusGiven);
    // Offers the reward as the daily bonus gift (friends widget).
    virtual void setDailyBonusGift(const rt::ObjectPtr& reward);
    // ---- end core ----

    // ---- server ----
    // Loot: gives the loot definition `lootId` `count` times to the main
    // player; false (nothing given) when there is no such loot.
    virtual bool giveLoot(int32_t lootId, int32_t count, std::string_view reason);
    // Tutorials: completes the running tutorial at once.
    virtual void debugCompleteTutorial();
    // Session controller: starts loading the level into the playfield.
    virtual void loadLevel(int32_t levelId);
    // HUD: an information dialog, and an error dialog.
    virtual void infoDialog(std::string_view title, std::string_view text);
    virtual void errorDialog(std::string_view text, bool fatal);
    // Alliances: drops the cached alliance messages.
    virtual void invalidateCachedAllianceMessages();
    // Main HUD: redraws.
    virtual void updateMainHudDisplay();
    // Friends widget: fills its list of gifts to claim (null: none).
    virtual void populateGiftsFromLoad(const rt::ArrayPtr& gifts);
    // Store: whether the VIP promotion is under way (acts on a change only).
    virtual void setVipPromotionUnderway(bool underway);
    // ---- end server ----

    // ---- load ----
    // Tips follow this player's events (TipsManager.startListening).
    virtual void startTipsListening(Player& player);
    // The total-control battle style is open to the main player's level
    // (TutorialManager.showTotalControlButton).
    virtual bool showTotalControlButton();
    // The store has finished its start-up (StoreManager.inited).
    virtual bool storeInited();
    // The level the game has loaded (Game.getCurLevel); -1 when none.
    virtual int32_t currentLevelId();
    // Opens the first-pet selection (HudCreationManager.selectFirstPetDialog).
    virtual void selectFirstPetDialog();
    // Cancels a building's job of that type in that slot
    // (BuildingManager.cancelAppointment): 0 when done, -1 when there is none.
    virtual int32_t cancelAppointment(engine::Tile& building, int32_t type, int32_t slot);
    // Adds one reward gift to the gift list (FriendsScrollCollection.addRewardGift).
    virtual void addRewardGiftToList(const std::string& uniqueId, int32_t giftSource,
                                     const std::shared_ptr<engine::RewardTag>& reward,
                                     const std::string& giverName, int64_t sortKey);
    // ---- end load ----

    // ---- vars ----
    // Tutorials: whether the tutorial is complete; show a dialog and mark it viewed.
    virtual bool tutorialComplete(int32_t tutorialId);
    virtual void showTutorialDialog(int32_t dialogId);
    virtual void setTutorialDialogViewed(int32_t dialogId);
    // Player-against-player play: open from this player level on.
    virtual bool canPvpAtLevel(int32_t level);
    // The session's game object exists (the level-up screens need it).
    virtual bool gameExists();
    // The fuel cost of a battle of the current campaign planet; -1 when none is current.
    virtual int32_t campaignBattleFuelCost();
    // Level-up screens; whether the store unlocks items at that level.
    virtual void showPlayerLevelUpSplash();
    virtual void levelUpDialog();
    virtual bool hasStoreItemsAtLevel(int32_t level);
    // Alliance challenges: the most challenge fuel held, and minutes per unit refilled.
    virtual int32_t challengeFuelMax();
    virtual int32_t challengeFuelRegenPeriodMinutes();
    // The capacity of the cosmic forge's first upgrade (the dust cap without a forge).
    virtual int32_t firstCosmicForgeCapacity();
    // The value of one pet, by the creature rules.
    virtual double calcPetValue(const engine::Pet& pet);
    // ---- end vars ----

    // ---- buildings ----
    // The game session.
    virtual bool onHomeWorld();
    // The current level's id; -1 without a game.
    virtual int32_t getCurLevel();
    // The playfield (the scene of the current level), when there is one.
    virtual bool hasPlayfield();
    virtual void playfieldAddTile(const std::shared_ptr<engine::Tile>& tile, int32_t layer);
    virtual void playfieldMoveTile(const std::shared_ptr<engine::Tile>& tile, const engine::IsoVec& position,
                                   int32_t layer);
    virtual void playfieldRemoveObject(const std::shared_ptr<engine::Tile>& tile, bool flag1, bool flag2);
    // A tile's display: its model loaded (no animation, option 0) or dropped,
    // and drawn at a grid cell.
    virtual void loadTile(const std::shared_ptr<engine::Tile>& tile);
    virtual void unloadTile(const std::shared_ptr<engine::Tile>& tile);
    virtual void renderTileAt(const std::shared_ptr<engine::Tile>& tile, double column, double row, double z);
    // The building service: managed buildings, building records, jobs
    // (appointment types and slot selectors as the service numbers them),
    // definitions and harvests.
    virtual void manageBuilding(const std::shared_ptr<engine::Tile>& tile);
    virtual void unmanageBuilding(const std::shared_ptr<engine::Tile>& tile);
    virtual std::shared_ptr<tracked::BuildingDataVO>
    createBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile);
    virtual void destroyBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile);
    virtual void removeTileData(int32_t luid, int32_t level);
    virtual std::shared_ptr<managers::vo::BuildingTagVO> getBuildingTag(int32_t buildingId);
    virtual std::shared_ptr<managers::vo::BuildingUpgradeVO>
    getBuildingUpgrade(const std::shared_ptr<managers::vo::BuildingTagVO>& tag,
                       const std::shared_ptr<tracked::BuildingDataVO>& data, int32_t upgradeLevel);
    virtual std::shared_ptr<tracked::BuildingAppointmentDataVO>
    getAppointmentData(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot);
    // A fresh list of the matching jobs; nullopt when none.
    virtual std::optional<std::vector<std::shared_ptr<tracked::BuildingAppointmentDataVO>>>
    getAppointmentDatas(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot, int32_t sort,
                        bool ascending);
    virtual bool isAppointmentScheduled(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                        int32_t slot);
    // options: {"fromLevel", "flags"}.
    virtual bool canScheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                        int32_t slot, const rt::Value& options);
    virtual int32_t scheduleAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                        int32_t slot, const rt::Value& options);
    virtual void speedUpAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot);
    virtual void completeAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot);
    virtual std::optional<std::vector<std::shared_ptr<engine::vo::CostVO>>>
    getCostsForAppointment(const std::shared_ptr<engine::Tile>& tile, uint32_t type, int32_t slot,
                           const rt::Value& options);
    virtual void setBuildingHarvestPercent(const std::shared_ptr<engine::Tile>& tile, double percent,
                                           int32_t timestamp);
    // ---- end buildings ----

    // ---- stats ----
    // Store: the store item of that id (its fields "m_Conditions" and
    // "m_TieredConditions" read by name), or null. Default: null.
    virtual rt::ObjectPtr getStoreItemById(int32_t storeItemId);
    // Store: how many items of the main store tabs are unlocked but unseen. Default: 0.
    virtual int32_t getMainStoreItemsUnlockedAndUnseenCount();
    // ---- end stats ----

    // ---- pets ----
    // Playfield: places a new pet at (x, y) on the home playfield when the
    // game shows the home world and the playfield exists; false otherwise.
    virtual bool addPetToHomePlayfield(const std::shared_ptr<engine::Pet>& pet, double x, double y);
    // Buildings: gives a home (habitat or storage) to the main player's pets without one.
    virtual void findHomesForWaywardPets();
    // Buildings: cancels every building appointment the pet index takes part in.
    virtual void cancelAppointmentsUsingPet(int32_t petIndex);
    // Game: whether the level being shown belongs to the player.
    virtual bool isCurLevelOwner(const Player& player);
    // Loot: grants the main player count evolution runes of the element and
    // rarity, as a reward with the reason.
    virtual void giveEvoRune(int32_t elementId, int32_t rarityId, int32_t count, std::string_view reason);
    // ---- end pets ----

    // ---- rewards ----
    // A reward handler: true when it claimed the reward.
    using RewardHandler = std::function<bool(const vo::UnclaimedRewardVO&)>;
    // Loot service: offers each granted reward whose type bit is in the mask
    // to the handler; answers the registration id (-1: not registered).
    virtual int32_t registerUnclaimedRewardHandler(uint32_t mask, RewardHandler handler);
    // Loot service: the loot definition of that id, or null.
    virtual std::shared_ptr<engine::LootTag> getLootTagById(int32_t lootId);
    // Loot service: the amount of the game variable that fills that fraction of it.
    virtual int32_t getFillAmount(std::string_view gameVar, double fraction);
    // Home world: buys the expansion for the player.
    virtual void purchaseExpansion(Player& player, int32_t expansionId);
    // Playfield: prepares the placement search for the definition, then the
    // valid placement nearest the screen point (null: none or no playfield).
    virtual void calcValidBuildingPlacementIslands(const std::shared_ptr<engine::TileTag>& tag);
    virtual std::shared_ptr<engine::IsoVec>
    nearestValidBuildingPlacement(const std::shared_ptr<engine::TileTag>& tag, int32_t x, int32_t y);
    // Main HUD: whether it exists, and selects a tile.
    virtual bool hasMainHud();
    virtual void mainHudTargetTile(const std::shared_ptr<engine::Tile>& tile);
    // HUD dialogs of a new recipe and talisman (the crystal's is the queues').
    virtual void talismanRecipeDialog(const std::shared_ptr<engine::TalismanRecipeTag>& recipe);
    virtual void talismanDialog(const std::shared_ptr<tracked::TalismanDataVO>& talisman);
    // ---- end rewards ----

    // ---- queues ----
    // Loot: the id of the egg loot of that monster; -1 when there is none.
    virtual int32_t getBreedEggLootIdByMonsterId(int32_t monsterId);
    // HUD: the new-egg dialog (onClose runs when it closes) and the new-crystal dialog.
    virtual void newBattleEggDialog(const std::shared_ptr<managers::vo::EggDataVO>& egg,
                                    std::string_view source, std::function<void()> onClose);
    virtual void newCrystalDialog(const std::shared_ptr<tracked::CrystalDataVO>& crystal);
    // Buildings: whether an incubator can take the egg. Default: true.
    virtual bool hasIncubatorForEgg(const std::shared_ptr<managers::vo::EggDataVO>& egg);
    // Main HUD: refreshes the indicator of waiting eggs and crystals.
    virtual void checkCargo();
    // Friends widget: whether a daily bonus waits, and how many reward gifts it shows.
    virtual bool hasDailyBonusGift();
    virtual int32_t getRewardGiftCount();
    // ---- end queues ----

    // ---- competition ----
    using BattleLogRecords = std::vector<std::shared_ptr<vo::BattleLogRecordVO>>;
    using BattleLogRecordsCallback = std::function<void(const BattleLogRecords& records)>;
    // The scores of a running alliance challenge.
    struct AllianceChallengeState {
        double m_AllianceId0 = 0;
        double m_AllianceId1 = 0;
        double m_Points0 = 0;
        double m_Points1 = 0;
    };

    // Player-against-player play: the battle-log records of those battle
    // ids, unknown ids left out. Default: sends "getBattleRecords" and builds
    // the records from the reply (none on a reply without a list, and none,
    // in the next frame, when the transaction is dropped unanswered).
    virtual void getBattleRecords(const std::vector<int32_t>& battleIds, BattleLogRecordsCallback callback);
    // Player-against-player play: loads both players' public information into
    // the records, then calls back. Default: calls back at once.
    virtual void loadReplayPlayerInfo(const BattleLogRecords& records, std::function<void()> callback);
    // Multiplayer tournaments: whether the player is losing a running event. Default: false.
    virtual bool isLosingAnyTournament();
    // Multiplayer tournaments: the ids of the current events; nullopt while
    // the tournament service holds no map yet. Default: nullopt.
    virtual std::optional<std::vector<int32_t>> currentTournamentEventIds();
    // Tutorials: whether the tournament announcements may show now. Default:
    // true (without a tutorial manager nothing holds them back).
    virtual bool canViewTournamentAnnouncementDialogs() { return true; }
    // Alliances: the running challenge of the player's alliance. Defaults:
    // not in a challenge, no time passed, no state, alliance 0, no points.
    virtual bool isInAllianceChallenge();
    virtual double getChallengeTimeCompletedNormalized();
    virtual std::optional<AllianceChallengeState> getChallengeState();
    virtual double playerAllianceId();
    virtual double getChallengePendingPointsForAlliance(double allianceId);
    // Buildings: the lunar the building holds now, and the most it can hold. Defaults: 0.
    virtual double getBuildingHarvest(const std::shared_ptr<engine::Tile>& tile);
    virtual double getBuildingHarvestMax(const std::shared_ptr<engine::Tile>& tile);
    // ---- end competition ----

    // ---- social ----
    // Global chat: hide or show again a player's messages.
    virtual void globalChatMutePlayer(int32_t playerId);
    virtual void globalChatUnmutePlayer(int32_t playerId);
    // Alliances: the number of unread alliance messages. Default: 0.
    virtual int32_t allianceNewMessageCount();
    // Tournaments: whether the event exists, is neither finished nor
    // closing, and the player is registered for it. Default: false.
    virtual bool tournamentEventOpenToPlayer(int32_t eventId);
    // ---- end social ----

    // ---- campaign ----
    // Events: the promotion level of a store item's list of conditions
    // ("m_Conditions"). Default: 0.
    virtual int32_t getPromotionLevel(const rt::Value& conditions);
    // ---- end campaign ----

protected:
    // Logs a call the default cannot answer ("PlayerServices" channel).
    static void logUnanswered(std::string_view what);
};

} // namespace game
