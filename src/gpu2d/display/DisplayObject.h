#pragma once

#include "gpu2d/Forward.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gpu2d::display {

// Base of every node of the GPU display tree: placement (position, pivot,
// scale, skew, rotation), alpha, visibility, touchability, blend mode, name
// and filter, the link to the parent, and a lazily rebuilt transformation
// matrix. Subclasses supply getBounds and render.
//
// Nodes are owned by std::shared_ptr (their parent holds them); the parent
// link is a plain pointer that the container sets and clears.
//
// The placement and appearance properties are registered with the class
// registry, so tweens (and anything else) reach them by name.
class DisplayObject : public events::EventDispatcher {
    RT_DECLARE_CLASS(DisplayObject)

public:
    static constexpr double TWO_PI = 6.283185307179586;

    ~DisplayObject() override;

    // Releases the filter and every listener; the object stays attached.
    virtual void dispose();
    void removeFromParent(bool dispose = false);

    // The matrix from local coordinates to those of targetSpace (null: the
    // space containing base(), so base's own placement applies too). Throws
    // rt::ArgumentError "Object not connected to target" across trees.
    rt::Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Axis-aligned bounds in targetSpace (null as above).
    virtual rt::Rectangle getBounds(const DisplayObject* targetSpace) const;
    // This object when its own bounds contain the point (left and top edges
    // inside, right and bottom outside); for touches only when visible and touchable.
    virtual DisplayObject* hitTest(const rt::Point& localPoint, bool forTouch = false);
    rt::Point localToGlobal(const rt::Point& localPoint) const;
    rt::Point globalToLocal(const rt::Point& globalPoint) const;
    // Draws through the render state; parentAlpha is the product of the ancestors' alphas.
    virtual void render(core::RenderSupport& support, double parentAlpha);
    bool hasVisibleArea() const;
    // Moves the pivot to "left"/"center"/"right" and "top"/"center"/"bottom"
    // of the own bounds; other words throw rt::ArgumentError.
    void alignPivot(std::string_view hAlign = "center", std::string_view vAlign = "center");

    // Called by containers only. Refuses the object itself and its descendants.
    void setParent(DisplayObjectContainer* value);

    static double normalizeAngle(double angle);
    static bool isEquivalent(double a, double b, double epsilon = 0.0001);

    // ---- events ----
    events::EventListener addEventListener(std::string_view type, events::EventListener listener) override;
    void removeEventListener(std::string_view type, const events::EventListener& listener) override;
    void removeEventListeners(std::optional<std::string_view> type = std::nullopt) override;
    void dispatchEvent(events::Event& event) override;

    // ---- placement ----
    // The cached local-to-parent matrix (rebuilt on read after a change).
    const rt::Matrix& transformationMatrix() const;
    virtual void setTransformationMatrix(const rt::Matrix& matrix);

    bool useHandCursor() const { return mUseHandCursor; }
    // True: the system cursor becomes the pointing hand while a touch or the
    // hovering mouse is on the object, and the default one when it leaves.
    void setUseHandCursor(bool value);

    // Bounds in the parent's space.
    rt::Rectangle bounds() const;

    virtual double width() const;
    virtual void setWidth(double value);
    virtual double height() const;
    virtual void setHeight(double value);
    double x() const { return mX; }
    virtual void setX(double value);
    double y() const { return mY; }
    virtual void setY(double value);
    double pivotX() const { return mPivotX; }
    void setPivotX(double value);
    double pivotY() const { return mPivotY; }
    void setPivotY(double value);
    virtual double scaleX() const { return mScaleX; }
    virtual void setScaleX(double value);
    virtual double scaleY() const { return mScaleY; }
    virtual void setScaleY(double value);
    double skewX() const { return mSkewX; }
    virtual void setSkewX(double value);
    double skewY() const { return mSkewY; }
    virtual void setSkewY(double value);
    double rotation() const { return mRotation; }
    virtual void setRotation(double value);
    double alpha() const { return mAlpha; }
    virtual void setAlpha(double value);
    virtual bool visible() const { return mVisible; }
    void setVisible(bool value) { mVisible = value; }
    virtual bool touchable() const { return mTouchable; }
    void setTouchable(bool value) { mTouchable = value; }
    const std::string& blendMode() const { return mBlendMode; }
    void setBlendMode(std::string value) { mBlendMode = std::move(value); }
    const std::string& name() const { return mName; }
    void setName(std::string value) { mName = std::move(value); }
    const std::shared_ptr<filters::FragmentFilter>& filter() const { return mFilter; }
    // Does not dispose the filter it replaces.
    virtual void setFilter(std::shared_ptr<filters::FragmentFilter> value) { mFilter = std::move(value); }

    // ---- tree ----
    DisplayObjectContainer* parent() const { return mParent; }
    // The topmost ancestor (the object itself without a parent).
    DisplayObject* base() const;
    // The ancestor (or this object) directly under the stage; null off stage.
    DisplayObject* root() const;
    Stage* stage() const;

    // ---- owner tag ----
    // A non-owning pointer the layer above keeps on a display object (the
    // object it stands for), so finding that object needs no lookup; null
    // unless set. Whoever sets it clears it before its object goes.
    void* ownerTag() const { return mOwnerTag; }
    void setOwnerTag(void* value) { mOwnerTag = value; }
    // A hint to start reading the tag now (walks over many children ask a
    // few ahead of the one they read).
    void prefetchOwnerTag() const { __builtin_prefetch(&mOwnerTag); }

protected:
    // Abstract: only subclasses construct.
    DisplayObject();

private:
    void addEnterFrameListenerToStage();
    void removeEnterFrameListenerFromStage();
    void onAddedToStage(events::Event& event);
    void onRemovedFromStage(events::Event& event);
    void onTouch(events::Event& event);

    // The tree walks (parent chains, adding and removing children) and the
    // walks over many children that read the owner tag touch these two
    // first: side by side at the front, next to the listeners they check,
    // they share a cache line with them.
    DisplayObjectContainer* mParent = nullptr;
    void* mOwnerTag = nullptr;
    double mX = 0;
    double mY = 0;
    double mPivotX = 0;
    double mPivotY = 0;
    double mScaleX = 1;
    double mScaleY = 1;
    double mSkewX = 0;
    double mSkewY = 0;
    double mRotation = 0;
    double mAlpha = 1;
    bool mVisible = true;
    bool mTouchable = true;
    std::string mBlendMode = "auto";
    std::string mName;
    bool mUseHandCursor = false;
    mutable rt::Matrix mTransformationMatrix;
    mutable bool mOrientationChanged = false;
    std::shared_ptr<filters::FragmentFilter> mFilter;
};

} // namespace gpu2d::display
