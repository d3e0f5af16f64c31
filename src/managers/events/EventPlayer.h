#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class LootTag;
class Pet;
class Tile;
class TileTag;
} // namespace engine
namespace engine::vo {
class CostVO;
}
namespace game::tracked {
class BuildingDataVO;
}
namespace io2 {
class PromotionSaveData;
class StoreItemSaveData;
}
namespace rt {
class Value;
}
namespace gpu2d::events {
class Event;
class EventDispatcher;
} // namespace gpu2d::events

namespace managers {

// What the event hub needs of the main player: the dispatcher its events
// arrive on and the counters the condition kinds read. The player model
// installs its own (Player::installManagersPlayerCore); tests install a
// fake. Every answer defaults to a player with nothing.
class EventPlayer {
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    using TilePtr = std::shared_ptr<engine::Tile>;
    using BuildingPtr = std::shared_ptr<game::tracked::BuildingDataVO>;

    // The journal's progress of one rarity and element.
    struct JournalProgress {
        int32_t countedProgress = 0;
        int32_t totalCount = 0;
    };

    // The main player, or null while none is installed.
    static EventPlayer* current();
    // Installs the main player (null: none) and returns the one it replaces.
    static std::shared_ptr<EventPlayer> install(std::shared_ptr<EventPlayer> player);

    virtual ~EventPlayer();

    // The dispatcher of the player's events; null without one.
    virtual std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() = 0;

    // ---- levels, game variables, counters ----
    virtual int32_t level() const { return 0; }
    virtual int32_t getLastPromotionLevel() const { return 0; }
    virtual int32_t getGameVarCapUpgrade(int32_t gameVar) const { return 0; }
    virtual int32_t getGameVarSpeedUpgrade(int32_t gameVar) const { return 0; }
    virtual int32_t getGiftsUpgradeLevel() const { return 0; }
    virtual int32_t getHomeworldExpansionCount() const { return 0; }
    virtual bool hasHomeworldExpansion(int32_t id) const { return false; }
    virtual int32_t getTotalStarRating() { return 0; }
    // Stars earned on a planet.
    virtual int32_t getStarRating(const engine::CampaignPlanetTag& planet) { return 0; }
    // The battle's stored rating; -1 without a record for the planet.
    virtual int32_t getCampaignProgressStarRating(const engine::CampaignPlanetTag& planet,
                                                  const engine::CampaignBattleTag& battle) {
        return -1;
    }
    virtual int32_t calculatePartyLength(int32_t partyId) { return 0; }
    virtual int32_t getMedals() const { return 0; }
    virtual int32_t getTotalBreedCount() const { return 0; }
    virtual int32_t getTotalHatchCount() const { return 0; }
    virtual int32_t getTotalPvpBattlesWon() const { return 0; }
    virtual int32_t getTotalFuses() const { return 0; }
    virtual int32_t getTotalGiftsGiven() const { return 0; }
    virtual int32_t currency() const { return 0; }
    virtual double getTotalLunarJacked() const { return 0; }
    virtual int32_t getTotalChallengeBattlesWon() const { return 0; }
    virtual int32_t getBreedCountByElement(std::string_view element) const { return 0; }
    virtual int32_t getHatchCountByRarity(std::string_view rarityName) const { return 0; }
    // By rarity order; -1 for all rarities.
    virtual int32_t getTotalCrystalsUsed(int32_t rarityOrder) const { return 0; }
    virtual int32_t getTotalCrystalsCreated(int32_t rarityOrder) const { return 0; }
    virtual int32_t getTotalPetsReachedMaxLevel(int32_t rarityOrder) const { return 0; }
    virtual int32_t getTotalMaxLevelBeastCrystallized(int32_t rarityOrder) const { return 0; }
    virtual int32_t getBreedCountByRarity(int32_t rarityOrder) const { return 0; }
    virtual int32_t getSeenBattleRuneCountByLootItem(const std::shared_ptr<engine::LootTag>& item) const {
        return 0;
    }
    virtual double getUsdBought() const { return 0; }
    // Server seconds of the last recorded purchase (0: never).
    virtual uint32_t getLastTransactionSts() const { return 0; }
    virtual bool hasSpecialOffer(uint32_t offer) const { return false; }
    virtual int32_t getBattleStyle() const { return 0; }
    virtual bool hasBattleEgg() const { return false; }
    virtual int32_t getCompleteAchievementsCount() const { return 0; }
    virtual JournalProgress getBeastJournalProgress(std::string_view rarityName, std::string_view elementName,
                                                    bool overrider) const {
        return {};
    }

    // ---- tiles and buildings ----
    virtual int32_t getTileCount(int32_t tileId) const { return 0; }
    virtual int32_t getGroupedTileCount(int32_t groupId) const { return 0; }
    virtual int32_t constructionCompleteCount(int32_t tileId) const { return 0; }
    virtual int32_t getGroupConstructionCompleteCount(int32_t groupId) const { return 0; }
    virtual std::shared_ptr<engine::TileTag> getHighestGroupUpgrade(int32_t groupId) const { return nullptr; }
    // The placed tiles and the building records, in their order.
    virtual const std::vector<TilePtr>& buildTable() const;
    virtual bool isTileFromLevelDef(const engine::Tile& tile) const { return false; }
    virtual const std::vector<BuildingPtr>& buildingTable() const;
    // The building tiles of a type; nothing when there is none.
    virtual std::optional<std::vector<TilePtr>> getBuildingTiles(std::string_view type) const {
        return std::nullopt;
    }

    // ---- pets ----
    virtual const std::vector<PetPtr>& pets() const;
    // Nothing when the query has no answer.
    virtual std::optional<std::vector<PetPtr>> getHabitatPets(int32_t flags) const { return std::nullopt; }
    // Null for an index no pet has.
    virtual PetPtr getPetByPetIndex(int32_t index) const { return nullptr; }

    // ---- the store: prices, payment and the store items' saved statuses ----
    using CostPtr = std::shared_ptr<engine::vo::CostVO>;
    // New copies of the costs with the player's perks applied (fuel costs
    // lowered); the caller's list is never changed. The default copies them.
    virtual std::vector<CostPtr> getPerkAdjustedCosts(const std::vector<CostPtr>& costs) const;
    // The amount the player holds of a cost type; -1 for a type without a game variable.
    virtual int32_t getCurrencyByCostType(uint32_t costType) const { return -1; }
    virtual int32_t getGameVarByCostType(uint32_t costType) const { return -1; }
    // The one road of a change of a game variable, with its reason and source
    // information; -1 when nothing changed.
    virtual int32_t adjustGameVarByCostType(uint32_t costType, int32_t amount, std::string_view reason,
                                            const rt::Value& sourceInfo) {
        return -1;
    }
    virtual void incXP(int32_t amount, std::string_view reason) {}
    // Pets of the monster at the level or above.
    virtual int32_t getPetCount(int32_t monsterId, int32_t minLevel) const { return 0; }
    // The price of upgrading a building of the type to the level; nothing without one.
    virtual std::optional<std::vector<CostPtr>> getCostsForBuildingsToUpgrade(std::string_view type,
                                                                              int32_t level) const {
        return std::nullopt;
    }
    virtual bool hasBuildingUpgradeAlready(std::string_view type, int32_t level, bool countScheduled) const {
        return false;
    }
    // The saved status record of a store item; null without one (or without a player).
    virtual std::shared_ptr<io2::StoreItemSaveData> getStoreItemData(int32_t storeItemId) const {
        return nullptr;
    }
    // The existing record, else a new one at state 0.
    virtual std::shared_ptr<io2::StoreItemSaveData> addStoreItemData(int32_t storeItemId) { return nullptr; }

    // ---- promotions: the per-item schedules and the regular slot ----
    // Null without a record (or without a player).
    virtual std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t storeItemId) const {
        return nullptr;
    }
    // The existing record, else a new one with that id.
    virtual std::shared_ptr<io2::PromotionSaveData> addPromotionSaveData(int32_t storeItemId) {
        return nullptr;
    }
    // 0 or less: none.
    virtual int32_t getRegularPromotionId() const { return 0; }
    virtual void setRegularPromotionId(int32_t id) {}
    virtual uint32_t getRegularStartSts() const { return 0; }
    virtual void setRegularStartSts(uint32_t sts) {}
    virtual uint32_t getRegularNextSts() const { return 0; }
    virtual void setRegularNextSts(uint32_t sts) {}
    // Losing an alliance challenge or a tournament.
    virtual bool isLosingChallenge() const { return false; }

    // ---- what the player's events carry ----
    // The loot id of the laboratory item an event carries: a job's item (the
    // player model knows its job records), or an event whose payload was the
    // item's loot id. Nothing for other events.
    virtual std::optional<int32_t> eventLaboratoryItemLootId(const gpu2d::events::Event& event) const;
};

} // namespace managers
