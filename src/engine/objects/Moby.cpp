/*
 * Animates a playfield creature and keeps its facing, scale and permanent stat gains. loadAnims
 * turns the tag's file entries into clips, one per animation name, and playAnim puts one of them
 * into the container that serves as main model. The rest works on that current clip: turning and
 * scaling change it, enterFrame counts its cycles, and reactionFrameHit watches its frame. The
 * current clip may be null before loading and after unloading, so most methods test for it first.
 * Rendering takes the screen place from pos, rescales the clip and has the playfield sort the
 * creature again.
 */
#include "engine/objects/Moby.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/MonsterSkinEvoVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/iso/Iso.h"
#include "engine/objects/MobyClip.h"
#include "engine/objects/MobyTag.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/app/Clock.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool mobyOption(const rt::Value& params, std::string_view key) {
    return Utils::getObjectVal(params, key, false).toBoolean();
}

// Only the presence of the name as an own property counts, not its value; a set that is not an
// rt::Object matches nothing.
bool mobyMatchSetHas(const rt::Value& matchSet, const std::string& name) {
    return matchSet.isObject() && matchSet.as<rt::Object>() && matchSet.as<rt::Object>()->hasOwnProperty(name);
}

} // namespace

// The beasts' base: their display tree waits until they are shown.
Moby::Moby() : GameObj(CLASS_MONSTER, DeferredModel{}) {
    // The square is worked out once here, so code that changes attackThresh later has to renew
    // attackThreshSqr too.
    attackThreshSqr = attackThresh * attackThresh;
}

Moby::Moby(std::shared_ptr<MobyTag> tag, int32_t level, const rt::Value& params) : GameObj(CLASS_MONSTER) {
    attackThreshSqr = attackThresh * attackThresh;
    if (!tag)
        throw rt::Error("Null mobyTag.");
    m_MobyTag = std::move(tag);
    const bool noAnims = mobyOption(params, "noAnims");
    m_WaitForAnimsLoad = mobyOption(params, "waitForAnims");
    // Weighs as much in setDepth as 0.4 of screen y, which is counted tenfold there.
    depthAdj = 4;
    timeCreated = rt::getTimer();
    // The container stays the main model for good while playAnim swaps clips inside it. It has to
    // exist before loadAnims and playAnim run below.
    m_AnimClipContainer = std::make_shared<gpu2d::display::Sprite>();
    m_AnimClipContainer->setName("MobyAnimClipContainer");
    setMainModel(m_AnimClipContainer);
    m_MobyMaxHealth = 0;
    m_MobyLevel = 1;
    if (level > 0)
        m_MobyLevel = level;
    setRow(0);
    setCol(0);
    targetPos = IsoVec();
    m_CurAnimClip = nullptr;
    setRot(0);
    if (!noAnims && !m_WaitForAnimsLoad)
        loadAnims(params);
    lastUpdateTime = rt::getTimer();
    playfield = Playfield::getInstance();
    playAnim(ANIM_IDLE, rt::Value::null());
}

Moby::~Moby() = default;

// ---- animations --------------------------------------------------------------------------------

void Moby::loadAnims(const rt::Value& params) {
    addToModelDictionary();
    m_AnimNameArray.clear();
    m_AnimClips.clear();
    // Set before the file list is fetched, so even a creature without a list passes playAnim's
    // first test; it then finds no clip but still announces the change.
    m_HasAnimClips = true;
    m_CurAnimClip = nullptr;
    const std::shared_ptr<rt::VectorObject> entries = getFilenames();
    if (!entries)
        return;
    // A null or undefined set lets every entry through; otherwise entries whose names are not in
    // it get neither a clip nor a place in the name list.
    const rt::Value matchSet = Utils::getObjectVal(params, "includeAnimMatchSet", rt::Value::null());
    for (const auto& entry : entries->itemsAs<vo::FilenameTagVO>()) {
        if (!entry)
            continue;
        if (!matchSet.isNullish() && !mobyMatchSetHas(matchSet, entry->animName))
            continue;
        addAnimName(entry->animName);
        // One clip per animation name, shared by its facings.
        std::shared_ptr<MobyClip> clip;
        for (const auto& each : m_AnimClips) {
            if (each->animName == entry->animName) {
                clip = each;
                break;
            }
        }
        if (!clip) {
            clip = MobyClip::create(this);
            clip->animName = entry->animName;
            m_AnimClips.push_back(clip);
        }
        // Entries of one animation share a clip, so the last one with a sound decides it, and
        // entries without a sound leave it alone.
        if (!entry->sound.empty())
            clip->sound = entry->sound;
        const double k = getScaleForClip(1.0);
        clip->setScaleX(k * getScaleDueToRotation());
        clip->setScaleY(k);
        clip->load(entry->getFilename(), entry->animName, entry->rot, entry->xflip);
    }
}

// Starts over from the tag's current file list and returns to the idle animation. It loads with
// null params, so no match set narrows the result. While loading is still put off it does nothing,
// as finishWaitingForAnims will read the list then.
void Moby::reloadAnims() {
    if (m_WaitForAnimsLoad)
        return;
    if (m_AnimClipContainer)
        Utils::removeChildren(m_AnimClipContainer.get(), Utils::kDefaultMaxRemovals);
    unloadAnims();
    loadAnims(rt::Value::null());
    playAnim(ANIM_IDLE, rt::Value::null());
}

// Leaves m_AnimNameArray filled; loadAnims clears it before the next load. With the flag down,
// playAnim does nothing until then.
void Moby::unloadAnims() {
    for (const auto& clip : m_AnimClips) {
        if (clip)
            clip->cleanup();
    }
    m_AnimClips.clear();
    m_HasAnimClips = false;
    m_CurAnimClip = nullptr;
}

// Loads the clips but starts none, so the caller has to follow with playAnim to show one.
void Moby::finishWaitingForAnims() {
    if (!m_WaitForAnimsLoad)
        return;
    loadAnims(rt::Value::null());
    m_WaitForAnimsLoad = false;
}

void Moby::addAnimName(std::string_view name) {
    if (std::find(m_AnimNameArray.begin(), m_AnimNameArray.end(), name) == m_AnimNameArray.end())
        m_AnimNameArray.emplace_back(name);
}

void Moby::playAnim(std::string_view name, const rt::Value& params) {
    if (!m_HasAnimClips)
        return;
    const bool forceReload = mobyOption(params, "forceReload");
    // Stored ahead of the early return, so asking again for the running animation can still switch
    // sound repetition on or off, while its loop count and cycles stay as they are.
    repeatSounds = mobyOption(params, "repeatSounds");
    if (m_CurAnimClip && m_CurAnimClip->animName == name && !forceReload)
        return;
    animCycles = 0;
    soundAnimCycle = 0;
    loopCount = Utils::getObjectVal(params, "loopCount", -1).toInt32();
    // For an unknown name the old clip stays on show, though the counters above are already reset
    // and the change is still announced.
    if (std::shared_ptr<MobyClip> found = getAnimClip(name)) {
        if (m_CurAnimClip && m_CurAnimClip->parent() == m_AnimClipContainer.get())
            m_AnimClipContainer->removeChild(m_CurAnimClip.get());
        m_CurAnimClip = found;
        m_CurAnimClip->setAngle(rot());
        const auto index = std::find(m_AnimNameArray.begin(), m_AnimNameArray.end(), name);
        curAnimIndex = index == m_AnimNameArray.end() ? -1 : static_cast<int32_t>(index - m_AnimNameArray.begin());
        scaleClip(1.0);
        // The reaction falls on the last frame unless the animation names an earlier one: of 20
        // frames, a reaction frame of 12 is taken, while 30 or a negative value leaves 20.
        reactionFrame = m_CurAnimClip->totFrames();
        const int32_t reaction = TileTag::animReactionFrame(name);
        if (reaction >= 0 && reaction < reactionFrame)
            reactionFrame = reaction;
        m_CurAnimClip->gotoAndPlay(1, {});
        if (!m_CurAnimClip->sound.empty())
            SoundServices::get().playSound(m_CurAnimClip->sound);
        if (m_AnimClipContainer)
            m_AnimClipContainer->addChild(m_CurAnimClip);
    }
    dispatchAnimChanged();
}

// Made at the first request, so a creature nobody listens to never carries a dispatcher.
gpu2d::events::EventDispatcher& Moby::mobyEvents() const {
    if (!m_MobyEvents)
        m_MobyEvents = std::make_shared<gpu2d::events::EventDispatcher>();
    return *m_MobyEvents;
}

void Moby::dispatchAnimChanged() {
    // No dispatcher yet: nobody listens.
    if (m_MobyEvents)
        m_MobyEvents->dispatchEventWith(EVENT_ANIM_CHANGED, false);
}

void Moby::incAnim(const rt::Value& params) {
    if (m_AnimNameArray.empty())
        return;
    const auto count = static_cast<int32_t>(m_AnimNameArray.size());
    // Wraps at the end and also accepts the -1 of an unset index: with 5 names, 4 goes to 0 and -1
    // goes to 0.
    curAnimIndex = ((curAnimIndex + 1) % count + count) % count;
    playAnim(m_AnimNameArray[static_cast<std::size_t>(curAnimIndex)], params);
}

void Moby::decAnim(const rt::Value& params) {
    if (m_AnimNameArray.empty())
        return;
    const auto count = static_cast<int32_t>(m_AnimNameArray.size());
    // The added count is needed because % keeps the sign in C++: with 5 names, index 0 gives -1 %
    // 5 = -1, then -1 + 5 = 4, the last name.
    curAnimIndex = ((curAnimIndex - 1) % count + count) % count;
    playAnim(m_AnimNameArray[static_cast<std::size_t>(curAnimIndex)], params);
}

bool Moby::hasAnim(std::string_view name) const {
    return getAnimClip(name) != nullptr;
}

std::shared_ptr<MobyClip> Moby::getAnimClip(std::string_view name) const {
    for (const auto& clip : m_AnimClips) {
        if (clip && clip->animName == name)
            return clip;
    }
    return nullptr;
}

std::string Moby::curAnimName() const {
    return m_CurAnimClip ? m_CurAnimClip->animName : std::string();
}

// Reports the reaction once per playback: the hit sets the frame to -1, and the next playAnim that
// starts a clip arms it again. The test is >= so that a skipped frame does not lose the reaction.
bool Moby::reactionFrameHit() {
    if (reactionFrame >= 1 && m_CurAnimClip && m_CurAnimClip->curFrame() >= reactionFrame) {
        reactionFrame = -1;
        return true;
    }
    return false;
}

void Moby::enterFrame() {
    // playAnim has already sounded cycle 0. When a cycle ends, the count below rises to 1, and the
    // following call finds 0 < 1, plays the sound and catches up, so each cycle sounds once.
    if (repeatSounds && soundAnimCycle < animCycles) {
        if (m_CurAnimClip && !m_CurAnimClip->sound.empty()) {
            SoundServices::get().playSound(m_CurAnimClip->sound);
            soundAnimCycle = animCycles;
        }
    }
    if (m_CurAnimClip && m_CurAnimClip->animCycleTriggered())
        ++animCycles;
}

std::shared_ptr<gpu2d::display::Sprite> Moby::clip() const {
    if (!m_CurAnimClip)
        throw rt::Error("Moby.clip: no current animation");
    return m_CurAnimClip->clipContainer;
}

std::shared_ptr<gpu2d::display::Sprite> Moby::shadow() const {
    if (!m_CurAnimClip)
        throw rt::Error("Moby.shadow: no current animation");
    return m_CurAnimClip->shadowContainer;
}

std::shared_ptr<rt::VectorObject> Moby::getFilenames() const {
    if (!m_MobyTag)
        return nullptr;
    // An evolution of 0 or more picks the list from the monster's skin 0, and a missing tag, skin
    // or entry throws. During Moby's own constructor the cast yields null, as the object is not
    // yet a Monster, so loading started there uses the tag's plain list.
    if (m_VisualEvolution >= 0 && dynamic_cast<const Monster*>(this)) {
        const auto monsterTag = std::dynamic_pointer_cast<MonsterTag>(m_MobyTag);
        const auto skin = monsterTag ? monsterTag->getSkin(0) : nullptr;
        const auto evos = skin && skin->m_Evos ? skin->m_Evos->itemsAs<vo::MonsterSkinEvoVO>()
                                               : std::vector<std::shared_ptr<vo::MonsterSkinEvoVO>>{};
        if (static_cast<std::size_t>(m_VisualEvolution) >= evos.size() || !evos[static_cast<std::size_t>(m_VisualEvolution)])
            throw rt::RangeError("Moby.getFilenames: visual evolution " + std::to_string(m_VisualEvolution) +
                                 " is outside the skin's evolutions");
        return evos[static_cast<std::size_t>(m_VisualEvolution)]->m_Filenames;
    }
    return m_MobyTag->filenames;
}

std::string Moby::getFilename(std::string_view name, int32_t n) const {
    return m_MobyTag ? m_MobyTag->getFilename(name, n) : std::string();
}

void Moby::setVisualEvolution(int32_t evo) {
    const int32_t previous = m_VisualEvolution;
    // Has to be stored before the reload, because getFilenames reads it to choose the files.
    m_VisualEvolution = evo;
    if (evo != previous)
        reloadAnims();
}

// ---- facing, scale and rendering -----------------------------------------------------------------

double Moby::calcFacingAngle(const IsoVec& p) const {
    const double target = MathUtils::angleBetweenPoints(pos, p);
    const double current = MathUtils::angleDiff(target, rotToDegrees(rot()));
    int32_t best = rot();
    // A facing must be less than 90 degrees off to be chosen, and on a tie the lower index stays.
    double bestDiff = 90;
    for (int32_t facing = 0; facing < 4; ++facing) {
        const double diff = MathUtils::angleDiff(target, rotToDegrees(facing));
        if (diff < bestDiff) {
            best = facing;
            bestDiff = diff;
        }
    }
    // A facing changes only for an improvement of more than 2 degrees.
    return std::abs(current - bestDiff) <= 2 ? rot() : best;
}

void Moby::turnTowardPos(const IsoVec& p) {
    setRot(static_cast<int32_t>(calcFacingAngle(p)));
}

double Moby::angDiffToPos(const IsoVec& p) const {
    return MathUtils::angleDiff(rotToDegrees(rot()), MathUtils::angleBetweenPoints(pos, p));
}

// GameObj::setRot is not virtual, so a call through a GameObj reference stores the index without
// turning the clip.
void Moby::setRot(int32_t facing) {
    GameObj::setRot(facing);
    if (m_CurAnimClip)
        m_CurAnimClip->setAngle(rot());
    applyRotation();
}

void Moby::commitOrDefer() {
    // A scale the clip cannot commit now is handed to MobyClip's deferred clips.
    if (m_CurAnimClip && !m_CurAnimClip->commitScale())
        MobyClip::addDeferredClip(m_CurAnimClip);
}

void Moby::applyRotation() {
    if (!m_CurAnimClip)
        return;
    const double sx = m_CurAnimClip->scaleX();
    // Facings 0 and 1 need a positive x scale, 2 and 3 a mirrored one. Flipping only on a wrong
    // sign lets repeated calls leave the clip as it is.
    if ((rot() < 2 && sx < 0) || (rot() >= 2 && sx > 0))
        m_CurAnimClip->setScaleX(-sx);
    commitOrDefer();
}

void Moby::rotate() {
    if (rot() < 0 || rot() > 3)
        setRot(0);
    // Adding 3 modulo 4 steps one facing back without going negative: 0 becomes 3, and 3 becomes
    // 2.
    setRot((rot() + 3) % 4);
}

// Turns like setRot, but mirrors the inner clipContainer instead of the clip itself and commits no
// scale.
void Moby::setRotClip(int32_t facing) {
    GameObj::setRot(facing);
    if (m_CurAnimClip)
        m_CurAnimClip->setAngle(rot());
    applyClipRotation();
}

void Moby::applyClipRotation() {
    if (!m_CurAnimClip)
        return;
    const double sx = m_CurAnimClip->scaleX();
    if ((rot() < 2 && sx < 0) || (rot() >= 2 && sx > 0)) {
        auto& container = *m_CurAnimClip->clipContainer;
        container.setScaleX(-container.scaleX());
    }
}

void Moby::rotateClip() {
    if (rot() < 0 || rot() > 3)
        setRotClip(0);
    setRotClip((rot() + 3) % 4);
}

// An override of 0 means none, and a tag scale of 0 or NaN counts as 1. With no override, an Iso
// scale of 0.5, s of 1 and a tag scale of 1.2 give 0.6.
double Moby::getScaleForClip(double s) const {
    const double base = scaleOverride != 0 ? scaleOverride : Iso::getScale();
    double tagScale = 1;
    if (m_MobyTag && m_MobyTag->scale != 0 && !std::isnan(m_MobyTag->scale))
        tagScale = m_MobyTag->scale;
    return base * s * tagScale;
}

void Moby::scaleClip(double s) {
    if (!m_CurAnimClip)
        return;
    const double v = getScaleForClip(s);
    m_CurAnimClip->setScaleX(v * getScaleDueToRotation());
    m_CurAnimClip->setScaleY(v);
    commitOrDefer();
}

void Moby::igRender(double t) {
    setX(Iso::getX(pos));
    setY(Iso::getY(pos));
    renderComplete(t);
}

void Moby::renderComplete(double t) {
    scaleClip(t);
    const std::shared_ptr<Playfield> current = Playfield::getInstance();
    playfield = current;
    // Calling model() first builds a deferred display tree, so m_Model can be read directly after
    // it. Sorting is left out while the playfield does not hold the model.
    if (current && model() && current->contains(m_Model.get()))
        current->sortMoby(*this);
}

// Moves and redraws at once, so the screen position and sorting are up to date on return.
void Moby::setRowCol(double row, double col) {
    // The cell follows from the position (rounded), which keeps the fractions.
    pos.x = col;
    pos.y = row;
    igRender(1.0);
}

bool Moby::hitTest(int32_t x, int32_t y) const {
    if (m_CurAnimClip)
        return m_CurAnimClip->hitTestXY(x, y);
    return GameObj::hitTest(x, y);
}

void Moby::cleanup() {
    // The clips release their models before the display tree is disposed.
    unloadAnims();
    GameObj::cleanup();
    m_CurAnimClip = nullptr;
    playfield.reset();
}

// ---- level, health and stats ---------------------------------------------------------------------

void Moby::setMaxHealth(double value) {
    m_MobyMaxHealth = MathUtils::maxf(value, 0);
}

double Moby::getBaseStat(int32_t stat) const {
    return m_MobyTag ? m_MobyTag->getStat(stat) : 0;
}

double Moby::getStat(int32_t stat, bool) const {
    return getBaseStat(stat) + getPerkStatIncrease(stat) + getPermanentStatIncVal(stat);
}

int32_t Moby::getPermanentStatIncVal(int32_t stat) const {
    if (stat < 0 || static_cast<std::size_t>(stat) >= permanentStatIncs.size())
        return 0;
    return permanentStatIncs[static_cast<std::size_t>(stat)];
}

// The list grows on demand and fills the gap with zeros: setting stat 5 on an empty list makes six
// entries. Negative stats are ignored.
void Moby::setPermanentStatIncVal(int32_t stat, int32_t value) {
    if (stat < 0)
        return;
    if (permanentStatIncs.size() <= static_cast<std::size_t>(stat))
        permanentStatIncs.resize(static_cast<std::size_t>(stat) + 1, 0);
    permanentStatIncs[static_cast<std::size_t>(stat)] = value;
}

// Grows by 2 per level, so level 10 allows 25.
int32_t Moby::getMaxPermanentStatInc() const {
    return level() * 2 + 5;
}

// True as soon as the raise would reach the limit: at level 10, 22 plus 3 gives 25 and counts as
// at the maximum.
bool Moby::atMaxPermanentStatInc(int32_t stat, int32_t amount) const {
    return getPermanentStatIncVal(stat) + amount >= getMaxPermanentStatInc();
}

void Moby::doPermanentStatIncrease(int32_t stat, int32_t amount, bool clamp) {
    int32_t value = getPermanentStatIncVal(stat) + amount;
    // At level 10, 22 plus 5 is cut to 25. A value already above the limit from an unclamped raise
    // is brought down to it as well.
    if (clamp)
        value = MathUtils::mini(value, getMaxPermanentStatInc());
    setPermanentStatIncVal(stat, value);
}

// ---- other ---------------------------------------------------------------------------------------

double Moby::timeAlive() const {
    return rt::getTimer() - timeCreated;
}

double Moby::currentActionTime() const {
    return rt::getTimer() - actionStartTime;
}

// Restarts the action clock and sub-state even if the action stays the same. An empty animation
// name leaves the running clip alone, and params then have no effect.
void Moby::setAction(int32_t action, std::string_view animName, const rt::Value& params) {
    GameObj::setAction(action);
    subState = 0;
    actionStartTime = rt::getTimer();
    if (!animName.empty())
        playAnim(animName, params);
}

void Moby::setName(std::string_view newName) {
    // An empty name is ignored, so an earlier name cannot be cleared this way.
    if (!newName.empty())
        name = rt::Value(std::string(newName));
}

} // namespace engine
