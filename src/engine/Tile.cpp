#include "engine/Tile.h"

#include "engine/Iso.h"
#include "engine/MathUtils.h"
#include "engine/Playfield.h"
#include "engine/PlayfieldServices.h"
#include "engine/TileTag.h"
#include "engine/Utils.h"
#include "engine/vo/LevelGameDataVO.h"
#include "gpu2d/display/Sprite.h"
#include "game/tracked/BuildingDataVO.h"
#include "generated/io2/TileSaveData.h"
#include "managers/vo/BuildingTagVO.h"
#include "managers/vo/BuildingUpgradeVO.h"
#include "rt/lang/Vector.h"

#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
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

Tile::Tile() : GameObj(CLASS_TILE) {
    layer = 1;
    // A constructed tile that was never rotated faces 1.
    _rot = 1;
    gameData = std::make_shared<vo::TileGameDataVO>();
}
Tile::~Tile() = default;

std::shared_ptr<Tile> Tile::io2Constructor(const std::shared_ptr<io2::TileSaveData>& record) {
    auto tile = std::make_shared<Tile>();
    tile->setTag(TileTag::getTagByID(record->getTagId()));
    tile->setRot(0);
    tile->setLuid(record->getLuid());
    tile->pos.setFromScalars(record->getX(), record->getY(), record->getZ());
    tile->m_SaveData = record;
    tile->setPosition(tile->pos.x, tile->pos.y, tile->pos.z, tile->_rot);
    return tile;
}

void Tile::setTag(std::shared_ptr<TileTag> tag) {
    m_Tag = tag ? std::move(tag) : TileTag::newTileTag(-1, 1);
    collision = m_Tag->collision;
    m_PosGridSimpleValid = false;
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
    pos.setFromScalars(x, y, z);
    _rot = rot;
    m_PosGridSimpleValid = false;
    if (!m_SaveData)
        return;
    m_SaveData->setX(static_cast<int32_t>(x));
    m_SaveData->setY(static_cast<int32_t>(y));
    m_SaveData->setZ(static_cast<int32_t>(z));
}

std::shared_ptr<vo::TileGameDataVO> Tile::tileGameData() {
    auto data = std::dynamic_pointer_cast<vo::TileGameDataVO>(gameData);
    if (!data) {
        data = std::make_shared<vo::TileGameDataVO>();
        gameData = data;
    }
    return data;
}

int32_t Tile::xTiles() const {
    return m_Tag ? std::max(m_Tag->xTiles, 1) : 1;
}

int32_t Tile::yTiles() const {
    return m_Tag ? std::max(m_Tag->yTiles, 1) : 1;
}

bool Tile::isMovable() const {
    return m_Tag && m_Tag->isMovable();
}

bool Tile::isType(int32_t itemType) const {
    return m_Tag && m_Tag->isType(itemType);
}

const std::vector<IsoVec>& Tile::getPosGridSimple() const {
    if (!m_PosGridSimpleValid) {
        // The footprint reaches towards lower columns and rows from the tile's cell.
        m_PosGridSimple.clear();
        const int32_t c = pos.col(), r = pos.row(), h = pos.zGrid();
        for (int32_t i = 0; i < xTiles(); ++i) {
            for (int32_t j = 0; j < yTiles(); ++j)
                m_PosGridSimple.emplace_back(c - i, r - j, h);
        }
        m_PosGridSimpleValid = true;
    }
    return m_PosGridSimple;
}

std::vector<IsoVec> Tile::getPosGrid(const rt::Value& options) const {
    if (options.isNullish())
        return getPosGridSimple();
    const bool zeroZ = Utils::getObjectVal(options, "zeroZ", false).toBoolean();
    const bool adjust = Utils::getObjectVal(options, "applyDepthAdjust", false).toBoolean();
    std::vector<IsoVec> cells = getPosGridSimple();
    for (IsoVec& cell : cells) {
        if (adjust)
            cell = getAdjustedTileSortPos(cell, options);
        else if (zeroZ)
            cell.z = 0;
    }
    return cells;
}

IsoVec Tile::getAdjustedTileSortPos(const IsoVec& p, const rt::Value& options) const {
    IsoVec result(rt::num::round(p.x), rt::num::round(p.y), rt::num::round(p.z));
    if (!options.isNullish()) {
        if (Utils::getObjectVal(options, "flattenZ", false).toBoolean()) {
            result.x -= result.z;
            result.y -= result.z;
            result.z = 0;
        }
        if (Utils::getObjectVal(options, "zeroZ", false).toBoolean())
            result.z = 0;
    }
    double back = 0;
    if (m_Tag) {
        if (m_Tag->isFloorOrWall() || m_Tag->isRamp())
            back = 4;
        // An unset push in the definition reads as none.
        if (!std::isnan(m_Tag->depthPush) && m_Tag->depthPush != 0)
            back += std::abs(m_Tag->depthPush);
    }
    if (depthPush != 0)
        back += std::abs(depthPush);
    result.x -= back;
    result.y -= back;
    return result;
}

void Tile::load() {
    if (m_Loading || hasMainModel())
        return;
    auto self = std::static_pointer_cast<Tile>(shared_from_this());
    m_Loading = true;
    if (Playfield* playfield = Playfield::getInstance().get())
        playfield->incPendingTileLoads(this);
    PlayfieldServices::get().loadTileArt(self);
}

void Tile::loadComplete() {
    if (!m_Loading)
        return;
    m_Loading = false;
    if (Playfield* playfield = Playfield::getInstance().get())
        playfield->tileLoadComplete(this);
}

void Tile::unload() {
    if (m_Loading) {
        m_Loading = false;
        if (Playfield* playfield = Playfield::getInstance().get())
            playfield->decPendingTileLoads(this);
    }
    setMainModel(nullptr);
}

void Tile::igRender(double scale) {
    if (!m_Model)
        return;
    setX(Iso::getXSimple(pos));
    setY(Iso::getYSimple(pos));
    const double s = (scale == 0 ? Iso::getScale() : scale) * _scale;
    m_Model->setScaleX(s);
    m_Model->setScaleY(s);
}

void Tile::updateOffset() {
    if (!m_Model) {
        offsetX = offsetY = m_Width = m_Height = 0;
        return;
    }
    const rt::Rectangle local = m_Model->getBounds(m_Model.get());
    const double sx = m_Model->scaleX(), sy = m_Model->scaleY();
    offsetX = local.x * sx;
    offsetY = local.y * sy;
    m_Width = local.width * sx;
    m_Height = local.height * sy;
}

bool Tile::overlaps(double minX, double maxX, double minY, double maxY) const {
    const double left = x + offsetX;
    const double top = y + offsetY;
    return MathUtils::minf(left + m_Width, maxX) > MathUtils::maxf(left, minX) &&
           MathUtils::maxf(top, minY) < MathUtils::minf(top + m_Height, maxY);
}

void Tile::cleanup() {
    unload();
    GameObj::cleanup();
}

rt::Value Tile::getGameDataFieldDefaultVal(std::string_view fieldName) const {
    // Until tiles describe their fields, a fresh record gives the defaults.
    if (!gameData || !gameData->classInfo())
        return rt::Value("");
    const rt::ObjectPtr fresh = gameData->classInfo()->createInstance();
    return fresh ? fresh->get(fieldName) : rt::Value("");
}

void Tile::renderAt(double newX, double newY, double newZ, double newRot) {
    setPosition(newX, newY, newZ, newRot == -1 ? _rot : rt::num::toInt32(newRot));
    igRender(0);
}

} // namespace engine
