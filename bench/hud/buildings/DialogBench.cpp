// BM_OpenUpgradeConfirmation: over the same laboratory, the building upgrade confirmation made by its
// creator (benefit lines, price icons, cover), drawn once and declined. Aim: under 3 ms.

#include "hud/DialogBenchSupport.h"

namespace {

void BM_OpenUpgradeConfirmation(benchmark::State& state) {
    DialogBenchEconomy bench;
    if (!bench.lab) {
        state.SkipWithError("no laboratory over " VEX_BUNDLED_ART);
        return;
    }
    auto options = rt::Object::create();
    options->set("tile", game::hud::TileValue::wrap(bench.lab));
    // Lines, price icons and cover computed, drawn once, declined (answer first).
    dialogBenchOpenAndDecline(state, 0, [&options](const auto& callback) {
        return game::hud::HudCreationManager::confirmationDialogUpgradeBuilding(callback, rt::Value(options));
    });
}
BENCHMARK(BM_OpenUpgradeConfirmation)->Unit(benchmark::kMicrosecond);

} // namespace
