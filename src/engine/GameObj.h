#pragma once

#include "engine/IsoVec.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game::customTileClasses {
class CustomTileClass;
}
namespace gpu2d::display {
class DisplayObject;
class Sprite;
} // namespace gpu2d::display

namespace engine {

// The base of every playfield object: its local unique id (luid), the level
// and region it belongs to, its world position, its place in the playfield's
// layers and grids, and its display model.
//
// One counter hands out luids in two ranges: level uids 1 .. LUID_BUILD_OFFSET
// for objects of a level, build uids above it for objects the player builds,
// so the two never share a counter value.
class GameObj : public std::enable_shared_from_this<GameObj> {
public:
    static constexpr int32_t LUID_BUILD_OFFSET = 1073741824;

    static constexpr int32_t CLASS_MONSTER = 0;
    static constexpr int32_t CLASS_PET = 2;
    static constexpr int32_t CLASS_TILE = 3;
    static constexpr int32_t CLASS_LOOT = 4;
    static constexpr int32_t CLASS_RECT = 5;
    static constexpr int32_t CLASS_PATHNODE = 6;

    static constexpr int32_t COLL_TYPE_NONE = 0;
    static constexpr int32_t COLL_TYPE_SOLID = 1;
    static constexpr int32_t COLL_TYPE_LEFT_RAMP = 2;
    static constexpr int32_t COLL_TYPE_RIGHT_RAMP = 3;
    static constexpr int32_t COLL_TYPE_FLOOR = 4;

    static constexpr int32_t UPDATE_NEVER = -1;
    static constexpr int32_t UPDATE_NORMAL = 0;
    static constexpr int32_t UPDATE_ALWAYS = 2;

    static constexpr int32_t DRAW_HIGH = 0;
    static constexpr int32_t DRAW_MEDIUM = 1;
    static constexpr int32_t DRAW_LOW = 2;
    static constexpr std::array<double, 3> DRAW_DISTS_SQR = {64, 121, 200};

    static constexpr int32_t STOPPED = 0;
    static constexpr int32_t PLAYING = 1;

    GameObj();
    virtual ~GameObj();
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    // The counter back to 1 (each level load).
    static void initLevelUIDs();
    // The same, for tests.
    static void reset() { initLevelUIDs(); }
    // The counter advanced; its new value.
    static int32_t getNewLevelUID();
    // The next counter value plus LUID_BUILD_OFFSET (for tiles the player places).
    static int32_t getNewBuildUID();
    static int32_t getHighestLevelUID();
    static void setHighestLevelUID(int32_t value);
    static bool isBuildUID(int32_t uid) { return uid > LUID_BUILD_OFFSET; }

    // The owner of each registered model (non-owning both ways): an object
    // enters it with setModel and leaves it in cleanup.
    static std::unordered_map<const gpu2d::display::DisplayObject*, GameObj*>& modelToGameObj();
    static int32_t compareBySortIndex(const GameObj& a, const GameObj& b) { return a.sortIndex - b.sortIndex; }

    int32_t luid() const { return m_Luid; }
    // Also raises the counter to the uid's counter value, so later uids never repeat it.
    void setLuid(int32_t value);

    int32_t classType() const { return m_ClassType; }
    int32_t col() const { return pos.col(); }
    int32_t row() const { return pos.row(); }

    // ---- display model ----
    const std::shared_ptr<gpu2d::display::Sprite>& model() const { return m_Model; }
    // Registers the model's owner in modelToGameObj.
    void setModel(std::shared_ptr<gpu2d::display::Sprite> model);

    // ---- hooks of the playfield ----
    virtual void onAddToPlayfield() {}
    virtual void onRemoveFromPlayfield() {}
    virtual void preUpdate() {}
    virtual void update() {}
    virtual void postUpdate() {}
    // Places and scales the model for the isometric scale.
    virtual void igRender(double scale);
    // Releases the model; the object is not used afterwards.
    virtual void cleanup();
    void trigger() { m_Triggered = true; }
    bool triggered() const { return m_Triggered; }

    // The cells the object covers: its rounded position unless it has a footprint.
    virtual std::vector<IsoVec> getPosGrid(const rt::Value& options) const;
    // Rectangles and path nodes exist only for the level editor.
    bool isEditorClassType() const { return m_ClassType == CLASS_RECT || m_ClassType == CLASS_PATHNODE; }
    // depth := depthAdj + 10 screen y + 500 depthPush + 1000 z, the screen y
    // projected at scale 1 so that zooming never reorders.
    void setDepth(bool gridCoords = true);

    // ---- game data: fields set by name through the class registry ----
    void setGameDataField(std::string_view name, const rt::Value& value);
    rt::Value getGameDataFieldDefaultVal(std::string_view name) const;

    void setTintWithStr(const rt::Value& text);
    void setVisible(bool value);

    // The level the object belongs to.
    int32_t levelID = 0;
    IsoVec pos;
    int32_t region = 0;
    int32_t layer = 0;
    rt::Value name = rt::Value::null();
    rt::Value group = rt::Value::null();
    rt::Value tintStr = rt::Value::null();
    bool selected = false;
    bool visible = true;
    int32_t depth = 0;
    int32_t depthAdj = 0;
    int32_t depthPush = 0;
    int32_t m_DepthSortKey = 0;
    int32_t sortIndex = 0;
    int32_t collision = COLL_TYPE_NONE;
    // The cells the collision grid entered the object under.
    std::vector<IsoVec> collPosGrid;
    int32_t isPlaying = -1;
    int32_t renderBucketID = -1;
    int32_t updateState = UPDATE_NORMAL;
    bool wasOnScreen = false;
    double distToPlayer = 0;
    int32_t drawMode = DRAW_HIGH;
    uint32_t triggerUnloadAnimFrameNum = 0;
    int32_t loot = -1;
    double respawn = 0;
    // A game-data record (TileGameDataVO, RectGameDataVO, ...) or null.
    rt::ObjectPtr gameData;
    int32_t _rot = 0;
    double _scale = 1;
    double x = 0;
    double y = 0;
    double lastX = 0;
    double lastY = 0;
    // Behaviour attached by the definition; null unless one is named.
    std::unique_ptr<game::customTileClasses::CustomTileClass> customClassInstance;

    // ---- moved since the last depth sort (the depth sort reads and clears it) ----
    bool wasPosUpdated() const { return m_PosUpdated; }
    void clearPosUpdated() { m_PosUpdated = false; }
    void setPosUpdated() { m_PosUpdated = true; }
    bool m_PosUpdated = false;

protected:
    explicit GameObj(int32_t classType);

    int32_t m_ClassType = -1;
    std::shared_ptr<gpu2d::display::Sprite> m_Model;
    bool m_Triggered = false;

private:
    int32_t m_Luid = 0;
};

using GameObjPtr = std::shared_ptr<GameObj>;

} // namespace engine
