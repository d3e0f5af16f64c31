/*
 * Reads and writes the per-level costs, times and requirements of a craftable item. Each accessor
 * turns m_CraftableUpgrades into a list of entry pointers, picks one by level and touches that
 * entry. Costs clamp the level into the list, while requirements and times need an exact match:
 * with three entries, level 3 gives the cost of level 2 but a time of 0.
 */
#include "engine/defs/vo/BuildingItemVO.h"

#include "engine/defs/vo/CraftableItemPrius.h"
#include "engine/defs/vo/CraftableUpgradeVO.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace managers::vo {

RT_DEFINE_CLASS(BuildingItemVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &BuildingItemVO::m_Id);
    c.field("m_ItemId", &BuildingItemVO::m_ItemId);
    c.field("m_CraftableUpgrades", &BuildingItemVO::m_CraftableUpgrades);
})

int32_t BuildingItemVO::getItemId() const {
    return rt::num::toInt32(m_ItemId);
}

namespace {

std::vector<std::shared_ptr<engine::vo::CraftableUpgradeVO>> buildingItemLevels(const rt::Value& list) {
    // The vector returned is a temporary, but its pointers lead to the stored entries, so the
    // setters' writes last. A value that is not a vector counts as having no levels.
    const auto vector = list.as<rt::VectorObject>();
    return vector ? vector->itemsAs<engine::vo::CraftableUpgradeVO>()
                  : std::vector<std::shared_ptr<engine::vo::CraftableUpgradeVO>>{};
}

// The entry at the level clamped to the last one; null without levels.
std::shared_ptr<engine::vo::CraftableUpgradeVO> buildingItemClamped(const rt::Value& list, int32_t level) {
    const auto levels = buildingItemLevels(list);
    if (levels.empty())
        return nullptr;
    // The empty check must come first, since last would be -1 and std::clamp needs its low bound
    // not above its high one. With three entries last is 2, so level 5 picks entry 2 and level -1
    // picks entry 0.
    const int32_t last = static_cast<int32_t>(levels.size()) - 1;
    return levels[static_cast<size_t>(std::clamp(level, 0, last))];
}

// The entry at exactly the level; null outside the list.
std::shared_ptr<engine::vo::CraftableUpgradeVO> buildingItemExact(const rt::Value& list, int32_t level) {
    const auto levels = buildingItemLevels(list);
    if (level < 0 || static_cast<size_t>(level) >= levels.size())
        return nullptr;
    return levels[static_cast<size_t>(level)];
}

} // namespace

rt::Value BuildingItemVO::getBuildCost(int32_t level) const {
    const auto entry = buildingItemClamped(m_CraftableUpgrades, level);
    return entry ? entry->m_BuildCost : rt::Value::null();
}

rt::Value BuildingItemVO::getUpgradeCost(int32_t level) const {
    const auto entry = buildingItemClamped(m_CraftableUpgrades, level);
    return entry ? entry->m_UpgradeCost : rt::Value::null();
}

// A level past the end overwrites the last entry's cost, and without levels nothing is stored.
void BuildingItemVO::setBuildCost(int32_t level, const rt::Value& costs) {
    if (const auto entry = buildingItemClamped(m_CraftableUpgrades, level))
        entry->m_BuildCost = costs;
}

void BuildingItemVO::setUpgradeCost(int32_t level, const rt::Value& costs) {
    if (const auto entry = buildingItemClamped(m_CraftableUpgrades, level))
        entry->m_UpgradeCost = costs;
}

int32_t BuildingItemVO::getRequiredUpgrade(int32_t level) const {
    const auto entry = buildingItemExact(m_CraftableUpgrades, level);
    return entry ? rt::num::toInt32(entry->m_RequiredBuildingUpgrade) : 0;
}

void BuildingItemVO::setRequiredUpgrade(int32_t level, int32_t value) {
    if (const auto entry = buildingItemExact(m_CraftableUpgrades, level))
        entry->m_RequiredBuildingUpgrade = value;
}

double BuildingItemVO::getBuildTimeInSeconds(int32_t level) const {
    const auto entry = buildingItemExact(m_CraftableUpgrades, level);
    // A result of 0 can come from the entry itself or from a missing level; getUpgradeCount tells
    // the two apart.
    return entry ? entry->m_BuildTimeInSeconds : 0;
}

void BuildingItemVO::setBuildTimeInSeconds(int32_t level, double seconds) {
    if (const auto entry = buildingItemExact(m_CraftableUpgrades, level))
        entry->m_BuildTimeInSeconds = seconds;
}

double BuildingItemVO::getUpgradeTimeInSeconds(int32_t level) const {
    const auto entry = buildingItemExact(m_CraftableUpgrades, level);
    return entry ? entry->m_UpgradeTimeInSeconds : 0;
}

void BuildingItemVO::setUpgradeTimeInSeconds(int32_t level, double seconds) {
    if (const auto entry = buildingItemExact(m_CraftableUpgrades, level))
        entry->m_UpgradeTimeInSeconds = seconds;
}

int32_t BuildingItemVO::getUpgradeCount() const {
    return static_cast<int32_t>(buildingItemLevels(m_CraftableUpgrades).size());
}

std::shared_ptr<BuildingItemVO> BuildingItemVO::initFromPrius(const managers::prius::CraftableItemPrius& row) {
    auto item = std::make_shared<BuildingItemVO>();
    item->m_Id = row.m_Id;
    item->m_ItemId = row.m_ItemId;
    // The item and the row now refer to the same entries, so a later setBuildCost or
    // setBuildTimeInSeconds on the item also shows in the row.
    item->m_CraftableUpgrades = row.m_CraftableUpgrades;
    return item;
}

} // namespace managers::vo
