// BM_CreateAlliancePanelShow: over the bundled art, the founding panel given the leader's alliance
// again and drawn. Aim: under 1 ms.
// BM_AllianceDialogOpen: over the bundled art, a member's alliance window (his alliance of 50 members,
// their rows built) opened, drawn once and closed. Aim: under 10 ms.
// BM_AllianceListRebuild50: the search's answer of 50 alliances bound and its rows built again. Aim:
// under 5 ms.
// BM_RemoveDuplicateMascots: 1,000 pets of 300 pairs of species and stage cut to one mascot a pair.
// Aim: under 200 us.
// BM_FriendsDialogOpen: over the bundled art, the friends window opened by its creator, given three
// news pages, drawn once on its Gifts page and closed. Aim: under 8 ms.
// BM_NewsPageTurn: on its News page, a page turned (counter, arrows, the HTML of a page with a link
// and its format, the redraw). Aim: under 300 us.
// BM_LeaderboardsTabSwitch: over the bundled art, the open leaderboards window switched to another
// board (tab looks, boards shown and hidden, the redraw). Aim: under 200 us.

#include "hud/DialogBenchSupport.h"

namespace {

// ---- founding an alliance ----

void BM_CreateAlliancePanelShow(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto holder = rt::Sprite::create();
    holder->setName("window");
    runtime.stage->addChild(holder);
    auto host = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    auto art = art::ArtLibrary::create("AllianceNameInfoMC");
    art->setName("panel");
    holder->addChild(art);
    game::hud::HudManager::checkDisplay(art, host.get(), true);
    auto panel = host->getChildElement<game::hud::CreateAlliancePanel>();
    if (!panel) {
        state.SkipWithError("the art made no founding panel");
        return;
    }
    for (auto _ : state) {
        panel->setAlliance(managers::AllianceManager::playerAlliance());
        panel->updateDisplay();
        game::hud::HudManager::update();
    }
    host->cleanup();
    game::hud::HudManager::update();
}
BENCHMARK(BM_CreateAlliancePanelShow)->Unit(benchmark::kMicrosecond);

void BM_RemoveDuplicateMascots(benchmark::State& state) {
    TalismanBenchRuntime runtime;
    std::vector<std::shared_ptr<engine::Pet>> pets;
    for (int index = 0; index < 1000; ++index) {
        // 300 pairs: two species at 150 stages, in a shuffled order.
        const int pair = (index * 7919) % 300;
        auto pet = std::make_shared<engine::Pet>(managers::MonsterManager::getTagById(pair % 2 ? 21 : 484), 1,
                                                 rt::Value::null());
        pet->setEvolutionStage(pair / 2);
        pets.push_back(std::move(pet));
    }
    size_t kept = 0;
    for (auto _ : state) {
        const auto mascots = game::hud::dialog::BrowseMascotsDialog::RemoveDupelicateMonsters(pets);
        kept = mascots.size();
        benchmark::DoNotOptimize(kept);
    }
    if (kept != 300)
        state.SkipWithError("not one mascot per pair");
}
BENCHMARK(BM_RemoveDuplicateMascots)->Unit(benchmark::kMicrosecond);

// Three news pages as the news file makes them, the first with a link.
game::hud::dialog::FriendsDialog::Panels friendsBenchPages() {
    game::hud::dialog::FriendsDialog::Panels pages;
    for (const char* text : {"Visit https://x.example/n now for the notes of this week's news", "Two",
                             "Three and some more words of news to read"}) {
        auto page = std::make_shared<managers::vo::NewsPanelInfoVO>();
        page->m_Link = managers::GlobalDataManager::parseLink(text);
        page->m_Content = managers::GlobalDataManager::replaceLinkWithHtml(text, page->m_Link);
        pages.push_back(page);
    }
    return pages;
}

void BM_FriendsDialogOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    const auto pages = friendsBenchPages();
    for (auto _ : state) {
        auto window = game::hud::HudCreationManager::friendsDialog();
        window->onGetNewsPanel(pages);
        window->showFriendsDialogMessage(false);
        game::hud::HudManager::update();
        window->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_FriendsDialogOpen)->Unit(benchmark::kMicrosecond);

void BM_NewsPageTurn(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto window = game::hud::HudCreationManager::friendsDialog();
    window->onGetNewsPanel(friendsBenchPages());
    window->newsButton()->trigger();
    game::hud::HudManager::update();
    for (auto _ : state) {
        // Back and forth between the first pages, so the link's page comes every other turn.
        if (window->currentNewsPanel() == 0)
            window->rightArrow()->trigger();
        else
            window->leftArrow()->trigger();
        game::hud::HudManager::update();
    }
    if (window->panels().size() != 3)
        state.SkipWithError("the pages were not taken");
    window->close();
    game::hud::HudManager::update();
}
BENCHMARK(BM_NewsPageTurn)->Unit(benchmark::kMicrosecond);

void BM_LeaderboardsTabSwitch(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto window = game::hud::HudCreationManager::leaderboardsDialog();
    game::hud::HudManager::update();
    for (auto _ : state) {
        if (window->leaderboardState() == game::hud::dialog::LeaderboardsDialog::kLeaderboardPlayers)
            window->alliancesButton()->trigger();
        else
            window->playersButton()->trigger();
        game::hud::HudManager::update();
    }
    window->close();
    game::hud::HudManager::update();
}
BENCHMARK(BM_LeaderboardsTabSwitch)->Unit(benchmark::kMicrosecond);
// ---- the alliance window ----

// The player leads alliance 57 of 50 members.
void allianceBenchFiftyMembers() {
    auto members = rt::Array::create();
    for (int32_t index = 0; index < 50; ++index) {
        auto member = rt::Object::create();
        member->set("player_id", rt::Value(index == 0 ? 42 : 900000 + index));
        member->set("name", rt::Value("M" + std::to_string(index)));
        member->set("alliance_id", rt::Value(57));
        member->set("alliance_rank", rt::Value(index == 0 ? 0 : 4));
        member->set("medals", rt::Value(index * 10));
        members->push(rt::Value(member));
    }
    auto data = rt::Object::create();
    data->set("id", rt::Value(57));
    data->set("name", rt::Value("Night Owls"));
    data->set("member_count", rt::Value(50));
    data->set("members", rt::Value(members));
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("alliance_id", rt::Value(57));
    reply->set("alliance_rank", rt::Value(0));
    reply->set("alliance_data", rt::Value(data));
    managers::AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
}

void BM_AllianceDialogOpen(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    allianceBenchFiftyMembers();
    for (auto _ : state) {
        auto window = game::hud::HudElement::create<game::hud::dialog::AllianceDialog>(-1);
        managers::DialogManager::pushDialog(window);
        game::hud::HudManager::update();
        const auto& panel = window->myAlliancePanel();
        if (!panel || !panel->memberList() || panel->memberList()->rows().size() != 50) {
            state.SkipWithError("the window shows no 50 members");
            break;
        }
        window->close();
    }
    game::hud::HudManager::update();
}
BENCHMARK(BM_AllianceDialogOpen)->Unit(benchmark::kMicrosecond);

void BM_AllianceListRebuild50(benchmark::State& state) {
    DialogBenchRuntime runtime;
    MemberBenchWorld world(runtime);
    if (!world.loaded) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto list = rt::Array::create();
    for (int32_t index = 0; index < 50; ++index) {
        auto alliance = rt::Object::create();
        alliance->set("id", rt::Value(100 + index));
        alliance->set("name", rt::Value("Pack " + std::to_string(index)));
        alliance->set("member_count", rt::Value(index));
        list->push(rt::Value(alliance));
    }
    const auto alliances = managers::AllianceManager::updateAllianceVOs(list);
    auto window = game::hud::HudElement::create<game::hud::dialog::AllianceDialog>(-1);
    managers::DialogManager::pushDialog(window);
    game::hud::HudManager::update();
    const auto& search = window->searchAlliancesPanel();
    if (!search || !search->list()) {
        state.SkipWithError("the window has no search list");
        return;
    }
    for (auto _ : state) {
        search->setAllianceList(alliances);
        if (search->list()->rows().size() != 50) {
            state.SkipWithError("not 50 rows");
            break;
        }
    }
    window->close();
    game::hud::HudManager::update();
}
BENCHMARK(BM_AllianceListRebuild50)->Unit(benchmark::kMicrosecond);

} // namespace
