#pragma once

#include "engine/creatures/Monster.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace io2 {
class PetSaveData;
}
namespace gpu2d::events {
class EventDispatcher;
}
namespace managers {
class CreaturePlayer;
}

namespace engine {

namespace vo {
class CostVO;
}

class Pet;

// The quantum buildings' view of a pet, for its production boost. Until the
// buildings exist the default answers that no building holds the pet.
class PetQuantumServices {
public:
    virtual ~PetQuantumServices();
    // The production multiplier of the quantum building whose passive slot
    // holds the pet (its overdrive perk while in overdrive, else its passive
    // perk); nothing when no building holds it.
    virtual std::optional<double> passiveBoostMultiplier(const Pet& pet);

    static PetQuantumServices& get();
    // Null puts the default back.
    static void install(std::shared_ptr<PetQuantumServices> services);
};

// A player's own beast, bound to its save record: every change that must
// persist (level, training xp, stage, options, echelon, crystals, fusion
// increments, skin, talisman, building states, name) is written through at
// once and announced with the pet events on the pet (events()) and, for
// level and xp, on its owner. A pet of another player writes to its record
// in memory only; that player never saves it. The battle code also builds
// unsaved pets from a species (no record, index -1, nothing written).
class Pet : public Monster {
public:
    static constexpr int32_t kNoIndex = -1;
    // Passed as the owner: the local (main) player.
    static constexpr int32_t kLocalPlayerOwner = -1;
    static constexpr int32_t kTrainingXpPerLevel = 4;

    // The answers of the tests that guard actions: 0 allowed, else the
    // first reason for refusal.
    static constexpr int32_t kPetStatusOk = 0;
    static constexpr int32_t kPetStatusInCryo = -1;
    static constexpr int32_t kPetStatusInBreeding = -2;
    static constexpr int32_t kPetStatusInHabitat = -3;
    static constexpr int32_t kPetStatusInIncubation = -4;
    static constexpr int32_t kPetStatusInFusion = -5;
    static constexpr int32_t kPetStatusInParty = -6;
    static constexpr int32_t kPetStatusMaxLevel = -7;
    static constexpr int32_t kPetStatusMaxCrystals = -8;
    static constexpr int32_t kPetStatusCantBreed = -9;
    static constexpr int32_t kPetStatusMustEvolve = -10;

    static constexpr std::string_view PET_NAME_CHANGED = "petNameChanged";
    static constexpr std::string_view PET_EVOLUTION_CHANGED = "petEvolutionChanged";
    static constexpr std::string_view PET_SKILLS_CHANGED = "petSkillsChanged";
    static constexpr std::string_view PET_ECHELON_CHANGED = "petEchelonChanged";
    static constexpr std::string_view PET_LEVEL_CHANGED = "petLevelChanged";
    static constexpr std::string_view PET_XP_CHANGED = "petXpChanged";
    static constexpr std::string_view PET_ATTACK_CHANGED = "petAttackChanged";
    static constexpr std::string_view PET_DEFENSE_CHANGED = "petDefenseChanged";
    static constexpr std::string_view PET_SPEED_CHANGED = "petSpeedChanged";
    static constexpr std::string_view PET_MAX_HEALTH_CHANGED = "petMaxHealthChanged";
    // Announced on the owner, with the pet index as the id.
    static constexpr std::string_view EVENT_PET_LEVEL_UP = "EVENT_PET_LEVEL_UP";
    static constexpr std::string_view kEventPetXpUp = "kEventPetXpUp";

    // An unsaved pet (battles, previews): no record, index -1.
    Pet(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options, int32_t ownerId = 0);
    // A pet of a player from its record: species, level, stage, skill
    // options, skin, training xp, building states, crystals and fusion
    // increments come from the record (the talisman is equipped by the
    // owner when it loads). Owner -1 is the local player. For the local
    // player's pets a record without an index gets the player's next one,
    // and the player's highest pet index is raised to the pet's. Throws
    // rt::TypeError when the record names no known species; record must not
    // be null.
    Pet(std::shared_ptr<io2::PetSaveData> record, int32_t ownerId, const rt::Value& options);
    ~Pet() override;

    // The pet events ("petLevelChanged" and the others) are dispatched here;
    // made when first asked for (most of a big player's pets never are).
    gpu2d::events::EventDispatcher& events() const;

    // ---- owner and record ----
    int32_t getOwnerId() const { return m_OwnerId; }
    // The loaded player of the owner id; the local player when there is none.
    managers::CreaturePlayer* getOwner() const;
    // The pet's number within its owner's collection; -1 for an unsaved pet.
    int32_t getIndex() const { return m_PetIndex; }
    // Null for an unsaved pet and after cleanup.
    const std::shared_ptr<io2::PetSaveData>& getSaveData() const { return m_SaveData; }
    // The owner removes the pet (a fusion consumed it).
    void deleteFromOwner();

    // ---- experience and levels ----
    // 4 at level 25, else the points gathered within the level.
    int32_t trainingXp() const;
    // Stores and writes the points, then turns each 4 into a level up to the
    // stage's highest level.
    void setTrainingXp(int32_t xp);
    // Sets the training xp and sends "xp_monster_gain" with the source.
    void setXP(int32_t xp, std::string_view source);
    // setXP of trainingXp + amount, then "petXpChanged" and the owner's "kEventPetXpUp".
    void addXP(int32_t amount, std::string_view source);
    void setLevel(int32_t level) override;
    // A real rise is counted and announced (owner's "EVENT_PET_LEVEL_UP",
    // the stat and level events).
    void incLevel() override;
    static int32_t calcXpForLevel(int32_t level) { return kTrainingXpPerLevel * level; }
    int32_t xpForCurrentLevel() const { return calcXpForLevel(m_Level); }
    int32_t xpForNextLevel() const { return calcXpForLevel(m_Level + 1) - trainingXp(); }
    static int32_t calcXpDeltaForLevel(int32_t level) { return calcXpForLevel(level) - calcXpForLevel(level - 1); }
    double xpPercentage() const;

    // ---- training and evolution ----
    // 0, or the first of: cryo, breeding, incubating, fusing, level above 24, must evolve.
    int32_t canTrain() const;
    // One level's worth of xp ("pet training"); the caller checks and pays.
    void train();
    int32_t calcLevelingCost() const;
    int32_t calcTrainingCost() const { return calcLevelingCost(); }
    // One currency cost of calcTrainingCost.
    std::vector<std::shared_ptr<vo::CostVO>> getTrainingCosts() const;
    int32_t calcEvolutionCost() const;
    // The stage's last level trained through and the beast rule.
    bool canEvolveWithoutRunes() const;
    bool mustEvolve() const override;
    // Also the owner's currency and evolution items.
    bool canEvolve() const override;
    // Pays, takes the items, evolves and turns stored xp into levels.
    void doEvolution() override;
    void setEvolutionStage(int32_t stage) override;
    void setEvolutionSkillOption(int32_t stage, std::string_view option) override;

    // ---- echelon, crystals, fusion ----
    void setEchelon(int32_t echelon) override;
    void incCrystalEnhancement(int32_t points) override;
    void resetCrystalEnhancement() override;
    bool canFuseAsBase() const override;
    bool canFuseAsFeederTo(const Monster* base) const override;

    // ---- talisman: the owner's talisman of the saved index ----
    TalismanPtr getEquipedTalisman() const override;
    bool canEquipTalisman() const override;
    // A talisman worn before is destroyed (deleted from the local player).
    void equipTalisman(const TalismanPtr& talisman) override;
    // Destroys the talisman worn; the skills follow.
    void removeTalisman() override;

    void setSkinId(int32_t skinId) override;

    // ---- name ----
    // The saved name when there is one (and not "?"), else the stage's, else the species'.
    std::string petName() const;
    // Asks the server to filter the name ("getFilteredName"); the reply
    // stores it (onSetPetNameComplete).
    void setPetName(std::string_view name);
    void onSetPetNameComplete(const rt::ArrayPtr& reply);
    std::string petNameAndLevel() const override;
    rt::ObjectPtr describe() const override;
    void traceDebugInfo() const override;

    // ---- home-world jobs: the first four are saved, changes written through ----
    bool inBreeding() const { return m_InBreeding; }
    bool inCryo() const { return m_InCryo; }
    bool inFusion() const { return m_InFusion; }
    bool inIncubation() const { return m_InIncubation; }
    bool inFusionAsFeeder() const { return m_InFusionAsFeeder; }
    void setInBreeding(bool value);
    void setInCryo(bool value);
    void setInFusion(bool value);
    void setInIncubation(bool value);
    // Kept in the running pet only.
    void setInFusionAsFeeder(bool value) { m_InFusionAsFeeder = value; }

    // ---- guards: 0 allowed, else a kPetStatus code ----
    int32_t canSell() const;
    int32_t canMove() const;
    int32_t canFreeze() const;
    int32_t canHarvest() const;
    int32_t canCrystallize() const;
    int32_t canFuseCrystal() const;
    int32_t canBreed() const;

    // ---- parties (the owner's, when loaded) ----
    bool inParty(int32_t partyId) const;
    void removeFromParty(int32_t partyId);

    // ---- value and production ----
    int32_t calcSellValue() const;
    // The four stats (without skill bonus), scaled by level, "petValueMultiplier"
    // and the rarity, at least 1, plus 25 a level and "petValueBase".
    int32_t calcPetValue() const;
    // The species' hourly production at this level; at level 25 with the
    // "beastMaxLevelBonus" tuning.
    int32_t lunarProductionPerHour() const;
    int32_t lunarProductionPerMinute() const;
    double lunarProductionPerSecond() const;
    // The extra production while a quantum building's passive slot holds the pet.
    int32_t lunarProductionBoostPerHour() const;

    // Drops the save record (nothing is written after) and whatever the
    // playfield object holds.
    void cleanup() override;

    // ---- sort functions: negative when pet0 goes first ----
    static int32_t sortPetsByTagId(const Pet& pet0, const Pet& pet1);
    static int32_t sortPetsByDps(const Pet& pet0, const Pet& pet1);
    static int32_t petSortByRarity(const Pet& pet0, const Pet& pet1);
    static int32_t petSortByRarityThenDps(const Pet& pet0, const Pet& pet1);

protected:
    void incStatFromCrystal(int32_t stat, int32_t amount) override;
    void incStatFromFusion(int32_t stat, int32_t amount) override;

private:
    void updateLevel();
    void dispatchPetEvent(std::string_view type) const;
    void dispatchOwnerEvent(std::string_view type) const;
    bool evolutionGateClosed() const;
    void writeSavedFlag(void (io2::PetSaveData::*setter)(bool), bool value);
    void writeStatIncrement(bool fusion, int32_t stat);

    // First, right after the beast's definition and level (see Monster).
    int32_t m_PetIndex = kNoIndex;
    bool m_InBreeding = false;
    bool m_InCryo = false;
    bool m_InFusion = false;
    bool m_InIncubation = false;
    bool m_InFusionAsFeeder = false;
    int32_t m_OwnerId = -1;
    mutable std::shared_ptr<gpu2d::events::EventDispatcher> m_Events;
    std::shared_ptr<io2::PetSaveData> m_SaveData;
    int32_t m_TrainingXp = 0;
    int32_t m_EquipedTalisman = -1;
};

} // namespace engine
