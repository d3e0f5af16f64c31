#pragma once

#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gpu2d::text {
class TextField;
}

namespace gpu2d::core {

// A small panel of frames per second, memory in use and draw calls per
// frame, drawn in the built-in bitmap font. It counts only while on a stage;
// the framework object writes the draw count after every render.
class StatsDisplay : public display::Sprite {
public:
    // Seconds between text updates.
    static constexpr double UPDATE_INTERVAL = 0.5;

    // Needs a current framework instance (the "mini" font is registered per context).
    StatsDisplay();
    ~StatsDisplay() override;

    // Draws in batches of its own.
    void render(RenderSupport& support, double parentAlpha) override;
    // Recomputes the rates and the text.
    void update();

    int32_t drawCount() const { return mDrawCount; }
    void setDrawCount(int32_t value) { mDrawCount = value; }
    double fps() const { return mFps; }
    void setFps(double value) { mFps = value; }
    // Megabytes.
    double memory() const { return mMemory; }
    void setMemory(double value) { mMemory = value; }
    const std::shared_ptr<text::TextField>& textField() const { return mTextField; }

    // The panel's three lines. The 2 draw calls of the panel itself are
    // left out once time has been counted.
    static std::string formatText(double fps, double memory, int32_t drawCount, bool hasCountedTime);
    // Memory the process uses, in bytes (its resident set).
    static double totalMemory();

private:
    void onAddedToStage(events::Event& event);
    void onRemovedFromStage(events::Event& event);
    void onEnterFrame(events::Event& event);

    std::shared_ptr<display::Quad> mBackground;
    std::shared_ptr<text::TextField> mTextField;
    int32_t mFrameCount = 0;
    double mTotalTime = 0;
    double mFps = 0;
    double mMemory = 0;
    int32_t mDrawCount = 0;
};

} // namespace gpu2d::core
