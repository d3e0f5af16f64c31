// The HUD's once-a-frame redraws: 300 text elements bound to ten values of a
// player model ("player$currency" and the like, 30 texts each), all ten
// change events dispatched every frame.
//
// BM_HudBoundTextsFrame: one value changes per frame, so 30 texts show a new
// text and 270 are redrawn with the one they have (the per-frame cost; aim:
// under 1 ms of CPU in Release).
// BM_HudBoundTextsAllChanging: all ten values change, so all 300 texts show new text.
// BM_DirectTextFieldsAllChanging: the reference for the one before: the same
// 300 new texts set directly on the runtime's text fields and laid out, as a
// draw would (aim: the HUD at most 1.5 times this).
// BM_LoadingScreenFrame: one frame of the first-time loading screen over the
// bundled art: both per-frame handlers, then the redraw walk over its tree
// (aim: under 150 us in Release).

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/util/Utils.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/LoadingScreen.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class HudBenchPlayer : public gpu2d::events::EventDispatcher {
    RT_DECLARE_CLASS(HudBenchPlayer)
};

RT_DEFINE_CLASS(HudBenchPlayer, "com.vexmoor.bench", rt::Object,
                [](rt::ClassBuilder<HudBenchPlayer>& c) { c.dynamic(); })

struct HudBenchValue {
    const char* property;
    const char* event;
};

constexpr std::array<HudBenchValue, 10> kHudBenchValues = {{
    {"currency", "EVENT_CURRENCY_CHANGE"},
    {"getFuel", "EventFuelChange"},
    {"getDust", "kEventDustChange"},
    {"getMaxCurrency", "kEventCompleteAppointment"},
    {"getCurrency2", "EVENT_CURRENCY2_CHANGE"},
    {"getXpTowardNextLevel", "EVENT_XP_CHANGE"},
    {"level", "EVENT_LEVELED_UP"},
    {"getUnlockedAndUnseenStoreItems", "kEventStoreItemStatusChange"},
    {"getMedals", "kEventMedalChange"},
    {"getGiftsReceievedCount", "kEventRecievedGift"},
}};
constexpr int kHudBenchTexts = 300;

struct HudBenchScene {
    std::shared_ptr<HudBenchPlayer> player;
    std::shared_ptr<game::hud::HudElement> root;
    std::vector<std::shared_ptr<rt::TextField>> fields;
    int frame = 0;

    HudBenchScene() {
        rt::Log::setConsoleOutput(false);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        player = std::make_shared<HudBenchPlayer>();
        for (const auto& value : kHudBenchValues)
            player->set(value.property, rt::Value(1000));
        game::hud::HudVariableManager::addToHash("player", rt::Value(player));
        auto screen = rt::Sprite::create();
        screen->setName("screen");
        for (int index = 0; index < kHudBenchTexts; ++index) {
            auto field = rt::TextField::create();
            field->setName(std::string("player$") + kHudBenchValues[index % kHudBenchValues.size()].property);
            field->setWidth(120);
            field->setHeight(24);
            field->setText("0");
            screen->addChild(field);
            fields.push_back(field);
        }
        root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudManager::update();
    }
    ~HudBenchScene() {
        root->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
    }
    void changeAndDraw(int changing) {
        ++frame;
        for (int index = 0; index < changing; ++index)
            player->set(kHudBenchValues[(frame + index) % kHudBenchValues.size()].property,
                        rt::Value(1000 + frame * 7 + index));
        for (const auto& value : kHudBenchValues) {
            gpu2d::events::Event event{std::string(value.event)};
            player->dispatchEvent(event);
        }
        game::hud::HudManager::update();
    }
};

void BM_HudBoundTextsFrame(benchmark::State& state) {
    HudBenchScene scene;
    for (auto _ : state)
        scene.changeAndDraw(1);
    state.SetItemsProcessed(state.iterations() * kHudBenchTexts);
}
BENCHMARK(BM_HudBoundTextsFrame)->Unit(benchmark::kMicrosecond);

void BM_HudBoundTextsAllChanging(benchmark::State& state) {
    HudBenchScene scene;
    for (auto _ : state)
        scene.changeAndDraw(static_cast<int>(kHudBenchValues.size()));
    state.SetItemsProcessed(state.iterations() * kHudBenchTexts);
}
BENCHMARK(BM_HudBoundTextsAllChanging)->Unit(benchmark::kMicrosecond);

void BM_DirectTextFieldsAllChanging(benchmark::State& state) {
    std::vector<std::shared_ptr<rt::TextField>> fields;
    for (int index = 0; index < kHudBenchTexts; ++index) {
        auto field = rt::TextField::create();
        field->setWidth(120);
        field->setHeight(24);
        fields.push_back(field);
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int index = 0; index < kHudBenchTexts; ++index) {
            auto& field = fields[static_cast<std::size_t>(index)];
            field->setText(engine::Utils::numberWithCommas(1000 + frame * 7 + index % 10));
            // Fields lay out when first read; the frame's draw reads every one.
            benchmark::DoNotOptimize(field->textWidth());
        }
    }
    state.SetItemsProcessed(state.iterations() * kHudBenchTexts);
}
BENCHMARK(BM_DirectTextFieldsAllChanging)->Unit(benchmark::kMicrosecond);

} // namespace

class HudBenchClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    double m_Now = 10000;
};

void BM_LoadingScreenFrame(benchmark::State& state) {
#ifdef VEX_BUNDLED_ART
    rt::Log::setConsoleOutput(false);
    auto clock = std::make_shared<HudBenchClock>();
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

BENCHMARK_MAIN();
