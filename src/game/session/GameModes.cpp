// Game: construction, the mode machine, layer visibility and the delayed-call queue.

#include "game/session/Game.h"

#include "engine/app/Globals.h"
#include "engine/display/Display.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/CustomEvent.h"
#include "engine/playfield/Playfield.h"
#include "engine/util/Utils.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "game/session/MainHudBindings.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/CursorManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Clock.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <array>
#include <utility>

namespace game {

namespace {

// Runs the game's mode machine and what hangs on it: the layers each mode shows, the events that
// announce a change and the queue of delayed calls. Mode, submode and their history are static, so
// they exist without a Game, while the layers, listeners and queue belong to the current instance.
// Every change goes through forceSetGameMode, which updates the static state first, then the
// layers, and tells the listeners last. updateFuncQueue has to be called regularly, since queued
// calls run only from there.
struct ModeName {
    int32_t mode;
    const char* name;
};

// The numbers have a gap: 25 is followed by 32, which sits at index 26. Lookups therefore search
// by value and never index by mode. The array size must match the rows, because a spare row would
// hold a null name that gameModeFromString would then compare against.
constexpr std::array<ModeName, 30> kModeNames = {{
    {0, "GAME_MODE_INIT"},
    {1, "GAME_MODE_INITING"},
    {2, "GAME_MODE_PRE_LOAD"},
    {3, "GAME_MODE_LOAD"},
    {4, "GAME_MODE_LOADING0"},
    {5, "GAME_MODE_LOADING1"},
    {6, "GAME_MODE_LOADING2"},
    {7, "GAME_MODE_LOADING3"},
    {8, "GAME_MODE_LOADING4"},
    {9, "GAME_MODE_LOADING5"},
    {10, "GAME_MODE_LOADING6"},
    {11, "GAME_MODE_LOADING7"},
    {12, "GAME_MODE_LOADING8"},
    {13, "GAME_MODE_LOADING9"},
    {14, "GAME_MODE_LOADING10"},
    {15, "GAME_MODE_PLAY"},
    {16, "GAME_MODE_PICKER_PANEL"},
    {17, "GAME_MODE_CUSTOMIZE_AVATAR"},
    {18, "GAME_MODE_MAP"},
    {19, "GAME_MODE_DIALOG"},
    {20, "GAME_MODE_BATTLE_ENCOUNTER"},
    {21, "GAME_MODE_PRE_BATTLE"},
    {22, "GAME_MODE_BATTLE"},
    {23, "GAME_MODE_DEBUG"},
    {24, "GAME_MODE_EDITING"},
    {25, "GAME_MODE_LEVEL_EDITOR"},
    {32, "GAME_MODE_UNLOAD"},
    {33, "GAME_MODE_END_OF_BATTLE"},
    {34, "GAME_MODE_CHALLENGE_MAP"},
    {35, "kGameModePreMap"},
}};

// Only adds to what is visible. A caller that wants exactly these layers has to hide the others
// first.
void showAll(engine::Display& stack, std::initializer_list<const char*> names) {
    for (const char* name : names)
        stack.showLayer(rt::Value(name));
}

void showAll(engine::NativeDisplay& stack, std::initializer_list<const char*> names) {
    for (const char* name : names)
        stack.showLayer(rt::Value(name));
}

} // namespace

// ---- construction ----------------------------------------------------------------------

std::shared_ptr<Game> Game::create(const rt::Value& options) {
    auto game = std::make_shared<Game>();
    // levelEditor is static, so each create overwrites it for the whole program; a missing option
    // counts as false.
    levelEditor = engine::Utils::getObjectVal(options, "levelEditor", rt::Value(false)).toBoolean();
    game->m_LoginTime = managers::TimeManager::getServerTime();
    if (levelEditor) {
        auto playfieldOptions = rt::Object::create();
        playfieldOptions->set("levelEditor", true);
        game->playfield = engine::Playfield::create(rt::Value(playfieldOptions));
    }
    // Replaces any earlier instance. From here on the static functions work on this game, though
    // its layers do not exist until stepInit has run.
    s_GameInstance = game;
    game->cameraDebugClip = std::make_shared<gpu2d::display::Sprite>();
    game->cameraDebugClip->setName("cameraDebugClip");
    game->cameraDebugClip->setRotation(45);
    // Without a stage the clip keeps its default position instead of the centre.
    if (Globals::stage) {
        game->cameraDebugClip->setX(Globals::stage->stageWidth() * 0.5);
        game->cameraDebugClip->setY(Globals::stage->stageHeight() * 0.5);
    }
    return game;
}

Game::Game() {
    // Starts the clock at construction, so the first time step is not measured from zero.
    lastUpdateTime = rt::getTimer();
}

Game::~Game() = default;

std::vector<int32_t> Game::takeModesEntered() {
    // Hands over the list and leaves an empty one behind, so each mode entered is returned by one
    // call only.
    return std::exchange(s_ModesEntered, {});
}

// Writes the statics directly instead of going through forceSetGameMode, so no listener is told
// and no layer changes. Delayed calls belong to the instance and go when its last owner lets go.
void Game::reset() {
    s_GameInstance.reset();
    resetSessionMainHud();
    s_Mode = GAME_MODE_INIT;
    s_SubMode = SUBMODE_DEFAULT;
    s_PreviousMode = GAME_MODE_INIT;
    s_ModeChangeTime = 0;
    s_ModesEntered.clear();
    s_DeactivateTime = 0;
    s_ReloadTestIterator = 0;
    s_TestReloading = false;
    levelEditor = false;
}

// ---- static accessors ------------------------------------------------------------------

const std::shared_ptr<Game>& Game::getInstance() {
    return s_GameInstance;
}

int32_t Game::getCurLevel() {
    // -1 means there is no game. The stored level is converted to a 32-bit integer for callers.
    return s_GameInstance ? rt::num::toInt32(s_GameInstance->curLevel) : -1;
}

std::shared_ptr<Player> Game::getCurLevelOwner() {
    // While visiting, the visited player is returned as it is, even if it is null; there is no
    // fallback to the main player.
    if (s_GameInstance && s_GameInstance->visitingPlayerMode)
        return s_GameInstance->visitingPlayer;
    return Player::player();
}

const char* Game::getGameModeString(int32_t mode) {
    for (const ModeName& entry : kModeNames) {
        if (entry.mode == mode)
            return entry.name;
    }
    // Numbers in the gap, such as 26, have no name, so callers must be ready for null.
    return nullptr;
}

// The match is exact, including case. -1 stands for an unknown name, which no row uses as a mode.
int32_t Game::gameModeFromString(std::string_view name) {
    for (const ModeName& entry : kModeNames) {
        if (name == entry.name)
            return entry.mode;
    }
    return -1;
}

// Unlike forceSetGameMode it needs an instance, and it clears the loading status even when the
// mode stays the same.
void Game::setGameMode(int32_t mode) {
    if (!s_GameInstance)
        throw rt::ReferenceError("Game.gameMode: no Game instance");
    s_GameInstance->setLoadingStatus("");
    forceSetGameMode(mode);
}

void Game::forceSetGameMode(int32_t mode) {
    const int32_t old = s_Mode;
    // Setting the current mode again is no change: no event, no new history entry, and the change
    // time stays as it was.
    if (mode == old)
        return;
    // The debug mode is never remembered as the previous one. Going from PLAY (15) to DEBUG (23)
    // stores 15, and leaving DEBUG keeps that 15.
    if (old != GAME_MODE_DEBUG)
        s_PreviousMode = old;
    // The game itself is the key for both blocking and unblocking, so leaving the debug mode
    // releases the block that entering it made.
    const std::shared_ptr<const void> inputKey =
        s_GameInstance ? std::shared_ptr<const void>(s_GameInstance) : nullptr;
    if (mode == GAME_MODE_DEBUG && inputKey)
        managers::InputManager::blockAllGpu2DInput(inputKey);
    // Leaving the debug panel gives the world its input back.
    if (old == GAME_MODE_DEBUG && inputKey)
        managers::InputManager::unblockAllGpu2DInput(inputKey);
    s_Mode = mode;
    s_ModeChangeTime = rt::getTimer();
    // Drops the oldest entry once the limit is reached, so the history stays bounded even if
    // nobody collects it.
    if (s_ModesEntered.size() >= kModesEnteredKept)
        s_ModesEntered.erase(s_ModesEntered.begin());
    s_ModesEntered.push_back(mode);
    managers::InputManager::resetLastEventTime();
    managers::CursorManager::wipeTemp();
    if (!s_GameInstance)
        return;
    // A local owner keeps the game alive through both dispatches, even if a listener resets or
    // replaces s_GameInstance.
    const std::shared_ptr<Game> game = s_GameInstance;
    game->updateDisplay();
    game->dispatchEventWith("change");
    CustomEvent changed{std::string(EVENT_GAME_MODE_CHANGED), rt::Value(mode)};
    game->dispatchEvent(changed);
}

void Game::setSubMode(int32_t mode) {
    const int32_t old = s_SubMode;
    // Stored even without a game; the event goes out only for a real change while an instance
    // exists.
    s_SubMode = mode;
    if (mode == old || !s_GameInstance)
        return;
    CustomEvent changed{std::string(EVENT_GAME_SUBMODE_CHANGED), rt::Value(mode)};
    s_GameInstance->dispatchEvent(changed);
}

void Game::onTransactionWritten(const rt::ArrayPtr&) {
    Debug::log("suspendTransaction written.", 0);
}

void Game::onDebugDeleteSession(const rt::ArrayPtr&) {
    Debug::log("onDebugDeleteSession complete", 0);
}

void Game::onPrintPlayerId(const rt::ArrayPtr& reply) {
    // The id is the second element of the reply. A null or shorter reply logs an empty value
    // instead of reading past the end.
    const rt::Value id = reply && reply->length() > 1 ? reply->at(1) : rt::Value();
    Debug::log("onPrintPlayerId: " + id.toString(), 0);
}

// ---- layers ----------------------------------------------------------------------------

void Game::updateDisplay() {
    // Modes can change before stepInit has built the display, and there is nothing to arrange
    // then.
    if (!display)
        return;
    engine::Display& gpu = *display;
    engine::NativeDisplay* native = m_NativeDisplay.get();
    const auto hideNative = [native] {
        if (native)
            native->hideAllLayers();
    };
    const auto showNative = [native](std::initializer_list<const char*> names) {
        if (native)
            showAll(*native, names);
    };
    const int32_t mode = s_Mode;
    if (isLoadingMode(mode)) {
        gpu.hideAllLayers();
        hideNative();
        showNative({"loadingUi"});
    } else if (mode == GAME_MODE_MAP || mode == kGameModePreMap || mode == GAME_MODE_CHALLENGE_MAP) {
        gpu.hideAllLayers();
        hideNative();
        gpu.showLayer(rt::Value(mode == GAME_MODE_CHALLENGE_MAP ? "challengeLayer" : "campaignLayer"));
        showNative({"dialogs", "tutorial", "loadingUi"});
    } else if (mode == GAME_MODE_BATTLE) {
        gpu.hideAllLayers();
        showAll(gpu, {"battle", "LightsOutLayer"});
        hideNative();
        showNative({"dialogs", "tutorial", "loadingUi"});
    } else if (mode == GAME_MODE_DEBUG) {
        // The native layers are not hidden here, so the debug panel joins whatever was showing.
        // The return skips the modal and login layers added below for the other modes.
        gpu.hideAllLayers();
        showNative({"debugPanel"});
        return;
    } else if (mode == GAME_MODE_LEVEL_EDITOR) {
        gpu.hideAllLayers();
        gpu.showLayer(rt::Value("playfield"));
    } else if (mode == GAME_MODE_END_OF_BATTLE) {
        // Hides nothing, so the layers of the battle stay visible along with the dialogs.
        showNative({"dialogs", "tutorial", "loadingUi"});
    } else if (mode == GAME_MODE_PRE_BATTLE) {
        // The battle scene takes over the layers.
    } else {
        hideNative();
        showNative({"debugHud"});
        gpu.hideAllLayers();
        showAll(gpu, {"background", "dragZone", "playfield", "vignette"});
        showNative({"hud", "dialogs", "tutorial", "loadingUi"});
        showAll(gpu, {"LightsOutLayer", "playerLocationArrow"});
        gpu.moveLayerToFront(rt::Value("playerLocationArrow"));
    }
    showAll(gpu, {"ModalDialogLayer", "LoginFlowLayer"});
    // Each layer goes in front of the one before it, so the order of this list is the stacking
    // order and "LightsOutLayer" ends on top.
    for (const char* name : {"ModalDialogLayer", "spotlights", "TutorialDialogLayer", "LoginFlowLayer", "LightsOutLayer"})
        gpu.moveLayerToFront(rt::Value(name));
}

void Game::takeScreenshot() {
    if (!display)
        return;
    if (auto shot = display->getScreenShot(rt::Value::null(), rt::Value::null()))
        screenshots.push_back(shot);
}

// ---- delayed calls ---------------------------------------------------------------------

void Game::queueFunc(std::function<void(const std::vector<rt::Value>&)> func, std::vector<rt::Value> params,
                     double delaySeconds, const rt::Value& options) {
    // A missing requiredMode becomes -1, which updateFuncQueue reads as any mode. Mode 0 is a real
    // requirement, since the test there is for 0 and above.
    const int32_t requiredMode = engine::Utils::getObjectVal(options, "requiredMode", rt::Value(-1)).toInt32();
    const bool noModals = engine::Utils::getObjectVal(options, "noModals", rt::Value(false)).toBoolean();
    // The queue lives in the instance, so without one the call is dropped and never runs.
    if (!s_GameInstance)
        return;
    QueuedFuncVO call;
    call.func = std::move(func);
    call.params = std::move(params);
    call.timeout = managers::TimeManager::setTimerInSecs(delaySeconds);
    call.requiredMode = requiredMode;
    call.noModals = noModals;
    s_GameInstance->funcQueue.push_back(std::move(call));
}

void Game::updateFuncQueue() {
    // The length is read again each time: a call may queue another, which
    // then runs in this pass once due.
    for (size_t i = 0; i < funcQueue.size();) {
        const QueuedFuncVO& entry = funcQueue[i];
        // An entry held back keeps its place, and its timer is not restarted. A call due after 2
        // seconds that needs PLAY, with PLAY reached after 10, runs in the first pass after that.
        const bool heldBack = (entry.requiredMode >= 0 && entry.requiredMode != s_Mode) ||
                              (entry.noModals && GameServices::get().hasModalDialog());
        if (heldBack || !managers::TimeManager::timerExpired(entry.timeout)) {
            ++i;
            continue;
        }
        // Moved out and erased before it runs, because the call may queue another and the vector
        // may then reallocate, leaving a reference into it dangling. The index stays put, since
        // the next entry has slid into this place.
        QueuedFuncVO call = std::move(funcQueue[i]);
        funcQueue.erase(funcQueue.begin() + static_cast<std::ptrdiff_t>(i));
        if (call.func)
            call.func(call.params);
    }
}

} // namespace game
