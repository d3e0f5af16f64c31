/*
 * Measures frame rate and memory while the panel is on a stage and shows them, with the draw
 * count, in a text field over a background quad. Joining a stage starts the frame listener and
 * leaving it stops the listener. Frames add to a running time and count; once the interval has
 * passed, update() turns these into text and both restart from zero.
 */
#include "gpu2d/core/StatsDisplay.h"

#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/events/EnterFrameEvent.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/text/BitmapFont.h"
#include "gpu2d/text/HAlign.h"
#include "gpu2d/text/TextField.h"
#include "gpu2d/text/VAlign.h"
#include "gpu2d/utils/BlendMode.h"
#include "rt/lang/Num.h"

#include <fstream>
#include <unistd.h>

namespace gpu2d::core {

namespace {

// Bytes to megabytes, as the panel has always shown them.
constexpr double kMegabytesPerByte = 0.000000954;

// One decimal below 100 and none from there on, which keeps the lines short: 59.94 gives "59.9"
// and 123.4 gives "123".
std::string formatRate(double value) {
    return rt::num::toFixed(value, value < 100 ? 1 : 0);
}

} // namespace

StatsDisplay::StatsDisplay() {
    mBackground = std::make_shared<display::Quad>(50, 25, 0x0);
    mTextField = std::make_shared<text::TextField>(48, 25, "", text::BitmapFont::MINI,
                                                   text::BitmapFont::NATIVE_SIZE, 0xffffff);
    mTextField->setX(2);
    mTextField->setHAlign(text::HAlign::LEFT);
    mTextField->setVAlign(text::VAlign::TOP);

    addChild(mBackground);
    addChild(mTextField);
    setBlendMode(utils::BlendMode::NONE);

    addEventListener(events::Event::ADDED_TO_STAGE, rt::bind(this, &StatsDisplay::onAddedToStage));
    addEventListener(events::Event::REMOVED_FROM_STAGE, rt::bind(this, &StatsDisplay::onRemovedFromStage));
}

StatsDisplay::~StatsDisplay() = default;

void StatsDisplay::onAddedToStage(events::Event&) {
    addEventListener(events::Event::ENTER_FRAME, rt::bind(this, &StatsDisplay::onEnterFrame));
    // Time from an earlier stay must not count. With the total at zero, update() shows a rate of 0
    // until the first interval ends.
    mTotalTime = 0;
    mFrameCount = 0;
    update();
}

void StatsDisplay::onRemovedFromStage(events::Event&) {
    removeEventListener(events::Event::ENTER_FRAME, rt::bind(this, &StatsDisplay::onEnterFrame));
}

void StatsDisplay::onEnterFrame(events::Event& event) {
    auto* frameEvent = dynamic_cast<events::EnterFrameEvent*>(&event);
    mTotalTime += frameEvent ? frameEvent->passedTime() : event.data().toNumber();
    ++mFrameCount;
    if (mTotalTime > UPDATE_INTERVAL) {
        update();
        // update() reads both counters, so they may be reset only after it.
        mFrameCount = 0;
        mTotalTime = 0;
    }
}

void StatsDisplay::update() {
    mFps = mTotalTime > 0 ? mFrameCount / mTotalTime : 0;
    mMemory = totalMemory() * kMegabytesPerByte;
    mTextField->setText(formatText(mFps, mMemory, mDrawCount, mTotalTime > 0));
}

std::string StatsDisplay::formatText(double fps, double memory, int32_t drawCount, bool hasCountedTime) {
    return "FPS: " + formatRate(fps) + "\nMEM: " + formatRate(memory) +
           "\nDRW: " + std::to_string(hasCountedTime ? drawCount - 2 : drawCount);
}

double StatsDisplay::totalMemory() {
    std::ifstream statm("/proc/self/statm");
    double totalPages = 0;
    double residentPages = 0;
    if (!(statm >> totalPages >> residentPages))
        return 0;
    // The second field counts pages, not bytes: 2560 pages of 4096 bytes give 10485760.
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void StatsDisplay::render(RenderSupport& support, double parentAlpha) {
    // Draws what is pending first, so that the panel's quads do not join the batch filled before
    // it.
    support.finishQuadBatch();
    Sprite::render(support, parentAlpha);
}

} // namespace gpu2d::core
