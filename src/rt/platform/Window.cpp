/*
 * Owns the SDL window and its OpenGL ES context, feeds SDL's input to the stage and puts presented
 * frames on the screen. create builds the window; attach then hooks it into an application, so
 * that the pump hook runs pumpEvents and a late render hook runs showFrame. The post functions
 * push made-up input into SDL's queue, where pumpEvents meets it like real input. Window size and
 * frame size are kept apart: mouse positions come in window points and are scaled to the frame
 * pixels that the stage and readFrame use.
 */
#include "rt/platform/Window.h"

#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/app/Config.h"
#include "rt/gpu/GLContext3D.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/app/Log.h"
#include "rt/platform/Mouse.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/Multitouch.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/SdlDrivers.h"
#include "rt/events/TouchEvent.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace rt {

namespace {

// The runtime's key codes (Windows virtual keys) for SDL's keys.
uint32_t runtimeKeyCode(SDL_Keycode key) {
    // SDL's letter keys have the values of the lower-case characters, the runtime's those of the
    // upper-case ones: SDLK_c gives 'A' + 2 = 67.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<uint32_t>('0' + (key - SDLK_0));
    // F1 is 112, so F5 gives 112 + 4 = 116.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<uint32_t>(112 + (key - SDLK_F1));
    // SDL numbers the keypad from 1 to 9 and puts 0 after the 9, so this range cannot cover 0,
    // which has its own case below. Keypad 5 gives 97 + 4 = 101.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<uint32_t>(97 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0:
        return 96;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    // Both Enter keys share one code, as the left and right Shift, Ctrl and Alt keys do below. A
    // listener can tell them apart only by keyLocation, here 0 for the main key and 3 for the
    // number pad.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 17;
    case SDLK_LALT:
    case SDLK_RALT:
        return 18;
    case SDLK_PAUSE:
        return 19;
    case SDLK_CAPSLOCK:
        return 20;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_SPACE:
        return 32;
    case SDLK_PAGEUP:
        return 33;
    case SDLK_PAGEDOWN:
        return 34;
    case SDLK_END:
        return 35;
    case SDLK_HOME:
        return 36;
    case SDLK_LEFT:
        return 37;
    case SDLK_UP:
        return 38;
    case SDLK_RIGHT:
        return 39;
    case SDLK_DOWN:
        return 40;
    case SDLK_INSERT:
        return 45;
    case SDLK_DELETE:
        return 46;
    case SDLK_KP_MULTIPLY:
        return 106;
    case SDLK_KP_PLUS:
        return 107;
    case SDLK_KP_MINUS:
        return 109;
    case SDLK_KP_PERIOD:
        return 110;
    case SDLK_KP_DIVIDE:
        return 111;
    case SDLK_SEMICOLON:
        return 186;
    case SDLK_EQUALS:
        return 187;
    case SDLK_COMMA:
        return 188;
    case SDLK_MINUS:
        return 189;
    case SDLK_PERIOD:
        return 190;
    case SDLK_SLASH:
        return 191;
    case SDLK_BACKQUOTE:
        return 192;
    case SDLK_LEFTBRACKET:
        return 219;
    case SDLK_BACKSLASH:
        return 220;
    case SDLK_RIGHTBRACKET:
        return 221;
    case SDLK_QUOTE:
        return 222;
    // The Back key of Android devices.
    case SDLK_AC_BACK:
        return 16777238;
    // A key without a runtime code is still injected by pumpEvents, with 0 as its code.
    default:
        return 0;
    }
}

// 0 standard, 1 left, 2 right, 3 number pad.
uint32_t keyLocation(SDL_Keycode key) {
    switch (key) {
    case SDLK_LSHIFT:
    case SDLK_LCTRL:
    case SDLK_LALT:
        return 1;
    case SDLK_RSHIFT:
    case SDLK_RCTRL:
    case SDLK_RALT:
        return 2;
    default:
        return (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD) ? 3 : 0;
    }
}

// Works from the key alone, not from typed text. Shift changes letters only, so Shift+A gives 65
// and A alone 97, while Shift+1 gives 49 just as 1 does.
uint32_t characterCode(SDL_Keycode key, bool isShifted) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint32_t>(isShifted ? 'A' + (key - SDLK_a) : key);
    // The keypad's Enter must be named here, because its SDL value is built from a scancode and is
    // not 13.
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
        return 13;
    if (key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_ESCAPE || (key >= 32 && key < 127))
        return static_cast<uint32_t>(key);
    // Arrows, function keys and the keypad's digits end here: their SDL values carry the scancode
    // bit and lie far above 126.
    return 0;
}

// Marks every shared library loaded so far (the GL and EGL drivers among
// them) as never to be unloaded. Closing the last window quits SDL's video,
// which unloads the driver; its one-time allocations would then look leaked
// to the leak checker at exit, because the globals that held them are gone.
void keepLoadedLibraries() {
    // The names are gathered first and opened after the walk, so that dlopen does not run while
    // the loader's list is being walked.
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The main program is listed with an empty name and is skipped.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            // Any other result would end the walk at this library.
            return 0;
        },
        &paths);
    for (const std::string& path : paths)
        // RTLD_NOLOAD only finds the library already loaded; the handle is
        // kept on purpose (closing it would undo nothing with RTLD_NODELETE).
        dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

WindowOptions Window::optionsFromConfig(const Config& config) {
    WindowOptions options;
    // Out-of-range sizes are moved to the nearest limit: a width of 0 becomes 32, one of 10000
    // becomes 8192.
    options.width = std::clamp(config.getInt("windowWidth"), 32, 8192);
    options.height = std::clamp(config.getInt("windowHeight"), 32, 8192);
    options.isHeadless = config.getBool("headless");
    return options;
}

Window::CreateResult Window::create(const WindowOptions& options) {
    // Headless also means silent: the sound started later plays into SDL's dummy driver.
    chooseSdlDrivers(options.isHeadless);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return {nullptr, std::string("Window: SDL video does not start: ") + SDL_GetError()};

    // Made only after SDL's video has started, because the destructor quits that subsystem without
    // asking. From here on an early return drops the object, and the destructor undoes what was
    // done so far. The error text is built before that happens, so it still holds SDL's message
    // for the step that failed.
    std::shared_ptr<Window> window(new Window());
    window->m_IsHeadless = options.isHeadless;
    // Without a display SDL falls back to a driver that shows nothing; a
    // window nobody can see is no window, unless that driver was asked for.
    if (!options.isHeadless) {
        // SDL may have no current driver and return null, which must not reach the string's
        // constructor. With SDL_VIDEODRIVER unset, a "dummy" driver is refused below; with it set
        // to "dummy", the same driver is accepted.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
            return {nullptr, "Window: SDL video does not start: no X11 or Wayland display, only SDL's " + driver +
                                 " driver"};
    }
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Drawing goes to framebuffer objects; the window needs no depth of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const Uint32 flags = SDL_WINDOW_OPENGL |
                         (options.isHeadless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    window->m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!window->m_Window)
        return {nullptr, std::string("Window: SDL cannot make a window: ") + SDL_GetError()};
    SDL_SetWindowMinimumSize(window->m_Window, kMinimumSide, kMinimumSide);
    window->m_GLContext = SDL_GL_CreateContext(window->m_Window);
    // Runs after the attempt to make a context, when the GL and EGL drivers are loaded, and before
    // the failure check, so that a window given up at this point is covered too.
    keepLoadedLibraries();
    if (!window->m_GLContext)
        return {nullptr, std::string("Window: no OpenGL ES 3 context: ") + SDL_GetError()};
    SDL_GL_MakeCurrent(window->m_Window, window->m_GLContext);
    // The attributes above are only a request, so the context itself is asked. One older than ES 3
    // does not know this query and leaves the 0 in place, which then fails the test.
    GLint majorVersion = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &majorVersion);
    if (majorVersion < 3)
        return {nullptr, "Window: the GL context is older than OpenGL ES 3"};
    // The application paces frames itself.
    SDL_GL_SetSwapInterval(0);
    SDL_GL_GetDrawableSize(window->m_Window, &window->m_FrameWidth, &window->m_FrameHeight);
    // The surface size records what the drawing surface was made with, for renewHeadlessSurface to
    // compare against. The frame size is read anew at each size event.
    window->m_SurfaceWidth = window->m_FrameWidth;
    window->m_SurfaceHeight = window->m_FrameHeight;
    // glGetString returns null on an error, hence the "?" in its place.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    window->m_RendererName = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    Log::info("Window", std::string(SDL_GetCurrentVideoDriver()) + " video, " + window->m_RendererName);
    return {window, {}};
}

// detach comes first, because the hooks and the stage's display handler hold a plain `this`. The
// context is deleted before the window it draws to. Both handles can be null when create failed
// half-way.
Window::~Window() {
    detach();
    if (m_GLContext)
        SDL_GL_DeleteContext(m_GLContext);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    // Every successful SDL_InitSubSystem is paired here, also for a window
    // that failed half-way (create returns it to this destructor).
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::pair<int, int> Window::minimumSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowMinimumSize(m_Window, &width, &height);
    return {width, height};
}

// Does nothing when the context is current already, so it is cheap to call before GL work. It is
// needed when another context was made current on this thread in between.
void Window::makeCurrent() {
    if (m_Window && m_GLContext && SDL_GL_GetCurrentContext() != m_GLContext)
        SDL_GL_MakeCurrent(m_Window, m_GLContext);
}

// The factory holds the window weakly: whoever stores it does not keep the window alive, and once
// the window is gone it returns null. weak_from_this needs a window owned by a shared_ptr, which
// is how create makes it.
Stage3D::ContextFactory Window::contextFactory() {
    std::weak_ptr<Window> weakWindow = weak_from_this();
    return [weakWindow](std::string_view, std::string_view profile) -> std::shared_ptr<Context3D> {
        auto window = weakWindow.lock();
        if (!window)
            return nullptr;
        window->makeCurrent();
        GLContext3D::Options options;
        options.profile = std::string(profile);
        return GLContext3D::create(window, options);
    };
}

// ---- input ----------------------------------------------------------------------------------

bool Window::pumpEvents(NativeStage* stage) {
    // A quit only clears this flag; the loop goes on until the queue is empty, so events behind
    // the quit are still handled.
    bool isOpen = true;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_Window, &windowWidth, &windowHeight);
    // Input arrives in window points; the stage counts frame pixels.
    const double scaleX = windowWidth > 0 ? static_cast<double>(m_FrameWidth) / windowWidth : 1.0;
    // With a frame 1600 pixels wide in a window of 800 points the factor is 2.0, and a click at x
    // = 100 reaches the stage at 200. A side of 0 gives 1.0 instead of a division by zero.
    const double scaleY = windowHeight > 0 ? static_cast<double>(m_FrameHeight) / windowHeight : 1.0;
    // Applied once per call, so a change of Mouse's hidden state shows at the next pump.
    SDL_ShowCursor(Mouse::isHidden() ? SDL_DISABLE : SDL_ENABLE);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // This is SDL's modifier state at the time of handling, not one stored in the event.
        // SDL_PushEvent does not update it, so a Shift key sent by postKey does not make later
        // events count as shifted.
        const SDL_Keymod modifiers = SDL_GetModState();
        const bool isCtrl = (modifiers & KMOD_CTRL) != 0;
        const bool isAlt = (modifiers & KMOD_ALT) != 0;
        const bool isShift = (modifiers & KMOD_SHIFT) != 0;
        switch (event.type) {
        case SDL_QUIT:
            isOpen = false;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this event for sizes set by code as well as by the user;
            // SDL_WINDOWEVENT_RESIZED would miss those set through setWindowSize.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Has to come before the drawable size is read, because it may replace m_Window,
                // and the size must be that of the window drawn to from now on.
                if (m_IsHeadless)
                    renewHeadlessSurface(event.window.data1, event.window.data2);
                SDL_GL_GetDrawableSize(m_Window, &m_FrameWidth, &m_FrameHeight);
                if (stage)
                    stage->resize(m_FrameWidth, m_FrameHeight);
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE && stage) {
                stage->injectMouseLeave();
            } else {
                // A leave event without a stage also lands here and is ignored there.
                noteWindowState(event.window.event);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons are dropped; the stage hears of the left one only.
            if (stage && event.button.button == SDL_BUTTON_LEFT)
                stage->injectMouse(event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::kMouseDown
                                                                     : MouseEvent::kMouseUp,
                                   event.button.x * scaleX, event.button.y * scaleY, isCtrl, isAlt, isShift);
            break;
        case SDL_MOUSEMOTION:
            if (stage)
                stage->injectMouse(MouseEvent::kMouseMove, event.motion.x * scaleX, event.motion.y * scaleY,
                                   isCtrl, isAlt, isShift);
            break;
        case SDL_MOUSEWHEEL:
            if (stage)
                stage->injectMouseWheel(stage->mouseX(), stage->mouseY(), event.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // In any other input mode finger events are dropped here and leave m_PrimaryFinger as
            // it is.
            if (!stage || Multitouch::inputMode() != "touchPoint")
                break;
            const char* type = event.type == SDL_FINGERDOWN     ? TouchEvent::kTouchBegin
                               : event.type == SDL_FINGERMOTION ? TouchEvent::kTouchMove
                                                                : TouchEvent::kTouchEnd;
            // The first finger down is the primary touch point until it lifts.
            if (event.type == SDL_FINGERDOWN && m_PrimaryFinger < 0)
                m_PrimaryFinger = event.tfinger.fingerId;
            // Worked out before the finger is cleared below, so the touch that lifts still counts
            // as primary.
            const bool isPrimary = event.tfinger.fingerId == m_PrimaryFinger;
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // frame size and not by the mouse factors: 0.25 in a frame 1280 pixels wide is 320.
            // The mask keeps the low 31 bits of SDL's 64-bit id, so the int cannot turn negative.
            stage->injectTouch(type, static_cast<int>(event.tfinger.fingerId & 0x7FFFFFFF),
                               event.tfinger.x * m_FrameWidth, event.tfinger.y * m_FrameHeight, isPrimary,
                               event.tfinger.pressure);
            // -1 means no primary finger. Fingers still down are not promoted; the next one to go
            // down becomes the primary.
            if (event.type == SDL_FINGERUP && isPrimary)
                m_PrimaryFinger = -1;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!stage)
                break;
            const SDL_Keycode key = event.key.keysym.sym;
            // SDL repeats key-down while a key is held, and each repeat is passed on as one more
            // key-down. For Back only the answer to the key-up counts: preventing just the
            // key-down does not keep the application open.
            const bool isPrevented = stage->injectKey(
                event.type == SDL_KEYDOWN ? KeyboardEvent::kKeyDown : KeyboardEvent::kKeyUp,
                characterCode(key, isShift), runtimeKeyCode(key), keyLocation(key), isCtrl, isAlt, isShift);
            // Back leaves the application unless a listener kept it.
            if (event.type == SDL_KEYUP && key == SDLK_AC_BACK && !isPrevented)
                isOpen = false;
            break;
        }
        default:
            break;
        }
    }
    return isOpen;
}

// Works as a transaction: the new window must exist and have taken the context before m_Window and
// the surface size change. The size test makes a repeated event for the same size harmless, so no
// further window is made for it.
void Window::renewHeadlessSurface(int width, int height) {
    // The offscreen driver's drawing surface keeps the size the window was
    // made with: a window of the new size takes the context over.
    if (width <= 0 || height <= 0 || (width == m_SurfaceWidth && height == m_SurfaceHeight))
        return;
    SDL_Window* renewed = SDL_CreateWindow(SDL_GetWindowTitle(m_Window), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width, height,
                                           SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!renewed || SDL_GL_MakeCurrent(renewed, m_GLContext) != 0) {
        // Logged before the clean-up, since the SDL calls that follow can overwrite the error
        // text.
        Log::warning("Window", std::string("the headless surface keeps its size: ") + SDL_GetError());
        if (renewed)
            SDL_DestroyWindow(renewed);
        // The failed switch may have left the context without its surface, so it is bound to the
        // old window again, which stays in use.
        SDL_GL_MakeCurrent(m_Window, m_GLContext);
        return;
    }
    // The context is current on the new window by now, so nothing draws to the old one any more.
    SDL_DestroyWindow(m_Window);
    m_Window = renewed;
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    // The old window's events (its id is gone) are of no use now.
    SDL_FlushEvent(SDL_WINDOWEVENT);
}

// Takes window points, as SDL's own events do; pumpEvents scales them to frame pixels. The last
// posted position is kept to work out the relative movement: from (10, 10) to (25, 5) gives 15 and
// -5.
void Window::postMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(m_Window);
    // Motion posted between a button press and its release is marked as a drag, like that of a
    // real mouse.
    event.motion.state = m_IsPostedButtonDown ? SDL_BUTTON_LMASK : 0;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = x - m_PostedX;
    event.motion.yrel = y - m_PostedY;
    m_PostedX = x;
    m_PostedY = y;
    // SDL copies the event into its queue, so the local one may go out of scope. The stage hears
    // of it at the next pumpEvents, not during this call.
    SDL_PushEvent(&event);
}

void Window::postMouseButton(bool isDown, int x, int y) {
    SDL_Event event{};
    event.type = isDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(m_Window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = isDown ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    // Kept for postMouseMotion, which takes its button state and the starting point of its
    // relative movement from here.
    m_IsPostedButtonDown = isDown;
    m_PostedX = x;
    m_PostedY = y;
    SDL_PushEvent(&event);
}

// Positive steps scroll away from the user, negative ones towards the user. No position is given,
// as pumpEvents uses the stage's mouse position for the wheel.
void Window::postMouseWheel(int steps) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(m_Window);
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

// `name` is SDL's name for the key, such as "Return" or "Left Shift". For a name SDL does not
// know, nothing is posted and the result is false. A full key press takes two calls, one down and
// one up.
bool Window::postKey(const std::string& name, bool isDown) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN)
        return false;
    SDL_Event event{};
    event.type = isDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(m_Window);
    event.key.state = isDown ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
    return true;
}

// Raises each side to the window's minimum on its own. The stage is not told here: it learns of a
// changed size from the size event, when pumpEvents handles it.
void Window::setWindowSize(int width, int height) {
    if (!m_Window)
        return;
    const auto [minimumWidth, minimumHeight] = minimumSize();
    SDL_SetWindowSize(m_Window, std::max(width, minimumWidth), std::max(height, minimumHeight));
}

std::pair<int, int> Window::windowSize() const {
    int width = 0;
    int height = 0;
    if (m_Window)
        SDL_GetWindowSize(m_Window, &width, &height);
    return {width, height};
}

// The application is kept as a plain pointer and must outlive the attachment; the stage is held
// weakly and may go first. Detaching at the start removes the hooks and the handler of an earlier
// attachment, so events are not pumped twice.
void Window::attach(Application& application, std::shared_ptr<NativeStage> stage) {
    detach();
    m_Application = &application;
    m_Stage = stage;
    m_PumpHook = ScopedHook(application, application.addPumpHook([this] {
        // When the stage is gone this is null, which pumpEvents allows: quit, size and focus are
        // still handled, while input is dropped.
        const auto stage = m_Stage.lock();
        // Closing the window ends the run the way SIGTERM does: the game
        // hears "deactivate" and "exiting" and gets its moment to finish.
        if (!pumpEvents(stage.get()) && m_Application)
            m_Application->requestExit();
    }));
    // The stage's full-screen state is the desktop's full screen; a headless
    // window keeps only the state.
    if (stage && !m_IsHeadless) {
        // This kind of full screen covers the desktop without changing the display's resolution.
        // The new size comes back to the stage as a size event.
        stage->setDisplayStateHandler([this](bool isFullScreen) {
            if (m_Window)
                SDL_SetWindowFullscreen(m_Window, isFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        });
    }
    // Late, so that layers drawn over the GPU layer are in the frame shown.
    m_RenderHook = ScopedHook(application, application.addRenderHook([this] { showFrame(); }, 1000));
}

// Focus and visibility are two flags because SDL reports them in separate events. A window
// restored without focus stays inactive until the focus event comes; one that is minimized and
// also loses focus passes false to setActive twice.
void Window::noteWindowState(uint8_t windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_HasFocus = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_HasFocus = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_IsMinimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_IsMinimized = false;
        break;
    default:
        // Events that touch neither flag, such as a move, leave before setActive is called.
        return;
    }
    // The application goes to the background while the window is out of
    // the user's hands, and comes back with it.
    if (m_Application)
        m_Application->setActive(m_HasFocus && !m_IsMinimized);
}

// May be called again, or with nothing attached: attach calls it before its own work, and the
// destructor calls it at the end.
void Window::detach() {
    if (const auto stage = m_Stage.lock())
        stage->setDisplayStateHandler(nullptr);
    // Both hooks are released before the pointer is cleared, so no hook of this window is left
    // registered with the application.
    m_PumpHook.reset();
    m_RenderHook.reset();
    m_Application = nullptr;
}

// ---- frames ----------------------------------------------------------------------------------

void Window::showFrame() {
    // After a swap the back buffer's content is undefined, so swapping again without a newly
    // presented frame could show a broken picture. Clearing the flag below allows one swap per
    // presented frame; until the next one the window keeps its picture.
    if (!m_HasPresentedFrame)
        return;
    m_HasPresentedFrame = false;
    SDL_GL_SwapWindow(m_Window);
}

// Copies the window's own framebuffer into an opaque bitmap. In OpenGL ES that read comes from the
// back buffer, so the frame has to be read before showFrame swaps it away.
std::shared_ptr<BitmapData> Window::readFrame() {
    makeCurrent();
    // A side of 0 is raised to 1, so neither the bitmap nor the buffer is empty.
    const int width = std::max(1, m_FrameWidth);
    const int height = std::max(1, m_FrameHeight);
    auto bitmap = BitmapData::create(width, height, false, 0xFF000000);
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The read framebuffer and the pack alignment set here stay set after the call.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::span<uint32_t> pixels = bitmap->pixels();
    // Turns the picture upright: with a height of 600, bitmap row 0 is taken from GL row 599 and
    // row 599 from GL row 0.
    for (int row = 0; row < height; ++row) {
        // GL's row 0 is the bottom of the window.
        const uint8_t* source =
            &rgba[static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width) * 4];
        // GL delivers the bytes as red, green, blue, alpha; the bitmap wants 0xAARRGGBB. The bytes
        // 0x10, 0x20, 0x30 become 0xFF102030, and the alpha read from GL is ignored.
        for (int column = 0; column < width; ++column, source += 4)
            pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + column] =
                0xFF000000u | static_cast<uint32_t>(source[0]) << 16 | static_cast<uint32_t>(source[1]) << 8 |
                source[2];
    }
    return bitmap;
}

} // namespace rt
