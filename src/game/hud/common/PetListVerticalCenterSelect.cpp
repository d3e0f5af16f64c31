/*
 * Turns the bound pet list into a scrolling row of entries and keeps one as the centre, whose pet
 * is published as the list's own variable. A build creates an entry per pet, binds the pet under
 * the entry's display name and registers it with the scroller; after a drag or flick the centre is
 * found again from how far the entries stand out sideways. The light list adds filters, a kept
 * scroll position and an animated refresh that slides the old entries out and the new ones in.
 * m_PetList survives a plain rebuild; the entries don't.
 */
#include "game/hud/common/PetListVerticalCenterSelect.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/creatures/Pet.h"
#include "engine/util/MathUtils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/PetSelectorInfo.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/session/Debug.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace game::hud {

namespace {

constexpr double kPetListEntryGap = 20;
constexpr const char* kPetListEntrySymbol = "PetSelectorInfoMC";
constexpr const char* kPetListLightSymbol = "PetSelectorInfoLightMC";
constexpr const char* kPetListLightReverseSymbol = "PetSelectorInfoLightReverseMC";
constexpr const char* kPetListFilterButton = "filterButton";

bool petListIsEntrySymbol(const rt::DisplayObject* display) {
    return art::isSymbol(display, kPetListEntrySymbol) || art::isSymbol(display, kPetListLightSymbol) ||
           art::isSymbol(display, kPetListLightReverseSymbol);
}

} // namespace

RT_DEFINE_CLASS(PetListVerticalCenterSelect, "com.vexmoor.game.hud.common", ScrollCollectionCenterSelect,
                [](rt::ClassBuilder<PetListVerticalCenterSelect>&) {})
RT_DEFINE_CLASS(PetListVerticalCenterLight, "com.vexmoor.game.hud.common", PetListVerticalCenterSelect,
                [](rt::ClassBuilder<PetListVerticalCenterLight>&) {})

// ---- PetListVerticalCenterSelect -----------------------------------------------------------

PetListVerticalCenterSelect::PetListVerticalCenterSelect(DisplayPtr display, HudElement* parent,
                                                         uint32_t direction)
    : ScrollCollectionCenterSelect(std::move(display), parent, direction, false, "", nullptr, nullptr),
      m_ScrollPetSelectors(std::in_place) {}

PetListVerticalCenterSelect::~PetListVerticalCenterSelect() = default;

// cleanupInternal empties the optional; the static empty list then gives the returned reference
// something lasting to refer to.
const std::vector<PetListVerticalCenterSelect::EntryPtr>& PetListVerticalCenterSelect::petSelectors() const {
    static const std::vector<EntryPtr> none;
    return m_ScrollPetSelectors ? *m_ScrollPetSelectors : none;
}

// No list and an empty list differ: nullopt makes the next setupPetList look for the variable
// again, while an empty list is kept as read.
std::optional<std::vector<PetListVerticalCenterSelect::PetPtr>> PetListVerticalCenterSelect::readPetList() const {
    const rt::Value value = getValue(HudVariableManager::kValuePetList);
    if (!value.isObject())
        return std::nullopt;
    std::vector<PetPtr> pets;
    // Only pets are listed; anything else in the list is passed over.
    const auto take = [&pets](const rt::Value& item) {
        if (auto pet = MonsterBinding::pet(item))
            pets.push_back(std::move(pet));
    };
    if (const auto array = value.as<rt::Array>()) {
        array->forEachElement([&](uint32_t, const rt::Value& item) { take(item); });
        return pets;
    }
    if (const auto vector = value.as<rt::VectorObject>()) {
        for (const rt::Value& item : vector->items())
            take(item);
        return pets;
    }
    return std::nullopt;
}

// With a child name the pet goes to that entry; without one it is the list's own centred pet.
void PetListVerticalCenterSelect::publishPet(const PetPtr& pet, std::string_view childName) {
    addVariable(MonsterBinding::of(pet), HudVariableManager::kValuePet, childName);
}

PetListVerticalCenterSelect::EntryPtr PetListVerticalCenterSelect::addPetEntry(const char* symbol, const PetPtr& pet,
                                                                             double start, int32_t index) {
    const std::shared_ptr<rt::DisplayObject> item = art::ArtLibrary::create(symbol);
    if (!item) {
        Debug::error("PetListVerticalCenterSelect " + getRootName() + ": no art symbol " + symbol);
        return nullptr;
    }
    item->setX(0);
    // Entries stack by their height plus the gap: 100 high from start 0 puts index 2 at 240. The
    // same sum becomes the selection spacing.
    item->setY(start + index * (item->height() + kPetListEntryGap));
    m_SelectionSpacing = item->height() + kPetListEntryGap;
    item->setCacheAsBitmap(true);
    // The pet must be bound before the display is wrapped, so that the entry finds it when its own
    // start runs.
    publishPet(pet, item->name());
    // Before the list's own start its life cycle reaches the entries.
    HudManager::checkDisplay(item, this, m_Inited);
    addScrollableObject(item);
    // The wrap is the newest child: no search of the others.
    if (!m_Children.empty() && m_Children.back()->getDisplay() == item)
        return std::dynamic_pointer_cast<PetSelectorInfo>(m_Children.back());
    // Null here, as for a missing symbol, makes the callers stop building.
    return std::dynamic_pointer_cast<PetSelectorInfo>(getChildElementByDisplay(item.get()));
}

// The pet is published before the event goes out, so a listener already reads the new one. The
// entry's target pet wins over the one bound to it.
void PetListVerticalCenterSelect::makeCentre(const EntryPtr& entry) {
    m_SelectedObject = entry;
    entry->selected();
    publishPet(entry->getTargetPet() ? entry->getTargetPet()
                                     : MonsterBinding::pet(entry->getValue(HudVariableManager::kValuePet)));
    rt::Event event(kEventNewCenterSelected);
    dispatchEvent(event);
}

void PetListVerticalCenterSelect::collectPetSelectors() {
    if (!m_ScrollPetSelectors)
        m_ScrollPetSelectors.emplace();
    m_ScrollPetSelectors->clear();
    for (const auto& child : m_Children) {
        if (auto entry = std::dynamic_pointer_cast<PetSelectorInfo>(child))
            m_ScrollPetSelectors->push_back(std::move(entry));
    }
}

// The flag is ignored here. The first pet becomes the centre and the rest are deselected; a stored
// list is used again without reading the variable.
void PetListVerticalCenterSelect::setupPetList(bool) {
    if (!m_PetList)
        m_PetList = readPetList();
    if (m_PetList) {
        int32_t index = 0;
        for (const PetPtr& pet : *m_PetList) {
            const auto entry = addPetEntry(kPetListEntrySymbol, pet, 0, index++);
            if (!entry)
                break;
            if (m_SelectedObject)
                entry->deselected();
            else
                makeCentre(entry);
        }
    }
    // Without a centre entry the first pet is still published, or null, so that no pet of an
    // earlier build stays bound.
    if (!m_SelectedObject)
        publishPet(m_PetList && !m_PetList->empty() ? m_PetList->front() : nullptr);
    collectPetSelectors();
    protrudeSelectedElement();
}

void PetListVerticalCenterSelect::initVariablesInternal() {
    setupPetList(false);
    ScrollCollectionCenterSelect::initVariablesInternal();
}

void PetListVerticalCenterSelect::disposeEntries() {
    if (!m_ScrollPetSelectors || m_ScrollPetSelectors->empty())
        return;
    std::unordered_set<const HudElement*> disposed;
    while (!m_ScrollPetSelectors->empty()) {
        // The copies of the entry and its display outlive pop_back and cleanup, because the
        // variable's name and the scroller still need the display after that.
        const EntryPtr entry = m_ScrollPetSelectors->back();
        m_ScrollPetSelectors->pop_back();
        const auto display = entry->getDisplay();
        entry->cleanup();
        disposed.insert(entry.get());
        removeVariable(HudVariableManager::kValuePet, display->name());
        removeScrollableObject(display);
        if (m_SelectedObject == entry)
            m_SelectedObject = nullptr;
    }
    // One pass over the children however many entries went.
    std::erase_if(m_Children, [&disposed](const ElementPtr& child) { return disposed.contains(child.get()); });
}

void PetListVerticalCenterSelect::cleanupPetList() {
    if (m_PetList) {
        // Pets sold or released since the last build have no record any more.
        for (size_t index = m_PetList->size(); index-- > 0;) {
            // Going from the back, an erase shifts only entries already checked: of A, gone, C, C
            // is tested first and then moves to index 1.
            if (!(*m_PetList)[index] || !(*m_PetList)[index]->getSaveData())
                m_PetList->erase(m_PetList->begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    disposeEntries();
    removeAllScrollableObjects();
}

// Rebuilds from the stored m_PetList, not from a newly bound one. The centre is taken from the x
// offsets first, because the scroll needs its display.
void PetListVerticalCenterSelect::resetPetList() {
    cleanupPetList();
    setupPetList(false);
    markPetAsSelected();
    if (m_SelectedObject)
        scrollToObject(m_SelectedObject->getDisplay());
    protrudeElementsFromCenter();
}

// The centre is the entry farthest from x 0, to either side: offsets 0, -12, -40, -12 give index
// 2. Ties keep the first, so entries that all stand at 0 give index 0; only an empty or dropped
// list gives -1.
int32_t PetListVerticalCenterSelect::getSelectedPetAt() const {
    if (!m_ScrollPetSelectors)
        return -1;
    int32_t found = -1;
    double largest = -1000000;
    for (size_t index = 0; index < m_ScrollPetSelectors->size(); ++index) {
        const double offset = std::abs((*m_ScrollPetSelectors)[index]->getDisplay()->x());
        if (offset > largest) {
            largest = offset;
            found = static_cast<int32_t>(index);
        }
    }
    return found;
}

void PetListVerticalCenterSelect::markPetAsSelected() {
    const int32_t index = getSelectedPetAt();
    if (index == -1) {
        m_SelectedObject = nullptr;
        publishPet(nullptr);
    } else {
        const EntryPtr& entry = (*m_ScrollPetSelectors)[static_cast<size_t>(index)];
        // Dragging calls this over and over; the test keeps the event to real changes of the
        // centre.
        if (entry != m_SelectedObject) {
            if (auto* old = dynamic_cast<CenterSelectItem*>(m_SelectedObject.get()))
                old->deselected();
            addVariable(entry->getValue(HudVariableManager::kValuePet), HudVariableManager::kValuePet);
            m_SelectedObject = entry;
            rt::Event event(kEventNewCenterSelected);
            dispatchEvent(event);
        }
    }
    if (auto* centre = dynamic_cast<CenterSelectItem*>(m_SelectedObject.get()))
        centre->selected();
}

// The base class moves the entries first; the centre is then read from their new x.
void PetListVerticalCenterSelect::handleObjectDragging() {
    ScrollCollectionCenterSelect::handleObjectDragging();
    markPetAsSelected();
}

void PetListVerticalCenterSelect::flickCollection(rt::Event& event) {
    ScrollCollectionCenterSelect::flickCollection(event);
    markPetAsSelected();
}

void PetListVerticalCenterSelect::snapCollectionPosition() {
    ScrollCollectionCenterSelect::snapCollectionPosition();
    protrudeSelectedElement();
}

void PetListVerticalCenterSelect::protrudeSelectedElement() {
    ScrollCollectionCenterSelect::protrudeSelectedElement();
    if (auto* centre = dynamic_cast<CenterSelectItem*>(m_SelectedObject.get()))
        centre->selected();
}

// The x goes back to 0 because getSelectedPetAt judges by it; a leftover offset could win the
// centre.
void PetListVerticalCenterSelect::resetSelectedProtrution() {
    if (!m_ScrollPetSelectors)
        return;
    for (const auto& entry : *m_ScrollPetSelectors) {
        entry->deselected();
        entry->getDisplay()->setX(0);
    }
}

void PetListVerticalCenterSelect::createClickRectangle() {
    ScrollCollectionCenterSelect::createClickRectangle();
    // The offset asked for by offsetInitialPet waits until now, so that call must come before this
    // one.
    if (m_SelectedForOffset)
        setInitialPetOffset();
}

void PetListVerticalCenterSelect::setInitialPetOffset() {
    // Starts on the second entry; with fewer than two nothing is scrolled, but the finish is still
    // dispatched.
    if (m_AllScrollObjects.size() >= 2)
        scrollToObject(m_AllScrollObjects[1]);
    protrudeSelectedElement();
    markPetAsSelected();
    dispatchFinishScroll();
}

void PetListVerticalCenterSelect::offsetInitialPet() {
    m_SelectedForOffset = true;
}

// Counts the stored pets, not the entries: a filter can leave fewer on show.
int32_t PetListVerticalCenterSelect::petListLength() const {
    return m_PetList ? static_cast<int32_t>(m_PetList->size()) : 0;
}

// Only stores the flags; the light list applies them at its next build.
void PetListVerticalCenterSelect::setFilters(uint32_t elementFilter, uint32_t rarityFilter) {
    m_ElementFilter = elementFilter;
    m_RarityFilter = rarityFilter;
}

void PetListVerticalCenterSelect::onClick(rt::Event& event) {
    const auto* target = dynamic_cast<const rt::DisplayObject*>(event.target());
    // A tap that stopped a flick only stopped it.
    if (!target || !petListIsEntrySymbol(target) || m_FlickInterrupted)
        return;
    if (auto entry = std::dynamic_pointer_cast<PetSelectorInfo>(getChildElementByDisplay(target)))
        entry->showPetInfo();
}

// Matches by index, not by object, so another instance of the same pet is found too. A pet that
// isn't listed, for example one filtered out, leaves the list where it is.
void PetListVerticalCenterSelect::ScrollToPet(const engine::Pet& pet) {
    if (m_AllScrollObjects.empty() || !m_ScrollPetSelectors)
        return;
    for (const auto& entry : *m_ScrollPetSelectors) {
        const auto listed = MonsterBinding::pet(entry->getValue(HudVariableManager::kValuePet));
        if (!listed || listed->getIndex() != pet.getIndex())
            continue;
        scrollToObject(entry->getDisplay());
        protrudeElementsFromCenter();
        markPetAsSelected();
        return;
    }
}

void PetListVerticalCenterSelect::cleanupInternal() {
    removeVariable(HudVariableManager::kValuePet);
    if (m_ScrollPetSelectors) {
        for (const auto& entry : *m_ScrollPetSelectors)
            removeVariable(HudVariableManager::kValuePet, entry->getDisplay()->name());
    }
    m_ScrollPetSelectors.reset();
    ScrollCollectionCenterSelect::cleanupInternal();
}

// ---- PetListVerticalCenterLight ------------------------------------------------------------

PetListVerticalCenterLight::PetListVerticalCenterLight(DisplayPtr display, HudElement* parent, int32_t direction)
    : PetListVerticalCenterSelect(std::move(display), parent, static_cast<uint32_t>(direction)) {
    // The centre is measured against the entry's size before any entry exists.
    if (const auto sample = art::ArtLibrary::create(kPetListLightSymbol))
        m_DisplayDimensions = rt::Point(sample->width(), sample->height());
}

PetListVerticalCenterLight::~PetListVerticalCenterLight() = default;

const std::vector<double>& PetListVerticalCenterLight::finalMovementLocations() const {
    static const std::vector<double> none;
    return m_FinalMovementLocations ? *m_FinalMovementLocations : none;
}

// Takes effect at the next build, which picks the symbol by it.
void PetListVerticalCenterLight::setSelectorType(int32_t type) {
    m_SelectorType = type;
}

// A filter without a value lets every tagged pet through, one with an empty list lets none
// through. A pet must pass both: elements 1 and 3 turn away a pet of element 2 whatever its
// rarity.
bool PetListVerticalCenterLight::passesFilters(const engine::Pet& pet,
                                               const std::optional<std::vector<int32_t>>& elements,
                                               const std::optional<std::vector<std::string>>& rarities) const {
    if (!pet.tag())
        return false;
    if (elements && std::find(elements->begin(), elements->end(), pet.getElementId()) == elements->end())
        return false;
    if (rarities && std::find(rarities->begin(), rarities->end(), pet.getRarityName()) == rarities->end())
        return false;
    return true;
}

// With reset the pet list is read again, the scroll goes back to the start and the entries are set
// aside to slide in. Without it the stored pets are shown at the kept scroll position.
void PetListVerticalCenterLight::setupPetList(bool reset) {
    m_SelectedObject = nullptr;
    m_FinalMovementLocations.emplace();
    publishPet(nullptr);
    if (reset)
        m_ScrollObjectRelativePosition = 0;
    if (reset || !m_PetList)
        m_PetList = readPetList();
    const PetPtr lastBred = MonsterBinding::pet(getValue(HudVariableManager::kValueLastBredPet));
    bool found = false;
    if (m_PetList) {
        if (const auto sample = art::ArtLibrary::create(kPetListLightSymbol))
            m_SelectionSpacing = sample->height() + kPetListEntryGap;
        // Carries the scroll over: at position -240 with entries 120 apart, the one at index 2
        // lands at y 0.
        const double start = m_ScrollObjectRelativePosition;
        const auto elements = dialog::FilterPetListDialog::getElementIdsFromFlag(m_ElementFilter);
        const auto rarities = dialog::FilterPetListDialog::getRarityStringsFromFlag(m_RarityFilter);
        const char* symbol = m_SelectorType == kSelectionTypeReverse ? kPetListLightReverseSymbol : kPetListLightSymbol;
        // Counts entries, not pets, so a filtered pet leaves no gap: with the second of three
        // filtered out, the third takes index 1.
        int32_t shown = 0;
        for (const PetPtr& pet : *m_PetList) {
            if (!pet || !passesFilters(*pet, elements, rarities))
                continue;
            const auto entry = addPetEntry(symbol, pet, start, shown);
            if (!entry)
                break;
            // A placeholder keeps one location per entry; the reset branch fills in the real x.
            m_FinalMovementLocations->push_back(0);
            ++shown;
            if (m_SelectedObject) {
                // The first shown entry holds the centre until the last bred pet turns up, so one
                // build can send the new-centre event twice.
                if (lastBred && lastBred == pet) {
                    makeCentre(entry);
                    found = true;
                } else {
                    entry->deselected();
                }
            } else {
                makeCentre(entry);
            }
        }
    }
    collectPetSelectors();
    if (!reset && !m_AllScrollObjects.empty()) {
        // Only the first build or a newly bred pet scrolls to the centre; any other rebuild
        // without reset leaves the scroll where it was.
        if (m_SelectedObject && (m_InitialSetup || (lastBred && found)))
            scrollToObject(m_SelectedObject->getDisplay());
        protrudeSelectedElement();
    } else {
        m_ScrollObjectRelativePosition = 0;
        if (m_ScrollDirection == kDirectionY)
            moveScrollObject(rt::Point(0, -m_InitialObjectPosition.y));
        else
            moveScrollObject(rt::Point(-m_InitialObjectPosition.x, 0));
        protrudeElementsFromCenter();
        // The entries wait on the side away from the protrusion.
        const bool left = m_ProtrutionType == kProtrudeLeftLinear || m_ProtrutionType == kProtrudeLeftExpo;
        const auto& entries = petSelectors();
        for (size_t index = 0; index < entries.size(); ++index) {
            const auto& display = entries[index]->getDisplay();
            // The resting x is saved before the entry is shifted aside, since the way in eases
            // back to it: with a resting x of -40 and a leftward protrusion, the entry waits at
            // kAnimationMaxDistance - 40.
            if (index < m_FinalMovementLocations->size())
                (*m_FinalMovementLocations)[index] = display->x();
            display->setX(display->x() + (left ? kAnimationMaxDistance : -kAnimationMaxDistance));
        }
        showVisibleChildren();
        dispatchFinishScroll();
    }
    setFinalObjects();
    if (!m_SelectedObject && m_PetList && !m_PetList->empty())
        publishPet(m_PetList->front());
    m_InitialSetup = false;
    updateDisplay();
}

void PetListVerticalCenterLight::initVariablesInternal() {
    m_FilterButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kPetListFilterButton));
    if (m_FilterButton)
        m_FilterButton->addClickFunction([this](rt::MouseEvent& event) { onFilterClick(event); });
    PetListVerticalCenterSelect::initVariablesInternal();
}

void PetListVerticalCenterLight::onFilterClick(rt::MouseEvent&) {
    // Held weakly: the dialog may answer after the list is gone.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::filterPetListDialog(
        [weak](uint32_t elementFilter, uint32_t rarityFilter) {
            // The lock fails once the list is destroyed; the second test catches one that is
            // cleaned up but still held somewhere.
            const auto alive = std::static_pointer_cast<PetListVerticalCenterLight>(weak.lock());
            if (alive && !alive->isCleanedUp())
                alive->updateListFromFilter(elementFilter, rarityFilter);
        },
        m_ElementFilter, m_RarityFilter, true);
}

void PetListVerticalCenterLight::updateListFromFilter(uint32_t elementFilter, uint32_t rarityFilter) {
    setFilters(elementFilter, rarityFilter);
    resetPetList();
}

void PetListVerticalCenterLight::startDrag() {
    // A drag would fight the animation over the entries, which are also replaced halfway through
    // it.
    if (m_CurrentAnimationState != kAnimationStateNone)
        return;
    PetListVerticalCenterSelect::startDrag();
}

// Starts the way out; the new list is read only when that phase ends, so the pet published here
// still comes from the old one. A call during a running animation starts it over on the same
// listener.
void PetListVerticalCenterLight::updatePetList() {
    m_CurrentAnimationState = kAnimationStateOut;
    m_CurrentAnimationFrame = 0;
    if (m_PetList && !m_PetList->empty())
        publishPet(m_PetList->front());
    if (!m_AnimationListening) {
        addEventListener("enterFrame", rt::bind(this, &PetListVerticalCenterLight::updateListAnimation));
        m_AnimationListening = true;
    }
}

void PetListVerticalCenterLight::updateListAnimation(rt::Event&) {
    stepAnimation();
}

void PetListVerticalCenterLight::stepAnimation() {
    const double frame = m_CurrentAnimationFrame;
    const double duration = kAnimationDuration;
    if (m_CurrentAnimationState == kAnimationStateOut) {
        for (const auto& item : m_AllScrollObjects) {
            const double x = item->x();
            item->setX(std::trunc(engine::MathUtils::easeOutExpo(frame, duration, x, x + kAnimationMaxDistance)));
        }
        // The eased frames run from 0 to the duration less 1, so a duration of 10 would take 10
        // calls. The rebuild happens once the old entries are out, and its reset puts the new ones
        // aside for the way in.
        if (++m_CurrentAnimationFrame > kAnimationDuration - 1) {
            m_CurrentAnimationFrame = 0;
            m_CurrentAnimationState = kAnimationStateIn;
            cleanupPetList();
            m_ScrollPetSelectors.emplace();
            setupPetList(true);
        }
    } else if (m_CurrentAnimationState == kAnimationStateIn) {
        const auto& finals = finalMovementLocations();
        for (size_t index = 0; index < m_AllScrollObjects.size() && index < finals.size(); ++index) {
            const auto& item = m_AllScrollObjects[index];
            const double x = item->x();
            item->setX(std::trunc(engine::MathUtils::easeOutExpo(frame, duration, x, finals[index] - x)));
        }
        if (++m_CurrentAnimationFrame > kAnimationDuration - 1) {
            // State, listener and flag are settled before the finish goes out, so a handler can
            // drag or call updatePetList again.
            m_CurrentAnimationState = kAnimationStateNone;
            removeEventListener("enterFrame", rt::bind(this, &PetListVerticalCenterLight::updateListAnimation));
            m_AnimationListening = false;
            dispatchFinishScroll();
        }
    }
}

void PetListVerticalCenterLight::cleanupInternal() {
    m_FinalMovementLocations.reset();
    // The listener goes before the entries do, so no later frame rebuilds a list that is being
    // taken down.
    if (m_AnimationListening) {
        removeEventListener("enterFrame", rt::bind(this, &PetListVerticalCenterLight::updateListAnimation));
        m_AnimationListening = false;
    }
    m_CurrentAnimationState = kAnimationStateNone;
    // Must precede the base cleanup: that drops the entry list, and without it disposeEntries
    // returns at once.
    cleanupPetList();
    removeVariable(HudVariableManager::kValuePet);
    PetListVerticalCenterSelect::cleanupInternal();
}

} // namespace game::hud
