// BM_OpenTalismanEquip: over the bundled art, 20 habitat pets and 5 free talismans, the equip dialog
// opened, drawn once and closed. Aim: under 10 ms.
// BM_EquipRiseFrame: one frame of the accepted talisman's rise (the art put back at its start each
// time, so the rise never ends). Aim: under 20 us.
// BM_OpenTalismanModify: 5 talismans of three sockets, the sockets dialog opened, drawn once and
// closed. Aim: under 8 ms.
// BM_OpenForge: the cosmic forge's crafting dialog over six owned recipes, opened, drawn once and
// closed. Aim: under 8 ms.
// BM_ForgeRecipeChange: on the open dialog another recipe centred through the rarity filter (the list
// rebuilt, the texts, slots and validity). Aim: under 500 us.
// BM_OpenTalismanInfo: a talisman of three sockets, two holding a crystal, its information opened,
// drawn once and closed. Aim: under 3 ms.

#include "hud/DialogBenchSupport.h"

namespace {

// ---- the talisman dialogs ----

void BM_OpenTalismanEquip(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::talismanEquipDialog(nullptr, nullptr);
        game::hud::HudManager::update();
        if (!dialog || !dialog->centredPet() || !dialog->centredTalisman()) {
            state.SkipWithError("no equip dialog over pets and a talisman");
            break;
        }
        const auto housed = game::Player::player()->getHabitatAndCryoPets(0);
        state.counters["pets"] = static_cast<double>(housed ? housed->size() : 0);
        dialog->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenTalismanEquip)->Unit(benchmark::kMicrosecond);

void BM_EquipRiseFrame(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    auto dialog = game::hud::HudCreationManager::talismanEquipDialog(nullptr, nullptr);
    game::hud::HudManager::update();
    if (!dialog || !dialog->equipButton()) {
        state.SkipWithError("no equip dialog");
        return;
    }
    dialog->equipButton()->trigger();
    game::hud::HudManager::update();
    auto* question = managers::DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSimple>();
    if (!question || !question->acceptButton()) {
        state.SkipWithError("no equip question");
        return;
    }
    question->acceptButton()->trigger();
    game::hud::HudManager::update();
    if (!dialog->isDancing()) {
        state.SkipWithError("the talisman does not rise");
        return;
    }
    const auto& art = dialog->selectedTalisman()->getDisplay();
    const double start = dialog->startingLocation();
    rt::Event enter{rt::Event::kEnterFrame, false};
    for (auto _ : state) {
        dialog->getDisplay()->dispatchEvent(enter);
        art->setY(start);
    }
    if (!dialog->isDancing())
        state.SkipWithError("the rise ended");
}
BENCHMARK(BM_EquipRiseFrame)->Unit(benchmark::kMicrosecond);

void BM_OpenTalismanModify(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    std::shared_ptr<game::tracked::TalismanDataVO> first;
    for (int32_t recipe = 1; recipe <= 5; ++recipe) {
        const auto made = TalismanBenchRuntime::threeSockets(recipe);
        first = first ? first : made;
    }
    managers::TalismanManager::updateTalismanList();
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::talismanModifyDialog(first);
        game::hud::HudManager::update();
        if (!dialog || !dialog->centredTalisman() || !dialog->socket(2)->getDisplay()->visible()) {
            state.SkipWithError("no sockets dialog showing three sockets");
            break;
        }
        dialog->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenTalismanModify)->Unit(benchmark::kMicrosecond);

// Six owned recipes and a forge to craft them in.
std::string forgeBenchScenario() {
    const auto path = std::filesystem::temp_directory_path() / ("forge_bench_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"player": {"level": 20, "dust": 500, "recipes": [1, 2, 3, 4, 5, 6], )"
                        << R"("talismans": [1, 2, 3], "tutorials": "complete"}, )"
                        << R"("buildings": [{"name": "forge", "tile": 313}], "steps": []})";
    return path.string();
}

void BM_OpenForge(benchmark::State& state) {
    TalismanBenchRuntime runtime(forgeBenchScenario());
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::craftTalismansDialog();
        game::hud::HudManager::update();
        if (!dialog || !dialog->centredRecipe()) {
            state.SkipWithError("no forge dialog over a recipe");
            break;
        }
        dialog->close();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_OpenForge)->Unit(benchmark::kMicrosecond);

void BM_ForgeRecipeChange(benchmark::State& state) {
    TalismanBenchRuntime runtime(forgeBenchScenario());
    auto dialog = game::hud::HudCreationManager::craftTalismansDialog();
    game::hud::HudManager::update();
    if (!dialog || !dialog->centredRecipe()) {
        state.SkipWithError("no forge dialog over a recipe");
        return;
    }
    // The rarity filter's answer: every recipe, then the rare ones, each centring its first.
    uint32_t turn = 0;
    for (auto _ : state) {
        dialog->updateListFromFilter(0, ++turn % 2 ? 4u : 0u);
        game::hud::HudManager::update();
    }
    dialog->close();
}
BENCHMARK(BM_ForgeRecipeChange)->Unit(benchmark::kMicrosecond);

void BM_OpenTalismanInfo(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    const auto talisman = TalismanBenchRuntime::threeSockets(1);
    for (size_t socket = 0; socket < 2; ++socket) {
        const auto slot = talisman->m_CrystalSlots->items()[socket].as<game::tracked::TalismanCrystalDataVO>();
        auto crystal = std::make_shared<game::tracked::CrystalDataVO>(slot->getSaveData()->m_Crystal);
        crystal->setElementId(1);
        crystal->setAttack(30);
        crystal->setDefense(4);
        slot->setCrystalData(crystal);
    }
    managers::TalismanManager::updateTalismanList();
    for (auto _ : state) {
        auto dialog = game::hud::HudCreationManager::talismanInfoDialog(talisman, true, false);
        game::hud::HudManager::update();
        if (!dialog || !dialog->divider(2) || !dialog->divider(2)->getDisplay()->visible()) {
            state.SkipWithError("no information showing three sockets");
            break;
        }
        dialog->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_OpenTalismanInfo)->Unit(benchmark::kMicrosecond);

} // namespace
