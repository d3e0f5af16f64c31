#pragma once

#include "engine/iso/IsoVec.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Vectors reused by one algorithm run after run: alloc hands them out, reset
// makes them available again. The pool owns them; it grows one at a time.
class IsoVecScratchPool {
public:
    explicit IsoVecScratchPool(int32_t dimension);

    // The next vector, a copy of `isoVec` or (0, 0, 0).
    IsoVec& alloc(const IsoVec* isoVec = nullptr);
    void reset() { m_Itr = 0; }

    int32_t size() const { return static_cast<int32_t>(m_Pool.size()); }
    int32_t highWater() const { return m_HighWater; }

private:
    int32_t m_Itr = 0;
    int32_t m_HighWater = 0;
    // unique_ptr: handed-out references stay valid while the pool grows.
    std::vector<std::unique_ptr<IsoVec>> m_Pool;
};

} // namespace engine
