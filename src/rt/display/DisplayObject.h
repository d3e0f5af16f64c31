#pragma once

#include "rt/events/EventDispatcher.h"
#include "rt/geom/ColorTransform.h"
#include "rt/geom/Matrix.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/geom/Transform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class BitmapFilter;
class DisplayObjectContainer;
class LoaderInfo;
class NativeStage;
class RenderContext;
struct GroupCache;

// An axis-aligned box that grows by points; empty until the first point.
struct BoundsBox {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    bool hasPoints = false;

    void addPoint(double x, double y);
    // The rectangle's corners through the matrix.
    void addRectangle(const Rectangle& rectangle, const Matrix& matrix);
    void addBox(const BoundsBox& other);
    // (0, 0, 0, 0) when empty.
    Rectangle toRectangle() const;
    bool intersects(const BoundsBox& other) const;
};

// The runtime's display object: a node of the native display list with a
// placement (matrix), a colour transform (alpha is its alpha multiplier),
// visibility, filters, a blend mode and an optional mask.
//
// Ownership: a container owns its children (shared_ptr); parent() is a raw
// pointer cleared on removal. Display objects are made through their class's
// create() (or std::make_shared): the tree hands out shared_ptrs to them.
//
// Unnamed objects are called "instanceN", N counting every display object
// made in the process from 1.
//
// Geometry follows the runtime: x and y place the origin; scaleX, scaleY and
// rotation (degrees, -180 to 180) are read back as they were set and
// recomputed from the matrix when the matrix is set; width and height are
// the object's bounds in its parent's space, and setting them rescales.
class DisplayObject : public EventDispatcher {
public:
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // ---- identity and place in the tree ----------------------------------------
    const std::string& name() const { return m_Name; }
    void setName(std::string name);
    DisplayObjectContainer* parent() const { return m_Parent; }
    // The native stage this object is on, or null.
    NativeStage* stage() const;
    // The topmost ancestor below the stage (the object itself when it has no parent).
    DisplayObject* root() const;
    // The topmost ancestor, the stage included.
    DisplayObject* topmostAncestor() const;
    // This object as the shared_ptr that owns it.
    std::shared_ptr<DisplayObject> sharedDisplayObject();
    EventDispatcher* eventParent() const override;

    // What loaded this object (its bytes and content) when a Loader made it; null otherwise.
    const std::shared_ptr<LoaderInfo>& loaderInfo() const { return m_LoaderInfo; }
    void setLoaderInfo(std::shared_ptr<LoaderInfo> loaderInfo) { m_LoaderInfo = std::move(loaderInfo); }

    // ---- placement -----------------------------------------------------------------
    double x() const { return m_Matrix.tx; }
    void setX(double x);
    double y() const { return m_Matrix.ty; }
    void setY(double y);
    double scaleX() const { return m_ScaleX; }
    void setScaleX(double scaleX);
    double scaleY() const { return m_ScaleY; }
    void setScaleY(double scaleY);
    double rotation() const { return m_Rotation; }
    void setRotation(double degrees);
    virtual double width() const;
    virtual void setWidth(double width);
    virtual double height() const;
    virtual void setHeight(double height);
    const Matrix& matrix() const { return m_Matrix; }
    void setMatrix(const Matrix& matrix);
    Transform transform() { return Transform(*this); }
    // From this object's space to the topmost ancestor's (the stage's when on stage).
    Matrix concatenatedMatrix() const;

    // ---- look ------------------------------------------------------------------------
    double alpha() const { return m_ColorTransform.alphaMultiplier; }
    void setAlpha(double alpha);
    bool visible() const { return m_IsVisible; }
    void setVisible(bool isVisible);
    const ColorTransform& colorTransform() const { return m_ColorTransform; }
    void setColorTransform(const ColorTransform& colorTransform);
    ColorTransform concatenatedColorTransform() const;
    // "normal", "layer", "multiply", "screen", "add", "subtract", "lighten",
    // "darken", "difference", "overlay", "hardlight", "invert", "alpha", "erase".
    const std::string& blendMode() const { return m_BlendMode; }
    void setBlendMode(std::string blendMode);
    // Copies: the object keeps its own copies of what it is given, so a
    // filter changed later takes effect only when the list is assigned again.
    std::vector<std::shared_ptr<BitmapFilter>> filters() const;
    void setFilters(const std::vector<std::shared_ptr<BitmapFilter>>& filters);
    std::size_t filterCount() const { return m_Filters.size(); }
    // Accepted and kept; drawing is the same either way.
    bool cacheAsBitmap() const { return m_IsCacheAsBitmap; }
    void setCacheAsBitmap(bool isCached) { m_IsCacheAsBitmap = isCached; }
    // Only the mask's covered area of this object shows (and takes the
    // pointer). A mask is not drawn itself.
    const std::shared_ptr<DisplayObject>& mask() const { return m_Mask; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    // The object this one masks, or null.
    DisplayObject* maskOwner() const { return m_MaskOwner; }

    // ---- geometry ----------------------------------------------------------------
    // Bounds of the drawing in the target's space; strokes included by
    // getBounds, left out by getRect. A null target means this object's own space.
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getRect(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& point) const;
    Point globalToLocal(const Point& point) const;
    // (x, y) in stage coordinates: within the stage bounds, or with
    // shapeFlag, on the drawing itself (fills, strokes, text boxes, bitmaps).
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;
    // The pointer's position in this object's space.
    double mouseX() const;
    double mouseY() const;

    // ---- runtime class -------------------------------------------------------------
    // "flash.display::Sprite"; symbol instances give their symbol's name.
    virtual std::string qualifiedClassName() const;
    // "[object Sprite]"
    std::string toString() const override;

    // ---- drawing hooks (used by the renderer and the hit tests) ----------------------
    // The own drawing (not the children's) in this object's space; none when empty.
    virtual std::optional<Rectangle> contentBounds(bool includeStrokes) const;
    // Whether a point of this object's space lies on the own drawing.
    virtual bool hitTestContent(double localX, double localY) const;
    virtual void renderContent(RenderContext& context) const;
    // Brings derived state (text layout) up to date before bounds are taken.
    virtual void prepareForRender() {}
    // Bounds of the own drawing and of every descendant through `toTarget`.
    virtual void accumulateBounds(const Matrix& toTarget, bool includeStrokes, BoundsBox& bounds) const;
    // Whether a point of this object's space lies on its drawing or on a descendant's.
    virtual bool hitTestSubtree(double localX, double localY) const;

    // Marks the object for redrawing: its drawing, placement or look changed.
    void invalidate();
    // Counts every change in this object and below; caches compare it.
    uint64_t subtreeRevision() const { return m_SubtreeRevision; }

    // ---- frame broadcast -----------------------------------------------------------
    // Dispatches the event type on every living display object that listens
    // for it, on the display list or not, in the order they were made
    // ("enterFrame", "exitFrame", "frameConstructed", "render").
    static void broadcast(const char* type);
    // Display objects alive now.
    static std::size_t liveCount();

protected:
    DisplayObject();
    // For the stage: no instance name.
    struct UnnamedTag {};
    explicit DisplayObject(UnnamedTag);

    // The parent changed (added or removed); the stage's input state hears of it.
    virtual void onParentChanged() {}

private:
    friend class DisplayObjectContainer;
    friend class DisplayRenderer;
    friend class NativeStage;

    void linkLive();
    void unlinkLive();
    void rebuildLinearPart(double radians);
    void invalidateAncestors();

    std::string m_Name;
    DisplayObjectContainer* m_Parent = nullptr;
    std::shared_ptr<LoaderInfo> m_LoaderInfo;
    bool m_IsStage = false;

    Matrix m_Matrix;
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    double m_Rotation = 0;
    ColorTransform m_ColorTransform;
    bool m_IsVisible = true;
    std::string m_BlendMode = "normal";
    std::vector<std::shared_ptr<BitmapFilter>> m_Filters;
    bool m_IsCacheAsBitmap = false;
    std::shared_ptr<DisplayObject> m_Mask;
    DisplayObject* m_MaskOwner = nullptr;

    // What the stage's renderer last knew of this object, in stage pixels.
    bool m_IsRenderDirty = true;
    uint64_t m_SubtreeRevision = 1;
    uint64_t m_WalkedRevision = 0;
    BoundsBox m_LastOwnBounds;
    BoundsBox m_LastSubtreeBounds;
    std::unique_ptr<GroupCache> m_GroupCache;

    // Every living display object, in the order they were made.
    DisplayObject* m_PreviousLive = nullptr;
    DisplayObject* m_NextLive = nullptr;
};

} // namespace rt
