/*
 * Holds what display objects share: placement, look, masks, bounds, hit tests and frame
 * broadcasts. Drawing position and geometry come from the matrix; scale and rotation are stored
 * beside it, since a collapsed axis no longer tells its direction, and the setters must keep both
 * in step. A setter that changes something ends in invalidate, which carries the change up through
 * the ancestors and across to the owners of masks. Live objects are also chained in one list,
 * which broadcast walks. The list and the counters are plain statics without locks, so objects
 * have to be made, changed and destroyed on one thread.
 */
#include "rt/display/DisplayObject.h"

#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/DisplayRenderer.h"
#include "rt/filters/BitmapFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

uint64_t s_InstanceCount = 0;
// Ends of the list of live objects, linked through the objects themselves in order of
// construction. The pointers own nothing.
DisplayObject* s_FirstLive = nullptr;
DisplayObject* s_LastLive = nullptr;
std::size_t s_LiveCount = 0;

// The runtime keeps rotation within (-180, 180].
double normalizedDegrees(double degrees) {
    // fmod keeps the sign of its input, so the result lies within (-360, 360) and one turn either
    // way is enough: 270 becomes -90, and both 540 and -180 become 180.
    double result = std::fmod(degrees, 360.0);
    if (result > 180)
        result -= 360;
    else if (result <= -180)
        result += 360;
    return result;
}

// From `from`'s space to `to`'s, through the common top (or each one's top).
Matrix matrixBetween(const DisplayObject& from, const DisplayObject* to) {
    // With both in a parent at x 100, an object at x 10 and a target at x 30 give 110 less 130:
    // the object's origin lies at -20 in the target's space. Without a target the result stays in
    // the top's outer space.
    Matrix result = from.concatenatedMatrix();
    if (to) {
        Matrix toGlobal = to->concatenatedMatrix();
        toGlobal.invert();
        result.concat(toGlobal);
    }
    return result;
}

} // namespace

// ---- BoundsBox ------------------------------------------------------------------------

void BoundsBox::addPoint(double x, double y) {
    // The first point sets both extremes, so the values the fields held before it never widen the
    // box.
    if (!hasPoints) {
        minX = maxX = x;
        minY = maxY = y;
        hasPoints = true;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void BoundsBox::addRectangle(const Rectangle& rectangle, const Matrix& matrix) {
    // All four corners are mapped because a turn or skew can make any of them the extreme one: a
    // 10 by 20 rectangle turned by 90 degrees gives a box 20 wide and 10 high.
    addPoint(matrix.transformPoint(Point(rectangle.x, rectangle.y)).x,
             matrix.transformPoint(Point(rectangle.x, rectangle.y)).y);
    const Point corners[] = {matrix.transformPoint(Point(rectangle.right(), rectangle.y)),
                             matrix.transformPoint(Point(rectangle.x, rectangle.bottom())),
                             matrix.transformPoint(Point(rectangle.right(), rectangle.bottom()))};
    for (const Point& corner : corners)
        addPoint(corner.x, corner.y);
}

void BoundsBox::addBox(const BoundsBox& other) {
    // An empty box has no meaningful coordinates; adding them would stretch this one to a point
    // nothing occupies.
    if (!other.hasPoints)
        return;
    addPoint(other.minX, other.minY);
    addPoint(other.maxX, other.maxY);
}

Rectangle BoundsBox::toRectangle() const {
    if (!hasPoints)
        return Rectangle();
    return Rectangle(minX, minY, maxX - minX, maxY - minY);
}

bool BoundsBox::intersects(const BoundsBox& other) const {
    // The comparisons are strict, so boxes that only share an edge do not intersect.
    return hasPoints && other.hasPoints && minX < other.maxX && other.minX < maxX && minY < other.maxY &&
           other.minY < maxY;
}

// ---- life ---------------------------------------------------------------------------------

DisplayObject::DisplayObject() : m_Name("instance" + std::to_string(++s_InstanceCount)) {
    linkLive();
}

// Leaves the name at its default and uses up no instance number.
DisplayObject::DisplayObject(UnnamedTag) {
    linkLive();
}

DisplayObject::~DisplayObject() {
    // The mask may outlive this object and points back to it with a plain pointer, which must not
    // be left dangling.
    if (m_Mask)
        m_Mask->m_MaskOwner = nullptr;
    if (m_MaskOwner && m_MaskOwner->m_Mask.get() == this)
        m_MaskOwner->m_Mask.reset();
    unlinkLive();
}

void DisplayObject::linkLive() {
    // Appended at the tail, which makes broadcast reach objects in the order they were
    // constructed.
    m_PreviousLive = s_LastLive;
    if (s_LastLive)
        s_LastLive->m_NextLive = this;
    else
        s_FirstLive = this;
    s_LastLive = this;
    ++s_LiveCount;
}

void DisplayObject::unlinkLive() {
    // At either end of the list there is no neighbour to relink, so the list's own end pointer
    // moves instead; removing the sole object leaves both ends null.
    if (m_PreviousLive)
        m_PreviousLive->m_NextLive = m_NextLive;
    else
        s_FirstLive = m_NextLive;
    if (m_NextLive)
        m_NextLive->m_PreviousLive = m_PreviousLive;
    else
        s_LastLive = m_PreviousLive;
    --s_LiveCount;
}

// ---- identity -------------------------------------------------------------------------

void DisplayObject::setName(std::string name) {
    m_Name = std::move(name);
}

NativeStage* DisplayObject::stage() const {
    DisplayObject* top = topmostAncestor();
    // The cast relies on m_IsStage being set on nothing but a NativeStage. A tree that is not on
    // the stage gives null.
    return top->m_IsStage ? static_cast<NativeStage*>(top) : nullptr;
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* node = this;
    // Stops just below the stage. Off the stage this is the topmost ancestor, and an object
    // without a parent is its own root.
    while (node->m_Parent && !node->m_Parent->m_IsStage)
        node = node->m_Parent;
    return const_cast<DisplayObject*>(node);
}

DisplayObject* DisplayObject::topmostAncestor() const {
    const DisplayObject* node = this;
    while (node->m_Parent)
        node = node->m_Parent;
    return const_cast<DisplayObject*>(node);
}

std::shared_ptr<DisplayObject> DisplayObject::sharedDisplayObject() {
    // Needs a shared_ptr that already owns the object, so it cannot be used from a constructor.
    return std::static_pointer_cast<DisplayObject>(shared_from_this());
}

EventDispatcher* DisplayObject::eventParent() const {
    return m_Parent;
}

// ---- placement ---------------------------------------------------------------------------

void DisplayObject::setX(double x) {
    // NaN is dropped here because it would spread into the matrices and bounds of the whole
    // subtree.
    if (std::isnan(x) || x == m_Matrix.tx)
        return;
    m_Matrix.tx = x;
    invalidate();
}

void DisplayObject::setY(double y) {
    if (std::isnan(y) || y == m_Matrix.ty)
        return;
    m_Matrix.ty = y;
    invalidate();
}

void DisplayObject::setScaleX(double scaleX) {
    if (std::isnan(scaleX) || scaleX == m_ScaleX)
        return;
    // Multiplying the x axis by the ratio keeps its direction, skew included: from scale 2 to 3, a
    // and b grow by 1.5. At scale 0 the axis has no direction left and the ratio would divide by
    // zero, so it is rebuilt from the stored rotation.
    if (m_ScaleX != 0) {
        const double factor = scaleX / m_ScaleX;
        m_Matrix.a *= factor;
        m_Matrix.b *= factor;
    } else {
        m_Matrix.a = scaleX * std::cos(m_Rotation * kRadiansPerDegree);
        m_Matrix.b = scaleX * std::sin(m_Rotation * kRadiansPerDegree);
    }
    m_ScaleX = scaleX;
    invalidate();
}

void DisplayObject::setScaleY(double scaleY) {
    if (std::isnan(scaleY) || scaleY == m_ScaleY)
        return;
    // Works as in setScaleX, on c and d. The rebuilt y axis is the x axis turned by 90 degrees,
    // hence the negative sine in c.
    if (m_ScaleY != 0) {
        const double factor = scaleY / m_ScaleY;
        m_Matrix.c *= factor;
        m_Matrix.d *= factor;
    } else {
        m_Matrix.c = -scaleY * std::sin(m_Rotation * kRadiansPerDegree);
        m_Matrix.d = scaleY * std::cos(m_Rotation * kRadiansPerDegree);
    }
    m_ScaleY = scaleY;
    invalidate();
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees))
        return;
    // Normalized before comparing, so adding a full turn to the present rotation changes nothing.
    const double normalized = normalizedDegrees(degrees);
    if (normalized == m_Rotation)
        return;
    // Turns by the difference, so it must run while m_Rotation still holds the old angle. From 170
    // to -170 that is -340 degrees, the same turn as +20.
    rebuildLinearPart((normalized - m_Rotation) * kRadiansPerDegree);
    m_Rotation = normalized;
    invalidate();
}

void DisplayObject::rebuildLinearPart(double radians) {
    // Turning both axes keeps scale and skew as they were.
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Each new pair needs both old values, so they are read from a copy.
    const Matrix old = m_Matrix;
    m_Matrix.a = old.a * cosine - old.b * sine;
    m_Matrix.b = old.a * sine + old.b * cosine;
    m_Matrix.c = old.c * cosine - old.d * sine;
    m_Matrix.d = old.c * sine + old.d * cosine;
}

double DisplayObject::width() const {
    BoundsBox bounds;
    // Measured in the parent's space, strokes included, so rotation counts: content of 100 by 50
    // turned by 90 degrees is 50 wide.
    accumulateBounds(m_Matrix, true, bounds);
    return bounds.hasPoints ? bounds.maxX - bounds.minX : 0;
}

double DisplayObject::height() const {
    BoundsBox bounds;
    accumulateBounds(m_Matrix, true, bounds);
    return bounds.hasPoints ? bounds.maxY - bounds.minY : 0;
}

void DisplayObject::setWidth(double width) {
    if (std::isnan(width))
        return;
    const double current = this->width();
    if (current != 0) {
        // Scales in proportion to the present width: scale 2 at width 100, asked for 50, becomes
        // scale 1.
        setScaleX(m_ScaleX * width / current);
        return;
    }
    // A zero scale leaves nothing to measure: take the own-space size.
    BoundsBox local;
    accumulateBounds(Matrix(), true, local);
    // With scale 0 and content 40 wide in its own space, a width of 20 gives scale 0.5. Without
    // measurable content the request is dropped, which also avoids dividing by zero.
    if (m_ScaleX == 0 && local.hasPoints && local.maxX > local.minX)
        setScaleX(width / (local.maxX - local.minX));
}

void DisplayObject::setHeight(double height) {
    if (std::isnan(height))
        return;
    const double current = this->height();
    if (current != 0) {
        setScaleY(m_ScaleY * height / current);
        return;
    }
    BoundsBox local;
    accumulateBounds(Matrix(), true, local);
    // The same recovery as in setWidth, for a collapsed y axis.
    if (m_ScaleY == 0 && local.hasPoints && local.maxY > local.minY)
        setScaleY(height / (local.maxY - local.minY));
}

void DisplayObject::setMatrix(const Matrix& matrix) {
    // One entry that is not finite rejects the whole matrix, so it is never applied in part.
    if (!std::isfinite(matrix.a) || !std::isfinite(matrix.b) || !std::isfinite(matrix.c) ||
        !std::isfinite(matrix.d) || !std::isfinite(matrix.tx) || !std::isfinite(matrix.ty))
        return;
    m_Matrix = matrix;
    // The scales are the lengths of the two axes and so never negative: a matrix mirrored with a =
    // -1 and b = 0 reads as scale 1 and rotation 180.
    m_ScaleX = std::hypot(matrix.a, matrix.b);
    m_ScaleY = std::hypot(matrix.c, matrix.d);
    // The rotation is read from the x axis, or from the y axis when x has collapsed. When both are
    // zero the earlier rotation stays, and a later setScaleX or setScaleY rebuilds its axis from
    // it.
    if (m_ScaleX != 0)
        m_Rotation = normalizedDegrees(std::atan2(matrix.b, matrix.a) / kRadiansPerDegree);
    else if (m_ScaleY != 0)
        m_Rotation = normalizedDegrees(std::atan2(-matrix.c, matrix.d) / kRadiansPerDegree);
    invalidate();
}

Matrix DisplayObject::concatenatedMatrix() const {
    // Starts with the own matrix and adds each parent's in turn, up to and including the top's.
    // The order matters, since matrix products do not commute.
    Matrix result = m_Matrix;
    for (const DisplayObject* node = m_Parent; node; node = node->m_Parent)
        result.concat(node->m_Matrix);
    return result;
}

// ---- look -----------------------------------------------------------------------------------

void DisplayObject::setAlpha(double alpha) {
    if (std::isnan(alpha) || alpha == m_ColorTransform.alphaMultiplier)
        return;
    // Alpha has no field of its own: it is part of the color transform, so setColorTransform
    // replaces it as well. Values outside 0 to 1 are stored as given.
    m_ColorTransform.alphaMultiplier = alpha;
    invalidate();
}

void DisplayObject::setVisible(bool isVisible) {
    if (isVisible == m_IsVisible)
        return;
    m_IsVisible = isVisible;
    invalidate();
}

void DisplayObject::setColorTransform(const ColorTransform& colorTransform) {
    if (colorTransform == m_ColorTransform)
        return;
    m_ColorTransform = colorTransform;
    invalidate();
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform result = m_ColorTransform;
    for (const DisplayObject* node = m_Parent; node; node = node->m_Parent)
        result.concat(node->m_ColorTransform);
    return result;
}

void DisplayObject::setBlendMode(std::string blendMode) {
    if (blendMode == m_BlendMode)
        return;
    m_BlendMode = std::move(blendMode);
    invalidate();
}

std::vector<std::shared_ptr<BitmapFilter>> DisplayObject::filters() const {
    // Filters are cloned on the way out and on the way in, so changing a returned one has no
    // effect until the list is set again.
    std::vector<std::shared_ptr<BitmapFilter>> copies;
    copies.reserve(m_Filters.size());
    for (const auto& filter : m_Filters)
        copies.push_back(filter->clone());
    return copies;
}

void DisplayObject::setFilters(const std::vector<std::shared_ptr<BitmapFilter>>& filters) {
    // Built aside first: a null filter throws before the present list is touched.
    std::vector<std::shared_ptr<BitmapFilter>> copies;
    copies.reserve(filters.size());
    for (const auto& filter : filters) {
        if (!filter)
            throw TypeError("DisplayObject.filters: a filter is null", 2005);
        copies.push_back(filter->clone());
    }
    // Only empty to empty counts as no change; the filters themselves are not compared.
    if (copies.empty() && m_Filters.empty())
        return;
    m_Filters = std::move(copies);
    invalidate();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask == m_Mask)
        return;
    if (mask.get() == this)
        throw ArgumentError("DisplayObject.mask: an object cannot mask itself", 2007);
    if (m_Mask) {
        // Unlinked before the old mask is invalidated, so that call does not walk back to this
        // object, which invalidates itself at the end.
        m_Mask->m_MaskOwner = nullptr;
        m_Mask->invalidate();
    }
    if (mask) {
        // A mask serves one object at a time.
        if (mask->m_MaskOwner && mask->m_MaskOwner != this)
            mask->m_MaskOwner->setMask(nullptr);
        // Has to follow the release above, because the earlier owner's setMask(nullptr) sets this
        // same pointer to null.
        mask->m_MaskOwner = this;
        mask->invalidate();
    }
    m_Mask = std::move(mask);
    invalidate();
}

// ---- geometry --------------------------------------------------------------------------------

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    BoundsBox bounds;
    // A null target means the object's own space, hence the identity matrix. getRect differs only
    // in leaving strokes out.
    accumulateBounds(targetSpace ? matrixBetween(*this, targetSpace) : Matrix(), true, bounds);
    return bounds.toRectangle();
}

Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const {
    BoundsBox bounds;
    accumulateBounds(targetSpace ? matrixBetween(*this, targetSpace) : Matrix(), false, bounds);
    return bounds.toRectangle();
}

Point DisplayObject::localToGlobal(const Point& point) const {
    return concatenatedMatrix().transformPoint(point);
}

Point DisplayObject::globalToLocal(const Point& point) const {
    Matrix inverse = concatenatedMatrix();
    inverse.invert();
    return inverse.transformPoint(point);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    // Without shapeFlag the bounding box decides; with it the point is taken into the object's own
    // space and tested against the content.
    if (!shapeFlag)
        return getBounds(topmostAncestor()).contains(x, y);
    const Point local = globalToLocal(Point(x, y));
    return hitTestSubtree(local.x, local.y);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    // Compares boxes, not shapes, so two round objects can meet at their empty corners. Each box
    // is taken in the space of its own top.
    return getBounds(topmostAncestor()).intersects(other.getBounds(other.topmostAncestor()));
}

double DisplayObject::mouseX() const {
    const NativeStage* onStage = stage();
    // The pointer position comes from the stage, so an object off the stage reports 0.
    if (!onStage)
        return 0;
    return globalToLocal(Point(onStage->pointerX(), onStage->pointerY())).x;
}

double DisplayObject::mouseY() const {
    const NativeStage* onStage = stage();
    if (!onStage)
        return 0;
    return globalToLocal(Point(onStage->pointerX(), onStage->pointerY())).y;
}

// ---- runtime class ----------------------------------------------------------------------------

std::string DisplayObject::qualifiedClassName() const {
    return "flash.display::DisplayObject";
}

std::string DisplayObject::toString() const {
    const std::string qualified = qualifiedClassName();
    // "flash.display::Bitmap" becomes "[object Bitmap]"; a name without the separator is used
    // whole.
    const size_t separator = qualified.rfind("::");
    return "[object " + (separator == std::string::npos ? qualified : qualified.substr(separator + 2)) + "]";
}

// ---- drawing hooks ------------------------------------------------------------------------------

std::optional<Rectangle> DisplayObject::contentBounds(bool) const {
    // No rectangle is not the same as an empty one: an empty rectangle would still add its corner
    // to the bounds.
    return std::nullopt;
}

bool DisplayObject::hitTestContent(double, double) const {
    return false;
}

void DisplayObject::renderContent(RenderContext&) const {}

void DisplayObject::accumulateBounds(const Matrix& toTarget, bool includeStrokes, BoundsBox& bounds) const {
    if (const std::optional<Rectangle> content = contentBounds(includeStrokes))
        bounds.addRectangle(*content, toTarget);
}

bool DisplayObject::hitTestSubtree(double localX, double localY) const {
    return hitTestContent(localX, localY);
}

namespace {

// Masks may mask each other round (a mask of its own mask's owner): one
// change walks at most this many mask owners, however they chain.
constexpr int kDisplayObjectMaskWalkBudget = 256;
// The depth tells when the outermost walk ends; the steps count the owners visited by it and by
// the walks nested in it.
int s_DisplayObjectMaskWalkDepth = 0;
int s_DisplayObjectMaskWalkSteps = 0;

void displayObjectInvalidateOwner(DisplayObject& owner) {
    // With the budget spent the walk simply stops. This is what ends the recursion through
    // invalidate when masks form a ring.
    if (s_DisplayObjectMaskWalkSteps >= kDisplayObjectMaskWalkBudget)
        return;
    ++s_DisplayObjectMaskWalkSteps;
    ++s_DisplayObjectMaskWalkDepth;
    owner.invalidate();
    // Reset only when the outermost walk has unwound, so nested walks share one budget and the
    // next one starts with a full budget again.
    if (--s_DisplayObjectMaskWalkDepth == 0)
        s_DisplayObjectMaskWalkSteps = 0;
}

} // namespace

void DisplayObject::invalidate() {
    m_IsRenderDirty = true;
    // Raised at each call, even when the object is already dirty.
    ++m_SubtreeRevision;
    invalidateAncestors();
    // What a mask covers changes with it.
    if (m_MaskOwner)
        displayObjectInvalidateOwner(*m_MaskOwner);
}

void DisplayObject::invalidateAncestors() {
    for (DisplayObject* node = m_Parent; node; node = node->m_Parent) {
        // Ancestors only count the change and are not marked dirty, since their own content is the
        // same. An ancestor may itself be a mask, so its owner is told too.
        ++node->m_SubtreeRevision;
        if (node->m_MaskOwner)
            displayObjectInvalidateOwner(*node->m_MaskOwner);
    }
}

// ---- frame broadcast --------------------------------------------------------------------------

void DisplayObject::broadcast(const char* type) {
    // Handles, not pointers: a listener may destroy any display object.
    std::vector<std::weak_ptr<EventDispatcher* const>> listeners;
    // Measured once: every live display object is asked.
    const std::string_view kind(type);
    // No listener runs during this walk, so the list cannot change under it. Objects that a
    // listener creates later are first reached by the next broadcast.
    for (DisplayObject* node = s_FirstLive; node; node = node->m_NextLive) {
        if (node->hasEventListener(kind))
            listeners.push_back(node->weakHandle());
    }
    for (const auto& handle : listeners) {
        // An object destroyed by an earlier listener gives null here and is skipped.
        if (EventDispatcher* node = EventDispatcher::fromHandle(handle)) {
            // A fresh event for each object, so nothing one listener does to it carries over to
            // the next.
            Event event(type);
            node->dispatchEvent(event);
        }
    }
}

std::size_t DisplayObject::liveCount() {
    return s_LiveCount;
}

} // namespace rt
