#pragma once

#include "game/hud/HudServices.h"
#include "rt/lang/Value.h"

#include <string>
#include <vector>

namespace vex::test {

// Records the HUD's calls to its neighbours, in order, as "name arg..." lines;
// answers come from public members a test sets.
class FakeHudServices : public game::hud::HudServices {
public:
    std::vector<std::string> m_Calls;
    rt::Value m_Game = rt::Value::null();
    uint32_t m_StoreItemCostType = 0;

    void initHudCreationManager() override { m_Calls.push_back("initHudCreationManager"); }
    void initBattleElementWheel() override { m_Calls.push_back("initBattleElementWheel"); }
    rt::Value gameInstance() override { return m_Game; }
    uint32_t storeItemCostType(const rt::Value&) override {
        m_Calls.push_back("storeItemCostType");
        return m_StoreItemCostType;
    }
    void resetLastInputTime() override { m_Calls.push_back("resetLastInputTime"); }
};

} // namespace vex::test
