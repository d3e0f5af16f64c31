// Crc.crc over 1 MB of text, against a plain byte-at-a-time table CRC over
// the same bytes measured in the same run as the reference.
#include "engine/util/Crc.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

std::string makeText(size_t size) {
    // Mostly ASCII, as the protocol's texts are, with a few accented letters.
    const std::string pattern =
        "PlayerSaveData:{\"id\":1954682401,\"name\":\"Caf\xC3\xA9 hero\",\"xp\":12345};";
    std::string text;
    text.reserve(size + pattern.size());
    while (text.size() < size)
        text += pattern;
    text.resize(size);
    return text;
}

const std::string& text() {
    static const std::string s_Text = makeText(1 << 20);
    return s_Text;
}

uint32_t referenceCrc(uint32_t c, const std::string& data) {
    static const auto table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t value = n;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[n] = value;
        }
        return entries;
    }();
    for (unsigned char byte : data)
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c;
}

void BM_CrcText(benchmark::State& state) {
    const std::string& data = text();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Crc::crc(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_CrcText);

void BM_ReferenceByteTable(benchmark::State& state) {
    const std::string& data = text();
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceCrc(0xEDB88320u, data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ReferenceByteTable);

} // namespace

BENCHMARK_MAIN();
