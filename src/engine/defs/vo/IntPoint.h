#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {

// A battle position of an attack shape.
class IntPoint : public rt::Object {
    RT_DECLARE_CLASS(IntPoint)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.IntPoint";

    IntPoint() = default;
    IntPoint(int32_t x, int32_t y) : m_X(x), m_Y(y) {}

    int32_t m_X = 0;
    int32_t m_Y = 0;
};

} // namespace managers::vo
