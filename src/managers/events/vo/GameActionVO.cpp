/*
 * Turns a plain data object into a typed GameActionVO by looking up each known key. Two helpers
 * supply the value for a missing or null key, and the rewards list is read through TagListFields.
 * A value that is not a plain object gives a null pointer instead of a record.
 */
#include "managers/events/vo/GameActionVO.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "rt/lang/Object.h"

namespace managers::vo {

namespace {

std::string gameActionText(const rt::Object& object, std::string_view name) {
    const rt::Value value = object.get(name);
    return value.isNullish() ? std::string() : value.toString();
}

// The fallback covers only null or undefined; a stored 0 stays 0.
int32_t gameActionInt(const rt::Object& object, std::string_view name, int32_t fallback) {
    const rt::Value value = object.get(name);
    return value.isNullish() ? fallback : value.toInt32();
}

} // namespace

std::shared_ptr<GameActionVO> GameActionVO::fromValue(const rt::Value& value) {
    const auto object = value.as<rt::Object>();
    // Only plain objects: a typed record of another class is no action.
    if (!object || !object->isDynamic() || object->classInfo())
        return nullptr;
    auto action = std::make_shared<GameActionVO>();
    action->type = gameActionText(*object, "type");
    action->gameVar = gameActionText(*object, "gameVar");
    action->gameVarVal = gameActionInt(*object, "gameVarVal", 0);
    action->playerVariable = gameActionText(*object, "playerVariable");
    // Read without gameActionText, which would turn both an absent value and a stored "" into "".
    if (const rt::Value text = object->get("playerVariableValue"); !text.isNullish())
        action->playerVariableValue = text.toString();
    // The -1 fallback, also used for luid, keeps a missing id apart from a stored 0.
    action->id = gameActionInt(*object, "id", -1);
    action->idName = gameActionText(*object, "idName");
    action->luid = gameActionInt(*object, "luid", -1);
    action->level = gameActionInt(*object, "level", 0);
    action->npcChunk = gameActionInt(*object, "npcChunk", 0);
    action->tileState = gameActionInt(*object, "tileState", 0);
    action->group = gameActionText(*object, "group");
    action->region = gameActionInt(*object, "region", 0);
    action->buildingUpgrade = gameActionInt(*object, "buildingUpgrade", 0);
    action->npcVisibility = object->get("npcVisibility").toBoolean();
    for (const auto& reward : engine::TagListFields::records<engine::RewardTag>(object->get("rewards"),
                                                                                "rewards", "GameActionVO")) {
        // Null entries are dropped, so users of the list need no null test; A, null, B becomes A,
        // B, and positions can shift.
        if (reward)
            action->rewards.push_back(reward);
    }
    return action;
}

} // namespace managers::vo
