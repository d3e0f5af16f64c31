/*
 * Wraps one saved appointment of a building and answers whether it has begun, how far it has run
 * and when it ends. Nothing is cached: the getters and setters go straight to the save record, so
 * changes are in the save data at once. The caller passes the current time in, which must come
 * from one clock and one unit. The stored start time has two meanings: absolute while the job
 * runs, and relative to now while it is paused. Code that touches it must keep it in step with the
 * pause count.
 */
#include "engine/records/BuildingAppointmentDataVO.h"

#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "generated/io2/AppointmentSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace game::tracked {

namespace {

constexpr std::string_view kBuildingAppointmentLog = "BuildingAppointment";

} // namespace

// The save record must not be null, as its parts are read at once. The wrappers read m_SaveData,
// not the parameter that was moved from, so the header has to declare m_SaveData before them.
BuildingAppointmentDataVO::BuildingAppointmentDataVO(int32_t tileLuid,
                                                     std::shared_ptr<io2::AppointmentSaveData> saveData)
    : m_TileLuid(tileLuid), m_SaveData(std::move(saveData)),
      m_CrystalData(std::make_shared<CrystalDataVO>(m_SaveData->m_CrystalSaveData)),
      m_EggData(std::make_shared<managers::vo::EggDataVO>(m_SaveData->m_EggData)),
      m_LaboratoryItemData(
          std::make_shared<managers::vo::LaboratoryItemDataVO>(m_SaveData->m_ItemAppointmentSaveData)) {}

BuildingAppointmentDataVO::~BuildingAppointmentDataVO() = default;

// Gives -1, 0 or 1 by comparison; subtracting the slots could overflow for values far apart.
int32_t BuildingAppointmentDataVO::compareBySlot(const BuildingAppointmentDataVO& a,
                                                 const BuildingAppointmentDataVO& b) {
    const int32_t slotA = a.getSlot();
    const int32_t slotB = b.getSlot();
    return slotA < slotB ? -1 : (slotA > slotB ? 1 : 0);
}

// Clears the job but keeps its type, slot and tile luid, so the same slot can be scheduled again.
// The three wrapped records are reset along with it.
void BuildingAppointmentDataVO::reset() {
    setStartTime(0);
    setDuration(kNoDuration);
    setPauseCount(0);
    setPetIndex(kNoPet);
    setParentOnePetIndex(kNoPet);
    setParentTwoPetIndex(kNoPet);
    setBasePetIndex(kNoPet);
    setFeederPetIndex(kNoPet);
    setRecipeId(kNoRecipe);
    m_CrystalData->reset();
    m_EggData->reset();
    m_LaboratoryItemData->reset();
}

// An appointment already scheduled is only reported: the new times still replace the old ones. The
// pause count is left alone.
void BuildingAppointmentDataVO::schedule(double startTime, double duration) {
    if (isScheduled())
        rt::Log::error(kBuildingAppointmentLog,
                       "Appt(" + std::to_string(m_TileLuid) + ", " + std::to_string(getType()) + ", " +
                           std::to_string(getSlot()) +
                           ") - schedule called on an appointment that has already been scheduled, use "
                           "reschedule to change time parameters");
    setStartTime(startTime);
    setDuration(duration);
}

// Moves the start back, which counts as progress: with start 1000, advancing by 60 gives 940, so
// at time 1000 the job has run for 60. It also works while paused, since both forms of the start
// time shift equally.
void BuildingAppointmentDataVO::advanceBy(double seconds) {
    setStartTime(getStartTime() - seconds);
}

void BuildingAppointmentDataVO::delayBy(double seconds) {
    setStartTime(getStartTime() + seconds);
}

// Takes an absolute start and converts it if the job is paused. With startTime 1000 and now 900, a
// paused job stores 100, and effectiveStartTime(900) gives 1000 again.
void BuildingAppointmentDataVO::startAt(double startTime, double now) {
    setStartTime(getPauseCount() < 1 ? startTime : startTime - now);
}

// Works the start out from the current duration, so set the duration first. Finish 1000 with
// duration 300 gives start 700, or -200 if paused at 900.
void BuildingAppointmentDataVO::finishAt(double finishTime, double now) {
    const double start = finishTime - getDuration();
    setStartTime(getPauseCount() < 1 ? start : start - now);
}

// Pauses nest: each one needs its own removePause(). Only the first converts the start time. A job
// begun at 100 and paused at 160 stores -60, which holds its 60 of progress while the clock goes
// on.
void BuildingAppointmentDataVO::addPause(double now) {
    const int32_t count = getPauseCount();
    // A saved count is outside input: at its limit it stays (one more would
    // wrap and unpause the job), and below 0 it means not paused.
    if (count == std::numeric_limits<int32_t>::max()) {
        rt::Log::error(kBuildingAppointmentLog,
                       "BuildingAppointment::addPause() - pause count at its limit; for luid: " +
                           std::to_string(m_TileLuid) + " type: " + std::to_string(getType()) + "  slot " +
                           std::to_string(getSlot()));
        return;
    }
    setPauseCount(count < 0 ? 1 : count + 1);
    // Tests the count read before the change, so a further pause does not subtract the time twice.
    if (count <= 0)
        setStartTime(getStartTime() - now);
}

// Undoes one addPause(). When the last is removed, the start becomes absolute again: -60 resumed
// at 500 gives 440, so the job still has 60 behind it. A call without a pause is logged and
// changes nothing, which keeps the count from going below 0.
void BuildingAppointmentDataVO::removePause(double now) {
    const int32_t count = getPauseCount();
    if (count < 1) {
        rt::Log::error(kBuildingAppointmentLog,
                       "BuildingAppointment::removePause() - Error - appointment is not paused; for luid: " +
                           std::to_string(m_TileLuid) + " type: " + std::to_string(getType()) + "  slot " +
                           std::to_string(getSlot()));
        return;
    }
    setPauseCount(count - 1);
    if (count == 1)
        setStartTime(getStartTime() + now);
}

// The start as an absolute time in either state. While paused it moves along with now, which is
// why elapsed time stands still.
double BuildingAppointmentDataVO::effectiveStartTime(double now) const {
    return isPaused() ? getStartTime() + now : getStartTime();
}

// A job paused before its start stays unstarted however long the pause lasts, because its stored
// offset is above 0.
bool BuildingAppointmentDataVO::isStarted(double now) const {
    return isScheduled() && now >= effectiveStartTime(now);
}

// Needs a started job, because an unscheduled one can also show no time remaining. Remaining time
// below kFinishTolerance counts as done, so rounding in the times cannot hold a job open.
bool BuildingAppointmentDataVO::isFinished(double now) const {
    return isStarted(now) && !(getTimeRemaining(now) >= kFinishTolerance);
}

// A paused job has no known end, so it gets the largest double and sorts after any running one.
double BuildingAppointmentDataVO::getFinishTime() const {
    if (isPaused())
        return std::numeric_limits<double>::max();
    return getStartTime() + getDuration();
}

double BuildingAppointmentDataVO::getTimeRemaining(double now) const {
    return getDuration() - getTimeCompleted(now);
}

// Capped at the duration. With start 100 and duration 50, time 130 gives 30 completed and 20
// remaining; time 200 gives 50 and 0.
double BuildingAppointmentDataVO::getTimeCompleted(double now) const {
    return std::min(getDuration(), getTimeElapsedSinceStart(now));
}

// Never negative: before the start it is 0, so the whole duration remains.
double BuildingAppointmentDataVO::getTimeElapsedSinceStart(double now) const {
    return std::max(0.0, now - effectiveStartTime(now));
}

// A duration of 0 is a scheduled job that ends as soon as it starts; -1 and below mean there is
// none.
bool BuildingAppointmentDataVO::isScheduled() const {
    return m_SaveData->getDuration() > -1;
}

bool BuildingAppointmentDataVO::isPaused() const {
    return m_SaveData->getPauseCount() > 0;
}

int32_t BuildingAppointmentDataVO::getType() const {
    return m_SaveData->getType();
}

void BuildingAppointmentDataVO::setType(int32_t type) {
    m_SaveData->setType(type);
}

int32_t BuildingAppointmentDataVO::getSlot() const {
    return m_SaveData->getSlot();
}

void BuildingAppointmentDataVO::setSlot(int32_t slot) {
    m_SaveData->setSlot(slot);
}

double BuildingAppointmentDataVO::getStartTime() const {
    return m_SaveData->getStartTime();
}

double BuildingAppointmentDataVO::getDuration() const {
    return m_SaveData->getDuration();
}

void BuildingAppointmentDataVO::setStartTime(double startTime) {
    m_SaveData->setStartTime(startTime);
}

void BuildingAppointmentDataVO::setDuration(double duration) {
    m_SaveData->setDuration(duration);
}

int32_t BuildingAppointmentDataVO::getPauseCount() const {
    return m_SaveData->getPauseCount();
}

void BuildingAppointmentDataVO::setPauseCount(int32_t count) {
    m_SaveData->setPauseCount(count);
}

int32_t BuildingAppointmentDataVO::getPetIndex() const {
    return m_SaveData->getPetIndex();
}

void BuildingAppointmentDataVO::setPetIndex(int32_t petIndex) {
    m_SaveData->setPetIndex(petIndex);
}

// The save record keeps the second parent under the name PetIndex2.
int32_t BuildingAppointmentDataVO::getParentTwoPetIndex() const {
    return m_SaveData->getPetIndex2();
}

void BuildingAppointmentDataVO::setParentTwoPetIndex(int32_t petIndex) {
    m_SaveData->setPetIndex2(petIndex);
}

int32_t BuildingAppointmentDataVO::getRecipeId() const {
    return m_SaveData->getRecipeId();
}

void BuildingAppointmentDataVO::setRecipeId(int32_t recipeId) {
    m_SaveData->setRecipeId(recipeId);
}

// Removes the save record from the list and lets go of it. Once this succeeds m_SaveData is null,
// so the getters and setters must not be called again; a repeated destroy() returns at once. If
// the record is not in the list, nothing changes.
void BuildingAppointmentDataVO::destroy(const std::shared_ptr<engine::DDLArray>& appointments) {
    if (!m_SaveData || !appointments)
        return;
    for (int32_t index = 0; index < appointments->length(); ++index) {
        // Compares by identity, so another appointment with equal contents is left alone.
        if (appointments->recordAt<io2::AppointmentSaveData>(index) != m_SaveData)
            continue;
        // The shared pointer held here keeps the record alive after it leaves the list, so it can
        // still be destroyed. The return that follows ends the loop before the shifted indexes
        // matter.
        appointments->splice(index, 1);
        m_SaveData->destroy();
        m_SaveData = nullptr;
        return;
    }
}

} // namespace game::tracked
