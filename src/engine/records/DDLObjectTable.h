#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class DDLObject;

// Save objects by a 32-bit hash: a player's every record is in it (half a
// million at 100,000 pets), so an entry is no heap node of its own. The
// objects sit in one list in the order they came; the hash index is a flat
// array of (key, position) pairs, eight to a cache line, searched by linear
// probing and kept tight by shifting entries back on removal. A lookup
// reads one line of the index, and the object only when the key matches.
// Objects are never null.
class DDLObjectTable {
public:
    // The object under the key; null when there is none.
    const std::shared_ptr<DDLObject>* find(uint32_t key) const;
    // False (and nothing changed) when the key is taken.
    bool insert(uint32_t key, const std::shared_ptr<DDLObject>& object);
    // Sets or replaces the object under the key.
    void assign(uint32_t key, const std::shared_ptr<DDLObject>& object);
    // Frees the key when it holds exactly this object.
    bool eraseIfSame(uint32_t key, const DDLObject* object);
    size_t size() const { return m_Size; }
    // Starts loading the index line a key's probe begins with: issued
    // early, the wait for memory overlaps other work.
    void prefetch(uint32_t key) const;
    // Room for `count` entries without growing on the way.
    void reserve(size_t count);
    void clear();

private:
    struct Slot {
        uint32_t key = 0;
        // The object's position in m_Objects plus one; 0 marks a free slot.
        uint32_t position = 0;
    };

    size_t homeOf(uint32_t key) const;
    // The slot holding the key, or the free slot where it would go.
    size_t probe(uint32_t key) const;
    // The slot of a key to be set (the index grown first).
    size_t slotToSet(uint32_t key);
    void growIndexFor(size_t count);
    uint32_t append(const std::shared_ptr<DDLObject>& object);
    // Closes the gaps removals left in m_Objects once they are half of it.
    void compact();

    // Big indexes are asked to sit on huge pages: a lookup is a random
    // read, and at half a million entries most would also miss the TLB.
    struct SlotAllocator {
        using value_type = Slot;
        // Only ever asked for slots.
        template <typename> struct rebind { using other = SlotAllocator; };
        SlotAllocator() = default;
        Slot* allocate(size_t count);
        void deallocate(Slot* slots, size_t count) noexcept;
        bool operator==(const SlotAllocator&) const = default;
    };

    std::vector<Slot, SlotAllocator> m_Slots;
    // Removed objects leave an empty entry until the list is compacted.
    std::vector<std::shared_ptr<DDLObject>> m_Objects;
    size_t m_Size = 0;
};

} // namespace engine
