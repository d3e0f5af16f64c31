#pragma once

// The set-up the drawing benchmarks share: quiet logs, the engine's services
// and class aliases, a stage on the recording GPU context with the 2D
// framework ready on it, and the bundled art library.

#include "art/ArtLibrary.h"
#include "contentc/ArtCompiler.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/platform/NativeStage.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace vex::bench {

struct RecordingStage {
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<gpu2d::core::Gpu2D> gpu;
    // The recording context the stage made (a benchmark may drop its records between runs).
    std::shared_ptr<std::shared_ptr<rt::RecordingContext3D>> context =
        std::make_shared<std::shared_ptr<rt::RecordingContext3D>>();
};

// A 1024 x 768 stage; its framework is ready once `gpu->contextValid()`.
inline RecordingStage makeRecordingStage() {
    rt::Log::setLevel(rt::LogLevel::Warning);
    rt::Log::setConsoleOutput(false);
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    gpu2d::core::Gpu2D::setHandleLostContext(false);
    RecordingStage result;
    result.stage = rt::NativeStage::create(1024, 768, rt::RecordingContext3D::factory(result.context));
    result.gpu = gpu2d::core::Gpu2D::create(
        gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), result.stage,
        std::nullopt, nullptr, "auto", std::string("baseline"));
    for (int frame = 0; frame < 100 && !result.gpu->contextValid(); ++frame)
        rt::Application::instance().runFrame();
    return result;
}

// The art library compiled from a content folder, loaded as "bundled".
inline void loadBundledArt(const std::string& contentDir) {
    if (!art::ArtLibrary::load(contentc::ArtCompiler::compile(contentDir + "/art"), "bundled"))
        throw std::runtime_error("the bundled art library does not load");
}

} // namespace vex::bench
