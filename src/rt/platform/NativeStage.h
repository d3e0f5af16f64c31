#pragma once

#include "rt/app/ScopedHook.h"
#include "rt/events/ScopedListener.h"
#include "rt/gpu/Stage3D.h"
#include "rt/display/DisplayObjectContainer.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Application;
class BitmapData;

// The runtime's native stage: the root of the native display list (HUD,
// dialogs, vector art) above the Stage3D layers, with the stage size and
// colour, "resize", and the frame and input events.
//
// Frames: every frame runs the timelines of playing movie clips, then
// broadcasts "enterFrame" to every display object listening for it (the
// stage included), then "frameConstructed", the frame scripts due and
// "exitFrame".
//
// Input arrives through the inject calls (the window, tests) or a scripted
// pointer, in stage pixels from the top-left. Pointer and touch events go to
// the topmost interactive object under the point (see
// DisplayObjectContainer::findPointerTarget), or to the stage when there is
// none, and run the capture, target and bubble phases along its parents:
// "mouseDown", "mouseMove", "mouseUp", "click" (a release on the object that
// took the press), "mouseOver"/"mouseOut" and "rollOver"/"rollOut" when the
// object under the pointer changes, "mouseWheel", and "gestureZoom"
// (TransformGestureEvent) for the wheel with Ctrl held; "touchBegin",
// "touchMove", "touchEnd". "mouseLeave" goes to the stage. Keys go to the
// object with the focus, else the stage; an input text field with the focus
// then edits its text. A press on an object that takes the focus (an input
// text field) gives it the focus; a press elsewhere clears it.
//
// Drawing: renderLayer() redraws, with Cairo, the parts of the stage's
// picture (premultiplied ARGB, transparent where nothing is drawn) that
// changed since the last call, and tells which area changed; the GPU
// compositor uploads that area and draws the picture over the GPU frame.
class NativeStage : public DisplayObjectContainer {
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
    // "normal" or "fullScreen". A change is passed to the handler the window
    // installs (headless there is none: only the state changes).
    const std::string& displayState() const { return m_DisplayState; }
    void setDisplayState(const std::string& state);
    void setDisplayStateHandler(std::function<void(bool isFullScreen)> handler) {
        m_DisplayStateHandler = std::move(handler);
    }
    // Window pixels per stage pixel (high-resolution screens); 1 here.
    double contentsScaleFactor() const { return m_ContentsScaleFactor; }
    void setContentsScaleFactor(double factor) { m_ContentsScaleFactor = factor; }

    // The GPU layers (one), each asking the factory for its contexts.
    const std::vector<std::shared_ptr<Stage3D>>& stage3Ds() const { return m_Stage3Ds; }
    void setContextFactory(const Stage3D::ContextFactory& contextFactory);

    // ---- frames ------------------------------------------------------------------
    // Runs the frame events (see above) on the application's "enterFrame"
    // and delivers scripted input in the pump phase. Undone by detach or the destructor.
    void attachToApplication(Application& application);
    void detachFromApplication();
    // Timelines, "enterFrame", "frameConstructed", frame scripts, "exitFrame".
    void runFrameEvents();

    // ---- drawing -------------------------------------------------------------------
    // Brings the picture up to date; the changed area in whole pixels (empty
    // when nothing changed).
    Rectangle renderLayer();
    // The separate areas the last renderLayer redrew, in stage pixels (apart
    // from each other, at most a few); their union is what renderLayer gives.
    const std::vector<Rectangle>& changedAreas() const { return m_ChangedAreas; }
    // The picture as renderLayer left it: stageWidth by stageHeight.
    const std::shared_ptr<BitmapData>& layer() const { return m_Layer; }
    // Whether anything is drawn in the picture.
    bool hasLayerContent() const { return m_HasLayerContent; }
    // The picture over the stage colour (what the window shows without a GPU layer).
    std::shared_ptr<BitmapData> composite();
    // renderLayer, then the composite as PNG; false (logged) on failure.
    [[nodiscard]] bool writeCompositePng(const std::filesystem::path& path);
    // Marks the whole picture for redrawing.
    void invalidateLayer() { m_IsLayerFullyDirty = true; }

    // ---- input ---------------------------------------------------------------------
    double mouseX() const { return m_MouseX; }
    double mouseY() const { return m_MouseY; }
    // The same position, for display objects measuring the pointer.
    double pointerX() const { return m_MouseX; }
    double pointerY() const { return m_MouseY; }
    // The object keys go to; null for the stage itself.
    InteractiveObject* focus() const;
    // Dispatches "focusOut" on the object losing the focus and "focusIn" on
    // the one gaining it.
    void setFocus(InteractiveObject* object);
    bool isMouseButtonDown() const { return m_IsButtonDown; }
    // type "mouseDown", "mouseMove" or "mouseUp"; the button state follows.
    // The events carry the movement since the previous pointer event and, on
    // down and up, the click count: a press within 500 ms and 32 pixels of
    // the one before continues its run (as SDL counts clicks).
    void injectMouse(std::string_view type, double stageX, double stageY, bool ctrlKey = false,
                     bool altKey = false, bool shiftKey = false);
    // With Ctrl held (passed, or a Ctrl key down through injectKey) the
    // wheel pinches: "gestureZoom" scales by 1.1 per step.
    void injectMouseWheel(double stageX, double stageY, int delta, bool ctrlKey = false, bool altKey = false,
                          bool shiftKey = false);
    void injectMouseLeave();
    // A two-finger pinch centred on the stage point: "gestureZoom" with the
    // two scale factors, to the object under the point.
    void injectGesture(double stageX, double stageY, double scaleX, double scaleY);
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
    // The object a pointer at the stage point targets (the stage when none).
    InteractiveObject* pointerTargetAt(double stageX, double stageY);

    std::string qualifiedClassName() const override;

private:
    friend class DisplayObjectContainer;

    // A child leaves the stage: its picture area is redrawn, and the focus
    // and pointer let go of it.
    void noteRemoval(DisplayObject& child);
    void updatePointerOver(InteractiveObject* target, double stageX, double stageY);
    void dispatchMouse(InteractiveObject& target, std::string_view type, double stageX, double stageY,
                       InteractiveObject* relatedObject = nullptr, int delta = 0, bool bubbles = true);
    void handlePressFocus(InteractiveObject& target, double stageX, double stageY);
    int m_Width = 0;
    int m_Height = 0;
    uint32_t m_Color = 0xFFFFFF;
    std::string m_ScaleMode = "noScale";
    std::string m_Align = "TL";
    std::string m_DisplayState = "normal";
    std::function<void(bool)> m_DisplayStateHandler;
    double m_ContentsScaleFactor = 1.0;
    std::vector<std::shared_ptr<Stage3D>> m_Stage3Ds;

    double m_MouseX = 0;
    double m_MouseY = 0;
    bool m_IsButtonDown = false;
    bool m_IsCtrlDown = false;
    bool m_IsAltDown = false;
    bool m_IsShiftDown = false;
    // The modifiers of the pointer event being delivered.
    bool m_PointerCtrl = false;
    bool m_PointerAlt = false;
    bool m_PointerShift = false;
    // How far the pointer moved with the event being delivered.
    double m_PointerMovementX = 0;
    double m_PointerMovementY = 0;
    bool m_HasPointerPosition = false;
    // The run of quick presses on one spot: its length, and time (ms) and
    // place of its last press.
    int m_ClickCount = 0;
    double m_LastPressTime = 0;
    double m_LastPressX = 0;
    double m_LastPressY = 0;
    std::weak_ptr<EventDispatcher* const> m_Focus;
    std::weak_ptr<EventDispatcher* const> m_PressTarget;
    std::weak_ptr<EventDispatcher* const> m_OverTarget;

    std::shared_ptr<BitmapData> m_Layer;
    std::vector<BoundsBox> m_PendingDirty;
    std::vector<Rectangle> m_ChangedAreas;
    bool m_IsLayerFullyDirty = true;
    bool m_HasLayerContent = false;
    // Steps with the frames still to wait before each.
    std::deque<PointerStep> m_Script;

    Application* m_Application = nullptr;
    ScopedListener m_EnterFrameListener;
    ScopedHook m_PumpHook;
};

} // namespace rt
