#pragma once

// What every fuzz target shares: a quiet log, the release of decoded graphs
// (the object model counts references, so a cyclic graph would otherwise be
// reported as a leak on every run), and the input as text or bytes.

#include "rt/Forward.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vexfuzz {

// Malformed input makes the decoders log on every run: nothing is written.
void silenceLog();

// Breaks every reference cycle reachable from `root` (dynamic members, array
// and vector items, dictionary entries, stored declared fields) so the graph
// is freed when the last outside reference goes.
void releaseGraph(const rt::Value& root);

inline std::string_view textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::vector<uint8_t> bytesOf(const uint8_t* data, size_t size) {
    return {data, data + size};
}

// Stops the run with a message when a decoder breaks its own promise (a
// round trip that does not come back); libFuzzer saves the input.
[[noreturn]] void failInvariant(std::string_view target, std::string_view what);

} // namespace vexfuzz
