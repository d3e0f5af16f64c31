#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block in a free list is poisoned, so that a use after its release is still caught.
#define VEX_BATTLE_ARENA_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define VEX_BATTLE_ARENA_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define VEX_BATTLE_ARENA_POISON(block, bytes) ((void)(block), (void)(bytes))
#define VEX_BATTLE_ARENA_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace game::battle {

class BattleEntity;

// Storage for what a battle makes and drops within its ticks (attacks, skill
// evaluations, status effects, lists of beasts, the record's moves): a freed
// block goes to the free list of its size and is handed out again, so a
// running battle stops asking the heap once its first ticks have filled the
// lists. Each thread has its own lists; blocks are kept for the life of the
// process (bounded by the most one battle held at once), never given back.
// Header-only: the allocation and the release inline at their callers.
class BattleArena {
public:
    // Blocks of at most this size come from the arena, larger ones from the heap.
    static constexpr size_t kLargestBlock = 512;
    static constexpr size_t kGrain = 16;

    static void* allocate(size_t bytes) {
        if (bytes > kLargestBlock)
            return ::operator new(bytes, std::align_val_t(kGrain));
        const size_t index = sizeClass(bytes);
        Lists& lists = t_Lists;
        if (!lists.heads[index])
            grow(index, 0);
        Free* block = lists.heads[index];
        VEX_BATTLE_ARENA_UNPOISON(block, (index + 1) * kGrain);
        lists.heads[index] = block->next;
        --lists.counts[index];
        return block;
    }
    static void deallocate(void* block, size_t bytes) noexcept {
        if (!block)
            return;
        if (bytes > kLargestBlock) {
            ::operator delete(block, std::align_val_t(kGrain));
            return;
        }
        const size_t index = sizeClass(bytes);
        Lists& lists = t_Lists;
        auto* free = static_cast<Free*>(block);
        free->next = lists.heads[index];
        VEX_BATTLE_ARENA_POISON(free, (index + 1) * kGrain);
        lists.heads[index] = free;
        ++lists.counts[index];
    }
    // Fills the free list of every size up to bytes to at least count blocks
    // (at a battle's start, so that its ticks find them).
    static void reserve(size_t bytes, size_t count) {
        for (size_t index = 0; index <= sizeClass(std::min(bytes, kLargestBlock)); ++index) {
            if (t_Lists.counts[index] < count)
                grow(index, count - t_Lists.counts[index]);
        }
    }
    // Blocks waiting in the free list of the size (tests).
    static size_t freeBlocks(size_t bytes) { return bytes > kLargestBlock ? 0 : t_Lists.counts[sizeClass(bytes)]; }

private:
    static constexpr size_t kClasses = kLargestBlock / kGrain;
    // A fresh chunk holds about this many bytes of blocks, and at least a few blocks.
    static constexpr size_t kChunkBytes = 4096;
    static constexpr size_t kChunkMinBlocks = 8;

    struct Free {
        Free* next;
    };
    // Trivially destructible: a block freed while the process ends still finds its list.
    struct Lists {
        std::array<Free*, kClasses> heads;
        std::array<size_t, kClasses> counts;
    };
    // Every chunk ever made stays reachable from here.
    struct Chunks {
        std::mutex mutex;
        std::vector<void*> chunks;
    };

    static size_t sizeClass(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
    static Chunks& chunks() {
        static auto* s_Chunks = new Chunks();
        return *s_Chunks;
    }
    static void grow(size_t index, size_t atLeast) {
        const size_t blockBytes = (index + 1) * kGrain;
        const size_t blocks = std::max({kChunkBytes / blockBytes, kChunkMinBlocks, atLeast});
        auto* chunk = static_cast<unsigned char*>(::operator new(blocks * blockBytes, std::align_val_t(kGrain)));
        {
            Chunks& all = chunks();
            const std::lock_guard<std::mutex> lock(all.mutex);
            all.chunks.push_back(chunk);
        }
        Lists& lists = t_Lists;
        for (size_t i = blocks; i-- > 0;) {
            auto* block = reinterpret_cast<Free*>(chunk + i * blockBytes);
            block->next = lists.heads[index];
            VEX_BATTLE_ARENA_POISON(block, blockBytes);
            lists.heads[index] = block;
        }
        lists.counts[index] += blocks;
    }

    static inline thread_local Lists t_Lists{};
};

// A standard allocator over BattleArena; stateless, so every copy is equal.
template <typename T> class BattleAllocator {
public:
    using value_type = T;

    BattleAllocator() noexcept = default;
    template <typename U> BattleAllocator(const BattleAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        static_assert(alignof(T) <= BattleArena::kGrain, "arena blocks are aligned to 16 bytes");
        return static_cast<T*>(BattleArena::allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept { BattleArena::deallocate(block, count * sizeof(T)); }

    template <typename U> bool operator==(const BattleAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!=(const BattleAllocator<U>&) const noexcept { return false; }
};

// The beasts and chests a question about the board returns, in arena storage.
using BattleEntityList = std::vector<std::shared_ptr<BattleEntity>, BattleAllocator<std::shared_ptr<BattleEntity>>>;

// std::make_shared with the object and its count in one arena block.
template <typename T, typename... Args> std::shared_ptr<T> makeBattleShared(Args&&... args) {
    return std::allocate_shared<T>(BattleAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace game::battle
