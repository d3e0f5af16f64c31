#pragma once

#include "engine/objects/GameObj.h"
#include "rt/geom/Point.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::display {
class DisplayObject;
}

namespace engine {

// One pointer event as the playfield's input handler sees it: "mouseDown",
// "mouseMove", "mouseUp", "click" or "long press", at a native-stage point.
struct PlayfieldInputEvent {
    std::string type;
    double stageX = 0;
    double stageY = 0;
};

// A game object carried as a value (callback arguments, options).
class PlayfieldObjRef : public rt::Object {
public:
    explicit PlayfieldObjRef(GameObjPtr object) : obj(std::move(object)) {}
    static rt::Value wrap(const GameObjPtr& object) {
        return object ? rt::Value(std::make_shared<PlayfieldObjRef>(object)) : rt::Value::null();
    }
    // The object a value carries, or null.
    static GameObjPtr unwrap(const rt::Value& value);
    GameObjPtr obj;
};

// What the input dispatcher knows about the gesture under way.
struct PlayfieldInputState {
    bool dragging = false;
    rt::Point dragLastDelta;
    rt::Point clickPoint;
    bool playfieldClicked = false;
    // The display object the event targets (null: the bare native stage).
    gpu2d::display::DisplayObject* mouseTarget = nullptr;
    GameObjPtr playfieldTarget;
    GameObjPtr dragObject;
};

// The least input dispatcher the playfield needs until the UI layer brings
// its own: handlers in falling priority, native-stage pointer events turned
// into press, move, release, tap and long press, the wheel and the pinch.
// Static state; reset() for tests.
class PlayfieldInputManager {
public:
    static constexpr int32_t STATUS_ERROR = -1;
    static constexpr int32_t STATUS_OK = 0;
    static constexpr int32_t STOP_PROPAGATION = 1;
    static constexpr int32_t STATUS_UNHANDLED = 2;
    static constexpr double kLongPressMs = 875;
    // A press that moved this share of the stage height is no tap.
    static constexpr double kClickMoveShare = 0.05;

    using Handler = std::function<int32_t(const PlayfieldInputEvent&)>;

    // A new handler goes before those of equal priority; one added while an
    // event is processed joins after that event.
    // owner: who may remove it with removeHandler (null: nobody).
    static void registerHandler(Handler handler, std::string_view name, int32_t priority,
                                const void* owner = nullptr);
    static void removeHandler(const void* owner);
    static int32_t processEvent(const PlayfieldInputEvent& event);
    static PlayfieldInputState& state();
    static std::vector<std::string> handlerNames();

    // Native-stage pointer events (onBareStage: not on a HUD element).
    static void mouseDown(double x, double y, bool onBareStage = true);
    static void mouseMove(double x, double y);
    static void mouseUp(double x, double y);
    static void mouseWheel(double delta);
    static void pinch(double scaleX, double scaleY, const rt::Point& centre);
    // Sends the long press when its time has come (each frame).
    static void update();
    static void reset();
};

} // namespace engine
