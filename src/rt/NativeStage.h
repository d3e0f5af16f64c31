#pragma once

#include "rt/EventDispatcher.h"
#include "rt/ScopedListener.h"
#include "rt/Stage3D.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Application;

// The runtime's native stage, as far as the GPU layer and input need it: the
// stage size and colour, the Stage3D layers, "enterFrame" every frame,
// "resize", and the input events (mouse, touch, keyboard) that the window
// feeds in. Tests feed input the same way through the inject calls or a
// scripted pointer, without SDL.
//
// Input events are dispatched on the stage itself, with stage coordinates in
// pixels from the top-left: "mouseDown", "mouseMove", "mouseUp",
// "mouseWheel" (MouseEvent), "mouseLeave" (Event), "touchBegin",
// "touchMove", "touchEnd" (TouchEvent), "keyDown", "keyUp" (KeyboardEvent).
class NativeStage : public EventDispatcher {
public:
    // One step of scripted pointer input: a mouse event at a stage position,
    // delivered in the pump phase of the frame `framesLater` frames after the
    // previous step (0: the same frame as the previous step).
    struct PointerStep {
        std::string type; // "mouseDown", "mouseMove", "mouseUp"
        double x = 0;
        double y = 0;
        int framesLater = 1;
    };

    static std::shared_ptr<NativeStage> create(int stageWidth, int stageHeight,
                                               Stage3D::ContextFactory contextFactory = {});
    NativeStage(int stageWidth, int stageHeight, Stage3D::ContextFactory contextFactory = {});
    ~NativeStage() override;

    // ---- stage -----------------------------------------------------------------
    int stageWidth() const { return m_Width; }
    int stageHeight() const { return m_Height; }
    // A new size dispatches "resize" (a changed size only).
    void resize(int stageWidth, int stageHeight);
    // 0xRRGGBB
    uint32_t color() const { return m_Color; }
    void setColor(uint32_t color) { m_Color = color & 0xFFFFFF; }
    // The application's frame rate.
    double frameRate() const;
    void setFrameRate(double framesPerSecond);
    // Kept for the callers that set them; the stage is always unscaled at the
    // top-left ("noScale", "TL") in this runtime.
    const std::string& scaleMode() const { return m_ScaleMode; }
    void setScaleMode(std::string scaleMode) { m_ScaleMode = std::move(scaleMode); }
    const std::string& align() const { return m_Align; }
    void setAlign(std::string align) { m_Align = std::move(align); }
    // Window pixels per stage pixel (high-resolution screens); 1 here.
    double contentsScaleFactor() const { return m_ContentsScaleFactor; }
    void setContentsScaleFactor(double factor) { m_ContentsScaleFactor = factor; }

    // The GPU layers (one), each asking the factory for its contexts.
    const std::vector<std::shared_ptr<Stage3D>>& stage3Ds() const { return m_Stage3Ds; }
    void setContextFactory(const Stage3D::ContextFactory& contextFactory);

    // ---- frames ------------------------------------------------------------------
    // Forwards the application's "enterFrame" to this stage every frame and
    // delivers scripted input in the pump phase. Undone by detach or the destructor.
    void attachToApplication(Application& application);
    void detachFromApplication();

    // ---- input ---------------------------------------------------------------------
    double mouseX() const { return m_MouseX; }
    double mouseY() const { return m_MouseY; }
    bool isMouseButtonDown() const { return m_IsButtonDown; }
    // type "mouseDown", "mouseMove" or "mouseUp"; the button state follows.
    void injectMouse(std::string_view type, double stageX, double stageY, bool ctrlKey = false,
                     bool altKey = false, bool shiftKey = false);
    void injectMouseWheel(double stageX, double stageY, int delta);
    void injectMouseLeave();
    // type "touchBegin", "touchMove" or "touchEnd".
    void injectTouch(std::string_view type, int touchPointID, double stageX, double stageY,
                     bool isPrimaryTouchPoint, double pressure = 1.0, double sizeX = 1.0, double sizeY = 1.0);
    // type "keyDown" or "keyUp". True when a listener prevented the default
    // action (the window then does not act on the key, e.g. Back).
    bool injectKey(std::string_view type, uint32_t charCode, uint32_t keyCode, uint32_t keyLocation = 0,
                   bool ctrlKey = false, bool altKey = false, bool shiftKey = false);
    // Queues steps after those already queued; they play in the pump phase
    // once attached to an application, or through deliverScriptedInput.
    void scriptPointer(const std::vector<PointerStep>& steps);
    bool hasScriptedInput() const { return !m_Script.empty(); }
    // Advances the script by one frame: delivers the steps due now.
    void deliverScriptedInput();

private:
    int m_Width = 0;
    int m_Height = 0;
    uint32_t m_Color = 0xFFFFFF;
    std::string m_ScaleMode = "noScale";
    std::string m_Align = "TL";
    double m_ContentsScaleFactor = 1.0;
    std::vector<std::shared_ptr<Stage3D>> m_Stage3Ds;

    double m_MouseX = 0;
    double m_MouseY = 0;
    bool m_IsButtonDown = false;
    // Steps with the frames still to wait before each.
    std::deque<PointerStep> m_Script;

    Application* m_Application = nullptr;
    ScopedListener m_EnterFrameListener;
    uint64_t m_PumpHook = 0;
};

} // namespace rt
