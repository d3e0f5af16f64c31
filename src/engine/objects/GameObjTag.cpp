/*
 * Registers the tag class with the runtime, ID going through getID and setID, and converts data's
 * id to int32.
 */
#include "engine/objects/GameObjTag.h"

#include "engine/util/Utils.h"

namespace engine {

RT_DEFINE_CLASS(GameObjTag, "com.vexmoor.engine", DefsTag,
                [](auto& c) { c.accessorOf("id", "ID", &GameObjTag::getID, &GameObjTag::setID); })

GameObjTag::GameObjTag(const rt::Value& data) {
    id = Utils::getObjectVal(data, "id", rt::Value(1)).toInt32();
}

} // namespace engine
