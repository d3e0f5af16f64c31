// Utils: searching, showing, moving, removing and dumping display objects of
// both trees (the native display list and the GPU framework's).
#include "engine/util/Utils.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Stage.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <functional>

namespace engine {

namespace {

constexpr std::string_view kUtilsDisplayLog = "Utils";

// The members both trees share, by tree.
template <typename Object> struct Tree;

// Lets the templates below serve both display trees with a single body. Each specialisation names
// its container type and wraps the calls that differ. The dynamic_cast gives null both for a null
// object and for one that cannot hold children, so callers need just one test on the result.
template <> struct Tree<rt::DisplayObject> {
    using Container = rt::DisplayObjectContainer;
    static Container* asContainer(rt::DisplayObject* object) { return dynamic_cast<Container*>(object); }
    static const Container* asContainer(const rt::DisplayObject* object) {
        return dynamic_cast<const Container*>(object);
    }
    static void removeAt(Container& container, int index) { container.removeChildAt(index); }
    static std::string describe(const rt::DisplayObject& object) { return object.toString(); }
    static std::size_t filterCount(const rt::DisplayObject& object) { return object.filterCount(); }
};

template <> struct Tree<gpu2d::display::DisplayObject> {
    using Container = gpu2d::display::DisplayObjectContainer;
    static Container* asContainer(gpu2d::display::DisplayObject* object) {
        return dynamic_cast<Container*>(object);
    }
    static const Container* asContainer(const gpu2d::display::DisplayObject* object) {
        return dynamic_cast<const Container*>(object);
    }
    static void removeAt(Container& container, int index) { container.removeChildAt(index); }
    static std::string describe(const gpu2d::display::DisplayObject& object) { return object.toString(); }
    static std::size_t filterCount(const gpu2d::display::DisplayObject& object) {
        // A GPU object carries at most one filter, so the count is 0 or 1, and a dump line can
        // then show numFilters in the same form for both trees.
        return object.filter() ? 1 : 0;
    }
};

// Depth-first search in child order. A child's own name is tested first and its subtree is
// searched before the next sibling, so with duplicates a match deep inside child 0 wins over child
// 1 itself. The container passed in is not tested, and a null container gives null.
template <typename Object, typename Container>
std::shared_ptr<Object> findChildByName(const Container* container, std::string_view childName) {
    if (!container)
        return nullptr;
    const int count = container->numChildren();
    // The index must stay below both the count taken at the start and the current count, so
    // getChildAt is not asked for an index past the end if the container shrinks.
    for (int index = 0; index < count && index < container->numChildren(); ++index) {
        const std::shared_ptr<Object>& child = container->getChildAt(index);
        if (child->name() == childName)
            return child;
        const Container* inner = Tree<Object>::asContainer(child.get());
        if (inner && inner->numChildren() >= 1) {
            if (std::shared_ptr<Object> found = findChildByName<Object>(inner, childName))
                return found;
        }
    }
    return nullptr;
}

// Counts direct children and does not descend. A grandchild with the same name adds nothing, so
// the result can be 0 even where findChildByName finds a match.
template <typename Container>
int32_t countChildrenNamed(const Container* container, std::string_view childName) {
    if (!container)
        return 0;
    int32_t count = 0;
    for (int index = 0; index < container->numChildren(); ++index) {
        if (container->getChildAt(index)->name() == childName)
            ++count;
    }
    return count;
}

// Climbs from the target towards the root and compares addresses. The target does not count as its
// own descendant, and an object without a parent gives false. A null parent argument also gives
// false, since the comparison is reached just with a real direct parent. Without recursive, the
// climb ends after one step.
template <typename Object> bool isDescendantOf(const Object* target, const Object* parent, bool recursive) {
    if (!target || !target->parent())
        return false;
    const Object* directParent = target->parent();
    if (directParent == parent)
        return true;
    return recursive && isDescendantOf<Object>(directParent, parent, true);
}

// Shifts the children by a relative amount and leaves the container's own position alone. Calling
// it twice with x = 5 therefore moves them by 10.
template <typename Container> void moveAll(Container& container, double x, double y) {
    const int count = container.numChildren();
    for (int index = 0; index < count; ++index) {
        const auto& child = container.getChildAt(index);
        child->setX(child->x() + x);
        child->setY(child->y() + y);
    }
}

// Moves the children so that the top left corner of the contents, or their middle when center is
// set, lands on the object's own origin. The object keeps its x and y, so the contents visibly
// shift in the parent. Leaves and empty containers are left as they are.
template <typename Object> void moveChildrenOntoOrigin(Object& object, bool center) {
    auto* container = Tree<Object>::asContainer(&object);
    if (!container || container->numChildren() == 0)
        return;
    // The bounds are measured once, before any child moves, because moving children changes them.
    // For an unscaled object at x = 100 with bounds.x = 80 and width 60, offsetX is -20 and a
    // child at -20 goes to 0. With center, offsetX becomes 10 and that child goes to -30, which
    // leaves the contents spanning -30 to 30.
    const rt::Rectangle bounds = object.getBounds(object.parent());
    double offsetX = bounds.x - object.x();
    double offsetY = bounds.y - object.y();
    if (center) {
        offsetX += bounds.width / 2;
        offsetY += bounds.height / 2;
    }
    for (int index = 0; index < container->numChildren(); ++index) {
        const auto& child = container->getChildAt(index);
        child->setX(child->x() - offsetX);
        child->setY(child->y() - offsetY);
    }
}

// Both ratios are worked out and the smaller is applied to both sides, which keeps the proportions
// and fits the clip inside the box. A 200 by 100 clip in a 100 by 100 box has ratios 0.5 and 1, so
// it becomes 100 by 50. A clip smaller than the box is enlarged by the same rule.
template <typename Object> void scaleToFit(double width, double height, Object& clip) {
    // Both sizes are read before either is set, so the second setter still works from the original
    // height even if setting the width affects it.
    const double clipWidth = clip.width();
    const double clipHeight = clip.height();
    const double factor = MathUtils::minf(width / clipWidth, height / clipHeight);
    clip.setWidth(clipWidth * factor);
    clip.setHeight(clipHeight * factor);
}

// Does nothing for a null child or one that has no parent, so it can be called again on an object
// that is already detached.
template <typename Object> void removeFromParent(Object* child) {
    if (!child || !child->parent())
        return;
    auto* parent = child->parent();
    if (parent->contains(child))
        parent->removeChild(child);
}

// Returns true just when a removal was made. A null argument or a child the container does not
// hold gives false instead of an error.
template <typename Object, typename Container> bool removeIfContained(Container* container, Object* child) {
    if (!container || !child || !container->contains(child))
        return false;
    container->removeChild(child);
    return true;
}

// Empties the container from the last index down, so a removal does not shift the indexes still to
// be visited. The number of passes is fixed by the count at the start, and children added
// meanwhile do not extend the loop.
template <typename Object, typename Container>
void removeAllChildren(Container* container, int32_t maximumRemovals) {
    if (!container)
        return;
    const int count = container->numChildren();
    int32_t steps = 0;
    for (int k = count; k >= 1; --k) {
        // A removal may take further children with it, for example through a listener. An index
        // that no longer exists is then skipped, though it still counts as a step.
        if (k - 1 < container->numChildren())
            Tree<Object>::removeAt(*container, k - 1);
        ++steps;
        // A guard against a container that refills itself while it is emptied.
        if (maximumRemovals != 0 && steps > maximumRemovals)
            throw rt::Error("Utils.removeChildren: Hit max remove count of " +
                            std::to_string(maximumRemovals));
    }
}

// A missing key counts as off, so a dump prints just the details its caller asks for.
bool isSwitchedOn(const rt::Value& parameters, std::string_view key) {
    return Utils::getObjectVal(parameters, key, rt::Value(false)).toBoolean();
}

// Goes through the runtime's own number to text conversion. std::to_string would print 1.5 as
// 1.500000 and make the dump lines hard to read.
std::string numberText(double value) {
    return rt::Value(value).toString();
}

// Builds the line for one object and does not look at its children. With an indent of three spaces
// and just visibility switched on, the result is the indent, an opening bracket, the description,
// the name, VISIBLE and a closing bracket. Alpha and scale appear only when they differ from 1, so
// ordinary objects give short lines even with those switches on.
template <typename Object>
std::string commonLine(Object& object, const std::string& indent, const rt::Value& parameters) {
    std::string line = indent + "[" + Tree<Object>::describe(object) + " " + object.name();
    if (isSwitchedOn(parameters, "visibility"))
        line += object.visible() ? " VISIBLE " : " INVISIBLE ";
    if (isSwitchedOn(parameters, "address"))
        line += " address: " + Utils::address(rt::Value(object.template sharedAs<rt::Object>())).toString();
    if (isSwitchedOn(parameters, "filter") && Tree<Object>::filterCount(object) > 0)
        line += " numFilters: " + std::to_string(Tree<Object>::filterCount(object));
    if (isSwitchedOn(parameters, "alpha") && object.alpha() != 1)
        line += " ALPHA: " + numberText(object.alpha());
    if (isSwitchedOn(parameters, "widthHeight"))
        line += " W/H: " + numberText(MathUtils::round(object.width(), 3)) + "/" +
                numberText(MathUtils::round(object.height(), 3));
    if (isSwitchedOn(parameters, "scale")) {
        if (object.scaleX() != 1)
            line += " SCALEX: " + numberText(MathUtils::round(object.scaleX(), 3));
        if (object.scaleY() != 1)
            line += " SCALEY: " + numberText(MathUtils::round(object.scaleY(), 3));
    }
    if (isSwitchedOn(parameters, "xy"))
        line += " X: " + numberText(object.x()) + " Y: " + numberText(object.y());
    if (isSwitchedOn(parameters, "globalXy")) {
        // Maps the object's own origin, which gives its registration point in global coordinates
        // and not the corner of its bounds.
        const rt::Point global = object.localToGlobal(MathUtils::kZeroPoint);
        line += " gX: " + numberText(global.x) + " yY: " + numberText(global.y);
    }
    return line + "]";
}

// Picks where dump lines go. A function under the key writeLine receives them one at a time, and
// the lambda holds a shared pointer to it, so it stays alive as long as the writer does. Any other
// value under that key falls back to the log.
std::function<void(const std::string&)> lineWriter(const rt::Value& parameters) {
    const rt::Value writeLine = Utils::getObjectVal(parameters, "writeLine", rt::Value::null());
    if (auto function = std::dynamic_pointer_cast<rt::Function>(writeLine.asObject()))
        return [function](const std::string& line) { function->call({rt::Value(line)}); };
    return [](const std::string& line) { rt::Log::info(kUtilsDisplayLog, line); };
}

// Writes the parent before its children, indenting each level by three more spaces, so the output
// reads as an outline. The writer and parameters are handed down unchanged, which sends the whole
// tree to one destination.
template <typename Object>
void traceTree(Object* object, const std::string& indent, const rt::Value& parameters,
               const std::function<void(const std::string&)>& writeLine) {
    if (!object)
        return;
    writeLine(commonLine(*object, indent, parameters));
    auto* container = Tree<Object>::asContainer(object);
    if (!container)
        return;
    const int count = container->numChildren();
    // The writer may be a caller's function that alters the tree during the dump, hence the check
    // against the current count as well as the one taken before the loop.
    for (int index = 0; index < count && index < container->numChildren(); ++index)
        traceTree(container->getChildAt(index).get(), indent + "   ", parameters, writeLine);
}

} // namespace

// ---- search -----------------------------------------------------------------------------------

std::shared_ptr<Utils::NativeObject> Utils::getChildByName(const NativeContainer* container,
                                                           std::string_view childName) {
    return findChildByName<NativeObject>(container, childName);
}

std::shared_ptr<Utils::GpuObject> Utils::getChildByName(const GpuContainer* container,
                                                        std::string_view childName) {
    return findChildByName<GpuObject>(container, childName);
}

int32_t Utils::childCountByName(const NativeContainer* container, std::string_view childName) {
    return countChildrenNamed(container, childName);
}

int32_t Utils::childCountByName(const GpuContainer* container, std::string_view childName) {
    return countChildrenNamed(container, childName);
}

// Differs from getChildByName in two ways: the target itself can be the match, and an empty name
// finds nothing, so unnamed objects are not returned by accident. With recursive off, the search
// ends at the direct children.
std::shared_ptr<Utils::GpuObject> Utils::getChildClipByName(GpuObject* target, std::string_view childName,
                                                            bool recursive) {
    if (!target || childName.empty())
        return nullptr;
    if (target->name() == childName)
        return target->sharedAs<GpuObject>();
    auto* container = dynamic_cast<GpuContainer*>(target);
    if (!container)
        return nullptr;
    for (int index = 0; index < container->numChildren(); ++index) {
        const std::shared_ptr<GpuObject>& child = container->getChildAt(index);
        if (child->name() == childName)
            return child;
        // Leaves are passed over here because their name has just been tested and they have
        // nothing below them.
        if (recursive && dynamic_cast<GpuContainer*>(child.get())) {
            if (std::shared_ptr<GpuObject> found = getChildClipByName(child.get(), childName, true))
                return found;
        }
    }
    return nullptr;
}

// Looks for one particular object by address, not by name. The target is not compared with the
// object sought, so asking whether something contains itself gives false; equalsOrContains answers
// true in that case.
bool Utils::hasChildClip(const GpuObject* target, const GpuObject* childToSearchFor, bool recursive) {
    if (!target || !childToSearchFor)
        return false;
    const auto* container = dynamic_cast<const GpuContainer*>(target);
    if (!container)
        return false;
    for (int index = 0; index < container->numChildren(); ++index) {
        const GpuObject* child = container->getChildAt(index).get();
        if (child == childToSearchFor)
            return true;
        if (recursive && hasChildClip(child, childToSearchFor, true))
            return true;
    }
    return false;
}

// Returns the first object that passes the test, in the same order as the search by name: a child,
// then its subtree, then the next sibling. The starting container is not tested.
std::shared_ptr<Utils::NativeObject> Utils::getChildByType(const NativeContainer* container,
                                                           const NativeClassTest& isOfClass) {
    if (!container)
        return nullptr;
    const int count = container->numChildren();
    for (int index = 0; index < count && index < container->numChildren(); ++index) {
        const std::shared_ptr<NativeObject>& child = container->getChildAt(index);
        if (isOfClass(*child))
            return child;
        if (const auto* inner = dynamic_cast<const NativeContainer*>(child.get())) {
            std::shared_ptr<NativeObject> found = getChildByType(inner, isOfClass);
            if (found && isOfClass(*found))
                return found;
        }
    }
    return nullptr;
}

bool Utils::hasParent(const NativeObject* target, const NativeObject* parent, bool recursive) {
    return isDescendantOf<NativeObject>(target, parent, recursive);
}

bool Utils::hasParent(const GpuObject* target, const GpuObject* parent, bool recursive) {
    return isDescendantOf<GpuObject>(target, parent, recursive);
}

// Walks up from object2 instead of searching down through object1, so the cost depends on the
// depth of object2 and not on the size of the tree. The first step compares the two objects
// themselves, which covers the equal case.
bool Utils::equalsOrContains(const GpuObject* object1, const GpuObject* object2) {
    if (!object1 || !object2)
        return false;
    for (const GpuObject* node = object2; node; node = node->parent()) {
        if (node == object1)
            return true;
    }
    return false;
}

// Both rectangles are taken in the stage's coordinate space, since bounds measured in different
// parents could not be compared. Touching edges count as inside: contents spanning 10 to 50 fit a
// container spanning 10 to 50. Objects without a parent give false.
bool Utils::isWithinBoundsOf(const GpuObject* contents, const GpuObject* container) {
    if (!contents || !container || !contents->parent() || !container->parent())
        return false;
    const GpuObject* stage = game::Globals::stage;
    const rt::Rectangle inner = contents->getBounds(stage);
    const rt::Rectangle outer = container->getBounds(stage);
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

rt::Point Utils::stagePos(const GpuObject& object) {
    return object.localToGlobal(MathUtils::kZeroPoint);
}

Utils::NativeObject* Utils::parentOf(const NativeObject* object) {
    return object ? object->parent() : nullptr;
}

Utils::GpuObject* Utils::parentOf(const GpuObject* object) {
    return object ? object->parent() : nullptr;
}

// ---- visibility and layout ------------------------------------------------------------------

void Utils::showChildAndParents(GpuObject* container) {
    // An object is drawn only if its ancestors are visible too, so the whole chain is switched on.
    // The walk stops before the stage, whose own flag is left alone, or at the top of a detached
    // branch.
    for (GpuObject* node = container; node && node != game::Globals::stage; node = node->parent())
        node->setVisible(true);
}

// Hides just those children that are containers with something in them. Images, other leaves and
// empty containers keep their current visibility.
void Utils::hideChildren(GpuContainer* container) {
    if (!container)
        return;
    const int count = container->numChildren();
    for (int index = 0; index < count && index < container->numChildren(); ++index) {
        auto* child = dynamic_cast<GpuContainer*>(container->getChildAt(index).get());
        if (child && child->numChildren() >= 1) {
            child->setVisible(false);
            // The nested containers are hidden as well, so making the outer one visible again
            // later does not bring them back; each needs its own setVisible call.
            hideChildren(child);
        }
    }
}

void Utils::hideAllChildrenExcept(GpuContainer& container, const std::vector<GpuObject*>& exceptions) {
    for (int index = 0; index < container.numChildren(); ++index) {
        // The pointer is copied on purpose. Removing the child drops the container's reference,
        // and this copy keeps the object alive until it is added again at the same index, which
        // preserves the stacking order.
        std::shared_ptr<GpuObject> child = container.getChildAt(index);
        container.removeChildAt(index);
        container.addChildAt(child, index);
        child->setVisible(false);
    }
    // Runs after the loop because that loop hides the exceptions too. An exception that was hidden
    // before the call ends up visible, while null entries and objects outside this container are
    // ignored.
    for (GpuObject* exception : exceptions) {
        if (exception && container.contains(exception))
            exception->setVisible(true);
    }
}

void Utils::moveChildren(NativeContainer& container, double x, double y) {
    moveAll(container, x, y);
}

void Utils::moveChildren(GpuContainer& container, double x, double y) {
    moveAll(container, x, y);
}

void Utils::resetRegPoint(NativeObject* object, bool center) {
    if (object)
        moveChildrenOntoOrigin(*object, center);
}

void Utils::resetRegPoint(GpuObject* object, bool center) {
    if (!object)
        return;
    // Images and quads turn about their pivot instead of moving children.
    if (dynamic_cast<gpu2d::display::Quad*>(object)) {
        // Without center, a quad keeps the pivot it already has and the call changes nothing.
        if (center) {
            object->setPivotX(object->width() / 2);
            object->setPivotY(object->height() / 2);
        }
        return;
    }
    moveChildrenOntoOrigin(*object, center);
}

Utils::NativeObject* Utils::uniformScale(double width, double height, const rt::Value& options,
                                         NativeObject* clip) {
    if (!clip)
        return nullptr;
    // The stop option acts only if the clip itself is a MovieClip; a plain container is scaled
    // without stopping any clips inside it.
    if (getObjectVal(options, "stop", rt::Value(false)).toBoolean() && dynamic_cast<rt::MovieClip*>(clip))
        stopAll(clip, -1);
    scaleToFit(width, height, *clip);
    // Native clips keep their registration: only GPU containers are re-registered.
    return clip;
}

// Scales first and re-registers afterwards, so the offsets come from the bounds of the scaled
// clip. The center option has an effect only together with reset. The clip is returned so that a
// call can be chained, and null goes in and out unchanged.
Utils::GpuObject* Utils::uniformScale(double width, double height, const rt::Value& options,
                                      GpuObject* clip) {
    if (!clip)
        return nullptr;
    const bool isReset = getObjectVal(options, "reset", rt::Value(false)).toBoolean();
    const bool isCentered = getObjectVal(options, "center", rt::Value(false)).toBoolean();
    scaleToFit(width, height, *clip);
    if (isReset && dynamic_cast<GpuContainer*>(clip))
        resetRegPoint(clip, isCentered);
    return clip;
}

// ---- removal ----------------------------------------------------------------------------------

void Utils::safeRemovaleOfDisplayObject(NativeObject* child) {
    removeFromParent(child);
}

void Utils::safeRemovaleOfDisplayObject(GpuObject* child) {
    removeFromParent(child);
}

bool Utils::removeChild(NativeContainer* container, NativeObject* child) {
    return removeIfContained<NativeObject>(container, child);
}

bool Utils::removeChild(GpuContainer* container, GpuObject* child) {
    return removeIfContained<GpuObject>(container, child);
}

void Utils::removeChildren(NativeContainer* container, int32_t maximumRemovals) {
    removeAllChildren<NativeObject>(container, maximumRemovals);
}

void Utils::removeChildren(GpuContainer* container, int32_t maximumRemovals) {
    removeAllChildren<GpuObject>(container, maximumRemovals);
}

// ---- tree dumps -------------------------------------------------------------------------------

void Utils::traceChildrenGpu2D(GpuObject* object, const std::string& indent, const rt::Value& parameters) {
    // The writer is chosen once here, before the walk starts, so the parameters are not searched
    // for it again at each node.
    traceTree(object, indent, parameters, lineWriter(parameters));
}

void Utils::traceChildrenNative(NativeObject* object, const std::string& indent,
                                const rt::Value& parameters) {
    traceTree(object, indent, parameters, lineWriter(parameters));
}

// Returns the text for this one object and writes nothing, for callers that put together their own
// output.
std::string Utils::traceChildrenCommon(NativeObject& object, const std::string& indent,
                                       const rt::Value& parameters) {
    return commonLine(object, indent, parameters);
}

std::string Utils::traceChildrenCommon(GpuObject& object, const std::string& indent,
                                       const rt::Value& parameters) {
    return commonLine(object, indent, parameters);
}

} // namespace engine
