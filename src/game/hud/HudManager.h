#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
} // namespace rt

namespace game::hud {

class HudElement;
struct HudArtRow;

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

    // Empties the queue (tests).
    static void reset();

private:
    static ElementList& convertDisplay(const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent,
                                       ElementList& list);
    static void updateElement(HudElement& element);

    static inline bool s_IsUpdating = false;
};

} // namespace game::hud
