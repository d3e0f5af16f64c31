#pragma once

#include "rt/audio/SoundTransform.h"
#include "rt/display/Sprite.h"
#include "rt/geom/ColorTransform.h"
#include "rt/geom/Matrix.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class BitmapFilter;
class Value;

// A frame label of a timeline.
struct FrameLabel {
    std::string name;
    int frame = 1;
    friend bool operator==(const FrameLabel&, const FrameLabel&) = default;
};

// The runtime's movie clip: a sprite with a timeline. Frames are data: each
// frame lists the children the timeline places (bottom first), its labels
// and an optional frame script.
//
// A placement with the same key on consecutive frames is the same child: it
// stays and takes the placement's matrix, colour transform and visibility
// when they differ from the previous frame's (so code may move a static
// child). A key missing from the next frame removes its child; a new key
// creates a fresh child. Children added by code stay above the timeline's.
//
// Frames count from 1. A frame's script runs once each time the playhead
// enters that frame: at once for gotoAndStop/gotoAndPlay, and after
// "enterFrame" for frames reached by playing or for the first frame of a
// new clip. A new clip shows its first frame for one whole frame before it
// plays on. Going to the frame the clip is on does nothing. Frame numbers
// beyond the ends go to the first or last frame; an unknown label throws
// ArgumentError 2109. A clip plays from its creation until stopped;
// playing clips advance one frame per frame, on the display list or not.
class MovieClip : public Sprite {
public:
    using FrameScript = std::function<void(MovieClip& clip)>;

    struct Placement {
        // Identity across frames; empty uses the name, then the position in the frame.
        std::string key;
        // The child's instance name; empty keeps the default "instanceN".
        std::string name;
        std::function<std::shared_ptr<DisplayObject>()> create;
        Matrix matrix;
        std::optional<ColorTransform> colorTransform;
        bool isVisible = true;
        std::vector<std::shared_ptr<BitmapFilter>> filters;
    };

    struct Frame {
        std::vector<Placement> placements;
        std::vector<std::string> labels;
        FrameScript script;
    };

    static std::shared_ptr<MovieClip> create();
    static std::shared_ptr<MovieClip> create(std::vector<Frame> frames);
    MovieClip();
    ~MovieClip() override;

    // ---- building ---------------------------------------------------------------------------
    // Replaces the timeline and shows its first frame (whose script runs after
    // the next "enterFrame").
    void setFrames(std::vector<Frame> frames);
    // Appends a frame; gives its number.
    int addFrame(Frame frame);
    // The runtime's addFrameScript: frameIndex counts from 0; a null script removes it.
    void addFrameScript(int frameIndex, FrameScript script);
    void addFrameLabel(int frame, std::string name);

    // ---- the playhead ---------------------------------------------------------------------------
    int currentFrame() const { return m_CurrentFrame; }
    int totalFrames() const { return std::max<int>(1, static_cast<int>(m_Frames.size())); }
    int framesLoaded() const { return totalFrames(); }
    // The label of the current frame or of the nearest labelled frame before
    // it; empty when none.
    std::string currentLabel() const;
    // The label on the current frame only; empty when none.
    std::string currentFrameLabel() const;
    // Every label of the timeline, in frame order.
    std::vector<FrameLabel> currentLabels() const;
    bool hasLabel(std::string_view label) const;
    bool isPlaying() const { return m_IsPlaying; }
    void play() { m_IsPlaying = true; }
    void stop() { m_IsPlaying = false; }
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(const char* label) { gotoAndPlay(std::string_view(label)); }
    void gotoAndStop(const char* label) { gotoAndStop(std::string_view(label)); }
    // A number, or text naming a label (or, when no label has that name, a frame number).
    void gotoAndPlay(const Value& frame);
    void gotoAndStop(const Value& frame);
    void nextFrame();
    void prevFrame();
    bool enabled() const { return m_IsEnabled; }
    void setEnabled(bool isEnabled) { m_IsEnabled = isEnabled; }

    // ---- sound ----------------------------------------------------------------------------------
    // Kept for the code that sets it; timelines carry no sound here, so it changes nothing.
    SoundTransform soundTransform() const { return m_SoundTransform; }
    void setSoundTransform(const SoundTransform& transform) { m_SoundTransform = transform; }

    std::string qualifiedClassName() const override;

    // ---- the frame loop ---------------------------------------------------------------------------
    // Moves every playing clip one frame on (scripts wait for runPendingScripts).
    static void advanceAll();
    // Runs the scripts of frames entered by advanceAll or by creation.
    static void runPendingScripts();

protected:
    // The playhead entered a frame and its children are in place; the
    // frame's script has not run yet.
    virtual void frameEntered() {}

private:
    struct TimelineChild {
        std::weak_ptr<DisplayObject> child;
        Matrix matrix;
        std::optional<ColorTransform> colorTransform;
        bool isVisible = true;
    };

    void goToFrame(int frame, bool isScriptRunNow);
    int frameOfLabel(std::string_view label) const;
    int frameOfValue(const Value& frame) const;
    void runScript();

    std::vector<Frame> m_Frames;
    int m_CurrentFrame = 1;
    bool m_IsPlaying = true;
    bool m_IsEnabled = true;
    SoundTransform m_SoundTransform;
    bool m_IsScriptPending = false;
    // Made (or given frames) since the last frame loop: does not advance yet.
    bool m_IsFresh = true;
    std::map<std::string, TimelineChild, std::less<>> m_TimelineChildren;

    // Every living clip, for the frame loop.
    MovieClip* m_PreviousClip = nullptr;
    MovieClip* m_NextClip = nullptr;
};

} // namespace rt
