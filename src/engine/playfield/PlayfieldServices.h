#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ByteArray;
class MovieClip;
} // namespace rt
namespace gpu2d::display {
class Sprite;
}
namespace managers::vo {
class BuildingTagVO;
}
namespace game::tracked {
class BuildingAppointmentDataVO;
class BuildingDataVO;
} // namespace game::tracked
namespace gpu2d::display {
class DisplayObject;
}
namespace rt {
class DisplayObject;
}

namespace engine {

class GameObj;
class GridFootprint;
class IsoVec;
class Model;
class MonsterTag;
struct PlayfieldInputEvent;
struct PlayfieldInputState;
class Tile;
class TileTag;

// An overlay the HUD draws over a tile (a build timer, an expansion flag).
class TileWidget {
public:
    virtual ~TileWidget();
    virtual std::shared_ptr<gpu2d::display::DisplayObject> display() = 0;
    // Follows the tile for the current frame.
    virtual void igRender() {}
    virtual void cleanup() {}
    // The tile's playfield mode changed (Tile::kPlayfieldMode...).
    virtual void onParentTileBuildingModeChange(int32_t) {}
};

// What the playfield asks of the layers above it (session, asset services,
// player, input, HUD, economy, tutorials). The game installs the real
// services at start-up (game::installGameServices); the default logs
// each call it cannot answer and answers neutrally, which serves tests and
// tools; tests/support has a recording fake.
class PlayfieldServices {
public:
    using LevelBytesCallback = std::function<void(const std::shared_ptr<rt::ByteArray>&)>;

    static PlayfieldServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<PlayfieldServices> install(std::shared_ptr<PlayfieldServices> services);

    virtual ~PlayfieldServices();

    // ---- session ----
    // The session's mode; the default is the play mode (15).
    virtual int32_t gameMode();
    virtual int32_t getFrameNum();
    virtual int32_t getCurLevel();
    // Whether the level editor runs (path nodes then refresh their neighbours).
    virtual bool levelEditor();
    virtual bool onHomeWorld();
    // The game's press area, or null.
    virtual std::shared_ptr<gpu2d::display::Sprite> dragZone();
    virtual void lightsOut(std::string_view message, double alpha, double time);
    virtual void lightsIn(double time);
    virtual void updateBackgroundScrolling();
    virtual void setCameraBoundsAndReboundCamera();
    virtual void dispatchZoomEvent(std::string_view type);
    // The game's far background redrawn for new camera bounds.
    virtual void redrawWorldBackground();
    // "EVENT_ACTIVE_REGION_CHANGE" on the player.
    virtual void dispatchActiveRegionChange();
    // The region is recorded as visited for the level.
    virtual void visitRegion(int32_t level, int32_t region);
    // A tap no placement or selection took: the game's tile-click handling.
    virtual int32_t handleTileClicks(const PlayfieldInputEvent& event);
    // A level that cannot be loaded (reported once per load).
    virtual void onLevelLoadFailed(std::string_view fileName, std::string_view reason);
    // Applies the player's saved data to the loaded level (after the file is parsed).
    virtual void applyPlayerDataToLevel();
    virtual void onPlayfieldLoaded();
    // A player without pets is offered the first one, once a level has finished loading.
    virtual void checkForNoPets();
    virtual double stageWidth();
    virtual double stageHeight();
    // The stage size at start (the default: the stage size).
    virtual double initStageWidth();
    virtual double initStageHeight();
    virtual double playfieldScale();
    // The signed-in player's id (-1 unknown) and world position.
    virtual double playerId();
    virtual std::shared_ptr<IsoVec> playerPlanetPos();
    // The region of the player's remembered focus; -1 without a player.
    virtual int32_t playerPlanetRegion();
    // Moves the player's remembered focus (kept in the save record).
    virtual void setPlayerPlanetPos(double x, double y, double z);
    virtual void setPlayerPlanetRegion(int32_t region);
    virtual void setPlayerPlanetRot(int32_t rot);

    // ---- assets ----
    // Requests a level file by name; the key cancels it (0: nothing requested).
    virtual int32_t loadLevelFile(const std::string& name, LevelBytesCallback onLoaded);
    virtual void cancelLevelFile(int32_t key);
    // A tile whose definition gave it no model: the service may set a
    // stand-in picture (the probe's); the default does nothing.
    virtual void loadTileArt(const std::shared_ptr<Tile>& tile);
    virtual int32_t getSoundId(std::string_view name);
    virtual std::shared_ptr<MonsterTag> getMonsterTag(int32_t id);
    // A display model of a file and movie with the model options ("frame",
    // "scaleX", "onLoadCallback", ...); the default logs and answers null.
    virtual std::shared_ptr<Model> getModel(const std::string& url, const std::string& movieName,
                                            const rt::Value& options);
    // A UI image's file name by key ("collectible_backdrop"); the default: the key.
    virtual std::string getImageFilename(std::string_view key);
    // The text of a key; the default: the key itself.
    virtual std::string localize(std::string_view key, const std::vector<std::string>& params);
    // A named art symbol; the default is an empty clip with the named children.
    virtual std::shared_ptr<rt::MovieClip> createArtSymbol(std::string_view name,
                                                           const std::vector<std::string>& children);
    // A GPU image of native art; the default: an empty sprite.
    virtual std::shared_ptr<gpu2d::display::DisplayObject> imageOfNativeArt(rt::DisplayObject& art);
    virtual void markSystemMemory(std::string_view label);
    // A sound by name ("gate", "switch_gate").
    virtual void playSound(std::string_view name);

    // ---- pickups ----
    using ClipCallback = std::function<void(const std::shared_ptr<rt::MovieClip>&)>;
    // The process clock in milliseconds.
    virtual double getTime();
    // Starts loading vector art; the placeholder now, onLoaded once the art
    // is in memory. The default logs and never completes.
    virtual std::shared_ptr<rt::MovieClip> loadArtClip(const std::string& url, ClipCallback onLoaded);
    virtual void unloadArtClip(const std::shared_ptr<rt::MovieClip>& clip);
    // Registers onTap for taps and roll-overs of the model; null removes it.
    virtual void setTapListener(const std::shared_ptr<gpu2d::display::Sprite>& model, std::function<void()> onTap);

    // ---- player (home world build table) ----
    virtual bool shouldIgnoreTileFromLevelDef(int32_t luid);
    virtual std::shared_ptr<Tile> getTileFromBuildTable(int32_t luid);
    virtual std::shared_ptr<Tile> newBuildTableTile(const std::shared_ptr<TileTag>& tag, int32_t luid,
                                                    const IsoVec& pos);
    virtual void setBuildTableTileLuids(const std::vector<int32_t>& luids);
    virtual bool hasHomeworldExpansion(int32_t storeItemId);
    // The signed-in player's use of a tile ("EVENT_TILE_INTERACTION").
    virtual void registerTileInteraction(const std::shared_ptr<Tile>& tile, std::string_view kind);
    // An event on the signed-in player ("EVENT_GATE_OPEN", ...).
    virtual void dispatchPlayerEvent(std::string_view type, const rt::Value& data);
    // A player's building record of a tile, or null.
    virtual std::shared_ptr<game::tracked::BuildingDataVO> getBuildingData(double ownerId, int32_t luid,
                                                                           int32_t level);
    virtual void destroyBuildingData(int32_t luid);

    // ---- input ----
    using InputHandler = std::function<int32_t(const PlayfieldInputEvent&)>;
    // The default is the playfield's own least dispatcher (PlayfieldInputManager).
    virtual void registerInputHandler(InputHandler handler, std::string_view name, int32_t priority);
    // An input handler removable by its owner (one owner, one handler).
    virtual void registerOwnedInputHandler(InputHandler handler, std::string_view name, int32_t priority,
                                           const void* owner);
    virtual void removeInputHandler(const void* owner);
    virtual void setTempCursor(int32_t type);
    virtual void dropTempCursor(int32_t type);
    virtual const PlayfieldInputState& inputState();
    // The server clock in seconds (the default: the runtime clock).
    virtual double getTimeInSecs();

    // ---- HUD ----
    // The placement footprint (a least GridFootprint until the HUD builds its own).
    virtual std::shared_ptr<GridFootprint> createGridFootprint(int32_t xTiles, int32_t yTiles, bool showMoveArrows);
    virtual void moveTargetTile();
    virtual void clearTargetTile();
    virtual void clearTargetTileHard(bool forget);
    virtual void showCancelPlacementButton();
    virtual void hideCancelPlacementButton();
    // The main HUD's loading status (the default keeps no text: null).
    // The job timer over a tile and the flag of a buyable expansion; the
    // default shows empty placeholders.
    virtual std::shared_ptr<TileWidget> createBuildTimer(
        const std::shared_ptr<Tile>& tile, const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job);
    virtual std::shared_ptr<TileWidget> createExpansionFlag(const std::shared_ptr<Tile>& tile);
    // Whether the job has finished at server time (the default: no).
    virtual bool appointmentFinished(const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job);
    virtual rt::Value getLoadingStatus();
    virtual void setLoadingStatus(const std::string& text);

    // ---- art and models (touch, placement, selection) ----
    // A UI image by key ("tile_placement_ok", ...); the default is a plain quad.
    virtual std::shared_ptr<gpu2d::display::DisplayObject> getUiImage(std::string_view key);
    // A copy of a preview model; onLoaded gets it once its art is in (the
    // default: at once).
    using ModelCallback = std::function<void(const std::shared_ptr<gpu2d::display::DisplayObject>&)>;
    virtual void cloneModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model, ModelCallback onLoaded);
    // The vector art of the tile-selection arrows ("arrowBlueMC", "arrowRedMC");
    // the default draws placeholder arrows.
    virtual std::shared_ptr<rt::DisplayObject> createArrowArt(bool valid);
    virtual void playSoundById(int32_t id);
    // The signed-in player's building tiles of a type (all for an empty
    // type), in build-table order; null when there is none.
    virtual std::shared_ptr<std::vector<std::shared_ptr<Tile>>> getBuildingTiles(std::string_view type);

    // ---- economy ----
    // The building definition of an id, or null.
    virtual std::shared_ptr<managers::vo::BuildingTagVO> getTag(int32_t buildingId);
    virtual void createBuildingDataFromTile(const std::shared_ptr<Tile>& tile);
    virtual void manageBuilding(const std::shared_ptr<Tile>& tile);
    virtual void findHomesForWaywardPets();
    virtual void updateAddedTiles();
    // Object states kept per (luid, level) with the player.
    virtual bool hasGameObjStateData(int32_t luid, int32_t level);
    virtual void saveGameObjState(const GameObj& obj);
    // The building's info icons for its type and state.
    virtual void updateBuildingInfo(const std::shared_ptr<Tile>& tile);
    virtual void handleBuildingClick(const std::shared_ptr<Tile>& tile);
    // The name of the building's upgrade record ("" none).
    virtual std::string upgradeName(const std::shared_ptr<Tile>& tile);
    // Whether all the data-driven conditions hold now (the default: no).
    virtual bool checkConditionsComplete(const rt::Value& conditions);

    // ---- tutorials ----
    virtual void addTutorialTarget(std::string_view name);
    virtual void removeTutorialTarget(std::string_view name);
    // With the object that stands for the name (a tile's display model, a
    // placement control); a null object removes whatever the name holds. The
    // defaults hand on to the forms above.
    virtual void addTutorialTarget(std::string_view name,
                                   const std::shared_ptr<gpu2d::display::DisplayObject>& target);
    virtual void removeTutorialTarget(std::string_view name,
                                      const std::shared_ptr<gpu2d::display::DisplayObject>& target);

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace engine
