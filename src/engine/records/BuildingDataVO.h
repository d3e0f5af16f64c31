#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace io2 {
class BuildingSaveData;
}

namespace game::tracked {

class BuildingAppointmentDataVO;

// One building the player owns on a level, a thin view over its save record,
// with its slots (appointments) grouped by appointment type. Each type's list
// holds exactly one slot for each number 0 .. n-1, in that order, and each
// wraps a record of the building's "appointmentDatas" array. A building is
// identified by (luid, level).
class BuildingDataVO {
public:
    using AppointmentList = std::vector<std::shared_ptr<BuildingAppointmentDataVO>>;

    // No building has more slots of one type than this; a saved slot number
    // above it is damage (it would otherwise make billions of slots).
    static constexpr int32_t kMaxSlotNumber = 64;

    // The highest appointment type any building runs (the talisman recipe).
    static constexpr int32_t kMaxAppointmentType = 15;

    // Builds the slot lists from the record and repairs them: duplicate,
    // negative and damaged (above kMaxSlotNumber) slots are deleted from the
    // saved state, and missing slot numbers are filled with new idle slots,
    // up to the slot count of the building's definition when there is one
    // (slots past it that were saved stay). Slots of an unknown type (below
    // 0 or above kMaxAppointmentType) are logged and left as they are.
    // saveData must not be null.
    explicit BuildingDataVO(std::shared_ptr<io2::BuildingSaveData> saveData);
    ~BuildingDataVO();
    // The type index points into this object's own map.
    BuildingDataVO(const BuildingDataVO&) = delete;
    BuildingDataVO& operator=(const BuildingDataVO&) = delete;

    // Destroys the building's save record (its slots go with it) and forgets
    // the slots.
    void destroy();

    // The type's own list (not a copy), created empty when there was none.
    AppointmentList& getAppointmentDatasForType(int32_t type);
    // A new idle slot record of that type and number in the saved state,
    // inserted at position `slot` of the type's list (callers pass at most
    // the list's length).
    void addAppointmentData(int32_t type, int32_t slot);

    // The types that have a list, with their lists.
    const std::map<int32_t, AppointmentList>& appointmentDataHash() const { return m_AppointmentDataHash; }
    const std::shared_ptr<io2::BuildingSaveData>& getSaveData() const { return m_SaveData; }

    // Straight through to the record's fields of the same names.
    int32_t level() const;
    void setLevel(int32_t value);
    int32_t tileId() const;
    void setTileId(int32_t value);
    int32_t luid() const;
    void setLuid(int32_t value);
    int32_t timesUsed() const;
    void setTimesUsed(int32_t value);
    int32_t upgrade() const;
    void setUpgrade(int32_t value);

private:
    void normaliseSlots(int32_t type, AppointmentList& list, int32_t slotCount);
    // The type's list in the map, created empty when there was none.
    AppointmentList& listOfType(int32_t type);

    std::shared_ptr<io2::BuildingSaveData> m_SaveData;
    // The map's lists of the known types by type (null: none yet): every
    // collection of the home world asks each habitat for its list, and a walk
    // of the map's nodes per habitat was a wait per node on a large world.
    // Map entries never move and are only dropped all together (destroy).
    // Beside the record pointer, so the low types share its cache line.
    std::array<AppointmentList*, kMaxAppointmentType + 1> m_ListsByType{};
    std::map<int32_t, AppointmentList> m_AppointmentDataHash;
};

} // namespace game::tracked
