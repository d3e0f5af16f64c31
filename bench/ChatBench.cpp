// The global chat's and the referrals' reply handling on their timers.
//
// BM_MergeChatReply: a "getGlobalChatMessages" reply of 50 new messages
// merged into a room that holds 500 (its cap): built, sorted into view
// order, deduplicated, cut back to 500 and counted.
// BM_LongWordMessage: a reply's message of one word of 100,000 letters read
// and laid out in a wrapping row field of 300 pixels; the goal is under
// 50 ms ("x_goal" = time / goal).
// BM_CheckForReferringRewards: the search for an owed referring reward over
// 100 referrals and 10 reward tags, none owed (the minute refresh's steady
// state, the whole list walked).
#include "managers/social/GlobalChatManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "managers/social/vo/ReferralVO.h"
#include "managers/ui/vo/ReferralRewardTag.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/text/TextField.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::GlobalChatManager;
using managers::ReferralManager;

// Times three pieces of work on data built in memory, with no server taking part. The merge
// benchmark hands replies made by chatBenchReply straight to the chat manager's completion
// handler, the long word benchmark goes from a raw message object to a laid-out text field, and
// the reward search runs over two local vectors. The merge works on state held statically by
// GlobalChatManager, so that benchmark resets the manager before it starts and after it ends. Both
// chat benchmarks switch console output off so that logging does not enter the times.
constexpr int kChatBenchRoom = 500;
constexpr int kChatBenchReply = 50;
constexpr int kChatBenchReferrals = 100;
constexpr int kChatBenchTags = 10;

// Builds a reply as an array of two: an info object naming the service, then the message list. Ids
// run from firstId to firstId + count - 1, and the creation time grows with the id, so a higher id
// is a later message: (501, 50) gives ids 501 to 550.
rt::ArrayPtr chatBenchReply(int firstId, int count) {
    auto list = rt::Array::create();
    for (int id = firstId; id < firstId + count; ++id) {
        auto message = rt::Object::create();
        message->set("id", id);
        message->set("type", id % 97 == 0 ? 2 : 1);
        // Author id and name come from the same remainder, so the two stay paired: id 40 leaves 3,
        // which gives author 1003 and "Player 3".
        message->set("authorId", 1000 + id % 37);
        message->set("authorName", rt::Value("Player " + std::to_string(id % 37)));
        message->set("content", rt::Value("a message of a few words, number " + std::to_string(id)));
        message->set("creationTime", rt::Value(1700000000.0 + id));
        message->set("flagCount", 0);
        list->push(rt::Value(message));
    }
    auto info = rt::Object::create();
    info->set("serviceName", rt::Value("getGlobalChatMessages"));
    return rt::Array::of({rt::Value(info), rt::Value(list)});
}

constexpr size_t kChatBenchLongWord = 100000;
constexpr double kChatBenchLongWordGoalSeconds = 50e-3;

// The message object is built once, while each pass makes a new VO and a new field, so no layout
// is carried over from the pass before.
void BM_LongWordMessage(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    auto object = rt::Object::create();
    object->set("id", 1);
    object->set("type", 1);
    object->set("authorId", 1000);
    object->set("authorName", rt::Value("Player"));
    object->set("content", rt::Value(std::string(kChatBenchLongWord, 'a')));
    object->set("creationTime", rt::Value(1700000000.0));
    object->set("flagCount", 0);
    const rt::Value message(object);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const GlobalChatManager::MessagePtr read = GlobalChatManager::buildMessageVO(message);
        auto field = rt::TextField::create();
        field->setMultiline(true);
        field->setWordWrap(true);
        field->setWidth(300);
        field->setAutoSize("left");
        // A null result becomes an empty text instead of being dereferenced.
        field->setText(read ? read->m_Content : std::string());
        // Reading the height inside the timed stretch makes the layout's result count as used.
        benchmark::DoNotOptimize(field->textHeight());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Mean seconds a pass over the goal of 0.05: a mean of 20 ms gives 0.4, and 1 is exactly the
    // goal.
    state.counters["x_goal"] = seconds / static_cast<double>(state.iterations()) / kChatBenchLongWordGoalSeconds;
}
BENCHMARK(BM_LongWordMessage)->Unit(benchmark::kMillisecond);

void BM_MergeChatReply(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    // The library may call this function several times while it settles the iteration count, so
    // each call starts from an emptied room.
    GlobalChatManager::reset();
    GlobalChatManager::init();
    GlobalChatManager::setChatLanguage("en");
    // Fills the room with ids 1 to 500 before timing, so the first timed merge already meets a
    // full room.
    GlobalChatManager::onGetMessagesComplete(nullptr, chatBenchReply(1, kChatBenchRoom));
    int next = kChatBenchRoom + 1;
    for (auto _ : state) {
        state.PauseTiming();
        const rt::ArrayPtr reply = chatBenchReply(next, kChatBenchReply);
        // Each reply must carry ids the room has not seen (501 to 550, then 551 to 600); repeated
        // ids would measure the dropping of duplicates instead of a merge.
        next += kChatBenchReply;
        state.ResumeTiming();
        GlobalChatManager::onGetMessagesComplete(nullptr, reply);
        benchmark::DoNotOptimize(GlobalChatManager::getCachedMessages().data());
    }
    if (GlobalChatManager::getCachedMessages().size() != static_cast<size_t>(kChatBenchRoom))
        state.SkipWithError("the room did not keep 500 messages");
    GlobalChatManager::reset();
}
BENCHMARK(BM_MergeChatReply)->Unit(benchmark::kMicrosecond);

void BM_CheckForReferringRewards(benchmark::State& state) {
    ReferralManager::TagList tags;
    for (int index = 1; index <= kChatBenchTags; ++index) {
        auto tag = std::make_shared<managers::vo::ReferralRewardTag>();
        // The tags ask for levels 5, 10 and so on up to 50.
        tag->m_ReferredPlayerLevel = 5 * index;
        tags.push_back(std::move(tag));
    }
    std::vector<managers::vo::ReferralVO> referrals(kChatBenchReferrals);
    for (int index = 0; index < kChatBenchReferrals; ++index) {
        referrals[index].m_ReferredPlayerId = 2000 + index;
        // Levels run from 50 to 54 (index 7 gives 52) and the last rewarded level is 50, the
        // highest tag's, so no tag lies above what has been paid and the search finds no early
        // match.
        referrals[index].m_ReferredPlayerLevel = 5 * kChatBenchTags + index % 5;
        referrals[index].m_LastRewardLevel = 5 * kChatBenchTags;
    }
    for (auto _ : state) {
        const auto found = ReferralManager::findReferringReward(referrals, tags);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CheckForReferringRewards)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
