// BM_PlanetListBuild: the campaign's planet list over the bundled art for 20 planets whose pictures
// the delivery network answers at once: built, every picture reported and the list flattened, then
// cleaned up (aim: under 30 ms in Release).
// BM_PlanetListTap: a tap on that flattened list beside all 20 planets' rectangles (aim: under 20 us
// in Release).

#include "hud/HudBenchSupport.h"

// The campaign's planet list of 20 planets over the breeding scenario's home,
// each planet's picture (a 100 x 80 PNG) answered at once by a fake delivery
// network; the list's tap handler opened for the tap benchmark.
class HudBenchPlanetMap : public game::hud::PlanetMapScrollCollection {
public:
    using PlanetMapScrollCollection::PlanetMapScrollCollection;
    void tap(rt::Event& event) { onClick(event); }
};

struct HudBenchPlanetList {
    static constexpr int kPlanets = 20;
    // Enough asset updates for every picture to arrive.
    static constexpr int kMaxUpdates = 200;
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> holder;
    std::string storage;
    bool ready = false;

    HudBenchPlanetList() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        if (!stage)
            return;
        storage = (std::filesystem::temp_directory_path() / ("hud_bench_planets_" + std::to_string(::getpid())))
                      .string();
        rt::Config& config = rt::Config::instance();
        config.set("storageDir", storage);
        config.set("cdnUrl", "http://cdn.bench/");
        game::Globals::loadSettings();
        auto picture = rt::BitmapData::create(100, 80, true, 0xFF40A040);
        const auto encoded = rt::PngWriter::encode(*picture);
        const std::string png(encoded.bytes.begin(), encoded.bytes.end());
        auto transport = rt::FakeHttpTransport::install();
        transport->setResponder(
            [png](const rt::HttpRequest&) -> std::optional<rt::FakeHttpReply> { return rt::FakeHttpReply::ok(png); });
        rt::Application::reset();
        stage->attachToApplication(rt::Application::instance());
        managers::AssetManager::init();
        managers::MovieClipAssetManager::init();
        auto planets = rt::VectorObject::create(engine::CampaignPlanetTag::kAlias);
        for (int index = 0; index < kPlanets; ++index) {
            auto planet = std::make_shared<engine::CampaignPlanetTag>();
            planet->id = 9000 + index;
            planet->name = "planet_bench_" + std::to_string(index);
            planet->m_LocName = planet->name;
            planet->m_X = 120 * (index % 5);
            planet->m_Y = 200 * (index / 5);
            planet->m_Scale = 1;
            planet->m_BattleIds = rt::Value(rt::Vector<int32_t>::create({11, 12, 13}));
            auto file = std::make_shared<engine::vo::FilenameTagVO>();
            file->_filename = "planets/bench_" + std::to_string(index) + ".png";
            auto files = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
            files->items().emplace_back(file);
            planet->m_Filenames = rt::Value(files);
            planets->items().emplace_back(planet);
        }
        managers::GlobalDataManager::setData(managers::CampaignManager::kDataKeyPlanets, rt::Value(planets));
        managers::CampaignManager::init();
        auto screen = rt::Sprite::create();
        screen->setName("campaign");
        stage->addChild(screen);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        // One build ahead: the pictures are in the download cache from here on.
        const auto first = build();
        ready = first && first->isFlattened() && first->planetEntries().size() == kPlanets;
        if (first)
            first->cleanup();
    }
    ~HudBenchPlanetList() {
        if (holder)
            holder->cleanup();
        managers::MovieClipAssetManager::reset();
        managers::AssetManager::reset();
        rt::setHttpTransport(nullptr);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        if (stage)
            stage->detachFromApplication();
        rt::Application::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
        std::error_code ignored;
        if (!storage.empty())
            std::filesystem::remove_all(storage, ignored);
    }
    // The list built at the stage's top and run until it flattened.
    std::shared_ptr<HudBenchPlanetMap> build() {
        auto art = art::ArtLibrary::create("PlanetMapScrollCollectionMC");
        if (!art)
            return nullptr;
        holder->getDisplayAsContainer()->addChild(art);
        auto list = game::hud::HudElement::create<HudBenchPlanetMap>(art, holder.get());
        for (int update = 0; update < kMaxUpdates && !list->isFlattened(); ++update) {
            rt::Application::instance().runFrame();
            managers::AssetManager::update(34, managers::AssetManager::kUpdateFlagNone);
        }
        return list;
    }
};

void BM_PlanetListBuild(benchmark::State& state) {
    HudBenchPlanetList bench;
    if (!bench.ready) {
        state.SkipWithError("no flattened planet list of 20 planets over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        const auto list = bench.build();
        benchmark::DoNotOptimize(list->isFlattened());
        list->cleanup();
    }
}
BENCHMARK(BM_PlanetListBuild)->Unit(benchmark::kMillisecond);

void BM_PlanetListTap(benchmark::State& state) {
    HudBenchPlanetList bench;
    const auto list = bench.ready ? bench.build() : nullptr;
    if (!list || !list->isFlattened()) {
        state.SkipWithError("no flattened planet list of 20 planets over " VEX_BUNDLED_ART);
        return;
    }
    // Beside every rectangle: each is looked at.
    bench.stage->injectMouse("mouseMove", 1000, 760);
    rt::Event tap("click", false, false);
    for (auto _ : state)
        list->tap(tap);
    list->cleanup();
}
BENCHMARK(BM_PlanetListTap)->Unit(benchmark::kMicrosecond);
