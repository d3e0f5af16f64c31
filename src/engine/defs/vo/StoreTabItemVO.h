#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace game::vo {

// An entry of a store tab: another tab or a store item, by id.
class StoreTabItemVO : public rt::Object {
    RT_DECLARE_CLASS(StoreTabItemVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.vo.StoreTabItemVO";

    static constexpr int32_t kTypeStoreTab = 1;
    static constexpr int32_t kTypeStoreItem = 2;

    // kTypeStoreTab or kTypeStoreItem.
    int32_t m_Type = 0;
    int32_t m_Id = 0;
};

} // namespace game::vo
