#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class DDLArray;
}
namespace io2 {
class AppointmentSaveData;
}
namespace managers::vo {
class EggDataVO;
class LaboratoryItemDataVO;
} // namespace managers::vo

namespace game::tracked {

class CrystalDataVO;

// One slot of a building (an appointment): the timed job it may hold, as a
// thin view over its save record. Reads go to the record, writes through the
// record's setters (which mark the field for the next save). The crystal,
// egg and laboratory item it holds are views over the record's sub-records.
class BuildingAppointmentDataVO {
public:
    static constexpr int32_t kNoPet = -1;
    static constexpr int32_t kNoRecipe = -1;
    static constexpr double kNoDuration = -1;
    // A job with less than this many seconds left counts as finished.
    static constexpr double kFinishTolerance = 0.001;

    // Keeps both; resets nothing. saveData must not be null.
    BuildingAppointmentDataVO(int32_t tileLuid, std::shared_ptr<io2::AppointmentSaveData> saveData);
    ~BuildingAppointmentDataVO();

    // -1, 0 or 1 as a's slot is below, equal to or above b's.
    static int32_t compareBySlot(const BuildingAppointmentDataVO& a, const BuildingAppointmentDataVO& b);

    // ---- job times: server seconds; `now` is always the caller's ----
    // Back to idle: no job, no pauses, no pets or recipe, empty crystal, egg
    // and item; type and slot stay.
    void reset();
    // Sets start and duration, paused or not; logged (and done all the same)
    // when a job is already scheduled.
    void schedule(double startTime, double duration);
    void advanceBy(double seconds);
    void delayBy(double seconds);
    void startAt(double startTime, double now);
    void finishAt(double finishTime, double now);
    // Pauses nest: the first freezes the worked time, the last resumes it.
    void addPause(double now);
    // Logged and ignored when the job is not paused.
    void removePause(double now);

    // A job is in the slot (its duration is not -1).
    bool isScheduled() const;
    bool isPaused() const;
    // Scheduled and its start has come; a job paused before its start stays unstarted.
    bool isStarted(double now) const;
    // Started with less than kFinishTolerance seconds left.
    bool isFinished(double now) const;
    // The largest double while paused.
    double getFinishTime() const;
    double getTimeRemaining(double now) const;
    // Worked seconds, at most the duration; -1 for an idle slot.
    double getTimeCompleted(double now) const;
    double getTimeElapsedSinceStart(double now) const;

    int32_t getTileLuid() const { return m_TileLuid; }
    int32_t getType() const;
    void setType(int32_t type);
    int32_t getSlot() const;
    void setSlot(int32_t slot);
    // Server seconds; while paused, minus the time worked before the pause.
    double getStartTime() const;
    // Seconds; -1 when nothing is scheduled.
    double getDuration() const;
    void setPauseCount(int32_t count);

    // Two stored pet indices serve under several names: the job's pet, the
    // first parent of a breeding and the base pet of a fusion share the
    // first; the second parent and the feeder pet share the second.
    int32_t getPetIndex() const;
    void setPetIndex(int32_t petIndex);
    int32_t getParentOnePetIndex() const { return getPetIndex(); }
    void setParentOnePetIndex(int32_t petIndex) { setPetIndex(petIndex); }
    int32_t getBasePetIndex() const { return getPetIndex(); }
    void setBasePetIndex(int32_t petIndex) { setPetIndex(petIndex); }
    int32_t getParentTwoPetIndex() const;
    void setParentTwoPetIndex(int32_t petIndex);
    int32_t getFeederPetIndex() const { return getParentTwoPetIndex(); }
    void setFeederPetIndex(int32_t petIndex) { setParentTwoPetIndex(petIndex); }
    int32_t getRecipeId() const;
    void setRecipeId(int32_t recipeId);

    const std::shared_ptr<CrystalDataVO>& getCrystalData() const { return m_CrystalData; }
    const std::shared_ptr<managers::vo::EggDataVO>& getEggData() const { return m_EggData; }
    const std::shared_ptr<managers::vo::LaboratoryItemDataVO>& getLaboratoryItemData() const {
        return m_LaboratoryItemData;
    }
    // Null after destroy.
    const std::shared_ptr<io2::AppointmentSaveData>& getSaveData() const { return m_SaveData; }

    // Takes the slot's record out of the building's appointment array (found
    // by identity) and destroys it, so the next save deletes it; nothing when
    // the record is not there (a second call). The slot is not used after.
    void destroy(const std::shared_ptr<engine::DDLArray>& appointments);

private:
    void setStartTime(double startTime);
    void setDuration(double duration);
    int32_t getPauseCount() const;
    // While paused the stored start is minus the worked time.
    double effectiveStartTime(double now) const;

    int32_t m_TileLuid = 0;
    std::shared_ptr<io2::AppointmentSaveData> m_SaveData;
    std::shared_ptr<CrystalDataVO> m_CrystalData;
    std::shared_ptr<managers::vo::EggDataVO> m_EggData;
    std::shared_ptr<managers::vo::LaboratoryItemDataVO> m_LaboratoryItemData;
};

} // namespace game::tracked
