#pragma once

#include "engine/GameObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace io2 {
class TileSaveData;
}
namespace managers::vo {
class BuildingTagVO;
}
namespace game::tracked {
class BuildingDataVO;
}

namespace engine {

class TileTag;
namespace vo {
class QuadTreeNodeVO;
class TileGameDataVO;
} // namespace vo

// A placed tile: its definition, its building definition and building
// record, the save record it was built from (which takes the definition id
// and position back), its footprint and its art.
class Tile : public GameObj {
public:
    static constexpr std::string_view ACTION_TELEPORT = "teleport";
    static constexpr int32_t kPlayfieldModeDefault = 0;
    static constexpr int32_t kPlayfieldModeMoving = 1;
    static constexpr int32_t kPlayfieldModeChoosable = 2;
    static constexpr int32_t kPlayfieldModeLocked = 3;

    // Finds a building definition by id (null: none). The building service
    // installs it; until then tiles have no building definition.
    using BuildingTagLookup = std::function<std::shared_ptr<managers::vo::BuildingTagVO>(int32_t)>;
    static void setBuildingTagLookup(BuildingTagLookup lookup);
    // Back to no lookup and a fresh uid counter (tests).
    static void reset();

    Tile();
    ~Tile() override;

    // The tile of a saved record: its definition, luid and position, rotation
    // 0; models are not loaded. record must not be null.
    static std::shared_ptr<Tile> io2Constructor(const std::shared_ptr<io2::TileSaveData>& record);

    const std::shared_ptr<TileTag>& tag() const { return m_Tag; }
    // Null becomes a placeholder definition (item type -1, id 1). Also looks
    // up the building definition, and writes the id to the save record and
    // the building record when there are.
    void setTag(std::shared_ptr<TileTag> tag);
    // The definition's id.
    int32_t id() const;

    // Item type 4.
    bool isABuilding() const;
    const std::shared_ptr<managers::vo::BuildingTagVO>& getBuildingTag() const { return m_BuildingTag; }
    const std::shared_ptr<game::tracked::BuildingDataVO>& buildingData() const { return m_BuildingData; }
    void setBuildingData(std::shared_ptr<game::tracked::BuildingDataVO> buildingData);
    // The building's capacity at an upgrade level (-1: the building's current
    // one); levels past the last use the last; 0 without a building definition.
    int32_t getCapacity(int32_t upgradeLevel) const;

    int32_t rot() const { return _rot; }
    void setRot(int32_t rot) { _rot = rot; }
    // Moves the tile and writes the position to its save record.
    void setPosition(double x, double y, double z, int32_t rot);

    const std::shared_ptr<io2::TileSaveData>& getSaveData() const { return m_SaveData; }

    // ---- playfield ----
    // The game data as a tile record; a fresh one when it holds another kind.
    std::shared_ptr<vo::TileGameDataVO> tileGameData();
    int32_t xTiles() const;
    int32_t yTiles() const;
    bool isMovable() const;
    bool isType(int32_t itemType) const;
    void setPlayfieldMode(int32_t mode) { m_PlayfieldMode = mode; }
    int32_t getPlayfieldMode() const { return m_PlayfieldMode; }
    // The footprint cells, one per column and row, ending at the tile's cell.
    const std::vector<IsoVec>& getPosGridSimple() const;
    // Options "zeroZ", "flattenZ" and "applyDepthAdjust" (each cell through
    // getAdjustedTileSortPos); null options give the simple cells.
    std::vector<IsoVec> getPosGrid(const rt::Value& options) const override;
    // pos rounded; "flattenZ" lowers x and y by z, "zeroZ" drops z; then x and
    // y move back by 4 for floors, ramps and walls plus the definition's and
    // the tile's |depthPush|.
    IsoVec getAdjustedTileSortPos(const IsoVec& pos, const rt::Value& options) const;
    // Starts loading the definition's art, counted as pending on the playfield.
    void load();
    // Drops the art (a pending load is counted out); the tile stays registered.
    void unload();
    void loadComplete();
    bool isLoading() const { return m_Loading; }
    void igRender(double scale) override;
    void cleanup() override;
    rt::Value getGameDataFieldDefaultVal(std::string_view fieldName) const override;
    void renderAt(double x, double y, double z, double rot = -1);
    void onMove() {}
    void init() {}
    // The model's size and its offset from x, y, in playfield pixels.
    void updateOffset();
    double width() const { return m_Width; }
    double height() const { return m_Height; }
    // The model's screen rectangle overlaps the given one (touching is not overlapping).
    bool overlaps(double minX, double maxX, double minY, double maxY) const;
    void playAnim(std::string_view animName) { curAnimName = std::string(animName); }

    bool m_InWorldBuilderData = false;
    std::string curAnimName;
    int32_t updateDisplayListMarker = 0;
    double offsetX = 0;
    double offsetY = 0;
    // The quad-tree node holding the tile, valid only for the tree of that
    // generation (a dropped tree leaves the pointer behind).
    vo::QuadTreeNodeVO* parentQuadTreeNode = nullptr;
    int32_t parentQuadTreeGeneration = 0;

private:
    int32_t m_PlayfieldMode = kPlayfieldModeDefault;
    double m_Width = 0;
    double m_Height = 0;
    bool m_Loading = false;
    mutable std::vector<IsoVec> m_PosGridSimple;
    mutable bool m_PosGridSimpleValid = false;

    std::shared_ptr<TileTag> m_Tag;
    std::shared_ptr<managers::vo::BuildingTagVO> m_BuildingTag;
    std::shared_ptr<game::tracked::BuildingDataVO> m_BuildingData;
    std::shared_ptr<io2::TileSaveData> m_SaveData;
};

} // namespace engine
