#include "hud/DialogBenchSupport.h"

// ---- the administrator's tools ----

// The gift form opened and closed for an administrator: the kinds, the
// element and rarity choices, and the rune and crystal previews.
void BM_AdminGiftOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    DialogBenchContent content;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    game::Player::player()->m_PlayerType = game::Player::kPlayerTypeAdmin;
    for (auto _ : state) {
        const auto form = game::hud::HudCreationManager::adminGiftDialog(900003, nullptr);
        game::hud::HudManager::update();
        if (!form || !form->option("rune")) {
            state.SkipWithError("no gift form over " VEX_BUNDLED_ART);
            break;
        }
        form->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_AdminGiftOpen)->Unit(benchmark::kMicrosecond);

// The title tool opened and closed with a row for each of the content's titles.
void BM_AdminTitleOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    DialogBenchContent content;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    game::Player::player()->m_PlayerType = game::Player::kPlayerTypeAdmin;
    const size_t titles = managers::PlayerTitleManager::getPlayerTitles().size();
    for (auto _ : state) {
        const auto tool = game::hud::HudCreationManager::adminTitleDialog(900003, nullptr);
        game::hud::HudManager::update();
        if (!tool || !tool->titleList() || tool->titleList()->buttons().size() != titles || titles == 0) {
            state.SkipWithError("no title tool with a row per title over " VEX_BUNDLED_ART);
            break;
        }
        tool->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_AdminTitleOpen)->Unit(benchmark::kMicrosecond);
