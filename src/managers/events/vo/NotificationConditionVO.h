#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace managers::vo {

// A test on a building job that a job notification may require: a value of
// one of its pets or of its result (m_LhsSource, m_LhsProperty) compared
// with m_RhsValue. Consecutive conditions of one m_GroupIndex form a group.
class NotificationConditionVO : public rt::Object {
    RT_DECLARE_CLASS(NotificationConditionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.NotificationConditionVO";

    // ---- m_LhsSource ----
    static constexpr uint32_t kLhsValueTypeNone = 0;
    static constexpr uint32_t kLhsValueTypePetOne = 1;
    static constexpr uint32_t kLhsValueTypePetTwo = 2;
    static constexpr uint32_t kLhsValueTypeResult = 3;

    // ---- m_LhsProperty ----
    static constexpr uint32_t kPropertyRarity = 0;
    static constexpr uint32_t kPropertyElement = 1;
    static constexpr uint32_t kPropertyLevel = 2;

    uint32_t m_LhsSource = 0;
    uint32_t m_LhsProperty = 0;
    int32_t m_RhsValue = 0;
    // 1 greater, 2 equal, 3 less, 4 greater or equal, 5 less or equal.
    uint32_t m_Op = 0;
    // Carried in the data; nothing reads it.
    uint32_t m_ArrayOp = 0;
    int32_t m_GroupIndex = 0;
};

} // namespace managers::vo
