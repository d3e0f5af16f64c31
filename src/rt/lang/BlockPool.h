#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace rt {

// Blocks of a few fixed sizes carved densely, one after another, from 2 MB
// chunks the pool maps itself and asks the kernel to back with huge pages.
// Objects walked in bulk (the playfield's objects and their display models)
// then share a few huge pages instead of lying over thousands of 4 KB pages,
// beyond what the processor's page tables cache holds.
//
// Sizes go up in steps of kStep bytes to kLargestBlock; each size has a free
// list, so a freed block is reused by the next request of its size and the
// pool grows only with the most blocks alive at once. Chunks go back to the
// system when the pool is destroyed (the process's own pool never is).
// Requests larger than kLargestBlock or aligned beyond kStep go to the heap.
// Thread-safe: one lock around each request and each release.
//
// Under AddressSanitizer every byte not handed out is poisoned, so a use
// after release or past a block's end is reported.
class BlockPool {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kLargestBlock = 2048;
    static constexpr std::size_t kChunkBytes = 2u << 20;

    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // At least bytes, aligned to align (a power of two); throws std::bad_alloc.
    void* allocate(std::size_t bytes, std::size_t align = alignof(std::max_align_t));
    // A block from allocate with the same bytes and align.
    void deallocate(void* block, std::size_t bytes, std::size_t align = alignof(std::max_align_t)) noexcept;

    // Whether a request of this size and alignment is carved from the chunks.
    static bool isPooled(std::size_t bytes, std::size_t align) noexcept {
        return bytes != 0 && bytes <= kLargestBlock && align <= kStep;
    }
    // The size a pooled request really takes.
    static std::size_t blockSize(std::size_t bytes) noexcept { return (bytes + kStep - 1) / kStep * kStep; }

    std::size_t chunkCount() const;
    std::size_t blocksInUse() const;
    std::size_t freeBlocks(std::size_t bytes) const;

private:
    static constexpr std::size_t kClasses = kLargestBlock / kStep;

    struct FreeBlock {
        FreeBlock* next;
    };

    void addChunk();

    mutable std::mutex m_Lock;
    std::vector<void*> m_Chunks;
    std::array<FreeBlock*, kClasses> m_Free{};
    std::array<std::size_t, kClasses> m_FreeCount{};
    std::byte* m_Next = nullptr;
    std::byte* m_End = nullptr;
    std::size_t m_InUse = 0;
};

// The memory of objects made with makeDense: the process's own pool, or,
// in a sanitizer build, the plain heap (the leak checker sees only heap
// blocks, and follows pointers only through them).
void* denseAllocate(BlockPool* pool, std::size_t bytes, std::size_t align);
void denseDeallocate(BlockPool* pool, void* block, std::size_t bytes, std::size_t align) noexcept;

// An allocator for std::allocate_shared (and containers) over a pool: a
// given pool, or without one the process's dense memory above.
template <typename T> class DenseAllocator {
public:
    using value_type = T;

    DenseAllocator() noexcept = default;
    explicit DenseAllocator(BlockPool* pool) noexcept : m_Pool(pool) {}
    template <typename U> DenseAllocator(const DenseAllocator<U>& other) noexcept : m_Pool(other.pool()) {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(denseAllocate(m_Pool, n * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        denseDeallocate(m_Pool, block, n * sizeof(T), alignof(T));
    }

    BlockPool* pool() const noexcept { return m_Pool; }

    template <typename U> bool operator==(const DenseAllocator<U>& other) const noexcept {
        return m_Pool == other.pool();
    }

private:
    BlockPool* m_Pool = nullptr;
};

// A shared object and its counts in one block of dense memory (weak
// pointers keep the block, not the object, as with make_shared).
template <typename T, typename... Args> std::shared_ptr<T> makeDense(Args&&... args) {
    return std::allocate_shared<T>(DenseAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace rt
