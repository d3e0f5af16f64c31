#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class Shape;
} // namespace rt

namespace game::hud {

class HudElement;
struct HudArtRow;
namespace dialog {
class CourtesyLoadingDialog;
}

// The HUD's conversion walk (art display trees into element trees, by the
// art-name table) and its redraw queue: element code never draws at once;
// updateDisplay queues, and update() draws the queue once a frame, parents
// before children, each element once. All state is static.
class HudManager {
public:
    using ElementPtr = std::shared_ptr<HudElement>;
    using ElementList = std::vector<ElementPtr>;

    HudManager() = delete;

    // Start-up, once the game exists: the two neighbours through HudServices.
    static void init();

    // ---- the walk ----
    // Converts the container's children (in index order) into elements below
    // `parent`, appending them to `list` (a local list when null), then
    // attaches them to the parent. A null container does nothing.
    static void searchChildren(rt::DisplayObjectContainer* container, HudElement* parent, ElementList* list);
    // Converts one display object (or what lies below it when the table does
    // not know it), attaches the result to the parent and, with `start`, runs
    // each new element's three start steps.
    static void checkDisplay(const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent,
                             bool start);

    // ---- the redraw queue ----
    static void addToUpdateList(HudElement& element);
    // The update pass; a call from inside a redraw does nothing.
    static void update();
    static bool isUpdating() { return s_IsUpdating; }
    static std::size_t queuedCount();

    // ---- the curtain (screen changes behind a fading black cover) ----
    static constexpr int32_t kCurtainStateDown = 0;
    static constexpr int32_t kCurtainStatePlaces = 1;
    static constexpr int32_t kCurtainStateUp = 3;
    static constexpr int32_t kCurtainSpeed = 4;
    static constexpr int32_t kCurtainPlacesSpeed = 1;
    static constexpr std::string_view kCurtainKeyCurtainsDown = "__curtainsDown__";
    static constexpr std::string_view kFinishHudTransition = "FinishHudTransition";
    // A key or wait held longer than this is reported once (nothing is released).
    static constexpr double kHeldTooLongMs = 30000;

    // Runs `function` once the curtain is opaque (never inside this call);
    // `key` (none: the default key) holds the curtain until unlocked. Input is
    // blocked while the curtain is on the stage; "FinishHudTransition" is
    // dispatched on the native stage when it has risen.
    static void onTransitionHudElements(std::function<void()> function,
                                        std::optional<std::string> key = std::nullopt);
    static void unlockTransitionHudElements(std::string_view key);
    static void cleanupCurtainCall();
    static bool isCurtainUp();
    static int32_t curtainState() { return s_CurtainState; }
    // The curtain's opacity, or nullopt when it is not on the stage.
    static std::optional<double> curtainOpacity();
    // The held keys with their counts, in the order they were first held.
    static const std::vector<std::pair<std::string, int32_t>>& curtainKeys();

    // ---- waits (the please-wait dialog) ----
    // Starts a wait (with `stacking`, adds one more hold) and shows the dialog.
    static void startLoading(std::string_view key, bool stacking = false);
    // Ends one hold; the dialog closes on the next frame when nothing is outstanding.
    static void doneLoading(std::string_view key);
    static void doneLoadingHard();
    // Forgets every wait and closes the dialog at once.
    static void resetLoading();
    static const std::shared_ptr<dialog::CourtesyLoadingDialog>& loadingDialog();
    // "key(xN) " per outstanding wait, in the order they started.
    static std::string loadingSummary();

    // Empties the queue, the curtain and the waits (tests).
    static void reset();

private:
    static ElementList& convertDisplay(const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent,
                                       ElementList& list);
    static void updateElement(HudElement& element);
    static void unqueue(HudElement& element);

    static bool addCurtain();
    static void curtainStateMachine(rt::Event& event);
    static void curtainsDown();
    static void places();
    static void curtainsUp();
    static void advanceToPlaces();
    static void createLoadingDialog();
    static void updateLoadingDialog(rt::Event& event);
    static void closeLoadingDialog();
    static void checkHeldTooLong();
    static void resetTransitions();

    static inline bool s_IsUpdating = false;
    static inline int32_t s_CurtainState = 0;
    static inline int32_t s_CurtainTimer = 0;
};

} // namespace game::hud
