/*
 * Keeps one process-wide services object, which get() reaches and install() swaps, and supplies
 * the answers used when nothing overrides them. These are constants, nulls and empty strings, in
 * part logged through logUnanswered, or placeholder art that a caller can still put on screen,
 * while a few calls go on to PlayfieldInputManager, LevelTag, Profiler or the runtime clock. The
 * class has no data members, so a value set here is not remembered: after
 * setPlayerPlanetRegion(3), playerPlanetRegion() still gives -1. The load callbacks are dropped,
 * but the one given to cloneModel runs at once. Several methods answer by calling another virtual
 * method, so overriding stageWidth, getTime or the name-only tutorial forms changes their
 * companions too.
 */
#include "engine/playfield/PlayfieldServices.h"

#include "engine/defs/LevelTag.h"
#include "engine/iso/IsoVec.h"
#include "engine/playfield/PlayfieldGridFootprint.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Profiler.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Graphics.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/geom/Rectangle.h"

#include <utility>

namespace engine {

namespace {

constexpr std::string_view kPlayfieldServicesLog = "PlayfieldServices";

// Returns the slot itself by reference, so install can replace its content. The function-local
// static is built on first use, which makes get() usable even from other files' static
// initialisers.
std::shared_ptr<PlayfieldServices>& installedPlayfieldServices() {
    static std::shared_ptr<PlayfieldServices> s_Services = std::make_shared<PlayfieldServices>();
    return s_Services;
}

} // namespace

// The slot holds an object whenever this runs outside install, so the dereference needs no null
// check. The reference lives only as long as its owner: after an install whose returned pointer is
// dropped, a reference kept from before may dangle, so call get() afresh instead of storing the
// result.
PlayfieldServices& PlayfieldServices::get() {
    return *installedPlayfieldServices();
}

std::shared_ptr<PlayfieldServices> PlayfieldServices::install(std::shared_ptr<PlayfieldServices> services) {
    // Moving out leaves the slot empty until the next statement fills it. Holding the old object
    // in a local keeps it alive through the swap and lets the caller put it back later with
    // install(previous).
    std::shared_ptr<PlayfieldServices> previous = std::move(installedPlayfieldServices());
    // Null creates a new default object, so the slot never stays empty and no earlier default
    // instance is brought back.
    installedPlayfieldServices() = services ? std::move(services) : std::make_shared<PlayfieldServices>();
    return previous;
}

PlayfieldServices::~PlayfieldServices() = default;

void PlayfieldServices::logUnanswered(std::string_view what) {
    rt::Log::info(kPlayfieldServicesLog, what);
}

int32_t PlayfieldServices::gameMode() {
    return 15;
}
int32_t PlayfieldServices::getFrameNum() {
    return 0;
}
int32_t PlayfieldServices::getCurLevel() {
    return -1;
}
double PlayfieldServices::getTime() {
    return rt::getTimer();
}
std::shared_ptr<rt::MovieClip> PlayfieldServices::loadArtClip(const std::string& url, ClipCallback) {
    logUnanswered("loadArtClip " + url);
    return rt::MovieClip::create();
}
void PlayfieldServices::unloadArtClip(const std::shared_ptr<rt::MovieClip>&) {}
// The callback is only tested for being empty, to tell a registration from a removal in the log.
// It is not stored, so no tap reaches it from here.
void PlayfieldServices::setTapListener(const std::shared_ptr<gpu2d::display::Sprite>&, std::function<void()> onTap) {
    logUnanswered(onTap ? "setTapListener" : "setTapListener (removed)");
}
bool PlayfieldServices::levelEditor() {
    return false;
}
bool PlayfieldServices::onHomeWorld() {
    return false;
}
std::shared_ptr<gpu2d::display::Sprite> PlayfieldServices::dragZone() {
    return nullptr;
}
void PlayfieldServices::lightsOut(std::string_view, double, double) {
    logUnanswered("lightsOut");
}
void PlayfieldServices::lightsIn(double) {
    logUnanswered("lightsIn");
}
void PlayfieldServices::updateBackgroundScrolling() {}
void PlayfieldServices::setCameraBoundsAndReboundCamera() {
    logUnanswered("setCameraBoundsAndReboundCamera");
}
void PlayfieldServices::dispatchZoomEvent(std::string_view type) {
    logUnanswered("dispatchZoomEvent " + std::string(type));
}
int32_t PlayfieldServices::handleTileClicks(const PlayfieldInputEvent&) {
    logUnanswered("handleTileClicks");
    return 0;
}
// Logged as an error, unlike the info lines of logUnanswered, because a level that failed to load
// is a failure and not just a call without a service behind it.
void PlayfieldServices::onLevelLoadFailed(std::string_view fileName, std::string_view reason) {
    rt::Log::error(kPlayfieldServicesLog, "level " + std::string(fileName) + " not loaded: " + std::string(reason));
}
void PlayfieldServices::applyPlayerDataToLevel() {}
void PlayfieldServices::onPlayfieldLoaded() {}
void PlayfieldServices::checkForNoPets() {}
double PlayfieldServices::stageWidth() {
    return 1024;
}
double PlayfieldServices::stageHeight() {
    return 768;
}
double PlayfieldServices::playfieldScale() {
    return 1;
}
double PlayfieldServices::playerId() {
    return -1;
}
std::shared_ptr<IsoVec> PlayfieldServices::playerPlanetPos() {
    return nullptr;
}
int32_t PlayfieldServices::playerPlanetRegion() {
    return -1;
}
void PlayfieldServices::setPlayerPlanetPos(double, double, double) {
    logUnanswered("setPlayerPlanetPos");
}
void PlayfieldServices::setPlayerPlanetRegion(int32_t) {
    logUnanswered("setPlayerPlanetRegion");
}
void PlayfieldServices::setPlayerPlanetRot(int32_t) {
    logUnanswered("setPlayerPlanetRot");
}
// Goes through the virtual stageWidth(), so a subclass that overrides only that one reports the
// same width here; without an override both give 1024.
double PlayfieldServices::initStageWidth() {
    return stageWidth();
}
double PlayfieldServices::initStageHeight() {
    return stageHeight();
}
void PlayfieldServices::redrawWorldBackground() {}
void PlayfieldServices::dispatchActiveRegionChange() {
    logUnanswered("dispatchActiveRegionChange");
}
void PlayfieldServices::visitRegion(int32_t level, int32_t region) {
    LevelTag::visitRegion(level, region);
}
// The callback is discarded and never runs, not even with a null result. A caller has to check for
// the key 0 instead of waiting for bytes.
int32_t PlayfieldServices::loadLevelFile(const std::string& name, LevelBytesCallback) {
    logUnanswered("loadLevelFile " + name + ": no level service");
    return 0;
}
void PlayfieldServices::cancelLevelFile(int32_t key) {
    logUnanswered("cancelLevelFile " + std::to_string(key));
}
void PlayfieldServices::loadTileArt(const std::shared_ptr<Tile>&) {}
std::shared_ptr<Model> PlayfieldServices::getModel(const std::string& url, const std::string&, const rt::Value&) {
    logUnanswered("getModel " + url + ": no model service");
    return nullptr;
}
std::string PlayfieldServices::getImageFilename(std::string_view key) {
    return std::string(key);
}
// The parameters are ignored, so a text shown through this default is the bare key with nothing
// filled in.
std::string PlayfieldServices::localize(std::string_view key, const std::vector<std::string>&) {
    return std::string(key);
}
// Builds one flat level: each name becomes an empty clip directly under the root, in the order
// given. A name listed twice yields two children, and an empty list yields just the named root.
std::shared_ptr<rt::MovieClip> PlayfieldServices::createArtSymbol(std::string_view name,
                                                                  const std::vector<std::string>& children) {
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setName(std::string(name));
    for (const std::string& child : children) {
        auto part = std::make_shared<rt::MovieClip>();
        part->setName(child);
        clip->addChild(part);
    }
    return clip;
}
std::shared_ptr<gpu2d::display::DisplayObject> PlayfieldServices::imageOfNativeArt(rt::DisplayObject&) {
    return std::make_shared<gpu2d::display::Sprite>();
}
void PlayfieldServices::markSystemMemory(std::string_view label) {
    Profiler::markSystemMemory(label);
}
void PlayfieldServices::playSound(std::string_view name) {
    logUnanswered("playSound " + std::string(name));
}
void PlayfieldServices::registerTileInteraction(const std::shared_ptr<Tile>&, std::string_view) {}
void PlayfieldServices::dispatchPlayerEvent(std::string_view type, const rt::Value&) {
    logUnanswered("dispatchPlayerEvent " + std::string(type) + ": no player");
}
std::shared_ptr<game::tracked::BuildingDataVO> PlayfieldServices::getBuildingData(double, int32_t, int32_t) {
    return nullptr;
}
void PlayfieldServices::destroyBuildingData(int32_t) {}
// The owner pointer serves as the key for removal, so removeInputHandler must get the same address
// that was passed here. The registration lives in PlayfieldInputManager and not in this object, so
// install does not carry handlers over to, or drop them for, the new services.
void PlayfieldServices::registerOwnedInputHandler(InputHandler handler, std::string_view name, int32_t priority,
                                                  const void* owner) {
    PlayfieldInputManager::registerHandler(std::move(handler), name, priority, owner);
}
void PlayfieldServices::removeInputHandler(const void* owner) {
    PlayfieldInputManager::removeHandler(owner);
}
void PlayfieldServices::setTempCursor(int32_t) {}
void PlayfieldServices::dropTempCursor(int32_t) {}
namespace {
// An empty overlay: the HUD's widgets are not bound.
class PlaceholderTileWidget : public TileWidget {
public:
    // Hands out the same sprite on every call, so a caller can later detach exactly the object it
    // attached. The other TileWidget hooks keep their empty bodies.
    std::shared_ptr<gpu2d::display::DisplayObject> display() override { return m_Sprite; }

private:
    std::shared_ptr<gpu2d::display::Sprite> m_Sprite = std::make_shared<gpu2d::display::Sprite>();
};
} // namespace
TileWidget::~TileWidget() = default;
// Returns a real widget and not null, so callers can use display() without a special case. Each
// call makes a separate one, and the tile and job are not looked at.
std::shared_ptr<TileWidget> PlayfieldServices::createBuildTimer(
    const std::shared_ptr<Tile>&, const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>&) {
    return std::make_shared<PlaceholderTileWidget>();
}
std::shared_ptr<TileWidget> PlayfieldServices::createExpansionFlag(const std::shared_ptr<Tile>&) {
    return std::make_shared<PlaceholderTileWidget>();
}
bool PlayfieldServices::appointmentFinished(const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>&) {
    return false;
}
bool PlayfieldServices::hasGameObjStateData(int32_t, int32_t) {
    return false;
}
void PlayfieldServices::saveGameObjState(const GameObj&) {}
void PlayfieldServices::updateBuildingInfo(const std::shared_ptr<Tile>&) {}
void PlayfieldServices::handleBuildingClick(const std::shared_ptr<Tile>&) {}
std::string PlayfieldServices::upgradeName(const std::shared_ptr<Tile>&) {
    return {};
}
// The conditions are not examined, so even an empty set counts as not met.
bool PlayfieldServices::checkConditionsComplete(const rt::Value&) {
    return false;
}
int32_t PlayfieldServices::getSoundId(std::string_view) {
    return -1;
}
std::shared_ptr<MonsterTag> PlayfieldServices::getMonsterTag(int32_t id) {
    logUnanswered("getMonsterTag " + std::to_string(id));
    return nullptr;
}
bool PlayfieldServices::shouldIgnoreTileFromLevelDef(int32_t) {
    return false;
}
std::shared_ptr<Tile> PlayfieldServices::getTileFromBuildTable(int32_t) {
    return nullptr;
}
std::shared_ptr<Tile> PlayfieldServices::newBuildTableTile(const std::shared_ptr<TileTag>&, int32_t luid,
                                                           const IsoVec&) {
    logUnanswered("newBuildTableTile " + std::to_string(luid) + ": no player");
    return nullptr;
}
void PlayfieldServices::setBuildTableTileLuids(const std::vector<int32_t>&) {}
bool PlayfieldServices::hasHomeworldExpansion(int32_t) {
    return false;
}
void PlayfieldServices::registerInputHandler(InputHandler handler, std::string_view name, int32_t priority) {
    PlayfieldInputManager::registerHandler(std::move(handler), name, priority);
}
// Passes on a reference, not a snapshot; a caller that compares input between two moments has to
// copy the state first.
const PlayfieldInputState& PlayfieldServices::inputState() {
    return PlayfieldInputManager::state();
}
// Derived from the virtual getTime(), which counts milliseconds: 2500 gives 2.5. Overriding
// getTime() alone therefore moves this clock as well.
double PlayfieldServices::getTimeInSecs() {
    return getTime() / 1000;
}
std::shared_ptr<GridFootprint> PlayfieldServices::createGridFootprint(int32_t xTiles, int32_t yTiles,
                                                                      bool showMoveArrows) {
    return std::make_shared<GridFootprint>(xTiles, yTiles, showMoveArrows);
}
void PlayfieldServices::moveTargetTile() {
    logUnanswered("moveTargetTile");
}
void PlayfieldServices::clearTargetTile() {
    logUnanswered("clearTargetTile");
}
void PlayfieldServices::clearTargetTileHard(bool forget) {
    logUnanswered(forget ? "clearTargetTileHard true" : "clearTargetTileHard false");
}
void PlayfieldServices::showCancelPlacementButton() {
    logUnanswered("showCancelPlacementButton");
}
void PlayfieldServices::hideCancelPlacementButton() {
    logUnanswered("hideCancelPlacementButton");
}
rt::Value PlayfieldServices::getLoadingStatus() {
    return rt::Value::null();
}
void PlayfieldServices::setLoadingStatus(const std::string&) {}
// Every key gives a new white 48 x 48 quad; the key survives only as the quad's name.
std::shared_ptr<gpu2d::display::DisplayObject> PlayfieldServices::getUiImage(std::string_view key) {
    auto quad = std::make_shared<gpu2d::display::Quad>(48, 48, 0xFFFFFF);
    quad->setName(std::string(key));
    return quad;
}
// The result is not a deep copy: it takes over the model's name and covers its bounds with one
// white box. A null model still yields an empty, unnamed sprite, so the callback never receives
// null.
void PlayfieldServices::cloneModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model,
                                   ModelCallback onLoaded) {
    auto clone = std::make_shared<gpu2d::display::Sprite>();
    if (model) {
        clone->setName(model->name());
        // Measured in the model's own coordinate space, so the model's position and scale in its
        // parent do not leak into the clone.
        const rt::Rectangle bounds = model->getBounds(model.get());
        // A model without visible area gets no box, which avoids creating a quad of zero size; the
        // named, empty sprite is still delivered.
        if (bounds.width > 0 && bounds.height > 0) {
            auto box = std::make_shared<gpu2d::display::Quad>(bounds.width, bounds.height, 0xFFFFFF);
            // A quad starts at its own origin, so it is shifted to where the model's content
            // starts. With bounds x -20, y -48, width 40 and height 48, the box spans -20 to 20
            // and -48 to 0, and the clone keeps the model's registration point.
            box->setX(bounds.x);
            box->setY(bounds.y);
            clone->addChild(box);
        }
    }
    // Calling an empty std::function would throw, so a missing callback is skipped. The call
    // happens before cloneModel returns, so the caller must have any state its callback uses ready
    // beforehand.
    if (onLoaded)
        onLoaded(clone);
}
std::shared_ptr<rt::DisplayObject> PlayfieldServices::createArrowArt(bool valid) {
    // A downward arrow, 40 x 48, blue or red.
    auto shape = std::make_shared<rt::Shape>();
    rt::Graphics& g = shape->graphics();
    // Blue marks valid and red invalid; the name set at the end follows the same flag, so the two
    // must change together.
    g.beginFill(valid ? 0x3366FF : 0xFF3333, 1.0);
    // The outline runs clockwise from the shaft's top left corner: a shaft 16 wide from x 12 to
    // 28, then a head 40 wide from y 24 down to the tip. The origin is the top left of the box, so
    // the tip sits at (20, 48), and a caller pointing at a spot has to offset by that much.
    g.moveTo(12, 0);
    g.lineTo(28, 0);
    g.lineTo(28, 24);
    g.lineTo(40, 24);
    g.lineTo(20, 48);
    g.lineTo(0, 24);
    g.lineTo(12, 24);
    g.lineTo(12, 0);
    g.endFill();
    shape->setName(valid ? "arrowBlueMC" : "arrowRedMC");
    return shape;
}
void PlayfieldServices::playSoundById(int32_t id) {
    logUnanswered("playSoundById " + std::to_string(id));
}
// The answer is a null pointer, not an empty list, so callers must test it before iterating.
std::shared_ptr<std::vector<std::shared_ptr<Tile>>> PlayfieldServices::getBuildingTiles(std::string_view) {
    return nullptr;
}
std::shared_ptr<managers::vo::BuildingTagVO> PlayfieldServices::getTag(int32_t) {
    return nullptr;
}
void PlayfieldServices::createBuildingDataFromTile(const std::shared_ptr<Tile>&) {}
void PlayfieldServices::manageBuilding(const std::shared_ptr<Tile>&) {}
void PlayfieldServices::findHomesForWaywardPets() {}
void PlayfieldServices::updateAddedTiles() {}
void PlayfieldServices::addTutorialTarget(std::string_view) {}
void PlayfieldServices::removeTutorialTarget(std::string_view) {}
// Drops the object and calls the virtual name-only form, so a subclass that overrides just that
// form sees both kinds of call. In C++ such an override hides this overload when called through
// the subclass type, unless a using-declaration brings it back.
void PlayfieldServices::addTutorialTarget(std::string_view name,
                                          const std::shared_ptr<gpu2d::display::DisplayObject>&) {
    addTutorialTarget(name);
}
// Removal goes by name alone; the object passed is not compared with the one that was added.
void PlayfieldServices::removeTutorialTarget(std::string_view name,
                                             const std::shared_ptr<gpu2d::display::DisplayObject>&) {
    removeTutorialTarget(name);
}

} // namespace engine
