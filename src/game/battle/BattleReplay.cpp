#include "game/battle/BattleReplay.h"

#include "game/battle/BattleRecordData.h"
#include "game/battle/ReplayDriver.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/TimeActiveSimulation.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <utility>

namespace game::battle {

BattleReplay::BattleReplay(std::shared_ptr<BattleRecordData> record)
    : Battle(std::make_shared<TimeActiveSimulation>()), m_Record(std::move(record)) {}

BattleReplay::~BattleReplay() = default;

std::shared_ptr<BattleReplay> BattleReplay::create(std::shared_ptr<BattleRecordData> record,
                                                   const StartBattleOptionsVO* options, std::string& reason) {
    if (!record) {
        reason = "no record";
        return nullptr;
    }
    std::shared_ptr<BattleReplay> replay(new BattleReplay(std::move(record)));
    if (options)
        replay->m_Background = options->m_BackgroundFilenameTagVO;
    replay->m_Driver = std::make_unique<ReplayDriver>(replay->m_Record, replay->m_Simulation);
    // Without a view the beasts need no animations (nothing waits for them to load).
    auto monsterOptions = rt::Object::create();
    monsterOptions->set("noAnims", rt::Value(true));
    if (!replay->m_Driver->prepare(reason, rt::Value(monsterOptions))) {
        replay->destroy();
        return nullptr;
    }
    replay->m_Driver->listen();
    return replay;
}

void BattleReplay::update() {
    if (!m_Simulation->isBattleEnded())
        Battle::update();
}

void BattleReplay::destroy() {
    // The driver stops listening before the simulation goes.
    m_Driver.reset();
    Battle::destroy();
}

} // namespace game::battle
