// BM_OpenLaboratory: over the bundled art and a laboratory of econ_sim's scenario code with four items
// and two crafts, the laboratory's dialog made, drawn once and closed. Aim: under 8 ms.
// BM_LaboratoryTick: one second of its running craft (time text, price, redraw). Aim: under 200 us.
// BM_CraftConfirmationOpenClose: over the laboratory of econ_sim's scenario code, the craft
// confirmation of item 1001 made by its creator, drawn once and declined. Aim: under 2 ms.

#include "hud/DialogBenchSupport.h"

namespace {

void BM_OpenLaboratory(benchmark::State& state) {
    DialogBenchEconomy bench;
    if (!bench.lab) {
        state.SkipWithError("no laboratory over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::craftItemsDialog(bench.lab);
        game::hud::HudManager::update();
        if (dialog->queueAppointments().size() != 2 || !dialog->isTicking()) {
            state.SkipWithError("the laboratory shows no two crafts");
            return;
        }
        dialog->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenLaboratory)->Unit(benchmark::kMicrosecond);

void BM_LaboratoryTick(benchmark::State& state) {
    DialogBenchEconomy bench;
    if (!bench.lab) {
        state.SkipWithError("no laboratory over " VEX_BUNDLED_ART);
        return;
    }
    auto dialog = game::hud::HudCreationManager::craftItemsDialog(bench.lab);
    game::hud::HudManager::update();
    if (!dialog->isTicking()) {
        state.SkipWithError("no running craft");
        return;
    }
    // Two server seconds in turn, so the time text changes every tick.
    const double now = managers::TimeManager::getServerTime();
    rt::Event tick{rt::Event::kTimer};
    size_t turn = 0;
    for (auto _ : state) {
        managers::TimeManager::setServerTime(now + static_cast<double>(++turn % 2));
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
    dialog->close();
}
BENCHMARK(BM_LaboratoryTick)->Unit(benchmark::kMicrosecond);

void BM_CraftConfirmationOpenClose(benchmark::State& state) {
    DialogBenchEconomy bench;
    const auto item = bench.lab ? managers::BuildingManager::getBuildingItemFromLootId(
                                      managers::BuildingManager::getTag(bench.lab->getBuildingTag()->id), 1001)
                                : nullptr;
    if (!item) {
        state.SkipWithError("no laboratory item 1001 over " VEX_BUNDLED_ART);
        return;
    }
    auto options = rt::Object::create();
    options->set("tile", game::hud::TileValue::wrap(bench.lab));
    options->set("buildingItem", rt::Value(item));
    options->set("tag", rt::Value(managers::LootManager::getTagById(1001)));
    // The craft confirmation answers (tile, item, dialog, upgrade level, answer).
    dialogBenchOpenAndDecline(state, -1, [&options](const auto& callback) {
        return game::hud::HudCreationManager::confirmationDialogCraftItem(callback, rt::Value(options));
    });
}
BENCHMARK(BM_CraftConfirmationOpenClose)->Unit(benchmark::kMicrosecond);

} // namespace
