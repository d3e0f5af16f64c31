#pragma once

#include "engine/objects/GameObj.h"
#include "engine/playfield/vo/DeferredLoadInfoVO.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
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
class BuildingAppointmentDataVO;
class BuildingDataVO;
} // namespace game::tracked
namespace gpu2d::animation {
class Tween;
}
namespace rt {
class BitmapFilter;
class DisplayObject;
class MovieClip;
class Point;
} // namespace rt

namespace engine {

class Model;
class Tile;
class TileTag;
class TileWidget;
struct PlayfieldInputEvent;
namespace vo {
class CostVO;
class QuadTreeNodeVO;
class TileGameDataVO;
} // namespace vo

// What all tiles share: the building lookup, the gate the player last tried
// to open and the tint of info backdrops. One per program; reset() for tests.
struct TileContext {
    using BuildingTagLookup = std::function<std::shared_ptr<managers::vo::BuildingTagVO>(int32_t)>;
    BuildingTagLookup buildingTagLookup;
    // Weak: a gate that leaves the playfield must not be opened afterwards.
    std::weak_ptr<Tile> gateTile;
    std::shared_ptr<rt::BitmapFilter> backdropColorFilter;
    // The last switch chain handed out: a fresh cause (the player, a timer)
    // starts a chain, the triggers it sends carry it on.
    uint32_t lastSwitchChain = 0;

    void reset();
};

// A placed tile: its definition, its building definition and building
// record, the save record it was built from (which takes the definition id
// and position back), its per-placement game data, its art (one model per
// file of the definition, chosen by animation and rotation, mirrored when a
// rotation has no art of its own), its footprint, its overlays (info icons,
// build timer, expansion flag, info tip) and its actions (gates, switches,
// teleports).
class Tile : public GameObj {
public:
    static constexpr int32_t kDefaultDepthPush = 0;
    static constexpr double kTileAntiSeamingPixels = 0.625;
    static constexpr std::string_view kDefaultAnimationName = "idle";
    static constexpr std::string_view kInvalidAnimName = "";
    static constexpr std::string_view kLockedAnimationName = "working";
    static constexpr std::string_view kUnlockedAnimationName = "idle";
    static constexpr int32_t STATE_UNDEFINED = -1;
    static constexpr int32_t STATE_IDLE = 0;
    static constexpr int32_t STATE_CLOSED = 0;
    static constexpr int32_t STATE_OPEN = 1;
    static constexpr int32_t STATE_SWITCH_OFF = 0;
    static constexpr int32_t STATE_SWITCH_ON = 1;
    static constexpr std::string_view SWITCH_TYPE_NORMAL = "normal";
    static constexpr std::string_view SWITCH_TYPE_PRESSURE = "pressure";
    static constexpr double kMovementTweenDuration = 0.1;
    static constexpr int32_t kPlayfieldModeDefault = 0;
    static constexpr int32_t kPlayfieldModeMoving = 1;
    static constexpr int32_t kPlayfieldModeChoosable = 2;
    static constexpr int32_t kPlayfieldModeLocked = 3;
    static constexpr int32_t kTileInfoWidth = 64;
    static constexpr int32_t kTileInfoSpacing = 16;
    static constexpr std::string_view ACTION_GATE = "gate";
    static constexpr std::string_view ACTION_TELEPORT = "teleport";
    static constexpr std::string_view ACTION_EXPAND = "expand";
    static constexpr std::string_view ACTION_CONVEYOR = "conveyor";
    static constexpr std::string_view ACTION_SWITCH = "switch";
    static constexpr std::string_view ACTION_ARENA = "arena";
    static constexpr std::string_view ACTION_DUNGEON = "dungeon";
    static constexpr std::string_view ACTION_DUNGEON_EXIT = "dungeon exit";
    static constexpr std::string_view ACTION_MAILBOX = "mailbox";
    static constexpr std::string_view ACTION_DEBUG = "debug";
    static constexpr std::array<std::string_view, 6> INSTANT_ACTIONS = {
        ACTION_GATE, ACTION_TELEPORT, ACTION_EXPAND, ACTION_ARENA, ACTION_DUNGEON, ACTION_DUNGEON_EXIT};
    // The cursor a tile shows under the pointer (the custom hand).
    static constexpr int32_t kCursorType = 3;

    // Per wanted rotation, the rotations whose art stands in, in the order
    // tried, with the x and y signs that mirror it.
    struct RotFallback {
        int32_t rot;
        double signX;
        double signY;
    };
    static constexpr std::array<std::array<RotFallback, 2>, 4> RotTable = {{
        {{{3, -1, 1}, {1, 1, -1}}},
        {{{2, -1, 1}, {0, 1, -1}}},
        {{{1, -1, 1}, {0, -1, -1}}},
        {{{0, -1, 1}, {2, 1, -1}}},
    }};
    // Keeps alpha; red becomes red + half green + half blue; green and blue cleared.
    static constexpr std::array<double, 20> backdropColorMatrix = {1, 0.5, 0.5, 0, 0, 0, 0, 0, 0, 0,
                                                                   0, 0,   0,   0, 0, 0, 0, 0, 1, 0};

    using BuildingTagLookup = TileContext::BuildingTagLookup;
    static TileContext& context();
    // Finds a building definition by id (null: none). The building service
    // installs it; until then tiles have no building definition.
    static void setBuildingTagLookup(BuildingTagLookup lookup);
    // Back to a fresh tile context and a fresh uid counter (tests).
    static void reset();

    Tile();
    ~Tile() override;

    // ---- construction ----
    // The tile of a saved record: its definition, luid and position, rotation
    // 0; models are not loaded. record must not be null.
    static std::shared_ptr<Tile> io2Constructor(const std::shared_ptr<io2::TileSaveData>& record);
    // The tile of a plain object with "id" and "type".
    static std::shared_ptr<Tile> ioConstructor(const rt::Value& object);
    // Same definition, position, rotation, scale and tint; its art loading.
    std::shared_ptr<Tile> copy();

    // ---- definition and identity ----
    const std::shared_ptr<TileTag>& tag() const { return m_Tag; }
    // Null becomes a placeholder definition (item type -1, id 1). Also looks
    // up the building definition, and writes the id to the save record and
    // the building record when there are.
    void setTag(std::shared_ptr<TileTag> tag);
    int32_t id() const;
    void setId(int32_t value);
    // The definition's item type (shared by every tile of the definition).
    int32_t type() const;
    void setType(int32_t value);
    bool isType(int32_t itemType) const;
    // The game data as a tile record; a fresh one when it holds another kind.
    std::shared_ptr<vo::TileGameDataVO> tileGameData();
    std::shared_ptr<const vo::TileGameDataVO> tileGameData() const;
    rt::ObjectPtr getGameDataFormatArray() const override;
    const std::shared_ptr<io2::TileSaveData>& getSaveData() const { return m_SaveData; }

    // ---- mode, state and frame ----
    int32_t getPlayfieldMode() const { return m_PlayfieldMode; }
    void setPlayfieldMode(int32_t mode);
    // The level's initial state, unless a state was saved for this tile.
    void init();
    // Gates play their transition and change collision; switches animate;
    // every change is saved with the player's object states.
    void setState(int32_t newState, const rt::Value& options) override;
    // Gates and switches (the playfield calls it on action tiles of the current region).
    void update() override;
    void igRender(double scale) override;

    // ---- rotation and hit test ----
    int32_t rot() const { return _rot; }
    // Picks the art of the rotation and recomputes the model offset.
    void setRot(int32_t value);
    void rotate() override;
    void unrotate() override;
    void flip();
    bool hitTest(int32_t px, int32_t py) const override;

    // ---- end of life ----
    void onRemoveFromPlayfield() override;
    void cleanup() override;
    void traceDebugInfo() const override;

    // ---- loading and models ----
    // Null or empty filename: the definition's files (and its upgrades'); a
    // name: that one file as "idle" of the given rotation.
    void load(std::string_view filename = {}, int32_t loadRot = 0);
    void loadTagIndex(int32_t index);
    int32_t saveDeferredInfo(const vo::DeferredLoadInfoVO& info);
    void addAnimName(std::string_view animName);
    void onModelLoaded(const std::shared_ptr<Model>& model);
    void errorCallback(const std::shared_ptr<Model>& model);
    // Drops every model and overlay; the entries and animation names stay.
    void unload();
    double getInstanceScale(double scale) const;
    bool isLoading() const { return m_PendingModelLoads > 0; }
    int32_t pendingModelLoads() const { return m_PendingModelLoads; }
    const std::vector<std::shared_ptr<Model>>* models() const { return m_Models.get(); }
    const std::vector<vo::DeferredLoadInfoVO>& deferredLoadInfo() const { return m_DeferredLoadInfo; }
    const std::vector<std::string>& animNameArray() const { return m_AnimNameArray; }

    std::shared_ptr<Model> getModel(int32_t wantedRot, std::string_view anim);
    std::shared_ptr<Model> updateCurModelFromAnimAndRot();
    void setCurModel(const std::shared_ptr<Model>& model);
    void setMainModel(std::shared_ptr<gpu2d::display::DisplayObject> mainModel) override;
    bool isAnimated() const;

    // ---- animation ----
    void playAnim(std::string_view animName);
    bool hasAnim(std::string_view animName) const;
    void incAnim();
    void decAnim();
    void enterFrame();
    void setOverlayAnim(std::string_view animName);
    const std::string& overlayAnimName() const { return m_OverlayAnimName; }
    // kind 0 normal, 1 working, 2 under construction; null (empty optional
    // as "") when the definition has no upgrade levels.
    std::string getUpgradeAnimationName(int32_t level, int32_t kind) const;
    std::string getOverlayAnimationName(int32_t level, int32_t kind) const;
    void gotoBuildingAnimation(int32_t level, int32_t kind);

    // ---- placement on screen ----
    // Moves the tile; its save record follows unless the tile is being moved.
    // rot -1 keeps the rotation.
    void setPosition(double x, double y, double z, double newRot);
    void renderAt(double x, double y, double z, double newRot = -1);
    void setXY(double sx, double sy);
    void setScale(double scaleX, double scaleY, int32_t bakeDelay);
    void setSignXY(double signX, double signY);
    void savePos();
    void restorePos();
    // Empty: "tile_t<type>_i<id>_c<col>_r<row>" (or "tile_c<col>_r<row>").
    void setName(std::string_view newName);
    void onMove();

    // ---- bake-in filters ----
    void setBakedInGreyscale(bool on, double amount);
    void setBakedInSilhouette(bool on, double red, double green, double blue, double alphaOffset,
                              double alphaMultiplier);
    // Null when no filter is set.
    std::shared_ptr<std::vector<std::shared_ptr<rt::BitmapFilter>>> getBakeInFilters() const;
    void applyBakeInFilters();
    // The look of the locked mode: the "working" art, or back to "idle".
    void setModelAsGreyscale(bool on);

    // ---- footprint and geometry ----
    // Options "flattenZ", "applyDepthAdjust", "noRound", "edgesOnly"; falsy
    // options give the cached footprint of the last move.
    std::vector<IsoVec> getPosGrid(const rt::Value& options) const override;
    const std::vector<IsoVec>& getPosGridSimple() const;
    std::vector<IsoVec>& expandPosGrid(std::vector<IsoVec>& grid, const rt::Value& options) const;
    // The position rounded ("flattenZ" lowers x and y by z), moved back by 4
    // for floors, ramps and walls plus the definition's and the tile's |depthPush|.
    IsoVec getAdjustedTileSortPos(const IsoVec& position, const rt::Value& options) const;
    int32_t xTiles() const;
    int32_t yTiles() const;
    IsoVec getCenterPoint() const;
    void getCenterPointCopy(IsoVec& out) const;
    rt::Point getIsoCenterPoint() const;
    void updateOffset();
    double offsetX() const;
    double offsetY() const;
    // The main model's size (0 before any art).
    double width() const;
    double height() const;
    bool overlaps(double minX, double maxX, double minY, double maxY) const;
    bool traceOverlaps(double minX, double maxX, double minY, double maxY) const;
    std::string debugPlayfieldPositionInfo() const;
    // Nobody tracks who stands where yet: always false.
    bool isPlayerStandingOnMe() const;

    // ---- overlays, timers and tool tips ----
    void createExpansionFlag();
    void destroyExpansionFlag();
    const std::shared_ptr<TileWidget>& expansionFlag() const { return m_ExpansionFlag; }
    void displayTimer(const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& appointment);
    void endBuildTimer();
    bool haveActiveTimer() const { return m_HaveActiveTimer; }
    void setInfosByFilename(const std::vector<std::string>& names, bool tinted);
    const std::vector<std::string>& infoIds() const { return m_InfoIds; }
    const std::vector<std::shared_ptr<Model>>& infoModels() const { return m_InfoModels; }
    const std::vector<std::shared_ptr<Model>>& infoBkgds() const { return m_InfoBkgds; }
    int32_t onInputInfos(const PlayfieldInputEvent& event);
    void setSmallInfo(const std::shared_ptr<rt::DisplayObject>& object, const rt::Value& options);
    void setBigInfo(const std::shared_ptr<rt::DisplayObject>& object, std::string_view text);
    void updateBigInfo(std::string_view text);
    void setGateInfo();
    void clearInfo();
    const std::shared_ptr<rt::MovieClip>& infoTip() const { return m_InfoTip; }
    // The GPU image of the info tip on the playfield's HUD layer, or null.
    const std::shared_ptr<gpu2d::display::DisplayObject>& infoTipImage() const { return m_InfoTipImage; }
    void rollOnEffect(const rt::Value& options);
    void rollOutEffect();
    bool hasRollover() const;
    int32_t getCursorType() const { return kCursorType; }
    std::string tileName() const;
    std::string tileNameAndLevel() const;
    std::string toString() const;
    std::string sis() const;
    std::string debugInfo() const;

    // ---- actions, gates and switches ----
    void doAction();
    bool hasClickAction() const;
    bool hasAction() const;
    bool isABuilding() const;
    bool isMovable() const;
    std::vector<std::shared_ptr<vo::CostVO>> getGateCost() const;
    // Opens the gate the player last tried (not necessarily this tile).
    void openGate();

    // ---- building data ----
    const std::shared_ptr<managers::vo::BuildingTagVO>& getBuildingTag() const { return m_BuildingTag; }
    // The owner's building record of this tile, looked up once and kept.
    const std::shared_ptr<game::tracked::BuildingDataVO>& buildingData() const;
    void setBuildingData(std::shared_ptr<game::tracked::BuildingDataVO> buildingData);
    void destroyBuildingData();
    // The id of the player whose save record this is; 0 or below: none.
    double getTileOwnerId() const;
    // The building's capacity at an upgrade level (-1: the building's current
    // one); levels past the last use the last; 0 without a building definition.
    int32_t getCapacity(int32_t upgradeLevel) const;
    int32_t getBeastCapacity(int32_t upgradeLevel) const;
    std::string getFilename() const;
    double respawnInSecs() const;

    bool m_InWorldBuilderData = false;
    std::string curAnimName;
    int32_t curAnimIndex = 0;
    int32_t updateDisplayListMarker = 0;
    int32_t sproutRect = -1;
    std::string sproutRarity;
    bool alwaysShowInfoTip = false;
    int32_t cursorType = 0;
    double signScaleX = 1.0;
    double signScaleY = 1.0;
    double switchLockoutTimer = 0;
    // The chain this switch last flipped in: switches whose groups name each
    // other would otherwise flip each other for ever.
    uint32_t switchChain = 0;
    double infoBarWidth = std::numeric_limits<double>::quiet_NaN();
    // The quad-tree node holding the tile, valid only for the tree of that
    // generation (a dropped tree leaves the pointer behind).
    vo::QuadTreeNodeVO* parentQuadTreeNode = nullptr;
    int32_t parentQuadTreeGeneration = 0;

private:
    std::shared_ptr<Tile> self();
    void onLoadComplete();
    void checkSetInfoTip();
    void igRenderInfos();
    void showToolTip();
    // chain: the chain of the trigger that flips it (0: a fresh one).
    void flipSwitch(bool offOnly, uint32_t chain = 0);
    void doSwitchTriggers(uint32_t chain = 0);
    void groupTrigger(const std::string& groupName);
    void updateSwitchAnim();
    // The hud-overlay image of the info tip goes with the tip.
    void removeInfoTipImage();
    void calcPosGridSimple();
    // The options of a model request; entry -1 for a direct file.
    rt::Value modelOptions(const vo::DeferredLoadInfoVO* info) const;
    std::string buildingAnimationName(int32_t level, std::string_view base, bool lowerForConstruction) const;

    std::shared_ptr<io2::TileSaveData> m_SaveData;
    std::vector<vo::DeferredLoadInfoVO> m_DeferredLoadInfo;
    std::unique_ptr<std::vector<std::shared_ptr<Model>>> m_Models;
    std::vector<std::string> m_AnimNameArray;
    std::shared_ptr<Model> m_OverlayAnimModel;
    std::string m_OverlayAnimName;
    std::string m_NextAnim;
    std::shared_ptr<Model> m_NextModel;
    std::shared_ptr<TileTag> m_Tag;
    double oldRow = std::numeric_limits<double>::quiet_NaN();
    double oldCol = std::numeric_limits<double>::quiet_NaN();
    double oldZ = std::numeric_limits<double>::quiet_NaN();
    int32_t oldRot = 0;
    int32_t oldDepthAdj = 0;
    int32_t m_PlayfieldMode = kPlayfieldModeDefault;
    std::vector<std::string> m_InfoIds;
    std::vector<std::shared_ptr<Model>> m_InfoBkgds;
    std::vector<std::shared_ptr<Model>> m_InfoModels;
    std::shared_ptr<rt::MovieClip> m_InfoTip;
    std::shared_ptr<gpu2d::display::DisplayObject> m_InfoTipImage;
    std::shared_ptr<managers::vo::BuildingTagVO> m_BuildingTag;
    mutable std::shared_ptr<game::tracked::BuildingDataVO> m_BuildingData;
    int32_t m_PendingModelLoads = 0;
    // depthAdj is raised once per tile for large art, not once per batch of loads.
    bool m_DepthAdjRaised = false;
    double _offsetX = std::numeric_limits<double>::quiet_NaN();
    double _offsetY = std::numeric_limits<double>::quiet_NaN();
    double _width = std::numeric_limits<double>::quiet_NaN();
    double _height = std::numeric_limits<double>::quiet_NaN();
    double _x = std::numeric_limits<double>::quiet_NaN();
    double _y = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<gpu2d::animation::Tween> m_MovementTween;
    double m_MovementTweenDuration = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<rt::BitmapFilter> m_GreyscaleFilter;
    std::shared_ptr<rt::BitmapFilter> m_SilhouetteFilter;
    bool m_BakeInFiltersDirty = false;
    bool m_HaveActiveTimer = false;
    std::shared_ptr<TileWidget> m_RemainingTimeObject;
    std::shared_ptr<game::tracked::BuildingAppointmentDataVO> m_TimerAppointment;
    std::shared_ptr<TileWidget> m_ExpansionFlag;
    bool m_InfoHandlerRegistered = false;
    mutable bool m_StandingStubLogged = false;
    mutable std::unique_ptr<std::vector<IsoVec>> m_SimplePosGrid;

    // ==== decorations: the pets a habitat shows on it (TileDecoPositions.cpp) ====
    // The cells a figure may stand on are the inner cells of the unrotated
    // footprint, as offsets from the anchor: x = -1 .. -(xTiles - 2),
    // y = -1 .. -(yTiles - 2). No two decorations hold the same cell.
public:
    // The decorations, in creation order.
    const std::vector<std::shared_ptr<class TileDeco>>& decos() const { return m_Decos; }
    // Reserves the cell (x, y) for the decoration when it is a free position;
    // none otherwise (a cell held by the same decoration included).
    std::optional<IsoVec> reserveDecoPosition(const TileDeco& deco, int32_t x, int32_t y);
    // Reserves a free cell drawn at random; none when every cell is taken.
    std::optional<IsoVec> reserveRandomDecoPosition(const TileDeco& deco);
    // Frees the cell of a position this tile handed out.
    void unreserveDecoPosition(const IsoVec& position);
    // The decoration holding the cell, or null (free or not a position).
    const TileDeco* decoAtPosition(int32_t x, int32_t y) const;
    // Makes the decorations match the objects: one pet figure per pet (other
    // kinds get none), figures of objects no longer listed leave.
    void setDecoGameObjs(const std::vector<std::shared_ptr<GameObj>>& objects);
    // The overlays in drawing order, the smallest screen y first.
    void sortDecos();
    // Each decoration's render pass, then sortDecos; part of the tile's render pass.
    void igRenderDecos();
    // Every decoration leaves at once (the tile's clean-up).
    void cleanupDecos();

private:
    void createDecoPositions();

    std::vector<std::shared_ptr<TileDeco>> m_Decos;
    // Column-major cells (column -1 first) of the grid; built on first use.
    bool m_DecoPositionsBuilt = false;
    int32_t m_DecoColumns = 0;
    int32_t m_DecoRows = 0;
    std::vector<const TileDeco*> m_DecoPossiblePositions;
    // ==== end decorations ====
};

} // namespace engine
