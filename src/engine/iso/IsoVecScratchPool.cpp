/*
 * Hands out pooled vectors in order and appends one when the cursor reaches the end; after a reset
 * the same vectors are overwritten, so earlier references must not be used any more.
 */
#include "engine/iso/IsoVecScratchPool.h"

#include <algorithm>

namespace engine {

IsoVecScratchPool::IsoVecScratchPool(int32_t dimension) {
    for (int32_t i = 0; i < dimension; ++i)
        m_Pool.push_back(std::make_unique<IsoVec>());
}

IsoVec& IsoVecScratchPool::alloc(const IsoVec* isoVec) {
    if (m_Itr == size())
        m_Pool.push_back(std::make_unique<IsoVec>());
    IsoVec& v = *m_Pool[static_cast<size_t>(m_Itr)];
    ++m_Itr;
    if (isoVec)
        v.copy(*isoVec);
    else
        v.setFromScalars(0, 0, 0);
    m_HighWater = std::max(m_Itr, m_HighWater);
    return v;
}

} // namespace engine
