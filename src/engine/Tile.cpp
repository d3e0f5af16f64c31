#include "engine/Tile.h"

#include "engine/TileTag.h"
#include "game/tracked/BuildingDataVO.h"
#include "generated/io2/TileSaveData.h"
#include "managers/vo/BuildingTagVO.h"
#include "managers/vo/BuildingUpgradeVO.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// The building item type of tile definitions.
constexpr int32_t kTileItemTypeBuilding = 4;

Tile::BuildingTagLookup& tileBuildingTagLookup() {
    static Tile::BuildingTagLookup s_TileBuildingTagLookup;
    return s_TileBuildingTagLookup;
}

} // namespace

void Tile::setBuildingTagLookup(BuildingTagLookup lookup) {
    tileBuildingTagLookup() = std::move(lookup);
}

void Tile::reset() {
    tileBuildingTagLookup() = nullptr;
    GameObj::reset();
}

Tile::Tile() = default;
Tile::~Tile() = default;

std::shared_ptr<Tile> Tile::io2Constructor(const std::shared_ptr<io2::TileSaveData>& record) {
    auto tile = std::make_shared<Tile>();
    tile->setTag(TileTag::getTagByID(record->getTagId()));
    tile->setRot(0);
    tile->setLuid(record->getLuid());
    tile->posX = record->getX();
    tile->posY = record->getY();
    tile->posZ = record->getZ();
    tile->m_SaveData = record;
    tile->setPosition(tile->posX, tile->posY, tile->posZ, tile->m_Rot);
    return tile;
}

void Tile::setTag(std::shared_ptr<TileTag> tag) {
    m_Tag = tag ? std::move(tag) : TileTag::newTileTag(-1, 1);
    const auto& lookup = tileBuildingTagLookup();
    m_BuildingTag = lookup ? lookup(m_Tag->buildingID) : nullptr;
    if (m_SaveData)
        m_SaveData->setTagId(m_Tag->id);
    if (m_BuildingData)
        m_BuildingData->setTileId(m_Tag->id);
}

int32_t Tile::id() const {
    return m_Tag ? m_Tag->id : 0;
}

bool Tile::isABuilding() const {
    return m_Tag && m_Tag->isType(kTileItemTypeBuilding);
}

void Tile::setBuildingData(std::shared_ptr<game::tracked::BuildingDataVO> buildingData) {
    m_BuildingData = std::move(buildingData);
}

int32_t Tile::getCapacity(int32_t upgradeLevel) const {
    if (!m_BuildingTag)
        return 0;
    const auto list = m_BuildingTag->upgrades.as<rt::VectorObject>();
    if (!list)
        return 0;
    const auto upgrades = list->itemsAs<managers::vo::BuildingUpgradeVO>();
    if (upgrades.empty())
        return 0;
    int32_t level = upgradeLevel;
    if (level == -1)
        level = m_BuildingData ? m_BuildingData->upgrade() : 0;
    const int32_t last = static_cast<int32_t>(upgrades.size()) - 1;
    level = std::clamp(level, 0, last);
    const auto& upgrade = upgrades[static_cast<size_t>(level)];
    return upgrade ? upgrade->m_Capacity : 0;
}

void Tile::setPosition(double x, double y, double z, int32_t rot) {
    posX = x;
    posY = y;
    posZ = z;
    m_Rot = rot;
    if (!m_SaveData)
        return;
    m_SaveData->setX(static_cast<int32_t>(x));
    m_SaveData->setY(static_cast<int32_t>(y));
    m_SaveData->setZ(static_cast<int32_t>(z));
}

} // namespace engine
