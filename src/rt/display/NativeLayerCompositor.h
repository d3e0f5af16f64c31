#pragma once

#include "rt/app/ScopedHook.h"

#include <cstdint>
#include <memory>

namespace rt {

class Application;
class NativeStage;
class Window;

// Draws the native stage's picture over the GPU frame in the window.
//
// Each frame, after the GPU layer has presented (a render hook ordered
// before the window shows the frame): the stage redraws what changed, that
// area alone goes to the texture (one upload), and the texture is drawn over
// the window's frame with premultiplied alpha. In a frame whose GPU layer
// presented nothing the window's frame is first cleared to the stage colour,
// so the picture sits on the stage colour where no GPU layer drew.
//
// The layer is mostly empty, so it is drawn in tiles: a tile whose pixels
// are all clear is not drawn, one whose pixels are all opaque is drawn
// without blending, and only the rest is blended. A tile is looked at again
// only when the stage redrew part of it.
//
// Headless runs with the "screenshotPath" setting and a "frameLimit" write
// the window's frame as PNG when the last frame is composited.
class NativeLayerCompositor {
public:
    NativeLayerCompositor(std::shared_ptr<Window> window, std::shared_ptr<NativeStage> stage);
    ~NativeLayerCompositor();
    NativeLayerCompositor(const NativeLayerCompositor&) = delete;
    NativeLayerCompositor& operator=(const NativeLayerCompositor&) = delete;

    // Hooks the frame loop (composite before the window shows the frame);
    // undone by detach or the destructor.
    void attach(Application& application);
    void detach();

    // Clears the window's frame to the stage colour.
    void clearFrame();
    // Renders, uploads and draws one frame's picture.
    void composite();
    // With "screenshotPath": writes the last composited frame, for a run
    // that ends before its frame limit (once per compositor). Headless it is
    // written now; a window's frame is gone once shown, so there the next
    // composited frame is written (see isScreenshotPending).
    void writeScreenshot();
    // A window's screenshot waits for a frame to be composited.
    bool isScreenshotPending() const { return m_IsScreenshotPending; }

    // Waits until the GPU has drawn everything asked of it (benchmarks).
    void waitForGpu();

    // Pixels uploaded by the last composite() (0: nothing changed).
    int64_t lastUploadPixels() const { return m_LastUploadPixels; }
    int64_t uploadCount() const { return m_UploadCount; }
    // Pixels the last composite() drew: blended, and opaque without blending.
    int64_t lastBlendedPixels() const { return m_LastBlendedPixels; }
    int64_t lastOpaquePixels() const { return m_LastOpaquePixels; }

    // The side of the square tiles the layer is drawn in.
    static constexpr int kTileSize = 64;

private:
    struct GL;
    struct Tiles;

    void writeScreenshotIfDue();
    void writeScreenshotNow();

    std::shared_ptr<Window> m_Window;
    std::weak_ptr<NativeStage> m_Stage;
    std::unique_ptr<GL> m_GL;
    std::unique_ptr<Tiles> m_Tiles;
    Application* m_Application = nullptr;
    ScopedHook m_RenderHook;
    int64_t m_LastUploadPixels = 0;
    int64_t m_UploadCount = 0;
    int64_t m_LastBlendedPixels = 0;
    int64_t m_LastOpaquePixels = 0;
    bool m_IsScreenshotWritten = false;
    bool m_IsScreenshotPending = false;
};

} // namespace rt
