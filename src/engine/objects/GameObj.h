#pragma once

#include "engine/iso/IsoVec.h"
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
namespace gpu2d::filters {
class ColorMatrixFilter;
}
namespace rt {
class ColorTransform;
}

namespace engine {

class GameObj;

// What all playfield objects share: the uid counter, the selection colour
// and the lookup from a model back to its object. One per program; tests
// start from a fresh one with reset().
struct GameObjContext {
    int32_t highestLuid = 1;
    // Multipliers red, green, blue, alpha, then offsets red, green, blue, alpha.
    std::array<double, 8> selectionColor = {0.8, 1.2, 0.8, 1, 0.5, 0, 0, 0};
    // Non-owning both ways: an object enters with addToModelDictionary and
    // leaves in cleanup (or its destructor). Each model entered also carries
    // its object as its owner tag (GameObj::ownerOfModel), for walks over
    // many children where the table's lookups cost most.
    std::unordered_map<const gpu2d::display::DisplayObject*, GameObj*> modelToGameObj;

    void reset();
};

// The base of every playfield object: its local unique id (luid), the level
// and region it belongs to, its world position, depth and state, its display
// tree (root m_Model, the main model and the overlay containers), its tint
// and selection look, and its editor game data.
//
// One counter hands out luids in two ranges: level uids 1 .. LUID_BUILD_OFFSET
// for objects of a level, build uids above it for objects the player builds,
// so the two never share a counter value.
class GameObj : public std::enable_shared_from_this<GameObj> {
public:
    static constexpr int32_t LUID_BUILD_OFFSET = 1073741824;
    // The highest id getNewLevelUID hands out; past it, it throws.
    static constexpr int32_t kMaxLevelUID = LUID_BUILD_OFFSET - 1;

    static constexpr int32_t CLASS_UNDEFINED = -1;
    static constexpr int32_t CLASS_MONSTER = 0;
    static constexpr int32_t CLASS_PET = 2;
    static constexpr int32_t CLASS_TILE = 3;
    static constexpr int32_t CLASS_LOOT = 4;
    static constexpr int32_t CLASS_RECT = 5;
    static constexpr int32_t CLASS_PATHNODE = 6;
    static constexpr int32_t TOTAL_CLASSES = 8;

    static constexpr int32_t COLL_TYPE_NONE = 0;
    static constexpr int32_t COLL_TYPE_SOLID = 1;
    static constexpr int32_t COLL_TYPE_LEFT_RAMP = 2;
    static constexpr int32_t COLL_TYPE_RIGHT_RAMP = 3;
    static constexpr int32_t COLL_TYPE_FLOOR = 4;

    static constexpr int32_t FRONT = 0;
    static constexpr int32_t BACK = 1;
    static constexpr int32_t FRONT_RIGHT = 0;
    static constexpr int32_t BACK_RIGHT = 1;
    static constexpr int32_t BACK_LEFT = 2;
    static constexpr int32_t FRONT_LEFT = 3;
    static constexpr int32_t MAX_ANGLES = 4;

    static constexpr int32_t UPDATE_NEVER = -1;
    static constexpr int32_t UPDATE_NORMAL = 0;
    static constexpr int32_t UPDATE_ALWAYS = 2;

    static constexpr int32_t DRAW_HIGH = 0;
    static constexpr int32_t DRAW_MEDIUM = 1;
    static constexpr int32_t DRAW_LOW = 2;
    static constexpr std::array<double, 3> DRAW_DISTS_SQR = {64, 121, 200};

    static constexpr int32_t STOPPED = 0;
    static constexpr int32_t PLAYING = 1;

    static constexpr double kDefaultRow = 0;
    static constexpr double kDefaultCol = 0;
    static constexpr double kDefaultZ = 0;
    static constexpr int32_t kDefaultRot = 0;
    static constexpr int32_t kDefaultRegion = 0;
    static constexpr int32_t kDefaultItemType = 0;
    static constexpr int32_t kDefaultId = 1;
    static constexpr int32_t kDefaultLuid = -1;
    static constexpr double kDefaultScale = 1.0;
    static constexpr int32_t kDefaultLoot = -1;
    static constexpr int32_t kDefaultRespawn = 0;

    GameObj();
    virtual ~GameObj();
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    static GameObjContext& context();
    static std::unordered_map<const gpu2d::display::DisplayObject*, GameObj*>& modelToGameObj() {
        return context().modelToGameObj;
    }
    // The object a model in the table stands for, from the model's own tag
    // (no lookup); null for any other display object.
    static GameObj* ownerOfModel(const gpu2d::display::DisplayObject& model);
    // A fresh context (tests and tools).
    static void reset() { context().reset(); }

    // ---- identity ----
    // The counter back to 1 (each level load).
    static void initLevelUIDs();
    // The counter advanced; its new value.
    static int32_t getNewLevelUID();
    // The next counter value plus LUID_BUILD_OFFSET (for tiles the player places).
    static int32_t getNewBuildUID();
    static int32_t getHighestLevelUID();
    static void setHighestLevelUID(int32_t value);
    static bool isBuildUID(int32_t uid) { return uid > LUID_BUILD_OFFSET; }

    int32_t luid() const { return m_Luid; }
    // Also raises the counter to the uid's counter value, so later uids never repeat it.
    void setLuid(int32_t value);
    int32_t classType() const { return m_ClassType; }

    // ---- place and rotation ----
    // The cell of the position (rounded); the setters keep fractions.
    int32_t col() const { return pos.col(); }
    int32_t row() const { return pos.row(); }
    void setCol(double value) { pos.x = value; }
    void setRow(double value) { pos.y = value; }
    int32_t rot() const { return _rot; }
    void setRot(int32_t value) { _rot = value; }
    virtual void rotate() {}
    virtual void unrotate() {}
    // Degrees of the rotation index; 0 outside 0..3.
    double angle() const { return rotToDegrees(_rot); }
    static int32_t rotToDegrees(int32_t rot);
    // "front"/"front_right" 0, "front_left" 3, "back"/"back_right" 1, "back_left" 2 (any case); else 0.
    static int32_t getAngleByName(std::string_view name);
    // "1"/"solid" solid, "left ramp", "right ramp"; anything else none (case-sensitive).
    static int32_t parseCollision(std::string_view text);
    // Options "flattenZ" (x and y minus z, z 0) and "zeroZ".
    virtual std::vector<IsoVec> getPosGrid(const rt::Value& options) const;

    // ---- depth and sorting ----
    // depth := int(depthAdj + 10 screen y + 500 depthPush + 1000 z); with
    // useIsoPos the screen y of the rounded position at the zoom-1 tile
    // height, so that zooming never reorders; otherwise the model's y.
    void setDepth(bool useIsoPos);
    static int32_t compareBySortIndex(const GameObj& a, const GameObj& b) { return a.sortIndex - b.sortIndex; }
    // Moved since the last depth sort (the depth sort reads and clears it).
    bool wasPosUpdated() const { return positionUpdated; }
    void clearPosUpdated() { positionUpdated = false; }
    void setPosUpdated() { positionUpdated = true; }

    // ---- state ----
    // Option "subState": a change of state (or of a given sub-state) stores
    // both, the sub-state at least 0, and clears the trigger.
    virtual void setState(int32_t newState, const rt::Value& options);
    int32_t action() const { return state; }
    void setAction(int32_t value) { state = value; }
    // chain: the switch chain the trigger comes from (0: none, a fresh cause).
    void trigger(uint32_t chain = 0) {
        _trigger = true;
        _triggerChain = chain;
    }
    bool isTriggered() const { return _trigger; }
    uint32_t triggerChain() const { return _trigger ? _triggerChain : 0; }
    void clearTrigger() { _trigger = false; }
    // Rectangles and path nodes exist only for the level editor.
    bool isEditorClassType() const { return m_ClassType == CLASS_RECT || m_ClassType == CLASS_PATHNODE; }

    // ---- hooks of the playfield ----
    virtual void onAddToPlayfield() {}
    virtual void onRemoveFromPlayfield() {}
    // Records the model's position for postUpdate.
    virtual void preUpdate() { saveLastPos(); }
    void saveLastPos();
    // Objects without per-frame behaviour are updated once.
    virtual void update() { updateState = UPDATE_NEVER; }
    // Moves hitched display objects along and flags a move of more than
    // 0.1 tile (squared 0.01) since the last flagged one.
    virtual void postUpdate();
    virtual void igRender(double scale) {}
    // Releases the display tree; the object is not used afterwards.
    virtual void cleanup();
    void hitchObject(const std::shared_ptr<gpu2d::display::DisplayObject>& object);
    void unhitchObject(const std::shared_ptr<gpu2d::display::DisplayObject>& object);
    // A point in the main model's own coordinates.
    virtual bool hitTest(int32_t px, int32_t py) const;
    // luid, region, pos, rot, sortIndex, state and subState, one log line each.
    virtual void traceDebugInfo() const;

    // ---- display model ----
    const std::shared_ptr<gpu2d::display::Sprite>& model() const {
        makeDeferredModel();
        return m_Model;
    }
    // Replaces the root of the display tree (registering its owner).
    void setModel(std::shared_ptr<gpu2d::display::Sprite> model);
    void addToModelDictionary();
    void removeFromModelDictionary();
    const std::shared_ptr<gpu2d::display::DisplayObject>& getMainModel() const {
        makeDeferredModel();
        return m_MainModel;
    }
    // Null puts the empty placeholder back; the main model keeps its child index.
    virtual void setMainModel(std::shared_ptr<gpu2d::display::DisplayObject> mainModel);
    bool hasMainModel() const;
    // The model's position; the HUD overlay container follows.
    void setX(double value);
    void setY(double value);
    double alpha() const;
    void setAlpha(double value);
    void setVisible(bool value);
    double width() const;
    double height() const;
    // The offsets that would put the object in the middle of the stage.
    double getScreenXCenter() const;
    double getScreenYCenter() const;

    // ---- appearance ----
    // Options "updateTintStr" (true), "rOfs", "gOfs", "bOfs" (0).
    virtual void setTint(double red, double green, double blue, const rt::Value& options);
    void setTintWithStr(const rt::Value& text);
    // The last non-identity multipliers, 1 1 1 before any.
    std::array<double, 3> getTint() const;
    // Moves each channel at most maxStep towards the target; option "useTintStrAsBase".
    void lerpTint(double red, double green, double blue, double maxStep, const rt::Value& options);
    void setNormalColorTransform() { setTintWithStr(tintStr); }
    virtual void setRedColorTransform() {}
    static void setSelectionTint(double redMultiplier, double greenMultiplier, double blueMultiplier,
                                 double redOffset, double greenOffset, double blueOffset);
    void select();
    void deselect();
    void toggleSelect();
    virtual uint32_t getRollOnGlowColor(int32_t) const { return 0xFFFFFF; }
    void fade() { setAlpha(0.65); }
    void unfade() { setAlpha(1); }
    // A negative index counts from the top: -1 appends, -2 goes under the topmost.
    void addUnderlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, int32_t index);
    void addOverlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, int32_t index);
    void addHudOverlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, int32_t index);
    void removeUnderlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, bool dispose);
    void removeOverlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, bool dispose);
    void removeHudOverlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, bool dispose);
    const std::shared_ptr<gpu2d::display::Sprite>& underlayContainer() const { return m_UnderlayContainer; }
    const std::shared_ptr<gpu2d::display::Sprite>& overlayContainer() const { return m_OverlayContainer; }
    const std::shared_ptr<gpu2d::display::Sprite>& hudOverlayContainer() const { return m_HudOverlayContainer; }

    // ---- editor game data ----
    // The class's table of field formats (field name -> format object), or null.
    virtual rt::ObjectPtr getGameDataFormatArray() const { return nullptr; }
    // The field's format when its "condition" holds, else null.
    rt::ObjectPtr getGameDataFormatObj(std::string_view fieldName) const;
    bool formatObjConditionValid(const rt::ObjectPtr& format) const;
    bool formatObjFieldVisible(const rt::ObjectPtr& format) const;
    // The format's "defaultVal" as stored; "" without a format.
    virtual rt::Value getGameDataFieldDefaultVal(std::string_view fieldName) const;
    // Empty (loosely) becomes the default; numeric fields take only numbers.
    void setGameDataField(std::string_view fieldName, const rt::Value& value);

    // The level the object belongs to.
    int32_t levelID = -1;
    int32_t instanceCount = -1;
    IsoVec pos;
    // The depth sort reads the position and these of every child: side by
    // side, they take one or two cache lines of the object instead of four.
    int32_t depth = 0;
    int32_t depthAdj = 0;
    int32_t depthPush = 0;
    bool positionUpdated = true;
    bool wasOnScreen = false;
    int32_t region = 0;
    int32_t layer = 0;
    double serverTimeStamp = 0;
    int32_t animCycles = 0;
    rt::Value name = rt::Value::null();
    rt::Value group = rt::Value::null();
    // Red, green and blue multipliers as text, two decimals each.
    rt::Value tintStr = rt::Value("");
    bool selected = false;
    bool deleted = false;
    bool inactive = false;
    // Mirrors the model's visibility.
    bool visible = true;
    int32_t m_DepthSortKey = 0;
    int32_t sortIndex = 0;
    int32_t collision = COLL_TYPE_NONE;
    // The cells the collision grid entered the object under.
    std::vector<IsoVec> collPosGrid;
    int32_t isPlaying = -1;
    int32_t renderBucketID = -1;
    int32_t updateState = UPDATE_NORMAL;
    int32_t _rot = 0;
    double distToPlayer = 0;
    int32_t drawMode = DRAW_HIGH;
    uint32_t triggerUnloadAnimFrameNum = 0;
    int32_t imageAnimCycle = 0;
    int32_t loot = -1;
    double respawn = 0;
    // A game-data record (TileGameDataVO, RectGameDataVO, ...) or null.
    rt::ObjectPtr gameData;
    double _scale = 1;
    // The model's screen position, kept by setX/setY.
    double x = 0;
    double y = 0;
    double lastX = 0;
    double lastY = 0;
    int32_t state = 0;
    int32_t subState = 0;
    std::vector<std::shared_ptr<gpu2d::display::DisplayObject>> hitchedObjects;

    std::shared_ptr<gpu2d::filters::ColorMatrixFilter> tintFilter;
    std::shared_ptr<gpu2d::filters::ColorMatrixFilter> selectionGlow;
    std::shared_ptr<rt::ColorTransform> colorTransform;
    // Behaviour attached by the definition; null unless one is named.
    std::unique_ptr<game::customTileClasses::CustomTileClass> customClassInstance;

protected:
    explicit GameObj(int32_t classType);
    // The display tree (model, placeholder main model) is made when first
    // asked for rather than here: most of a big player's beasts are never
    // shown. Subclasses call makeDeferredModel before they read m_Model,
    // m_MainModel or m_NullMainModel themselves.
    struct DeferredModel {};
    GameObj(int32_t classType, DeferredModel);
    void makeDeferredModel() const {
        if (m_ModelDeferred)
            makeModel();
    }

    std::shared_ptr<gpu2d::display::Sprite> m_Model;
    std::shared_ptr<gpu2d::display::DisplayObject> m_MainModel;
    std::shared_ptr<gpu2d::display::Sprite> m_NullMainModel;
    std::shared_ptr<gpu2d::display::Sprite> m_UnderlayContainer;
    std::shared_ptr<gpu2d::display::Sprite> m_OverlayContainer;
    std::shared_ptr<gpu2d::display::Sprite> m_HudOverlayContainer;
    IsoVec m_LastPos;
    // The small fields last, side by side with the private ones.
    int32_t m_ClassType = CLASS_UNDEFINED;
    uint32_t _triggerChain = 0;
    bool _trigger = false;

private:
    bool conditionHolds(const rt::ObjectPtr& format, std::string_view key) const;
    void makeModel() const;

    bool m_ModelDeferred = false;
    int32_t m_Luid = 0;
};

using GameObjPtr = std::shared_ptr<GameObj>;

} // namespace engine
