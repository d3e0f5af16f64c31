/*
 * Wraps a tile or a building job in a small runtime object, so that the art's bound texts can read
 * it by name. The wrap functions turn a null pointer into a null value, and the unwrap functions
 * give the pointer back, or null when the value carries something else. In between, each
 * registered reader forwards to the tile or job and falls back to a fixed result when there is
 * none.
 */
#include "game/hud/main/TargetTileValues.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/buildings/BuildingManager.h"
#include "rt/lang/ClassRegistry.h"

namespace game::hud {

// The strings are the names the art uses after "tile$", so renaming one here breaks the texts that
// read it.
RT_DEFINE_CLASS(TileValue, "com.vexmoor.game.hud.main", rt::Object, [](rt::ClassBuilder<TileValue>& c) {
    c.reader("getUpgradeCost", &TileValue::getUpgradeCost);
    c.reader("luid", &TileValue::luid);
    c.reader("tileName", &TileValue::tileName);
    c.reader("tag", &TileValue::tag);
    c.reader("tileNameAndLevel", &TileValue::tileNameAndLevel);
    c.reader("tileNameAndRarity", &TileValue::tileNameAndRarity);
})

RT_DEFINE_CLASS(AppointmentValue, "com.vexmoor.game.hud.main", rt::Object,
                [](rt::ClassBuilder<AppointmentValue>& c) {
                    c.reader("getSlot", &AppointmentValue::getSlot);
                    c.reader("getType", &AppointmentValue::getType);
                })

rt::Value TileValue::wrap(const std::shared_ptr<engine::Tile>& tile) {
    return tile ? rt::Value(std::make_shared<TileValue>(tile)) : rt::Value::null();
}

// Null has two causes here: the value is not a TileValue, or it is one built without a tile.
std::shared_ptr<engine::Tile> TileValue::unwrap(const rt::Value& value) {
    const auto carried = value.as<TileValue>();
    return carried ? carried->m_Tile : nullptr;
}

// Needs the tile, its building tag and its record, since the cost lookup takes the last two. Of
// several costs only the first is returned.
rt::Value TileValue::getUpgradeCost() const {
    if (!m_Tile || !m_Tile->getBuildingTag() || !m_Tile->buildingData())
        return rt::Value::null();
    const auto costs =
        managers::BuildingManager::upgradeCost(m_Tile->getBuildingTag(), m_Tile->buildingData(), -1);
    if (!costs || costs->empty())
        return rt::Value::null();
    return rt::Value(costs->front());
}

int32_t TileValue::luid() const {
    return m_Tile ? m_Tile->luid() : -1;
}

std::string TileValue::tileName() const {
    return m_Tile ? m_Tile->tileName() : std::string();
}

rt::Value TileValue::tag() const {
    // The conditional yields a temporary pointer, which the const reference keeps alive to the end
    // of the function.
    const auto& definition = m_Tile ? m_Tile->tag() : nullptr;
    return definition ? rt::Value(std::static_pointer_cast<rt::Object>(definition)) : rt::Value::null();
}

rt::Value TileValue::iconPath(const std::shared_ptr<engine::Tile>& tile) {
    const auto& definition = tile ? tile->tag() : nullptr;
    if (!definition)
        return rt::Value("");
    const auto& record = tile->buildingData();
    // A tile with a definition but no building record passes -1 as its upgrade.
    return rt::Value(definition->getIconPath(record ? record->upgrade() : -1));
}

std::string TileValue::tileNameAndLevel() const {
    return m_Tile ? m_Tile->tileNameAndLevel() : std::string();
}

// With a tile named "Den" and a rarity named "Rare" this gives "Den [Rare]". A tile without a
// record is looked up at order 0, and an unknown rarity leaves the brackets empty.
std::string TileValue::tileNameAndRarity() const {
    if (!m_Tile)
        return std::string();
    const auto& record = m_Tile->buildingData();
    const auto rarity = managers::MonsterRarityManager::getRarityByOrder(record ? record->upgrade() : 0);
    return m_Tile->tileName() + " [" + (rarity ? rarity->m_Name : std::string()) + "]";
}

rt::Value AppointmentValue::wrap(const JobPtr& job) {
    return job ? rt::Value(std::make_shared<AppointmentValue>(job)) : rt::Value::null();
}

AppointmentValue::JobPtr AppointmentValue::unwrap(const rt::Value& value) {
    const auto carried = value.as<AppointmentValue>();
    return carried ? carried->m_Job : nullptr;
}

// Returns -1 when there is no job, as getType does.
int32_t AppointmentValue::getSlot() const {
    return m_Job ? m_Job->getSlot() : -1;
}

int32_t AppointmentValue::getType() const {
    return m_Job ? m_Job->getType() : -1;
}

} // namespace game::hud
