#include "game/hud/HudManager.h"

#include "game/hud/HudArtTable.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudElementFactory.h"
#include "game/hud/HudServices.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace game::hud {

namespace {

constexpr const char* kHudManagerLog = "HudManager";

// The queue in the order of the first request; a redrawn element drops its
// queued mark but keeps its entry until the pass ends (erasing from the front
// would shift the whole queue for every element of a frame). The mark is the
// element's own: asking whether an element waits costs no lookup.
std::vector<std::shared_ptr<HudElement>>& hudManagerQueue() {
    static std::vector<std::shared_ptr<HudElement>> queue;
    return queue;
}
std::size_t& hudManagerQueuedCount() {
    static std::size_t count = 0;
    return count;
}

} // namespace

void HudManager::init() {
    HudServices::installDialogServices();
    HudServices::get().initHudCreationManager();
    HudServices::get().initBattleElementWheel();
}

// ---- the walk ----------------------------------------------------------------------

void HudManager::searchChildren(rt::DisplayObjectContainer* container, HudElement* parent,
                                ElementList* list) {
    if (!container)
        return;
    ElementList local;
    ElementList& elements = list ? *list : local;
    const int count = container->numChildren();
    for (int index = 0; index < count && index < container->numChildren(); ++index) {
        std::shared_ptr<rt::DisplayObject> child = container->getChildAt(index);
        if (child)
            convertDisplay(child, parent, elements);
    }
    if (parent)
        parent->addChildrenElements(elements);
}

void HudManager::checkDisplay(const std::shared_ptr<rt::DisplayObject>& display, HudElement* parent,
                              bool start) {
    if (!display)
        return;
    ElementList list;
    convertDisplay(display, parent, list);
    if (parent)
        parent->addChildrenElements(list);
    if (!start)
        return;
    for (const auto& element : list) {
        element->initVariables();
        element->updateDisplay();
        element->initCompleted();
    }
}

HudManager::ElementList& HudManager::convertDisplay(const std::shared_ptr<rt::DisplayObject>& display,
                                                    HudElement* parent, ElementList& list) {
    const std::string key = display->qualifiedClassName();
    const HudArtRow* row = HudArtTable::find(key);
    if (!row) {
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display.get()))
            searchChildren(container, parent, &list);
        return list;
    }
    if (auto element = HudElementFactory::make(*row, display, parent))
        list.push_back(std::move(element));
    return list;
}

// ---- the redraw queue --------------------------------------------------------------

void HudManager::addToUpdateList(HudElement& element) {
    if (element.m_IsQueuedForRedraw)
        return;
    element.m_IsQueuedForRedraw = true;
    ++hudManagerQueuedCount();
    hudManagerQueue().push_back(element.sharedAs<HudElement>());
}

void HudManager::unqueue(HudElement& element) {
    if (!element.m_IsQueuedForRedraw)
        return;
    element.m_IsQueuedForRedraw = false;
    --hudManagerQueuedCount();
}

std::size_t HudManager::queuedCount() {
    return hudManagerQueuedCount();
}

void HudManager::update() {
    if (s_IsUpdating)
        return;
    checkHeldTooLong();
    s_IsUpdating = true;
    struct PassEnd {
        ~PassEnd() { s_IsUpdating = false; }
    } passEnd;
    auto& queue = hudManagerQueue();
    // Redraws may queue more elements: the walk reads the size each time.
    for (std::size_t index = 0; index < queue.size(); ++index) {
        if (std::shared_ptr<HudElement> next = queue[index])
            updateElement(*next);
    }
    queue.clear();
}

void HudManager::updateElement(HudElement& element) {
    // A cleaned-up element is passed over before its parent is looked at:
    // the queue may be its last owner and the parent already gone.
    if (element.isCleanedUp()) {
        unqueue(element);
        return;
    }
    if (element.m_Parent)
        updateElement(*element.m_Parent);
    if (!element.m_IsQueuedForRedraw)
        return;
    // Held until the entry is gone: the queue's reference may be the last one.
    std::shared_ptr<HudElement> keep = element.sharedAs<HudElement>();
    // The parent's redraw may have cleaned this one up.
    if (!element.isCleanedUp()) {
        try {
            element.frameUpdateDisplay();
        } catch (const std::exception& error) {
            rt::Log::error(kHudManagerLog, "HudManager: the redraw of " + element.elementClassName() + " " +
                                               element.getRootName() + " failed: " + error.what());
        }
    }
    // The queue keeps its reference until the pass ends: a drawn element may
    // be the last owner of an ancestor that queued children still point to.
    unqueue(element);
}

void HudManager::reset() {
    for (const auto& element : hudManagerQueue()) {
        if (element)
            element->m_IsQueuedForRedraw = false;
    }
    hudManagerQueue().clear();
    hudManagerQueuedCount() = 0;
    s_IsUpdating = false;
    resetTransitions();
}

} // namespace game::hud
