#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine::vo {
class BattleItemUpgradeVO;
class MonsterSkillVO;
} // namespace engine::vo
namespace game::tracked {
class BuildingAppointmentDataVO;
}

namespace game::battle {

class BattleEntity;

// A crafted battle item as the battle sees it: its kind (a loot definition
// id) and upgrade level, the skill and cooldown that gives, the beasts it may
// be used on, and spending it at home. A kind without a loot definition has
// no skill, no cooldown and no art.
class BattleItem {
public:
    using AppointmentPtr = std::shared_ptr<tracked::BuildingAppointmentDataVO>;

    // Kind and level from a crafting job at home (0 and 0 without valid item data).
    static std::shared_ptr<BattleItem> itemFromAppointment(const AppointmentPtr& appointment);
    // Without a job: a replayed use spends nothing at home.
    static std::shared_ptr<BattleItem> itemFromItemInfo(int32_t itemId, int32_t level);

    int32_t getItemId() const { return m_ItemId; }
    int32_t getItemUpgrade() const { return m_ItemLevel; }
    std::string getFilename() const;
    // The job's slot in its building; 0 without a job.
    int32_t getPosition() const;
    // Ticks (30 a second of battle time), truncated.
    int32_t getCooldown() const;
    // Ends the crafting job at home, when there is one.
    void useItem();
    // Whether the item may be used on that entity now: a player beast that
    // the skill's actions can act on.
    bool validEntity(const BattleEntity* entity) const;
    std::shared_ptr<engine::vo::MonsterSkillVO> getSkill() const;
    const AppointmentPtr& getAppointment() const { return m_Appointment; }

private:
    void setAppointment(const AppointmentPtr& appointment);
    void setItemInfo(int32_t itemId, int32_t level);
    // The upgrade entry of the item's level (the last one beyond the list), or null.
    std::shared_ptr<engine::vo::BattleItemUpgradeVO> upgradeInfo() const;

    AppointmentPtr m_Appointment;
    int32_t m_ItemId = 0;
    int32_t m_ItemLevel = 0;
};

} // namespace game::battle
