// BM_CampaignHudOpen: over the bundled art and content, the campaign screen opened on planet 1's four
// missions, drawn once and closed. Aim: under 8 ms.
// BM_SelectMission: on that screen another mission selected (its stars, runes and the redraw). Aim:
// under 300 us.

#include "hud/DialogBenchSupport.h"

namespace {

// Builds the world both benchmarks run in. The constructor loads definitions, art and the fake
// HTTP transport before the asset managers start, and sets ready only when planet 1's tag is
// found, so ready must be tested before open(). The destructor closes the dialogs and runs one HUD
// update while the asset managers still exist, and only then resets them.
struct DialogBenchCampaign {
    DialogBenchRuntime runtime;
    bool ready = false;
    DialogBenchCampaign() {
        vex::bench::loadBundledDefinitions(VEX_CONTENT_DIR);
        rt::Log::setConsoleOutput(false);
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            return;
        rt::FakeHttpTransport::install();
        managers::AssetManager::init();
        managers::MovieClipAssetManager::init();
        game::hud::dialog::CampaignHud::reset();
        ready = static_cast<bool>(managers::CampaignManager::getCampaignPlanetTagById(1));
    }
    ~DialogBenchCampaign() {
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        managers::MovieClipAssetManager::reset();
        managers::AssetManager::reset();
        rt::setHttpTransport(nullptr);
        game::hud::dialog::CampaignHud::reset();
    }
    static std::shared_ptr<game::hud::dialog::CampaignHud> open() {
        return game::hud::HudCreationManager::campaignHud(managers::CampaignManager::getCampaignPlanetTagById(1),
                                                          nullptr, false);
    }
};

void BM_CampaignHudOpen(benchmark::State& state) {
    DialogBenchCampaign campaign;
    if (!campaign.ready) {
        state.SkipWithError("no bundled art or campaign");
        return;
    }
    size_t missions = 0;
    for (auto _ : state) {
        const auto hud = DialogBenchCampaign::open();
        game::hud::HudManager::update();
        // Read while the screen is still open, then judged once after the loop; a screen without a
        // mission map counts as 0 and fails there.
        missions = hud->missionMap() ? hud->missionMap()->missionButtons().size() : 0;
        hud->close();
        game::hud::HudManager::update();
    }
    if (missions != 4)
        state.SkipWithError("planet 1 did not show its four missions");
}
BENCHMARK(BM_CampaignHudOpen)->Unit(benchmark::kMicrosecond);

void BM_SelectMission(benchmark::State& state) {
    DialogBenchCampaign campaign;
    const auto hud = campaign.ready ? DialogBenchCampaign::open() : nullptr;
    // The size test also guards the loop below, which indexes the buttons with 0 to 3.
    if (!hud || !hud->missionMap() || hud->missionMap()->missionButtons().size() != 4) {
        state.SkipWithError("no campaign screen with planet 1's four missions");
        return;
    }
    // Draws the opened screen once before timing, so that first pass is not charged to a
    // selection.
    game::hud::HudManager::update();
    auto& map = *hud->missionMap();
    const auto buttons = map.missionButtons();
    const std::vector<int32_t> battles = {11, 12, 13, 14};
    size_t next = 1;
    for (auto _ : state) {
        map.showSelectedMission(battles[next], buttons[next].get());
        game::hud::HudManager::update();
        // Runs 1, 2, 3, 0, 1, so the battles go 12, 13, 14, 11, 12 and no iteration selects the
        // mission the one before it selected.
        next = (next + 1) % battles.size();
    }
    hud->close();
}
BENCHMARK(BM_SelectMission)->Unit(benchmark::kMicrosecond);

} // namespace
