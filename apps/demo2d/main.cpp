// demo2d [--headless] [--screenshotPath=<file.png>] [--frameLimit=<n>] [--demoImage=<png or jpeg>]
//        [--windowWidth=<n> --windowHeight=<n>]
//
// Shows the 2D framework's demo scene in a window, or renders it without a
// display with --headless (SDL's offscreen video and dummy audio drivers;
// Mesa's software renderer where there is no GPU). A headless run stops after
// a few frames unless --frameLimit says otherwise. With --screenshotPath the
// last frame's back buffer is written there as PNG when the run ends.
// The settings file and VEX_ variables apply as for the client.

#include "demo2d/DemoScene.h"
#include "tool_support/ToolHelp.h"

#include "gpu2d/core/Gpu2D.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Screenshot.h"
#include "rt/platform/Window.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kDemo2dMainLog = "demo2d";
// Enough for the context to come up (a frame after the request) and draw.
constexpr int kHeadlessFrames = 5;

constexpr const char* kDemo2dUsage =
    "usage: demo2d [--headless] [--screenshotPath=<file.png>] [--frameLimit=<n>] [--demoImage=<png or "
    "jpeg>]\n"
    "              [--windowWidth=<n> --windowHeight=<n>]\n"
    "       and the settings rt defines (client --help: --logLevel, --config=<file>, ...)\n";

} // namespace

int main(int argc, char** argv) {
    rt::Config& config = rt::Config::instance();
    config.define("windowWidth", 256);
    config.define("windowHeight", 256);
    config.define("demoImage", "");
    const auto isSetting = [&config](const std::string& name) {
        return name == "config" || config.isDefined(name);
    };
    if (const auto answered = toolhelp::answerHelpOrUnknown("demo2d", kDemo2dUsage,
                                                            std::vector<std::string>(argv + 1, argv + argc),
                                                            std::cout, std::cerr, isSetting))
        return *answered;
    if (const auto loaded = config.load(argc, argv); !loaded) {
        std::cerr << loaded.error << "\n";
        return 2;
    }
    if (const auto level = rt::Log::parseLevel(config.getString("logLevel")))
        rt::Log::setLevel(*level);
    if (config.getBool("headless") && config.getInt("frameLimit") == 0)
        config.set("frameLimit", kHeadlessFrames);

    const rt::Window::CreateResult created = rt::Window::create(rt::Window::optionsFromConfig(config));
    if (!created.window) {
        std::cerr << created.error << "\n";
        return 1;
    }
    const std::shared_ptr<rt::Window>& window = created.window;
    rt::Application& application = rt::Application::instance();
    auto nativeStage =
        rt::NativeStage::create(window->frameWidth(), window->frameHeight(), window->contextFactory());
    nativeStage->setColor(demo2d::DemoScene::kStageColor);
    nativeStage->attachToApplication(application);
    window->attach(application, nativeStage);

    auto gpu =
        gpu2d::core::Gpu2D::create(gpu2d::core::Gpu2D::RootClass::of<demo2d::DemoScene>("[class DemoScene]"),
                                   nativeStage, std::nullopt, nullptr, "auto", std::string("auto"));
    gpu->start();
    application.run();

    int status = 0;
    const std::string screenshotPath = config.getString("screenshotPath");
    if (!gpu->contextValid()) {
        std::cerr << "demo2d: no GPU context came up: " << gpu->fatalErrorMessage() << "\n";
        status = 1;
    } else if (!screenshotPath.empty()) {
        if (const rt::FileWriteResult written =
                rt::Screenshot::writeBackBuffer(*gpu->context(), screenshotPath);
            !written) {
            std::cerr << written.error << "\n";
            status = 1;
        } else {
            rt::Log::info(kDemo2dMainLog, "screenshot written to " + screenshotPath);
        }
    }

    gpu->dispose();
    window->detach();
    nativeStage->detachFromApplication();
    return status;
}
