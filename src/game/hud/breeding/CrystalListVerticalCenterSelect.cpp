/*
 * Shows the finished crystals of a storage building as a vertical scrolling list and keeps one of
 * them chosen. Setup reads the crystals from the bound tile, sorts them, and creates one entry per
 * crystal with its crystal stored under the entry's display name. The chosen crystal is also
 * published as the list's own variable, and listeners get an event when the choice moves. Dragging
 * and flicking re-evaluate the choice from the entries' horizontal offsets, so those offsets are
 * shared state and not mere decoration.
 */
#include "game/hud/breeding/CrystalListVerticalCenterSelect.h"

#include "art/SymbolInstance.h"

#include "art/ArtLibrary.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/breeding/CrystalSelectorInfo.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/session/Debug.h"
#include "managers/buildings/BuildingManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game::hud {

namespace {

// Added to the entry's height to give the distance from one entry to the next.
constexpr double kCrystalListEntryGap = 20;
constexpr const char* kCrystalListEntrySymbol = "CrystalSelectorInfoMC";

} // namespace

RT_DEFINE_CLASS(CrystalListVerticalCenterSelect, "com.vexmoor.game.hud.breeding",
                ScrollCollectionCenterSelect, [](rt::ClassBuilder<CrystalListVerticalCenterSelect>&) {})

CrystalListVerticalCenterSelect::CrystalListVerticalCenterSelect(DisplayPtr display, HudElement* parent,
                                                                 uint32_t direction)
    : ScrollCollectionCenterSelect(std::move(display), parent, direction, false, "", nullptr, nullptr),
      m_ScrollCrystalSelectors(std::in_place) {}

CrystalListVerticalCenterSelect::~CrystalListVerticalCenterSelect() = default;

const std::vector<CrystalListVerticalCenterSelect::EntryPtr>&
CrystalListVerticalCenterSelect::crystalSelectors() const {
    // Gives callers a valid empty list to refer to after clean-up has dropped the real one.
    static const std::vector<EntryPtr> none;
    return m_ScrollCrystalSelectors ? *m_ScrollCrystalSelectors : none;
}

// ---- building ------------------------------------------------------------------------------

std::vector<CrystalListVerticalCenterSelect::CrystalPtr>
CrystalListVerticalCenterSelect::readCrystals() const {
    using BM = managers::BuildingManager;
    std::vector<CrystalPtr> crystals;
    // No tile, no job list and no finished crystals all lead to an empty result.
    const auto tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    if (!tile)
        return crystals;
    const auto jobs = BM::getAppointmentDatas(tile, BM::kAppointmentTypeCrystalStorage,
                                              BM::kAppointmentSlotFinished, BM::kAppointmentSortNone, true);
    if (!jobs)
        return crystals;
    crystals.reserve(jobs->size());
    for (const auto& job : *jobs) {
        // Jobs without crystal data are skipped, so the result can be shorter than the job list.
        if (job && job->getCrystalData())
            crystals.push_back(job->getCrystalData());
    }
    // Equal keys keep the storage's order.
    std::stable_sort(crystals.begin(), crystals.end(), [](const CrystalPtr& a, const CrystalPtr& b) {
        // The comparison returns a signed number; testing it for below zero gives the strict
        // ordering the sort requires.
        return dialog::CrystalizePetDialog::sortCrystalsByElement(*a, *b) < 0;
    });
    return crystals;
}

// With a child name the crystal belongs to that entry; without one it is the list's current
// choice. A null crystal is published as a null value.
void CrystalListVerticalCenterSelect::publishCrystal(const CrystalPtr& crystal, std::string_view childName) {
    addVariable(crystal ? rt::Value(crystal) : rt::Value::null(), HudVariableManager::kValueCrystal,
                childName);
}

void CrystalListVerticalCenterSelect::setupCrystalList() {
    m_CrystalsList = readCrystals();
    // Clean-up drops the vector entirely, so a later setup has to create it again.
    if (!m_ScrollCrystalSelectors)
        m_ScrollCrystalSelectors.emplace();
    if (!m_CrystalsList.empty()) {
        // This instance only serves to measure the height and to check that the symbol exists.
        const auto sample = art::ArtLibrary::create(kCrystalListEntrySymbol);
        if (!sample) {
            Debug::error("CrystalListVerticalCenterSelect " + getRootName() + ": no art symbol " +
                         kCrystalListEntrySymbol);
        } else {
            // An entry 80 high gives a spacing of 100, which puts the entries at y 0, 100, 200 and
            // so on.
            const double spacing = sample->height() + kCrystalListEntryGap;
            m_SelectionSpacing = spacing;
            for (size_t index = 0; index < m_CrystalsList.size(); ++index) {
                const std::shared_ptr<rt::DisplayObject> item =
                    art::ArtLibrary::create(kCrystalListEntrySymbol);
                // Stops building but keeps the entries made so far.
                if (!item)
                    break;
                item->setX(0);
                item->setY(static_cast<double>(index) * spacing);
                item->setCacheAsBitmap(true);
                // Stored under the item's name before the item is wrapped, so the new entry can
                // find its crystal from the start.
                publishCrystal(m_CrystalsList[index], item->name());
                // Before the list's own start its life cycle reaches the entries.
                HudManager::checkDisplay(item, this, m_Inited);
                addScrollableObject(item);
                // Once an entry is chosen, the later ones are only added. This relies on
                // cleanupCrystalList having cleared the previous choice.
                if (m_SelectedObject)
                    continue;
                // The wrap is the newest child.
                if (!m_Children.empty() && m_Children.back()->getDisplay() == item)
                    m_SelectedObject = m_Children.back();
                else
                    m_SelectedObject = getChildElementByDisplay(item.get());
                if (m_SelectedObject)
                    publishCrystal(m_CrystalsList.front());
            }
        }
    }
    // Publishing null replaces any earlier crystal, so an empty list does not go on offering an
    // old one.
    if (!m_SelectedObject)
        publishCrystal(nullptr);
    // Rebuilt from the children, keeping just those that are crystal entries, in child order.
    m_ScrollCrystalSelectors->clear();
    for (const auto& child : m_Children) {
        if (auto entry = std::dynamic_pointer_cast<CrystalSelectorInfo>(child))
            m_ScrollCrystalSelectors->push_back(std::move(entry));
    }
    if (!m_AllScrollObjects.empty())
        scrollToObject(m_AllScrollObjects.front());
    protrudeSelectedElement();
}

void CrystalListVerticalCenterSelect::initVariablesInternal() {
    // Built before the base step, so the entries and the chosen crystal exist when it runs.
    setupCrystalList();
    ScrollCollectionCenterSelect::initVariablesInternal();
}

void CrystalListVerticalCenterSelect::cleanupCrystalList() {
    if (m_ScrollCrystalSelectors) {
        while (!m_ScrollCrystalSelectors->empty()) {
            // This copy keeps the entry alive after it leaves the vector.
            const EntryPtr entry = m_ScrollCrystalSelectors->back();
            m_ScrollCrystalSelectors->pop_back();
            // Fetched before the entry is cleaned up, because its name is still needed to remove
            // the variable.
            const auto display = entry->getDisplay();
            entry->cleanup();
            std::erase(m_Children, std::static_pointer_cast<HudElement>(entry));
            removeVariable(HudVariableManager::kValueCrystal, display->name());
        }
    }
    // Must be cleared here, or the next setup would keep pointing at a removed entry and never
    // choose a new one.
    m_SelectedObject = nullptr;
    removeAllScrollableObjects();
}

void CrystalListVerticalCenterSelect::resetCrystalList() {
    cleanupCrystalList();
    // Reset between tearing down and building, so the new list does not start from the old scroll
    // offset.
    m_ScrollObjectRelativePosition = 0;
    setupCrystalList();
    markCrystalAsSelected();
}

void CrystalListVerticalCenterSelect::soldCrystal() {
    resetCrystalList();
    // Sent regardless of what the reset found, so listeners also hear of a sale that emptied the
    // list or left the first entry chosen.
    rt::Event event(kEventNewCenterSelected);
    dispatchEvent(event);
}

// ---- the choice ----------------------------------------------------------------------------

int32_t CrystalListVerticalCenterSelect::getSelectedCrystalAt(int32_t) const {
    if (!m_ScrollCrystalSelectors)
        return -1;
    int32_t found = -1;
    double largest = -1000000;
    for (size_t index = 0; index < m_ScrollCrystalSelectors->size(); ++index) {
        const double offset = std::abs((*m_ScrollCrystalSelectors)[index]->getDisplay()->x());
        if (offset > largest) {
            largest = offset;
            found = static_cast<int32_t>(index);
        }
    }
    return found;
}

void CrystalListVerticalCenterSelect::markCrystalAsSelected() {
    const int32_t index = getSelectedCrystalAt(0);
    // Unlike the pet list, an empty list leaves the choice alone.
    if (index != -1) {
        const EntryPtr& entry = (*m_ScrollCrystalSelectors)[static_cast<size_t>(index)];
        // Dragging calls this again and again; without the test each step would send an event for
        // an unchanged choice.
        if (entry != m_SelectedObject) {
            // The crystal is published before the event, so a listener that reads the variable
            // gets the new choice.
            publishCrystal(entry->getValue(HudVariableManager::kValueCrystal).as<tracked::CrystalDataVO>());
            m_SelectedObject = entry;
            rt::Event event(kEventNewCenterSelected);
            dispatchEvent(event);
        }
    }
    if (m_SelectedObject)
        protrudeSelectedElement();
}

void CrystalListVerticalCenterSelect::handleObjectDragging() {
    // The base step goes first, so that the choice is made from the positions it leaves behind.
    ScrollCollectionCenterSelect::handleObjectDragging();
    markCrystalAsSelected();
}

void CrystalListVerticalCenterSelect::flickCollection(rt::Event& event) {
    ScrollCollectionCenterSelect::flickCollection(event);
    markCrystalAsSelected();
}

void CrystalListVerticalCenterSelect::snapCollectionPosition() {
    ScrollCollectionCenterSelect::snapCollectionPosition();
    // Snapping only renews the protrusion and does not choose again.
    protrudeSelectedElement();
}

void CrystalListVerticalCenterSelect::resetSelectedProtrution() {
    if (!m_ScrollCrystalSelectors)
        return;
    // Zero is the resting place that getSelectedCrystalAt measures from.
    for (const auto& entry : *m_ScrollCrystalSelectors)
        entry->getDisplay()->setX(0);
}

void CrystalListVerticalCenterSelect::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCrystal);
    if (m_ScrollCrystalSelectors) {
        // The variables are keyed by display name, so they are removed while the entries are still
        // at hand.
        for (const auto& entry : *m_ScrollCrystalSelectors)
            removeVariable(HudVariableManager::kValueCrystal, entry->getDisplay()->name());
    }
    // From here on the list counts as having no entries: crystalSelectors() is empty and
    // getSelectedCrystalAt() gives -1.
    m_ScrollCrystalSelectors.reset();
    ScrollCollectionCenterSelect::cleanupInternal();
}

} // namespace game::hud
