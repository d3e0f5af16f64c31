// BM_CurrencyBarsRedraw: the home screen's coin, dust, star gem and fuel bars and the experience bar
// over the bundled art, bound to a main player, all redrawn after one change of the player's coins
// (aim: under 150 us in Release).
// BM_ShieldTick: the shield timer's count-down, one tick of the second timer and its redraw (aim:
// under 20 us in Release).
// BM_LoadingScreenFrame: one frame of the first-time loading screen over the bundled art: both
// per-frame handlers, then the redraw walk over its tree (aim: under 150 us in Release).
// BM_BuildHabitatBar: the action bar of a habitat of six housed creatures (hud_probe's scenario
// habitat-six.json on the bundled content) rebuilt: clean-up, the nine buttons, the label, the
// conversion walk and the first redraw of its children (aim: under 2 ms in Release).
// BM_SlideFrame: one frame of that bar's slide-in (aim: under 20 us in Release).
// BM_SetTextAndDirection: the tutorials' speech box given a new text and direction (the text fitted,
// the box's height and both octagon masks redrawn, the tail and place set), alternating a short and a
// long text (aim: under 0.3 ms in Release).
// BM_SelectAndClear: the main HUD selects the scenario breeding-idle.json's breeder, builds its bar,
// soft-clears it and runs the slide-out frames to their end (aim: under 3 ms in Release).
// BM_DoesFusionPairExist: the fusion pairing check over a player of 500 creatures of the six starter
// species (aim: under 300 us in Release).

#include "hud/HudBenchSupport.h"

namespace {

// ---- the home screen's bars ----

void BM_CurrencyBarsRedraw(benchmark::State& state) {
    HudBenchHome home({"CoinBarMC", "DustBarMC", "StarGemBarMC", "FuelBarMC", "ExperienceBarMC"});
    if (!home.ready) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    int32_t coins = 1000;
    for (auto _ : state) {
        home.player->setCurrency(++coins);
        home.root->updateDisplay();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_CurrencyBarsRedraw)->Unit(benchmark::kMicrosecond);

void BM_ShieldTick(benchmark::State& state) {
    HudBenchHome home({"ShieldTimerMC"});
    if (!home.ready) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto timer = home.root->children().empty()
                     ? nullptr
                     : std::dynamic_pointer_cast<game::hud::HudShieldTimer>(home.root->children()[0]);
    if (!timer || !timer->getDisplay()->visible() || !timer->m_TimerText) {
        state.SkipWithError("the shield timer shows no shield");
        return;
    }
    std::string before = timer->m_TimerText->getText();
    int changes = 0;
    for (auto _ : state) {
        home.clock->m_Now += 1001;
        managers::TimeManager::update();
        game::hud::HudManager::update();
        if (timer->m_TimerText->getText() != before) {
            before = timer->m_TimerText->getText();
            ++changes;
        }
    }
    state.counters["textChanges"] = changes;
}
BENCHMARK(BM_ShieldTick)->Unit(benchmark::kMicrosecond);

// The loading screen's clock starts later than the bars' one.
class HudBenchLoadingClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    double m_Now = 10000;
};

void BM_LoadingScreenFrame(benchmark::State& state) {
#ifdef VEX_BUNDLED_ART
    rt::Log::setConsoleOutput(false);
    auto clock = std::make_shared<HudBenchLoadingClock>();
    auto previousClock = rt::setClock(clock);
    auto stage = rt::NativeStage::create(1024, 768);
    game::Globals::nativeStage = stage.get();
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled")) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        rt::setClock(previousClock);
        return;
    }
    managers::TipsManager::init();
    std::vector<managers::TipsManager::TipPtr> tips;
    for (int index = 0; index < 3; ++index) {
        auto tip = std::make_shared<managers::vo::GameplayTipVO>();
        tip->id = index + 1;
        tip->m_Category = managers::TipsManager::kCategoryFirstTime;
        tip->tipText = "tip " + std::to_string(index);
        tips.push_back(tip);
    }
    managers::TipsManager::setTips(tips);
    {
        auto screen = game::hud::HudElement::create<game::hud::main::FirstTimePlayerInitialLoadingScreen>();
        stage->addChild(screen->getDisplay());
        for (auto _ : state) {
            clock->m_Now += 33;
            rt::Event enterFrame(rt::Event::kEnterFrame);
            screen->getDisplay()->dispatchEvent(enterFrame);
            screen->frameUpdateDisplayRecursive();
        }
        screen->close();
    }
    game::hud::main::LoadingScreen::reset();
    managers::TipsManager::reset();
    art::ArtLibrary::reset();
    game::Globals::nativeStage = nullptr;
    rt::setClock(previousClock);
#else
    state.SkipWithError("built without the bundled art");
#endif
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// ---- the selected tile's action bar ----

// The bar of the scenario's habitat under a root at the stage size.
struct HudBenchBar {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> root;
    std::shared_ptr<game::hud::TargetTileHud> bar;
    bool ready = false;

    HudBenchBar() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/habitat-six.json", home);
        if (!stage)
            return;
        auto screen = rt::Sprite::create();
        screen->setName("home");
        stage->addChild(screen);
        root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        bar = game::hud::HudElement::create<game::hud::TargetTileHud>(root.get());
        screen->addChild(bar->getDisplay());
        root->addChildElement(bar);
        bar->setTile(home->buildings().front().second);
        game::hud::HudManager::update();
        ready = bar->m_PetButtons.size() == 6;
    }
    ~HudBenchBar() {
        if (root)
            root->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_BuildHabitatBar(benchmark::State& state) {
    HudBenchBar bench;
    if (!bench.ready) {
        state.SkipWithError("no six-slot habitat bar over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        bench.bar->updateDisplay();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_BuildHabitatBar)->Unit(benchmark::kMicrosecond);

void BM_SlideFrame(benchmark::State& state) {
    HudBenchBar bench;
    if (!bench.ready) {
        state.SkipWithError("no six-slot habitat bar over " VEX_BUNDLED_ART);
        return;
    }
    rt::Event frame{rt::Event::kEnterFrame};
    // The slide-in's ten frames, over and over (the counter wraps at its end).
    for (auto _ : state)
        bench.bar->slideButtons(frame);
}
BENCHMARK(BM_SlideFrame)->Unit(benchmark::kMicrosecond);

void BM_SetTextAndDirection(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled") ||
        !art::ArtLibrary::has(game::tutorials::TutorialArrowText::kSymbol)) {
        state.SkipWithError("no speech box art in " VEX_BUNDLED_ART);
        return;
    }
    game::Globals::s_GlobalScale = 1;
    game::tutorials::TutorialArrowText box("");
    // A one-line and a four-line text, so the box's height and masks change each time.
    const std::array<const char*, 2> texts{
        "Tap the hatchery.",
        "Your beasts work while you are away. Come back often to collect what they made, "
        "and keep your buildings busy: a full building waits for you before it starts again."};
    const std::array<const char*, 2> directions{"bottom left", "top center"};
    size_t next = 0;
    for (auto _ : state) {
        box.setText(texts[next]);
        box.setDirection(directions[next]);
        next = 1 - next;
    }
    state.counters["height"] = box.boxHeight();
    art::ArtLibrary::reset();
}
BENCHMARK(BM_SetTextAndDirection)->Unit(benchmark::kMicrosecond);

// ---- the main HUD's selection ----

// The main HUD over the scenario's breeder on a 1024 x 768 stage.
struct HudBenchMainHud {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::MainHud> hud;
    std::shared_ptr<engine::Tile> tile;
    bool ready = false;

    HudBenchMainHud() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        if (!stage)
            return;
        hud = game::hud::HudCreationManager::mainHud();
        stage->addChild(hud->getDisplay());
        game::hud::HudManager::update();
        tile = home->buildings().front().second;
        ready = tile != nullptr;
    }
    ~HudBenchMainHud() {
        if (hud)
            hud->cleanup();
        hud.reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudCreationManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_SelectAndClear(benchmark::State& state) {
    HudBenchMainHud bench;
    if (!bench.ready) {
        state.SkipWithError("no breeder scenario over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        bench.hud->targetTile(bench.tile);
        game::hud::HudManager::update();
        if (!bench.hud->m_TileHud || bench.hud->m_TileHud->m_AllButtons.empty()) {
            state.SkipWithError("the selection built no bar");
            return;
        }
        bench.hud->clearTargetTile();
        for (int frame = 0; frame < 200 && bench.hud->m_TileHud; ++frame)
            bench.stage->runFrameEvents();
        if (bench.hud->m_TileHud) {
            state.SkipWithError("the bar's slide-out did not end");
            return;
        }
    }
}
BENCHMARK(BM_SelectAndClear)->Unit(benchmark::kMicrosecond);

void BM_DoesFusionPairExist(benchmark::State& state) {
    HudBenchMainHud bench;
    const auto& player = game::Player::player();
    if (!bench.ready || !player) {
        state.SkipWithError("no scenario player over " VEX_BUNDLED_ART);
        return;
    }
    const auto& species = engine::MonsterTag::STARTER_PET_IDS;
    for (size_t i = player->pets().size(); i < 500; ++i)
        player->newPetById(species[i % species.size()], 1, rt::Value::null(), "bench", rt::Value::null());
    if (player->pets().size() != 500) {
        state.SkipWithError("the player did not take 500 creatures");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(game::hud::TargetTileHud::doesFusionPairExist(bench.tile));
}
BENCHMARK(BM_DoesFusionPairExist)->Unit(benchmark::kMicrosecond);
