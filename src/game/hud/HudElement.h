#pragma once

#include "game/hud/HudVariableManager.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class BitmapFilter;
class DisplayObject;
class DisplayObjectContainer;
} // namespace rt

namespace game::hud {

// The base of every HUD element, widget, screen and dialog: it wraps one
// display object of the art and forms, with the other elements, a tree that
// follows the display tree. Its root name (the dotted instance names from the
// root down) scopes the values bound to it.
//
// Two-phase creation: constructors only store fields; create() then runs
// constructed(), a virtual chain (each override calls its base first) whose
// base step converts the art below the display object into child elements and,
// for a root element (no parent), runs the life cycle initVariables,
// updateDisplay, initCompleted over the whole tree. What an override does after
// its base step therefore happens after a root's life cycle.
//
// Ownership: an element owns its child elements; the parent pointer does not
// own. The display object is shared with the art (clean-up neither removes it
// nor changes its filters).
class HudElement : public rt::EventDispatcher {
    RT_DECLARE_CLASS(HudElement)
public:
    using DisplayPtr = std::shared_ptr<rt::DisplayObject>;
    using ElementPtr = std::shared_ptr<HudElement>;

    // Builds an element of class T and runs its construction steps.
    template <typename T, typename... Args> static std::shared_ptr<T> create(Args&&... args) {
        auto element = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<HudElement&>(*element).constructed();
        return element;
    }

    // Throws rt::ArgumentError for a null display object.
    HudElement(DisplayPtr display, HudElement* parent);
    ~HudElement() override;

    // ---- tree and display ----
    HudElement* m_Parent = nullptr;
    const DisplayPtr& getDisplay() const { return m_Display; }
    // The display object as a container, or null.
    rt::DisplayObjectContainer* getDisplayAsContainer() const;
    const std::vector<ElementPtr>& children() const { return m_Children; }

    // ---- values ----
    // The bound value of a name in this element's scope, then its ancestors',
    // then the global keys; null when nothing is bound.
    rt::Value getValue(std::string_view name) const;

    // ---- life cycle ----
    void updateDisplay();
    // Called by the HUD manager's update pass.
    void frameUpdateDisplay();
    void initVariables();
    void initCompleted();
    void addChildrenElements(const std::vector<ElementPtr>& elements);
    void addChildElement(const ElementPtr& element);
    bool isCleanedUp() const { return m_SuperCleanupInternalCalled; }
    // Ends the element's use; a second call does nothing.
    void cleanup();

    // ---- lookups over the direct children, in order ----
    template <typename T> std::shared_ptr<T> getChildElement() const {
        for (const auto& child : m_Children) {
            if (auto typed = std::dynamic_pointer_cast<T>(child))
                return typed;
        }
        return nullptr;
    }
    template <typename T> std::shared_ptr<T> getChildElementByType(bool /*unused*/ = false) const {
        return getChildElement<T>();
    }
    ElementPtr getChildElementByDisplay(const rt::DisplayObject* display) const;
    ElementPtr getChildElementByName(std::string_view name) const;
    void forEachChildElement(const std::function<void(HudElement&)>& callback) const;
    // The nearest ancestor of type T (never this element).
    template <typename T> T* getParentByType() const {
        for (HudElement* parent = m_Parent; parent; parent = parent->m_Parent) {
            if (auto* typed = dynamic_cast<T*>(parent))
                return typed;
        }
        return nullptr;
    }

    // ---- listeners: also hear the display object's events of the type ----
    rt::ListenerId addEventListener(std::string_view type, rt::EventListener listener,
                                    bool useCapture = false, int priority = 0);
    bool removeEventListener(std::string_view type, const rt::EventListener& listener,
                             bool useCapture = false);

    // ---- names and bindings ----
    // The dotted instance names from the root down; computed once.
    const std::string& getRootName() const;
    // The binding key of a name in this element's scope.
    std::string getHudElementName(std::string_view name, std::string_view childName) const;

    // The class name shown in reports and the probe ("HudText").
    std::string elementClassName() const;

protected:
    // The construction steps after the constructor: the walk, then a root's
    // life cycle. Overrides call the base first.
    virtual void constructed();

    // Override points; overrides of initVariablesInternal and cleanupInternal
    // call the base.
    virtual void initVariablesInternal();
    virtual void updateDisplayInternal() {}
    virtual void initCompletedInternal() {}
    virtual void cleanupInternal();
    virtual void cleanupChildren();

    void addVariable(const rt::Value& value, std::string_view name, std::string_view childName = {});
    void removeVariable(std::string_view name, std::string_view childName = {});

    void addFilter(const std::shared_ptr<rt::BitmapFilter>& filter);
    void removeFilter(const std::shared_ptr<rt::BitmapFilter>& filter);
    double getCumulativeScaleX() const;
    double getCumulativeScaleY() const;

    DisplayPtr m_Display;
    std::vector<std::shared_ptr<rt::BitmapFilter>> m_DisplayFilters;
    std::vector<ElementPtr> m_Children;
    bool m_SuperCleanupInternalCalled = false;
    bool m_SuperInitVaraiblesInternalCalled = false;

private:
    friend class HudManager;

    void onDisplayEvent(rt::Event& event);

    struct ListenerRecord {
        std::string type;
        std::vector<rt::EventListener> listeners;
    };
    std::vector<ListenerRecord> m_ListenerCount;
    mutable std::string m_RootName;
    // Waiting in the HUD manager's redraw queue.
    bool m_IsQueuedForRedraw = false;

    // A name this element has looked up: its path in this scope and, for a
    // root, the global key it falls back to, each resolved once.
    struct BoundName {
        std::string name;
        std::string outer;
        HudVariableManager::Binding own;
        HudVariableManager::Binding global;
        bool hasGlobal = false;
    };
    BoundName& boundName(std::string_view name) const;
    void releaseBoundNames() const;
    mutable std::vector<std::unique_ptr<BoundName>> m_BoundNames;
    bool m_IsCleanupDone = false;
};

} // namespace game::hud
