#include "game/battle/BattleReplay.h"

#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleViewReplay.h"
#include "game/battle/ReplayDriver.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/TimeActiveSimulation.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <utility>

namespace game::battle {

BattleReplay::BattleReplay(std::shared_ptr<BattleRecordData> record,
                           std::shared_ptr<TimeActiveSimulation> simulation,
                           const StartBattleOptionsVO* options)
    : Battle(simulation, hasStage() ? std::make_shared<BattleViewReplay>(simulation, options) : nullptr),
      m_Record(std::move(record)) {}

BattleViewReplay* BattleReplay::replayView() const {
    return dynamic_cast<BattleViewReplay*>(m_View.get());
}

BattleReplay::~BattleReplay() = default;

std::shared_ptr<BattleReplay> BattleReplay::create(std::shared_ptr<BattleRecordData> record,
                                                   const StartBattleOptionsVO* options, std::string& reason) {
    if (!record) {
        reason = "no record";
        return nullptr;
    }
    std::shared_ptr<BattleReplay> replay(
        new BattleReplay(std::move(record), std::make_shared<TimeActiveSimulation>(), options));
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
    // The art of every item the record uses is loaded before the start.
    for (const auto& use : replay->m_Record->items()) {
        if (use)
            replay->addItemEffects(BattleItem::itemFromItemInfo(use->m_ItemId, use->m_ItemUpgrade));
    }
    // The driver placed the beasts and chests on the simulation itself.
    for (const auto& entity : replay->m_Simulation->getEntities(0)) {
        if (const auto* beast = dynamic_cast<const BattleMonster*>(entity.get()))
            replay->addMonsterEffects(*beast);
    }
    if (replay->m_Record->m_LunarJack != 0)
        replay->addTreasureArt();
    if (replay->m_View)
        replay->m_View->showSpeedButton();
    return replay;
}

void BattleReplay::update() {
    // The record is followed from the first frame on, before the battle can
    // start: whoever listens to the simulation from its set-up (a
    // transcript) hears each tick before the tick's recorded moves, as in the
    // live battle.
    if (m_Driver)
        m_Driver->listen();
    if (!m_Simulation->isBattleEnded())
        Battle::update();
}

void BattleReplay::destroy() {
    // The driver stops listening before the simulation goes.
    m_Driver.reset();
    Battle::destroy();
}

} // namespace game::battle
