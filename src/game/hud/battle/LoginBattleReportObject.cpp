/*
 * Works out what one battle did to the player's medals and shows or hides its own display in the
 * same step. It binds itself as the info value, and the record is looked up again at each call of
 * medalDelta, so the element keeps no copy of its own.
 */
#include "game/hud/battle/LoginBattleReportObject.h"

#include "game/hud/HudVariableManager.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/player/Player.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "rt/display/DisplayObject.h"

#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(LoginBattleReportObject, "com.vexmoor.game.hud.battle", HudElement,
                [](rt::ClassBuilder<LoginBattleReportObject>& c) {
                    c.reader("medalDelta", &LoginBattleReportObject::medalDelta);
                })

LoginBattleReportObject::LoginBattleReportObject(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

LoginBattleReportObject::~LoginBattleReportObject() = default;

void LoginBattleReportObject::initVariablesInternal() {
    addVariable(rt::Value(std::static_pointer_cast<rt::Object>(shared_from_this())), HudVariableManager::kValueInfo);
    HudElement::initVariablesInternal();
}

// Although const, reading this value changes the display: a slot shows when a record is bound and
// hides when none is. A slot hidden earlier therefore comes back once a record is bound and the
// value is read again.
int32_t LoginBattleReportObject::medalDelta() const {
    const auto record = BattleLogRecordBinding::record(getValue("player"));
    getDisplay()->setVisible(record != nullptr);
    if (!record)
        return 0;
    // The player's side, known as the log row knows it: the ids compared as numbers.
    const auto& player = Player::player();
    // Without a player the battle is counted from the defender's side. With player id 7, a record
    // whose attacker is 7 gives the attacker's change, and another attacker id gives the
    // defender's.
    const bool isAttacker = player && static_cast<double>(record->m_AttackerId) == player->playerID;
    return managers::PvpManager::getMedalsDeltaFromRecord(
        *record, isAttacker ? managers::PvpManager::kOffensiveOffensive : managers::PvpManager::kOffensiveDefensive);
}

void LoginBattleReportObject::cleanupInternal() {
    // Undoes the binding made in initVariablesInternal, before the base class clears its own part.
    removeVariable(HudVariableManager::kValueInfo);
    HudElement::cleanupInternal();
}

} // namespace game::hud
