// LocalizationManager.msg of a text with two placeholders, a variable and a
// nested tag (the shape of most texts drawn in a dialog), against msg of a
// plain text without markup, measured in the same run as the reference.
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "managers/session/GlobalDataManager.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using managers::LocalizationManager;

void loadTexts() {
    // Both benchmarks call this function; the static makes the first call load the texts for the
    // two of them.
    static const bool s_IsLoaded = [] {
        rt::Log::setLevel(rt::LogLevel::Warning);
        auto messages = rt::Dictionary::create();
        // An entry is an array of seven strings with the English text first; the other six stay
        // empty.
        const auto add = [&messages](const char* key, const char* english) {
            messages->insert(rt::Value(key), rt::Value(rt::Array::of({english, "", "", "", "", "", ""})));
        };
        // With 3 and 5 for the placeholders, 1234 for the variable and shop_name's text for the
        // tag, this reads exactly like plain_text, so the two benchmarks differ in the work of the
        // markup and not in the length of the result.
        add("hatch_progress", "Egg %1 of %2 for player #playerId at the ^shop_name.");
        add("shop_name", "Market Stall");
        add("plain_text", "Egg 3 of 5 for player 1234 at the Market Stall.");
        auto table = rt::Object::create();
        table->set(LocalizationManager::kDataKeyMessages, rt::Value(messages));
        table->set(LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Rewinds to the start, as the write has left the position at the end.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        LocalizationManager::init();
        game::Globals::playerID = 1234;
        return true;
    }();
    benchmark::DoNotOptimize(s_IsLoaded);
}

void BM_MsgWithPlaceholdersVariableAndNestedTag(benchmark::State& state) {
    loadTexts();
    // The values are built once outside the loop, so the timing covers msg and the string it
    // returns, not the making of the array.
    const rt::Value values(rt::Array::of({3, 5}));
    for (auto _ : state) {
        std::string text = LocalizationManager::msg("hatch_progress", values);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_MsgWithPlaceholdersVariableAndNestedTag);

void BM_MsgPlainReference(benchmark::State& state) {
    loadTexts();
    for (auto _ : state) {
        std::string text = LocalizationManager::msg("plain_text");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_MsgPlainReference);

} // namespace

BENCHMARK_MAIN();
