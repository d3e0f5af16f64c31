// The curtain over screen changes and the keyed waits behind the please-wait
// dialog. Both step on the native stage's "enterFrame".
#include "engine/app/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/session/Debug.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Shape.h"
#include "rt/events/Event.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <utility>

namespace game::hud {

namespace {

constexpr const char* kTransitionsLog = "HudManager";
constexpr const char* kEnterFrame = "enterFrame";

struct TransitionState {
    std::shared_ptr<rt::Shape> curtain;
    // The stage the curtain and the frame listeners are on.
    rt::NativeStage* stage = nullptr;
    std::vector<std::pair<std::string, int32_t>> curtainKeys;
    std::vector<std::function<void()>> heldFunctions;
    std::vector<std::pair<std::string, int32_t>> loadingIds;
    std::shared_ptr<dialog::CourtesyLoadingDialog> loadingDialog;
    // True while updateLoadingDialog is registered on the stage, so several waits ending in one
    // frame add the listener once.
    bool loadingCloseListening = false;
    // When the current hold began (curtain keys, waits), and whether it was reported.
    double curtainHeldSince = -1;
    bool curtainReported = false;
    double loadingHeldSince = -1;
    bool loadingReported = false;
};

// Never destroyed: at exit the stage it points to and the dialog it holds may
// be gone already, and their clean-up reaches into other managers' statics.
TransitionState& transitions() {
    static TransitionState& state = *new TransitionState;
    return state;
}

std::vector<std::pair<std::string, int32_t>>::iterator findKey(std::vector<std::pair<std::string, int32_t>>& keys,
                                                                std::string_view key) {
    return std::find_if(keys.begin(), keys.end(), [&](const auto& entry) { return entry.first == key; });
}

std::string keyList(const std::vector<std::pair<std::string, int32_t>>& keys) {
    std::string text;
    for (const auto& [key, count] : keys)
        text += (text.empty() ? "" : ", ") + key;
    return text;
}

// Call after every change to a key list. The clock starts when the list goes from empty to held
// and is not restarted by later keys: with A held at 0 s, B at 20 s and A released at 25 s, the
// hold still counts from 0 s. An empty list sets -1 and allows a new report.
void noteHold(const std::vector<std::pair<std::string, int32_t>>& keys, double& since, bool& reported) {
    if (keys.empty()) {
        since = -1;
        reported = false;
    } else if (since < 0) {
        since = rt::clock().milliseconds();
    }
}

} // namespace

// ---- curtain -------------------------------------------------------------------------------------

const std::vector<std::pair<std::string, int32_t>>& HudManager::curtainKeys() {
    return transitions().curtainKeys;
}

// True from addCurtain until the curtain leaves the stage, also while its opacity is still 0; it
// is not a test for kCurtainStateUp, which is the rising phase.
bool HudManager::isCurtainUp() {
    const auto& curtain = transitions().curtain;
    return curtain && curtain->parent();
}

std::optional<double> HudManager::curtainOpacity() {
    if (!isCurtainUp())
        return std::nullopt;
    return transitions().curtain->alpha();
}

void HudManager::onTransitionHudElements(std::function<void()> function, std::optional<std::string> key) {
    auto& state = transitions();
    addCurtain();
    state.heldFunctions.push_back(std::move(function));
    // Only a missing key gets the default; an empty string that was passed in is held under that
    // empty name and needs its own unlock.
    const std::string held = key ? *key : std::string(kCurtainKeyCurtainsDown);
    auto found = findKey(state.curtainKeys, held);
    if (found == state.curtainKeys.end()) {
        state.curtainKeys.emplace_back(held, 0);
        // The append may have moved the storage, so the iterator is taken again before the count
        // is raised.
        found = std::prev(state.curtainKeys.end());
    }
    ++found->second;
    noteHold(state.curtainKeys, state.curtainHeldSince, state.curtainReported);
    // Reached just when the curtain was already on the stage, since a fresh addCurtain leaves the
    // state at down. The fade resumes near its end: timer 3 gives opacity 0.75, 4 gives 1, and 5
    // runs the held functions.
    if (s_CurtainState > kCurtainStateDown) {
        s_CurtainState = kCurtainStateDown;
        s_CurtainTimer = 3;
    }
}

bool HudManager::addCurtain() {
    auto& state = transitions();
    rt::NativeStage* stage = Globals::nativeStage;
    if (!state.curtain) {
        state.curtain = rt::Shape::create();
        state.curtain->setName("The Curtain");
        state.curtain->graphics().beginFill(0x000000, 1);
        state.curtain->graphics().drawRect(0, 0, stage ? stage->stageWidth() : 1024, stage ? stage->stageHeight() : 768);
        state.curtain->graphics().endFill();
    }
    // A curtain already on the stage keeps its listener and its input block; both are undone once,
    // in cleanupCurtainCall, so they must not be added per request.
    if (state.curtain->parent())
        return false;
    state.curtain->setAlpha(1);
    // Remembered so that the clean-up takes the listener off the stage it was added to, even if
    // Globals::nativeStage has changed since.
    state.stage = stage;
    if (stage) {
        stage->addChild(state.curtain);
        stage->addEventListener(kEnterFrame, rt::EventListener(&HudManager::curtainStateMachine));
    }
    managers::InputManager::blockAllInput();
    s_CurtainTimer = 0;
    s_CurtainState = kCurtainStateDown;
    return true;
}

// The step runs before the timer is raised, so a step that sets the timer to 0 hands 1 to the next
// phase.
void HudManager::curtainStateMachine(rt::Event&) {
    switch (s_CurtainState) {
    case kCurtainStateUp:
        curtainsUp();
        break;
    case kCurtainStatePlaces:
        places();
        break;
    case kCurtainStateDown:
        curtainsDown();
        break;
    default:
        break;
    }
    ++s_CurtainTimer;
    checkHeldTooLong();
}

// With speed 4, a fresh curtain shows 0, 0.25, 0.5, 0.75 and 1 for timers 0 to 4; the functions
// run at timer 5, one frame after full opacity was set.
void HudManager::curtainsDown() {
    if (s_CurtainTimer < kCurtainSpeed + 1)
        transitions().curtain->setAlpha(s_CurtainTimer * (1.0 / kCurtainSpeed));
    else
        advanceToPlaces();
}

void HudManager::advanceToPlaces() {
    auto& state = transitions();
    state.curtain->setAlpha(1);
    // Set before the held functions run: one that asks for another transition must find a state
    // above down, so that its request sends the curtain back through the down phase.
    s_CurtainState = kCurtainStatePlaces;
    s_CurtainTimer = 0;
    // The default key has no unlock of its own to wait for. Its whole entry goes, whatever its
    // count, while named keys stay until unlockTransitionHudElements releases them.
    if (auto found = findKey(state.curtainKeys, kCurtainKeyCurtainsDown); found != state.curtainKeys.end())
        state.curtainKeys.erase(found);
    noteHold(state.curtainKeys, state.curtainHeldSince, state.curtainReported);
    // Functions queued by a held function run in this same loop.
    while (!state.heldFunctions.empty()) {
        // Moved out and erased before the call, because the function may queue another one and so
        // reallocate the vector it was stored in.
        std::function<void()> function = std::move(state.heldFunctions.front());
        state.heldFunctions.erase(state.heldFunctions.begin());
        if (function)
            function();
    }
}

// Polled each frame while the curtain is opaque; it starts to rise on the first frame that finds
// no key held. An unlock therefore never raises the curtain by itself.
void HudManager::places() {
    if (!transitions().curtainKeys.empty())
        return;
    s_CurtainState = kCurtainStateUp;
    s_CurtainTimer = 0;
}

// The first call after places() sees timer 1, so the opacity goes 0.75, 0.5, 0.25, 0 and the
// clean-up follows at timer 5.
void HudManager::curtainsUp() {
    if (s_CurtainTimer < kCurtainSpeed + 1) {
        transitions().curtain->setAlpha((kCurtainSpeed - s_CurtainTimer) * (1.0 / kCurtainSpeed));
    } else {
        // State and timer are written before the clean-up, whose finish event may start a new
        // transition; written afterwards, they would overwrite that transition's down state.
        s_CurtainState = kCurtainStatePlaces;
        s_CurtainTimer = 0;
        cleanupCurtainCall();
    }
}

void HudManager::cleanupCurtainCall() {
    auto& state = transitions();
    if (!state.curtain)
        return;
    // Only the stage lets go of the shape; the state keeps it, already drawn, for the next
    // transition.
    if (auto* parent = state.curtain->parent())
        parent->removeChild(state.curtain.get());
    managers::InputManager::unblockAllInput();
    rt::NativeStage* stage = state.stage ? state.stage : Globals::nativeStage;
    if (stage) {
        // The listener goes before the event is sent. A handler that starts a new transition
        // registers it again, and a later removal would stop that new curtain.
        stage->removeEventListener(kEnterFrame, rt::EventListener(&HudManager::curtainStateMachine));
        HudEvent finished(std::string(kFinishHudTransition), rt::Value::null(), false, false);
        stage->dispatchEvent(finished);
    }
    state.stage = nullptr;
}

void HudManager::unlockTransitionHudElements(std::string_view key) {
    auto& state = transitions();
    auto found = findKey(state.curtainKeys, key);
    if (found == state.curtainKeys.end())
        return;
    // Each request under a key needs its own unlock: two requests with the same key hold the
    // curtain until the second one. Unknown keys are ignored.
    if (--found->second <= 0)
        state.curtainKeys.erase(found);
    noteHold(state.curtainKeys, state.curtainHeldSince, state.curtainReported);
}

// ---- waits ---------------------------------------------------------------------------------------

const std::shared_ptr<dialog::CourtesyLoadingDialog>& HudManager::loadingDialog() {
    return transitions().loadingDialog;
}

std::string HudManager::loadingSummary() {
    std::string summary;
    for (const auto& [key, count] : transitions().loadingIds)
        summary += key + "(x" + std::to_string(count) + ") ";
    return summary;
}

void HudManager::createLoadingDialog() {
    auto& state = transitions();
    if (!state.loadingDialog)
        state.loadingDialog = HudCreationManager::courtesyLoadingDialog();
}

void HudManager::startLoading(std::string_view key, bool stacking) {
    auto& state = transitions();
    createLoadingDialog();
    auto found = findKey(state.loadingIds, key);
    if (found == state.loadingIds.end()) {
        state.loadingIds.emplace_back(std::string(key), 0);
        found = std::prev(state.loadingIds.end());
    }
    // Without stacking, a repeated start leaves the count at 1, so one doneLoading ends it. With
    // stacking, a second start makes it 2 and two calls are needed.
    if (stacking || found->second == 0)
        ++found->second;
    noteHold(state.loadingIds, state.loadingHeldSince, state.loadingReported);
    Debug::log("startLoading(" + std::string(key) + ") -> '" + loadingSummary() + "'", 0);
}

void HudManager::doneLoading(std::string_view key) {
    auto& state = transitions();
    auto found = findKey(state.loadingIds, key);
    if (found == state.loadingIds.end())
        return;
    if (--found->second <= 0)
        state.loadingIds.erase(found);
    noteHold(state.loadingIds, state.loadingHeldSince, state.loadingReported);
    Debug::log("doneLoading(" + std::string(key) + ") -> '" + loadingSummary() + "'", 0);
    // The close waits for the next frame, so a wait that begins right after this one ends keeps
    // the same dialog instead of closing and reopening it.
    if (state.loadingIds.empty() && Globals::nativeStage && !state.loadingCloseListening) {
        Globals::nativeStage->addEventListener(kEnterFrame, rt::EventListener(&HudManager::updateLoadingDialog));
        state.loadingCloseListening = true;
    }
}

// Runs once per registration: it removes itself and clears the flag so that a later doneLoading
// can register it again. The list is checked anew because a wait may have started since the close
// was scheduled.
void HudManager::updateLoadingDialog(rt::Event&) {
    auto& state = transitions();
    if (Globals::nativeStage)
        Globals::nativeStage->removeEventListener(kEnterFrame, rt::EventListener(&HudManager::updateLoadingDialog));
    state.loadingCloseListening = false;
    if (state.loadingIds.empty())
        closeLoadingDialog();
}

void HudManager::closeLoadingDialog() {
    // The stored pointer is emptied before close() runs, so code reached from there finds no
    // current dialog, while the local reference keeps the object alive through the call.
    auto dialog = std::move(transitions().loadingDialog);
    transitions().loadingDialog = nullptr;
    if (dialog)
        dialog->close();
}

// Drops every wait whatever its count, but closes through the same next-frame check as
// doneLoading; a startLoading before that frame keeps the dialog open.
void HudManager::doneLoadingHard() {
    auto& state = transitions();
    state.loadingIds.clear();
    noteHold(state.loadingIds, state.loadingHeldSince, state.loadingReported);
    if (Globals::nativeStage && !state.loadingCloseListening) {
        Globals::nativeStage->addEventListener(kEnterFrame, rt::EventListener(&HudManager::updateLoadingDialog));
        state.loadingCloseListening = true;
    }
}

void HudManager::resetLoading() {
    auto& state = transitions();
    state.loadingIds.clear();
    noteHold(state.loadingIds, state.loadingHeldSince, state.loadingReported);
    Debug::log("HudManager.resetLoading()", 0);
    // A next-frame close that is still registered does no harm: it finds no dialog, or a newly
    // started wait, and just removes itself.
    closeLoadingDialog();
}

// ---- holds too long ------------------------------------------------------------------------------

void HudManager::checkHeldTooLong() {
    auto& state = transitions();
    const double now = rt::clock().milliseconds();
    if (!state.curtainReported && state.curtainHeldSince >= 0 && now - state.curtainHeldSince > kHeldTooLongMs) {
        state.curtainReported = true;
        rt::Log::error(kTransitionsLog, "HudManager: the curtain is held past 30 s by " + keyList(state.curtainKeys));
    }
    if (!state.loadingReported && state.loadingHeldSince >= 0 && now - state.loadingHeldSince > kHeldTooLongMs) {
        state.loadingReported = true;
        rt::Log::error(kTransitionsLog, "HudManager: waits held past 30 s: " + keyList(state.loadingIds));
    }
}

void HudManager::resetTransitions() {
    auto& state = transitions();
    if (state.curtain && state.curtain->parent())
        state.curtain->parent()->removeChild(state.curtain.get());
    // Both stages are visited because the curtain's listener sits on the remembered stage and the
    // dialog's on the global one. This must come before the state is replaced, which forgets the
    // remembered stage.
    for (rt::NativeStage* stage : {state.stage, Globals::nativeStage}) {
        if (!stage)
            continue;
        stage->removeEventListener(kEnterFrame, rt::EventListener(&HudManager::curtainStateMachine));
        stage->removeEventListener(kEnterFrame, rt::EventListener(&HudManager::updateLoadingDialog));
    }
    // Held functions are dropped without being run, and the dialog reference is released without a
    // call to close().
    state = TransitionState();
    s_CurtainState = 0;
    s_CurtainTimer = 0;
}

} // namespace game::hud
