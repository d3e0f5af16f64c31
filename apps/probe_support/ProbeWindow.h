#pragma once

#include "rt/app/Clock.h"
#include "rt/platform/Window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace gpu2d::core {
class Gpu2D;
} // namespace gpu2d::core

namespace rt {
class NativeStage;
} // namespace rt

namespace probesupport {

// A clock that moves only a frame at a time: what a probe times ends after
// the same frames on every run, however slow the machine.
class FrameClock final : public rt::Clock {
public:
    // Reads `startMs` until the first frame; the wall time is `wallEpochMs` later.
    explicit FrameClock(double frameMs, double startMs = 0, double wallEpochMs = 0)
        : m_FrameMs(frameMs), m_Now(startMs), m_WallEpochMs(wallEpochMs) {}

    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_WallEpochMs + m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    void nextFrame() { m_Now += m_FrameMs; }

private:
    double m_FrameMs;
    double m_Now;
    double m_WallEpochMs;
};

struct ProbeWindowOptions {
    rt::WindowOptions window;
    // The native stage's clear colour; unset keeps the stage's own.
    std::optional<uint32_t> clearColour;
    // Stepped a frame before each frame that waits for the GPU context.
    std::shared_ptr<FrameClock> clock;

    // A headless window of `title` at width x height on `clock`.
    static ProbeWindowOptions headless(std::string title, int width, int height,
                                       std::shared_ptr<FrameClock> clock) {
        ProbeWindowOptions options;
        options.window.width = width;
        options.window.height = height;
        options.window.title = std::move(title);
        options.window.isHeadless = true;
        options.clock = std::move(clock);
        return options;
    }
};

// A window with its native stage, attached to the application's frames, and
// the 2D framework on it with a plain sprite root, as the engine's drawing
// code finds it (Gpu2DUtils). The framework waits up to 100 frames for its
// GPU context (a software renderer is slow to come up).
class ProbeWindow {
public:
    explicit ProbeWindow(const ProbeWindowOptions& options);
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

    // False when the window could not be made (error() says why).
    bool hasWindow() const { return m_Window != nullptr; }
    // The GPU context came up: the framework draws.
    bool isReady() const;
    // Why there is no window, else the framework's fatal error.
    std::string error() const;
    // Empty when the framework draws, else "no window: ..." or "no GPU
    // context came up: ...".
    std::string failure() const;

    const std::shared_ptr<rt::Window>& window() const { return m_Window; }
    const std::shared_ptr<rt::NativeStage>& nativeStage() const { return m_NativeStage; }
    const std::shared_ptr<gpu2d::core::Gpu2D>& gpu() const { return m_Gpu; }

    // Disposes the framework and detaches from the application. Explicit, so
    // a caller closes before or after its own objects as its order needs; a
    // window never closed stays up until the program ends.
    void close();

private:
    std::string m_WindowError;
    std::shared_ptr<rt::Window> m_Window;
    std::shared_ptr<rt::NativeStage> m_NativeStage;
    std::shared_ptr<gpu2d::core::Gpu2D> m_Gpu;
};

} // namespace probesupport
