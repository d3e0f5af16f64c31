// StatsManager.event with a ten-value event of mixed column sizes, into the
// transaction queue (nothing is sent). The queue is emptied now and then
// outside the timing so it does not grow without bound.
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatOptionGroupVO.h"
#include "managers/session/vo/StatOptionVO.h"
#include "managers/session/vo/StatVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using managers::StatsManager;

// Builds one event with ten stats and one option group, then hands both to StatsManager in a
// single call. BM_StatsEvent calls it once, before the timed loop.
void defineEvent() {
    auto event = std::make_shared<managers::vo::StatEventVO>();
    event->id = 17;
    event->name = "coin_gain";
    // Each pair is a stat's name and its type text. The names have to match the keys that
    // BM_StatsEvent sets in its params, so rename or add a stat in both places.
    const std::vector<std::pair<const char*, const char*>> stats = {{"coin_source", "options"},
                                                                    {"coin_gain_amount", "int big"},
                                                                    {"coin_sbal", "int"},
                                                                    {"level", "int tiny"},
                                                                    {"pet", "ID"},
                                                                    {"when", "time small"},
                                                                    {"day", "date"},
                                                                    {"is_first", "boolean"},
                                                                    {"country", "country code"},
                                                                    {"medium", "int med"}};
    for (const auto& [name, type] : stats) {
        auto stat = std::make_shared<managers::vo::StatVO>();
        stat->name = name;
        stat->type = type;
        // Every stat gets group 4, the id given to the group below, though only coin_source has
        // the type "options".
        stat->optionGroupID = 4;
        event->stats->push(rt::Value(stat));
    }
    auto group = std::make_shared<managers::vo::StatOptionGroupVO>();
    group->id = 4;
    group->name = "coin source";
    for (const char* optionName : {"gift", "questreward", "dailybonus"}) {
        auto option = std::make_shared<managers::vo::StatOptionVO>();
        option->name = optionName;
        // The id is read from the length before the push, so gift gets 1, questreward 2 and
        // dailybonus 3. With the push first they would start at 2.
        option->id = static_cast<int32_t>(group->options->length()) + 1;
        group->options->push(rt::Value(option));
    }
    StatsManager::loadFinalize({event}, {group});
}

void BM_StatsEvent(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    rt::Log::setLevel(rt::LogLevel::Info);
    managers::TimeManager::setServerTime(1700000000);
    managers::TransactionManager::init();
    defineEvent();
    rt::ObjectPtr params = rt::Object::create();
    // Capitals and a space make this text unequal, as a plain string, to the option name
    // questreward defined above.
    params->set("coin_source", rt::Value("Quest Reward"));
    params->set("coin_gain_amount", rt::Value(1250));
    params->set("coin_sbal", rt::Value(98000));
    params->set("level", rt::Value(12));
    params->set("pet", rt::Value(301));
    // The same second as the server time set above, passed as a double where the other numbers are
    // integers.
    params->set("when", rt::Value(1700000000.0));
    params->set("day", rt::Value("2024.05.17"));
    params->set("is_first", rt::Value(true));
    params->set("country", rt::Value("GB"));
    params->set("medium", rt::Value(4000));

    int64_t sinceEmptied = 0;
    for (auto _ : state) {
        StatsManager::event("coin_gain", params);
        // Counts events since the queue was last emptied. In a run of 5000 iterations it is
        // emptied after the 2000th and the 4000th, and the last 1000 events go with the reset
        // after the loop. Pausing the timer has a cost of its own, which is spread thin by doing
        // it once in 2000 events.
        if (++sinceEmptied == 2000) {
            state.PauseTiming();
            managers::TransactionManager::reset();
            // The reset is followed by a new init, as in the setup, before the next event is sent.
            managers::TransactionManager::init();
            sinceEmptied = 0;
            state.ResumeTiming();
        }
    }
    // One item is one event, not one column, so the rate reads as events per second.
    state.SetItemsProcessed(state.iterations());
    managers::TransactionManager::reset();
    StatsManager::reset();
}
BENCHMARK(BM_StatsEvent);

} // namespace

BENCHMARK_MAIN();
