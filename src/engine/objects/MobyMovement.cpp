// Walking, wandering, patrols and path following of creatures.

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/MonsterCollDataVO.h"
#include "engine/nav/Nav.h"
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "rt/app/Clock.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace engine {

namespace {

// The local clock's deadlines, as the time manager keeps them (its local
// time is the runtime's timer): whole milliseconds from now, and a deadline
// that is not a number counts as passed.
double mobySetTimerInSecs(double seconds) {
    // The product is cut to whole milliseconds before it is added, so 1.2345 seconds give 1234.
    return rt::getTimer() + rt::num::toInt32(seconds * 1000);
}

bool mobyTimerExpired(double deadline) {
    // The comparison is strict: a deadline equal to the present time has not passed yet. A
    // deadline of 0 has passed once the timer is above 0, which is how doMeander starts without a
    // wait.
    return std::isnan(deadline) || deadline < rt::getTimer();
}

double mobyLength2D(const IsoVec& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// v scaled to length len on the ground; a zero vector stays zero.
IsoVec mobyScaled2D(const IsoVec& v, double len) {
    const double l = mobyLength2D(v);
    // Written as a negated test so that a NaN length also ends here instead of spreading into the
    // position.
    if (!(l > 0))
        return IsoVec(0, 0, 0);
    return IsoVec(v.x * len / l, v.y * len / l, 0);
}

bool mobyIsRamp(const std::shared_ptr<Tile>& tile) {
    return tile && tile->tag() && tile->tag()->isRamp();
}

std::shared_ptr<PathNode> mobyNode(PathNode* node) {
    if (!node)
        return nullptr;
    // Turns the path's raw pointer into a shared one with the same ownership, so the creature
    // keeps its node alive; a null node stays null.
    return std::static_pointer_cast<PathNode>(node->weak_from_this().lock());
}

double mobyCollRadius(const Moby& moby, double fallback) {
    if (const auto* monster = dynamic_cast<const Monster*>(&moby))
        return monster->tag() ? monster->tag()->collRadius : 0.35;
    return fallback;
}

} // namespace

// Takes one step toward the target and reports how it went. COLLISION leaves pos unchanged, OK
// means call again, and COMPLETE comes only once navPath is empty. Without a playfield nothing
// moves and the result is OK.
int32_t Moby::moveTowardTarget(const rt::Value& params, const GameObj* targetObject) {
    const bool ignoreCollision = Utils::getObjectVal(params, "ignoreCollision", false).toBoolean();
    const double zThreshUp = Utils::getObjectVal(params, "zThreshUp", 0.75).toNumber();
    const double zThreshDown = Utils::getObjectVal(params, "zThreshDown", 0.75).toNumber();
    const double speed = Utils::getObjectVal(params, "speed", walkSpeed).toNumber();
    const double distThresh = Utils::getObjectVal(params, "distThresh", targetDistThresh).toNumber();
    IsoVec dest(targetPos.x, targetPos.y, targetPos.z);

    // A path under way outranks the caller's target: while way points remain, targetPos holds the
    // current one and both targetObject and "target" are ignored.
    if (navPath.empty()) {
        const rt::Value target = Utils::getObjectVal(params, "target", rt::Value::null());
        if (targetObject) {
            dest.copy(targetObject->pos);
            targetPos.copy(targetObject->pos);
        } else if (auto vec = target.isObject() ? target.as<IsoVec>() : nullptr) {
            dest.copy(*vec);
            targetPos.copy(*vec);
        }
    }

    const std::shared_ptr<Playfield> pf = Playfield::getInstance();
    if (!pf)
        return ACTION_STATUS_OK;
    playfield = pf;
    if (pf->regionHasTintRectangles(region))
        adjustTintByRectangle(0.05);

    IsoVec dir(dest.x - pos.x, dest.y - pos.y, 0);
    // However long since the last update, a step covers at most 0.2 s.
    const double dt = std::min(actionTimeInterval, 0.2);
    turnTowardPos(targetPos);
    // With speed 2 and 0.5 s since the last update, dt is 0.2 and the step 0.4, not 1.
    const double step = speed * dt;

    // Within two steps of the current way point the next one takes over.
    if (!navPath.empty() && 2 * step > mobyLength2D(dir)) {
        // The way point is taken out of navPath as it becomes the target. Once the last one is out
        // the list is empty, and the arrival tests below apply to it.
        targetPos.copy(navPath.front());
        dest.copy(navPath.front());
        dir.setFromScalars(targetPos.x - pos.x, targetPos.y - pos.y, 0);
        navPath.erase(navPath.begin());
    }

    const IsoVec stepVec = mobyScaled2D(dir, step);
    const IsoVec newPos(pos.x + stepVec.x, pos.y + stepVec.y, pos.z);
    // The playfield's collision grid holds no creatures, so the walking
    // creature needs no exemption from the test.
    if (!ignoreCollision && !pf->isTileWalkable(newPos, params))
        return ACTION_STATUS_COLLISION;

    // NaN stands for an unknown ground height. With ignoreCollision it reaches updateGroundZ as it
    // is, where both height comparisons fail and pos.z stays put.
    double gz = rt::num::kNaN;
    if (!ignoreCollision) {
        std::shared_ptr<Tile> gt;
        gz = Nav::getGroundZ(newPos, rt::Value(rt::Object::create()), &gt);
        // From height 1.0, ground at 1.8 is a rise of 0.8 and blocks at the default 0.75, unless
        // the tile is a ramp. The drop below is tested the same way against its own limit.
        if (gz - pos.z > zThreshUp && !mobyIsRamp(gt))
            return ACTION_STATUS_COLLISION;
        if (pos.z - gz > zThreshDown && !mobyIsRamp(gt))
            return ACTION_STATUS_COLLISION;
        if (gt) {
            groundTile = gt;
            lastGoodGroundTile = gt;
        }
    }

    // The rest of the way fits into this step, so the creature lands exactly on the target rather
    // than stepping past it and turning back.
    if (step >= mobyLength2D(dir) && navPath.empty()) {
        distToTarget = 0;
        pos.x = dest.x;
        pos.y = dest.y;
        // gz was measured at newPos, which can differ from dest, so the lowest height is passed to
        // make updateGroundZ look up the ground again.
        updateGroundZ(Nav::LOWEST_POSSIBLE_Z);
        return ACTION_STATUS_COMPLETE;
    }
    pos.x += stepVec.x;
    pos.y += stepVec.y;
    distToTarget = IsoVec::dist2D(&pos, &dest);
    updateGroundZ(gz);
    return distToTarget < distThresh && navPath.empty() ? ACTION_STATUS_COMPLETE : ACTION_STATUS_OK;
}

// Brings pos.z to the ground: up at once, down by falling. LOWEST_POSSIBLE_Z asks for a fresh
// lookup at pos. Returns the ground height used, not the creature's height.
double Moby::updateGroundZ(double gz) {
    if (gz == Nav::LOWEST_POSSIBLE_Z) {
        auto options = rt::Object::create();
        options->set("currentGroundZ", Nav::LOWEST_POSSIBLE_Z);
        gz = Nav::getGroundZ(pos, rt::Value(options));
    }
    if (gz > pos.z) {
        pos.z = gz;
    } else if (gz < pos.z) {
        // The fall gains speed with each call and zVel carries it over to the next. The early
        // return below keeps zVel while the creature is in the air; landing or standing sets it
        // back to 0.
        zVel -= FALLING_ACCELERATION;
        pos.z += zVel;
        if (gz > pos.z)
            pos.z = gz;
        else
            return gz;
    }
    zVel = 0;
    return gz;
}

// Runs one update of wandering, with subState 0 for waiting and 1 for walking. The first call
// fixes the centre at the present position and clears both timers.
void Moby::doMeander() {
    if (meanderPaused)
        return;
    if (!meanderCenter) {
        meanderCenter = std::make_shared<IsoVec>(pos.x, pos.y, 0);
        subState = 0;
        walkTimer = 0;
        waitTimer = 0;
    }
    if (!startPosSet) {
        startPos.copy(pos);
        startPosSet = true;
    }
    if (subState == 0) {
        if (mobyTimerExpired(waitTimer) && !isBeingHovered) {
            setMeanderTarget();
            walkTimer = mobySetTimerInSecs(MathUtils::randInRange(MEANDER_WALK_MIN_TIME, MEANDER_WALK_MAX_TIME));
            playAnim(ANIM_WALK, rt::Value::null());
            subState = 1;
        }
    } else if (subState == 1) {
        const int32_t status = moveTowardTarget(rt::Value::null());
        const vo::MonsterCollDataVO crowd = getMonsterCollData();
        if (!crowd.monsters.empty()) {
            const IsoVec away =
                mobyScaled2D(IsoVec(pos.x - crowd.centerOfGravity.x, pos.y - crowd.centerOfGravity.y, 0), 1);
            // Dot product of the way to the target and the direction away from the crowd. At (2,0)
            // with the crowd at (1,0), away is (1,0); a target at (0,0) gives -2, so the target
            // moves to (3,0). Standing exactly on the crowd's centre gives 0 and keeps the target.
            const double toTarget = (targetPos.x - pos.x) * away.x + (targetPos.y - pos.y) * away.y;
            // The target lies toward the crowd: walk away from it instead.
            if (toTarget < 0) {
                targetPos.setFromScalars(pos.x + away.x, pos.y + away.y, pos.z);
                walkTimer =
                    mobySetTimerInSecs(MathUtils::randInRange(MEANDER_WALK_MIN_TIME, MEANDER_WALK_MAX_TIME));
            }
        }
        const double dx = pos.x - meanderCenter->x;
        const double dy = pos.y - meanderCenter->y;
        // The walk ends on arrival, on a collision, when hovered, outside the radius if the
        // creature is kept near its centre, or when time is up. The step was already taken above,
        // so a target changed by the crowd first counts in the next call.
        if (isBeingHovered || status == ACTION_STATUS_COMPLETE || status == ACTION_STATUS_COLLISION ||
            (shouldStayInMeanderCenter && dx * dx + dy * dy > meanderRadiusSqr()) || mobyTimerExpired(walkTimer)) {
            waitTimer = mobySetTimerInSecs(MathUtils::randInRange(MEANDER_WAIT_MIN_TIME, MEANDER_WAIT_MAX_TIME));
            playAnim(ANIM_IDLE, rt::Value::null());
            subState = 0;
        }
    }
}

void Moby::setMeanderTarget() {
    const IsoVec centre = meanderCenter ? *meanderCenter : IsoVec(pos.x, pos.y, 0);
    const double a = MathUtils::angleBetweenPoints(pos, centre);
    const double off = MathUtils::randInRange2(0, 70);
    const double heading = MathUtils::angleSum(a, off);
    // A bounding rectangle overrides the heading worked out above; the random offset has been
    // drawn by then all the same.
    if (boundRect) {
        targetPos.copy(boundRect->getRandomPointInside());
        return;
    }
    // The distance is measured from the creature, not from the centre: a meanderRadius of 2 puts
    // the target 3 away.
    const std::shared_ptr<IsoVec> radial = MathUtils::radialVec(heading, meanderRadius * 1.5);
    targetPos.setFromScalars(pos.x + radial->x, pos.y + radial->y, pos.z + radial->z);
}

vo::MonsterCollDataVO Moby::getMonsterCollData() const {
    const double r = mobyCollRadius(*this, 0.5);
    vo::MonsterCollDataVO result;
    const std::shared_ptr<Playfield> pf = Playfield::getInstance();
    if (!pf)
        return result;
    // The monsters of the current region, in the playfield's order, read in
    // place: every creature asks this each frame, so no list is copied.
    const int32_t region = pf->curRegion;
    for (const GameObjPtr& obj : pf->gameplayObjects) {
        // A curRegion of -1 switches the region filter off, and the creature never counts itself.
        if (!obj || obj.get() == this || (region != -1 && obj->region != region))
            continue;
        const auto* monster = dynamic_cast<const Monster*>(obj.get());
        if (!monster)
            continue;
        // Compared as squares to save the root. Two radii of 0.35 reach 0.7, so monsters 0.6 apart
        // overlap, as 0.49 is more than 0.36.
        const double reach = r + (monster->tag() ? monster->tag()->collRadius : 0.35);
        if (reach * reach > IsoVec::dist2DSqr(&pos, &monster->pos))
            result.monsters.push_back(std::static_pointer_cast<Monster>(obj));
    }
    if (!result.monsters.empty()) {
        IsoVec& centre = result.centerOfGravity;
        for (const auto& monster : result.monsters) {
            centre.x += monster->pos.x;
            centre.y += monster->pos.y;
            centre.z += monster->pos.z;
        }
        const double count = static_cast<double>(result.monsters.size());
        centre.x /= count;
        centre.y /= count;
    }
    return result;
}

// Walks the path back and forth, with subState 0 for walking to curPathNode and 1 for waiting
// there. A different path starts at its node 0; passing the same one again goes on where it was.
void Moby::doPatrol(const std::shared_ptr<Path>& path) {
    if (!path)
        return;
    if (path != curPath) {
        curPath = path;
        curPathNode = mobyNode(path->getNode(0));
    }
    if (!curPathNode)
        return;
    if (subState == 1) {
        doIdleAnim();
        if (mobyTimerExpired(waitTimer))
            subState = 0;
    } else if (subState == 0) {
        playAnim(ANIM_WALK, rt::Value::null());
        auto options = rt::Object::create();
        options->set("target", rt::Value(curPathNode->pos.clone()));
        options->set("speed", PATROL_SPEED);
        if (moveTowardTarget(rt::Value(options)) == ACTION_STATUS_COMPLETE) {
            const int32_t index = curPathNode->nodeIndex();
            // At either end the direction turns before the next node is picked. On nodes 0 to 3
            // going up, arriving at 3 makes pathDir -1 and the next node 2.
            if ((pathDir < 1 && index == 0) || (pathDir >= 1 && index == curPath->lastNodeIndex()))
                pathDir = -pathDir;
            curPathNode = mobyNode(curPath->getNode(index + pathDir));
            waitTimer = mobySetTimerInSecs(MathUtils::randInRange(PATROL_WAIT_MIN_TIME, PATROL_WAIT_MAX_TIME));
            subState = 1;
        }
    }
}

// Follows the path once, without the waits and turns of doPatrol. A null path goes on with the
// current one, and with no path or node the result is ERROR.
int32_t Moby::doFollowPath(const std::shared_ptr<Path>& path, const rt::Value& params) {
    if (path && path != curPath) {
        curPath = path;
        curPathNode = mobyNode(path->getNode(0));
    }
    if (!curPath || !curPathNode)
        return ACTION_STATUS_ERROR;
    // The caller's own options go on to moveTowardTarget, so a setting such as ignoreCollision
    // still applies; speed and target are filled in here.
    std::shared_ptr<rt::Object> options = params.isObject() ? params.as<rt::Object>() : nullptr;
    if (!options)
        options = rt::Object::create();
    options->set("speed", Utils::getObjectVal(params, "speed", walkSpeed));
    options->set("target", rt::Value(curPathNode->pos.clone()));
    const int32_t status = moveTowardTarget(rt::Value(options));
    if (status != ACTION_STATUS_COMPLETE)
        return status;
    const int32_t index = curPathNode->nodeIndex();
    // curPathNode stays on the end node, so a further call heads for it again and completes again.
    if (pathDir < 0 ? index == 0 : index == curPath->lastNodeIndex())
        return ACTION_STATUS_COMPLETE;
    curPathNode = mobyNode(curPath->getNode(index + pathDir));
    return ACTION_STATUS_OK;
}

void Moby::doIdleAnim() {
    // A loopCount of -1 loops endlessly and counts as finished after any full cycle; a count of 2
    // needs two. Until then the running animation is not disturbed.
    const bool finished = (loopCount == -1 && animCycles != 0) || (loopCount > 0 && animCycles >= loopCount);
    if (!finished)
        return;
    std::string name(ANIM_IDLE);
    if (mobyTimerExpired(gravyIdleTimer)) {
        // A timer still at 0 has never been set. The first pass therefore just starts it, and a
        // variant can come no sooner than the next expiry.
        if (gravyIdleTimer != 0) {
            if (hasAnim("idle2"))
                name = "idle2";
            // When both variants exist, idle3 replaces idle2 with a chance of 0.35. With idle3
            // alone, the other 0.65 stay on the plain idle.
            if (hasAnim("idle3") && MathUtils::random() < 0.35)
                name = "idle3";
        }
        gravyIdleTimer = mobySetTimerInSecs(MathUtils::randInRange(GRAVY_IDLE_MIN_TIME, GRAVY_IDLE_MAX_TIME));
    }
    playAnim(name, rt::Value::null());
}

void Moby::adjustTintByRectangle(double maxStep) {
    const std::shared_ptr<Playfield> pf = Playfield::getInstance();
    if (!pf)
        return;
    double red = 1, green = 1, blue = 1;
    auto options = rt::Object::create();
    options->set("region", region);
    // The first tint rectangle wins. With none at this position the target stays 1, 1, 1, so the
    // tint moves back to neutral.
    for (const auto& rect : pf->getRectsByPos(pos, rt::Value(options))) {
        if (rect->type() != "tint")
            continue;
        const auto data = rect->rectGameData();
        red = data->tintR;
        green = data->tintG;
        blue = data->tintB;
        break;
    }
    lerpTint(red, green, blue, maxStep, rt::Value::null());
}

// Looks up the floor or ramp at pos afresh instead of using groundTile. Without a playfield, a
// tile or its tag there is no value.
std::optional<std::string> Moby::getEnvironment() const {
    const std::shared_ptr<Playfield> pf = Playfield::getInstance();
    if (!pf)
        return std::nullopt;
    const std::shared_ptr<Tile> tile = pf->getTileAt(pos, TileTag::ITEM_TYPE_FLOORS_AND_RAMPS, rt::Value::null());
    if (!tile || !tile->tag())
        return std::nullopt;
    return tile->tag()->environmentType;
}

} // namespace engine
