// The gift and special-event replies the client handles on its timers.
//
// BM_GiftsToClaim: a "getGiftsForPlayerId" list of 50 waiting gifts read into
// gift records, walked for a capacity of 12 and the 38 others made into the
// drop request's records.
// BM_SpecialEventReply: a "getActiveSpecialEvents" body of 10 runs, all
// already active (the steady state of the minute's refresh), sorted into new,
// still active and finished runs.
#include "managers/events/SpecialEventsManager.h"
#include "managers/events/vo/SpecialEventTag.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::GiftManager;
using managers::SpecialEventsManager;

// This count sizes the list and also scales the item count reported at the end, so the throughput
// stays per gift if it changes.
constexpr int kGiftBenchGifts = 50;
constexpr int kGiftBenchCapacity = 12;
constexpr int kGiftBenchRuns = 10;

// Every gift differs, so no two records are alike: for i = 49 the giver is player 149, the value
// is 5000 and the time is "1700000049". The giver sits in a one-element array, and the time is
// sent as a string while the other numbers are not.
rt::ArrayPtr giftBenchList() {
    auto list = rt::Array::create();
    for (int i = 0; i < kGiftBenchGifts; ++i) {
        auto giver = rt::Object::create();
        giver->set("player_id", 100 + i);
        giver->set("username", rt::Value("Giver " + std::to_string(i)));
        giver->set("level", 12);
        auto givers = rt::Array::create();
        givers->push(rt::Value(giver));
        auto gift = rt::Object::create();
        gift->set("givingPlayerInfo", rt::Value(givers));
        gift->set("giftStatus", 1);
        gift->set("giftType", 3);
        gift->set("giftValue", 100 * (i + 1));
        gift->set("timeGiven", rt::Value(std::to_string(1700000000 + i)));
        list->push(rt::Value(gift));
    }
    return list;
}

void BM_GiftsToClaim(benchmark::State& state) {
    // Console logging is turned off first, so that writing log lines does not count towards the
    // measured time.
    rt::Log::setConsoleOutput(false);
    // Built once ahead of the loop, so the cost of making the list is not measured.
    const rt::ArrayPtr list = giftBenchList();
    for (auto _ : state) {
        // Each pass starts with new vectors, so no gift carries over from the pass before. Their
        // allocation and release are part of the measured time.
        std::vector<GiftManager::GiftPtr> gifts;
        gifts.reserve(list->length());
        for (const rt::Value& object : list->items())
            gifts.push_back(GiftManager::giftInfoFromObject(object));
        std::vector<GiftManager::GiftPtr> dropped;
        // This call fills the dropped list, so it has to run before the loop that turns that list
        // into records.
        GiftManager::sortFetchedGifts(gifts, kGiftBenchCapacity, false, dropped);
        auto records = rt::Array::create();
        for (const GiftManager::GiftPtr& gift : dropped)
            records->push(rt::Value(GiftManager::giftRecord(*gift)));
        // Using the length keeps the compiler from discarding the work as unused.
        benchmark::DoNotOptimize(records->length());
    }
    // Counts all 50 gifts per pass, the kept ones included, not just those made into records.
    state.SetItemsProcessed(state.iterations() * kGiftBenchGifts);
    managers::PlayerInfoManager::reset();
}

// The benchmark library may call this function several times while it settles on an iteration
// count, so each call builds its own state and resets it at the end.
void BM_SpecialEventReply(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    // AMF names typed objects by their class alias, so the aliases are registered before the tags
    // are written and read back.
    SpecialEventsManager::registerClassAliases();
    auto tags = rt::VectorObject::create(managers::vo::SpecialEventTag::kAlias);
    for (int i = 1; i <= kGiftBenchRuns; ++i) {
        auto tag = std::make_shared<managers::vo::SpecialEventTag>();
        tag->id = i;
        tag->m_Category = SpecialEventsManager::kEventActivityGiveaway;
        tags->items().push_back(rt::Value(tag));
    }
    auto table = rt::Object::create();
    table->set(SpecialEventsManager::kDataKey, rt::Value(tags));
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    // Writing leaves the position at the end of the bytes; without the rewind, reading would start
    // there and find nothing.
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    // Runs once the table holding the tags has been read in.
    SpecialEventsManager::init();
    auto runs = rt::Array::create();
    for (int i = 1; i <= kGiftBenchRuns; ++i) {
        auto run = rt::Object::create();
        run->set("id", 1000 + i);
        // Matches the tag ids 1 to 10 made above, while the run's own id is separate: run 1003
        // refers to tag 3.
        run->set("event", i);
        run->set("startTime", 1700000000);
        run->set("finishTime", 1700003600);
        run->set("value", 1.5);
        runs->push(rt::Value(run));
    }
    auto body = rt::Object::create();
    body->set("success", true);
    body->set("successMsg", rt::Value(runs));
    // The first reply starts them; every later one finds them all still active.
    SpecialEventsManager::parseSpecialEventResponse(rt::Value(body));
    for (auto _ : state) {
        const bool ok = SpecialEventsManager::parseSpecialEventResponse(rt::Value(body));
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * kGiftBenchRuns);
    SpecialEventsManager::reset();
    managers::GlobalDataManager::reset();
}

BENCHMARK(BM_GiftsToClaim);
BENCHMARK(BM_SpecialEventReply);

} // namespace

BENCHMARK_MAIN();
