#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <memory>

namespace game::hud {

// A scroll list whose items can be pulled out sideways: it scrolls across the
// side direction, and a drag that heads in the side direction and passes 12
// pixels to the left of the press becomes a side drag, which stops the
// scrolling and ends with the drop callback at the release point.
class ScrollCollectionDragable : public ScrollCollection {
    RT_DECLARE_CLASS(ScrollCollectionDragable)
public:
    ScrollCollectionDragable(DisplayPtr display, HudElement* parent, int32_t sideDirection);
    ~ScrollCollectionDragable() override;

    bool isSideDragStarted() const { return m_SideDragStarted; }

protected:
    void constructedAfterBase() override;
    void onMouseDown(rt::Event& event) override;
    void checkDragging() override;
    int32_t posToDir(double dx, double dy) const override;
    void startDrag() override;
    void stopDrag() override;

    virtual void setDragTarget(const rt::DisplayObject* target) { m_SideDragTarget = target; }
    virtual void startSideDrag();
    virtual void stopSideDrag() { fireDropCallback(); }

    // The object under the last press on the stage (not owned; compared only).
    const rt::DisplayObject* m_SideDragTarget = nullptr;
    int32_t m_TargetDragDirection = kDragDirNone;
    bool m_SideDragStarted = false;
    int32_t m_InitialMouseX = 0;

private:
    int32_t m_PendingSideDirection = kDragDirNone;
};

} // namespace game::hud
