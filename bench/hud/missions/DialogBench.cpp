// BM_OpenMissions: over the bundled art, the missions window of 40 missions (half primary) opened,
// drawn once and closed. Aim: under 15 ms.

#include "hud/DialogBenchSupport.h"

namespace {

// The missions window's 40 missions, half of them primary, their records kept here.
class MissionBenchServices final : public managers::SkillPointServices {
public:
    bool hasPlayer() override { return true; }
    std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t id) override {
        const auto found = m_Records.find(id);
        return found == m_Records.end() ? nullptr : found->second;
    }
    void addSkillPointProgress(int32_t id) override {
        // A second add for the same id keeps the record already held, so its state is not set
        // back.
        if (m_Records.count(id) != 0)
            return;
        // Each run of the benchmark keeps records of names of its own in the save registry.
        static int32_t run = 0;
        // The counter grows with each record made, not with each call of the benchmark: ids 1 to
        // 40 added first get names ending in 1-1 to 40-40, and id 1 added next by a new services
        // object gets 41-1.
        auto record = io2::SkillPointSaveData::create(
            "bench-skillpoint-" + std::to_string(++run) + "-" + std::to_string(id),
            engine::DDLObject::kSaveDataNullParent);
        record->setSkillPointId(id);
        record->setState(managers::SkillPointManager::kStatusInProgressAndSeen);
        m_Records[id] = record;
    }
    void deleteSkillPointProgress(int32_t id) override { m_Records.erase(id); }
    void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>&) override {}
    void rateThisAppDialog() override {}
    void closeAllCompleteMissionDialogs() override {}

private:
    std::map<int32_t, std::shared_ptr<io2::SkillPointSaveData>> m_Records;
};

void BM_OpenMissions(benchmark::State& state) {
    DialogBenchRuntime runtime;
    // No services or tables have been installed at this point, so this return has nothing to
    // restore.
    if (!dialogBenchLoadBundledArt(state))
        return;
    managers::RegisterClassAliases::registerClassAliases();
    auto services = std::make_shared<MissionBenchServices>();
    auto previous = managers::SkillPointServices::install(services);
    auto tags = rt::VectorObject::create(engine::SkillPointTag::kAlias);
    for (int32_t id = 1; id <= 40; ++id) {
        auto tag = std::make_shared<engine::SkillPointTag>();
        tag->id = id;
        tag->name = "mission" + std::to_string(id);
        // Even ids are primary: 2, 4 and so on up to 40, which makes 20 of the 40.
        tag->m_PrimaryAchievement = id % 2 == 0;
        auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
        auto condition = std::make_shared<managers::vo::GameConditionVO>();
        condition->m_Type = "player level";
        condition->m_Count = 99;
        conditions->push(rt::Value(condition));
        tag->m_CompleteConditions = conditions;
        tags->push(rt::Value(tag));
        // The record is in place before the manager's init below, so the mission already counts as
        // in progress and seen when the manager starts.
        services->addSkillPointProgress(id);
    }
    auto table = rt::Object::create();
    table->set(std::string(managers::SkillPointManager::kDataKey), rt::Value(tags));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    // Writing leaves the position at the end of the bytes; without this rewind the read would
    // start behind the table.
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    managers::SkillPointManager::reset();
    managers::SkillPointManager::init();
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::achievementsDialog();
        game::hud::HudManager::update();
        // The collection is tested for null before its missions are counted. The check runs inside
        // the timed loop, so its small cost is part of the result.
        if (!dialog->achievementCollection() || dialog->achievementCollection()->missions().size() != 40)
            state.SkipWithError("the window does not list the 40 missions");
        dialog->close();
    }
    // The manager is reset while the benchmark's services are still installed; only then do the
    // former services go back.
    managers::SkillPointManager::reset();
    managers::SkillPointServices::install(previous);
    managers::GlobalDataManager::reset();
}
BENCHMARK(BM_OpenMissions)->Unit(benchmark::kMicrosecond);
// The card scenario's home world and the bundled art; the tutorials read its player.

} // namespace
