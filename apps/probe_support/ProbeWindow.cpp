/*
 * Construction runs straight from window to native stage to framework, then pumps application
 * frames until the GPU context and root exist. A failed window leaves the other two members null,
 * so the queries test pointers before using them. The engine's global pointer is set once the
 * framework is ready, and close() undoes the chain from the framework back to the stage.
 */
#include "probe_support/ProbeWindow.h"

#include "engine/display/Gpu2DUtils.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Application.h"
#include "rt/platform/NativeStage.h"

namespace probesupport {

namespace {

// Enough for a software GPU context to come up.
constexpr int kContextFrames = 100;

} // namespace

ProbeWindow::ProbeWindow(const ProbeWindowOptions& options) {
    rt::Window::CreateResult created = rt::Window::create(options.window);
    if (!created.window) {
        m_WindowError = created.error;
        return;
    }
    m_Window = created.window;
    rt::Application& application = rt::Application::instance();
    m_NativeStage =
        rt::NativeStage::create(m_Window->frameWidth(), m_Window->frameHeight(), m_Window->contextFactory());
    if (options.clearColour)
        m_NativeStage->setColor(*options.clearColour);
    m_NativeStage->attachToApplication(application);
    m_Window->attach(application, m_NativeStage);
    m_Gpu = gpu2d::core::Gpu2D::create(
        gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), m_NativeStage,
        std::nullopt, nullptr, "auto", std::string("auto"));
    m_Gpu->start();
    // The readiness test comes before each frame, so a context that is valid at once costs no
    // frame and leaves the clock where it was.
    for (int frame = 0; frame < kContextFrames && !isReady(); ++frame) {
        if (options.clock)
            options.clock->nextFrame();
        application.runFrame();
    }
    if (isReady())
        engine::Gpu2DUtils::gpu2d = m_Gpu.get();
}

bool ProbeWindow::isReady() const {
    return m_Gpu && m_Gpu->contextValid() && m_Gpu->root();
}

std::string ProbeWindow::error() const {
    return m_Gpu ? m_Gpu->fatalErrorMessage() : m_WindowError;
}

std::string ProbeWindow::failure() const {
    if (!hasWindow())
        return "no window: " + error();
    if (!isReady())
        return "no GPU context came up: " + error();
    return {};
}

void ProbeWindow::close() {
    if (!m_Window)
        return;
    // The global holds a raw pointer: it is cleared before the framework goes, and left alone if
    // it points to another one.
    if (engine::Gpu2DUtils::gpu2d == m_Gpu.get())
        engine::Gpu2DUtils::gpu2d = nullptr;
    m_Gpu->dispose();
    m_Window->detach();
    m_NativeStage->detachFromApplication();
}

} // namespace probesupport
