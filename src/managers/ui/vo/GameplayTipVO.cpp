/*
 * Registers a gameplay tip's data members with the class registry by string name, and adds
 * getTipName and getTipText as readers, so that name and tipText can each be reached both as a
 * field and through a getter.
 */
#include "managers/ui/vo/GameplayTipVO.h"

#include "engine/defs/vo/FilenameTagVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(GameplayTipVO, "com.vexmoor.managers.vo", rt::Object, [](rt::ClassBuilder<GameplayTipVO>& c) {
    c.field("id", &GameplayTipVO::id);
    c.field("name", &GameplayTipVO::name);
    c.field("title", &GameplayTipVO::title);
    c.field("m_Category", &GameplayTipVO::m_Category);
    c.field("tipText", &GameplayTipVO::tipText);
    c.field("imageFilenameTag", &GameplayTipVO::imageFilenameTag);
    c.field("triggers", &GameplayTipVO::triggers);
    c.reader("getTipName", &GameplayTipVO::getTipName);
    c.reader("getTipText", &GameplayTipVO::getTipText);
})

} // namespace managers::vo
