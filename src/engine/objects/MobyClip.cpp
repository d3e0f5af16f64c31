/*
 * Shows one creature animation from its front or back art, with one loader per angle and at most
 * one loader inside clipContainer. Loading fills a slot, setAngle picks the slot, and commitScale
 * puts its loader on display with the stored scale. A switch that finds no art yet joins a static
 * queue, which update retries until the commit succeeds. The frame methods read the current
 * angle's loaded content, so they answer 0, false or nothing until that art has arrived. After
 * cleanup the clip stays inert: its slots are gone and the methods that use them return early.
 */
#include "engine/objects/MobyClip.h"

#include "engine/iso/Iso.h"
#include "engine/objects/DLoader.h"
#include "engine/objects/Model.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "reel/display/Movie.h"
#include "rt/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Facings 0..3: front, back, back, front; anything else is taken as an angle.
int32_t mobyClipAngleOfFacing(int32_t facing) {
    static constexpr std::array<int32_t, 4> kAngleOfFacing = {0, 1, 1, 0};
    if (facing >= 0 && facing < 4)
        return kAngleOfFacing[static_cast<std::size_t>(facing)];
    // An out-of-range facing passes through unchanged: 7 stays 7 and then fails mobyClipValidAngle
    // in setAngle, so the clip keeps its angle.
    return facing;
}

bool mobyClipValidAngle(int32_t angle) {
    return angle >= 0 && angle < 2;
}

} // namespace

std::shared_ptr<MobyClip> MobyClip::create(GameObj* parentGameObj) {
    return std::make_shared<MobyClip>(parentGameObj);
}

// Only clipContainer becomes a child; shadowContainer stays detached until a caller places it. The
// parent is kept as a plain pointer and is not owned.
MobyClip::MobyClip(GameObj* parent)
    : clipContainer(std::make_shared<gpu2d::display::Sprite>()),
      shadowContainer(std::make_shared<gpu2d::display::Sprite>()), parentGameObj(parent),
      m_ScaleX(Iso::getScale()), m_ScaleY(Iso::getScale()) {
    clipContainer->setName("MobyClipClipContainer");
    shadowContainer->setName("MobyClipShadowContainer");
    addChild(clipContainer);
}

MobyClip::~MobyClip() = default;

// ---- the deferred queue ------------------------------------------------------------------------

void MobyClip::update(int32_t) {
    // Clips that commit leave at once; the next one moves into their index.
    std::size_t index = 0;
    while (index < s_UpdateMobyClips.size()) {
        // The copy keeps the clip alive through the erase below, since the queue may hold its last
        // reference.
        const std::shared_ptr<MobyClip> clip = s_UpdateMobyClips[index];
        if (clip->commitScale())
            s_UpdateMobyClips.erase(s_UpdateMobyClips.begin() + static_cast<std::ptrdiff_t>(index));
        else
            ++index;
    }
}

void MobyClip::addDeferredClip(const std::shared_ptr<MobyClip>& clip) {
    if (!clip || clip->m_CleanedUp)
        return;
    // A clip waits in the queue once, however often it switches. The retry reads m_CurAngle at
    // that moment, so the latest angle wins.
    if (std::find(s_UpdateMobyClips.begin(), s_UpdateMobyClips.end(), clip) == s_UpdateMobyClips.end())
        s_UpdateMobyClips.push_back(clip);
}

// ---- loading -----------------------------------------------------------------------------------

void MobyClip::load(const std::string& fileName, const std::string& name, int32_t angle, bool flipX) {
    if (m_CleanedUp || !mobyClipValidAngle(angle))
        return;
    animName = name;
    const auto slot = static_cast<std::size_t>(angle);
    if (!m_Clips[slot]) {
        m_Clips[slot] = DLoader::create();
        // Settled by the angle's first load only.
        if (flipX)
            m_Xflips[slot] = -1.0;
    }
    // Cleared before the load starts, so that a completion arriving during the call is not
    // overwritten. A reload of the same angle also counts as unfinished until its own completion.
    loaded[slot] = false;
    // The clip owns the loader, so the callback holds it weakly and does nothing once the clip is
    // gone. shared_from_this needs a clip already owned by a shared_ptr, as create returns.
    std::weak_ptr<MobyClip> weakSelf = std::static_pointer_cast<MobyClip>(shared_from_this());
    m_Clips[slot]->load(fileName, animName, [weakSelf](DLoader& loader) {
        if (auto clip = weakSelf.lock())
            clip->loadComplete(loader);
    });
    fileNames[slot] = fileName;
}

void MobyClip::loadComplete(DLoader& loader) {
    if (m_CleanedUp)
        return;
    // The slot is found by loader identity; a loader that this clip does not hold changes nothing.
    for (int32_t angle : angles) {
        const auto slot = static_cast<std::size_t>(angle);
        if (m_Clips[slot].get() == &loader) {
            // No stop here: the art is GPU movies, which start and stop with
            // the stage through the library cache.
            loaded[slot] = true;
            return;
        }
    }
}

bool MobyClip::allAnglesLoaded() const {
    if (m_CleanedUp)
        return false;
    for (int32_t angle : angles) {
        const auto slot = static_cast<std::size_t>(angle);
        if (m_Clips[slot] && !loaded[slot])
            return false;
    }
    return true;
}

// ---- showing -------------------------------------------------------------------------------------

void MobyClip::setAngle(int32_t facing) {
    // Facings 1 and 2 both give angle 1, so turning between them ends at the check below. A new
    // clip already has angle 0, so setAngle(0) shows nothing by itself; the first display then
    // needs commitScale.
    const int32_t angle = mobyClipAngleOfFacing(facing);
    if (angle == m_CurAngle || !mobyClipValidAngle(angle) || m_CleanedUp ||
        !m_Clips[static_cast<std::size_t>(angle)])
        return;
    m_CurAngle = angle;
    // The previous angle stays shown, at its old scale, until this one can be.
    if (!commitScale())
        addDeferredClip(std::static_pointer_cast<MobyClip>(shared_from_this()));
    Utils::removeChildren(shadowContainer.get(), Utils::kDefaultMaxRemovals);
}

// True means that nothing is left to retry, which includes a cleaned-up clip, and so lets update
// drop the clip from the queue.
bool MobyClip::commitScale() {
    if (m_CleanedUp || !mobyClipValidAngle(m_CurAngle))
        return true;
    const auto slot = static_cast<std::size_t>(m_CurAngle);
    const std::shared_ptr<DLoader>& loader = m_Clips[slot];
    // Nothing to wait for: an angle never loaded shows nothing.
    if (!loader)
        return true;
    if (!loader->getContent())
        return false;
    // Mirroring is applied here and not in the stored scale: a scale of 0.5 on a mirrored angle
    // reaches the loader as -0.5.
    loader->setScaleX(m_ScaleX * m_Xflips[slot]);
    loader->setScaleY(m_ScaleY);
    // With the loader already in place, only its scale needed refreshing.
    if (loader->parent() == clipContainer.get())
        return true;
    Utils::removeChildren(clipContainer.get(), Utils::kDefaultMaxRemovals);
    clipContainer->addChild(loader);
    return true;
}

void MobyClip::setScaleX(double value) {
    m_ScaleX = MathUtils::round(value, 3);
}

// The sign goes to the clip at once, while the magnitude waits for commitScale: -0.5 flips the
// clip and stores 0.5, so scaleY never reports a negative value. The test follows the rounding, so
// -0.0004 becomes zero and does not flip.
void MobyClip::setScaleY(double value) {
    m_ScaleY = MathUtils::round(value, 3);
    if (m_ScaleY < 0) {
        Sprite::setScaleY(-1);
        m_ScaleY = -m_ScaleY;
    } else {
        Sprite::setScaleY(1);
    }
}

// ---- frames ----------------------------------------------------------------------------------------

std::shared_ptr<gpu2d::display::Sprite> MobyClip::getClip(int32_t angle) const {
    if (m_CleanedUp)
        return nullptr;
    // A negative angle stands for the current one.
    if (angle < 0)
        angle = m_CurAngle;
    if (!mobyClipValidAngle(angle))
        return nullptr;
    const auto slot = static_cast<std::size_t>(angle);
    if (!loaded[slot] || !m_Clips[slot])
        return nullptr;
    return m_Clips[slot]->getContent();
}

std::shared_ptr<reel::display::Movie> MobyClip::shownMovie() const {
    const std::shared_ptr<gpu2d::display::Sprite> content = getClip(-1);
    if (!content || content->numChildren() == 0)
        return nullptr;
    return std::dynamic_pointer_cast<reel::display::Movie>(content->getChildAt(0));
}

std::shared_ptr<Model> MobyClip::shownAnimation() const {
    auto content = std::dynamic_pointer_cast<Model>(getClip(-1));
    // Still art counts as no animation, so it never reports a cycle.
    if (!content || (!shownMovie() && !content->getIsAnimated()))
        return nullptr;
    return content;
}

int32_t MobyClip::curFrame() const {
    if (const auto movie = shownMovie())
        return movie->frame();
    const auto content = shownAnimation();
    return content ? content->curFrame() : 0;
}

int32_t MobyClip::totFrames() const {
    if (const auto movie = shownMovie())
        return movie->numFrames();
    const auto content = shownAnimation();
    return content ? content->totalFrames() : 0;
}

bool MobyClip::animCycleTriggered() {
    const auto content = shownAnimation();
    if (!content)
        return false;
    // The model counts its passes of the last frame; each pass is answered
    // once. (A frame index counted from 0 never reaches the count.)
    if (m_CountedModel.lock() != content) {
        m_CountedModel = content;
        m_CountedCycles = 0;
    }
    // If the count rises from 0 to 2 between checks, the next two calls answer true and the third
    // false. If it falls back to 0, the minimum below lowers the tally too, so the next pass is
    // noticed.
    if (content->getCompleteCount() <= m_CountedCycles) {
        // A restarted count (the movie was set again) starts over.
        m_CountedCycles = std::min(m_CountedCycles, content->getCompleteCount());
        return false;
    }
    ++m_CountedCycles;
    return true;
}

// The label is ignored, and without loaded art the call has no effect.
void MobyClip::gotoAndPlay(int32_t frame, const std::string&) {
    // Reaches the model that animates, so that a started animation starts from its beginning.
    if (const auto content = std::dynamic_pointer_cast<Model>(getClip(-1)))
        content->gotoAndPlay(frame);
}

bool MobyClip::hitTestXY(int32_t x, int32_t y) {
    if (m_CleanedUp || !mobyClipValidAngle(m_CurAngle))
        return false;
    const std::shared_ptr<DLoader>& loader = m_Clips[static_cast<std::size_t>(m_CurAngle)];
    if (!loader)
        return false;
    // The static point is shared by all clips and overwritten by each test, so its value must not
    // be relied on between calls.
    s_LocalPoint = rt::Point(x, y);
    return loader->hitTest(s_LocalPoint, true) != nullptr;
}

void MobyClip::cleanup() {
    if (m_CleanedUp)
        return;
    Utils::removeChildren(clipContainer.get(), Utils::kDefaultMaxRemovals);
    Utils::removeChildren(shadowContainer.get(), Utils::kDefaultMaxRemovals);
    // The loaders leave the containers before they are cleaned up and released.
    for (int32_t angle : angles) {
        const auto slot = static_cast<std::size_t>(angle);
        if (m_Clips[slot]) {
            m_Clips[slot]->cleanup();
            m_Clips[slot].reset();
        }
    }
    std::erase_if(s_UpdateMobyClips, [this](const std::shared_ptr<MobyClip>& clip) { return clip.get() == this; });
    m_CleanedUp = true;
    // The list is now empty, so code that indexes it must check m_CleanedUp first, as getClip and
    // allAnglesLoaded do.
    loaded.clear();
}

} // namespace engine
