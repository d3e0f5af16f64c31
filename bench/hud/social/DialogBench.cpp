// BM_PlayerInfoOpen: over the bundled art, a player's card with a title opened by its creator, drawn
// once and closed. Aim: under 3 ms.
// BM_MemberOptionsRedraw: the member options panel's redraw for a leader looking at a cadet (the rank
// rules of seven buttons and their layout). Aim: under 100 us.

#include "hud/DialogBenchSupport.h"

namespace {

void BM_PlayerInfoOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto info = std::make_shared<managers::PlayerInfoVO>(900003);
    info->m_Name = "Moss";
    info->m_PlayerTitle = 1;
    const rt::Value summary = game::hud::PlayerInfoBinding::of(info);
    for (auto _ : state) {
        auto card = game::hud::HudCreationManager::playerInfoDialog(game::Player::player(), summary, true);
        game::hud::HudManager::update();
        card->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_PlayerInfoOpen)->Unit(benchmark::kMicrosecond);

void BM_MemberOptionsRedraw(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto holder = rt::Sprite::create();
    holder->setName("host");
    runtime.stage->addChild(holder);
    auto host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    auto art = art::ArtLibrary::create("AllianceMemberOptionsMC");
    art->setName("options");
    holder->addChild(art);
    game::hud::HudManager::checkDisplay(art, host.get(), true);
    auto panel = host->getChildElement<game::hud::AllianceMemberOptions>();
    game::hud::HudVariableManager::addToHash(
        host->getHudElementName("friend", "options"),
        game::hud::FriendsInfoBinding::of(managers::AllianceManager::getPlayerAllianceMember(900003)));
    for (auto _ : state) {
        panel->updateDisplay();
        game::hud::HudManager::update();
    }
    // The profile, the kick and three rank changes (a gift too while a slot is free).
    if (!panel || panel->shownButtons().size() < 5)
        state.SkipWithError("the leader's actions on a cadet were not shown");
    host->cleanup();
    game::hud::HudManager::update();
}
BENCHMARK(BM_MemberOptionsRedraw)->Unit(benchmark::kMicrosecond);

} // namespace
