// The event hub's two hot paths: one "EVENT_TILE_PLACED" through 300
// condition listeners of which 30 watch an "own tile" condition (the event
// changes no count, so nobody is called), and a check of a list of ten
// counter conditions, all met.
#include "engine/events/CustomEvent.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/vo/GameConditionVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

namespace {

using managers::EventManager;
using managers::vo::GameConditionVO;

// A player whose numbers never change, so the state of a condition cannot shift between
// iterations.
class EventBenchPlayer final : public managers::EventPlayer {
public:
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return m_Dispatcher; }
    int32_t level() const override { return 20; }
    int32_t getMedals() const override { return 40; }
    int32_t currency() const override { return 5000; }
    // Gives 2 for any tile id, which is below the 5 asked for by the own-tile conditions in the
    // dispatch benchmark.
    int32_t getTileCount(int32_t) const override { return 2; }

    // The same dispatcher that eventDispatcher() hands out. The benchmark sends its events
    // straight through it.
    std::shared_ptr<gpu2d::events::EventDispatcher> m_Dispatcher =
        std::make_shared<gpu2d::events::EventDispatcher>();
};

// Builds a condition list from pairs of type and required count. Each call makes new condition
// objects, so no two lists share any.
rt::Value eventBenchList(std::initializer_list<std::pair<std::string_view, double>> conditions) {
    auto vector = rt::VectorObject::create(GameConditionVO::kAlias);
    for (const auto& [type, count] : conditions) {
        auto condition = std::make_shared<GameConditionVO>();
        condition->m_Type = type;
        condition->m_Count = count;
        vector->items().emplace_back(condition);
    }
    return rt::Value(vector);
}

// Counts its calls and ignores what they report.
struct EventBenchCounter {
    void onProgress(const gpu2d::events::Event*, int32_t, int32_t, const rt::Value&) { ++calls; }
    int64_t calls = 0;
};

void BM_DispatchTilePlaced(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    // Clears what an earlier run in the same process left behind. Without it, listeners could pile
    // up when the library calls this function again.
    EventManager::reset();
    auto player = std::make_shared<EventBenchPlayer>();
    const auto previous = managers::EventPlayer::install(player);
    // Comes after the install, so the player and its dispatcher are in place when the manager is
    // told that loading is over.
    EventManager::onGameLoadComplete();
    EventBenchCounter counter;
    std::vector<rt::Value> lists;
    for (int32_t i = 0; i < 300; ++i) {
        // Indexes 0, 10, up to 290 get the own-tile list, which makes 30. Every condition stays
        // unmet: 2 tiles against 5, level 20 against 30, and 40 medals against 50.
        lists.push_back(i % 10 == 0 ? eventBenchList({{EventManager::kConditionOwnTile, 5},
                                                      {EventManager::kConditionPlayerLevel, 30}})
                                    : eventBenchList({{EventManager::kConditionPlayerLevel, 30},
                                                      {EventManager::kConditionBattleMedals, 50}}));
        // The callback holds a plain pointer to the local counter, so the counter must outlive the
        // registration. The reset below the loop runs while it is still in scope.
        EventManager::addConditionListener(rt::bind(&counter, &EventBenchCounter::onProgress), i, lists.back());
    }
    game::CustomEvent event{"EVENT_TILE_PLACED", rt::Value(1)};
    // The first event makes the statuses; later ones change nothing.
    player->m_Dispatcher->dispatchEvent(event);
    for (auto _ : state)
        player->m_Dispatcher->dispatchEvent(event);
    // This is a total, not a rate, and it includes any calls made by the first event before the
    // loop. If the timed events call nobody, it stays the same however many iterations run.
    state.counters["calls"] = static_cast<double>(counter.calls);
    // The manager is reset while the bench player is still installed, and only then is the
    // previous player put back.
    EventManager::reset();
    managers::EventPlayer::install(previous);
}
BENCHMARK(BM_DispatchTilePlaced)->Unit(benchmark::kMicrosecond);

// Registers no listeners and sends no events: the list goes straight to the check, which needs
// only the installed player.
void BM_CheckConditionsComplete(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    const auto previous = managers::EventPlayer::install(std::make_shared<EventBenchPlayer>());
    // No unmet condition can end the check early. Some counts equal the player's value exactly,
    // such as level 20 and 40 medals, so reaching a count is enough to meet it.
    const rt::Value list = eventBenchList({{EventManager::kConditionPlayerLevel, 10},
                                           {EventManager::kConditionBattleMedals, 20},
                                           {EventManager::kConditionHasLunar, 1000},
                                           {EventManager::kConditionPlayerLevel, 5},
                                           {EventManager::kConditionBattleMedals, 40},
                                           {EventManager::kConditionHasLunar, 5000},
                                           {EventManager::kConditionPromotionLevel, 15},
                                           {EventManager::kConditionPlayerLevel, 20},
                                           {EventManager::kConditionBattleMedals, 1},
                                           {EventManager::kConditionHasLunar, 1}});
    for (auto _ : state)
        benchmark::DoNotOptimize(EventManager::checkConditionsComplete(list));
    managers::EventPlayer::install(previous);
}
BENCHMARK(BM_CheckConditionsComplete)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
