#pragma once

#include "gpu2d/Forward.h"
#include "gpu2d/animation/IAnimatable.h"
#include "reel/Forward.h"
#include "rt/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace reel::display {

class Library;
class Movie;

// One timeline layer of a movie: owns the display objects of its keyframes
// (children of the movie), shows the one in force and places it, tweening
// between keyframes with their ease.
class Layer final : public gpu2d::animation::IAnimatable {
public:
    // Throws rt::RangeError for a layer without keyframes.
    Layer(Movie& movie, std::shared_ptr<mold::LayerMold> src, Library& library, bool flipbook);
    ~Layer() override;

    // The movie wrapped or jumped back: the cursor starts again at the first keyframe.
    void movieLooped();
    // Advances the shown object when it is animated (a nested movie).
    void advanceTime(double dt) override;
    void drawFrame(int32_t frame);
    void setColor(uint32_t color);
    // Widens result by the shown symbol's bounds in targetSpace.
    rt::Rectangle& expandBounds(const gpu2d::display::DisplayObject* targetSpace,
                                rt::Rectangle& result) const;

    // A movie gets the colour (reaching its layers), a quad its vertex
    // colour, another container each child from the last.
    static void colorDisplay(gpu2d::display::DisplayObject& display, uint32_t color);

    const gpu2d::display::DisplayObjectPtr& currentDisplay() const { return m_CurrentDisplay; }
    int32_t numFrames() const { return m_NumFrames; }

private:
    std::shared_ptr<mold::LayerMold> m_Mold;
    int32_t m_NumFrames = 0;
    // One per keyframe (consecutive keyframes of one symbol share); empty for
    // a layer that never shows a symbol.
    std::vector<gpu2d::display::DisplayObjectPtr> m_Displays;
    gpu2d::display::DisplayObjectPtr m_CurrentDisplay;
    Movie& m_Movie;
    int32_t m_KeyframeIdx = 0;
    bool m_NeedsKeyframeUpdate = false;
    std::string m_Name;
    uint32_t m_Color = 0xFFFFFF;
};

} // namespace reel::display
