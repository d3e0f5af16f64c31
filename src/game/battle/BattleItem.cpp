/*
 * Resolves a battle item into what the battle needs from it. An item is only an id, a level and
 * perhaps a crafting job; skill, cooldown and art are looked up from the loot definition on each
 * call, so nothing here is cached. Skill and cooldown both go through upgradeInfo, which picks the
 * entry for the level. The job matters only for the slot and for spending the item.
 */
#include "game/battle/BattleItem.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/vo/BattleItemUpgradeVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/SkillActionVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleServices.h"
#include "game/battle/IBattleTarget.h"
#include "game/player/Player.h"
#include "generated/io2/ItemSaveData.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/ObjectCast.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <vector>

namespace game::battle {

namespace {

using MM = managers::MonsterManager;

// The entries of a list of the definition, read in place (null for no list).
const std::vector<rt::Value>* battleItemEntries(const rt::Value& list) {
    // The definition may hold its list as either of two container types, so both are tried. The
    // pointer refers into that container and is valid only while the definition keeps it.
    if (const auto* vector = rt::objectCast<rt::VectorObject>(list))
        return &vector->items();
    if (const auto* array = rt::objectCast<rt::Array>(list))
        return &array->items();
    return nullptr;
}

} // namespace

std::shared_ptr<BattleItem> BattleItem::itemFromAppointment(const AppointmentPtr& appointment) {
    auto item = std::make_shared<BattleItem>();
    item->setAppointment(appointment);
    const auto data = appointment ? appointment->getLaboratoryItemData() : nullptr;
    if (data && data->isValid()) {
        const int32_t id = data->getLootId();
        const auto& player = Player::player();
        // Without a player or a record of upgrades for this item, the level falls back to 0, the
        // first upgrade entry.
        const auto upgrade = player ? player->getItemUpgradeData(id) : nullptr;
        item->setItemInfo(id, upgrade ? upgrade->getUpgradeLevel() : 0);
    }
    return item;
}

std::shared_ptr<BattleItem> BattleItem::itemFromItemInfo(int32_t itemId, int32_t level) {
    auto item = std::make_shared<BattleItem>();
    item->setItemInfo(itemId, level);
    return item;
}

void BattleItem::setAppointment(const AppointmentPtr& appointment) {
    m_Appointment = appointment;
}

void BattleItem::setItemInfo(int32_t itemId, int32_t level) {
    m_ItemId = itemId;
    m_ItemLevel = level;
}

std::shared_ptr<engine::vo::BattleItemUpgradeVO> BattleItem::upgradeInfo() const {
    const auto tag = BattleServices::get().getLootTag(m_ItemId);
    if (!tag)
        return nullptr;
    const std::vector<rt::Value>* entries = battleItemEntries(tag->battleUpgradeInfo);
    if (!entries || entries->empty())
        return nullptr;
    // With three entries, level 5 reads index 2 and level -1 reads index 0. The empty check above
    // must stay first, since size() - 1 would wrap on an empty list.
    const size_t index = std::min(static_cast<size_t>(std::max(m_ItemLevel, 0)), entries->size() - 1);
    return (*entries)[index].as<engine::vo::BattleItemUpgradeVO>();
}

std::shared_ptr<engine::vo::MonsterSkillVO> BattleItem::getSkill() const {
    const auto info = upgradeInfo();
    return info ? MM::getSkill(info->m_AbilityId) : nullptr;
}

int32_t BattleItem::getCooldown() const {
    const auto info = upgradeInfo();
    // A cooldown of 2.55 seconds is 76.5 ticks and gives 76.
    return info ? rt::num::toInt32(info->m_Cooldown * 30) : 0;
}

std::string BattleItem::getFilename() const {
    const auto tag = BattleServices::get().getLootTag(m_ItemId);
    return tag ? tag->getFilename() : std::string();
}

int32_t BattleItem::getPosition() const {
    return m_Appointment ? m_Appointment->getSlot() : 0;
}

void BattleItem::useItem() {
    if (m_Appointment)
        BattleServices::get().completeItemJob(m_Appointment);
}

// One action that cannot act rejects the entity, whatever the others allow. A fallen beast thus
// passes a revive but fails a heal or a status effect.
bool BattleItem::validEntity(const BattleEntity* entity) const {
    if (!entity || entity->getSide() != BattleGrid::kSidePlayer)
        return false;
    const auto skill = getSkill();
    // With no skill or no action list there is nothing to refuse, so a player entity is accepted.
    if (!skill || !skill->m_Actions)
        return true;
    // asTarget is not const; the target is only read here, through a const pointer.
    auto* mutableEntity = const_cast<BattleEntity*>(entity);
    for (const rt::Value& value : skill->m_Actions->items()) {
        const auto action = value.as<engine::vo::SkillActionVO>();
        if (!action)
            continue;
        if (action->m_Type == MM::kSkillActionRevive && entity->isActive())
            return false;
        if (action->m_Type == MM::kSkillActionHeal) {
            if (const IBattleTarget* target = mutableEntity->asTarget();
                target && (target->getHealth() >= target->getMaxHealth() || !target->isActive()))
                return false;
        }
        if (action->m_Type == MM::kSkillActionStatusEffect && !entity->isActive())
            return false;
    }
    return true;
}

} // namespace game::battle
