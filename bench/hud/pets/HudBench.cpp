// BM_BestiaryLayout: the bestiary row of the bundled content's terra species (22 icons, the bundled
// art) laid out again after a filter change (aim: under 100 us in Release).
// BM_BestiarySpeciesIcons: a row of one species of three forms built: its three icons created and
// bound in one frame (aim: under 2 ms in Release, so the row's 20 ms budget creates several species a
// frame).

#include "hud/HudBenchSupport.h"

// ---- the bestiary ----

// A bestiary row "row" of the element over the species given, before its icons exist.
std::shared_ptr<game::hud::BeastsByType> hudBenchBestiaryEmptyRow(const std::string& element,
                                                                  const rt::Value& species) {
    auto display = art::ArtLibrary::create("BeastsByTypeMC");
    if (!display)
        return nullptr;
    display->setName("row");
    game::hud::HudVariableManager::addToHash("row.petList", species);
    game::hud::HudVariableManager::addToHash("row.slot", rt::Value(element));
    return game::hud::HudElement::create<game::hud::BeastsByType>(std::shared_ptr<rt::DisplayObject>(display),
                                                                   nullptr);
}

// Its icons created in frames and bound.
void hudBenchCreateIcons(game::hud::BeastsByType& row) {
    row.updateBeasts();
    // The clock stands still, so one frame creates the whole row.
    for (int frame = 0; frame < 50 && !row.isBeastListCreated(); ++frame)
        rt::DisplayObject::broadcast(rt::Event::kEnterFrame);
    game::hud::HudManager::update();
}

std::shared_ptr<game::hud::BeastsByType> hudBenchBestiaryRow(const std::string& element, const rt::Value& species) {
    auto row = hudBenchBestiaryEmptyRow(element, species);
    if (row)
        hudBenchCreateIcons(*row);
    return row;
}

rt::Value hudBenchSpecies(int32_t elementId, size_t most) {
    auto list = rt::Array::create();
    if (const auto found = managers::MonsterManager::getMonstersWithElement(elementId))
        for (const auto& tag : *found)
            if (list->length() < most)
                list->push(rt::Value(tag));
    return rt::Value(list);
}

void BM_BestiaryLayout(benchmark::State& state) {
    HudBenchLaboratory bench("BeastsByTypeMC");
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueMonsterElement, rt::Value(5));
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueRarityMask, rt::Value(0));
    const auto row = bench.root ? hudBenchBestiaryRow("terra", hudBenchSpecies(managers::ElementManager::nameToId("terra"), 1000))
                                : nullptr;
    if (!row || row->allBeastsInList().size() != 22) {
        state.SkipWithError("no terra row of 22 icons over the bundled content");
        return;
    }
    // Two masks in turn: everything, then the common species only.
    size_t turn = 0;
    for (auto _ : state) {
        game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueRarityMask,
                                                 rt::Value(++turn % 2 == 0 ? 0 : 1));
        row->updateBeasts();
        game::hud::HudManager::update();
    }
    row->cleanup();
}
BENCHMARK(BM_BestiaryLayout)->Unit(benchmark::kMicrosecond);

void BM_BestiarySpeciesIcons(benchmark::State& state) {
    HudBenchLaboratory bench("BeastsByTypeMC");
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueMonsterElement, rt::Value(1));
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueRarityMask, rt::Value(0));
    // Flame's first species has three forms.
    const rt::Value species = hudBenchSpecies(managers::ElementManager::nameToId("flame"), 1);
    const auto probe = bench.root ? hudBenchBestiaryRow("flame", species) : nullptr;
    if (!probe || probe->allBeastsInList().size() != 3) {
        state.SkipWithError("no flame species of three forms in the bundled content");
        return;
    }
    probe->cleanup();
    for (auto _ : state) {
        state.PauseTiming();
        const auto row = hudBenchBestiaryEmptyRow("flame", species);
        state.ResumeTiming();
        hudBenchCreateIcons(*row);
        state.PauseTiming();
        row->cleanup();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BestiarySpeciesIcons)->Unit(benchmark::kMicrosecond);
