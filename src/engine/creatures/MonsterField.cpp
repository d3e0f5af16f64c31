// A beast's behaviour on the playfield: the action machine run once a frame
// (idle and meander, walk, attack, hit, death, chase and the walk home),
// the spread of aggression to nearby beasts, walking to a point and burial.
#include "engine/creatures/Monster.h"
#include "engine/iso/IsoVec.h"
#include "engine/nav/Nav.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/util/LocalClock.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kMonsterFieldLog = "Monster";

bool s_AttackTransitionsLogged = false;

// A chase in progress: the beast that spreads, the beasts it found and how
// far it has gone through them. One frame per beast drawn in, so a long
// chain of beasts needs no deep recursion.
struct AggroSpreadFrame {
    std::vector<std::shared_ptr<Monster>> nearby;
    std::size_t next = 0;
};

std::vector<AggroSpreadFrame>& aggroSpreadStack() {
    static std::vector<AggroSpreadFrame> stack;
    return stack;
}

bool s_AggroSpreading = false;

rt::Value shortRangeOptions() {
    auto options = rt::Object::create();
    options->set("shortRange", true);
    return rt::Value(options);
}

// The way points of a short-range route from the beast to the goal; empty
// when there is none.
std::vector<IsoVec> shortRangeRoute(Monster& beast, const IsoVec& goal) {
    std::vector<IsoVec> route;
    if (auto path = Nav::makeNavPath(beast.pos, goal, &beast, shortRangeOptions())) {
        route.reserve(path->size());
        for (const IsoVecPtr& point : *path) {
            if (point)
                route.push_back(*point);
        }
    }
    return route;
}

std::string_view entryAnimation(int32_t action) {
    switch (action) {
    case Monster::ACTION_IDLE:
    case Monster::ACTION_WAIT:
        return "idle";
    case Monster::ACTION_WALK:
    case Monster::ACTION_AGGRO:
        return "walk";
    case Monster::ACTION_ATTACK:
        return "attack";
    case Monster::ACTION_HIT:
        return "hit";
    case Monster::ACTION_DEATH:
        return "death";
    default:
        // Going home keeps the animation that runs.
        return {};
    }
}

} // namespace

void Monster::resetField() {
    s_AttackTransitionsLogged = false;
    aggroSpreadStack().clear();
    s_AggroSpreading = false;
}

void Monster::setAction(int32_t action, std::string_view animName, const rt::Value&) {
    Moby::setAction(action, animName, rt::Value::null());
    if (!animName.empty())
        return;
    const std::string_view anim = entryAnimation(action);
    if (!anim.empty())
        playAnim(anim, rt::Value::null());
    switch (action) {
    case ACTION_IDLE:
        meanderCenter.reset();
        break;
    case ACTION_ATTACK:
        SoundServices::get().playSound("monster_attack");
        break;
    case ACTION_AGGRO:
        startPos.copy(pos);
        m_InitialAggroStartTime = static_cast<double>(static_cast<uint32_t>(rt::getTimer()));
        aggroCloseMonsters();
        break;
    default:
        break;
    }
}

void Monster::update() {
    Moby::update();
    updateActions();
}

void Monster::igRender(double t) {
    Moby::igRender(t);
    scaleClip(1.0);
}

void Monster::updateAttackTransitions() {
    if (s_AttackTransitionsLogged)
        return;
    s_AttackTransitionsLogged = true;
    rt::Log::info(kMonsterFieldLog, "STUB Monster.updateAttackTransitions");
}

void Monster::updateActions() {
    if (!Playfield::getInstance())
        return;
    // A beast never updated before has no time behind it (not a step of NaN length).
    const double sinceLast = std::isnan(lastUpdateTime) ? 0 : LocalClock::timeSince(lastUpdateTime);
    lastUpdateTime = rt::getTimer();
    const IsoVec before(pos.x, pos.y, 0);
    // However long the frame, a step covers at most 0.2 s.
    actionTimeInterval = std::min(sinceLast / 1000, MAX_ACTION_TIME_INTERVAL_IN_SECS);

    switch (action()) {
    case ACTION_IDLE:
        if (canMeander)
            doMeander();
        updateAttackTransitions();
        break;
    case ACTION_WALK:
        if (moveTowardTarget(rt::Value::null()) == ACTION_STATUS_COMPLETE)
            setAction(ACTION_IDLE, "", rt::Value::null());
        break;
    case ACTION_ATTACK: {
        const bool attackPlayed = curAnimName() == "attack" && animCycles >= 1;
        if (attackPlayed || LocalClock::timeSince(actionStartTime) / 1000 > kAttackFallbackSecs) {
            setCooldownTime(POST_ATTACK_COOLDOWN_TIME);
            setAction(ACTION_IDLE, "", rt::Value::null());
        }
        break;
    }
    case ACTION_HIT:
        if (animCycles != 0)
            setAction(ACTION_ATTACK, "", rt::Value::null());
        break;
    case ACTION_DEATH:
        if (animCycles != 0)
            bury();
        break;
    case ACTION_WAIT:
        break;
    case ACTION_AGGRO: {
        if (std::shared_ptr<IsoVec> planetPos = PlayfieldServices::get().playerPlanetPos())
            targetPos.copy(*planetPos);
        navPath = shortRangeRoute(*this, targetPos);
        updateAttackTransitions();
        const int32_t result = moveTowardTarget(rt::Value::null());
        const double sinceChase = rt::getTimer() - m_InitialAggroStartTime;
        if (result == ACTION_STATUS_COLLISION ||
            (sinceChase > kAggroGiveUpDelayMs && distToTarget > kAggroGiveUpDistance) ||
            currentActionTime() > DEFAULT_LOSE_AGGRO_TIME)
            setAction(ACTION_GO_HOME, "", rt::Value::null());
        break;
    }
    case ACTION_GO_HOME: {
        targetPos.copy(startPos);
        navPath = shortRangeRoute(*this, targetPos);
        const int32_t result = moveTowardTarget(rt::Value::null());
        if (distToTarget < kHomeReachedDistance || result == ACTION_STATUS_COLLISION ||
            result == ACTION_STATUS_COMPLETE)
            setAction(ACTION_IDLE, "", rt::Value::null());
        break;
    }
    default:
        break;
    }
    // The remembered position has z 0, so a beast above the ground is redrawn every update.
    if (!before.equals(pos))
        igRender(1.0);
}

void Monster::walkTo(const IsoVec& destination, const std::shared_ptr<GameObj>& target) {
    targetObj = target;
    targetPos.copy(destination);
    navPath = shortRangeRoute(*this, destination);
    if (!navPath.empty()) {
        targetPos.copy(navPath.front());
        navPath.erase(navPath.begin());
    }
    setAction(ACTION_WALK, "", rt::Value::null());
}

void Monster::die() {
    setAction(ACTION_DEATH, "death", rt::Value::null());
}

void Monster::bury() {
    std::shared_ptr<Playfield> current = Playfield::getInstance();
    // A buried beast is gone: a second burial would remove and release it again.
    if (!current || deleted)
        return;
    // Held for the call: the playfield may hold the last other reference.
    auto self = std::static_pointer_cast<GameObj>(shared_from_this());
    // A removal that cannot be undone releases the beast itself, once.
    current->removeGameplayObject(self, false, true);
}

std::vector<std::shared_ptr<Monster>> Monster::getAggroMonstersInRange(double range) const {
    std::vector<std::shared_ptr<Monster>> result;
    // A beast not drawn yet has not met its playfield: the one shown.
    std::shared_ptr<Playfield> field = playfield.lock();
    if (!field)
        field = Playfield::getInstance();
    if (!field)
        return result;
    if (range < 0)
        range = kAggroRadius;
    auto options = rt::Object::create();
    options->set("classType", CLASS_MONSTER);
    options->set("range", range);
    options->set("pos", rt::Value(std::make_shared<IsoVec>(pos.x, pos.y, pos.z)));
    for (const auto& object : field->getAllObjects(rt::Value(options))) {
        if (auto beast = std::dynamic_pointer_cast<Monster>(object))
            result.push_back(std::move(beast));
    }
    return result;
}

void Monster::aggroCloseMonsters() {
    // Each beast drawn in spreads in turn from its own position before the
    // spreader goes on to its next neighbour; a work list of frames keeps
    // that order without recursing once per beast of the chain.
    std::vector<AggroSpreadFrame>& stack = aggroSpreadStack();
    stack.push_back(AggroSpreadFrame{getAggroMonstersInRange(-1), 0});
    if (s_AggroSpreading)
        return;
    s_AggroSpreading = true;
    while (!stack.empty()) {
        AggroSpreadFrame& top = stack.back();
        if (top.next >= top.nearby.size()) {
            stack.pop_back();
            continue;
        }
        std::shared_ptr<Monster> beast = top.nearby[top.next++];
        // May push the beast's own frame, which then runs first.
        if (beast && beast->action() != ACTION_AGGRO)
            beast->setAction(ACTION_AGGRO, "", rt::Value::null());
    }
    s_AggroSpreading = false;
}

} // namespace engine
