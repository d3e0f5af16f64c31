// BM_CraftingSlotSecond: a laboratory slot whose item upgrade runs (hud_probe's scenario
// laboratory.json, the bundled art), one tick of the second timer: its countdown and finish price set
// again (aim: under 30 us in Release).
// BM_RecipeListBuild: the talisman recipe list over the bundled content's six recipes rebuilt with its
// first entry centred (aim: under 5 ms in Release).

#include "hud/HudBenchSupport.h"

// ---- laboratory slots and talisman recipes ----

void BM_CraftingSlotSecond(benchmark::State& state) {
    using BM = managers::BuildingManager;
    HudBenchLaboratory bench("CraftingItemDialogButtonMC");
    const auto item = bench.lab ? BM::getBuildingItemFromLootId(BM::getTag(bench.lab->getBuildingTag()->id), 1002)
                                : nullptr;
    if (!bench.root || !item) {
        state.SkipWithError("no laboratory slot over " VEX_BUNDLED_ART);
        return;
    }
    BM::beginUpgradingItemConfirmation(bench.lab, item, nullptr, BM::kAnswerTrue);
    game::hud::HudVariableManager::addToHash("R.w.buildingItem", rt::Value(item));
    game::hud::HudManager::update();
    const auto slot = bench.root->getChildElement<game::hud::CraftingItemDialogButton>();
    if (!slot || !slot->isListeningToTimer()) {
        state.SkipWithError("the slot shows no running upgrade");
        return;
    }
    // Two server seconds in turn, so the countdown's text changes every tick.
    const double now = managers::TimeManager::getServerTime();
    rt::Event tick{rt::Event::kTimer};
    size_t turn = 0;
    for (auto _ : state) {
        managers::TimeManager::setServerTime(now + static_cast<double>(++turn % 2));
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_CraftingSlotSecond)->Unit(benchmark::kMicrosecond);

void BM_RecipeListBuild(benchmark::State& state) {
    auto recipes = rt::VectorObject::create(engine::TalismanRecipeTag::kAlias);
    HudBenchLaboratory bench("RecipeScrollCollectionMC", [&recipes](const std::shared_ptr<engine::Tile>&) {
        for (int32_t id = 1; id <= 6; ++id)
            if (const auto recipe = managers::TalismanManager::getRecipeTag(id))
                recipes->push(rt::Value(recipe));
        game::hud::HudVariableManager::addToHash("R.w.centerSelectList", rt::Value(recipes));
    });
    if (!bench.root || recipes->items().size() != 6) {
        state.SkipWithError("no recipe list or not six recipes in the bundled content");
        return;
    }
    game::hud::HudManager::update();
    const auto list = bench.root->getChildElement<game::hud::RecipeScrollCollection>();
    if (!list || list->selectableObjects().size() != 6) {
        state.SkipWithError("the recipe list did not build six entries");
        return;
    }
    for (auto _ : state) {
        list->resetList();
        game::hud::HudManager::update();
        benchmark::DoNotOptimize(list->getSelectedObject());
    }
}
BENCHMARK(BM_RecipeListBuild)->Unit(benchmark::kMicrosecond);
