/*
 * Registers the fields of a level swap and gives it an empty, typed condition list. A new swap
 * thus has a list to walk before data is read, while its icon pointer starts null and needs a
 * check.
 */
#include "engine/defs/vo/LevelSwapVO.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/lang/Vector.h"

namespace engine::vo {

RT_DEFINE_CLASS(LevelSwapVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("conditions", &LevelSwapVO::conditions);
    c.field("levelID", &LevelSwapVO::levelID);
    c.field("filename", &LevelSwapVO::filename);
    c.field("descriptionTag", &LevelSwapVO::descriptionTag);
    c.field("description", &LevelSwapVO::description);
    c.field("typeTag", &LevelSwapVO::typeTag);
    c.field("iconFilenameTag", &LevelSwapVO::iconFilenameTag);
})

LevelSwapVO::LevelSwapVO()
    : conditions(rt::VectorObject::create("com.vexmoor.managers.vo.GameConditionVO")) {}

} // namespace engine::vo
