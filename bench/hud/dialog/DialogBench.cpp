// BM_ConfirmationOpenClose: a question made by its creator (art converted, sized, centred, queued and
// shown), one HUD update pass, then accepted (its callback runs, it closes and leaves the layer). Aim:
// under 2 ms.
// BM_ManagerRebuild20: with 20 dialogs queued, the active one closes and the manager shows the next.
// Aim: under 300 us.
// BM_CloseStack100,
// BM_CloseStack400: the same at 100 and 400 deep. Aim: the deeper within 6 times the shallower (a
// close is linear in the stack).

#include "hud/DialogBenchSupport.h"

namespace {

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
