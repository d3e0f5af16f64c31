#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace managers::vo {

// The order in which tournaments are listed.
class TournamentOrderTag : public rt::Object {
    RT_DECLARE_CLASS(TournamentOrderTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.TournamentOrderTag";

    int32_t m_Id = 0;
    // Vector.<int> or null: tournament ids in display order.
    rt::Value m_TournamentIds = rt::Value::null();
};

} // namespace managers::vo
