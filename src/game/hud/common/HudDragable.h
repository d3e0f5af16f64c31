#pragma once

#include "game/hud/HudElement.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace rt {
class Event;
}

namespace game::hud {

// Turns the native stage's raw pointer events into presses, clicks, drags,
// quick flicks and drops. Every enabled drag element listens to the whole
// stage and takes a press when it falls inside its click rectangle. The base
// of the scroll lists and of the icons dragged out of them.
//
// Construction order: the constructor sets what a subclass needs before the
// base part; constructed() then runs the element walk and a root's life
// cycle, sets the drag object, runs the most-derived initBehaviour and enable,
// and last the most-derived constructedAfterBase (what a subclass sets after
// its base part; overrides call their base first).
class HudDragable : public HudElement {
    RT_DECLARE_CLASS(HudDragable)
public:
    using PointCallback = std::function<void(double stageX, double stageY)>;

    static constexpr int32_t kDragDirNone = 0;
    static constexpr int32_t kDragDirUp = 1;
    static constexpr int32_t kDragDirDown = 2;
    static constexpr int32_t kDragDirLeft = 3;
    static constexpr int32_t kDragDirRight = 4;
    static constexpr int32_t kMinimumDownTime = 250;
    static constexpr double kFrictionCoefficient = 0.96;

    HudDragable(DisplayPtr display, HudElement* parent);
    ~HudDragable() override;

    bool isEnabled() const { return m_Enabled; }
    virtual void enable();
    virtual void disable();
    // Continues the press in progress as a drag of this element.
    void startDragTransfer();
    void addDragCallback(PointCallback callback) { m_DragCallback = std::move(callback); }
    void addDropCallback(PointCallback callback) { m_DropCallback = std::move(callback); }
    // At most 250 ms since the last accepted press.
    bool isClickTime() const;
    bool isQuickFlick() const;
    // 6 pixels along either axis, or a drag already running.
    bool isLargeDrag() const;

    bool isMouseDown() const { return m_MouseDown; }
    bool isDragging() const { return m_Dragging; }
    int32_t dragDir() const { return m_DragDir; }
    const std::optional<rt::Rectangle>& clickArea() const { return m_ClickAreaRectangle; }
    const std::shared_ptr<rt::DisplayObject>& dragObject() const { return m_DragObject; }

protected:
    void constructed() override;
    void cleanupInternal() override;

    virtual void initBehaviour();
    virtual void constructedAfterBase() {}
    virtual void onMouseDown(rt::Event& event);
    virtual void onMouseMove(rt::Event& event);
    virtual void onMouseUp(rt::Event& event);
    virtual void startMouseDown();
    virtual void checkDragging();
    virtual void handleDragging();
    virtual void handleObjectDragging();
    virtual int32_t posToDir(double dx, double dy) const;
    virtual void moveObject(const rt::Point& delta);
    virtual void startDrag();
    virtual void stopDrag();
    virtual void onClick(rt::Event& event);
    bool movedMinimumDistance(const rt::Point& movement) const;
    virtual void removeDragObject();
    virtual void fireDragCallback();
    virtual void fireDropCallback();
    virtual void createClickRectangle();
    static rt::Point stagePointer();

    bool m_Enabled = false;
    bool m_MouseDown = false;
    bool m_Dragging = false;
    bool m_HasFrictionAfterDrag = false;
    int32_t m_DragDir = kDragDirNone;
    rt::Point m_ClickPosition;
    rt::Point m_InitialObjectPosition;
    rt::Point m_FinalObjectPosition;
    rt::Point m_PreviousPosition;
    rt::Point m_DeltaPosition;
    int32_t m_LastDownEvent = 0;
    std::shared_ptr<rt::DisplayObject> m_DragObject;
    // The root element above this one (its dialog), held weakly: a callback may close it.
    std::weak_ptr<HudElement> m_ParentDialog;
    bool m_HasParentDialog = false;
    PointCallback m_DragCallback;
    PointCallback m_DropCallback;
    std::optional<rt::Rectangle> m_ClickAreaRectangle;

private:
    void onAddedToStage(rt::Event& event);
    bool m_AddedToStageListening = false;
};

} // namespace game::hud
