#pragma once

#include "engine/GameObj.h"

#include <cstdint>
#include <functional>
#include <memory>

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

// A placed tile, as far as the player model needs it: its definition, its
// building definition and building record, and the save record it was built
// from (which takes the definition id and position back).
class Tile : public GameObj {
public:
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

    int32_t rot() const { return m_Rot; }
    void setRot(int32_t rot) { m_Rot = rot; }
    // Moves the tile and writes the position to its save record.
    void setPosition(double x, double y, double z, int32_t rot);

    const std::shared_ptr<io2::TileSaveData>& getSaveData() const { return m_SaveData; }

private:
    std::shared_ptr<TileTag> m_Tag;
    std::shared_ptr<managers::vo::BuildingTagVO> m_BuildingTag;
    std::shared_ptr<game::tracked::BuildingDataVO> m_BuildingData;
    std::shared_ptr<io2::TileSaveData> m_SaveData;
    // A constructed tile that was never rotated faces 1.
    int32_t m_Rot = 1;
};

} // namespace engine
