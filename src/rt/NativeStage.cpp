/*
 * Turns size changes, the application's frame tick and injected input into events dispatched on
 * the stage. Scripted pointer steps wait in m_Script until deliverScriptedInput, called by the
 * pump hook while attached, passes them to injectMouse, so they update the same pointer state as
 * direct input. Attaching sets up a listener and a hook that both capture this, which is why the
 * destructor detaches.
 */
#include "rt/NativeStage.h"

#include "rt/Application.h"
#include "rt/Error.h"
#include "rt/KeyboardEvent.h"
#include "rt/MouseEvent.h"
#include "rt/TouchEvent.h"

namespace rt {

std::shared_ptr<NativeStage> NativeStage::create(int stageWidth, int stageHeight,
                                                 Stage3D::ContextFactory contextFactory) {
    return std::make_shared<NativeStage>(stageWidth, stageHeight, std::move(contextFactory));
}

NativeStage::NativeStage(int stageWidth, int stageHeight, Stage3D::ContextFactory contextFactory)
    : m_Width(stageWidth), m_Height(stageHeight) {
    m_Stage3Ds.push_back(Stage3D::create(std::move(contextFactory)));
}

NativeStage::~NativeStage() {
    detachFromApplication();
}

void NativeStage::resize(int stageWidth, int stageHeight) {
    if (stageWidth == m_Width && stageHeight == m_Height)
        return;
    // The size is stored before the dispatch so that a listener asking for stageWidth() gets the
    // new value.
    m_Width = stageWidth;
    m_Height = stageHeight;
    Event event(Event::kResize);
    dispatchEvent(event);
}

double NativeStage::frameRate() const {
    return Application::instance().frameRate();
}

void NativeStage::setFrameRate(double framesPerSecond) {
    Application::instance().setFrameRate(framesPerSecond);
}

void NativeStage::setContextFactory(const Stage3D::ContextFactory& contextFactory) {
    for (const auto& stage3D : m_Stage3Ds)
        stage3D->setContextFactory(contextFactory);
}

// ---- frames --------------------------------------------------------------------------------

void NativeStage::attachToApplication(Application& application) {
    // Attaching again without this would overwrite m_PumpHook and lose the id needed to remove the
    // earlier hook.
    detachFromApplication();
    m_Application = &application;
    m_EnterFrameListener = ScopedListener(application.frameEvents(), Event::kEnterFrame, [this](Event&) {
        Event event(Event::kEnterFrame);
        dispatchEvent(event);
    });
    m_PumpHook = application.addPumpHook([this] { deliverScriptedInput(); });
}

void NativeStage::detachFromApplication() {
    m_EnterFrameListener.reset();
    // The pointer is compared with the living application before it is used, because the
    // application may have been destroyed, or replaced by another, since the attach.
    if (m_Application && Application::exists() && &Application::instance() == m_Application)
        m_Application->removeHook(m_PumpHook);
    m_Application = nullptr;
    m_PumpHook = 0;
}

// ---- input -----------------------------------------------------------------------------------

void NativeStage::injectMouse(std::string_view type, double stageX, double stageY, bool ctrlKey, bool altKey,
                              bool shiftKey) {
    // The button state changes before the event is built, so a "mouseDown" reports the button as
    // down and a "mouseUp" as up. An unknown type throws before any state changes.
    if (type == MouseEvent::kMouseDown)
        m_IsButtonDown = true;
    else if (type == MouseEvent::kMouseUp)
        m_IsButtonDown = false;
    else if (type != MouseEvent::kMouseMove)
        throw ArgumentError("NativeStage.injectMouse: unknown type \"" + std::string(type) + "\"", 2008);
    m_MouseX = stageX;
    m_MouseY = stageY;
    MouseEvent event(std::string(type), true, false, stageX, stageY, m_IsButtonDown);
    event.setModifiers(ctrlKey, altKey, shiftKey);
    dispatchEvent(event);
}

void NativeStage::injectMouseWheel(double stageX, double stageY, int delta) {
    // The wheel position goes into the event only; mouseX() and mouseY() keep the last position
    // given to injectMouse.
    MouseEvent event(MouseEvent::kMouseWheel, true, false, stageX, stageY, m_IsButtonDown, delta);
    dispatchEvent(event);
}

void NativeStage::injectMouseLeave() {
    Event event(Event::kMouseLeave);
    dispatchEvent(event);
}

void NativeStage::injectTouch(std::string_view type, int touchPointID, double stageX, double stageY,
                              bool isPrimaryTouchPoint, double pressure, double sizeX, double sizeY) {
    if (type != TouchEvent::kTouchBegin && type != TouchEvent::kTouchMove && type != TouchEvent::kTouchEnd)
        throw ArgumentError("NativeStage.injectTouch: unknown type \"" + std::string(type) + "\"", 2008);
    TouchEvent event(std::string(type), true, false, touchPointID, isPrimaryTouchPoint, stageX, stageY, sizeX,
                     sizeY, pressure);
    dispatchEvent(event);
}

bool NativeStage::injectKey(std::string_view type, uint32_t charCode, uint32_t keyCode, uint32_t keyLocation,
                            bool ctrlKey, bool altKey, bool shiftKey) {
    if (type != KeyboardEvent::kKeyDown && type != KeyboardEvent::kKeyUp)
        throw ArgumentError("NativeStage.injectKey: unknown type \"" + std::string(type) + "\"", 2008);
    // Cancelable, so that a listener can keep the Back key from closing the application.
    KeyboardEvent event(std::string(type), true, true, charCode, keyCode, keyLocation, ctrlKey, altKey,
                        shiftKey);
    dispatchEvent(event);
    return event.isDefaultPrevented();
}

void NativeStage::scriptPointer(const std::vector<PointerStep>& steps) {
    m_Script.insert(m_Script.end(), steps.begin(), steps.end());
}

void NativeStage::deliverScriptedInput() {
    if (m_Script.empty())
        return;
    // The head waits for its frame; steps with no wait follow it at once.
    if (m_Script.front().framesLater > 0) {
        // With waits of 2, 0 and 1, the first call lowers the head to 1 and returns, the second
        // delivers the first two steps, and the third delivers the last.
        --m_Script.front().framesLater;
        if (m_Script.front().framesLater > 0)
            return;
    }
    do {
        // The step is copied and removed before it is delivered, since a listener may queue more
        // steps during the dispatch. One queued with no wait can still play in this same loop, and
        // a step whose type is refused is already gone when the exception leaves.
        const PointerStep step = m_Script.front();
        m_Script.pop_front();
        injectMouse(step.type, step.x, step.y);
    } while (!m_Script.empty() && m_Script.front().framesLater <= 0);
}

} // namespace rt
