#pragma once

// A headless runtime for HUD input tests: a native stage and a context-free
// world stage of one size, a manual clock on which frame n starts at
// 10 000 + 33 (n - 1) ms, frame and pointer helpers, recording playfield
// services for the input manager, recording HUD services, and the input,
// button and HUD state reset before and after.

#include "engine/app/Globals.h"
#include "engine/objects/GameObj.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "managers/ui/InputManager.h"
#include "managers/ui/InputServices.h"
#include "rt/app/Application.h"
#include "rt/geom/Point.h"
#include "rt/platform/Multitouch.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"
#include "support/ManualClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vex::test {

// The playfield as the input manager sees it: present or not, one object
// under every point, and the zoom calls recorded.
class RecordingInputServices : public managers::InputServices {
public:
    bool m_HasPlayfield = false;
    std::shared_ptr<engine::GameObj> m_ObjectUnderPointer;
    std::shared_ptr<gpu2d::display::DisplayObject> m_Model;
    std::vector<std::string> m_Calls;
    int m_HitTests = 0;

    bool hasPlayfield() override { return m_HasPlayfield; }
    std::shared_ptr<engine::GameObj> getObjectAtScreenCoords(int32_t, int32_t) override {
        ++m_HitTests;
        return m_ObjectUnderPointer;
    }
    void multiplyZoom(double zoom, const rt::Point* anchor) override {
        std::ostringstream line;
        line << "multiplyZoom " << zoom;
        if (anchor)
            line << " at " << anchor->x << ',' << anchor->y;
        m_Calls.push_back(line.str());
    }
    void cycleZoom(int32_t delta) override { m_Calls.push_back("cycleZoom " + std::to_string(delta)); }
    std::shared_ptr<gpu2d::display::DisplayObject> modelOf(const engine::GameObj&) override { return m_Model; }
};

// A handler of the input chain that records "type" per event and answers a set status.
class RecordingInputHandler {
public:
    explicit RecordingInputHandler(std::string name = "h", int32_t status = managers::InputManager::STATUS_OK)
        : m_Name(std::move(name)), m_Status(status) {}
    managers::InputManager::HandlerFunction function() {
        return [this](gpu2d::events::Event& event) {
            m_Events.push_back(event.type());
            if (m_OnEvent)
                m_OnEvent(event);
            return m_Status;
        };
    }
    std::string m_Name;
    int32_t m_Status;
    std::vector<std::string> m_Events;
    std::function<void(gpu2d::events::Event&)> m_OnEvent;
};

class HudTestRuntime {
public:
    static constexpr double kFirstFrameMs = 10000;
    static constexpr double kFrameMs = 33;

    explicit HudTestRuntime(int width = 1024, int height = 768)
        : m_Stage(rt::NativeStage::create(width, height)),
          m_World(std::make_shared<gpu2d::display::Stage>(width, height)),
          m_InputServices(std::make_shared<RecordingInputServices>()),
          m_HudServices(std::make_shared<FakeHudServices>()) {
        m_Clock.clock().setTime(kFirstFrameMs);
        rt::Application::reset();
        m_Stage->attachToApplication(rt::Application::instance());
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::stage = m_World.get();
        game::Globals::setGlobalStageScale(width, height);
        managers::InputServices::install(m_InputServices);
        game::hud::HudServices::install(m_HudServices);
        managers::InputManager::reset();
        game::hud::ButtonElement::resetClickLock();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
    }
    ~HudTestRuntime() {
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::InputManager::reset();
        game::hud::ButtonElement::resetClickLock();
        game::hud::HudServices::install(nullptr);
        managers::InputServices::install(nullptr);
        rt::Multitouch::reset();
        m_Stage->detachFromApplication();
        rt::Application::reset();
        game::Globals::nativeStage = nullptr;
        game::Globals::stage = nullptr;
        game::Globals::setGlobalStageScale(1024, 768);
    }
    HudTestRuntime(const HudTestRuntime&) = delete;
    HudTestRuntime& operator=(const HudTestRuntime&) = delete;

    rt::NativeStage& stage() { return *m_Stage; }
    const std::shared_ptr<rt::NativeStage>& stagePtr() { return m_Stage; }
    gpu2d::display::Stage& world() { return *m_World; }
    RecordingInputServices& playfield() { return *m_InputServices; }
    FakeHudServices& hudServices() { return *m_HudServices; }
    ManualClock& clock() { return m_Clock.clock(); }
    double now() const { return m_Clock.clock().milliseconds(); }
    // The frame whose start the clock has last reached (1 at start).
    int frame() const { return m_Frame; }

    // Moves the clock to the start of the next frame and runs it: due calls,
    // then the frame events of the native stage and the HUD update pass.
    void runFrame() {
        ++m_Frame;
        m_Clock.clock().setTime(kFirstFrameMs + kFrameMs * (m_Frame - 1));
        rt::Application::instance().runFrame();
        game::hud::HudManager::update();
    }
    void runFrames(int count) {
        for (int index = 0; index < count; ++index)
            runFrame();
    }
    // Moves the clock by some milliseconds without running a frame.
    void wait(double milliseconds) { m_Clock.clock().advance(milliseconds); }
    // Runs the runtime's calls due by now (the long press).
    void runDueCalls() { rt::Application::instance().runFrame(); }

    void down(double x, double y) { m_Stage->injectMouse("mouseDown", x, y); }
    void move(double x, double y) { m_Stage->injectMouse("mouseMove", x, y); }
    void up(double x, double y) { m_Stage->injectMouse("mouseUp", x, y); }
    void tap(double x, double y) {
        down(x, y);
        up(x, y);
    }

private:
    mutable ManualClock::Installed m_Clock;
    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<gpu2d::display::Stage> m_World;
    std::shared_ptr<RecordingInputServices> m_InputServices;
    std::shared_ptr<FakeHudServices> m_HudServices;
    int m_Frame = 1;
};

} // namespace vex::test
