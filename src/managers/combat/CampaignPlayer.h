#pragma once

#include "engine/creatures/CreaturePlayer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class Monster;
class Pet;
} // namespace engine
namespace io2 {
class CampaignPlanetProgressSaveData;
class TournamentSaveData;
} // namespace io2

namespace managers {

// What the campaign, challenge and map managers need of a player beyond its
// pets and parties: campaign progress and star ratings, tournament records,
// party checks, fuel and level. The player model implements it; tests install
// a fake. Star ratings are bit masks (1, 2, 4 for the three stars).
class CampaignPlayer : public virtual CreaturePlayer {
public:
    using PlanetProgressPtr = std::shared_ptr<io2::CampaignPlanetProgressSaveData>;
    using TournamentDataPtr = std::shared_ptr<io2::TournamentSaveData>;
    using MonsterPtr = std::shared_ptr<engine::Monster>;

    // The main (signed-in) player, or null while none is installed.
    static CampaignPlayer* current();
    // Installs the main player (null: none) and returns the one it replaces.
    static std::shared_ptr<CampaignPlayer> install(std::shared_ptr<CampaignPlayer> player);

    ~CampaignPlayer() override;

    // ---- campaign progress ----
    // The record of a planet, or null.
    virtual PlanetProgressPtr getPlanetProgressSaveData(int32_t planetId) = 0;
    virtual PlanetProgressPtr addPlanetProgressSaveData(int32_t planetId) = 0;
    // -1 when the record is null or has no entry for the battle.
    virtual int32_t getCampaignProgressSaveDataStarRating(const io2::CampaignPlanetProgressSaveData* record,
                                                          int32_t battleId) = 0;
    // -1 without a record for the planet.
    virtual int32_t getCampaignProgressStarRating(const engine::CampaignPlanetTag& planet,
                                                  const engine::CampaignBattleTag& battle) = 0;
    // Replaces the battle's rating, creating the planet's record and the battle's entry as needed.
    virtual void setCampaignProgress(const engine::CampaignPlanetTag& planet,
                                     const engine::CampaignBattleTag& battle, uint32_t rating) = 0;
    // Stars earned on a planet, and over all planets; battles won (rating above 0).
    virtual int32_t getStarRating(const engine::CampaignPlanetTag& planet) = 0;
    virtual int32_t getTotalStarRating() = 0;
    virtual int32_t getTotalCampaignBattlesWon() = 0;

    // ---- tournament records ----
    virtual TournamentDataPtr getTournamentData(int32_t id) = 0;
    virtual TournamentDataPtr addTournamentData(int32_t id) = 0;

    // ---- parties, pets, fuel, level ----
    // Six entries (null for empty slots): the party's pets as new monsters.
    virtual std::vector<MonsterPtr> createPartyAsMonsters(bool noAnims, int32_t party) = 0;
    // The pets in habitats and cryo storage (a new list; empty when none).
    virtual std::vector<PetPtr> getHabitatAndCryoPets(int32_t flags) = 0;
    virtual bool partyCanBattle(int32_t party) = 0;
    virtual bool partyMonsterInBreeding(int32_t party) = 0;
    virtual bool canPayFuel(int32_t amount) = 0;
    virtual int32_t getPvpBattleCost() = 0;
    virtual int32_t getLevel() = 0;
};

// The loot service's egg lookups the campaign reads (a negative id: no egg
// fits). The default knows no egg; the loot service installs its own.
class CampaignLootLookups {
public:
    virtual ~CampaignLootLookups();

    static CampaignLootLookups& current();
    // Returns the previous lookups; null restores the default.
    static std::shared_ptr<CampaignLootLookups> install(std::shared_ptr<CampaignLootLookups> lookups);

    virtual int32_t getEggIdByRarityAndElement(int32_t rarityId, int32_t elementId);
    virtual int32_t getEggIdByMonsterId(int32_t monsterId);
};

} // namespace managers
