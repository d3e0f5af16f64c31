#pragma once

#include "game/battle/BattleServices.h"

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

    bool m_IsActive = true;
    std::vector<std::string> m_Sounds;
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
