#include "engine/records/DDLObjectTable.h"

#include "engine/records/DDLObject.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

namespace {

constexpr size_t kDDLObjectTableMinSlots = 16;
// Lists this short keep their gaps: sweeping them saves nothing.
constexpr size_t kDDLObjectTableCompactMinimum = 64;

// Record hashes come from paths in server replies: a per-process seed keeps
// chosen paths from piling onto one run of slots.
uint32_t ddlObjectTableSeed() {
    static const uint32_t s_Seed = std::random_device{}();
    return s_Seed;
}

// Index slots for `count` entries at most 7/8 full.
size_t ddlObjectTableSlotsFor(size_t count) {
    return std::bit_ceil(std::max(kDDLObjectTableMinSlots, count + count / 7 + 1));
}

constexpr size_t kDDLObjectTableHugePage = size_t{2} << 20;
constexpr uintptr_t kDDLObjectTableLine = 64;
// Slots a probe for a new key reads on average while the table fills.
constexpr size_t kDDLObjectTableProbeReach = 3;

} // namespace

DDLObjectTable::Slot* DDLObjectTable::SlotAllocator::allocate(size_t count) {
    const size_t bytes = count * sizeof(Slot);
#if defined(__linux__)
    if (bytes >= kDDLObjectTableHugePage) {
        const size_t rounded = (bytes + kDDLObjectTableHugePage - 1) & ~(kDDLObjectTableHugePage - 1);
        void* memory = std::aligned_alloc(kDDLObjectTableHugePage, rounded);
        if (!memory)
            throw std::bad_alloc();
        ::madvise(memory, rounded, MADV_HUGEPAGE);
        return static_cast<Slot*>(memory);
    }
#endif
    return std::allocator<Slot>().allocate(count);
}

void DDLObjectTable::SlotAllocator::deallocate(Slot* slots, size_t count) noexcept {
#if defined(__linux__)
    if (count * sizeof(Slot) >= kDDLObjectTableHugePage) {
        std::free(slots);
        return;
    }
#endif
    std::allocator<Slot>().deallocate(slots, count);
}

size_t DDLObjectTable::homeOf(uint32_t key) const {
    // The finaliser of MurmurHash3: every key bit reaches the low bits.
    uint32_t h = key ^ ddlObjectTableSeed();
    h ^= h >> 16;
    h *= 0x85ebca6bU;
    h ^= h >> 13;
    h *= 0xc2b2ae35U;
    h ^= h >> 16;
    return h & (m_Slots.size() - 1);
}

size_t DDLObjectTable::probe(uint32_t key) const {
    const size_t mask = m_Slots.size() - 1;
    size_t slot = homeOf(key);
    while (m_Slots[slot].position != 0 && m_Slots[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

const std::shared_ptr<DDLObject>* DDLObjectTable::find(uint32_t key) const {
    if (m_Size == 0)
        return nullptr;
    const Slot& slot = m_Slots[probe(key)];
    return slot.position != 0 ? &m_Objects[slot.position - 1] : nullptr;
}

void DDLObjectTable::prefetch(uint32_t key) const {
    if (m_Slots.empty())
        return;
    const Slot* home = &m_Slots[homeOf(key)];
    __builtin_prefetch(home);
    // A probe that starts near the end of its line often runs on into the
    // next one (a big table fills to three quarters). Prefetches never fault.
    const auto address = reinterpret_cast<uintptr_t>(home);
    if ((address & (kDDLObjectTableLine - 1)) + kDDLObjectTableProbeReach * sizeof(Slot) >=
        kDDLObjectTableLine)
        __builtin_prefetch(reinterpret_cast<const void*>(address + kDDLObjectTableLine));
}

size_t DDLObjectTable::slotToSet(uint32_t key) {
    growIndexFor(m_Size + 1);
    return probe(key);
}

uint32_t DDLObjectTable::append(const std::shared_ptr<DDLObject>& object) {
    if (m_Objects.size() >= std::numeric_limits<uint32_t>::max() - 1)
        throw rt::RangeError("DDLObjectTable: no room for another object");
    m_Objects.push_back(object);
    return static_cast<uint32_t>(m_Objects.size());
}

bool DDLObjectTable::insert(uint32_t key, const std::shared_ptr<DDLObject>& object) {
    const size_t at = slotToSet(key);
    if (m_Slots[at].position != 0)
        return false;
    m_Slots[at] = Slot{key, append(object)};
    ++m_Size;
    return true;
}

void DDLObjectTable::assign(uint32_t key, const std::shared_ptr<DDLObject>& object) {
    const size_t at = slotToSet(key);
    if (m_Slots[at].position != 0) {
        m_Objects[m_Slots[at].position - 1] = object;
        return;
    }
    m_Slots[at] = Slot{key, append(object)};
    ++m_Size;
}

bool DDLObjectTable::eraseIfSame(uint32_t key, const DDLObject* object) {
    if (m_Size == 0 || !object)
        return false;
    size_t hole = probe(key);
    if (m_Slots[hole].position == 0 || m_Objects[m_Slots[hole].position - 1].get() != object)
        return false;
    m_Objects[m_Slots[hole].position - 1].reset();
    m_Slots[hole] = Slot{};
    --m_Size;
    // Entries after the hole whose home lies at or before it move back into
    // it, so that no probe stops short of them at the hole.
    const size_t mask = m_Slots.size() - 1;
    for (size_t next = (hole + 1) & mask; m_Slots[next].position != 0; next = (next + 1) & mask) {
        const size_t home = homeOf(m_Slots[next].key);
        // Cyclic: the entry stays when its home lies in (hole, next].
        const bool isInPlace = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (isInPlace)
            continue;
        m_Slots[hole] = m_Slots[next];
        m_Slots[next] = Slot{};
        hole = next;
    }
    if (m_Objects.size() >= kDDLObjectTableCompactMinimum && m_Size * 2 < m_Objects.size())
        compact();
    return true;
}

void DDLObjectTable::compact() {
    // New positions (plus one) by old position; 0 for the gaps.
    std::vector<uint32_t> moved(m_Objects.size(), 0);
    size_t kept = 0;
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        if (!m_Objects[i])
            continue;
        m_Objects[kept] = std::move(m_Objects[i]);
        moved[i] = static_cast<uint32_t>(++kept);
    }
    m_Objects.resize(kept);
    m_Objects.shrink_to_fit();
    for (Slot& slot : m_Slots) {
        if (slot.position != 0)
            slot.position = moved[slot.position - 1];
    }
}

void DDLObjectTable::reserve(size_t count) {
    growIndexFor(count);
    m_Objects.reserve(count);
}

void DDLObjectTable::clear() {
    *this = DDLObjectTable();
}

void DDLObjectTable::growIndexFor(size_t count) {
    const size_t slots = ddlObjectTableSlotsFor(count);
    if (slots <= m_Slots.size())
        return;
    const auto old = std::exchange(m_Slots, std::vector<Slot, SlotAllocator>(slots));
    for (const Slot& entry : old) {
        if (entry.position != 0)
            m_Slots[probe(entry.key)] = entry;
    }
}

} // namespace engine
