/*
 * Registers the building definition and answers questions about its construction time and upgrade
 * levels. The level methods all read the one upgrades value, which the constructor fills with a
 * vector, and treat a value that is no vector as an empty list. Levels index that vector directly
 * from 0.
 */
#include "engine/defs/vo/BuildingTagVO.h"

#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(BuildingTagVO, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("type", &BuildingTagVO::type);
    c.field("buildingClass", &BuildingTagVO::buildingClass);
    c.field("visitorBehavior", &BuildingTagVO::visitorBehavior);
    c.field("visitorLootTable", &BuildingTagVO::visitorLootTable);
    c.field("askFriendRequest", &BuildingTagVO::askFriendRequest);
    c.field("m_SoundId", &BuildingTagVO::m_SoundId);
    c.field("m_ConstructionTime", &BuildingTagVO::m_ConstructionTime);
    c.field("upgrades", &BuildingTagVO::upgrades);
    c.field("items", &BuildingTagVO::items);
})

BuildingTagVO::BuildingTagVO()
    : upgrades(rt::VectorObject::create("com.vexmoor.managers.vo.BuildingUpgradeVO")) {}

// A null m_ConstructionTime gives 0, which makes requiresConstruction() false.
int32_t BuildingTagVO::getConstructionTimeSeconds() const {
    return m_ConstructionTime ? rt::num::toInt32(m_ConstructionTime->getTotalSeconds()) : 0;
}

std::vector<std::shared_ptr<BuildingUpgradeVO>> BuildingTagVO::upgradeList() const {
    const auto list = upgrades.as<rt::VectorObject>();
    return list ? list->itemsAs<BuildingUpgradeVO>() : std::vector<std::shared_ptr<BuildingUpgradeVO>>{};
}

namespace {

// The upgrade list without a reference on it (reads only).
const rt::VectorObject* buildingTagUpgradeList(const rt::Value& upgrades) {
    // The cast gives null for a null value or an object of another class. The pointer is borrowed:
    // only the upgrades value keeps the list alive.
    return dynamic_cast<const rt::VectorObject*>(upgrades.asObject().get());
}

} // namespace

int32_t BuildingTagVO::upgradeCount() const {
    const rt::VectorObject* list = buildingTagUpgradeList(upgrades);
    return list ? static_cast<int32_t>(list->items().size()) : 0;
}

const BuildingUpgradeVO* BuildingTagVO::peekUpgradeAt(int32_t level) const {
    const rt::VectorObject* list = buildingTagUpgradeList(upgrades);
    // With 3 entries, levels 0 to 2 pass. The sign is tested before the cast to size_t, which
    // would turn -1 into a huge index.
    if (!list || level < 0 || static_cast<size_t>(level) >= list->items().size())
        return nullptr;
    return dynamic_cast<const BuildingUpgradeVO*>(list->items()[static_cast<size_t>(level)].asObject().get());
}

std::shared_ptr<BuildingUpgradeVO> BuildingTagVO::upgradeAt(int32_t level) const {
    const auto list = upgrades.as<rt::VectorObject>();
    if (!list || level < 0 || static_cast<size_t>(level) >= list->items().size())
        return nullptr;
    // Unlike peekUpgradeAt, the result shares ownership, so it outlives a later change to the
    // list.
    return list->items()[static_cast<size_t>(level)].as<BuildingUpgradeVO>();
}

double BuildingTagVO::getPerkMultiplier(int32_t level, int32_t perkType) const {
    const auto upgrade = upgradeAt(level);
    // A missing level gives 1, so a caller can multiply by the result without testing for the
    // level first.
    return upgrade ? upgrade->getPerkMultiplier(perkType) : 1.0;
}

} // namespace managers::vo
