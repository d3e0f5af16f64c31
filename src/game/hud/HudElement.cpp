/*
 * Wraps a display object as a node in a tree of HUD elements, giving it named values, a life
 * cycle, event forwarding and filters. After construction, constructed() collects the children,
 * and the root alone starts the passes that set up variables, queue redraws and report completion
 * down the tree. Value lookups begin at the element's own dotted path and move outwards through
 * its parents to the global name, with the registry bindings cached for each element. cleanup()
 * runs the tree down again and cuts the parent links. Subclass overrides of the setup and cleanup
 * hooks must call the base version, which is checked through a flag.
 */
#include "game/hud/HudElement.h"

#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/session/Debug.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/filters/BitmapFilter.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"

#include <algorithm>

namespace game::hud {

RT_DEFINE_CLASS(HudElement, "com.vexmoor.game.hud", rt::Object, [](rt::ClassBuilder<HudElement>&) {})

HudElement::HudElement(DisplayPtr display, HudElement* parent)
    : m_Parent(parent), m_Display(std::move(display)) {
    // Refused here because the other methods use m_Display without testing it.
    if (!m_Display)
        throw rt::ArgumentError("HudElement: a null display object");
    // Starts from the filters the display already has. addFilter and removeFilter write the whole
    // list back, so these would otherwise be lost.
    m_DisplayFilters = m_Display->filters();
}

HudElement::~HudElement() {
    // An element dropped without clean-up must not stay behind in the bindings.
    HudVariableManager::removeListeners(*this);
    releaseBoundNames();
    // A child the redraw queue still holds must not reach back to this element.
    for (const auto& child : m_Children)
        child->m_Parent = nullptr;
}

// Kept apart from the constructor because virtual calls made there would not reach a subclass's
// overrides.
void HudElement::constructed() {
    if (auto* container = getDisplayAsContainer())
        HudManager::searchChildren(container, this, nullptr);
    // Each of these calls goes on to the children itself, so an element with a parent leaves them
    // to its root; otherwise it would be set up more than once.
    if (!m_Parent) {
        initVariables();
        updateDisplay();
        initCompleted();
    }
}

rt::DisplayObjectContainer* HudElement::getDisplayAsContainer() const {
    return dynamic_cast<rt::DisplayObjectContainer*>(m_Display.get());
}

std::string HudElement::elementClassName() const {
    const rt::ClassInfo* info = classInfo();
    return info ? info->name() : std::string("HudElement");
}

// ---- values ------------------------------------------------------------------------

rt::Value HudElement::getValue(std::string_view name) const {
    // Before the scope has a name the path may still change: no binding yet.
    if (getRootName().empty()) {
        // With the name "gold" this asks for ".gold" first and then, on a miss, for plain "gold"
        // from the parent or the registry.
        std::string path = "." + std::string(name);
        if (name.empty())
            path.clear();
        rt::Value value = HudVariableManager::getValue(path);
        if (!value.isNullish())
            return value;
        const std::string outer = name.empty() ? path : std::string(name);
        return m_Parent ? m_Parent->getValue(outer) : HudVariableManager::getValue(outer);
    }
    // Each name is held apart: a reader the path calls may bind more names here.
    BoundName& bound = boundName(name);
    // The nearest value wins: the element's own path, then the parents one by one, and last the
    // global name.
    rt::Value value = HudVariableManager::valueOf(bound.own);
    if (!value.isNullish())
        return value;
    if (m_Parent)
        return m_Parent->getValue(bound.outer);
    // Only an element without a parent gets this far. The global binding is made at the first
    // miss, so names found earlier never need one.
    if (!bound.hasGlobal) {
        bound.global = HudVariableManager::bind(bound.outer);
        bound.hasGlobal = true;
    }
    return HudVariableManager::valueOf(bound.global);
}

// Finds the cached binding for a name or makes it. The records are held by pointer, so a returned
// reference survives the vector growing, but not a clear after a registry reset or
// releaseBoundNames.
HudElement::BoundName& HudElement::boundName(std::string_view name) const {
    // Bindings made before the registry was reset hold nothing.
    if (!m_BoundNames.empty() && m_BoundNames.front()->own.generation != HudVariableManager::generation())
        m_BoundNames.clear();
    for (const auto& bound : m_BoundNames) {
        if (bound->name == name)
            return *bound;
    }
    // With the root name "hud.shop" and the name "gold", the own path is "hud.shop.gold" and the
    // outer name stays "gold" for the parent to look up.
    std::string path = getRootName();
    if (!name.empty()) {
        path += '.';
        path += name;
    }
    auto bound = std::make_unique<BoundName>();
    bound->name = std::string(name);
    if (!name.empty()) {
        bound->outer = bound->name;
    } else {
        // An empty name means the element itself. For "hud.shop" the outer name is "shop", which
        // the parent "hud" joins to its own path again; without a dot the whole path is used.
        const auto dot = path.rfind('.');
        bound->outer = dot == std::string::npos ? path : path.substr(dot + 1);
    }
    bound->own = HudVariableManager::bind(path);
    m_BoundNames.push_back(std::move(bound));
    return *m_BoundNames.back();
}

void HudElement::releaseBoundNames() const {
    for (const auto& bound : m_BoundNames) {
        HudVariableManager::release(bound->own);
        // The global binding exists only if a lookup got that far, so it is released only then.
        if (bound->hasGlobal)
            HudVariableManager::release(bound->global);
    }
    m_BoundNames.clear();
}

// Joins the names from the root down, so "shop" inside "hud" gives "hud.shop". The first non-empty
// result is kept for good: renaming the display or a parent later does not change it. An empty
// result is worked out again on the next call.
const std::string& HudElement::getRootName() const {
    if (!m_RootName.empty())
        return m_RootName;
    std::string name = m_Display->name();
    if (m_Parent) {
        const std::string& parentName = m_Parent->getRootName();
        if (!parentName.empty())
            name = parentName + "." + name;
    }
    m_RootName = std::move(name);
    return m_RootName;
}

std::string HudElement::getHudElementName(std::string_view name, std::string_view childName) const {
    std::string key = getRootName();
    if (!childName.empty()) {
        key += '.';
        key += childName;
    }
    // A name starting with '$' is attached without a dot. With the root "hud.shop" and the child
    // "icon", "gold" gives "hud.shop.icon.gold" and "$gold" gives "hud.shop.icon$gold".
    if (!name.empty()) {
        if (name.front() != '$')
            key += '.';
        key += name;
    }
    return key;
}

void HudElement::addVariable(const rt::Value& value, std::string_view name, std::string_view childName) {
    HudVariableManager::addToHash(getHudElementName(name, childName), value);
}

// The key is built afresh, so the name and child name must be the same pair that addVariable was
// given.
void HudElement::removeVariable(std::string_view name, std::string_view childName) {
    HudVariableManager::removeHashValue(getHudElementName(name, childName));
}

// ---- life cycle --------------------------------------------------------------------

void HudElement::updateDisplay() {
    HudManager::addToUpdateList(*this);
    // Counting by index and reading the size each time lets a child's update add further children
    // without breaking the loop; they are visited as well.
    for (std::size_t index = 0; index < m_Children.size(); ++index)
        m_Children[index]->updateDisplay();
}

void HudElement::frameUpdateDisplay() {
    updateDisplayInternal();
}

void HudElement::initVariables() {
    // The flag is cleared just before the hook and set by the base version, so if it is still
    // false afterwards, an override did not call its base. That is reported and the pass goes on.
    m_SuperInitVaraiblesInternalCalled = false;
    initVariablesInternal();
    if (!m_SuperInitVaraiblesInternalCalled)
        Debug::error("A subclass of HudElement did not have super.initVariablesInternal in its "
                     "overridden initVariablesInternal");
    // The children come after their parent, so variables the parent has just set are there for
    // them to read.
    for (std::size_t index = 0; index < m_Children.size(); ++index)
        m_Children[index]->initVariables();
}

void HudElement::initVariablesInternal() {
    m_SuperInitVaraiblesInternalCalled = true;
}

void HudElement::initCompleted() {
    initCompletedInternal();
    for (std::size_t index = 0; index < m_Children.size(); ++index)
        m_Children[index]->initCompleted();
}

void HudElement::addChildrenElements(const std::vector<ElementPtr>& elements) {
    for (const auto& element : elements)
        addChildElement(element);
}

void HudElement::addChildElement(const ElementPtr& element) {
    if (!element)
        throw rt::ArgumentError("HudElement: a null child element");
    // A child listed twice would be updated and initialised twice, so a repeat is ignored.
    if (std::find(m_Children.begin(), m_Children.end(), element) == m_Children.end())
        m_Children.push_back(element);
}

void HudElement::cleanup() {
    // An element cleaned up alone is met again when its parent is cleaned up.
    if (m_IsCleanupDone)
        return;
    // Set before any hook runs, so a cleanup that comes back to this element returns at once.
    m_IsCleanupDone = true;
    HudVariableManager::removeListeners(*this);
    m_SuperCleanupInternalCalled = false;
    cleanupInternal();
    if (!m_SuperCleanupInternalCalled) {
        Debug::error("A subclass of" + toString() +
                     "did not have super.cleanupInternal in its overridden cleanupInternal");
        // The element is cleaned up all the same, so no update pass draws it again.
        m_SuperCleanupInternalCalled = true;
        m_DisplayFilters.clear();
    }
    // Checked after cleanupInternal, where subclasses get their chance to remove listeners. What
    // is left is reported once per listener and not removed here.
    for (const auto& record : m_ListenerCount) {
        for (std::size_t index = 0; index < record.listeners.size(); ++index)
            Debug::error("Hudelement: " + toString() + " named: " + m_Display->name() +
                         "did not clean up a listener of type: " + record.type);
    }
    cleanupChildren();
    // Out of the tree: whatever still holds this element (a click in progress,
    // the redraw queue) must not reach a parent that may go before it.
    m_Parent = nullptr;
}

void HudElement::cleanupInternal() {
    m_SuperCleanupInternalCalled = true;
    // Only the element's own list is emptied; the display is not told, so it keeps the filters it
    // was last given.
    m_DisplayFilters.clear();
}

void HudElement::cleanupChildren() {
    while (!m_Children.empty()) {
        // Each child is taken off the list before its cleanup, the last one first. The local
        // pointer keeps it alive meanwhile, and the loop ends even if that cleanup changes the
        // list.
        ElementPtr child = std::move(m_Children.back());
        m_Children.pop_back();
        child->cleanup();
    }
}

// ---- lookups -----------------------------------------------------------------------

HudElement::ElementPtr HudElement::getChildElementByDisplay(const rt::DisplayObject* display) const {
    // Only direct children are compared, by the identity of the display; deeper elements are not
    // found and give null.
    for (const auto& child : m_Children) {
        if (child->m_Display.get() == display)
            return child;
    }
    return nullptr;
}

HudElement::ElementPtr HudElement::getChildElementByName(std::string_view name) const {
    // Names need not be unique: the first direct child with a matching display name is returned.
    for (const auto& child : m_Children) {
        if (child->m_Display->name() == name)
            return child;
    }
    return nullptr;
}

void HudElement::forEachChildElement(const std::function<void(HudElement&)>& callback) const {
    // The count is fixed at the start, so children added by the callback are not visited. The
    // second test in the loop guards against the list getting shorter.
    const std::size_t count = m_Children.size();
    for (std::size_t index = 0; index < count && index < m_Children.size(); ++index) {
        // A copy of the pointer keeps the child alive even if the callback removes it from the
        // list.
        ElementPtr child = m_Children[index];
        callback(*child);
    }
}

// ---- listeners ---------------------------------------------------------------------

rt::ListenerId HudElement::addEventListener(std::string_view type, rt::EventListener listener,
                                            bool useCapture, int priority) {
    // Listeners sit on the element's own dispatcher. The display carries a single forwarder per
    // event type, and m_ListenerCount records which listeners need it.
    const rt::ListenerId id = rt::EventDispatcher::addEventListener(type, listener, useCapture, priority);
    auto record = std::find_if(m_ListenerCount.begin(), m_ListenerCount.end(),
                               [&](const ListenerRecord& entry) { return entry.type == type; });
    if (record == m_ListenerCount.end()) {
        m_ListenerCount.push_back({std::string(type), {}});
        record = std::prev(m_ListenerCount.end());
    }
    // A listener already recorded is not added twice, so one removal is enough to clear its
    // record.
    if (std::find(record->listeners.begin(), record->listeners.end(), listener) != record->listeners.end())
        return id;
    if (record->listeners.empty())
        m_Display->addEventListener(type, rt::bind(this, &HudElement::onDisplayEvent), useCapture, priority);
    record->listeners.push_back(std::move(listener));
    return id;
}

bool HudElement::removeEventListener(std::string_view type, const rt::EventListener& listener,
                                     bool useCapture) {
    const bool removed = rt::EventDispatcher::removeEventListener(type, listener, useCapture);
    auto record = std::find_if(m_ListenerCount.begin(), m_ListenerCount.end(),
                               [&](const ListenerRecord& entry) { return entry.type == type; });
    if (record == m_ListenerCount.end())
        return removed;
    auto found = std::find(record->listeners.begin(), record->listeners.end(), listener);
    if (found == record->listeners.end())
        return removed;
    record->listeners.erase(found);
    // The last listener of a type takes the forwarder with it. This bind is a new object, so the
    // removal relies on it comparing equal to the one made in addEventListener.
    if (record->listeners.empty())
        m_Display->removeEventListener(type, rt::bind(this, &HudElement::onDisplayEvent), useCapture);
    return removed;
}

void HudElement::onDisplayEvent(rt::Event& event) {
    // Passes what the display received on to the listeners registered on the element.
    dispatchEvent(event);
}

// ---- filters and scales ------------------------------------------------------------

void HudElement::addFilter(const std::shared_ptr<rt::BitmapFilter>& filter) {
    // Filters are compared by pointer, so the same object is added once, while two separate
    // filters with equal settings both count.
    if (std::find(m_DisplayFilters.begin(), m_DisplayFilters.end(), filter) != m_DisplayFilters.end())
        return;
    m_DisplayFilters.push_back(filter);
    m_Display->setFilters(m_DisplayFilters);
}

void HudElement::removeFilter(const std::shared_ptr<rt::BitmapFilter>& filter) {
    auto found = std::find(m_DisplayFilters.begin(), m_DisplayFilters.end(), filter);
    if (found == m_DisplayFilters.end())
        return;
    // Erased by identity as well: the caller must pass the same filter object it added, since an
    // equal copy is not found and changes nothing.
    m_DisplayFilters.erase(found);
    m_Display->setFilters(m_DisplayFilters);
}

double HudElement::getCumulativeScaleX() const {
    double scale = 1;
    // Starts at the parent, so the display's own scale is left out. Parents scaled 0.5 and 0.8
    // give 0.4, and a display without a parent gives 1.
    for (const rt::DisplayObject* parent = m_Display->parent(); parent; parent = parent->parent())
        scale *= parent->scaleX();
    return scale;
}

double HudElement::getCumulativeScaleY() const {
    double scale = 1;
    for (const rt::DisplayObject* parent = m_Display->parent(); parent; parent = parent->parent())
        scale *= parent->scaleY();
    return scale;
}

} // namespace game::hud
