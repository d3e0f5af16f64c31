#pragma once

#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/vo/PlayfieldLoadStatsVO.h"
#include "engine/playfield/vo/RenderBucketVO.h"
#include "engine/playfield/vo/SortGridVO.h"
#include "engine/util/BitSet.h"
#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {
class ByteArray;
}
namespace gpu2d::animation {
class Juggler;
class Tween;
} // namespace gpu2d::animation
namespace gpu2d::display {
class DisplayObject;
class Image;
} // namespace gpu2d::display
namespace gpu2d::textures {
class Texture;
}
namespace rt {
class Function;
}

namespace engine {

class GridFootprint;
class QuadTree;
struct PlayfieldInputEvent;
class Tile;
class TileTag;
class Loot;
class Rect;
namespace vo {
class PlayfieldPriusVO;
}

// The one isometric world view: the display containers of the three tile
// layers and what is drawn above them, and the tables, grids and load state
// of the level shown on it. Levels are loaded into and unloaded from the same
// object; getInstance answers the newest playfield.
class Playfield : public gpu2d::display::Sprite {
public:
    using TilePtr = std::shared_ptr<Tile>;
    using TileList = std::vector<TilePtr>;
    using ObjList = std::vector<GameObjPtr>;

    static constexpr int32_t MAX_REGIONS = 20;
    static constexpr int32_t LAYER_BACKGROUND = 0;
    static constexpr int32_t LAYER_FOREGROUND = 1;
    static constexpr int32_t LAYER_DRAG = 2;
    static constexpr int32_t TOTAL_LAYERS = 3;
    static constexpr int32_t DUMMY_SORT_TILE_ID = 675;
    // A level's budget (settings "maxLevelTiles", "maxLevelFootprintCells"):
    // past it the rest of the level's tiles and rectangles are skipped.
    static constexpr int64_t kDefaultMaxLevelTiles = 100000;
    static constexpr int64_t kDefaultMaxLevelFootprintCells = 200000;
    static int64_t maxLevelTiles();
    static int64_t maxLevelFootprintCells();
    static constexpr int32_t SMART_SORT_MAX_ITERATIONS = 100000;
    static constexpr int32_t SMART_SORT_STATUS_FAIL = 0;
    static constexpr int32_t SMART_SORT_STATUS_SUCCESS = 1;
    static constexpr int32_t bgndObjDepthAdj = -1000;
    static constexpr std::array<int32_t, 12> depthValsByItemType = {-1000, -1000, -1000, 2, 2, 3,
                                                                   2,     2,     2,     -1000, -1000, -500};
    static constexpr int32_t numRows = 7;
    static constexpr int32_t numCols = 5;
    static constexpr int32_t kGameModePlay = 15;
    static constexpr int32_t kGameModeEditing = 24;
    static constexpr std::string_view EVENT_PLAYFIELD_LOADED = "EVENT_PLAYFIELD_LOADED";
    static constexpr std::string_view EVENT_ADDED_LOOT = "EVENT_ADDED_LOOT";
    static constexpr std::string_view EVENT_TRIGGER = "EVENT_TRIGGER";
    static constexpr std::string_view EVENT_CHANGE_REGIONS = "EVENT_CHANGE_REGIONS";
    static constexpr std::string_view TILE_SEARCH_X = "TILE_SEARCH_X";
    static constexpr std::string_view TILE_SEARCH_Y = "TILE_SEARCH_Y";
    static constexpr std::string_view TILE_SEARCH_POS = "TILE_SEARCH_POS";
    static constexpr std::string_view TILE_SEARCH_NEG = "TILE_SEARCH_NEG";
    static inline int32_t NUM_FRAMES_OFFSCREEN_UNLOAD_ANIMS = 600;
    static inline int32_t s_TilePlacedSoundId = -1;

    // Options: "levelEditor" (false).
    explicit Playfield(const rt::Value& options = rt::Value());
    ~Playfield() override;

    // Constructs a playfield and enters it in allInstances.
    static std::shared_ptr<Playfield> create(const rt::Value& options = rt::Value());
    static const std::vector<std::shared_ptr<Playfield>>& allInstances();
    // The newest playfield, or null.
    static std::shared_ptr<Playfield> getInstance();
    // Forgets every playfield and the start-up scale (tests).
    static void reset();
    // The start-up step "InitialScale".
    static void setScaleInit();
    static bool initialScaleInited();
    // The nine level-record aliases, in their order.
    static void registerClassAliases();

    // ---- frame ----
    void update();
    // Only in the play mode (15): otherwise throws.
    void updateGameplay();
    void refresh(const rt::Value& options);
    // ---- quad tree ----
    // Builds the current region's tree when it has none.
    void generateQuadTree();
    void regenerateQuadTree();
    void dumpQuadTree();
    // Always null: the trees are the playfield's own.
    QuadTree* getQuadTree(int32_t) const { return nullptr; }
    // The tile's node held a visible tile at the last display-list update;
    // without a node, the screen test with a margin of 2 tiles.
    bool isTileNodeVisible(const Tile& tile) const;
    bool isObjectOnScreen(const GameObj& obj, double tiles) const;

    // ---- display list and render buckets (PlayfieldDisplayList.cpp) ----
    static constexpr int32_t RENDER_BUCKET_DIMENSION = 3;
    using DisplayObjectPtr = std::shared_ptr<gpu2d::display::DisplayObject>;
    // The incremental cull of the foreground against the current region's tree.
    void updateDisplayList();
    // Options "region" (curRegion), "sort" (false), "updateDisplayList" (true).
    void igRender(const rt::Value& options);
    void setDisplayListDirty() { m_ForegroundDirty = true; }
    void addOverlay(const DisplayObjectPtr& obj, int32_t x, int32_t y);
    void removeOverlay(const DisplayObjectPtr& obj);
    void addHud(const DisplayObjectPtr& obj);
    void removeHud(const DisplayObjectPtr& obj, bool dispose);
    void moveTileLayer(const TilePtr& tile, int32_t layer);
    void initRenderBuckets();
    static std::string getRenderBucketHashStr(const IsoVec& pos);
    vo::RenderBucketVO& getRenderBucketForTile(const Tile& tile);
    void addTileToRenderBuckets(const TilePtr& tile);
    void removeTileFromRenderBucket(const TilePtr& tile);
    void updateRenderBucketBounds(const Tile& tile);
    void resetRenderBucketBounds();
    void updateViewBounds(const Tile& tile);
    std::array<std::vector<std::shared_ptr<vo::RenderBucketVO>>, MAX_REGIONS> renderBuckets;
    std::array<std::unordered_map<std::string, std::shared_ptr<vo::RenderBucketVO>>, MAX_REGIONS> renderBucketCache;
    int32_t maxRenderBucketID = 0;
    std::vector<DisplayObjectPtr> overlays;
    IsoVec viewBoundIsoTop, viewBoundIsoBot, viewBoundIsoLeft, viewBoundIsoRight;
    double viewBoundScreenTop = 0, viewBoundScreenBot = 0, viewBoundScreenLeft = 0, viewBoundScreenRight = 0;
    // The screen bounds start at the first tile given to updateViewBounds.
    bool m_ViewBoundsStarted = false;
    // Stamps of the display-list update; grows by 2 per update, reset only with reset().
    static inline int32_t s_UpdateDisplayListMarkerValue = 0;

    // ---- depth sorting ----
    void initSortGrids();
    void resetSortGrid();
    vo::SortGridVO& sortGrid(int32_t layer, int32_t region);
    void addTileToSortGrid(const TilePtr& tile, int32_t layer);
    void addTileToSortGridPos(const TilePtr& tile, const IsoVec& pos, vo::SortGridVO& grid);
    void removeTileFromSortGrid(const TilePtr& tile, int32_t layer);
    void rebuildSortGrid(int32_t layer, int32_t region);
    // A placeholder of definition 675 entered at pos: sorted, never shown.
    TilePtr addDummySortTile(const IsoVec& pos, int32_t region);
    int32_t getSortIndexFromDummySortTile(const Tile& tile, int32_t region = -1);
    // Options "region", "rebuildSortGrid". 1 on success, 0 past the iteration cap.
    int32_t smartSort(int32_t layer, const rt::Value& options = rt::Value());
    // Places one object's model above the best tile under or behind it.
    void sortObject(GameObj& obj);
    void sortMoby(GameObj& moby) { sortObject(moby); }
    TilePtr getBestSortTileFromList(GameObj& obj, const TileList* tiles);
    // Options "includeBackground", "depthSort", "sortAllRegions", "fast", "region".
    void sortObjects(const rt::Value& options = rt::Value());
    void sort(const rt::Value& options = rt::Value());
    // Gathers the options for one sort in the next frame's sortIfNecessary.
    void queueSort(const rt::Value& options = rt::Value());
    void sortIfNecessary();
    // Negative when a is hit-tested first.
    static int32_t compareGameObjectDepth(const GameObj& a, const GameObj& b);

    // ---- camera ----
    // The sprite's position is the camera; the zoom is the isometric scale.
    double screenX(const IsoVec& pos) const;
    double screenY(const IsoVec& pos) const;
    std::shared_ptr<IsoVec> screenToIso(int32_t sx, int32_t sy, bool flag) const;
    std::shared_ptr<IsoVec> getIsoFromScreenCoords(double sx, double sy) const;
    rt::Point getScreenCoordsFromIso(const IsoVec& pos) const;
    rt::Point getScreenCoords(int32_t lx, int32_t ly) const;
    rt::Point& getViewOfs() { return viewOfs; }
    void setViewOfs(int32_t vx, int32_t vy);
    void adjustViewOfs(int32_t dx, int32_t dy);
    static double clampCol(double c);
    static double clampRow(double r);
    static void clampPos(IsoVec& pos);
    void panToScreenPos(int32_t lx, int32_t ly, double time);
    void panToIsoPos(const IsoVec& pos, double time);
    void panToGameObj(const GameObj& obj, double time) { panToIsoPos(obj.pos, time); }
    void panToGameObjCenter(const GameObj& obj, double time);
    void panToTileAt(const IsoVec& pos, double time);
    void panToPlayerPos(double time);
    void centerOnPlayerPos() { panToPlayerPos(0); }
    void autoPan(double tx, double ty, double time, std::string_view transition);
    void cancelAutoPan();
    static void onPanComplete(Playfield& playfield) { playfield.m_AutoPanning = false; }
    void shiftPlayfield(double dx, double dy);
    void scrollScreen();
    void hitchCamera(const GameObjPtr& obj);
    void unhitchCamera();
    void setCameraBounds();
    void reboundCamera();
    double zoomFactor() const { return m_ZoomFactor; }
    void setZoomFactor(double value) { changeZoomLevel(value, nullptr); }
    void zoomIn();
    void zoomOut();
    // A wheel step: only in the play and editing modes.
    void zoomWheel(double delta);
    void multiplyZoom(double factor, const rt::Point* anchor);
    void cycleZoom(int32_t dir);
    void autoZoom(double target, double time);
    void cancelAutoZoom();
    static void onAutoZoomComplete(Playfield& playfield) { playfield.m_AutoZooming = false; }
    void enableZoom() { zoomable = true; }
    void disableZoom() { zoomable = false; }
    void onResize();
    const std::shared_ptr<gpu2d::animation::Tween>& zoomTween() const { return m_ZoomTween; }
    const std::shared_ptr<gpu2d::animation::Tween>& panTween() const { return m_PanTween; }

    // ---- regions ----
    void setRegion(int32_t region);
    // Puts the local player at the object of that luid, showing its region;
    // logs when there is none.
    void warpPlayerToLUID(int32_t luid);
    // Puts the local player at pos; a rotation or region below 0 keeps the
    // player's own. The region is shown unless it is already (being) shown.
    void warpPlayerToPos(const IsoVec& pos, int32_t rot = -1, int32_t region = -1);
    void loadRegionTiles(int32_t region);
    void setTileRegion(const TilePtr& tile, int32_t region);

    // ---- registry ----
    void addObject(const GameObjPtr& obj);
    void addTile(const TilePtr& tile, int32_t layer = LAYER_FOREGROUND);
    void addGameplayObject(const GameObjPtr& obj, int32_t region = -1);
    void addLoot(const std::shared_ptr<Loot>& loot);
    void moveTile(const TilePtr& tile, const IsoVec& newPos, int32_t layer = LAYER_FOREGROUND,
                  const rt::Value& options = rt::Value());
    void updateTilePosition(const TilePtr& tile, int32_t layer = LAYER_FOREGROUND,
                            const rt::Value& options = rt::Value());
    void updateTileGrids(const TilePtr& tile, int32_t layer = LAYER_FOREGROUND);
    void removeTileFromGrids(const TilePtr& tile, int32_t layer = LAYER_FOREGROUND);
    void setTileCollision(const TilePtr& tile, int32_t coll);
    void removeObject(const GameObjPtr& obj, bool undoable = false, bool remember = true);
    void removeTile(const TilePtr& tile, bool undoable = false);
    void removeGameplayObject(const GameObjPtr& obj, bool undoable = false, bool remember = true);
    void hideGameplayObject(GameObj& obj, int32_t frameNum);
    void showGameplayObject(GameObj& obj);
    TilePtr getTileByLuid(int32_t luid) const;
    GameObjPtr getObjectByLuid(int32_t luid) const;
    bool isActiveTile(const Tile& tile) const;

    // ---- collision grid ----
    void initCollGrids();
    void addObjToCollGrid(const GameObjPtr& obj);
    void removeObjFromCollGrid(const GameObjPtr& obj);
    // The grid's own list (empty when nothing is registered there).
    const ObjList& getCollGridObjects(const IsoVec& pos, int32_t region) const;
    // Options "region" (-1: current), "traceColl".
    bool checkCollGridInternal(const IsoVec& pos, const rt::Value& options = rt::Value());
    bool checkCollGrid(const IsoVec& pos, const rt::Value& options = rt::Value()) {
        return checkCollGridInternal(pos, options);
    }
    bool isTileWalkable(const IsoVec& pos, const rt::Value& options = rt::Value()) {
        return !checkCollGrid(pos, options);
    }
    // Faster form of isTileWalkable for the current region without options.
    bool isTileWalkableFast(const IsoVec& pos) { return !checkCollGridIn(pos, curRegion, false); }
    void traceCollision(const IsoVec& pos);
    bool isTileOccupied(const IsoVec& pos);
    std::shared_ptr<IsoVec> findSafeCollisionPos(const IsoVec& pos, int32_t region = -1, int32_t searchSize = 4);
    static void validateRowCol(std::array<double, 2>& rowCol);

    // ---- queries ----
    std::vector<GameObjPtr> getAllObjects(const rt::Value& options = rt::Value()) const;
    // Null when no tile covers the cell.
    std::shared_ptr<TileList> getTilesAt(const IsoVec& pos, int32_t itemType = -1,
                                         const rt::Value& options = rt::Value());
    // Every tile covering the cell at any height, from the tile cache; never
    // null (an empty list for none). The path finder's look-up: no options
    // to read and nothing to copy.
    std::shared_ptr<const TileList> getCellTiles(const IsoVec& pos, int32_t region);
    TilePtr getTileAt(const IsoVec& pos, int32_t itemType = -1, const rt::Value& options = rt::Value());
    TileList getTiles(int32_t itemType = -1, int32_t layer = LAYER_FOREGROUND, int32_t region = -1) const;
    bool tileExists(int32_t col, int32_t row, int32_t itemType = -1, int32_t layer = LAYER_FOREGROUND) const;
    static bool checkTileType(const Tile& tile, int32_t itemType);
    static bool checkDistance(const IsoVec& pos1, const IsoVec& pos2, double dist);
    static double getAdjacentTileDelta(double val);
    GameObjPtr getObjByLUID(int32_t luid) const;
    // Options "itemType", "ignoreTag", "tiles", "onlyWalkable", "ignoreIdentical".
    TilePtr getNearestTileToPos(const std::shared_ptr<TileTag>& tag, const IsoVec& pos,
                                const rt::Value& options = rt::Value(), const std::vector<GameObjPtr>* tiles = nullptr);
    // Always a new vector.
    std::shared_ptr<IsoVec> getRandomOpenPos();
    TileList getTeleportTiles(const std::vector<GameObjPtr>& gameObjects, bool inCurRegion = true,
                              const IsoVec* closePos = nullptr) const;
    std::vector<std::shared_ptr<Rect>> getAllRects(const rt::Value& options = rt::Value()) const;
    std::vector<std::shared_ptr<Rect>> getRectsByPos(const IsoVec& pos, const rt::Value& options = rt::Value()) const;
    std::vector<GameObjPtr> getGroup(std::string_view groupStr) const;
    void removeTiles(const IsoVec& pos, int32_t itemType, int32_t layer = LAYER_FOREGROUND, bool undoable = false);
    // Both wall kinds of the cell, foreground layer only.
    void removeWallTile(const IsoVec& pos);
    // Of the tiles covering the cell, the one drawn in front; null when none.
    TilePtr getHighestTileAt(const IsoVec& pos, int32_t itemType = -1, const rt::Value& options = rt::Value());
    // Options "flattenZ" (compare positions as if at height 0) and "region".
    TileList getTilesByPos(const IsoVec& pos, const rt::Value& options) const;
    // Options "region" and "ignoreFloors".
    std::vector<GameObjPtr> getObjectsAt(const IsoVec& pos, const rt::Value& options = rt::Value()) const;
    TileList getTilesByTileAction(std::string_view action) const;
    // The current region's outermost tile along an axis; ties keep the earlier tile.
    TilePtr getFarthestTile(std::string_view axis, std::string_view dir) const;
    // The nearest tile carrying this very definition; null without a player position.
    TilePtr getNearestTileToPlayer(const std::shared_ptr<TileTag>& tag) const;
    std::vector<GameObjPtr> getObjectsByName(std::string_view nameStr) const;
    // The current region only, unlike getGroup.
    int32_t sizeOfGroup(std::string_view groupStr) const;
    void triggerGroup(std::string_view groupName);
    std::vector<GameObjPtr> getSelectedObjects() const;
    // Option "region" (-1, the default: any region).
    std::vector<GameObjPtr> getAllMobys(const rt::Value& options = rt::Value()) const;
    // Options "region" (-1: any) and "onlyPets".
    std::vector<GameObjPtr> getAllMonsters(const rt::Value& options = rt::Value()) const;

    // ---- regions and the tile cache ----
    std::vector<int32_t> getRegions() const;
    bool regionExists(int32_t region) const;
    int32_t lastRegion() const;
    static bool isPlayerId(int32_t id) { return id == 1 || id == 2; }

    // ---- visibility ----
    static bool checkGameplayObjectVisibility(const GameObj& obj) { return !obj.isEditorClassType(); }
    void setObjectVisibilityByRegion(GameObj& obj) { obj.setVisible(obj.region == curRegion); }
    bool isObjectOnScreenWithMarginSameRegion(const GameObj& obj, int32_t mx, int32_t my, int32_t w, int32_t h) const;
    bool isObjectOnScreenWithMargin(const GameObj& obj, int32_t mx, int32_t my) const;

    // ---- loading ----
    void loadLevel(const std::string& fileName);
    void receiveLevelCallback(const std::shared_ptr<rt::ByteArray>& bytes);
    // False (after one error line and one report) when the bytes hold no level.
    bool parseLevelByteArray(const std::shared_ptr<rt::ByteArray>& bytes);
    void parseLevelXml(std::string_view xmlText);
    GameObjPtr createGameplayObject(int32_t type, int32_t id, const IsoVec& pos, int32_t rot, const rt::Value& options);
    TilePtr loadPlayfieldTile(const std::shared_ptr<TileTag>& tag, const IsoVec& pos, int32_t rot, int32_t layer,
                              bool keepExisting, const rt::Value& options = rt::Value());
    void loadTilesByRect(const std::vector<IsoVec>& corners, const std::shared_ptr<TileTag>& tag, int32_t layer);
    void loadTile(const TilePtr& tile);
    bool xmlDataReady() const { return savedDataReady; }
    bool xmlDataParsed() const { return savedDataParsed; }
    void incPendingTileLoads(Tile* tile);
    void decPendingTileLoads(Tile* tile);
    void tileLoadComplete(Tile* tile) { decPendingTileLoads(tile); }
    int32_t getNumTilesLoading() const { return m_PendingTileLoads; }
    bool areTilesLoaded() const { return !changingRegions && m_PendingTileLoads == 0; }
    bool hasTriggeredEvents() const { return m_OnPlayfieldLoadedTriggered; }
    void handleTriggeredEvents();
    void onPlayfieldLoaded0();
    void dumpLoadInfo();

    // ---- unloading ----
    void unloadAll();
    void unloadLayers();
    void unloadLayer(int32_t layer);
    // Ends a running tile selection and placement.
    void terminatePendingSelection();

    // ==== touch input, placement, tile selection and developer views ====
    // (PlayfieldInput.cpp, PlayfieldPlacement*.cpp, PlayfieldTileSelect.cpp, PlayfieldDebug.cpp)
    static constexpr int32_t kPlacementEndOnDefault = 0;
    static constexpr int32_t kPlacementEndOnButtons = 1;
    static constexpr int32_t kPlacementEndOnClick = 2;
    static constexpr int32_t kPlacementEndOnCaller = 3;
    static constexpr int32_t kTileSelectValid = 0;
    static constexpr int32_t kTileSelectInvalid = 1;
    static constexpr int32_t kTileSelectInvalidButPossible = 2;
    static constexpr int32_t kNearestValidBuildingMaxDistToCheck = 50;
    static constexpr double kNearestValidBuildingMaxTimeToCheckMs = 125;
    static constexpr int32_t kMaxHabitatsPerIsland = 3;
    static constexpr int32_t kMaxQuantumsPerIsland = 1;
    static constexpr int32_t kPlayfieldCanBuyTileStatusOk = 0;
    static constexpr int32_t kPlayfieldCanBuyTileStatusMaxTilesPerIsland = 1;
    static constexpr int32_t kBackgroundBitmapChunkSize = 512;
    using FunctionPtr = std::shared_ptr<rt::Function>;
    using IslandSet = std::map<const Tile*, std::weak_ptr<Tile>>;
    // The millisecond clock of the nearest-cell search (null: the runtime's).
    static void setPlacementClock(std::function<double()> clock);

    // Builds the placement and selection interfaces (the constructor) and
    // registers the input handler once the playfield reaches the stage.
    void initInteraction();
    // Registers the input handler (once).
    void registerInput();
    // Touch input and hit tests.
    int32_t inputHandler(const PlayfieldInputEvent& e);
    int32_t levelEditorInputHandler(const PlayfieldInputEvent& e);
    void clearPlayfieldInterations();
    // A member that is not a tile ends the copy.
    void setDragObjects(const std::vector<GameObjPtr>& objs);
    void clearDragObjects();
    TileList& getDragObjects() { return m_DragObjects; }
    void updateDragObjects(int32_t sx, int32_t sy);
    // Options "layer" (-1), "tileType" (-1).
    GameObjPtr getObjectAtScreenCoords(int32_t sx, int32_t sy, const rt::Value& options = rt::Value());
    // Options "tileType" (-1), "ignoreDanglers" (true).
    TileList getTilesAtScreenCoords(int32_t sx, int32_t sy, const rt::Value& options = rt::Value());
    // Options "region" (current), "itemType" (-1).
    TilePtr getTileAtScreenCoords(int32_t sx, int32_t sy, const TilePtr& prev, int32_t layer,
                                  const rt::Value& options = rt::Value());
    bool draggable = false;
    bool placementDrag = false;
    TilePtr keyDragTile;
    bool isScrolling = false;
    rt::Point lastScrollPoint;
    int32_t playfieldBottomY = -1;
    bool viewBoundsActive = true;
    bool m_InputRegistered = false;
    TileList m_DragObjects;

    // Building placement. Options: "hoverCallback", "validateCallback",
    // "cancelCallback", "endOn", "xTiles", "yTiles", "startX", "startY",
    // "startPos" (an IsoVec), "model" (a display object) or "tile" (a
    // PlayfieldObjRef), "showMoveButton".
    void startPlacement(const FunctionPtr& complete, const rt::Value& options);
    void completePlacement();
    void cancelPlacement();
    void endPlacement();
    bool isPlacementInProgress() const;
    bool doesPlacementRequireConfirmation() const { return placementEndOn == kPlacementEndOnButtons; }
    void updatePlacement();
    void setPlacementModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model);
    void igRenderPlacementGui();
    void placementOnLoadModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model);
    void updatePlacementTarget();
    void setPlacementTarget(const GameObjPtr& target, const std::shared_ptr<IsoVec>& cell);
    void setPlacementValid(bool valid);
    void startMoveTile(const TilePtr& tile, int32_t endOn);
    void startHighlightTile(const TilePtr& tile, int32_t endOn);
    void endMoveTile() { completePlacement(); }
    void endHighlightTile() { completePlacement(); }
    bool isPlacementValid();
    int32_t placementXTiles = 1;
    int32_t placementYTiles = 1;
    bool placementIsMobile = false;
    bool placementShowMoveButton = false;
    int32_t placementEndOn = kPlacementEndOnDefault;
    bool placementIsTile = false;
    rt::Point placementScreenPosition;
    std::shared_ptr<GridFootprint> placementGridFootprint;
    std::shared_ptr<gpu2d::display::DisplayObject> placementModel;
    std::shared_ptr<gpu2d::display::Sprite> placementGui;
    std::shared_ptr<gpu2d::animation::Tween> placementGuiTween;
    std::shared_ptr<gpu2d::animation::Tween> placementGuiImageTransformTween;
    GameObjPtr placementTarget;
    std::shared_ptr<IsoVec> placementIso;
    GameObjPtr placementTargetLastValid;
    std::shared_ptr<IsoVec> placementIsoLastValid;
    FunctionPtr placementHoverCallback;
    FunctionPtr placementValidateCallback;
    FunctionPtr placementCompleteCallback;
    FunctionPtr placementCancelCallback;
    // Each placement's serial: a preview model that arrives for an older one is dropped.
    int32_t m_PlacementSerial = 0;

    // Building placement rules.
    bool validBuildingPlacement(const TileTag& tag, const IsoVec& cell, const TileList* ignored);
    std::shared_ptr<IsoVec> nearestValidBuildingPlacement(const TileTag& tag, int32_t sx, int32_t sy);
    void calcValidBuildingPlacementIslands(const TileTag& tag, const TilePtr& moving);
    void resetValidBuildingPlacementIslands() { m_ValidBuildingPlacementIslands.reset(); }
    TilePtr getBuildingOnIsland(const Tile& tile, std::string_view buildingType);
    int32_t canBuyTile(const TileTag& tag);
    void unlockTiles(int32_t storeItemId);
    // Null while no building-specific limit is in force.
    std::unique_ptr<IslandSet> m_ValidBuildingPlacementIslands;

    // Tile selection.
    bool startTileSelect(const FunctionPtr& validate, const FunctionPtr& complete, const FunctionPtr& cancel,
                         const FunctionPtr& invalidSelection, int32_t layer, const rt::Value& options);
    void attemptTileSelect(const TilePtr& tile);
    void completeTileSelect(const TilePtr& tile);
    void cancelTileSelect();
    bool isTileSelectInProgress() const { return tileSelectCompleteCallback != nullptr; }
    void igRenderTileSelectGui();
    void cleanupTileSelectGui();
    TileList tileSelectOptions;
    TileList tileSelectInvalidOptions;
    FunctionPtr tileSelectValidateCallback;
    FunctionPtr tileSelectCompleteCallback;
    FunctionPtr tileSelectCancelCallback;
    FunctionPtr tileSelectInvalidSelectionCallback;
    TilePtr tileSelectTarget;
    bool m_TileSelectCompleting = false;
    std::shared_ptr<gpu2d::display::Sprite> tileSelectGui;
    std::shared_ptr<gpu2d::animation::Juggler> tileSelectJuggler;
    std::vector<std::shared_ptr<gpu2d::animation::Tween>> tileSelectBounceTweens;

    // Tint refresh, editor grid, background bitmap mode and developer views.
    bool regionHasTintRectangles(int32_t region);
    void updateAllMobyTints();
    void createGridLines();
    void updateBackgroundBitmapTiles();
    void renderBackgroundBitmapTiles();
    void showCollision();
    void hideCollision();
    void showBadZ();
    void hideBadZ();
    void drawPosGrid(const TilePtr& tile);
    void showGhostLayer();
    void hideGhostLayer();
    void toggleGhostLayer();
    void applyProximityTinting(const IsoVec& pos, const rt::Value& options);
    void setLayerVisibility(int32_t layer, bool visible);
    std::shared_ptr<gpu2d::display::Image> renderBackgroundChunk(const std::string& name, int32_t x, int32_t y);
    void debugMark(GameObj& obj);
    void debugUnmark(GameObj& obj);
    std::shared_ptr<gpu2d::display::Sprite> m_GridLines;
    std::shared_ptr<gpu2d::display::Sprite> ghostLayer;
    bool ghostLayerVisible = false;
    bool m_EnableBitmapBackground = false;
    bool m_BackgroundBitmapDirty = true;
    bool m_BackgroundBitmapFlattened = false;
    std::map<std::string, std::shared_ptr<gpu2d::textures::Texture>> m_BackgroundBitmapTextures;
    std::map<std::string, std::shared_ptr<gpu2d::display::DisplayObject>> m_BackgroundBitmapImages;
    // The tiles the collision and bad-z views have marked.
    std::set<const GameObj*> m_DebugMarks;
    // Per region, once asked: whether it has a "tint" rectangle.
    std::map<int32_t, bool> m_RegionTintAnswers;
    // ==== end of touch, placement, selection and developer views ====

    // ---- state ----
    bool levelEditor = false;
    int32_t curRegion = 0;
    int32_t prevRegion = -1;
    bool changingRegions = false;
    int32_t targetRegion = -1;
    // Regions in use (ascending).
    std::map<int32_t, bool> regionsInUse;
    int32_t m_CancelKey = 0;
    bool m_LevelLoading = false;
    bool savedDataReady = false;
    bool savedDataParsed = false;
    std::array<bool, 3> layersLoaded = {false, false, false};
    int32_t m_PendingTileLoads = 0;
    int32_t m_PlayfieldLoadState = 0;
    bool m_OnPlayfieldLoadedTriggered = false;
    vo::PlayfieldLoadStatsVO m_PlayfieldLoadStatsVO;
    ObjList gameplayObjects;
    TileList actionTiles;
    std::vector<std::shared_ptr<Loot>> loots;
    ObjList removedGameplayObjects;
    ObjList gameObjOnScreen;
    ObjList gameObjOffScreen;
    double displayListLastX = 99999;
    double displayListLastY = 99999;
    std::array<TileList, MAX_REGIONS> regionTiles;
    // The drag layer's list is dragTiles until the layer is first unloaded.
    std::array<std::shared_ptr<TileList>, TOTAL_LAYERS> layerTiles;
    std::shared_ptr<TileList> dragTiles;
    std::array<bool, TOTAL_LAYERS> layerVisibility = {true, true, true};
    std::unordered_map<int32_t, TilePtr> tilesByLuid;
    std::unordered_map<int32_t, GameObjPtr> objectsByLuid;
    int32_t defaultFloorId = 1;
    int32_t defaultWallId = 1;
    // Per region: the floor islands of the home world, by tile.
    std::map<const Tile*, std::weak_ptr<Tile>> m_PlayerIslands;
    std::vector<bool> _regionHasTintRectangles;

    std::shared_ptr<gpu2d::display::Sprite> background;
    std::shared_ptr<gpu2d::display::Sprite> m_BackgroundBitmap;
    std::shared_ptr<gpu2d::display::Sprite> foreground;
    std::shared_ptr<gpu2d::display::Sprite> dragClip;
    std::shared_ptr<gpu2d::display::Sprite> lootLayer;
    std::shared_ptr<gpu2d::display::Sprite> hudLayer;
    std::shared_ptr<gpu2d::display::Sprite> overlayLayer;
    std::shared_ptr<gpu2d::display::Sprite> backgroundMask;
    std::array<std::shared_ptr<gpu2d::display::Sprite>, TOTAL_LAYERS> layerClips;

    // Quad trees by region (null until generated) and the nodes seen at the last display-list update.
    std::array<std::unique_ptr<QuadTree>, MAX_REGIONS> quadTrees;
    BitSet quadTreeNodeIds{1280};
    // A tile fell outside its region's root: regenerate before the next display-list update.
    bool m_QuadTreeNeedsRegenerate = false;

    // Camera.
    static constexpr double kZoomTweenTime = 0.4;
    static constexpr double kZoomMin = 0.2;
    static constexpr double kZoomMax = 1.0;
    static constexpr std::array<double, 4> m_ZoomCycle = {1, 0.6, 0.4, 0.2};
    rt::Point viewOfs;
    double m_ZoomFactor = 0.6;
    bool zoomable = true;
    bool m_AutoZooming = false;
    bool m_AutoPanning = false;
    GameObjPtr cameraHitchObject;
    std::shared_ptr<Rect> m_CameraBounds;
    double lastUserDragTimeInSecs = 0;
    bool keepPlayerCentered = false;
    int32_t noScrollRectWidth = 250;
    int32_t noScrollRectHeight = 300;

    // Depth sorting: a grid per layer and region.
    std::array<std::array<vo::SortGridVO, MAX_REGIONS>, TOTAL_LAYERS> sortGrids;
    TileList dummySortTiles;
    rt::Value m_SortOptions;
    bool m_ForegroundDirty = false;
    bool fastSortFlag = false;

    // Counters of the hooks above (tests).
    int32_t m_SortQueued = 0;
    int32_t m_SortsRun = 0;
    int32_t m_DepthSortsRun = 0;
    int32_t m_DisplayListUpdates = 0;
    int32_t m_IgRenders = 0;

private:
    using CollGrid = std::unordered_map<uint16_t, ObjList>;
    // A cell's tiles by its rounded column and row at full width (packed
    // keys would alias far or negative cells); an empty list is a cell known
    // to hold no tile, a missing or null entry one to look up again.
    using TileCache = std::unordered_map<uint64_t, std::shared_ptr<TileList>>;
    static uint64_t tileCacheKey(int32_t col, int32_t row) {
        return static_cast<uint64_t>(static_cast<uint32_t>(col)) << 32 | static_cast<uint32_t>(row);
    }

    bool checkCollGridIn(const IsoVec& pos, int32_t region, bool traceColl);
    void reinsertTileModel(const Tile& tile, int32_t layer);
    void parseTilesPrius(const vo::PlayfieldPriusVO& level);
    void parseGameObjectPrius(const vo::PlayfieldPriusVO& level);
    void parseLevelPostAddTiles(const TileList& tiles);
    void parseLevelPostAddGameObjects(const ObjList& objs);
    void parseLevelFinalize();
    void triggerPlayfieldLoaded() { m_OnPlayfieldLoadedTriggered = true; }
    // Back to "the first stage runs next", nothing due.
    void resetLoadStages();
    void renewDuplicateLuid(Tile& tile);
    void startLevelBudget();
    // Counts a level record against the level's budget; false (and one log
    // line for the level) once the budget is spent.
    bool admitLevelRecord(int64_t cells, bool tile);
    bool admitLevelObject(GameObj& obj);
    int32_t levelObjectLuid(int32_t luid, size_t at);
    void onPlayfieldLoaded1();
    bool isLevelLoadingOrRegionTransitioning() const { return m_LevelLoading || prevRegion != -1; }
    void addRegion(int32_t region) { regionsInUse[region] = true; }
    void unloadTiles();
    void unloadGameplay();
    void reportLoadProfiling();
    void warnOutsideKeyRange(const Tile& tile);
    std::shared_ptr<TileList> getTileCache(int32_t region, const IsoVec& pos) const;
    void updateTileCache(int32_t region, const IsoVec& pos, const std::shared_ptr<TileList>& tiles);
    void clearTileCache(int32_t region, const Tile& tile);
    static bool validRegion(int32_t region) { return region >= 0 && region < MAX_REGIONS; }
    static bool validLayer(int32_t layer) { return layer >= 0 && layer < TOTAL_LAYERS; }

    // The smart sort's queue: a tile's slot is found in constant time and a
    // cell's visit is a stamp of the sort's generation, so nothing of size
    // 65536 is cleared per sort.
    struct SortQueueElem {
        Tile* tile = nullptr;
        int32_t col = 0;
        int32_t row = 0;
        bool isPos = false;
    };
    void smartSortPushTile(Tile* tile);
    void smartSortPushPos(int32_t col, int32_t row);
    void smartSortPushBin(const vo::SortGridVO& grid, int32_t col, int32_t row);
    std::vector<SortQueueElem> m_SortQueue;
    std::unordered_map<const Tile*, size_t> m_SortQueueSlots;
    std::vector<uint32_t> m_SortVisited;
    uint32_t m_SortGeneration = 0;

    void makeCameraTweens();
    void changeZoomLevel(double z, const rt::Point* anchor);
    void onCompleteLoadRegionCacheSetRegion(int32_t newRegion, int32_t oldRegion);
    std::shared_ptr<gpu2d::animation::Tween> m_ZoomTween;
    std::shared_ptr<gpu2d::animation::Tween> m_PanTween;

    std::array<CollGrid, MAX_REGIONS> m_CollGrids;
    std::array<std::unique_ptr<TileCache>, MAX_REGIONS> m_TileCacheArray;
    // Per region, every cell's tiles, made in one pass over the region's
    // tiles when a cell the cache lacks is first asked for, and dropped when
    // a tile of the region changes: a fresh level's first search costs in
    // proportion to the level, not to its cells times its tiles.
    std::array<std::unique_ptr<TileCache>, MAX_REGIONS> m_CellIndex;
    bool m_KeyRangeWarned = false;
    int64_t m_LevelBudgetTiles = 0;
    int64_t m_LevelBudgetCells = 0;
    bool m_LevelBudgetSpent = false;
    // Each request has a serial; answers to an older one are dropped.
    int32_t m_LoadSerial = 0;
    bool m_LoadAnswered = false;
};

} // namespace engine
