#include "rt/lang/BlockPool.h"

#ifdef VEX_SANITIZER_RUNTIME
#include <sanitizer/asan_interface.h>
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using rt::BlockPool;
using rt::DenseAllocator;
using rt::makeDense;

bool blockPoolTestAligned(const void* block, std::size_t align) {
    return reinterpret_cast<std::uintptr_t>(block) % align == 0;
}

struct BlockPoolTestObject : std::enable_shared_from_this<BlockPoolTestObject> {
    explicit BlockPoolTestObject(int* destroyed) : destroyed(destroyed) {}
    ~BlockPoolTestObject() { ++*destroyed; }
    int* destroyed;
    char payload[600] = {};
};

TEST(BlockPool, SizesAreRoundedToStepsAndAligned) {
    struct Case {
        std::size_t bytes;
        std::size_t align;
        bool pooled;
    };
    const Case cases[] = {{1, 1, true},     {8, 8, true},        {63, 16, true},   {64, 64, true},
                          {65, 16, true},   {700, 16, true},     {2048, 16, true}, {2049, 16, false},
                          {64, 128, false}, {1 << 20, 16, false}};
    BlockPool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes aligned " << c.align);
        EXPECT_EQ(BlockPool::isPooled(c.bytes, c.align), c.pooled);
        const std::size_t before = pool.blocksInUse();
        void* block = pool.allocate(c.bytes, c.align);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(blockPoolTestAligned(block, c.pooled ? BlockPool::kStep : c.align));
        std::memset(block, 0xA5, c.bytes);
        EXPECT_EQ(pool.blocksInUse(), before + (c.pooled ? 1 : 0));
        pool.deallocate(block, c.bytes, c.align);
        EXPECT_EQ(pool.blocksInUse(), before);
    }
    EXPECT_EQ(BlockPool::blockSize(1), 64u);
    EXPECT_EQ(BlockPool::blockSize(65), 128u);
    EXPECT_EQ(BlockPool::blockSize(2048), 2048u);
    EXPECT_EQ(pool.chunkCount(), 1u);
}

TEST(BlockPool, FreedBlockIsReusedOnlyBySize) {
    BlockPool pool;
    void* a = pool.allocate(700);
    void* neighbour = pool.allocate(700);
    pool.deallocate(a, 700);
    EXPECT_EQ(pool.freeBlocks(700), 1u);
    // Another size class carves fresh memory; the same class takes the freed block.
    void* other = pool.allocate(400);
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.allocate(650), a);
    EXPECT_EQ(pool.freeBlocks(700), 0u);
    pool.deallocate(a, 650);
    pool.deallocate(neighbour, 700);
    pool.deallocate(other, 400);
    EXPECT_EQ(pool.freeBlocks(700), 2u);
    EXPECT_EQ(pool.blocksInUse(), 0u);
}

TEST(BlockPool, ManyBlocksSpanChunksWithoutOverlapAndReuseThem) {
    BlockPool pool;
    constexpr std::size_t kBytes = BlockPool::kLargestBlock;
    const std::size_t perChunk = BlockPool::kChunkBytes / kBytes;
    const std::size_t count = 2 * perChunk + perChunk / 2;
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(static_cast<char*>(pool.allocate(kBytes)));
        std::memset(blocks.back(), static_cast<int>(i), kBytes);
    }
    EXPECT_EQ(pool.chunkCount(), 3u);
    std::vector<char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(static_cast<std::size_t>(sorted[i] - sorted[i - 1]), kBytes);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(blocks[i][kBytes - 1], static_cast<char>(i));
    for (char* block : blocks)
        pool.deallocate(block, kBytes);
    // The same number again comes from the free list: no growth.
    for (char*& block : blocks)
        block = static_cast<char*>(pool.allocate(kBytes));
    EXPECT_EQ(pool.chunkCount(), 3u);
    EXPECT_EQ(pool.freeBlocks(kBytes), 0u);
    for (char* block : blocks)
        pool.deallocate(block, kBytes);
}

TEST(BlockPool, SharedObjectLivesWithItsOwnersAndBlockWithItsWatchers) {
    BlockPool pool;
    int destroyed = 0;
    std::weak_ptr<BlockPoolTestObject> watcher;
    {
        auto object =
            std::allocate_shared<BlockPoolTestObject>(DenseAllocator<BlockPoolTestObject>(&pool), &destroyed);
        EXPECT_EQ(pool.blocksInUse(), 1u);
        EXPECT_EQ(object->shared_from_this(), object);
        watcher = object;
        std::shared_ptr<BlockPoolTestObject> second = object;
        object.reset();
        EXPECT_EQ(destroyed, 0);
        EXPECT_FALSE(watcher.expired());
    }
    // The object is gone with its last owner; its block stays for the weak count.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(watcher.expired());
    EXPECT_EQ(pool.blocksInUse(), 1u);
    watcher.reset();
    EXPECT_EQ(pool.blocksInUse(), 0u);

    // The process's dense memory behaves the same.
    auto dense = makeDense<BlockPoolTestObject>(&destroyed);
    std::weak_ptr<BlockPoolTestObject> denseWatcher = dense->weak_from_this();
    dense.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(denseWatcher.expired());
}

TEST(BlockPool, ThreadsShareOnePool) {
    BlockPool pool;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            std::vector<void*> held;
            for (int round = 0; round < 2000; ++round) {
                held.push_back(pool.allocate(64 + 64 * static_cast<std::size_t>(t)));
                if (held.size() > 50) {
                    for (void* block : held)
                        pool.deallocate(block, 64 + 64 * static_cast<std::size_t>(t));
                    held.clear();
                }
            }
            for (void* block : held)
                pool.deallocate(block, 64 + 64 * static_cast<std::size_t>(t));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.blocksInUse(), 0u);
    EXPECT_EQ(pool.chunkCount(), 1u);
}

#ifdef VEX_SANITIZER_RUNTIME
TEST(BlockPool, BytesNotHandedOutArePoisoned) {
    BlockPool pool;
    auto* block = static_cast<char*>(pool.allocate(40));
    EXPECT_FALSE(__asan_address_is_poisoned(block));
    EXPECT_FALSE(__asan_address_is_poisoned(block + 39));
    // Past the request within its block, and the chunk not carved yet.
    EXPECT_TRUE(__asan_address_is_poisoned(block + 40));
    EXPECT_TRUE(__asan_address_is_poisoned(block + BlockPool::kStep));
    pool.deallocate(block, 40);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 8));
    // Handed out again, it is open again.
    EXPECT_EQ(pool.allocate(40), block);
    EXPECT_FALSE(__asan_address_is_poisoned(block + 8));
    pool.deallocate(block, 40);
}
#endif

} // namespace
