#pragma once

#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::display {
class Sprite;
}
namespace gpu2d::events {
class EventDispatcher;
}
namespace rt {
class VectorObject;
}
namespace engine::vo {
class MonsterCollDataVO;
}

namespace engine {

class MobyClip;
class MobyTag;
class Path;
class PathNode;
class Playfield;
class Rect;
class Tile;

// A creature on the playfield, the base of Monster and Pet: an animated
// walker that shows one of a set of named animations (one MobyClip per
// name, shared by its facings), turned to one of four facings, with a
// level, a maximum health and the stats of its definition. The playfield
// never enters creatures in its collision grid.
//
// Facings: 0 front right, 1 back right, 2 back left, 3 front left. Facings
// 0 and 3 show the front art, 1 and 2 the back art; 2 and 3 are mirrored.
class Moby : public GameObj {
public:
    static constexpr int32_t GENDER_UNDEFINED = 0;
    static constexpr int32_t GENDER_GIRL = 1;
    static constexpr int32_t GENDER_BOY = 2;
    static constexpr int32_t GENDER_FEMALE = 1;
    static constexpr int32_t GENDER_MALE = 2;
    static constexpr int32_t GENDER_EITHER = 3;

    static constexpr int32_t ACTION_STATUS_ERROR = -1;
    static constexpr int32_t ACTION_STATUS_UNKNOWN = 0;
    static constexpr int32_t ACTION_STATUS_OK = 1;
    static constexpr int32_t ACTION_STATUS_COMPLETE = 2;
    static constexpr int32_t ACTION_STATUS_COLLISION = 3;

    static constexpr double MAX_BUFF_PERCENT = 500;
    static constexpr std::string_view ANIM_IDLE = "idle";
    static constexpr std::string_view ANIM_WALK = "walk";
    static constexpr double MAX_STAT_BUFF_DEBUFF = 9.99;
    static constexpr double MIN_STAT_BUFF_DEBUFF = 0.01;
    static constexpr double GRAVY_IDLE_MIN_TIME = 1.5;
    static constexpr double GRAVY_IDLE_MAX_TIME = 5.0;
    static constexpr double PATROL_SPEED = 1.75;
    static constexpr double PATROL_WAIT_MIN_TIME = 1.25;
    static constexpr double PATROL_WAIT_MAX_TIME = 2.5;
    static constexpr double DEFAULT_MEANDER_RADIUS = 3.0;
    static constexpr double MEANDER_WAIT_MIN_TIME = 3.0;
    static constexpr double MEANDER_WAIT_MAX_TIME = 5.0;
    static constexpr double MEANDER_WALK_MIN_TIME = 1.0;
    static constexpr double MEANDER_WALK_MAX_TIME = 3.0;
    static constexpr double FALLING_ACCELERATION = 0.1;

    static constexpr std::string_view USE_ITEM_RESULT_SUCCESS = "use item result success";
    static constexpr std::string_view USE_ITEM_RESULT_NOT_NEEDED = "use item result not needed";
    static constexpr std::string_view USE_ITEM_RESULT_FULL_HEALTH = "use item result full health";
    static constexpr std::string_view USE_ITEM_RESULT_FULL_STAMINA = "use item result full stamina";
    static constexpr std::string_view USE_ITEM_RESULT_HAS_BOOST = "use item result has boost";
    static constexpr std::string_view USE_ITEM_RESULT_NO_STATUS_EFFECT = "use item result no status effect";
    static constexpr std::string_view USE_ITEM_RESULT_LEVEL_RANGE = "use item result out of level range";
    static constexpr std::string_view USE_ITEM_RESULT_NOT_PET = "use_item_not_pet";
    static constexpr std::string_view USE_ITEM_RESULT_NOT_METAL_UPGRADE = "use_item_not_metal_upgrade";
    static constexpr std::string_view USE_ITEM_RESULT_NOT_GEM_UPGRADE = "use_item_not_gem_upgrade";
    static constexpr std::string_view USE_ITEM_RESULT_MAX_STAT = "use_item_at_max_stat";

    static constexpr std::string_view EVENT_ANIM_CHANGED = "EVENT_ANIM_CHANGED";
    static constexpr std::string_view EVENT_EFFECT_ADDED = "EVENT_EFFECT_ADDED";
    static constexpr std::string_view EVENT_EFFECT_REMOVED = "EVENT_EFFECT_REMOVED";
    static constexpr std::string_view EVENT_STATUS_EFFECT_ADDED = "EVENT_ STATUS_EFFECT_ADDED";
    static constexpr std::string_view EVENT_BUFF_DEBUFF_ADDED = "EVENT_BUFF_DEBUFF_ADDED";
    static constexpr std::string_view EVENT_BOOST_ADDED = "EVENT_BOOST_ADDED";
    static constexpr std::string_view EVENT_STATUS_EFFECT_REMOVED = "EVENT_STATUS_EFFECT_REMOVED";
    static constexpr std::string_view EVENT_BUFF_DEBUFF_REMOVED = "EVENT_BUFF_DEBUFF_REMOVED";
    static constexpr std::string_view EVENT_BOOST_REMOVED = "EVENT_BOOST_REMOVED";

    // Options "noAnims" (never any art) and "waitForAnims" (no art until
    // finishWaitingForAnims); the whole object goes on to loadAnims. A null
    // definition raises rt::Error "Null mobyTag.". Level 0 or below stays 1.
    // Ends by asking for "idle".
    Moby(std::shared_ptr<MobyTag> tag, int32_t level, const rt::Value& params);
    // A creature without a definition or art: the shell that Monster (which
    // keeps its own definition and art) builds on, and the playfield's tests use.
    Moby();
    ~Moby() override;

    // ---- animations ------------------------------------------------------------------------
    // Option "includeAnimMatchSet": an object whose keys are the names to load (null: all).
    virtual void loadAnims(const rt::Value& params);
    virtual void reloadAnims();
    virtual void unloadAnims();
    virtual void finishWaitingForAnims();
    virtual void addAnimName(std::string_view name);
    // Options "forceReload", "repeatSounds", "loopCount" (-1: endless).
    // Dispatches EVENT_ANIM_CHANGED unless the same animation keeps running
    // (or there is no clip list at all).
    virtual void playAnim(std::string_view name, const rt::Value& params);
    virtual void incAnim(const rt::Value& params);
    virtual void decAnim(const rt::Value& params);
    virtual bool hasAnim(std::string_view name) const;
    virtual std::shared_ptr<MobyClip> getAnimClip(std::string_view name) const;
    virtual std::string curAnimName() const;
    virtual std::string getCurAnimName() const { return curAnimName(); }
    // True once per animation start, at the first check at or past the reaction frame.
    virtual bool reactionFrameHit();
    // The per-frame animation hook: repeated sounds and the cycle count.
    virtual void enterFrame();
    // The current clip's containers; a current clip is required.
    virtual std::shared_ptr<gpu2d::display::Sprite> clip() const;
    virtual std::shared_ptr<gpu2d::display::Sprite> shadow() const;
    // Of FilenameTagVO: the visual evolution's art of a monster, else the definition's.
    virtual std::shared_ptr<rt::VectorObject> getFilenames() const;
    virtual std::string getFilename(std::string_view name, int32_t n) const;
    virtual int32_t getVisualEvolution() const { return m_VisualEvolution; }
    virtual void setVisualEvolution(int32_t evo);
    // The EVENT_ANIM_CHANGED dispatcher, made when first asked for.
    gpu2d::events::EventDispatcher& mobyEvents() const;

    // ---- facing, scale and rendering -----------------------------------------------------
    virtual double calcFacingAngle(const IsoVec& p) const;
    virtual void turnTowardPos(const IsoVec& p);
    virtual double angDiffToPos(const IsoVec& p) const;
    virtual double angDiffToTarget() const { return angDiffToPos(targetPos); }
    // Hides GameObj::setRot: the facing also turns and mirrors the current clip.
    void setRot(int32_t facing);
    void rotate() override;
    virtual void applyRotation();
    virtual void setRotClip(int32_t facing);
    virtual void rotateClip();
    virtual void applyClipRotation();
    virtual double getScaleForClip(double s) const;
    virtual double getScaleDueToRotation() const { return rot() < 2 ? 1 : -1; }
    virtual void scaleClip(double s);
    void igRender(double t) override;
    virtual void renderComplete(double t);
    virtual void setRowCol(double row, double col);
    bool hitTest(int32_t x, int32_t y) const override;
    void update() override { enterFrame(); }
    void cleanup() override;

    // ---- level, health and stats -----------------------------------------------------------
    int32_t level() const { return static_cast<int32_t>(m_MobyLevel); }
    virtual void setLevel(int32_t level) { m_MobyLevel = level; }
    virtual void incLevel() { setLevel(level() + 1); }
    int32_t getNextLevel() const { return level() + 1; }
    double maxHealth() const { return m_MobyMaxHealth; }
    void setMaxHealth(double value);
    virtual double getBaseStat(int32_t stat) const;
    // The flag is for the subclasses.
    virtual double getStat(int32_t stat, bool flag = false) const;
    virtual int32_t getPermanentStatIncVal(int32_t stat) const;
    virtual void setPermanentStatIncVal(int32_t stat, int32_t value);
    virtual int32_t getMaxPermanentStatInc() const;
    virtual void doPermanentStatIncrease(int32_t stat, int32_t amount, bool clamp);
    virtual bool atMaxPermanentStatInc(int32_t stat, int32_t amount) const;

    // ---- neutral hooks -------------------------------------------------------------------------
    virtual double getPerkStatIncrease(int32_t stat) const { return 0; }
    virtual double getPerkStatMultiplier(int32_t stat) const { return 1; }
    virtual double getHealthRechargeMultiplier() const { return 1; }
    virtual double getDefenseMultiplierByType(int32_t type) const { return 1; }
    virtual double getAttackMultiplierByType(int32_t type) const { return 1; }
    virtual double getOpponentRecoilPercent() const { return 0; }
    virtual double getDamageAbsorptionChance() const { return 0; }
    virtual double getExtraAttackChance() const { return 0; }
    virtual double getXpMultiplier() const { return 1; }

    // ---- movement (one call per behaviour update; actionTimeInterval set first) ---------------
    // One step toward the target; an ACTION_STATUS_ value: 1 walking, 2
    // arrived, 3 blocked (nothing moved). Options "ignoreCollision" (false),
    // "zThreshUp" and "zThreshDown" (0.75, for steps onto tiles that are not
    // ramps), "speed" (walkSpeed), "distThresh" (targetDistThresh), "target"
    // (an IsoVec; targetPos). A creature or tile to walk to is targetObject,
    // which wins over "target". Both are ignored while navPath holds way points.
    virtual int32_t moveTowardTarget(const rt::Value& params, const GameObj* targetObject = nullptr);
    // Snaps up to the ground height at once or falls toward it; -9999 asks
    // the path finder for the height under pos. Returns the height used.
    virtual double updateGroundZ(double gz);
    virtual void doMeander();
    virtual void setMeanderTarget();
    // The monsters overlapping this creature in the playfield's current region.
    virtual vo::MonsterCollDataVO getMonsterCollData() const;
    virtual void doPatrol(const std::shared_ptr<Path>& path);
    // Option "speed" (walkSpeed); "speed" and "target" are written into the
    // given object. -1 without a path or node, 1 at each node passed, 2 at the end.
    virtual int32_t doFollowPath(const std::shared_ptr<Path>& path, const rt::Value& params);
    virtual void doIdleAnim();
    virtual void adjustTintByRectangle(double maxStep);
    // The environment type of the floor or ramp under the creature; none without one.
    virtual std::optional<std::string> getEnvironment() const;

    // ---- other ---------------------------------------------------------------------------------
    virtual double timeAlive() const;
    virtual double currentActionTime() const;
    virtual void setAction(int32_t action, std::string_view animName, const rt::Value& params);
    virtual void setName(std::string_view name);
    virtual void setPlayfield(const std::shared_ptr<Playfield>& p) { playfield = p; }
    virtual double meanderRadiusSqr() const { return meanderRadius * meanderRadius; }

    const std::shared_ptr<MobyTag>& mobyTag() const { return m_MobyTag; }
    const std::vector<std::shared_ptr<MobyClip>>* animClips() const {
        return m_HasAnimClips ? &m_AnimClips : nullptr;
    }
    const std::shared_ptr<MobyClip>& curAnimClip() const { return m_CurAnimClip; }
    const std::vector<std::string>& animNameArray() const { return m_AnimNameArray; }
    const std::shared_ptr<gpu2d::display::Sprite>& animClipContainer() const { return m_AnimClipContainer; }
    bool waitForAnimsLoad() const { return m_WaitForAnimsLoad; }

    // The small fields sit side by side after the list, so that no padding
    // is left between them: a big player holds a hundred thousand creatures.
    std::vector<int32_t> permanentStatIncs;
    int32_t soundAnimCycle = 0;
    int32_t curAnimIndex = 0;
    int32_t reactionFrame = -1;
    int32_t loopCount = -1;
    int32_t pathDir = 1;
    int32_t groundType = 0;
    bool repeatSounds = false;
    bool shouldStayInMeanderCenter = false;
    bool canMeander = true;
    bool meanderPaused = false;
    bool startPosSet = false;
    bool isBeingHovered = false;
    double gravyIdleTimer = rt::num::kNaN;
    double scaleOverride = 0;
    // Movement.
    double meanderRadius = DEFAULT_MEANDER_RADIUS;
    double tweenSpeed = 0.1;
    std::shared_ptr<IsoVec> meanderCenter;
    double walkTimer = rt::num::kNaN;
    double waitTimer = rt::num::kNaN;
    double timeCreated = rt::num::kNaN;
    double groundZ = 0;
    double zVel = 0;
    std::shared_ptr<Tile> groundTile;
    std::shared_ptr<Tile> lastGoodGroundTile;
    double actionTimeInterval = rt::num::kNaN;
    double lastUpdateTime = rt::num::kNaN;
    double walkSpeed = 3.5;
    double actionStartTime = rt::num::kNaN;
    IsoVec targetPos;
    IsoVec bestTargetPos;
    std::weak_ptr<GameObj> targetObj;
    double distToTarget = rt::num::kNaN;
    double attackThresh = 1.5;
    double attackThreshSqr = rt::num::kNaN;
    double targetDistThresh = 0;
    std::shared_ptr<Path> curPath;
    std::shared_ptr<PathNode> curPathNode;
    double distTraveledOnGroundType = 0;
    IsoVec startPos;
    std::shared_ptr<Rect> boundRect;
    double lastAttackTime = 0;
    // Weak: the playfield holds its creatures.
    std::weak_ptr<Playfield> playfield;
    std::vector<IsoVec> navPath;

private:
    void commitOrDefer();
    void dispatchAnimChanged();

    double m_MobyMaxHealth = 0;
    double m_MobyLevel = 1;
    std::shared_ptr<MobyTag> m_MobyTag;
    std::vector<std::shared_ptr<MobyClip>> m_AnimClips;
    std::shared_ptr<MobyClip> m_CurAnimClip;
    std::vector<std::string> m_AnimNameArray;
    std::shared_ptr<gpu2d::display::Sprite> m_AnimClipContainer;
    mutable std::shared_ptr<gpu2d::events::EventDispatcher> m_MobyEvents;
    int32_t m_VisualEvolution = -1;
    // Null list ("noAnims", "waitForAnims", after unloadAnims) versus empty list.
    bool m_HasAnimClips = false;
    bool m_WaitForAnimsLoad = false;
};

} // namespace engine
