#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

namespace client {

// What the client's private memory (MemoryFigures::privateKb) is made of, by
// the kind of mapping that holds it: the C heap's arena, the other anonymous
// mappings (the C heap's large blocks, the GL driver's buffers and JIT code,
// thread stacks), the stack, and each file's private pages (a library's
// data and relocations).
struct MemoryBreakdown {
    uint64_t heapKb = 0;
    uint64_t anonymousKb = 0;
    uint64_t stackKb = 0;
    uint64_t otherKb = 0;
    std::map<std::string, uint64_t> fileKb;
};
MemoryBreakdown readMemoryBreakdown(std::istream& smaps);

// The C heap as its allocator counts it.
struct MallocFigures {
    uint64_t arenaKb = 0;
    uint64_t arenaInUseKb = 0;
    uint64_t largeBlocksKb = 0;
};
MallocFigures readMallocFigures();

// "memory by kind: heap 52.8 MB (allocator: arena 57.4 MB of which 55.9 MB in use, large blocks 48.1 MB),
// anonymous 50.9 MB, stack 0.1 MB, files 1.2 MB (libLLVM-15.so.1 0.5 MB, ...)"; the three largest files.
std::string memoryBreakdownLine(const MemoryBreakdown& breakdown, const MallocFigures& allocator);

} // namespace client
