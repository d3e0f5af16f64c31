#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>

namespace managers::vo {

// One rule of a dynamic spawn: which value (element or rarity) it picks, how, and from which
// reference. The rules of one spawn come in ascending group order.
class SpawnInfoDynamicElementVO : public rt::Object {
    RT_DECLARE_CLASS(SpawnInfoDynamicElementVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.SpawnInfoDynamicElementVO";

    static constexpr uint32_t kTypeElement = 0;
    static constexpr uint32_t kTypeRarity = 1;
    // Better for the enemy: the next rarer rarity, or an element the reference attacks at half damage.
    static constexpr uint32_t kOpBetter = 0;
    static constexpr uint32_t kOpSame = 1;
    // Worse for the enemy: the next less rare rarity, or an element the reference attacks at double damage.
    static constexpr uint32_t kOpWorse = 2;
    static constexpr uint32_t kValueSameSlot = 0;
    static constexpr uint32_t kValueAverage = 1;
    static constexpr uint32_t kValueRandom = 2;

    std::shared_ptr<SpawnInfoDynamicElementVO> clone() const;

    uint32_t m_ArrayOp = 0;
    uint32_t m_Op = 0;
    uint32_t m_ValueLocation = 0;
    uint32_t m_Type = 0;
    int32_t m_GroupIndex = 0;
};

} // namespace managers::vo
