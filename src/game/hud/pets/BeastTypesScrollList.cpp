/*
 * Shows the row of the selected element and lets it scroll, building the row's icons on demand.
 * Setup makes the six row displays and binds their species; updateBeastTypeObjects then swaps the
 * selected row in. If that row is not built yet, a frame listener advances the bar until portraits
 * and padding reach the total, and then runs the same update again to lay the row out. A tap turns
 * scrolling off and passes to the icon, and an event on the native stage turns it on again.
 */
#include "game/hud/pets/BeastTypesScrollList.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/pets/BeastJournalIcon.h"
#include "game/hud/pets/BeastsByType.h"
#include "game/session/Debug.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>

namespace game::hud {

RT_DEFINE_CLASS(BeastTypesScrollList, "com.vexmoor.game.hud.pets", ScrollCollection,
                [](rt::ClassBuilder<BeastTypesScrollList>& c) {
                    c.reader("getCurrentLoaded", &BeastTypesScrollList::getCurrentLoaded)
                        .reader("getAllBeastsCount", &BeastTypesScrollList::getAllBeastsCount);
                })

const std::vector<std::string>& BeastTypesScrollList::elementsInOrder() {
    // The position is the meaning: "monsterElement" indexes this order and m_AllBeastDisplays
    // alike, so 2 selects "flora". BeastsByType::getFlagFromElementName compares against the same
    // positions, so a reorder changes which row each value selects.
    static const std::vector<std::string> order = {"aquatic", "flame", "flora", "lightning", "snow", "terra"};
    return order;
}

BeastTypesScrollList::BeastTypesScrollList(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {
    if (auto* container = getDisplayAsContainer()) {
        if (const auto loadBar = container->getChildByName(kBarName))
            loadBar->setVisible(false);
    }
}

BeastTypesScrollList::~BeastTypesScrollList() {
    // Both listeners capture this, and one of them lives on the native stage, which can outlast
    // the list.
    stopLoading();
    stopWaitingForViewing();
}

void BeastTypesScrollList::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    ScrollCollection::initVariablesInternal();
}

void BeastTypesScrollList::initCompletedInternal() {
    initialSetup();
    ScrollCollection::initCompletedInternal();
}

void BeastTypesScrollList::constructedAfterBase() {
    ScrollCollection::constructedAfterBase();
    // A root list ran its life cycle before its drag base was ready: show the selection again.
    if (!m_Parent && !m_AllBeastDisplays.empty())
        updateBeastTypeObjects();
}

void BeastTypesScrollList::initialSetup() {
    m_AllBeastDisplays.clear();
    for (const std::string& name : elementsInOrder()) {
        DisplayPtr row = art::ArtLibrary::create(kRowSymbol);
        if (!row) {
            Debug::error("BeastTypesScrollList: no art symbol BeastsByTypeMC");
            // The empty slot keeps later rows at their element's index; without it, each following
            // element would select its neighbour's row.
            m_AllBeastDisplays.push_back(nullptr);
            continue;
        }
        row->setName(name);
        auto species = rt::Array::create();
        if (const auto found =
                managers::MonsterManager::getMonstersWithElement(managers::ElementManager::nameToId(name))) {
            for (const auto& tag : *found)
                species->push(rt::Value(tag));
        }
        // Both variables are bound under the row's name before checkDisplay, because the row
        // counts its stages from the pet list while it is being constructed.
        addVariable(rt::Value(species), HudVariableManager::kValuePetList, name);
        addVariable(rt::Value(name), HudVariableManager::kValueSlot, name);
        HudManager::checkDisplay(row, this, true);
        m_AllBeastDisplays.push_back(std::move(row));
    }
    updateBeastTypeObjects();
}

BeastsByType* BeastTypesScrollList::rowOf(const DisplayPtr& display) const {
    // A null display is the slot of a row whose art was not found. The returned pointer is
    // borrowed, and is null as well if the element is of another type.
    if (!display)
        return nullptr;
    return dynamic_cast<BeastsByType*>(getChildElementByDisplay(display.get()).get());
}

BeastsByType* BeastTypesScrollList::currentRow() const { return rowOf(m_CurrentBeastDisplay); }

HudElement::DisplayPtr BeastTypesScrollList::bar() const {
    auto* container = getDisplayAsContainer();
    return container ? container->getChildByName(kBarName) : nullptr;
}

void BeastTypesScrollList::redrawBar() {
    if (const auto display = bar()) {
        if (const auto element = getChildElementByDisplay(display.get()))
            element->updateDisplay();
    }
}

void BeastTypesScrollList::onFilterChanged() { updateBeastTypeObjects(); }

void BeastTypesScrollList::updateBeastTypeObjects() {
    const int32_t element = getValue(HudVariableManager::kValueMonsterElement).toInt32();
    // Scrolling goes off first and comes back only at the end, once a built row is in place. A
    // return before that leaves it off.
    disable();
    if (const auto display = bar())
        display->setVisible(false);
    m_BarLyingPadding = 0;
    redrawBar();
    if (m_CurrentBeastDisplay)
        removeScrollableObject(m_CurrentBeastDisplay);
    if (element < 0 || static_cast<std::size_t>(element) >= m_AllBeastDisplays.size()) {
        // No row to show: the list stays empty and still.
        m_CurrentBeastDisplay = nullptr;
        stopLoading();
        Debug::error("BeastTypesScrollList: monsterElement " + std::to_string(element) +
                     " is not one of the six elements");
        return;
    }
    const DisplayPtr& display = m_AllBeastDisplays[static_cast<std::size_t>(element)];
    BeastsByType* row = rowOf(display);
    if (!row)
        return;
    m_CurrentBeastDisplay = display;
    // Starts the building on the first selection, does nothing more to a build under way, and lays
    // out a finished row again with the current filter.
    row->updateBeasts();
    if (!row->isBeastListCreated()) {
        if (const auto loadBar = bar())
            loadBar->setVisible(true);
        m_BarLyingPadding = 0;
        // One listener serves whichever row is selected, since it reads currentRow on each frame;
        // switching rows during loading must not add a second.
        if (!m_EnterFrameListener)
            m_EnterFrameListener = m_Display->addEventListener(
                rt::Event::kEnterFrame, [this](rt::Event& event) { createInitialElementByTime(event); });
        return;
    }
    // A built row needs no bar, whichever row was loading before.
    stopLoading();
    addScrollableObject(display);
    // A newly shown row starts at its top, wherever the former one was scrolled to.
    m_ScrollObjectRelativePosition = 0;
    display->setY(0);
    setFinalObjects();
    showVisibleChildren();
    enable();
}

void BeastTypesScrollList::createInitialElementByTime(rt::Event&) {
    redrawBar();
    // The padding grows by 5 a frame up to 30, so the bar stays for at least six frames even if
    // the portraits load at once.
    m_BarLyingPadding = std::min(m_BarLyingPadding + kBarLyingAmountPerFrame, kBarLyingAmountMax);
    if (getCurrentLoaded() >= getAllBeastsCount()) {
        if (const auto loadBar = bar())
            loadBar->setVisible(false);
        // This has to precede the update, which adds the listener again if the row is still not
        // marked as built; in the reverse order that new listener would be removed.
        stopLoading();
        updateBeastTypeObjects();
    }
}

void BeastTypesScrollList::stopLoading() {
    if (!m_EnterFrameListener)
        return;
    m_Display->removeEventListener(m_EnterFrameListener);
    m_EnterFrameListener = 0;
}

double BeastTypesScrollList::getCurrentLoaded() const {
    const BeastsByType* row = currentRow();
    if (!row || m_AllBeastDisplays.empty())
        return 0;
    // Counts loaded portraits, not created icons. For a row of 40 stages, 10 portraits after three
    // frames give 10 + 15 = 25 of 40 + 30 = 70.
    return row->allCreatedBeastProfiles() + m_BarLyingPadding;
}

double BeastTypesScrollList::getAllBeastsCount() const {
    const BeastsByType* row = currentRow();
    if (!row)
        return 0;
    // The full padding is part of the total, so the bar is complete only when all stages have
    // reported and the padding has reached 30.
    return row->allBeastsOfType() + kBarLyingAmountMax;
}

void BeastTypesScrollList::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    // Moves the end position that the base has just worked out by 30 more, so the base call must
    // come first.
    m_FinalObjectPosition.y += kBarLyingAmountMax;
}

void BeastTypesScrollList::onClick(rt::Event& event) {
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    if (!target || !art::isSymbol(target, BeastsByType::kIconSymbol))
        return;
    BeastsByType* row = nullptr;
    // The tapped icon must sit directly in one of the rows; an icon with another parent is ignored
    // and scrolling stays on.
    for (const auto& display : m_AllBeastDisplays) {
        if (display && display.get() == target->parent())
            row = rowOf(display);
    }
    if (!row)
        return;
    disable();
    // Listening starts before the icon is called, because a stage that is not owned sends the
    // event from within onProfileClick. The id check keeps a second tap from adding another
    // listener.
    if (Globals::nativeStage && !m_ViewingListener)
        m_ViewingListener = Globals::nativeStage->addEventListener(
            kFinishedViewingEvent, [this](rt::Event& finished) { enableBeastScrolling(finished); });
    if (const auto icon = std::dynamic_pointer_cast<BeastJournalIcon>(row->getChildElementByDisplay(target)))
        icon->onProfileClick(event);
}

void BeastTypesScrollList::stopWaitingForViewing() {
    if (!m_ViewingListener)
        return;
    if (Globals::nativeStage)
        Globals::nativeStage->removeEventListener(m_ViewingListener);
    m_ViewingListener = 0;
}

void BeastTypesScrollList::enableBeastScrolling(rt::Event&) {
    stopWaitingForViewing();
    enable();
}

void BeastTypesScrollList::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    stopLoading();
    stopWaitingForViewing();
    // Removes what initialSetup bound, under the same row names.
    for (const std::string& name : elementsInOrder()) {
        removeVariable(HudVariableManager::kValuePetList, name);
        removeVariable(HudVariableManager::kValueSlot, name);
    }
    m_AllBeastDisplays.clear();
    m_CurrentBeastDisplay = nullptr;
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
