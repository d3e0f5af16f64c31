// The time arithmetic of a building's job: scheduling, moving, nested
// pauses, the finish tolerance, and the way back to idle.

#include "generated/Io2Fixture.h"

#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/BuildingSaveData.h"

#include <limits>
#include <vector>

namespace {

using game::tracked::BuildingAppointmentDataVO;
using game::tracked::BuildingDataVO;

// The expected log lines spell this 5 out as text, so both have to change together.
constexpr int32_t kBuildingJobTimesCraft = 5;

} // namespace

// Holds one building with luid 12 and two slots of one job type; the tests work on slot 1. The
// current time is passed into the calls as an argument, so the expected times are exact and need
// no clock.
class BuildingJobTimesTest : public io2test::Io2Fixture {
protected:
    void SetUp() override {
        Io2Fixture::SetUp();
        m_Player = makePlayer();
        const auto saved = io2::BuildingSaveData::create(std::nullopt, m_Player->m_BuildingTable);
        saved->setLuid(12);
        m_Building = std::make_unique<BuildingDataVO>(saved);
        m_Building->addAppointmentData(kBuildingJobTimesCraft, 0);
        m_Building->addAppointmentData(kBuildingJobTimesCraft, 1);
        // Slot 1 is used so that a mix-up with slot 0 shows, in the saved record as well as in the
        // log lines.
        m_Job = m_Building->getAppointmentDatasForType(kBuildingJobTimesCraft)[1];
    }

    // The pause count of m_Job as saved.
    int32_t savedPauseCount() const {
        // Goes through the player's table instead of m_Job, so it sees what would be saved. The
        // fixture makes one building, hence record 0; -1 means the slot was not found.
        const auto building = m_Player->m_BuildingTable->recordAt<io2::BuildingSaveData>(0);
        for (int32_t i = 0; building && i < building->m_AppointmentDatas->length(); ++i) {
            const auto job = building->m_AppointmentDatas->recordAt<io2::AppointmentSaveData>(i);
            if (job && job->getType() == kBuildingJobTimesCraft && job->getSlot() == 1)
                return job->getPauseCount();
        }
        return -1;
    }

    std::shared_ptr<io2::PlayerSaveData> m_Player;
    std::unique_ptr<BuildingDataVO> m_Building;
    std::shared_ptr<BuildingAppointmentDataVO> m_Job;
};

// A saved pause count is outside input: a pause never wraps it past its
// limit (which would unpause the job), and a negative one pauses from zero.
TEST_F(BuildingJobTimesTest, APauseOfASavedCountNeverWrapsIt) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t saved;
        int32_t after;
        double startAfter;
    };
    // The first pause turns the start into an offset from the pause: 1000 - 1030 = -30. With a
    // saved count of 3 the job is already paused, so only the count rises and the start stays
    // 1000. At the limit the count stays as it is.
    const Case cases[] = {{0, 1, 1000 - 1030}, {3, 4, 1000}, {kMax, kMax, 1000}, {-3, 1, 1000 - 1030}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Clears the schedule and the pause count of the case before, so that each case starts
        // from an idle slot.
        m_Job->reset();
        m_Job->schedule(1000, 100);
        m_Job->setPauseCount(c.saved);
        m_Job->addPause(1030);
        EXPECT_EQ(savedPauseCount(), c.after);
        EXPECT_TRUE(m_Job->isPaused());
        EXPECT_EQ(m_Job->getStartTime(), c.startAfter);
    }
}

// Pauses nest: only the last resume lets the job go on, and its finish
// moves by the time spent paused.
TEST_F(BuildingJobTimesTest, NestedPausesFreezeTheWorkedTime) {
    m_Job->schedule(1000, 100);
    EXPECT_EQ(m_Job->getFinishTime(), 1100);
    m_Job->addPause(1030);
    m_Job->addPause(1040);
    m_Job->removePause(1050);
    EXPECT_TRUE(m_Job->isPaused());
    // The work stopped at the first pause: 1030 - 1000 = 30 done and 100 - 30 = 70 left. Neither
    // the second pause at 1040 nor the resume at 1050 changes that.
    EXPECT_EQ(m_Job->getTimeCompleted(1060), 30);
    EXPECT_EQ(m_Job->getTimeRemaining(1060), 70);
    // A paused job has no known finish, so the largest double stands in for it and lies after
    // every real time.
    EXPECT_EQ(m_Job->getFinishTime(), std::numeric_limits<double>::max());
    EXPECT_EQ(m_Job->getFinishTime(), 1.7976931348623157e308);
    EXPECT_FALSE(m_Job->isFinished(5000));

    // The last resume turns the offset back into a time: 1070 - 30 = 1040, and with the duration
    // of 100 the finish is 1140.
    m_Job->removePause(1070);
    EXPECT_FALSE(m_Job->isPaused());
    EXPECT_EQ(m_Job->getFinishTime(), 1140);
    EXPECT_EQ(m_Job->getTimeCompleted(1070), 30);
    EXPECT_TRUE(m_Job->isFinished(1140));
    EXPECT_TRUE(m_LogLines.empty());

    // One resume too many is logged and changes nothing.
    m_Job->removePause(1080);
    EXPECT_TRUE(hasLogLine("BuildingAppointment::removePause() - Error - appointment is not paused; for "
                           "luid: 12 type: 5  slot 1"));
    EXPECT_EQ(m_Job->getStartTime(), 1040);
    EXPECT_EQ(m_Job->getSaveData()->getPauseCount(), 0);
}

// Moving a paused job keeps the stored start relative to the pause.
TEST_F(BuildingJobTimesTest, MovesWhilePausedAndNot) {
    m_Job->schedule(1000, 100);
    m_Job->delayBy(20);
    m_Job->advanceBy(5);
    EXPECT_EQ(m_Job->getStartTime(), 1015);
    // The start is worked back from the finish: 1300 - 100 = 1200. The second argument is the
    // current time, which a paused job needs for its offset.
    m_Job->finishAt(1300, 1100);
    EXPECT_EQ(m_Job->getStartTime(), 1200);

    // The stored start is now 1200 - 1250 = -50. startAt makes it 1190 - 1250 = -60, and finishAt
    // makes it 1280 - 100 - 1250 = -70. The resume at 2000 then gives a start of 1930 and a finish
    // of 2030.
    m_Job->addPause(1250);
    EXPECT_EQ(m_Job->getTimeElapsedSinceStart(1400), 50);
    m_Job->startAt(1190, 1250);
    EXPECT_EQ(m_Job->getTimeElapsedSinceStart(1400), 60);
    m_Job->finishAt(1280, 1250);
    EXPECT_EQ(m_Job->getTimeCompleted(9999), 70);
    m_Job->removePause(2000);
    EXPECT_EQ(m_Job->getFinishTime(), 2030);

    // A job paused before its start stays unstarted.
    m_Job->reset();
    m_Job->schedule(3000, 10);
    // The offset is 3000 - 2990 = 10, and being positive it means the start was still ahead. The
    // completed time is held at 0 and does not go negative.
    m_Job->addPause(2990);
    EXPECT_FALSE(m_Job->isStarted(5000));
    EXPECT_EQ(m_Job->getTimeCompleted(5000), 0);
}

TEST_F(BuildingJobTimesTest, SchedulingTwiceIsLoggedAndStillDone) {
    m_Job->schedule(1000, 100);
    // The second call logs the misuse but still replaces both values, so the finish is 2000 + 50 =
    // 2050.
    m_Job->schedule(2000, 50);
    EXPECT_TRUE(hasLogLine("Appt(12, 5, 1) - schedule called on an appointment that has already been "
                           "scheduled, use reschedule to change time parameters"));
    EXPECT_EQ(m_Job->getFinishTime(), 2050);
}

// A job with less than a thousandth of a second left is finished.
TEST_F(BuildingJobTimesTest, TheFinishTolerance) {
    struct Case {
        double duration;
        bool finished;
    };
    // The limit itself is not within the tolerance: exactly 0.001 left is unfinished. A job of no
    // duration is finished as soon as it starts.
    for (const Case& c : {Case{0.0005, true}, Case{0.001, false}, Case{0, true}}) {
        m_Job->reset();
        m_Job->schedule(1000000, c.duration);
        EXPECT_TRUE(m_Job->isStarted(1000000));
        // The tolerance belongs to isFinished alone; the remaining time is reported unrounded.
        EXPECT_EQ(m_Job->getTimeRemaining(1000000), c.duration);
        EXPECT_EQ(m_Job->isFinished(1000000), c.finished) << c.duration;
    }
    // The last case has a duration of 0, yet before its start it does not count as finished.
    EXPECT_FALSE(m_Job->isFinished(999999));
}

TEST_F(BuildingJobTimesTest, AnIdleSlotAndResetBackToIdle) {
    EXPECT_FALSE(m_Job->isScheduled());
    // The -1 sets an idle slot apart from a scheduled job that has not started, which answers 0.
    EXPECT_EQ(m_Job->getTimeCompleted(1000), -1);
    EXPECT_EQ(m_Job->getTimeRemaining(1000), 0);
    EXPECT_FALSE(m_Job->isStarted(1000));
    EXPECT_FALSE(m_Job->isFinished(1000));

    m_Job->schedule(1000, 60);
    m_Job->addPause(1010);
    m_Job->setParentOnePetIndex(3);
    m_Job->setFeederPetIndex(4);
    m_Job->setRecipeId(9);
    m_Job->getCrystalData()->setElementId(2);
    m_Job->getEggData()->setMonsterId(8);
    m_Job->reset();
    const auto& saved = *m_Job->getSaveData();
    EXPECT_EQ(saved.getStartTime(), 0);
    EXPECT_EQ(saved.getDuration(), -1);
    EXPECT_EQ(saved.getPauseCount(), 0);
    EXPECT_EQ(saved.getPetIndex(), -1);
    EXPECT_EQ(saved.getPetIndex2(), -1);
    EXPECT_EQ(saved.getRecipeId(), -1);
    EXPECT_FALSE(m_Job->getCrystalData()->isValid());
    EXPECT_FALSE(m_Job->getEggData()->isValid());
    // Type and slot say which slot this is, so a reset must keep them while it clears the job.
    EXPECT_EQ(saved.getType(), kBuildingJobTimesCraft);
    EXPECT_EQ(saved.getSlot(), 1);
}
