// Pointer input on its way through the HUD, on the HUD test art over a
// headless native stage and a manual clock.
//
// BM_PointerMove: one pointer move on the bare stage through the input
// manager's chain of four handlers (aim: under 3 us in Release).
// BM_ListDragStep: one drag step of a scroll list of 200 items: every item
// moves and is clipped against the window (aim: under 50 us).
// BM_ListFlickFrame: one coasting frame of the same list (the per-frame cost
// of a flick).
// BM_CenterSelectFlickFrame: one coasting frame of a centre-select list of 100
// items: every item moves, is clipped and protrudes, and the selection is
// marked (aim: under 60 us).
// BM_ButtonTap: a press and release on one of 200 buttons on the stage,
// click included (aim: under 50 us).

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/NativeStage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

class InputBenchClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    double m_Now = 10000;
};

// The stages, the clock and the art, for the length of one benchmark.
struct InputBenchRuntime {
    InputBenchRuntime() {
        rt::Log::setConsoleOutput(false);
        previousClock = rt::setClock(clock);
        game::Globals::nativeStage = stage.get();
        game::Globals::stage = world.get();
        // The lists measure their press areas with the HUD scale.
        game::Globals::setGlobalStageScale(1024, 768);
        std::ifstream file(VEX_HUD_TEST_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "hud_test"))
            throw std::runtime_error("no HUD test art at " VEX_HUD_TEST_ART);
        managers::InputManager::reset();
        game::hud::ButtonElement::resetClickLock();
    }
    ~InputBenchRuntime() {
        managers::InputManager::reset();
        art::ArtLibrary::reset();
        game::Globals::nativeStage = nullptr;
        game::Globals::stage = nullptr;
        rt::setClock(previousClock);
    }
    std::shared_ptr<InputBenchClock> clock = std::make_shared<InputBenchClock>();
    std::shared_ptr<rt::Clock> previousClock;
    std::shared_ptr<rt::NativeStage> stage = rt::NativeStage::create(1024, 768);
    std::shared_ptr<gpu2d::display::Stage> world = std::make_shared<gpu2d::display::Stage>(1024, 768);
};

void BM_PointerMove(benchmark::State& state) {
    InputBenchRuntime runtime;
    managers::InputManager::init();
    int handled = 0;
    for (int index = 0; index < 4; ++index)
        managers::InputManager::registerHandler(
            [&handled](gpu2d::events::Event&) {
                ++handled;
                return managers::InputManager::STATUS_OK;
            },
            "bench", index);
    double x = 100;
    for (auto _ : state) {
        x = x >= 900 ? 100 : x + 1;
        runtime.stage->injectMouse("mouseMove", x, 300);
    }
    benchmark::DoNotOptimize(handled);
}
BENCHMARK(BM_PointerMove);

// A list of 200 items held down at (100, 250).
struct InputBenchList {
    explicit InputBenchList(InputBenchRuntime& runtime) {
        auto art = art::ArtLibrary::create("ListTestMC");
        runtime.stage->addChild(art);
        holder = game::hud::HudElement::create<game::hud::HudElement>(rt::Sprite::create(), nullptr);
        list = game::hud::HudElement::create<game::hud::ScrollCollection>(
            art, holder.get(), game::hud::ScrollCollection::kDirectionY, false, true);
        for (int index = 0; index < 200; ++index) {
            auto item = art::ArtLibrary::create("ListItemTestMC");
            item->setY(60.0 * index);
            list->addScrollableObject(item);
        }
    }
    ~InputBenchList() {
        list->cleanup();
        holder->cleanup();
    }
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<game::hud::ScrollCollection> list;
};

void BM_ListDragStep(benchmark::State& state) {
    InputBenchRuntime runtime;
    InputBenchList bench(runtime);
    runtime.stage->injectMouse("mouseDown", 100, 250);
    // Past the drag threshold before the timing starts.
    runtime.stage->injectMouse("mouseMove", 100, 240);
    double y = 240;
    double step = -3;
    for (auto _ : state) {
        if (y < 20 || y > 280)
            step = -step;
        y += step;
        runtime.stage->injectMouse("mouseMove", 100, y);
    }
    if (!bench.list->isDragging())
        state.SkipWithError("the list is not dragged");
    runtime.stage->injectMouse("mouseUp", 100, y);
}
BENCHMARK(BM_ListDragStep);

void BM_ListFlickFrame(benchmark::State& state) {
    InputBenchRuntime runtime;
    InputBenchList bench(runtime);
    int64_t coasting = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench.list->isFlicking()) {
            bench.list->scrollByValue(-100000);
            runtime.stage->injectMouse("mouseDown", 100, 280);
            runtime.stage->injectMouse("mouseMove", 100, 20);
            runtime.stage->injectMouse("mouseUp", 100, 20);
        }
        coasting += bench.list->isFlicking() ? 1 : 0;
        state.ResumeTiming();
        rt::Event frame("enterFrame");
        bench.list->dispatchEvent(frame);
    }
    if (coasting == 0)
        state.SkipWithError("the list never coasts");
}
BENCHMARK(BM_ListFlickFrame);

// The records of the benchmark's picker.
class InputBenchRecord : public rt::Object {
    RT_DECLARE_CLASS(InputBenchRecord)
};
RT_DEFINE_CLASS(InputBenchRecord, "com.vexmoor.bench.input", rt::Object,
                [](rt::ClassBuilder<InputBenchRecord>&) {})

void BM_CenterSelectFlickFrame(benchmark::State& state) {
    using game::hud::ScrollCollectionCenterSelect;
    InputBenchRuntime runtime;
    auto art = art::ArtLibrary::create("ListTestMC");
    runtime.stage->addChild(art);
    auto holder = game::hud::HudElement::create<game::hud::HudElement>(rt::Sprite::create(), nullptr);
    auto list = game::hud::HudElement::create<ScrollCollectionCenterSelect>(
        art, holder.get(), game::hud::ScrollCollection::kDirectionY, false, "OkButtonMC",
        &InputBenchRecord::staticClassInfo(), &game::hud::ButtonElement::staticClassInfo());
    auto records = rt::Array::create();
    for (int index = 0; index < 100; ++index)
        records->push(rt::Value(std::static_pointer_cast<rt::Object>(std::make_shared<InputBenchRecord>())));
    game::hud::HudVariableManager::addToHash(
        list->getHudElementName(game::hud::HudVariableManager::kValueCenterSelectList, ""),
        rt::Value(std::static_pointer_cast<rt::Object>(records)));
    list->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
    list->initVariables();
    list->updateDisplay();
    list->initCompleted();
    list->setCenterPointPercentage(0.5);
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!list->isFlicking()) {
            list->scrollByValue(-100000);
            runtime.stage->injectMouse("mouseDown", 150, 280);
            runtime.stage->injectMouse("mouseMove", 150, 20);
            runtime.stage->injectMouse("mouseUp", 150, 20);
        }
        frames += list->isFlicking() ? 1 : 0;
        state.ResumeTiming();
        rt::Event frame("enterFrame");
        list->dispatchEvent(frame);
    }
    if (list->selectableObjects().size() != 100 || frames == 0)
        state.SkipWithError("no flick over 100 items");
    state.counters["coastingShare"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    list->cleanup();
    holder->cleanup();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
}
BENCHMARK(BM_CenterSelectFlickFrame);

void BM_ButtonTap(benchmark::State& state) {
    InputBenchRuntime runtime;
    std::vector<std::shared_ptr<game::hud::ButtonElement>> buttons;
    int clicks = 0;
    for (int index = 0; index < 200; ++index) {
        auto art = art::ArtLibrary::create("OkButtonMC");
        art->setX(100.0 * (index % 10));
        art->setY(40.0 * (index / 10));
        runtime.stage->addChild(art);
        auto button = game::hud::HudElement::create<game::hud::ButtonElement>(art, nullptr);
        button->setMouseUpSound(-1);
        button->addClickFunction([&clicks](rt::MouseEvent&) { ++clicks; });
        buttons.push_back(button);
    }
    for (auto _ : state) {
        // Past the shared press lock.
        runtime.clock->m_Now += 250;
        runtime.stage->injectMouse("mouseDown", 550, 420);
        runtime.stage->injectMouse("mouseUp", 550, 420);
    }
    if (clicks == 0)
        state.SkipWithError("no click");
    for (const auto& button : buttons)
        button->cleanup();
}
BENCHMARK(BM_ButtonTap);

} // namespace

BENCHMARK_MAIN();
