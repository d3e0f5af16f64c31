#pragma once

#include "game/battle/BattleServices.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vex::test {

// Records the sounds a battle plays and answers whether the application is
// active as told; installed for one test by BattleServicesScope.
class FakeBattleServices : public game::battle::BattleServices {
public:
    bool isAppActive() override { return m_IsActive; }
    void playSound(std::string_view name) override { m_Sounds.emplace_back(name); }
    void completeItemJob(const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& appointment) override {
        m_CompletedJobs.push_back(appointment);
    }
    // The tags given, else the loaded definitions.
    std::shared_ptr<engine::LootTag> getLootTag(int32_t id) override {
        const auto found = m_LootTags.find(id);
        return found != m_LootTags.end() ? found->second : BattleServices::getLootTag(id);
    }

    bool m_IsActive = true;
    std::vector<std::string> m_Sounds;
    std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> m_CompletedJobs;
    std::map<int32_t, std::shared_ptr<engine::LootTag>> m_LootTags;
};

class BattleServicesScope {
public:
    BattleServicesScope() : m_Fake(std::make_shared<FakeBattleServices>()) {
        m_Previous = game::battle::BattleServices::install(m_Fake);
    }
    ~BattleServicesScope() { game::battle::BattleServices::install(m_Previous); }
    BattleServicesScope(const BattleServicesScope&) = delete;
    BattleServicesScope& operator=(const BattleServicesScope&) = delete;

    FakeBattleServices& fake() { return *m_Fake; }

private:
    std::shared_ptr<FakeBattleServices> m_Fake;
    std::shared_ptr<game::battle::BattleServices> m_Previous;
};

} // namespace vex::test
