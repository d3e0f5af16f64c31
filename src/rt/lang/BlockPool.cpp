#include "rt/lang/BlockPool.h"

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define RT_BLOCK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RT_BLOCK_POOL_ASAN 1
#endif
#endif

#ifdef RT_BLOCK_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define RT_BLOCK_POOL_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define RT_BLOCK_POOL_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define RT_BLOCK_POOL_POISON(at, bytes) ((void)(at), (void)(bytes))
#define RT_BLOCK_POOL_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace rt {

namespace {

// Sanitizer builds give dense objects plain heap blocks: the leak checker
// neither tracks nor scans memory mapped outside the heap.
#if defined(RT_BLOCK_POOL_ASAN) || defined(VEX_SANITIZER_RUNTIME)
constexpr bool kBlockPoolDenseOnHeap = true;
#else
constexpr bool kBlockPoolDenseOnHeap = false;
#endif

void* blockPoolHeapAllocate(std::size_t bytes, std::size_t align) {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return ::operator new(bytes, std::align_val_t(align));
    return ::operator new(bytes);
}

// Unsized: sized deallocation is off by default in some compilers (clang).
void blockPoolHeapDeallocate(void* block, std::size_t bytes, std::size_t align) noexcept {
    static_cast<void>(bytes);
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete(block, std::align_val_t(align));
    else
        ::operator delete(block);
}

// Never destroyed: objects held by statics may be released at exit after it.
BlockPool& blockPoolShared() {
    static BlockPool& s_Pool = *new BlockPool();
    return s_Pool;
}

} // namespace

BlockPool::~BlockPool() {
    for (void* chunk : m_Chunks) {
        // Memory mapped here later must not inherit the poison.
        RT_BLOCK_POOL_UNPOISON(chunk, kChunkBytes);
        munmap(chunk, kChunkBytes);
    }
}

void BlockPool::addChunk() {
    // Twice the size, then trimmed to the 2 MB boundary inside, so the
    // chunk can be one huge page.
    const std::size_t mapped = 2 * kChunkBytes;
    void* at = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    auto* const start = static_cast<std::byte*>(at);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t lead = (kChunkBytes - address % kChunkBytes) % kChunkBytes;
    if (lead != 0)
        munmap(start, lead);
    munmap(start + lead + kChunkBytes, kChunkBytes - lead);
    std::byte* const chunk = start + lead;
    // Only a hint: without huge pages the chunk still works.
    madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
    try {
        m_Chunks.push_back(chunk);
    } catch (...) {
        munmap(chunk, kChunkBytes);
        throw;
    }
    RT_BLOCK_POOL_POISON(chunk, kChunkBytes);
    m_Next = chunk;
    m_End = chunk + kChunkBytes;
}

void* BlockPool::allocate(std::size_t bytes, std::size_t align) {
    if (!isPooled(bytes, align))
        return blockPoolHeapAllocate(bytes, align);
    const std::size_t size = blockSize(bytes);
    const std::size_t cls = size / kStep - 1;
    std::lock_guard<std::mutex> hold(m_Lock);
    std::byte* block = nullptr;
    if (FreeBlock* head = m_Free[cls]) {
        RT_BLOCK_POOL_UNPOISON(head, sizeof(FreeBlock));
        m_Free[cls] = head->next;
        --m_FreeCount[cls];
        RT_BLOCK_POOL_POISON(head, sizeof(FreeBlock));
        block = reinterpret_cast<std::byte*>(head);
    } else {
        // A chunk's tail too short for this size stays unused (under a block
        // of the largest size per chunk).
        if (!m_Next || static_cast<std::size_t>(m_End - m_Next) < size)
            addChunk();
        block = m_Next;
        m_Next += size;
    }
    ++m_InUse;
    RT_BLOCK_POOL_UNPOISON(block, bytes);
    return block;
}

void BlockPool::deallocate(void* block, std::size_t bytes, std::size_t align) noexcept {
    if (!block)
        return;
    if (!isPooled(bytes, align)) {
        blockPoolHeapDeallocate(block, bytes, align);
        return;
    }
    const std::size_t size = blockSize(bytes);
    const std::size_t cls = size / kStep - 1;
    std::lock_guard<std::mutex> hold(m_Lock);
    RT_BLOCK_POOL_POISON(block, size);
    RT_BLOCK_POOL_UNPOISON(block, sizeof(FreeBlock));
    auto* const freed = static_cast<FreeBlock*>(block);
    freed->next = m_Free[cls];
    RT_BLOCK_POOL_POISON(block, sizeof(FreeBlock));
    m_Free[cls] = freed;
    ++m_FreeCount[cls];
    --m_InUse;
}

std::size_t BlockPool::chunkCount() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Chunks.size();
}

std::size_t BlockPool::blocksInUse() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_InUse;
}

std::size_t BlockPool::freeBlocks(std::size_t bytes) const {
    if (!isPooled(bytes, 1))
        return 0;
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_FreeCount[blockSize(bytes) / kStep - 1];
}

void* denseAllocate(BlockPool* pool, std::size_t bytes, std::size_t align) {
    if (pool)
        return pool->allocate(bytes, align);
    if (kBlockPoolDenseOnHeap)
        return blockPoolHeapAllocate(bytes, align);
    return blockPoolShared().allocate(bytes, align);
}

void denseDeallocate(BlockPool* pool, void* block, std::size_t bytes, std::size_t align) noexcept {
    if (pool)
        pool->deallocate(block, bytes, align);
    else if (kBlockPoolDenseOnHeap)
        blockPoolHeapDeallocate(block, bytes, align);
    else
        blockPoolShared().deallocate(block, bytes, align);
}

} // namespace rt

#undef RT_BLOCK_POOL_POISON
#undef RT_BLOCK_POOL_UNPOISON
#undef RT_BLOCK_POOL_ASAN
