/*
 * Plays timelines: each clip holds a list of frames, and entering a frame reconciles the clip's
 * children with that frame's placements. All live clips sit in one linked list, which the two
 * static passes walk. advanceAll moves the playing clips on and leaves their frame scripts
 * pending; runPendingScripts then runs those scripts, so a script run there sees every clip of
 * that pass already moved. The goto methods instead run the target's script at once.
 */
#include "rt/display/MovieClip.h"

#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"
#include "rt/filters/BitmapFilter.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// Ends of an intrusive list of every living clip in order of construction. The constructor appends
// and the destructor unlinks, so the raw pointers never outlive their clips.
MovieClip* s_FirstClip = nullptr;
MovieClip* s_LastClip = nullptr;

// The identity that lets a child survive from one frame to the next: an explicit key wins, then
// the name, then the place in the list. An unnamed third placement gets "position:2", so it is
// matched with whatever is third and unnamed in the next frame.
std::string placementKey(const MovieClip::Placement& placement, size_t position) {
    if (!placement.key.empty())
        return placement.key;
    if (!placement.name.empty())
        return "name:" + placement.name;
    return "position:" + std::to_string(position);
}

} // namespace

std::shared_ptr<MovieClip> MovieClip::create() {
    return std::make_shared<MovieClip>();
}

std::shared_ptr<MovieClip> MovieClip::create(std::vector<Frame> frames) {
    auto clip = std::make_shared<MovieClip>();
    clip->setFrames(std::move(frames));
    return clip;
}

MovieClip::MovieClip() {
    m_PreviousClip = s_LastClip;
    if (s_LastClip)
        s_LastClip->m_NextClip = this;
    else
        s_FirstClip = this;
    s_LastClip = this;
}

MovieClip::~MovieClip() {
    if (m_PreviousClip)
        m_PreviousClip->m_NextClip = m_NextClip;
    else
        s_FirstClip = m_NextClip;
    if (m_NextClip)
        m_NextClip->m_PreviousClip = m_PreviousClip;
    else
        s_LastClip = m_PreviousClip;
}

std::string MovieClip::qualifiedClassName() const {
    return "flash.display::MovieClip";
}

// ---- building ------------------------------------------------------------------------------

void MovieClip::setFrames(std::vector<Frame> frames) {
    // Only children still parented here are removed; one that a script moved to another container
    // stays there.
    for (auto& [key, entry] : m_TimelineChildren) {
        if (auto child = entry.child.lock(); child && child->parent() == this)
            removeChild(child.get());
    }
    m_TimelineChildren.clear();
    m_Frames = std::move(frames);
    // Frame 0 means no frame entered yet. Without this reset goToFrame(1) would return early for a
    // clip already on frame 1 and the new placements would never be built.
    m_CurrentFrame = 0;
    m_IsFresh = true;
    goToFrame(1, false);
}

int MovieClip::addFrame(Frame frame) {
    const bool isFirst = m_Frames.empty();
    m_Frames.push_back(std::move(frame));
    // Only the first frame is entered at once, so a clip with frames always shows one. Later
    // frames are just appended, and the returned count is the new frame's 1-based number.
    if (isFirst) {
        m_CurrentFrame = 0;
        goToFrame(1, false);
    }
    return static_cast<int>(m_Frames.size());
}

void MovieClip::addFrameScript(int frameIndex, FrameScript script) {
    // The index is 0-based here, while addFrameLabel counts from 1. Setting a script does not mark
    // it pending, since that happens on entering a frame.
    if (frameIndex < 0 || frameIndex >= static_cast<int>(m_Frames.size()))
        return;
    m_Frames[static_cast<size_t>(frameIndex)].script = std::move(script);
}

void MovieClip::addFrameLabel(int frame, std::string name) {
    if (frame < 1 || frame > static_cast<int>(m_Frames.size()))
        throw RangeError("MovieClip.addFrameLabel: frame " + std::to_string(frame) + " does not exist", 2006);
    m_Frames[static_cast<size_t>(frame - 1)].labels.push_back(std::move(name));
}

// ---- labels ------------------------------------------------------------------------------------

std::string MovieClip::currentLabel() const {
    // Walks back to the nearest labelled frame: with labels on frames 1 and 5, frame 7 reports the
    // one of frame 5.
    for (int frame = std::min(m_CurrentFrame, static_cast<int>(m_Frames.size())); frame >= 1; --frame) {
        const auto& labels = m_Frames[static_cast<size_t>(frame - 1)].labels;
        if (!labels.empty())
            return labels.front();
    }
    return {};
}

std::string MovieClip::currentFrameLabel() const {
    if (m_CurrentFrame < 1 || m_CurrentFrame > static_cast<int>(m_Frames.size()))
        return {};
    const auto& labels = m_Frames[static_cast<size_t>(m_CurrentFrame - 1)].labels;
    return labels.empty() ? std::string() : labels.front();
}

std::vector<FrameLabel> MovieClip::currentLabels() const {
    std::vector<FrameLabel> labels;
    for (size_t index = 0; index < m_Frames.size(); ++index) {
        for (const std::string& name : m_Frames[index].labels)
            labels.push_back({name, static_cast<int>(index) + 1});
    }
    return labels;
}

bool MovieClip::hasLabel(std::string_view label) const {
    return frameOfLabel(label) > 0;
}

// Returns the 1-based number of the first frame carrying the label; 0 is free to mean "not found".
int MovieClip::frameOfLabel(std::string_view label) const {
    for (size_t index = 0; index < m_Frames.size(); ++index) {
        const auto& labels = m_Frames[index].labels;
        if (std::find(labels.begin(), labels.end(), label) != labels.end())
            return static_cast<int>(index) + 1;
    }
    return 0;
}

int MovieClip::frameOfValue(const Value& frame) const {
    if (frame.isString()) {
        const std::string text = frame.toString();
        // A label wins over a number: "12" is looked up as a label first and becomes frame 12 only
        // when no frame has that label.
        if (const int labelled = frameOfLabel(text))
            return labelled;
        const double number = num::toNumber(text);
        if (std::isnan(number))
            throw ArgumentError("MovieClip: frame label " + text + " not found in scene Scene 1", 2109);
        return num::toIntClamped(number);
    }
    const double number = frame.toNumber();
    // Not a frame at all: the playhead stays.
    if (std::isnan(number))
        return 0;
    return num::toIntClamped(number);
}

// ---- the playhead ------------------------------------------------------------------------------

void MovieClip::gotoAndPlay(int frame) {
    m_IsPlaying = true;
    goToFrame(frame, true);
}

void MovieClip::gotoAndStop(int frame) {
    m_IsPlaying = false;
    goToFrame(frame, true);
}

void MovieClip::gotoAndPlay(std::string_view label) {
    const int frame = frameOfLabel(label);
    if (frame == 0)
        throw ArgumentError("MovieClip.gotoAndPlay: frame label " + std::string(label) + " not found in scene Scene 1",
                            2109);
    gotoAndPlay(frame);
}

void MovieClip::gotoAndStop(std::string_view label) {
    const int frame = frameOfLabel(label);
    if (frame == 0)
        throw ArgumentError("MovieClip.gotoAndStop: frame label " + std::string(label) + " not found in scene Scene 1",
                            2109);
    gotoAndStop(frame);
}

void MovieClip::gotoAndPlay(const Value& frame) {
    // Resolved before the play state changes, so an unknown label throws and leaves the clip as it
    // was.
    const int number = frameOfValue(frame);
    m_IsPlaying = true;
    // Zero changes only the play state here, whereas the int overload clamps 0 to frame 1.
    if (number != 0)
        goToFrame(number, true);
}

void MovieClip::gotoAndStop(const Value& frame) {
    const int number = frameOfValue(frame);
    m_IsPlaying = false;
    if (number != 0)
        goToFrame(number, true);
}

void MovieClip::nextFrame() {
    gotoAndStop(std::min(m_CurrentFrame + 1, totalFrames()));
}

void MovieClip::prevFrame() {
    gotoAndStop(std::max(m_CurrentFrame - 1, 1));
}

void MovieClip::goToFrame(int frame, bool isScriptRunNow) {
    if (m_Frames.empty())
        return;
    frame = std::clamp(frame, 1, totalFrames());
    // Going to the current frame is no entry: children stay untouched and the script does not run
    // again.
    if (frame == m_CurrentFrame)
        return;
    m_CurrentFrame = frame;
    const Frame& target = m_Frames[static_cast<size_t>(frame - 1)];

    std::vector<std::string> keys;
    keys.reserve(target.placements.size());
    for (size_t position = 0; position < target.placements.size(); ++position)
        keys.push_back(placementKey(target.placements[position], position));

    // Children of the previous frame that this frame does not have leave.
    for (auto entry = m_TimelineChildren.begin(); entry != m_TimelineChildren.end();) {
        // A child whose key appears in both frames is kept as the same object, with its own state,
        // instead of being rebuilt.
        if (std::find(keys.begin(), keys.end(), entry->first) != keys.end()) {
            ++entry;
            continue;
        }
        const std::shared_ptr<DisplayObject> child = entry->second.child.lock();
        entry = m_TimelineChildren.erase(entry);
        if (child && child->parent() == this)
            removeChild(child.get());
    }

    DisplayObject* previous = nullptr;
    for (size_t position = 0; position < target.placements.size(); ++position) {
        const Placement& placement = target.placements[position];
        auto entry = m_TimelineChildren.find(keys[position]);
        std::shared_ptr<DisplayObject> child = entry != m_TimelineChildren.end() ? entry->second.child.lock() : nullptr;
        // A child that was destroyed or taken out of this clip fails this test and is created anew
        // from the placement.
        if (child && child->parent() == this) {
            TimelineChild& state = entry->second;
            // Compared with the value the timeline last applied, not with the child's present one.
            // A child moved by a script therefore keeps its position until a frame brings a
            // different matrix; colour and visibility work alike.
            if (placement.matrix != state.matrix) {
                child->setMatrix(placement.matrix);
                state.matrix = placement.matrix;
            }
            if (placement.colorTransform != state.colorTransform) {
                // A placement without a colour transform must reset the one an earlier frame
                // applied.
                child->setColorTransform(placement.colorTransform.value_or(ColorTransform()));
                state.colorTransform = placement.colorTransform;
            }
            if (placement.isVisible != state.isVisible) {
                child->setVisible(placement.isVisible);
                state.isVisible = placement.isVisible;
            }
        } else {
            child = placement.create ? placement.create() : nullptr;
            if (!child) {
                // Drops the stale entry of a lost child; previous stays as it is, so the next new
                // child goes above the last one placed.
                if (entry != m_TimelineChildren.end())
                    m_TimelineChildren.erase(entry);
                continue;
            }
            if (!placement.name.empty())
                child->setName(placement.name);
            child->setMatrix(placement.matrix);
            if (placement.colorTransform)
                child->setColorTransform(*placement.colorTransform);
            child->setVisible(placement.isVisible);
            // Filters and the name are applied at creation only; later frames do not update them
            // on a kept child.
            if (!placement.filters.empty())
                child->setFilters(placement.filters);
            // A new child goes directly above the placement before it, or to the bottom when there
            // is none. With the previous one at index 2 it lands at 3, and children above it move
            // up.
            const int index = previous && previous->parent() == this ? getChildIndex(previous) + 1 : 0;
            addChildAt(child, std::min(index, numChildren()));
            m_TimelineChildren[keys[position]] =
                TimelineChild{child, placement.matrix, placement.colorTransform, placement.isVisible};
        }
        previous = child.get();
    }

    frameEntered();
    // Entering a frame overwrites the flag, so a script still pending from the frame just left is
    // dropped.
    m_IsScriptPending = static_cast<bool>(target.script);
    if (isScriptRunNow)
        runScript();
}

void MovieClip::runScript() {
    if (!m_IsScriptPending)
        return;
    // Cleared before the call, because the script may itself go to another frame, which sets the
    // flag again and runs that frame's script inside this one.
    m_IsScriptPending = false;
    if (m_CurrentFrame < 1 || m_CurrentFrame > static_cast<int>(m_Frames.size()))
        return;
    // A copy: the script may replace the timeline it belongs to.
    const FrameScript script = m_Frames[static_cast<size_t>(m_CurrentFrame - 1)].script;
    if (script)
        script(*this);
}

// ---- the frame loop ------------------------------------------------------------------------------

void MovieClip::advanceAll() {
    // Clips made while advancing (timeline children) start next frame.
    std::vector<std::weak_ptr<EventDispatcher* const>> playing;
    // Collects weak handles first, since moving a clip can create or destroy others and change the
    // list during the walk.
    for (MovieClip* clip = s_FirstClip; clip; clip = clip->m_NextClip) {
        if (clip->m_IsPlaying && clip->m_Frames.size() > 1 && !clip->m_IsFresh)
            playing.push_back(clip->weakHandle());
    }
    for (const auto& handle : playing) {
        auto* clip = static_cast<MovieClip*>(EventDispatcher::fromHandle(handle));
        // Tested again because an earlier clip's move may have destroyed or stopped this one.
        if (!clip || !clip->m_IsPlaying)
            continue;
        // The last frame wraps to the first: a clip of 3 frames goes 1, 2, 3, 1.
        const int next = clip->m_CurrentFrame >= clip->totalFrames() ? 1 : clip->m_CurrentFrame + 1;
        clip->goToFrame(next, false);
    }
}

void MovieClip::runPendingScripts() {
    std::vector<std::weak_ptr<EventDispatcher* const>> pending;
    for (MovieClip* clip = s_FirstClip; clip; clip = clip->m_NextClip) {
        if (clip->m_IsScriptPending)
            pending.push_back(clip->weakHandle());
    }
    // Handles again, as a script may destroy clips. One that became pending only during this loop
    // and is not in the list waits for the next call.
    for (const auto& handle : pending) {
        if (auto* clip = static_cast<MovieClip*>(EventDispatcher::fromHandle(handle)))
            clip->runScript();
    }
    // Every clip made up to now has shown its first frame.
    for (MovieClip* clip = s_FirstClip; clip; clip = clip->m_NextClip)
        clip->m_IsFresh = false;
}

} // namespace rt
