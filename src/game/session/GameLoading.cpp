// Game: the loading modes, INIT to LOADING10, one step a frame, ending in PLAY.

#include "game/session/Game.h"

#include "engine/app/Globals.h"
#include "engine/app/Settings.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/defs/LevelTag.h"
#include "engine/display/Display.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Crc.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "managers/assets/ModelManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/CursorManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Clock.h"
#include "rt/display/Sprite.h"
#include "rt/events/Delegate.h"
#include "rt/lang/Object.h"

#include <string>
#include <vector>

namespace game {

namespace {

// Carries the game from an empty object to play, one step per call of updateLoadingMode. A step
// that is still waiting, for the player's data, the level data, the tiles, the background or the
// store, returns without touching the mode, so the next call tries it again. A step that finishes
// moves the mode on, and the following step runs on a later call. The steps share the playfield,
// the static overlay and the first-load flag m_InitialLoad, which gates the load reports until
// stepLoading9 clears it. The layers built in stepInit must exist before later mode changes,
// because each change shows and hides them by name.
std::shared_ptr<gpu2d::display::Sprite> namedSprite(const char* name) {
    auto sprite = std::make_shared<gpu2d::display::Sprite>();
    sprite->setName(name);
    return sprite;
}

// Without a stage the UI size from Globals stands in, so stepInit can still size its quads. They
// take the size once, when they are drawn.
int32_t stageWidth() {
    return Globals::stage ? Globals::stage->stageWidth() : Globals::s_UIStageWidth;
}

int32_t stageHeight() {
    return Globals::stage ? Globals::stage->stageHeight() : Globals::s_UIStageHeight;
}

} // namespace

// Reports progress for the first load only. Later level changes pass through the same steps, but
// stepLoading9 has cleared m_InitialLoad by then and nothing is sent.
void Game::sendLoadStep(std::string_view stepName) {
    if (!m_InitialLoad)
        return;
    auto data = rt::Object::create();
    data->set("step_name", rt::Value(std::string(stepName)));
    managers::StatsManager::event("load_step", data);
}

// The switch works on the mode passed in, so a case that changes the mode does not fall into the
// next step within the same call. Modes without a case, such as GAME_MODE_PLAY, do nothing here.
void Game::updateLoadingMode(int32_t mode) {
    GameServices& services = GameServices::get();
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
    // Triggered events are handled once more before EventManager hears that the load is complete.
    // stepLoading1 handles them too, but only up to the call in which the tiles are ready.
    case GAME_MODE_LOADING2:
        if (playfield)
            playfield->handleTriggeredEvents();
        sendLoadStep("starting gameplay");
        services.managerGameLoadComplete("EventManager");
        forceSetGameMode(GAME_MODE_LOADING3);
        break;
    case GAME_MODE_LOADING3:
        Player::onGameLoadComplete();
        forceSetGameMode(GAME_MODE_LOADING4);
        break;
    case GAME_MODE_LOADING4:
        services.managerGameLoadComplete("ReferralManager");
        services.managerGameLoadComplete("SkillPointManager");
        managers::TalismanManager::onGameLoadComplete();
        services.managerGameLoadComplete("AllianceManager");
        services.managerGameLoadComplete("GlobalChatManager");
        services.managerGameLoadComplete("LootManager");
        managers::BuildingManager::onGameLoadComplete();
        services.tutorialOnGameLoadComplete();
        forceSetGameMode(GAME_MODE_LOADING5);
        break;
    case GAME_MODE_LOADING5: {
        // The patches go in before both events, so listeners for the loaded level run with the
        // patches already applied.
        Settings::applyPatches();
        CustomEvent loaded{std::string(EVENT_LEVEL_LOADED), rt::Value(curLevel)};
        dispatchEvent(loaded);
        dispatchEventWith("complete");
        forceSetGameMode(GAME_MODE_LOADING6);
        break;
    }
    case GAME_MODE_LOADING6:
        if (playfield)
            playfield->centerOnPlayerPos();
        forceSetGameMode(GAME_MODE_LOADING7);
        break;
    // Does no work and only spends one call between centring the view and LOADING8.
    case GAME_MODE_LOADING7:
        forceSetGameMode(GAME_MODE_LOADING8);
        break;
    case GAME_MODE_LOADING8:
        // The mode moves on before triggerExec and the reports, so whatever they run sees
        // LOADING9. m_InitialLoad is still set at this point; the next step clears it, so the
        // closing report has to be sent here.
        forceSetGameMode(GAME_MODE_LOADING9);
        managers::TransactionManager::triggerExec();
        if (m_InitialLoad) {
            sendLoadStep("complete");
            sendLoadGameProfile();
        }
        break;
    case GAME_MODE_LOADING9:
        stepLoading9();
        break;
    case GAME_MODE_LOADING10:
        stepLoading10();
        break;
    default:
        break;
    }
}

// Builds the layers from which updateDisplay later picks by name. A name given to addLayer here
// must match the one used there: "campaignLayer" is shown for the map modes and "challengeLayer"
// for the challenge map.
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
    // Both containers must be created first, since the cursor manager is handed them here.
    managers::CursorManager::init(cursorContainer, specialCursorContainer);

    Debug::log("Game: Creating Dragzone", 0);
    auto dragQuad = engine::Gpu2DUtils::drawQuad(stageWidth(), stageHeight(), 0xFFFFFF, 0);
    dragQuad->setName("dragZoneQuad");
    dragZone = namedSprite("dragZone");
    dragZone->addChild(dragQuad);
    display->addLayer(dragZone, "dragZone");

    Debug::log("Game: Creating Playfield", 0);
    // In level editor mode Game::create has already made the playfield, and it is kept. Otherwise
    // it is made here with the region listener, whose lambda holds a bare this: the Game has to
    // outlive any dispatch of that event.
    if (!playfield) {
        auto options = rt::Object::create();
        options->set("levelEditor", levelEditor);
        playfield = engine::Playfield::create(rt::Value(options));
        playfield->addEventListener(std::string(engine::Playfield::EVENT_CHANGE_REGIONS),
                                    [this](gpu2d::events::Event&) { onRegionChange(); });
    }
    display->addLayer(playfield, "playfield");
    vignetteLayer = namedSprite("vignetteLayer");
    display->addLayer(vignetteLayer, "vignette");
    playfield->viewBoundsActive = false;

    Debug::log("Game: Creating MainHud", 0);
    hud::HudVariableManager::init();
    m_MainHud = GameServices::get().createMainHud();
    // Either pointer may be null. The HUD layer is then left out and the rest of the setup goes
    // on.
    if (m_NativeDisplay && m_MainHud)
        m_NativeDisplay->addLayer(m_MainHud, "hud");
    auto tutorial = rt::Sprite::create();
    // With both flags off, neither this sprite nor its children become mouse targets, so the
    // tutorial layer does not take clicks meant for what lies beneath it.
    tutorial->setMouseEnabled(false);
    tutorial->setMouseChildren(false);
    if (m_NativeDisplay)
        m_NativeDisplay->addLayer(tutorial, "tutorial");

    display->addLayer(std::make_shared<gpu2d::display::Sprite>(), "LightsOutLayer");
    Debug::log("Game: Creating Lights Out Layer", 0);
    auto overlay = engine::Gpu2DUtils::drawQuad(stageWidth(), stageHeight(), 0x000000, 1);
    overlay->setName("lightsOutOverlay");
    // Kept in a static so that lightsOut and lightsIn reach the overlay without looking up its
    // layer. Until this line has run, both of them do nothing.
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
    // Comes after the layers are built because the mode change runs updateDisplay at once. In the
    // level editor the loading chain ends here, as updateLoadingMode has no case for that mode.
    setGameMode(levelEditor ? GAME_MODE_LEVEL_EDITOR : GAME_MODE_INITING);
    sendLoadStep("loading player data");
}

// Waits until the player exists and its data is loaded. The step sets no mode itself and relies on
// loadLevel to leave INITING; otherwise the handlers would be registered again on the next call.
void Game::stepIniting() {
    const Player::PlayerPtr& player = Player::player();
    if (!player || !player->m_PlayerDataLoaded)
        return;
    managers::SoundManager::postPlayerInit();
    addOnSuspendHandlers();
    player->registerTimerListeners();
    player->registerLootHandler();
    GameServices::get().managerGameLoadComplete("LocalNotificationManager");
    GameServices::get().mainHudPlayerLoaded();
    // A planetID of 0 or below means no planet is stored, so the default homeworld is loaded; a
    // planetID of 5 loads level 5.
    loadLevel(player->planetID < 1 ? engine::LevelTag::DEFAULT_HOMEWORLD_ID : player->planetID);
}

// Finds the level's tag, or else the tag of the player's home level. levelId is in and out: if 40
// is asked for and missing while home is 7, it comes back as 7 with the tag of 7. If 7 is missing
// too, the result is null and levelId still says 7.
std::shared_ptr<engine::LevelTag> Game::levelTagOrHome(int32_t& levelId, bool setActivePlanet) {
    auto tag = engine::LevelTag::getTagByID(levelId);
    if (tag)
        return tag;
    Debug::warning("Tried to load level with missing tag, level index " + std::to_string(levelId), 0);
    const Player::PlayerPtr& player = Player::player();
    // Saved before levelId is overwritten, so the report can name both the level asked for and the
    // fallback.
    const int32_t requested = levelId;
    levelId = player ? player->homeLevelID : engine::LevelTag::DEFAULT_HOMEWORLD_ID;
    tag = engine::LevelTag::getTagByID(levelId);
    if (!tag) {
        // Loading the same data again cannot help: say so once and stop.
        if (!m_LevelDefinitionMissing) {
            // This flag also makes stepLoad return at its top from then on, which keeps the mode
            // at LOAD.
            m_LevelDefinitionMissing = true;
            GameServices::get().levelDefinitionMissing(requested, levelId);
        }
        return nullptr;
    }
    // Falling back leaves the home level as the active planet, so the next
    // start does not ask for the missing level again.
    if (setActivePlanet && player)
        player->setActivePlanet(levelId);
    return tag;
}

void Game::stepLoad() {
    // Reported once already; the run waits for the player to restart.
    if (m_LevelDefinitionMissing)
        return;
    sendLoadStep("loading level data");
    int32_t levelId = getCurLevel();
    auto tag = levelTagOrHome(levelId, true);
    // Written before the tag is checked, because the lookup may have replaced the id with the home
    // level. getCurLevel then returns the level really being loaded.
    curLevel = levelId;
    if (!tag || !playfield)
        return;
    if (visitingPlayer) {
        // When visiting, only the visited player survives the purge along with the main player, so
        // data from earlier visits does not pile up.
        const std::vector<double> keep{visitingPlayer->playerID};
        Player::purgeNonMainPlayers(&keep);
    }
    playfield->loadLevel(tag->getFilename());
    // Must come before startLevelMusic, or it would silence the music of the new level as well.
    managers::SoundManager::stopAll();
    auto region = rt::Object::create();
    region->set("region", 0);
    startLevelMusic(rt::Value(region));
    Debug::log("transitioning to GAME_MODE_LOADING0", 0);
    forceSetGameMode(GAME_MODE_LOADING0);
    // This frame's synchronous work does not count as the next frame's time.
    lastUpdateTime = rt::getTimer();
}

namespace {

// Wraps the region as the options argument of isTileWalkable, so a saved place is tested against
// the region it belongs to.
rt::Value regionOption(int32_t region) {
    auto options = rt::Object::create();
    options->set("region", region);
    return rt::Value(options);
}

} // namespace

// Waits for the level data, then picks where the player starts. The tile with the saved id is
// tried first, then the saved position, each only if it is walkable; failing both, there is no
// warp and the region is 0.
void Game::stepLoading0() {
    if (!playfield || !playfield->xmlDataReady())
        return;
    sendLoadStep("loading level assets");
    Debug::log("Game: spawning player", 0);
    const Player::PlayerPtr& player = Player::player();
    const int32_t level = getCurLevel();
    // A saved place counts only on the player's active planet, and only away from home. With
    // active planet 12 and home 3, level 12 gives true; level 3, or any other level being visited,
    // gives false.
    const bool ownPlanet = player && player->activePlanetID == level && level != player->homeLevelID;
    int32_t region = 0;
    if (ownPlanet) {
        // A negative planetLUID means no tile was saved, so the lookup is skipped and the saved
        // position is tried instead.
        auto tile = player->planetLUID >= 0 ? playfield->getTileByLuid(player->planetLUID) : nullptr;
        if (tile && playfield->isTileWalkable(tile->pos, regionOption(tile->region))) {
            region = tile->region;
            Debug::log("Game: warping player to luid " + std::to_string(tile->luid()), 0);
            playfield->warpPlayerToLUID(tile->luid());
        } else if (player->planetPos &&
                   playfield->isTileWalkable(*player->planetPos, regionOption(player->m_PlanetRegion))) {
            region = player->m_PlanetRegion;
            Debug::log("Game: warping player to its saved position", 0);
            // A copy: the warp replaces the player's position.
            const engine::IsoVec saved(player->planetPos->x, player->planetPos->y, player->planetPos->z);
            playfield->warpPlayerToPos(saved, player->planetRot, player->m_PlanetRegion);
        }
    } else if (player) {
        player->m_PlanetRegion = 0;
    }
    applyPlayerDataToLevel();
    // The player is remembered in the region shown, also when a saved place
    // was no longer there (the region's sorting and visits follow it).
    if (player)
        player->m_PlanetRegion = region;
    // The warp may already have brought the playfield to this region, and a fresh level may simply
    // start in it. The tiles are then loaded directly; setRegion is used only for a real change.
    // Region 0 with curRegion 0 takes the first branch.
    if (playfield->curRegion == region) {
        Debug::log("Loading playfield region tiles...", 0);
        playfield->loadRegionTiles(-1);
    } else {
        Debug::log("Setting region to " + std::to_string(region), 0);
        playfield->setRegion(region);
    }
    showOfflinePvpLog();
    forceSetGameMode(GAME_MODE_LOADING1);
}

void Game::stepLoading1() {
    // Every model callback pending this frame is delivered (with a budget, in
    // case a callback keeps queueing more).
    for (int32_t budget = 100000; budget > 0 && managers::ModelManager::handleCallbacks(0); --budget) {
    }
    // Runs on every call while the tiles are still loading, not just once they are done, so events
    // triggered in the meantime do not wait for the last tile.
    if (playfield)
        playfield->handleTriggeredEvents();
    if (!playfield || !playfield->areTilesLoaded())
        return;
    Debug::log("level " + std::to_string(getCurLevel()) + " loaded: " + std::to_string(loadedTileCount()) +
                   " tiles",
               0);
    forceSetGameMode(GAME_MODE_LOADING2);
}

// Held until m_RenderBackgroundCalled is set, so the closing work does not start before then.
void Game::stepLoading9() {
    if (!m_RenderBackgroundCalled)
        return;
    GameServices& services = GameServices::get();
    managers::CampaignManager::onGameLoadComplete();
    const Player::PlayerPtr& player = Player::player();
    // tutorialShowDailyBonus stands first in the condition, so it is called even when there is no
    // player.
    if (services.tutorialShowDailyBonus() && player)
        player->handleDailyEvent();
    // Ends the first load. From here on sendLoadStep is silent and LOADING8 skips its closing
    // reports.
    m_InitialLoad = false;
    forceSetGameMode(GAME_MODE_LOADING10);
    incLoadingProgress(getLoadingProgressCap());
    managers::InputManager::resetInput();
    if (player && player->hasShield())
        services.tutorialShowDialog(355);
    if (m_MainHud)
        services.mainHudUpdateDisplay();
    services.tutorialCheckArrowDisplay();
    offerDailyNews();
    if (player)
        player->cleanMPTournamentData();
}

// Offers the news only to a player who has finished the tutorial, and only when its text has
// changed. The checksum of the raw JSON stands for the text, so identical news is not offered
// again.
void Game::offerDailyNews() {
    GameServices& services = GameServices::get();
    const Player::PlayerPtr& player = Player::player();
    if (!player || managers::GlobalDataManager::dailyNewsFailed() || !services.tutorialFinished())
        return;
    const uint32_t crc = engine::Crc::crc(managers::GlobalDataManager::jsonNews());
    if (!player->isDifferentNews(crc))
        return;
    hud::HudManager::startLoading("Game:NewsInfoDialog", true);
    // The callback captures nothing and looks up the services when the panels arrive, so it does
    // not depend on this Game still being alive.
    managers::GlobalDataManager::requestDailyNewsPanels(
        100, 1, [](const managers::GlobalDataManager::NewsPanels& panels) {
            GameServices::get().newsPanelsReceived(panels);
        });
    // Stored as soon as the request is made, without waiting for the panels, so another load in
    // the meantime does not ask for the same news twice.
    player->setNewsCrc(crc);
}

// Waits for the store, then lifts the loading screen and starts play. Until the store is ready the
// loading screen stays up and this step repeats.
void Game::stepLoading10() {
    GameServices& services = GameServices::get();
    if (!services.storeInited())
        return;
    services.managerGameLoadComplete("StoreManager");
    services.managerGameLoadComplete("PromotionManager");
    services.displayPlayerPromotions();
    services.mainHudCheckPromos();
    services.mainHudUpdateDisplay();
    lightsIn(0.5);
    services.dismissLoadingScreen();
    services.requestPurchases();
    // The dialogs are flushed after the change because loading modes show only the "loadingUi"
    // native layer, while PLAY shows "dialogs" as well.
    forceSetGameMode(GAME_MODE_PLAY);
    managers::DialogManager::flushDialogs(1);
}

// Adds up the tiles of all layers and skips null ones: layers of 120, null and 30 tiles give 150.
// Without a playfield the count is 0.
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

// Only the alpha is used; the other two arguments are ignored, so the overlay changes at once and
// does not fade.
void Game::lightsOut(std::string_view, double alpha, double) {
    if (!s_LightsOutOverlay)
        return;
    s_LightsOutOverlay->setVisible(true);
    s_LightsOutOverlay->setAlpha(alpha);
}

// Ignores its argument, so the 0.5 passed by stepLoading10 causes no delay. lightsOut sets both
// visibility and alpha again, so the two can be called in any order.
void Game::lightsIn(double) {
    if (!s_LightsOutOverlay)
        return;
    s_LightsOutOverlay->setVisible(false);
    s_LightsOutOverlay->setAlpha(0);
}

} // namespace game
