// Dialogs over the HUD test art on a headless native stage.
//
// BM_ConfirmationOpenClose: a question made by its creator (art converted,
// sized, centred, queued and shown), one HUD update pass, then accepted
// (its callback runs, it closes and leaves the layer). Aim: under 2 ms.
// BM_ManagerRebuild20: with 20 dialogs queued, the active one closes and the
// manager shows the next. Aim: under 300 us.
// BM_CloseStack100, BM_CloseStack400: the same at 100 and 400 deep. Aim: the
// deeper within 6 times the shallower (a close is linear in the stack).

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Value.h"
#include "rt/platform/NativeStage.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

class DialogBenchClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    double m_Now = 10000;
};

// The stage with the native display's layers, the art and the dialog services.
struct DialogBenchRuntime {
    DialogBenchRuntime() {
        rt::Log::setConsoleOutput(false);
        previousClock = rt::setClock(clock);
        game::Globals::nativeStage = stage.get();
        std::ifstream file(VEX_HUD_TEST_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "hud_test"))
            throw std::runtime_error("no HUD test art at " VEX_HUD_TEST_ART);
        managers::InputManager::reset();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            display->addLayer(rt::Sprite::create(), name);
        stage->addChild(display);
        game::hud::HudServices::installDialogServices();
    }
    ~DialogBenchRuntime() {
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        managers::InputManager::reset();
        art::ArtLibrary::reset();
        game::Globals::nativeStage = nullptr;
        rt::setClock(previousClock);
    }
    std::shared_ptr<DialogBenchClock> clock = std::make_shared<DialogBenchClock>();
    std::shared_ptr<rt::Clock> previousClock;
    std::shared_ptr<rt::NativeStage> stage = rt::NativeStage::create(1024, 768);
    std::shared_ptr<engine::NativeDisplay> display;
};

void BM_ConfirmationOpenClose(benchmark::State& state) {
    DialogBenchRuntime runtime;
    int answers = 0;
    auto callback = [&answers](const std::vector<rt::Value>&) { ++answers; };
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::confirmationDialogSimple(callback, rt::Value::null());
        game::hud::HudManager::update();
        dialog->acceptButton()->trigger();
    }
    if (answers != static_cast<int>(state.iterations()))
        state.SkipWithError("a question was not answered");
}
BENCHMARK(BM_ConfirmationOpenClose)->Unit(benchmark::kMicrosecond);

void BM_ManagerRebuild20(benchmark::State& state) {
    DialogBenchRuntime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        // Closed, not dropped: the last round's dialogs give back their input blocks and variables.
        managers::DialogManager::closeAll();
        for (int index = 0; index < 20; ++index)
            game::hud::HudCreationManager::infoDialog("Title", "Text");
        // Their first redraw, so the timed part is the close and the rebuild alone.
        game::hud::HudManager::update();
        state.ResumeTiming();
        managers::DialogManager::closeActive();
    }
    managers::DialogManager::closeAll();
}
BENCHMARK(BM_ManagerRebuild20)->Unit(benchmark::kMicrosecond);

// One close at the top of a stack `depth` deep: the manager shows the rest
// again, at a cost in proportion to the stack.
void dialogBenchCloseStack(benchmark::State& state, int depth) {
    DialogBenchRuntime runtime;
    for (int index = 0; index < depth; ++index)
        game::hud::HudCreationManager::infoDialog("Title", "Text");
    game::hud::HudManager::update();
    for (auto _ : state) {
        managers::DialogManager::closeActive();
        state.PauseTiming();
        game::hud::HudCreationManager::infoDialog("Title", "Text");
        game::hud::HudManager::update();
        state.ResumeTiming();
    }
    if (managers::DialogManager::queueSnapshot().size() != static_cast<size_t>(depth))
        state.SkipWithError("the stack lost a dialog");
    managers::DialogManager::closeAll();
}

void BM_CloseStack100(benchmark::State& state) {
    dialogBenchCloseStack(state, 100);
}
BENCHMARK(BM_CloseStack100)->Unit(benchmark::kMicrosecond);

void BM_CloseStack400(benchmark::State& state) {
    dialogBenchCloseStack(state, 400);
}
BENCHMARK(BM_CloseStack400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
