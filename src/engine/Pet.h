#pragma once

#include "engine/Monster.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace io2 {
class PetSaveData;
}
namespace game::tracked {
class TalismanDataVO;
}

namespace engine {

// A player's own beast: a monster with an owner, a name, the talisman it
// wears and the home-world jobs it may be busy with. A pet of a player is
// built from its save record, to which its saved building states write
// through; the battle code also builds unsaved pets from a definition.
class Pet : public Monster {
public:
    static constexpr int32_t kNoIndex = -1;
    // Passed as the owner: the local (main) player.
    static constexpr int32_t kLocalPlayerOwner = -1;

    // An unsaved pet (battles, previews): no record, index -1.
    Pet(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options, int32_t ownerId = 0);
    // A pet of a player from its record: definition, level, stage, skill
    // options, skin, training xp, building states and name come from the
    // record. Owner -1 is the local player. For the local player's pets a
    // record without an index gets the player's next one, and the player's
    // highest pet index is raised to the pet's. Throws rt::TypeError when
    // the record names no known definition; record must not be null.
    Pet(std::shared_ptr<io2::PetSaveData> record, int32_t ownerId, const rt::Value& options);
    ~Pet() override;

    int32_t getOwnerId() const { return m_OwnerId; }
    // The pet's number within its owner's collection; -1 for an unsaved pet.
    int32_t getIndex() const { return m_PetIndex; }
    // Null for an unsaved pet and after cleanup.
    const std::shared_ptr<io2::PetSaveData>& getSaveData() const { return m_SaveData; }

    // The saved name when there is one (and not "?"), else the definition's.
    std::string petName() const;
    void setPetName(std::string name) { m_PetName = std::move(name); }
    int32_t trainingXp() const { return m_TrainingXp; }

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
    // Non-zero when the rarity allows breeding and no job holds the pet.
    int32_t canBreed() const;

    // ---- talisman ----
    // Wears the talisman (null: none); the record keeps its index.
    void equipTalisman(const std::shared_ptr<game::tracked::TalismanDataVO>& talisman);
    const std::shared_ptr<game::tracked::TalismanDataVO>& getEquipedTalisman() const { return m_Talisman; }
    // Takes the talisman off and deletes it from the main player's talismans.
    void removeTalisman();

    // The sell price of the pet's rarity.
    int32_t calcSellValue() const;
    // What the pet is worth: its four stats, scaled by level, the tuning
    // value "petValueMultiplier" and its rarity, at least 1, plus 25 a level
    // and "petValueBase".
    int32_t calcPetValue() const;
    // The definition's hourly production at this level.
    int32_t lunarProductionPerHour() const;

    // Drops the save record; nothing is written after.
    virtual void cleanup();

    // For sorting: rarer first, then more damage per second first; -1, 0 or 1.
    static int32_t petSortByRarityThenDps(const Pet& pet0, const Pet& pet1);

private:
    void writeSavedFlag(void (io2::PetSaveData::*setter)(bool), bool value);

    std::shared_ptr<io2::PetSaveData> m_SaveData;
    std::shared_ptr<game::tracked::TalismanDataVO> m_Talisman;
    int32_t m_OwnerId = 0;
    int32_t m_PetIndex = kNoIndex;
    int32_t m_TrainingXp = 0;
    std::string m_PetName;
    bool m_InBreeding = false;
    bool m_InCryo = false;
    bool m_InFusion = false;
    bool m_InFusionAsFeeder = false;
    bool m_InIncubation = false;
};

} // namespace engine
