// Utils: starting, stopping, moving and measuring timelines through display trees.
#include "engine/util/Utils.h"

#include "engine/app/Globals.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A null pointer or an object of another kind gives null, so callers can pass children straight in
// and test only the result.
rt::MovieClip* asClip(Utils::NativeObject* object) {
    return dynamic_cast<rt::MovieClip*>(object);
}

const rt::MovieClip* asClip(const Utils::NativeObject* object) {
    return dynamic_cast<const rt::MovieClip*>(object);
}

rt::DisplayObjectContainer* asContainer(Utils::NativeObject* object) {
    return dynamic_cast<rt::DisplayObjectContainer*>(object);
}

// Each child taken as a movie clip: walks stop at children of other kinds.
template <typename Visit> void forEachChildClip(rt::MovieClip& clip, Visit&& visit) {
    // The visitor receives null for a child that is not a movie clip and must accept it;
    // gotoAndPlay and gotoAndStop both return early on null. The count is read again on each pass,
    // so the index stays within the list even if a visit shortens it.
    for (int index = 0; index < clip.numChildren(); ++index)
        visit(asClip(clip.getChildAt(index).get()));
}

void playOrGoTo(rt::MovieClip& clip, int32_t frame, bool isPlaying) {
    // Frame -1 means "stay where you are": only the play state changes, with no jump.
    if (frame == -1) {
        isPlaying ? clip.play() : clip.stop();
        return;
    }
    isPlaying ? clip.gotoAndPlay(frame) : clip.gotoAndStop(frame);
}

// Handles the object itself first, then its children. Unlike the recursive gotoAndPlay and
// gotoAndStop, it also passes through containers that are not clips, so a clip inside a plain
// container is still reached.
void playOrStopAll(Utils::NativeObject* content, int32_t frame, bool isPlaying) {
    if (rt::MovieClip* clip = asClip(content))
        playOrGoTo(*clip, frame, isPlaying);
    rt::DisplayObjectContainer* container = asContainer(content);
    if (!container || container->numChildren() < 1)
        return;
    for (int index = 0; index < container->numChildren(); ++index) {
        Utils::NativeObject* child = container->getChildAt(index).get();
        rt::DisplayObjectContainer* inner = asContainer(child);
        if (!inner)
            continue;
        // A child with children of its own goes through the recursive call, which also handles
        // that child's own timeline. A childless clip is handled directly, so no clip is moved
        // twice in one walk.
        if (inner->numChildren() > 0)
            playOrStopAll(inner, frame, isPlaying);
        else if (rt::MovieClip* clip = asClip(child))
            playOrGoTo(*clip, frame, isPlaying);
    }
}

// The largest value of `read` over the clip and, when recursive, the clips reached through clips.
template <typename Read>
int32_t largestOverClips(const rt::MovieClip* clip, bool recursive, int32_t& result, Read read) {
    // A null clip leaves the caller's starting value in place.
    if (!clip)
        return result;
    // The result goes into the caller's variable before the children are read, so it survives if
    // one of them throws. The floor of 1 matches the first frame number.
    result = std::max(1, read(*clip));
    if (!recursive)
        return result;
    for (int index = 0; index < clip->numChildren(); ++index) {
        // A child that is not a clip leaves this at 1, which cannot raise the maximum. With the
        // clip at 3 and its children at 7 and a non-clip, the result is 7.
        int32_t childResult = 1;
        largestOverClips(asClip(clip->getChildAt(index).get()), true, childResult, read);
        result = std::max(result, childResult);
    }
    return result;
}

} // namespace

void Utils::play(NativeObject* o) {
    if (rt::MovieClip* clip = asClip(o))
        clip->play();
}

void Utils::play(GpuObject* o) {
    auto* container = dynamic_cast<GpuContainer*>(o);
    if (!container)
        return;
    for (int index = 0; index < container->numChildren(); ++index)
        play(container->getChildAt(index).get());
}

void Utils::stop(NativeObject* o) {
    if (rt::MovieClip* clip = asClip(o))
        clip->stop();
}

void Utils::stop(GpuObject* o) {
    auto* container = dynamic_cast<GpuContainer*>(o);
    if (!container)
        return;
    for (int index = 0; index < container->numChildren(); ++index)
        stop(container->getChildAt(index).get());
}

// Only the object's own timeline is stopped before hiding; stopNative is the call that also
// reaches nested clips.
void Utils::hideComplete(NativeObject& displayObject) {
    stop(&displayObject);
    displayObject.setVisible(false);
}

void Utils::hideComplete(GpuObject& displayObject) {
    stop(&displayObject);
    displayObject.setVisible(false);
}

// Stops every clip at any depth, including those below containers that are not clips themselves,
// and leaves each on its current frame.
void Utils::stopNative(NativeObject* displayObject) {
    if (rt::MovieClip* clip = asClip(displayObject))
        clip->stop();
    if (rt::DisplayObjectContainer* container = asContainer(displayObject)) {
        for (int index = 0; index < container->numChildren(); ++index)
            stopNative(container->getChildAt(index).get());
    }
}

void Utils::playAll(NativeObject* content, int32_t frame) {
    playOrStopAll(content, frame, true);
}

void Utils::stopAll(NativeObject* content, int32_t frame) {
    playOrStopAll(content, frame, false);
}

void Utils::gotoAndPlay(NativeObject* inClip, const rt::Value& frame, bool recursive) {
    rt::MovieClip* clip = asClip(inClip);
    if (!clip)
        return;
    // A bad frame in one clip must not stop its siblings.
    try {
        // Labels and other text become NaN here and fail the test: only frame numbers move native clips.
        const double frameNumber = frame.toNumber();
        // Clips with fewer than two frames, or with fewer than the requested number, stay where
        // they are, but their children are still tried. For frame 10, a parent with 5 frames is
        // left alone while its child with 12 frames moves.
        if (clip->totalFrames() >= 2 && frameNumber <= clip->totalFrames())
            clip->gotoAndPlay(frame);
        if (recursive) {
            forEachChildClip(*clip, [&](rt::MovieClip* child) { gotoAndPlay(child, frame, true); });
        }
    } catch (const rt::Error&) {
    }
}

// Where gotoAndPlay skips a clip that is too short, this wraps the frame number into the clip's
// length. Children get the original frame rather than the wrapped one, so each wraps by its own
// length: frame 5 becomes frame 2 in a parent of 3 frames and frame 1 in a child of 4.
void Utils::gotoAndStop(NativeObject* inClip, const rt::Value& frame, bool recursive) {
    if (frame.looseEquals(rt::Value("")) || !inClip)
        return;
    rt::MovieClip* clip = asClip(inClip);
    if (!clip)
        return;
    const double frameCount = clip->totalFrames();
    // Truncated remainder, keeping the dividend's sign: frame 5 of 3 is frame 2.
    const double target = std::fmod(frame.toNumber() - 1, frameCount) + 1;
    clip->gotoAndStop(rt::Value(target));
    if (recursive)
        forEachChildClip(*clip, [&](rt::MovieClip* child) { gotoAndStop(child, frame, true); });
}

// Returns 1 for null, for an object that is not a clip, or when the first read throws. If a child
// throws later, the largest value gathered up to then is returned.
int32_t Utils::currentFrame(const NativeObject* clip, bool recursive) {
    int32_t result = 1;
    try {
        largestOverClips(asClip(clip), recursive, result,
                         [](const rt::MovieClip& c) { return c.currentFrame(); });
    } catch (const rt::Error&) {
    }
    return result;
}

int32_t Utils::totalFrames(const NativeObject* inClip, bool recursive) {
    int32_t result = 1;
    try {
        largestOverClips(asClip(inClip), recursive, result,
                         [](const rt::MovieClip& c) { return c.totalFrames(); });
    } catch (const rt::Error&) {
    }
    return result;
}

bool Utils::clipHasLabel(const rt::MovieClip& clip, std::string_view label) {
    for (const rt::FrameLabel& frameLabel : clip.currentLabels()) {
        if (frameLabel.name == label)
            return true;
    }
    return false;
}

double Utils::clipLengthInSeconds(const rt::MovieClip& clip) {
    // Without a stage the rate is taken as 30 frames per second, so a clip of 45 frames lasts 1.5
    // seconds.
    const double frameRate = game::Globals::nativeStage ? game::Globals::nativeStage->frameRate() : 30.0;
    return clip.totalFrames() / frameRate;
}

} // namespace engine
