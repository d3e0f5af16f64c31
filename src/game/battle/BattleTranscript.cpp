/*
 * Records a battle as text that two runs can be compared by. Listeners on the simulation hand each
 * event to onEvent, which writes a line, feeds it to a running MD5 and then keeps it or passes it
 * to a sink. The state, beast and result lines are instead read from the simulation at the moment
 * they are asked for. The transcript must exist before the pre-start event, since that event
 * switches recording on, and the result lines describe the end only when asked for after the
 * battle.
 */
#include "game/battle/BattleTranscript.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/creatures/vo/MonsterStatusVO.h"
#include "engine/defs/Macro.h"
#include "formats/digest/MD5.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleSkill.h"
#include "game/battle/BattleStatusEffect.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "rt/lang/Num.h"

#include <array>
#include <sstream>
#include <string_view>

namespace game::battle {

namespace {

// A type missing from this list never reaches a line or the events digest. Adding one changes the
// digest of each battle in which it occurs.
constexpr std::array<std::string_view, 16> kBattleTranscriptTypes = {
    BattleEvent::kBattlePreStart, BattleEvent::kBattleStarted, BattleEvent::kUpdateTime,
    BattleEvent::kAddEntity,      BattleEvent::kRemoveEntity,  BattleEvent::kStartAttack,
    BattleEvent::kKillMonster,    BattleEvent::kReviveMonster, BattleEvent::kTakeDamage,
    BattleEvent::kTakeHeal,       BattleEvent::kApplySkill,    BattleEvent::kItemAdded,
    BattleEvent::kItemRemoved,    BattleEvent::kBattleEnded,   BattleEvent::kApplyStatus,
    BattleEvent::kLunarFrenzy};

// Calls visit with each side number, position and beast, player side first.
template <typename Visit> void battleTranscriptBeasts(const TimeActiveSimulation& simulation, Visit&& visit) {
    for (const int32_t sideNumber : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const BattleSide& side = *simulation.getBattleSide(sideNumber);
        for (int32_t position = 0; position < 6; ++position) {
            // Empty slots, and slots holding something other than a beast, are skipped, but the
            // position passed on is still the slot number.
            if (const auto* monster = dynamic_cast<const BattleMonster*>(side.slot(position).get()))
                visit(sideNumber, position, *monster);
        }
    }
}

// Writes attacker and defender as " s1p3>s2p0", with "-" for an entity that is gone.
void battleTranscriptAttack(std::ostream& out, const BattleAttackInfo& attack) {
    out << ' ' << BattleTranscript::entityName(attack.attackerEntity().get()) << '>'
        << BattleTranscript::entityName(attack.defenderEntity().get());
}

} // namespace

// The listeners capture this object, so they must be removed before it dies. Holding the
// simulation by shared pointer keeps it alive until the destructor has done so.
BattleTranscript::BattleTranscript(std::shared_ptr<TimeActiveSimulation> simulation)
    : m_Simulation(std::move(simulation)) {
    for (const std::string_view type : kBattleTranscriptTypes) {
        // The cast is unchecked: the simulation must send a BattleEvent for each of the listed
        // types.
        auto listener = m_Simulation->addEventListener(
            type, [this](gpu2d::events::Event& event) { onEvent(static_cast<const BattleEvent&>(event)); });
        // Stored as a void pointer, which spares the header the listener type; the destructor must
        // cast back to exactly this type.
        m_Listeners.emplace_back(std::string(type),
                                 std::make_shared<gpu2d::events::EventListener>(std::move(listener)));
    }
}

BattleTranscript::~BattleTranscript() {
    for (const auto& [type, listener] : m_Listeners)
        m_Simulation->removeEventListener(type, *std::static_pointer_cast<gpu2d::events::EventListener>(listener));
}

std::string BattleTranscript::number(double value) {
    return rt::num::toString(value);
}

// Chests start with "c" and other entities with "s", so a chest and a beast with the same side and
// position stay distinct: "c1p2" and "s1p2".
std::string BattleTranscript::entityName(const BattleEntity* entity) {
    if (!entity)
        return "-";
    return (entity->isTreasure() ? "c" : "s") + std::to_string(entity->getSide()) + "p" +
           std::to_string(entity->getPosition());
}

void BattleTranscript::onEvent(const BattleEvent& event) {
    // Set before the test below, so the pre-start event is itself the first line. Nothing switches
    // recording off again.
    if (event.type() == BattleEvent::kBattlePreStart)
        m_Recording = true;
    if (!m_Recording)
        return;
    std::ostringstream line;
    line << m_Simulation->getBattleTime() << ' ' << event.type();
    if (event.m_TargetEntity)
        line << ' ' << entityName(event.m_TargetEntity.get());
    if (event.m_AttackInfo) {
        battleTranscriptAttack(line, *event.m_AttackInfo);
        // A take-damage line shows the final damage; other events that carry an attack show its
        // damage modifier.
        if (event.type() == BattleEvent::kTakeDamage)
            line << " damage=" << number(event.m_AttackInfo->getFinalDamage());
        else
            line << " mod=" << number(event.m_AttackInfo->m_DamageMod);
    }
    if (event.m_Skill) {
        line << " skill=" << event.m_Skill->getSkill()->m_Id << " owner=" << entityName(event.m_Skill->owner());
    }
    if (event.m_Status)
        line << " status=" << event.m_Status->getStatus()->m_Id << " on=" << entityName(event.m_Status->getTarget());
    // Chosen by event type, unlike the parts above, which are written whenever the event carries
    // them.
    if (event.type() == BattleEvent::kTakeHeal || event.type() == BattleEvent::kReviveMonster)
        line << " heal=" << event.m_Heal;
    if (event.m_TargetEntity) {
        // Health is read while the event is being handled, so the line shows a change only if the
        // simulation makes it before sending the event. Moving that order would alter the digest.
        if (IBattleTarget* target = event.m_TargetEntity->asTarget())
            line << " health=" << number(target->getHealth());
    }
    std::string text = line.str();
    // The digest must take the text before it is moved into the list below. The newline marks
    // where a line ends, so the same characters split differently over two lines give another
    // digest; it is not part of the kept or streamed text.
    m_Digest.update(text);
    m_Digest.update("\n");
    ++m_LineCount;
    if (!m_IsStreaming)
        m_Lines.push_back(std::move(text));
    else if (m_Sink)
        m_Sink(text);
}

// Lines handed over here were already counted and digested by onEvent, so they go to the sink
// alone. With a null sink they are dropped. Afterwards eventLines stays empty.
void BattleTranscript::streamLines(std::function<void(const std::string&)> sink) {
    m_IsStreaming = true;
    m_Sink = std::move(sink);
    if (m_Sink) {
        for (const std::string& line : m_Lines)
            m_Sink(line);
    }
    m_Lines.clear();
    m_Lines.shrink_to_fit();
}

std::string BattleTranscript::eventsDigest() const {
    return m_Digest.hex();
}

// Field order, spacing and number format all enter the state digest, so any edit to this text
// makes digests from before the edit useless for comparison.
std::string BattleTranscript::canonicalState() const {
    const TimeActiveSimulation& sim = *m_Simulation;
    std::ostringstream out;
    out << "time " << sim.getBattleTime() << " victory " << sim.getVictoryTime() << " started "
        << sim.isBattleStarted() << " ended " << sim.isBattleEnded() << " frenzy " << sim.isLunarFrenzy() << '\n';
    out << "seed " << sim.getStartSeed() << ' ' << sim.getSeed() << ' ' << sim.startActionSeed() << '\n';
    // Serves beasts and chests alike. Effects, cooldowns and bonus skills come in the order their
    // containers give, so two runs match only if that order matches too.
    const auto writeEffects = [&out](const BattleEntity& entity) {
        for (const auto& effect : entity.statusEffects())
            out << " effect " << effect->getStatus()->m_Id << ' ' << effect->getStartTime() << ' '
                << effect->getIncrementTime() << ' ' << effect->getStartTurn() << ' ' << effect->getStartHeal() << ' '
                << effect->getStartHit();
        for (const auto& [id, tick] : entity.skillCooldowns())
            out << " cooldown " << id << ' ' << tick;
        if (entity.bonusSkills()) {
            // A null entry is written as -1, so that it still counts as a place in the list.
            for (const auto& skill : *entity.bonusSkills())
                out << " bonus " << (skill ? skill->m_Id : -1);
        }
    };
    for (const int32_t sideNumber : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const BattleSide& side = *sim.getBattleSide(sideNumber);
        for (int32_t position = 0; position < 6; ++position) {
            const auto* monster = dynamic_cast<const BattleMonster*>(side.slot(position).get());
            if (!monster)
                continue;
            out << entityName(monster) << " health " << number(monster->getHealth()) << " active "
                << monster->isActive() << " attack " << monster->getAttackTime() << ' '
                << monster->getLastAttackTime() << " counts " << monster->turnCount() << ' ' << monster->healCount()
                << ' ' << monster->hitCount();
            writeEffects(*monster);
            out << '\n';
        }
        // Each side has three chest rows. A row without a chest writes nothing; the name of a
        // chest that is there tells its position.
        for (int32_t row = 0; row < 3; ++row) {
            const auto& chest = side.treasure(row);
            if (!chest)
                continue;
            out << entityName(chest.get()) << " health " << number(chest->getHealth()) << " active "
                << chest->isActive() << " until " << chest->getActiveTime() << " last " << chest->getLastHitAmount();
            writeEffects(*chest);
            out << '\n';
        }
        // The side number is written because this line has no entity name to tell the two sides
        // apart.
        if (const auto& source = side.getTreasureSource())
            out << "lunar " << sideNumber << ' ' << source->getLunarJacked() << ' ' << source->getHitCount() << '\n';
    }
    // Attacks keep the order of their list, so a different queue order gives a different state. Of
    // an attack's pending skills just the number is written, not which ones they are.
    const auto writeAttacks = [&out](const char* name, const auto& attacks) {
        for (const auto& attack : attacks) {
            out << name;
            battleTranscriptAttack(out, *attack);
            out << ' ' << attack->m_AttackTime << ' ' << number(attack->m_DamageMod) << ' '
                << number(attack->rawBaseDamage()) << ' ' << attack->pendingSkills().size() << '\n';
        }
    };
    // The same hit counts differently as queued or as flying, because the word in front of it
    // enters the text.
    writeAttacks("queued", sim.pendingAttacks());
    writeAttacks("flying", sim.activeAttacks());
    for (const auto& [item, tick] : sim.itemCooldowns())
        out << "item " << item << ' ' << tick << '\n';
    return out.str();
}

// Builds and hashes the whole text on each call, unlike the events digest, which grows line by
// line.
std::string BattleTranscript::stateDigest() const {
    return formats::digest::MD5::hash(canonicalState());
}

std::string BattleTranscript::setupLine() {
    return "setup adjust=" + number(game::Macro::getVal("battleSpeedAdjust"));
}

// Reads the values as they stand at the call; attack time, for one, belongs to the running battle,
// so a call before and one after it can differ.
std::vector<std::string> BattleTranscript::beastLines() const {
    std::vector<std::string> lines;
    battleTranscriptBeasts(*m_Simulation, [&lines](int32_t side, int32_t position, const BattleMonster& monster) {
        std::ostringstream line;
        line << "beast side=" << side << " pos=" << position << " tag=" << monster.getMonsterId()
             << " level=" << monster.getLevel() << " attack=" << number(monster.getAttack())
             << " defense=" << number(monster.getDefense()) << " speed=" << number(monster.getMonster()->speed())
             << " maxHealth=" << monster.getMaxHealth() << " interval=" << monster.getSpeed()
             << " attackTime=" << monster.getAttackTime();
        lines.push_back(line.str());
    });
    return lines;
}

std::vector<std::string> BattleTranscript::resultLines() const {
    const TimeActiveSimulation& sim = *m_Simulation;
    std::vector<std::string> lines;
    // The cut-off mark is tested first and wins over whatever the simulation says about victory.
    const char* outcome = m_Unfinished ? "unfinished" : sim.isVictory() ? "win" : "loss";
    lines.push_back("result outcome=" + std::string(outcome) +
                    " end=" + std::to_string(sim.getBattleTime()) +
                    " victoryMs=" + std::to_string(sim.getVictoryTimeInMilliseconds()) +
                    " lunar=" + std::to_string(sim.getBattleSide(BattleGrid::kSideEnemy)->getLunarJacked()));
    // Beasts that are no longer active are listed too, with active=0, as long as they still hold
    // their slot.
    battleTranscriptBeasts(sim, [&lines](int32_t side, int32_t position, const BattleMonster& monster) {
        lines.push_back("final side=" + std::to_string(side) + " pos=" + std::to_string(position) +
                        " health=" + number(monster.getHealth()) + " active=" + (monster.isActive() ? "1" : "0"));
    });
    // Uses the line counter, not the size of the kept list, which is empty once lines are
    // streamed.
    lines.push_back("events " + std::to_string(m_LineCount) + " " + eventsDigest());
    // Covers the state at this call, so the simulation must not be advanced between the lines
    // above and this one; within this method nothing does so.
    lines.push_back("state " + stateDigest());
    return lines;
}

} // namespace game::battle
