/*
 * Keeps the placement of one node in the display tree and converts coordinates between nodes.
 * Setters store plain properties and raise a flag; the local matrix is rebuilt from them when it
 * is next read, and conversions chain those matrices along the parent links. The same links lead
 * to the stage, with which an object registers for as long as it has frame listeners and is
 * attached. Measuring, hit testing and drawing rest on getBounds and render, which subclasses must
 * supply.
 */
#include "gpu2d/display/DisplayObject.h"

#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/errors/AbstractMethodError.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/filters/FragmentFilter.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "rt/lang/Error.h"
#include "rt/platform/Mouse.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace gpu2d::display {

namespace {

// Reused by getTransformationMatrix; empty between calls.
std::vector<const DisplayObject*> sAncestors;

// 45 degrees, where sine and cosine are equally large; setTransformationMatrix changes its divisor
// there.
constexpr double kQuarterPi = 0.7853981633974483;

} // namespace

// Reachable by name (tweens animate these).
RT_DEFINE_CLASS(DisplayObject, "gpu2d.display", rt::Object, [](rt::ClassBuilder<DisplayObject>& c) {
    c.accessor("x", &DisplayObject::x, &DisplayObject::setX);
    c.accessor("y", &DisplayObject::y, &DisplayObject::setY);
    c.accessor("pivotX", &DisplayObject::pivotX, &DisplayObject::setPivotX);
    c.accessor("pivotY", &DisplayObject::pivotY, &DisplayObject::setPivotY);
    c.accessor("scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX);
    c.accessor("scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY);
    c.accessor("skewX", &DisplayObject::skewX, &DisplayObject::setSkewX);
    c.accessor("skewY", &DisplayObject::skewY, &DisplayObject::setSkewY);
    c.accessor("rotation", &DisplayObject::rotation, &DisplayObject::setRotation);
    c.accessor("alpha", &DisplayObject::alpha, &DisplayObject::setAlpha);
    c.accessor("width", &DisplayObject::width, &DisplayObject::setWidth);
    c.accessor("height", &DisplayObject::height, &DisplayObject::setHeight);
    c.accessor("visible", &DisplayObject::visible, &DisplayObject::setVisible);
    c.accessor("touchable", &DisplayObject::touchable, &DisplayObject::setTouchable);
    c.accessor("useHandCursor", &DisplayObject::useHandCursor, &DisplayObject::setUseHandCursor);
    // The lambda's deduced return type drops any reference, so access by name yields a copy of the
    // string.
    c.accessor(
        "name", [](const DisplayObject& o) { return o.name(); },
        [](DisplayObject& o, const std::string& value) { o.setName(value); });
    c.accessor(
        "blendMode", [](const DisplayObject& o) { return o.blendMode(); },
        [](DisplayObject& o, const std::string& value) { o.setBlendMode(value); });
})

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

// ---- life cycle -----------------------------------------------------------------

void DisplayObject::dispose() {
    // The filter stays assigned after this. Dropping the listeners also ends the frame
    // registration with the stage, but the object is not taken out of its parent.
    if (mFilter)
        mFilter->dispose();
    removeEventListeners();
}

void DisplayObject::removeFromParent(bool dispose) {
    if (mParent)
        mParent->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

// ---- geometry -------------------------------------------------------------------

rt::Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    // Tries the cheap cases first: the object itself (identity), its parent, the top of the tree,
    // a direct child. Only then does it search for a common ancestor.
    rt::Matrix result;
    if (targetSpace == this)
        return result;
    const DisplayObject* parentObject = mParent;
    // A null target stands for the space above the topmost object, so for an object without a
    // parent its own matrix is already the whole answer.
    if (targetSpace == parentObject || (!targetSpace && !parentObject))
        return transformationMatrix();

    // concat applies the given matrix after those already collected, so the walk must go from the
    // object upwards. With x 10 inside a parent at x 100, the origin lands at 110. A null target
    // includes the topmost object's own matrix, while base() as target leaves it out.
    if (!targetSpace || targetSpace == base()) {
        for (const DisplayObject* current = this; current != targetSpace; current = current->mParent)
            result.concat(current->transformationMatrix());
        return result;
    }

    // The child's matrix leads from the child to this object, so its inverse leads the other way:
    // with the child at x 5, this object's origin is at -5 in the child.
    if (targetSpace->mParent == this) {
        result = targetSpace->getTransformationMatrix(this);
        result.invert();
        return result;
    }

    // The closest common ancestor.
    for (const DisplayObject* current = this; current; current = current->mParent)
        sAncestors.push_back(current);
    const DisplayObject* commonParent = nullptr;
    // Going up from the target, the first object that is also in the list is the closest shared
    // one. Both chains include their starting object, so either end may itself be the common
    // parent.
    for (const DisplayObject* current = targetSpace; current; current = current->mParent) {
        if (std::find(sAncestors.begin(), sAncestors.end(), current) != sAncestors.end()) {
            commonParent = current;
            break;
        }
    }
    // Cleared ahead of the check below, so that the list is empty for the next call even when this
    // one throws.
    sAncestors.clear();
    if (!commonParent)
        throw rt::ArgumentError("Object not connected to target");

    for (const DisplayObject* current = this; current != commonParent; current = current->mParent)
        result.concat(current->transformationMatrix());
    if (commonParent == targetSpace)
        return result;

    // Both chains now end in the common parent's space. Inverting the target's chain and appending
    // it leads down into the target: an object at x 30 and a target at x 10 under the same parent
    // give 20.
    rt::Matrix targetMatrix;
    for (const DisplayObject* current = targetSpace; current != commonParent; current = current->mParent)
        targetMatrix.concat(current->transformationMatrix());
    targetMatrix.invert();
    result.concat(targetMatrix);
    return result;
}

rt::Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    throw errors::AbstractMethodError();
}

// Visibility and touchability matter for touches only; with forTouch false a hidden object can
// still be hit. The point is in the object's own coordinates, hence the bounds in its own space.
DisplayObject* DisplayObject::hitTest(const rt::Point& localPoint, bool forTouch) {
    if (forTouch && (!mVisible || !mTouchable))
        return nullptr;
    if (getBounds(this).contains(localPoint.x, localPoint.y))
        return this;
    return nullptr;
}

// Global means the space of the topmost object, without that object's own matrix. For the topmost
// object itself the point comes back unchanged.
rt::Point DisplayObject::localToGlobal(const rt::Point& localPoint) const {
    rt::Matrix matrix = getTransformationMatrix(base());
    return utils::MatrixUtil::transformCoords(matrix, localPoint.x, localPoint.y);
}

rt::Point DisplayObject::globalToLocal(const rt::Point& globalPoint) const {
    rt::Matrix matrix = getTransformationMatrix(base());
    matrix.invert();
    return utils::MatrixUtil::transformCoords(matrix, globalPoint.x, globalPoint.y);
}

void DisplayObject::render(core::RenderSupport& support, double parentAlpha) {
    throw errors::AbstractMethodError();
}

// A scale of 0 on either axis flattens the object to nothing, so it counts as having no area just
// like alpha 0.
bool DisplayObject::hasVisibleArea() const {
    return mAlpha != 0.0 && mVisible && mScaleX != 0.0 && mScaleY != 0.0;
}

// Moves the pivot within the object's own bounds and leaves x and y alone, so the object shifts in
// its parent. Bounds from 0 to 100 with "center" give a pivot of 50.
void DisplayObject::alignPivot(std::string_view hAlign, std::string_view vAlign) {
    const rt::Rectangle ownBounds = getBounds(this);
    // Raised before the names are checked, so that a horizontal pivot already stored still reaches
    // the matrix if the vertical name throws.
    mOrientationChanged = true;

    if (hAlign == "left")
        mPivotX = ownBounds.x;
    else if (hAlign == "center")
        mPivotX = ownBounds.x + ownBounds.width * 0.5;
    else if (hAlign == "right")
        mPivotX = ownBounds.x + ownBounds.width;
    else
        throw rt::ArgumentError("Invalid horizontal alignment: " + std::string(hAlign));

    if (vAlign == "top")
        mPivotY = ownBounds.y;
    else if (vAlign == "center")
        mPivotY = ownBounds.y + ownBounds.height * 0.5;
    else if (vAlign == "bottom")
        mPivotY = ownBounds.y + ownBounds.height;
    else
        throw rt::ArgumentError("Invalid vertical alignment: " + std::string(vAlign));
}

// Sets only the link upwards; the container's child list is not touched here. Null skips the loop
// and detaches. The check runs before the assignment, so a refused parent leaves the old one in
// place. A cycle would keep base() and the other upward walks from ending.
void DisplayObject::setParent(DisplayObjectContainer* value) {
    for (const DisplayObject* ancestor = value; ancestor; ancestor = ancestor->mParent) {
        if (ancestor == this)
            throw rt::ArgumentError("An object cannot be added as a child to itself or one of its children "
                                    "(or children's children, etc.)");
    }
    mParent = value;
}

// Brings an angle into -pi to pi, both ends included. fmod leaves less than one full turn either
// way, so a single correction is enough: 4 becomes 4 - 6.283 = -2.283.
double DisplayObject::normalizeAngle(double angle) {
    // The remainder keeps the sign of the dividend, as the language's % does.
    double result = std::fmod(angle, TWO_PI);
    if (result < -std::numbers::pi)
        result += TWO_PI;
    if (result > std::numbers::pi)
        result -= TWO_PI;
    return result;
}

// The tolerance is absolute and exclusive: a difference of exactly epsilon does not count as
// equal.
bool DisplayObject::isEquivalent(double a, double b, double epsilon) {
    return a - epsilon < b && a + epsilon > b;
}

// ---- events ---------------------------------------------------------------------

events::EventListener DisplayObject::addEventListener(std::string_view type, events::EventListener listener) {
    // Frame events need a registration with the stage. The first such listener sets up two more
    // that make the registration follow the object on and off stages. The test must come before
    // the listener is stored, or it would never see the first one. The nested calls have other
    // types, so they go straight through.
    if (type == events::Event::ENTER_FRAME && !hasEventListener(type)) {
        addEventListener(events::Event::ADDED_TO_STAGE, rt::bind(this, &DisplayObject::onAddedToStage));
        addEventListener(events::Event::REMOVED_FROM_STAGE,
                         rt::bind(this, &DisplayObject::onRemovedFromStage));
        // An object already on a stage gets no added event for it, so it registers at once.
        if (stage())
            addEnterFrameListenerToStage();
    }
    return EventDispatcher::addEventListener(type, std::move(listener));
}

void DisplayObject::removeEventListener(std::string_view type, const events::EventListener& listener) {
    // Removed first, so that the test below sees whether this was the last frame listener; while
    // others remain, the registration stays.
    EventDispatcher::removeEventListener(type, listener);
    if (type == events::Event::ENTER_FRAME && !hasEventListener(type)) {
        removeEventListener(events::Event::ADDED_TO_STAGE, rt::bind(this, &DisplayObject::onAddedToStage));
        removeEventListener(events::Event::REMOVED_FROM_STAGE,
                            rt::bind(this, &DisplayObject::onRemovedFromStage));
        removeEnterFrameListenerFromStage();
    }
}

void DisplayObject::removeEventListeners(std::optional<std::string_view> type) {
    EventDispatcher::removeEventListeners(type);
    // When only frame listeners are cleared, other listeners for the two stage events must
    // survive, so just this object's own pair is taken out.
    if (!type || *type == events::Event::ENTER_FRAME) {
        removeEventListener(events::Event::ADDED_TO_STAGE, rt::bind(this, &DisplayObject::onAddedToStage));
        removeEventListener(events::Event::REMOVED_FROM_STAGE,
                            rt::bind(this, &DisplayObject::onRemovedFromStage));
        removeEnterFrameListenerFromStage();
    }
}

void DisplayObject::dispatchEvent(events::Event& event) {
    // An object that is not on a stage cannot leave one.
    if (event.type() == events::Event::REMOVED_FROM_STAGE && !stage())
        return;
    EventDispatcher::dispatchEvent(event);
}

// The object's own stage, not the current framework instance's: with two
// instances the current one may own another tree, and its stage would keep
// the object after it left this one.
void DisplayObject::addEnterFrameListenerToStage() {
    if (Stage* target = stage())
        target->addEnterFrameListener(this);
}

void DisplayObject::removeEnterFrameListenerFromStage() {
    if (Stage* target = stage())
        target->removeEnterFrameListener(this);
}

void DisplayObject::onAddedToStage(events::Event&) {
    addEnterFrameListenerToStage();
}

// The stage is found through the parent links, so the event has to arrive while the object is
// still attached.
void DisplayObject::onRemovedFromStage(events::Event&) {
    removeEnterFrameListenerFromStage();
}

// ---- placement ------------------------------------------------------------------

const rt::Matrix& DisplayObject::transformationMatrix() const {
    // The result is a reference to the cached matrix, which a later call may rewrite after a
    // setter; copy it to keep the old values.
    if (!mOrientationChanged)
        return mTransformationMatrix;
    mOrientationChanged = false;
    rt::Matrix& matrix = mTransformationMatrix;
    if (mSkewX == 0.0 && mSkewY == 0.0) {
        if (mRotation == 0.0) {
            // The pivot is the point that lands on x and y, so its scaled offset is subtracted: x
            // 100, pivotX 20 and scaleX 2 give tx 60.
            matrix.setTo(mScaleX, 0.0, 0.0, mScaleY, mX - mPivotX * mScaleX, mY - mPivotY * mScaleY);
        } else {
            // The product of scale and rotation written out. The pivot passes through the same
            // four factors: a quarter turn with pivot (10, 0) and x = y = 0 gives ty -10, which
            // puts the pivot back at the origin.
            const double cosine = std::cos(mRotation);
            const double sine = std::sin(mRotation);
            const double a = mScaleX * cosine;
            const double b = mScaleX * sine;
            const double c = mScaleY * -sine;
            const double d = mScaleY * cosine;
            matrix.setTo(a, b, c, d, mX - mPivotX * a - mPivotY * c, mY - mPivotX * b - mPivotY * d);
        }
    } else {
        // The order is fixed: scale, skew, rotate, then move. Another order would give a different
        // shape for the same properties.
        matrix.identity();
        matrix.scale(mScaleX, mScaleY);
        utils::MatrixUtil::skew(matrix, mSkewX, mSkewY);
        matrix.rotate(mRotation);
        matrix.translate(mX, mY);
        if (mPivotX != 0.0 || mPivotY != 0.0) {
            // Replaces the translation just made, as the pivot offset can be worked out only from
            // the finished factors.
            matrix.tx = mX - matrix.a * mPivotX - matrix.c * mPivotY;
            matrix.ty = mY - matrix.b * mPivotX - matrix.d * mPivotY;
        }
    }
    return matrix;
}

// Splits a matrix into properties. The matrix itself is kept and the flag lowered, so it is
// returned exactly as given until a setter changes something; only then is it rebuilt from the
// properties. The pivot's effect is already part of tx and ty, so the pivot becomes 0.
void DisplayObject::setTransformationMatrix(const rt::Matrix& matrix) {
    mOrientationChanged = false;
    mTransformationMatrix = matrix;
    mPivotX = 0.0;
    mPivotY = 0.0;
    mX = matrix.tx;
    mY = matrix.ty;

    mSkewX = std::atan(-matrix.c / matrix.d);
    mSkewY = std::atan(matrix.b / matrix.a);
    // 0 / 0 gives NaN and stands for an axis scaled to nothing. A zero divisor alone is fine: atan
    // of infinity is a quarter turn.
    if (std::isnan(mSkewX))
        mSkewX = 0.0;
    if (std::isnan(mSkewY))
        mSkewY = 0.0;

    // The cosine nears 0 towards a quarter turn, so beyond 45 degrees the sine divides instead.
    // For a = 0, b = 1, c = -1, d = 0 both skews are pi/2 and both scales come out as 1.
    mScaleY = (mSkewX > -kQuarterPi && mSkewX < kQuarterPi) ? matrix.d / std::cos(mSkewX)
                                                            : -matrix.c / std::sin(mSkewX);
    mScaleX = (mSkewY > -kQuarterPi && mSkewY < kQuarterPi) ? matrix.a / std::cos(mSkewY)
                                                            : matrix.b / std::sin(mSkewY);

    // Equal skews on both axes are a plain rotation, so they are stored as one. As atan stays
    // within a quarter turn, a half turn (a = d = -1) comes out as both scales -1 with rotation 0.
    if (isEquivalent(mSkewX, mSkewY)) {
        mRotation = mSkewX;
        mSkewX = 0.0;
        mSkewY = 0.0;
    } else {
        mRotation = 0.0;
    }
}

void DisplayObject::setUseHandCursor(bool value) {
    // Without this return, setting true twice would ask for the same touch listener twice.
    if (value == mUseHandCursor)
        return;
    mUseHandCursor = value;
    if (mUseHandCursor)
        addEventListener(events::TouchEvent::TOUCH, rt::bind(this, &DisplayObject::onTouch));
    else
        removeEventListener(events::TouchEvent::TOUCH, rt::bind(this, &DisplayObject::onTouch));
}

void DisplayObject::onTouch(events::Event& event) {
    auto* touchEvent = dynamic_cast<events::TouchEvent*>(&event);
    if (!touchEvent)
        return;
    rt::Mouse::setCursor(touchEvent->interactsWith(this) ? "button" : "auto");
}

rt::Rectangle DisplayObject::bounds() const {
    return getBounds(mParent);
}

double DisplayObject::width() const {
    return getBounds(mParent).width;
}

// A natural width of 50 and a value of 100 give scaleX 2. The earlier scale is discarded along
// with its sign, so a positive value undoes mirroring.
void DisplayObject::setWidth(double value) {
    // Measure at scale 1 so the new scale is relative to the natural size.
    setScaleX(1.0);
    const double actualWidth = width();
    // With nothing to measure, the scale stays at 1 instead of becoming infinite.
    if (actualWidth != 0.0)
        setScaleX(value / actualWidth);
}

double DisplayObject::height() const {
    return getBounds(mParent).height;
}

// Works like setWidth, on the vertical axis.
void DisplayObject::setHeight(double value) {
    setScaleY(1.0);
    const double actualHeight = height();
    if (actualHeight != 0.0)
        setScaleY(value / actualHeight);
}

// As in the other placement setters, an unchanged value does not raise the flag, which saves
// rebuilding the matrix.
void DisplayObject::setX(double value) {
    if (mX != value) {
        mX = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setY(double value) {
    if (mY != value) {
        mY = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setPivotX(double value) {
    if (mPivotX != value) {
        mPivotX = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setPivotY(double value) {
    if (mPivotY != value) {
        mPivotY = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setScaleX(double value) {
    if (mScaleX != value) {
        mScaleX = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setScaleY(double value) {
    if (mScaleY != value) {
        mScaleY = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setSkewX(double value) {
    // Wrapped before the comparison, so that an angle a full turn away can count as unchanged. The
    // getter may therefore return another number than was set.
    value = normalizeAngle(value);
    if (mSkewX != value) {
        mSkewX = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setSkewY(double value) {
    value = normalizeAngle(value);
    if (mSkewY != value) {
        mSkewY = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setRotation(double value) {
    value = normalizeAngle(value);
    if (mRotation != value) {
        mRotation = value;
        mOrientationChanged = true;
    }
}

void DisplayObject::setAlpha(double value) {
    // Clamped to 0 to 1. Alpha is no part of the matrix, so the flag is left alone.
    mAlpha = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

// ---- tree -----------------------------------------------------------------------

DisplayObject* DisplayObject::base() const {
    // An object without a parent is its own base, so the result is never null.
    const DisplayObject* current = this;
    while (current->mParent)
        current = current->mParent;
    return const_cast<DisplayObject*>(current);
}

DisplayObject* DisplayObject::root() const {
    // Finds the ancestor, or the object itself, that sits directly below a stage. The stage itself
    // and objects in a detached tree yield null.
    for (const DisplayObject* current = this; current; current = current->mParent) {
        if (dynamic_cast<const Stage*>(current->mParent))
            return const_cast<DisplayObject*>(current);
    }
    return nullptr;
}

Stage* DisplayObject::stage() const {
    // Null unless the topmost object is a stage; a stage returns itself.
    return dynamic_cast<Stage*>(base());
}

} // namespace gpu2d::display
