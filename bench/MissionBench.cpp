// The missions' and the notifications' two sweeps: every mission evaluated
// again as the mission dialog does when it opens (200 missions: 50 locked
// behind a level, 150 in progress), and the building jobs' notifications
// scheduled again as a deactivation does (60 jobs, 10 job definitions with
// conditions on the parents, on a recording extension).
#include "engine/app/Globals.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/SkillPointTag.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/SkillPointSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/LocalNotificationManager.h"
#include "managers/events/LocalNotificationServices.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SkillPointServices.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/events/vo/NotificationConditionVO.h"
#include "managers/events/vo/NotificationTagVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/platform/FakeLocalNotificationExtension.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using managers::EventManager;
using managers::LocalNotificationManager;
using managers::SkillPointManager;
using managers::vo::GameConditionVO;
using Job = game::tracked::BuildingAppointmentDataVO;

// The player of both benchmarks. The level of 20 lies below the 30, 40 and 50 that the missions
// ask for, which keeps their states the same from pass to pass. The pets are filled in only by the
// notification benchmark.
class MissionBenchPlayer final : public managers::EventPlayer {
public:
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return m_Dispatcher; }
    int32_t level() const override { return 20; }
    // A negative index or one past the last pet gives null, so with no pets each lookup gives
    // null.
    PetPtr getPetByPetIndex(int32_t index) const override {
        return index >= 0 && static_cast<size_t>(index) < m_Pets.size() ? m_Pets[static_cast<size_t>(index)]
                                                                        : nullptr;
    }
    std::shared_ptr<gpu2d::events::EventDispatcher> m_Dispatcher =
        std::make_shared<gpu2d::events::EventDispatcher>();
    std::vector<PetPtr> m_Pets;
};

// Keeps the mission records in memory, by mission id. A lookup gives null until
// addSkillPointProgress has made the record, and the two dialog calls do nothing, so no dialog
// work enters the timing.
class MissionBenchRecords final : public managers::SkillPointServices {
public:
    bool hasPlayer() override { return true; }
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t id) override {
        const auto found = m_Records.find(id);
        return found == m_Records.end() ? nullptr : found->second;
    }
    void addSkillPointProgress(int32_t id) override {
        // A second add for the same id keeps the existing record, and with it the state reached so
        // far.
        if (m_Records.count(id) != 0)
            return;
        auto record = io2::SkillPointSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
        record->setSkillPointId(id);
        record->setState(0);
        m_Records[id] = record;
    }
    void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>&) override {}
    void rateThisAppDialog() override {}

private:
    std::map<int32_t, std::shared_ptr<io2::SkillPointSaveData>> m_Records;
};

// Hands the building jobs out by type. The benchmark installs it while it is still empty and fills
// m_Jobs afterwards through its own shared pointer.
class MissionBenchJobs final : public managers::LocalNotificationServices {
public:
    bool hasPlayer() override { return true; }
    // A constant, so the device time does not move between passes and each pass works with the
    // same times.
    double deviceTimeMs() override { return 5e12; }
    // A type without jobs gives nullopt, not an empty list. Otherwise the caller gets a copy of
    // the list that shares the jobs themselves.
    std::optional<std::vector<std::shared_ptr<Job>>> getAppointmentsByType(uint32_t type) override {
        const auto found = m_Jobs.find(type);
        if (found == m_Jobs.end())
            return std::nullopt;
        return found->second;
    }
    std::map<uint32_t, std::vector<std::shared_ptr<Job>>> m_Jobs;
};

// Makes one player-level condition for each level given: {30} gives a list of one, {40, 50} a list
// of two.
std::shared_ptr<rt::VectorObject> missionBenchLevels(std::initializer_list<int32_t> levels) {
    auto vector = rt::VectorObject::create(GameConditionVO::kAlias);
    for (int32_t level : levels) {
        auto condition = std::make_shared<GameConditionVO>();
        condition->m_Type = EventManager::kConditionPlayerLevel;
        condition->m_Count = level;
        vector->items().emplace_back(condition);
    }
    return vector;
}

// Passes the list through AMF bytes, the form in which GlobalDataManager takes its data. The class
// aliases must be registered before the call, and the manager's init belongs after it.
void missionBenchLoad(const std::string& key, const std::shared_ptr<rt::VectorObject>& list) {
    auto table = rt::Object::create();
    table->set(key, rt::Value(list));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
}

void BM_UpdateAllSkillPoints(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    managers::RegisterClassAliases::registerClassAliases();
    // The function can run several times in one process, so it starts from managers that are reset
    // and puts everything it installs back at the end.
    EventManager::reset();
    SkillPointManager::reset();
    auto player = std::make_shared<MissionBenchPlayer>();
    // install returns the player that was there before; it is kept so that the end of the function
    // can restore it.
    const auto previousPlayer = managers::EventPlayer::install(player);
    const auto previousRecords =
        managers::SkillPointServices::install(std::make_shared<MissionBenchRecords>());
    EventManager::onGameLoadComplete();
    auto missions = rt::VectorObject::create(engine::SkillPointTag::kAlias);
    for (int32_t i = 0; i < 200; ++i) {
        auto mission = std::make_shared<engine::SkillPointTag>();
        mission->id = 1000 + i;
        mission->name = "mission" + std::to_string(i);
        // Indices 0, 4, 8 up to 196 give 50 missions a prerequisite of level 30, out of reach at
        // level 20; the other 150 have none.
        if (i % 4 == 0)
            mission->m_Prerequisites = missionBenchLevels({30});
        // Levels 40 and 50 are both above the player's 20, so no mission completes during the loop
        // and the passes have equal work.
        mission->m_CompleteConditions = missionBenchLevels({40, 50});
        missions->items().emplace_back(mission);
    }
    missionBenchLoad(std::string(SkillPointManager::kDataKey), missions);
    SkillPointManager::init();
    SkillPointManager::onGameLoadComplete();
    for (auto _ : state)
        SkillPointManager::updateAllSkillPoints();
    // Has to be read before the reset below. By the set-up it should show 150, the 200 missions
    // less the 50 locked ones; another number means that the sweep measured something else.
    state.counters["inProgress"] = SkillPointManager::getActiveSkillPointCount();
    // The managers are reset first, while the bench objects are still installed; then the earlier
    // services return in the reverse order of their installation.
    SkillPointManager::reset();
    EventManager::reset();
    managers::SkillPointServices::install(previousRecords);
    managers::EventPlayer::install(previousPlayer);
    managers::GlobalDataManager::reset();
    engine::DDLRegistry::reset();
}
BENCHMARK(BM_UpdateAllSkillPoints)->Unit(benchmark::kMicrosecond);

void BM_RescheduleAppointments(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    managers::RegisterClassAliases::registerClassAliases();
    LocalNotificationManager::reset();
    managers::TimeManager::setServerTime(1000000);
    // A global that outlives the benchmark, so it is set back to kDeviceTypePc at the end.
    game::Globals::s_DeviceType = 1;
    auto extension = std::make_shared<rt::FakeLocalNotificationExtension>();
    const auto previousExtension = rt::LocalNotificationExtension::install(extension);
    auto jobs = std::make_shared<MissionBenchJobs>();
    const auto previousJobs = managers::LocalNotificationServices::install(jobs);
    auto player = std::make_shared<MissionBenchPlayer>();
    for (int32_t i = 0; i < 12; ++i) {
        auto tag = std::make_shared<engine::MonsterTag>();
        // Twelve pets go through the six elements twice: pets 0 and 6 both have element 1, pets 5
        // and 11 element 6.
        tag->elementId = 1 + i % 6;
        player->m_Pets.push_back(std::make_shared<engine::Pet>(tag, 1 + i, rt::Value::null(), 7));
    }
    const auto previousPlayer = managers::EventPlayer::install(player);

    // Ten definitions over five job types, each with two groups of parent conditions.
    using C = managers::vo::NotificationConditionVO;
    auto tags = rt::VectorObject::create(managers::vo::NotificationTagVO::kAlias);
    for (int32_t i = 0; i < 10; ++i) {
        auto tag = std::make_shared<managers::vo::NotificationTagVO>();
        tag->m_Id = i;
        // Each of the types 1 to 5 gets two definitions, for example 0 and 5 for type 1. With the
        // 12 jobs per type made below, that is 5 x 12 x 2 = 120 pairs of job and definition.
        tag->m_AppointmentType = static_cast<uint32_t>(1 + i % 5);
        tag->m_Title = "notify_bench_title";
        tag->m_Body = "notify_bench_body";
        tag->m_TickerText = "notify_bench_ticker";
        tag->m_Conditions = rt::VectorObject::create(C::kAlias);
        const auto add = [&](uint32_t source, uint32_t property, int32_t rhs, uint32_t op, int32_t group) {
            auto condition = std::make_shared<C>();
            condition->m_LhsSource = source;
            condition->m_LhsProperty = property;
            condition->m_RhsValue = rhs;
            condition->m_Op = op;
            condition->m_GroupIndex = group;
            tag->m_Conditions->items().emplace_back(condition);
        };
        // Group 0 holds two conditions, one on each parent, and group 1 a single one on the second
        // parent. The element asked for is 1 + i % 6, so definition 0 asks for 1 and definition 9
        // for 4.
        add(C::kLhsValueTypePetOne, C::kPropertyLevel, 6, 4, 0);
        add(C::kLhsValueTypePetTwo, C::kPropertyElement, 1 + i % 6, 2, 0);
        add(C::kLhsValueTypePetTwo, C::kPropertyLevel, 3, 5, 1);
        tags->items().emplace_back(tag);
    }
    missionBenchLoad(std::string(LocalNotificationManager::kDataKey), tags);
    LocalNotificationManager::init();
    for (int32_t i = 0; i < 60; ++i) {
        auto job = std::make_shared<Job>(
            0, io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent));
        // The same cycle as for the definitions, so each job has a type that two definitions
        // cover.
        const uint32_t type = static_cast<uint32_t>(1 + i % 5);
        job->setType(static_cast<int32_t>(type));
        // The first argument equals the server time set above, and the second runs from 600 to
        // 659, so no two jobs have the same times.
        job->schedule(1000000, 600 + i);
        job->setParentOnePetIndex(i % 12);
        // The step of 5 keeps the two parents apart and within the twelve pets: job 7 has parents
        // 7 and (7 + 5) % 12 = 0.
        job->setParentTwoPetIndex((i + 5) % 12);
        jobs->m_Jobs[type].push_back(job);
    }
    for (auto _ : state) {
        LocalNotificationManager::rescheduleAppointments();
        // The extension records its calls; without this the list would grow with the number of
        // passes. The clearing is part of the measured time.
        extension->calls.clear();
    }
    size_t scheduled = 0;
    // Adds up the lists of all codes the extension holds after the last pass. This comes before
    // the resets, so that they cannot change the count.
    for (const auto& [code, list] : extension->scheduled)
        scheduled += list.size();
    state.counters["scheduled"] = static_cast<double>(scheduled);
    LocalNotificationManager::reset();
    // Player, jobs and extension are restored in the reverse order of their installation, after
    // the manager that works with them has been reset.
    managers::EventPlayer::install(previousPlayer);
    managers::LocalNotificationServices::install(previousJobs);
    rt::LocalNotificationExtension::install(previousExtension);
    game::Globals::s_DeviceType = game::Globals::kDeviceTypePc;
    managers::TimeManager::reset();
    managers::GlobalDataManager::reset();
    engine::DDLRegistry::reset();
}
BENCHMARK(BM_RescheduleAppointments)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
