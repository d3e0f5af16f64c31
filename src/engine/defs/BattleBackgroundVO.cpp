/*
 * Registers the background's id and art record by name, with the full FilenameTagVO type that the
 * header only forward-declares.
 */
#include "engine/defs/BattleBackgroundVO.h"

#include "engine/defs/vo/FilenameTagVO.h"

namespace engine {

RT_DEFINE_CLASS(BattleBackgroundVO, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("m_Id", &BattleBackgroundVO::m_Id);
    c.field("m_FilenameTagVO", &BattleBackgroundVO::m_FilenameTagVO);
})

} // namespace engine
