#pragma once

#include "gpu2d/animation/IAnimatable.h"
#include "gpu2d/display/Sprite.h"
#include "reel/Forward.h"
#include "rt/lang/Value.h"
#include "signals/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::events {
class Event;
}

namespace reel::display {

class Layer;
class Library;
struct MoviePlayerNode;

// A timeline animation of a library, shown as a sprite and driven by
// advanceTime (a juggler, a MoviePlayer or the layer of an outer movie). It
// plays, stops, loops, jumps to frames or labels and plays up to a stop
// frame, emitting every label it passes on labelPassed.
//
// Every display object the movie can show is made when it is built and stays
// its child; playback only switches visibility and placement.
//
// A labelPassed listener may call any operation: a goTo waits until the
// labels of the current change are out (the last one wins), state changes
// take effect at once. A listener that throws leaves the movie usable: the
// error reaches the caller of the operation that changed the frame.
class Movie : public gpu2d::display::Sprite, public gpu2d::animation::IAnimatable {
public:
    static constexpr int32_t kNoFrame = -1;
    static constexpr int32_t kStopped = 0;
    static constexpr int32_t kPlayingChildrenOnly = 1;
    static constexpr int32_t kPlaying = 2;
    static constexpr std::string_view kFirstFrame = "reel.movie.FIRST_FRAME";
    static constexpr std::string_view kLastFrame = "reel.movie.LAST_FRAME";

    // A frame number or a label. Anything else (a fraction, null, an object)
    // is refused when used.
    struct Position {
        Position(int32_t frame) : value(frame) {}
        Position(double number) : value(number) {}
        Position(const char* label) : value(label) {}
        Position(std::string_view label) : value(label) {}
        Position(const std::string& label) : value(label) {}
        Position(std::nullptr_t) : value(nullptr) {}
        Position(rt::Value any) : value(std::move(any)) {}
        rt::Value value;
    };

    // Throws what the library throws for a missing symbol, rt::RangeError for
    // a layer without keyframes or labels that do not cover the frames, and
    // the frame error for a movie without frames.
    static std::shared_ptr<Movie> create(std::shared_ptr<mold::MovieMold> src, double frameRate,
                                         Library& library);
    Movie(std::shared_ptr<mold::MovieMold> src, double frameRate, Library& library);
    ~Movie() override;

    // Leaves its player's list, then disposes the children.
    void dispose() override;

    // Emits each label passed (a string).
    std::shared_ptr<signals::SignalView> labelPassed() const;

    int32_t frame() const { return m_Frame; }
    int32_t numFrames() const { return m_NumFrames; }
    bool isPlaying() const { return m_State == kPlaying; }
    int32_t state() const { return m_State; }
    int32_t stopFrame() const { return m_StopFrame; }
    double playTime() const { return m_PlayTime; }
    // 0xRRGGBB; 0xFFFFFF shows the images untinted.
    uint32_t color() const { return m_Color; }
    // Tints every layer's symbols, nested movies' images included.
    void setColor(uint32_t value);

    bool hasLabel(std::string_view label) const;

    Movie& loop();
    Movie& playOnce();
    // Throws rt::Error "Invalid frame [...]", "No such label '<label>'" or
    // "Movie position must be an int frame or String label".
    Movie& goTo(const Position& position);
    Movie& playTo(const Position& position);
    // Stores the frame without a range check; -1 clears the stop frame.
    Movie& stopAt(const Position& position);
    Movie& play();
    Movie& stop();
    Movie& playChildrenOnly();

    // Throws rt::Error "Invalid time [dt=<dt>]" for a negative dt.
    void advanceTime(double dt) override;
    // From the symbols the layers show (hidden ones included); a movie
    // showing nothing gives a zero-size rectangle at its origin.
    rt::Rectangle getBounds(const gpu2d::display::DisplayObject* targetSpace) const override;

    // A layer has just swapped this movie in: restart at frame 0 and skip the
    // next time step.
    void addedToLayer();

    // The node of the MoviePlayer that lists this movie (see MoviePlayer).
    const std::shared_ptr<MoviePlayerNode>& playerData() const { return m_PlayerData; }
    void setPlayerData(std::shared_ptr<MoviePlayerNode> node) { m_PlayerData = std::move(node); }

protected:
    int32_t extractFrame(const rt::Value& position) const;
    // The lowest frame having the label; -1 when none has it.
    int32_t getFrameForLabel(std::string_view label) const;
    // Throws rt::Error "Invalid frame [frame=<n> validRange=0-<last>]" before
    // changing anything.
    void updateFrame(int32_t newFrame, double dt);

private:
    void changeFrame(int32_t newFrame, double dt);
    void emitLabels(int32_t start, int32_t count);
    void onRemovedFromStage(gpu2d::events::Event& event);

    std::shared_ptr<signals::Signal> m_LabelPassed;
    bool m_IsUpdatingFrame = false;
    int32_t m_PendingFrame = kNoFrame;
    int32_t m_Frame = kNoFrame;
    int32_t m_StopFrame = kNoFrame;
    int32_t m_State = kPlaying;
    double m_PlayTime;
    // Seconds.
    double m_Duration;
    std::vector<std::unique_ptr<Layer>> m_Layers;
    int32_t m_NumFrames = 0;
    double m_FrameRate;
    // Holds the labels, one list per frame.
    std::shared_ptr<mold::MovieMold> m_Mold;
    bool m_SkipAdvanceTime = false;
    std::shared_ptr<MoviePlayerNode> m_PlayerData;
    uint32_t m_Color = 0xFFFFFF;
};

} // namespace reel::display
