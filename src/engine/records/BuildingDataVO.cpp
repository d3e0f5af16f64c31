/*
 * Sorts a building's saved slot records into one list per appointment type and repairs those lists
 * once, at construction. The constructor wraps the records, asks the building's definition for its
 * slot count and hands each known type's list to the repair, which deletes and adds slots in the
 * saved array and the list together. Later lookups go through a small pointer index into the map,
 * so both must be dropped together. The remaining accessors keep no copy of their values and pass
 * straight to the save record.
 */
#include "engine/records/BuildingDataVO.h"

#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game::tracked {

namespace {

constexpr std::string_view kBuildingDataLog = "BuildingDataVO";

// The slot count of the building's definition at its upgrade (the last
// upgrade for one past it); -1 when there is no definition to ask. The
// definition comes from the building service's lookup, the one tiles use.
int32_t buildingDataSlotCount(const io2::BuildingSaveData& saveData) {
    const auto tileTag = engine::TileTag::getTagByID(saveData.getTileId());
    const auto& lookup = engine::Tile::context().buildingTagLookup;
    // An unknown tile id or an unset lookup gives a null definition, which ends as -1 below; the
    // repair then fills gaps without a limit from the definition.
    const auto definition = tileTag && lookup ? lookup(tileTag->buildingID) : nullptr;
    const auto list = definition ? definition->upgrades.as<rt::VectorObject>() : nullptr;
    if (!list)
        return -1;
    const auto upgrades = list->itemsAs<managers::vo::BuildingUpgradeVO>();
    if (upgrades.empty())
        return -1;
    const int32_t last = static_cast<int32_t>(upgrades.size()) - 1;
    // With three upgrades, a saved upgrade of 5 uses index 2 and a negative one uses index 0. The
    // list is known not to be empty here, so the clamp has a valid range.
    const auto& upgrade = upgrades[static_cast<size_t>(std::clamp(saveData.getUpgrade(), 0, last))];
    return upgrade ? upgrade->m_Capacity : -1;
}

} // namespace

BuildingDataVO::BuildingDataVO(std::shared_ptr<io2::BuildingSaveData> saveData)
    : m_SaveData(std::move(saveData)) {
    const auto& saved = m_SaveData->m_AppointmentDatas;
    const int32_t buildingLuid = luid();
    for (int32_t index = 0; index < saved->length(); ++index) {
        auto record = saved->recordAt<io2::AppointmentSaveData>(index);
        if (!record)
            continue;
        const int32_t type = record->getType();
        listOfType(type).push_back(
            std::make_shared<BuildingAppointmentDataVO>(buildingLuid, std::move(record)));
    }
    const int32_t slotCount = buildingDataSlotCount(*m_SaveData);
    // The repair may add slots while this loop runs. It adds them to the type being visited, whose
    // map entry exists already, so no entry is inserted during the walk.
    for (auto& [type, list] : m_AppointmentDataHash) {
        // A type no building runs is someone else's data (a newer client, a
        // broken server): repairing it would only multiply it.
        if (type < 0 || type > kMaxAppointmentType) {
            rt::Log::info(kBuildingDataLog, "IO2 error: building " + std::to_string(buildingLuid) + " has " +
                                                std::to_string(list.size()) + " slots of unknown type " +
                                                std::to_string(type) + "; left alone");
            continue;
        }
        normaliseSlots(type, list, slotCount);
    }
}

BuildingDataVO::~BuildingDataVO() = default;

// Expects a known type and the very list that listOfType returns for it, because
// addAppointmentData inserts into that list during the walk. Gaps below a saved slot are filled,
// but nothing is added after the last saved one, and an empty list stays empty.
void BuildingDataVO::normaliseSlots(int32_t type, AppointmentList& list, int32_t slotCount) {
    const auto& saved = m_SaveData->m_AppointmentDatas;
    // A slot number past the limit cannot be filled up to: it is damage, and
    // goes before the walk below would make slots up to it.
    for (auto it = list.begin(); it != list.end();) {
        const int32_t slot = (*it)->getSlot();
        if (slot <= kMaxSlotNumber) {
            ++it;
            continue;
        }
        rt::Log::info(kBuildingDataLog, "IO2 error: building " + std::to_string(luid()) + " slot " +
                                            std::to_string(slot) + " of type " + std::to_string(type) +
                                            " deleted as damaged");
        (*it)->destroy(saved);
        // The record has left the saved array by now; erase drops the view and returns the next
        // element, so the iterator is not advanced again.
        it = list.erase(it);
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return BuildingAppointmentDataVO::compareBySlot(*a, *b) < 0;
    });
    // Of two records for one slot the first saved survives (the sort is stable).
    size_t index = 0;
    // The index stays put after a deletion or an insertion, so the element now at that place is
    // checked next. Saved slots 0, 2, 2 with a count of 3: slot 1 is inserted at index 1, the
    // first 2 then matches index 2, and the second 2 at index 3 is below its expected number and
    // is deleted, leaving 0, 1, 2.
    while (index < list.size()) {
        const int32_t slot = list[index]->getSlot();
        const auto expected = static_cast<int32_t>(index);
        if (slot < expected) {
            list[index]->destroy(saved);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        } else if (slot > expected && (slotCount < 0 || expected < slotCount)) {
            addAppointmentData(type, expected);
        } else {
            ++index;
        }
    }
}

// Invalidates every list reference handed out earlier. The record pointer itself is kept, so
// getSaveData does not become null.
void BuildingDataVO::destroy() {
    // Cleared along with the map, since these pointers aim at lists inside it.
    m_ListsByType.fill(nullptr);
    m_AppointmentDataHash.clear();
    m_SaveData->destroy();
}

BuildingDataVO::AppointmentList& BuildingDataVO::getAppointmentDatasForType(int32_t type) {
    return listOfType(type);
}

// Asking for a type is enough to create its entry, which then shows up in appointmentDataHash. The
// returned reference survives later insertions of other types, because std::map does not move its
// nodes.
BuildingDataVO::AppointmentList& BuildingDataVO::listOfType(int32_t type) {
    if (type < 0 || type > kMaxAppointmentType)
        return m_AppointmentDataHash[type];
    AppointmentList*& known = m_ListsByType[static_cast<size_t>(type)];
    if (!known)
        known = &m_AppointmentDataHash[type];
    return *known;
}

void BuildingDataVO::addAppointmentData(int32_t type, int32_t slot) {
    auto record = io2::AppointmentSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                                   m_SaveData->m_AppointmentDatas);
    record->setType(type);
    record->setSlot(slot);
    AppointmentList& list = listOfType(type);
    // Keeps the insertion inside the list: slot 5 in a list of two goes to position 2. The record
    // still holds the number 5, and the slots behind the new one are not renumbered.
    const auto position = std::min(static_cast<size_t>(std::max(slot, 0)), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position),
                std::make_shared<BuildingAppointmentDataVO>(luid(), std::move(record)));
}

int32_t BuildingDataVO::level() const {
    return m_SaveData->getLevel();
}

void BuildingDataVO::setLevel(int32_t value) {
    m_SaveData->setLevel(value);
}

int32_t BuildingDataVO::tileId() const {
    return m_SaveData->getTileId();
}

void BuildingDataVO::setTileId(int32_t value) {
    m_SaveData->setTileId(value);
}

int32_t BuildingDataVO::luid() const {
    return m_SaveData->getLuid();
}

// Changes the record alone; slot views that already exist keep the luid passed to their
// constructor.
void BuildingDataVO::setLuid(int32_t value) {
    m_SaveData->setLuid(value);
}

int32_t BuildingDataVO::timesUsed() const {
    return m_SaveData->getTimesUsed();
}

void BuildingDataVO::setTimesUsed(int32_t value) {
    m_SaveData->setTimesUsed(value);
}

int32_t BuildingDataVO::upgrade() const {
    return m_SaveData->getUpgrade();
}

// Leaves the slot lists as they are: the definition's slot count is read in the constructor, not
// here.
void BuildingDataVO::setUpgrade(int32_t value) {
    m_SaveData->setUpgrade(value);
}

} // namespace game::tracked
