#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
}
namespace io2 {
class TalismanSaveData;
}
namespace engine {
class TalismanRecipeTag;
namespace vo {
class MonsterSkillVO;
}
} // namespace engine

namespace game::tracked {

class TalismanCrystalDataVO;

// One talisman: its recipe and up to three crystal slots, one of each type.
// A plain value (rewards, previews, new talismans) or bound to a save record,
// to which the recipe id and the slots write through. Which pet wears it is
// kept in memory only.
class TalismanDataVO : public rt::Object {
    RT_DECLARE_CLASS(TalismanDataVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.tracked.TalismanDataVO";
    static constexpr int32_t kNoPet = -1;

    explicit TalismanDataVO(std::shared_ptr<io2::TalismanSaveData> saveData = nullptr);
    // A new unbound talisman with the record's recipe id and a copy of each
    // of its slots.
    static std::shared_ptr<TalismanDataVO> newCopyFromSaveData(const io2::TalismanSaveData& saveData);

    // Binds and reads the record: its recipe id, and a bound slot appended
    // for each saved one (slots already present stay).
    void setSaveData(std::shared_ptr<io2::TalismanSaveData> saveData);
    const std::shared_ptr<io2::TalismanSaveData>& getSaveData() const { return m_SaveData; }
    // The record's index among the player's talismans; -1 unbound (and,
    // logged, for a record that never got one).
    int32_t getIndex() const;
    // Writes the recipe id and the slots (with their crystals) into a
    // record, whose slot list then holds exactly this talisman's.
    void copyToSaveData(const std::shared_ptr<io2::TalismanSaveData>& saveData) const;
    // target takes the recipe id and its own copy of each slot; the pet is not copied.
    void copyToSource(TalismanDataVO& target) const;

    // Binds to a new record among the main player's talismans (slots each to
    // a new record of it, their crystals empty) and hands the talisman to
    // the player. Logged and ignored when already bound; nothing happens
    // without a main player to save it.
    void createSaveData();

    // The recipe of m_RecipeId, or null.
    std::shared_ptr<engine::TalismanRecipeTag> getRecipe() const;
    // The recipe's skill; null without a known recipe or skill.
    std::shared_ptr<engine::vo::MonsterSkillVO> getMonsterSkill() const;
    std::shared_ptr<engine::vo::MonsterSkillVO> getSkill() const { return getMonsterSkill(); }
    // The recipe's rarity name; "" when there is none.
    std::string getRarityName() const;
    // A talisman is named after its skill.
    std::string describeTalismanName() const;
    std::string describeTalismanSkillName() const;
    std::string describeTalismanSkillDescription() const;
    // The icon of the talisman loot item of the recipe's rarity; "" when
    // there is none (or no recipe).
    std::string getIconPath() const;
    void setRecipeId(int32_t id);
    void setEquipPet(int32_t petIndex) { m_EquipedPet = petIndex; }
    // A slot replaces every slot of its type and every slot of type 0; it is
    // appended only when it replaced nothing and the talisman has fewer than
    // three. The same slot object twice is logged and ignored.
    void setTalismanCrystalData(const std::shared_ptr<TalismanCrystalDataVO>& slot);
    // The first slot of the type, or null.
    std::shared_ptr<TalismanCrystalDataVO> getCrystalByType(int32_t type) const;
    bool canAddCrystals() const;

    // The type names of slots 0, 1 and 2; "" for a slot that does not exist.
    std::string describeFirstSlot() const { return describeSlot(0); }
    std::string describeSecondSlot() const { return describeSlot(1); }
    std::string describeThirdSlot() const { return describeSlot(2); }
    std::string describeFirstSlotDescription() const { return describeSlotDescription(0); }
    std::string describeSecondSlotDescription() const { return describeSlotDescription(1); }
    std::string describeThirdSlotDescription() const { return describeSlotDescription(2); }

    int32_t m_RecipeId = 0;
    int32_t m_EquipedPet = kNoPet;
    // Of TalismanCrystalDataVO; null until the first slot.
    std::shared_ptr<rt::VectorObject> m_CrystalSlots;

private:
    std::string describeSlot(size_t index) const;
    std::string describeSlotDescription(size_t index) const;
    std::shared_ptr<TalismanCrystalDataVO> slotAt(size_t index) const;
    std::shared_ptr<rt::VectorObject>& slots();

    std::shared_ptr<io2::TalismanSaveData> m_SaveData;
};

} // namespace game::tracked
