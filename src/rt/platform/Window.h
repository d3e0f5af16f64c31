#pragma once

#include "rt/app/ScopedHook.h"
#include "rt/gpu/Stage3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

struct SDL_Window;

namespace rt {

class Application;
class BitmapData;
class Config;
class NativeStage;

struct WindowOptions {
    int width = 1024;
    int height = 768;
    std::string title = "Vexmoor";
    // SDL's offscreen video driver (EGL, Mesa's software renderer where there
    // is no GPU): the same code path without a visible window.
    bool isHeadless = false;
};

// The window and its OpenGL ES 3 context (SDL2 over EGL). Move-free, owned by
// a shared_ptr: GPU contexts made by contextFactory() keep it alive.
//
// Frame flow: the 2D framework's Context3D::present draws the back buffer
// into the window; the render hook installed by attach() then shows the
// frame (buffer swap), after any layer drawn on top.
class Window : public std::enable_shared_from_this<Window> {
public:
    // The user cannot shrink the window below this many points a side: a GPU
    // back buffer is at least 32 pixels a side.
    static constexpr int kMinimumSide = 32;

    struct CreateResult {
        std::shared_ptr<Window> window;
        std::string error; // empty on success
    };

    // "windowWidth", "windowHeight" and "headless".
    static WindowOptions optionsFromConfig(const Config& config);
    // Fails (with the reason) when SDL or an OpenGL ES 3 context cannot be had.
    [[nodiscard]] static CreateResult create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool isHeadless() const { return m_IsHeadless; }
    // Size of the window's frame in pixels.
    int frameWidth() const { return m_FrameWidth; }
    int frameHeight() const { return m_FrameHeight; }
    // The smallest size the window can be given, in window points (width, height).
    std::pair<int, int> minimumSize() const;
    // GL_RENDERER and GL_VERSION of the context.
    const std::string& rendererName() const { return m_RendererName; }

    // Makes GLContext3D objects on this window (any profile, any render mode).
    Stage3D::ContextFactory contextFactory();
    // Makes the window's GL context current on this thread.
    void makeCurrent();

    // Pumps SDL events into the stage (resize, mouse, touch, keys). False
    // once the user asked to close the window. Once attached, losing the
    // focus or being minimised makes the application inactive
    // ("deactivate"); both back make it active again ("activate").
    bool pumpEvents(NativeStage* stage);
    // A window event of SDL's (focus, minimised, restored) applied to the
    // attached application's activity.
    void noteWindowState(uint8_t windowEvent);
    // Installs a pump hook (pumpEvents; a close request asks the
    // application to exit) and a late render hook (showFrame). Removed by
    // detach or the destructor.
    void attach(Application& application, std::shared_ptr<NativeStage> stage);
    void detach();

    // ---- input as the user gives it ----
    // Each posts an event on SDL's queue, taken by the next pumpEvents the
    // way a real mouse or keyboard's is; positions in window points.
    void postMouseMotion(int x, int y);
    void postMouseButton(bool isDown, int x, int y);
    void postMouseWheel(int steps);
    // A key by SDL's name ("Escape", "F11", "Return", "A"); false for a name SDL does not know.
    [[nodiscard]] bool postKey(const std::string& name, bool isDown);
    // Resizes the window as the user's drag would (the size change then
    // arrives as SDL's window event).
    void setWindowSize(int width, int height);
    // The window's size in points (what input positions count in).
    std::pair<int, int> windowSize() const;

    // A GPU context drew a frame into the window (Context3D::present).
    void notePresented() { m_HasPresentedFrame = true; }
    bool hasPresentedFrame() const { return m_HasPresentedFrame; }
    // Shows the frame if one was presented since the last call.
    void showFrame();
    // Reads the window's current frame (what showFrame shows next), top row
    // first, into a bitmap of the frame's size.
    std::shared_ptr<BitmapData> readFrame();

private:
    Window() = default;
    void renewHeadlessSurface(int width, int height);

    SDL_Window* m_Window = nullptr;
    void* m_GLContext = nullptr;
    bool m_IsHeadless = false;
    bool m_HasPresentedFrame = false;
    bool m_HasFocus = true;
    bool m_IsMinimized = false;
    int m_FrameWidth = 0;
    int m_FrameHeight = 0;
    std::string m_RendererName;
    Application* m_Application = nullptr;
    std::weak_ptr<NativeStage> m_Stage;
    ScopedHook m_PumpHook;
    ScopedHook m_RenderHook;
    // The pointer as the posted events left it (motion carries the button state).
    // The headless drawing surface's size (it does not follow the window by itself).
    int m_SurfaceWidth = 0;
    int m_SurfaceHeight = 0;
    bool m_IsPostedButtonDown = false;
    int m_PostedX = 0;
    int m_PostedY = 0;
    // SDL's id of the primary touch point's finger; -1 while none is down.
    int64_t m_PrimaryFinger = -1;
};

} // namespace rt
