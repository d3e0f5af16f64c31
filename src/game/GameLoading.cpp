// Game: INIT and INITING, and the least loading pass that shows a level on
// the playfield (LOAD to LOADING10, then PLAY).

#include "game/Game.h"

#include "engine/Display.h"
#include "engine/Gpu2DUtils.h"
#include "engine/LevelTag.h"
#include "engine/NativeDisplay.h"
#include "engine/Playfield.h"
#include "engine/Tile.h"
#include "game/Debug.h"
#include "game/GameServices.h"
#include "game/Globals.h"
#include "game/Player.h"
#include "game/hud/HudVariableManager.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Stage.h"
#include "managers/CursorManager.h"
#include "managers/InputManager.h"
#include "managers/ModelManager.h"
#include "managers/SoundManager.h"
#include "managers/StatsManager.h"
#include "rt/display/Sprite.h"
#include "rt/events/Delegate.h"
#include "rt/lang/Object.h"

#include <string>

namespace game {

namespace {

std::shared_ptr<gpu2d::display::Sprite> namedSprite(const char* name) {
    auto sprite = std::make_shared<gpu2d::display::Sprite>();
    sprite->setName(name);
    return sprite;
}

// Until a stage exists the static UI size stands in, so stepInit can size its quads either way.
int32_t stageWidth() {
    return Globals::stage ? Globals::stage->stageWidth() : Globals::s_UIStageWidth;
}

int32_t stageHeight() {
    return Globals::stage ? Globals::stage->stageHeight() : Globals::s_UIStageHeight;
}

} // namespace

void Game::sendLoadStep(std::string_view stepName) {
    // Steps are reported for the first load only. LOADING9 clears the flag, so later level changes
    // run through the same modes without sending anything.
    if (!m_InitialLoad)
        return;
    auto data = rt::Object::create();
    data->set("step_name", rt::Value(std::string(stepName)));
    managers::StatsManager::event("load_step", data);
}

// Runs the step of one mode per call. A step that still waits for data returns without changing
// the mode, so the next call with that mode checks again; a finished step sets the following mode
// itself.
void Game::updateLoadingMode(int32_t mode) {
    switch (mode) {
    case GAME_MODE_INIT:
        stepInit();
        break;
    case GAME_MODE_INITING:
        stepIniting();
        break;
    case GAME_MODE_LOAD:
        stepLoad();
        break;
    case GAME_MODE_LOADING0:
        stepLoading0();
        break;
    case GAME_MODE_LOADING1:
        stepLoading1();
        break;
    case GAME_MODE_LOADING6:
        if (playfield)
            playfield->centerOnPlayerPos();
        forceSetGameMode(GAME_MODE_LOADING7);
        break;
    case GAME_MODE_LOADING9:
        // Cleared after LOADING8 has sent "complete"; clearing it any earlier would drop that last
        // report.
        m_InitialLoad = false;
        forceSetGameMode(GAME_MODE_LOADING10);
        break;
    case GAME_MODE_LOADING10:
        lightsIn(0.5);
        forceSetGameMode(GAME_MODE_PLAY);
        break;
    default:
        // The other loading modes pass on, one a frame.
        if (mode == GAME_MODE_LOADING2)
            sendLoadStep("starting gameplay");
        else if (mode == GAME_MODE_LOADING8)
            sendLoadStep("complete");
        // Relies on the loading modes having consecutive values: LOADING2 steps through to
        // LOADING6, and LOADING7 through LOADING8 to LOADING9, where the cases above take over.
        forceSetGameMode(mode + 1);
        break;
    }
}

// Builds the display tree once, before any player or level data is needed. The order matters where
// a later call uses an earlier object: the cursor manager takes both containers, and the layers
// need the display.
void Game::stepInit() {
    sendLoadStep("initialization");
    m_NativeDisplay = engine::NativeDisplay::getInstance();
    Debug::log("Game: Creating Display", 0);
    display = engine::Display::create();
    display->setName("Main");
    addChild(display);
    Debug::log("Game: Creating Cursor Container", 0);
    cursorContainer = namedSprite("cursorContainer");
    addChild(cursorContainer);
    specialCursorContainer = namedSprite("specialCursorContainer");
    addChild(specialCursorContainer);
    managers::CursorManager::init(cursorContainer, specialCursorContainer);

    Debug::log("Game: Creating Dragzone", 0);
    // The quad gives the otherwise empty drag zone an area as large as the stage. The size is read
    // once, here.
    auto dragQuad = engine::Gpu2DUtils::drawQuad(stageWidth(), stageHeight(), 0xFFFFFF, 0);
    dragQuad->setName("dragZoneQuad");
    dragZone = namedSprite("dragZone");
    dragZone->addChild(dragQuad);
    display->addLayer(dragZone, "dragZone");

    Debug::log("Game: Creating Playfield", 0);
    // A playfield that already exists is kept and only added to the display; the levelEditor
    // option reaches only one created here.
    if (!playfield) {
        auto options = rt::Object::create();
        options->set("levelEditor", levelEditor);
        playfield = engine::Playfield::create(rt::Value(options));
    }
    display->addLayer(playfield, "playfield");
    vignetteLayer = namedSprite("vignetteLayer");
    display->addLayer(vignetteLayer, "vignette");
    playfield->viewBoundsActive = false;

    Debug::log("Game: Creating MainHud", 0);
    hud::HudVariableManager::init();
    m_MainHud = GameServices::get().createMainHud();
    // The HUD and the tutorial layer go to the native display, not to the display created above.
    // Either pointer may be null, and the layer is then left out.
    if (m_NativeDisplay && m_MainHud)
        m_NativeDisplay->addLayer(m_MainHud, "hud");
    auto tutorial = rt::Sprite::create();
    // Neither the layer nor its children take mouse events, so it cannot block input to what lies
    // beneath it.
    tutorial->setMouseEnabled(false);
    tutorial->setMouseChildren(false);
    if (m_NativeDisplay)
        m_NativeDisplay->addLayer(tutorial, "tutorial");

    display->addLayer(std::make_shared<gpu2d::display::Sprite>(), "LightsOutLayer");
    Debug::log("Game: Creating Lights Out Layer", 0);
    auto overlay = engine::Gpu2DUtils::drawQuad(stageWidth(), stageHeight(), 0x000000, 1);
    overlay->setName("lightsOutOverlay");
    // Kept in a static so that lightsOut and lightsIn can reach it. It starts black and opaque and
    // stays up during loading, until LOADING10 calls lightsIn.
    s_LightsOutOverlay = overlay;
    if (auto layer = display->resolveClip(rt::Value("LightsOutLayer")))
        layer->addChild(overlay);

    Debug::log("Game: Creating ModalDialog holder", 0);
    display->addLayer(std::make_shared<gpu2d::display::Sprite>(), "ModalDialogLayer");
    Debug::log("GAME: Creating TutorialDialog holder", 0);
    display->addLayer(std::make_shared<gpu2d::display::Sprite>(), "TutorialDialogLayer");
    Debug::log("Game: Creating ModalDialog holder", 0);
    display->addLayer(std::make_shared<gpu2d::display::Sprite>(), "LoginFlowLayer");
    Debug::log("Game: Creating Campaign holder", 0);
    display->addLayer(std::make_shared<gpu2d::display::Sprite>(), "campaignLayer");
    Debug::log("Game: Creating Challenge holder", 0);
    display->addLayer(std::make_shared<gpu2d::display::Sprite>(), "challengeLayer");

    GameServices::get().platformGameLoadComplete();
    managers::InputManager::registerHandler(rt::bind(this, &Game::inputHandler), kInputHandlerName, 0);
    // The level editor leaves the sequence here: it skips INITING and with it the wait for player
    // data.
    setGameMode(levelEditor ? GAME_MODE_LEVEL_EDITOR : GAME_MODE_INITING);
    sendLoadStep("loading player data");
}

// Waits until the current player exists and its data is loaded. The part after the check runs once
// per pass through INITING, because loadLevel changes the mode; otherwise the handlers and
// listeners would be registered again on each call.
void Game::stepIniting() {
    const Player::PlayerPtr& player = Player::player();
    if (!player || !player->m_PlayerDataLoaded)
        return;
    managers::SoundManager::postPlayerInit();
    addOnSuspendHandlers();
    player->registerTimerListeners();
    player->registerLootHandler();
    // Planet ids below 1 name no level: 0 or -1 loads the default homeworld, while 7 loads level
    // 7.
    loadLevel(player->planetID < 1 ? engine::LevelTag::DEFAULT_HOMEWORLD_ID : player->planetID);
}

// Only records the id and switches to LOAD; the loading itself starts when the mode's step next
// runs.
void Game::loadLevel(int32_t levelId) {
    curLevel = levelId;
    forceSetGameMode(GAME_MODE_LOAD);
}

void Game::stepLoad() {
    sendLoadStep("loading level data");
    auto tag = engine::LevelTag::getTagByID(getCurLevel());
    if (!tag) {
        Debug::log("Game: no level " + std::to_string(getCurLevel()) + ", loading the home level", 0);
        const Player::PlayerPtr& player = Player::player();
        // curLevel is overwritten, not just the tag, because later steps compare it with the home
        // level to decide whether the player's buildings belong on the playfield.
        curLevel = player ? player->homeLevelID : engine::LevelTag::DEFAULT_HOMEWORLD_ID;
        tag = engine::LevelTag::getTagByID(getCurLevel());
    }
    // Reached when the fallback has no tag either, or without a playfield. The mode is not
    // advanced, so LOADING0 never starts on a level that was not requested from the playfield.
    if (!tag || !playfield) {
        GameServices::get().levelLoadFailed(getCurLevel());
        return;
    }
    playfield->loadLevel(tag->getFilename());
    forceSetGameMode(GAME_MODE_LOADING0);
}

void Game::stepLoading0() {
    // The level's data must be ready first: the player's tiles are added to it, and only then are
    // the region tiles requested.
    if (!playfield || !playfield->xmlDataReady())
        return;
    sendLoadStep("loading level assets");
    applyPlayerDataToLevel();
    playfield->loadRegionTiles(-1);
    forceSetGameMode(GAME_MODE_LOADING1);
}

void Game::stepLoading1() {
    // Runs on every pass, before the check, so callbacks are also handled while tiles are still
    // missing.
    managers::ModelManager::handleCallbacks(m_TimeElapsed);
    if (!playfield || !playfield->areTilesLoaded())
        return;
    Debug::log("level " + std::to_string(getCurLevel()) + " loaded: " + std::to_string(loadedTileCount()) +
                   " tiles",
               0);
    forceSetGameMode(GAME_MODE_LOADING2);
}

// Sums the tiles of all layers and skips null ones: layers of 10, null and 5 tiles give 15.
// Without a playfield the result is 0.
size_t Game::loadedTileCount() const {
    size_t count = 0;
    if (!playfield)
        return count;
    for (const auto& tiles : playfield->layerTiles) {
        if (tiles)
            count += tiles->size();
    }
    return count;
}

void Game::applyPlayerDataToLevel() {
    const Player::PlayerPtr& player = Player::player();
    // Only the player's home level gets the tiles of the build table; any other level stays as its
    // own data describes it.
    if (!player || !playfield || getCurLevel() != player->homeLevelID)
        return;
    for (const auto& tile : player->buildTable) {
        playfield->addTile(tile, engine::Playfield::LAYER_FOREGROUND);
        tile->load();
    }
}

// Applies the given alpha at once. Before stepInit has created the overlay, this and lightsIn do
// nothing.
void Game::lightsOut(std::string_view, double alpha, double) {
    if (!s_LightsOutOverlay)
        return;
    s_LightsOutOverlay->setVisible(true);
    s_LightsOutOverlay->setAlpha(alpha);
}

void Game::lightsIn(double) {
    if (!s_LightsOutOverlay)
        return;
    // Visibility and alpha are both reset, and lightsOut sets both again, so neither call depends
    // on what the other left behind.
    s_LightsOutOverlay->setVisible(false);
    s_LightsOutOverlay->setAlpha(0);
}

} // namespace game
