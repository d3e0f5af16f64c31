/*
 * Turns elapsed time or a requested position into a frame number, then has each layer draw it and
 * emits the labels reached. Time steps and jumps both go through updateFrame, which checks the
 * range and guards against re-entry, then changeFrame, which draws, stores the frame and calls
 * emitLabels. The play-control methods mostly set the state and stop frame that the next
 * advanceTime reads. The constructor has to finish the layers, frame count and duration before the
 * first updateFrame.
 */
#include "reel/display/Movie.h"

#include "gpu2d/events/Event.h"
#include "reel/display/Layer.h"
#include "reel/display/MoviePlayer.h"
#include "reel/display/MoviePlayerNode.h"
#include "reel/mold/LayerMold.h"
#include "reel/mold/MovieMold.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "signals/Signal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace reel::display {

// ---- construction ----

std::shared_ptr<Movie> Movie::create(std::shared_ptr<mold::MovieMold> src, double frameRate,
                                     Library& library) {
    return std::make_shared<Movie>(std::move(src), frameRate, library);
}

Movie::Movie(std::shared_ptr<mold::MovieMold> src, double frameRate, Library& library)
    : m_LabelPassed(signals::Signal::create()), m_PlayTime(std::nan("")), m_Duration(std::nan("")),
      m_FrameRate(frameRate), m_Mold(std::move(src)) {
    setName(m_Mold->m_Id);
    if (m_Mold->flipbook()) {
        // A flipbook uses the first layer of its mold alone, and that layer's mold gives the frame
        // count.
        m_Layers.push_back(std::make_unique<Layer>(*this, m_Mold->m_Layers[0], library, true));
        m_NumFrames = m_Mold->m_Layers[0]->frames();
    } else {
        m_Layers.reserve(m_Mold->m_Layers.size());
        for (const auto& layer : m_Mold->m_Layers) {
            m_Layers.push_back(std::make_unique<Layer>(*this, layer, library, false));
            // The longest layer sets the movie's length.
            m_NumFrames = std::max(m_NumFrames, m_Layers.back()->numFrames());
        }
    }
    // The label table comes from the archive: it must cover every frame.
    const size_t labelCount = m_Mold->m_Labels ? m_Mold->m_Labels->size() : 0;
    // With 3 frames and 2 label entries this reports index 2 out of range 2. Passing it means
    // m_Labels is non-null whenever there are frames, which emitLabels relies on when it
    // dereferences the table.
    if (m_NumFrames > 0 && labelCount < static_cast<size_t>(m_NumFrames))
        throw rt::RangeError("Error #1125: The index " + std::to_string(m_NumFrames - 1) +
                                 " is out of range " + std::to_string(labelCount) + ".",
                             1125);
    m_Duration = m_NumFrames / m_FrameRate;
    // m_Frame is still -1 here, so frame 0 counts as a change and the layers draw it. A movie
    // without frames is refused by the range check.
    updateFrame(0, 0);
    addEventListener(gpu2d::events::Event::REMOVED_FROM_STAGE, rt::bind(this, &Movie::onRemovedFromStage));
}

Movie::~Movie() {
    if (m_PlayerData && m_PlayerData->player)
        m_PlayerData->player->unlink(*this);
}

void Movie::dispose() {
    if (m_PlayerData && m_PlayerData->player)
        m_PlayerData->player->unlink(*this);
    Sprite::dispose();
}

std::shared_ptr<signals::SignalView> Movie::labelPassed() const {
    return m_LabelPassed;
}

// ---- tint ----

void Movie::setColor(uint32_t value) {
    if (value == m_Color)
        return;
    m_Color = value;
    for (const auto& layer : m_Layers)
        layer->setColor(value);
}

// ---- play control ----

bool Movie::hasLabel(std::string_view label) const {
    return getFrameForLabel(label) >= 0;
}

Movie& Movie::loop() {
    m_State = kPlaying;
    m_StopFrame = kNoFrame;
    return *this;
}

Movie& Movie::playOnce() {
    return playTo(kLastFrame);
}

Movie& Movie::goTo(const Position& position) {
    updateFrame(extractFrame(position.value), 0);
    return *this;
}

Movie& Movie::playTo(const Position& position) {
    // An unknown label throws here, before the stop frame or the state has changed.
    stopAt(position);
    return play();
}

Movie& Movie::stopAt(const Position& position) {
    m_StopFrame = extractFrame(position.value);
    return *this;
}

Movie& Movie::play() {
    // Already standing on the stop frame means stopping at once, so playTo of the current frame
    // does not run a full loop.
    m_State = m_Frame == m_StopFrame ? kStopped : kPlaying;
    return *this;
}

Movie& Movie::stop() {
    m_State = kStopped;
    return *this;
}

Movie& Movie::playChildrenOnly() {
    m_State = kPlayingChildrenOnly;
    return *this;
}

void Movie::addedToLayer() {
    goTo(0);
    // An outer movie changes its frame before it passes the same dt to its layers; without the
    // flag that dt could move this movie off frame 0 in the step that showed it.
    m_SkipAdvanceTime = true;
}

// ---- time ----

void Movie::advanceTime(double dt) {
    if (dt < 0)
        throw rt::Error("Invalid time [dt=" + rt::Value(dt).toString() + "]");
    if (m_SkipAdvanceTime) {
        m_SkipAdvanceTime = false;
        return;
    }
    if (m_State == kStopped)
        return;
    if (m_State == kPlaying && m_NumFrames > 1) {
        m_PlayTime += dt;
        // Kept before wrapping, because the wrapped time no longer shows that a stop frame was
        // passed on the way.
        const double unwrappedPlayTime = m_PlayTime;
        if (m_PlayTime >= m_Duration)
            m_PlayTime = std::fmod(m_PlayTime, m_Duration);
        // Clamped: rounding may land one past the last frame.
        int32_t newFrame = std::clamp(rt::num::toIntClamped(m_PlayTime * m_FrameRate), 0, m_NumFrames - 1);
        if (m_StopFrame != kNoFrame) {
            // Both counts run from the current frame, going round the end if the stop frame lies
            // behind. With 10 frames at 10 per second, on frame 8 with unwrapped time 1.15, 3
            // frames have elapsed: stop frame 9 is 1 away and ends playback there, while stop
            // frame 2 is 4 away and playback wraps to frame 1.
            const int32_t framesRemaining =
                m_Frame <= m_StopFrame ? m_StopFrame - m_Frame : m_NumFrames - m_Frame + m_StopFrame;
            const int32_t framesElapsed = rt::num::toIntClamped(unwrappedPlayTime * m_FrameRate) - m_Frame;
            if (framesElapsed >= framesRemaining) {
                m_State = kStopped;
                newFrame = m_StopFrame;
            }
        }
        updateFrame(newFrame, dt);
    }
    // Runs in the children-only state and for single-frame movies too, so nested movies keep
    // moving while this one holds its frame.
    for (const auto& layer : m_Layers)
        layer->advanceTime(dt);
}

// ---- bounds ----

rt::Rectangle Movie::getBounds(const gpu2d::display::DisplayObject* targetSpace) const {
    rt::Rectangle result;
    for (const auto& layer : m_Layers)
        layer->expandBounds(targetSpace, result);
    if (result.isEmpty()) {
        const rt::Matrix matrix = getTransformationMatrix(targetSpace);
        result = rt::Rectangle(matrix.tx, matrix.ty, 0, 0);
    }
    return result;
}

// ---- frames and labels ----

int32_t Movie::extractFrame(const rt::Value& position) const {
    if (position.isString()) {
        const int32_t frame = getFrameForLabel(position.asString());
        if (frame < 0)
            throw rt::Error("No such label '" + position.asString() + "'");
        return frame;
    }
    if (position.isNumber()) {
        const double number = position.toNumber();
        // Accepts 2.0 but not 2.5; NaN fails the comparison with itself. The limits keep the cast
        // within int32_t and turn away infinities.
        if (number == std::trunc(number) && number >= -2147483648.0 && number <= 2147483647.0)
            return static_cast<int32_t>(number);
    }
    throw rt::Error("Movie position must be an int frame or String label");
}

int32_t Movie::getFrameForLabel(std::string_view label) const {
    if (!m_Mold->m_Labels)
        return -1;
    const auto& labels = *m_Mold->m_Labels;
    for (size_t frame = 0; frame < labels.size(); ++frame) {
        // A null entry is a frame without labels.
        if (!labels[frame])
            continue;
        for (const auto& each : *labels[frame])
            if (each == label)
                return static_cast<int32_t>(frame);
    }
    return -1;
}

void Movie::updateFrame(int32_t newFrame, double dt) {
    if (newFrame < 0 || newFrame >= m_NumFrames)
        throw rt::Error("Invalid frame [frame=" + std::to_string(newFrame) + " validRange=0-" +
                        std::to_string(m_NumFrames - 1) + "]");
    // Reached when a label listener calls goTo during a change. The range was checked above, so a
    // bad frame throws to that listener and a queued one is valid.
    if (m_IsUpdatingFrame) {
        m_PendingFrame = newFrame;
        return;
    }
    m_IsUpdatingFrame = true;
    m_PendingFrame = kNoFrame;
    try {
        changeFrame(newFrame, dt);
    } catch (...) {
        // A throwing label listener must not leave the guard set: the movie
        // would stay on this frame for good.
        m_IsUpdatingFrame = false;
        m_PendingFrame = kNoFrame;
        throw;
    }
    m_IsUpdatingFrame = false;
    // Runs after the guard is cleared, as a jump with dt 0; the nested call resets m_PendingFrame
    // itself.
    if (m_PendingFrame != kNoFrame)
        updateFrame(m_PendingFrame, 0);
}

// A dt of 0 marks a jump, which realigns the play time to the start of the frame and emits that
// frame's labels alone, even if the frame is unchanged. A positive dt emits the labels of the
// frames after the old one up to the new one.
void Movie::changeFrame(int32_t newFrame, double dt) {
    const bool isGoTo = dt <= 0;
    const bool wraps = dt >= m_Duration || newFrame < m_Frame;
    const int32_t oldFrame = m_Frame;
    if (newFrame != oldFrame) {
        if (wraps)
            for (const auto& layer : m_Layers)
                layer->movieLooped();
        for (const auto& layer : m_Layers)
            layer->drawFrame(newFrame);
    }
    int32_t start = 0;
    int32_t count = 0;
    if (isGoTo) {
        m_PlayTime = newFrame / m_FrameRate;
        start = newFrame;
        count = 1;
    } else {
        start = oldFrame + 1 < m_NumFrames ? oldFrame + 1 : 0;
        // Going from frame 8 to 1 of 10 gives start 9 and count 1 - 8 + 10 = 3, so frames 9, 0 and
        // 1 are emitted.
        count = newFrame - oldFrame + (wraps ? m_NumFrames : 0);
    }
    // Stored before emitting, so listeners that read frame() see the new one.
    m_Frame = newFrame;
    emitLabels(start, count);
}

void Movie::emitLabels(int32_t start, int32_t count) {
    const auto& labels = *m_Mold->m_Labels;
    int32_t frame = start;
    for (int32_t emitted = 0; emitted < count; ++emitted) {
        // Once a listener has queued a jump, the remaining labels of this change are dropped.
        if (m_PendingFrame != kNoFrame)
            return;
        if (const auto& frameLabels = labels[static_cast<size_t>(frame)]) {
            for (const std::string& label : *frameLabels) {
                m_LabelPassed->emit(rt::Value(label));
                if (m_PendingFrame != kNoFrame)
                    return;
            }
        }
        if (++frame == m_NumFrames)
            frame = 0;
    }
}

void Movie::onRemovedFromStage(gpu2d::events::Event&) {
    // Lets a juggler listening for this event drop the movie once it leaves the stage.
    dispatchEventWith(gpu2d::events::Event::REMOVE_FROM_JUGGLER);
}

} // namespace reel::display
