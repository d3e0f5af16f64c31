// BM_HudBoundTextsFrame: one value changes per frame, so 30 texts show a new text and 270 are redrawn
// with the one they have (the per-frame cost; aim: under 1 ms of CPU in Release).
// BM_HudBoundTextsAllChanging: all ten values change, so all 300 texts show new text.
// BM_DirectTextFieldsAllChanging: the reference for the one before: the same 300 new texts set
// directly on the runtime's text fields and laid out, as a draw would (aim: the HUD at most 1.5 times
// this).

#include "hud/HudBenchSupport.h"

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
