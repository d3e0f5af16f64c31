#pragma once

#include "managers/ui/vo/InputHandlerVO.h"
#include "rt/events/Delegate.h"
#include "rt/geom/Point.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class DisplayObject;
class Event;
class MouseEvent;
} // namespace rt
namespace gpu2d::display {
class DisplayObject;
}
namespace gpu2d::events {
class Event;
}
namespace engine {
class GameObj;
}

namespace managers {

// The single road of the player's pointer, gesture and key input to the
// world behind the HUD. What reaches the native stage (HUD art that does not
// stop its events, or the bare stage) becomes an engine::MouseEvent and runs
// through the handler chain (game session, playfield, tile markers, expansion
// flag); double clicks and long presses are game::CustomEvents; keys come as
// the world stage's KeyboardEvents. Beside the chain: a registry of listeners
// on world display objects (held weakly), a filter restricting input to
// chosen objects, the playfield object under the pointer, the drag state the
// playfield pans by, world and total input blocks, and the time of the last
// input for the idleness check. All static; reset() for tests.
class InputManager {
public:
    using HandlerFunction = vo::InputHandlerVO::Function;
    // A listener of the registry: the event, then the "params" given at registration.
    using ListenerFunction = rt::Delegate<void(gpu2d::events::Event&, const std::vector<rt::Value>&)>;

    static constexpr int32_t STATUS_ERROR = -1;
    static constexpr int32_t STATUS_OK = 0;
    static constexpr int32_t STOP_PROPAGATION = 1;
    static constexpr int32_t STATUS_UNHANDLED = 2;
    static constexpr const char* DOUBLE_CLICK = "double click";
    static constexpr const char* LONG_PRESS = "long press";
    static constexpr const char* kRemoveDuringPassError =
        "Trying to remove event listener in input manager while processing an event";

    InputManager() = delete;

    // ---- start-up ----
    // Subscribes the entry points on the native and world stages and stamps
    // the last-input time. `stage` is not used.
    static void init(const void* stage = nullptr);
    static void uninit(const void* stage = nullptr);
    // Back to the state at process start, with every subscription taken off (tests).
    static void reset();

    // ---- handler chain ----
    static void registerHandler(HandlerFunction func, std::string_view name, int32_t priority = 0);
    static void removeHandler(const HandlerFunction& func);
    // One pass of the chain over the event; stops a wrapped native event afterwards.
    static void processEvent(gpu2d::events::Event& e);
    static bool isProcessingEvent() { return s_IsProcessingEvent; }

    // ---- listener registry ----
    // `options` may carry "params" (an array): extra arguments after the event.
    static void addEventListener(const std::shared_ptr<gpu2d::display::DisplayObject>& target,
                                 std::string_view eventType, ListenerFunction eventFunction, int32_t priority = 0,
                                 bool skipChecks = false, const rt::Value& options = rt::Value());
    // "" matches every type, a null function every function.
    static void removeEventListener(const gpu2d::display::DisplayObject* target, std::string_view eventType = "",
                                    const ListenerFunction& eventFunction = nullptr);
    static void removeAllListeners(const gpu2d::display::DisplayObject* target, bool recursive = true);
    // A null type or function matches any.
    static bool hasEventListener(const gpu2d::display::DisplayObject* target, const char* eventType = nullptr,
                                 const ListenerFunction& eventFunction = nullptr);
    static bool hasEventListener(const gpu2d::display::DisplayObject* target, std::string_view eventType,
                                 const ListenerFunction& eventFunction = nullptr);
    // The listeners still due for `e` on its target do not run.
    static void stopPropagation(const gpu2d::events::Event& e);
    // Targets with listeners (tests).
    static size_t listenerTargetCount();

    // ---- specific targets ----
    static void setSpecificTargets(const std::vector<std::shared_ptr<gpu2d::display::DisplayObject>>& targets);
    static void clearSpecificTargets();
    static bool specificTarget() { return s_SpecificTarget; }

    // ---- pointer ----
    static void calcMouseTarget(const rt::MouseEvent* e);
    static void onDown(rt::Event& e);
    static void onUp(rt::Event& e);
    static void onMove(rt::Event& e);
    static void onOver(rt::Event& e);
    static void onOut(rt::Event& e);
    static void onClick(rt::Event& e);
    static void onDoubleClick();
    static void setPlayfieldTarget(const std::shared_ptr<engine::GameObj>& newTarget, const rt::MouseEvent* e);
    static void rightClick();

    // ---- keys ----
    // World keys reach the handler chain unless a HUD text field has the focus.
    static void onKeyDown(gpu2d::events::Event& e);
    static void onKeyUp(gpu2d::events::Event& e);
    static constexpr uint32_t kKeyCodeEscape = 27;
    static constexpr uint32_t kKeyCodeBack = 16777238;
    // The campaign map's game mode, which the back key leaves for the home world.
    static constexpr int32_t kGameModeCampaignMap = 18;
    // The back key's chain: chat window, active dialog, tile selection,
    // selected tile, placement, replay, then the quit question in the modes
    // that allow it (DialogServices reaches the game).
    static void handleAndroidBackButton();

    // ---- injected input (tools, tests) ----
    // A player's tap at a native stage point: a press and a release there,
    // meeting every listener a real one meets (the blocks, the dialog layer,
    // the curtain, the HUD's buttons, then this chain). False without a stage.
    static bool tapAt(const rt::Point& stagePoint);

    // ---- blocking ----
    static void blockAllInput();
    static void unblockAllInput();
    // Requests are held weakly: one whose holder dies stops counting.
    static void blockAllGpu2DInput(const std::shared_ptr<const void>& blockRequest);
    static void unblockAllGpu2DInput(const std::shared_ptr<const void>& unblockRequest);
    static void resetInput();
    static bool installNativeStageReset();
    static bool removeNativeStageReset();
    static int32_t blockedInputCount();
    static bool isTotalBlockOn() { return s_TotalBlock; }
    static int32_t nativeStageResetCount() { return s_NativeStageResetStack; }

    // ---- last input ----
    static uint32_t getLastEventTime() { return s_LastEventTime; }
    static void setLastEventTime(int32_t value);
    static void resetLastEventTime();
    static void resetLastEventTimeMouseEvent(rt::Event& e);

    // ---- state read by the game session and the playfield ----
    static inline bool suppressClick = false;
    // The native stage for a drag started by a world press, else null.
    static inline const rt::DisplayObject* dragObject = nullptr;
    static inline bool mouseIsDown = false;
    static inline int32_t mouseDownTimeMs = 0;
    static inline bool dragging = false;
    static inline double dragStartTime = std::numeric_limits<double>::quiet_NaN();
    static inline double dragLastTime = std::numeric_limits<double>::quiet_NaN();
    static inline rt::Point dragStartPosition;
    static inline rt::Point dragLastPosition;
    static inline rt::Point dragLastDelta;
    static inline rt::Point dragTotalDelta;
    static inline double dragDistanceMaxLength = 0;
    static inline uint32_t s_LastClickTime = 0;
    static inline rt::Point clickPoint;
    static inline std::weak_ptr<gpu2d::display::DisplayObject> mouseTarget;
    static inline bool playfieldClicked = false;
    static inline bool androidQuitConfirmActive = false;
    static inline std::shared_ptr<engine::GameObj> playfieldTarget;
    static inline uint32_t s_LastEventTime = 0;

private:
    static void addHandlersInWaiting();
    static void checkFunction(gpu2d::events::Event& e);
    static bool isSpecificTarget(const gpu2d::display::DisplayObject* target, bool searchChildren);
    static void onGestureZoom(rt::Event& e);
    using WorldInputListener = std::pair<const char*, void (*)(rt::Event&)>;
    static const std::array<WorldInputListener, 7>& worldInputListeners();
    static void onClickHud(rt::Event& e);
    static void onPlayfieldTargetLongPress();
    static void startDragging(int32_t startTime, const rt::DisplayObject* object);
    static void updateDragging(double time);
    static void stopDragging();
    static void onMouseBlock(rt::Event& e);
    static void subscribeWorldInput(bool withWheel);
    static void unsubscribeWorldInput();
    static void subscribeKeys();
    static void getEscape(rt::Event& e);
    static void handleAndroidKeys(rt::Event& e);
    static void quitAndroidGame(int32_t results);
    static void sendPointer(rt::Event& e);
    static double worldStageHeight();
    static rt::Point nativePointer();
    static uint32_t now();

    static inline bool s_IsProcessingEvent = false;
    static inline bool s_SpecificTarget = false;
    static inline bool onMoveCheck = false;
    static inline uint64_t playfieldTargetLongPressTimeout = 0;
    static inline int32_t s_NativeStageResetStack = 0;
    static inline rt::Point s_onGestureZoomAnchorPoint;
    static inline const void* stopPropagationEvent = nullptr;
    static inline std::vector<std::weak_ptr<const void>> s_InputBlockedList;
    static inline bool s_Inited = false;
    static inline bool s_TotalBlock = false;
};

} // namespace managers
