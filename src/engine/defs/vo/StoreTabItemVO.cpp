/*
 * Registers the kind and the id; the kind decides which catalogue the id belongs to.
 */
#include "engine/defs/vo/StoreTabItemVO.h"

namespace game::vo {

RT_DEFINE_CLASS(StoreTabItemVO, "com.vexmoor.game.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &StoreTabItemVO::m_Type);
    c.field("m_Id", &StoreTabItemVO::m_Id);
})

} // namespace game::vo
