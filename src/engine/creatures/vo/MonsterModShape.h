#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace managers::vo {

// An attack shape: the battle positions an attack covers.
class MonsterModShape : public rt::Object {
    RT_DECLARE_CLASS(MonsterModShape)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.MonsterModShape";

    int32_t m_Id = 0;
    // Of IntPoint.
    std::shared_ptr<rt::VectorObject> m_Positions;
};

} // namespace managers::vo
