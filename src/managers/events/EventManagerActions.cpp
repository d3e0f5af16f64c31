// The game actions of data patches: give game variables, write a patchable
// field of the player, change placed objects, unlock regions, upgrade
// buildings, load levels and give rewards.

#include "managers/events/EventManager.h"

#include "engine/defs/LevelTag.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/PlayfieldManager.h"
#include "managers/events/GameActionServices.h"
#include "managers/events/vo/GameActionVO.h"
#include "managers/loot/LootManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cctype>

namespace managers {

namespace {

constexpr std::string_view kEventActionsLog = "EventManager";

// Works byte by byte, so only characters the C locale knows as upper case change. Callers use the
// result for comparison and keep the original text for writing.
std::string eventActionsLower(std::string_view text) {
    std::string lower(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Only the fields of the player's patchable table are written: patches can
// come from the server, and every other field of the record is the game's.
void eventActionsSetPlayerVariable(const vo::GameActionVO& action) {
    // The field's kind is looked up before the value is read, so a name outside the table is
    // logged and refused even when the action carries no value. From here on the kind decides
    // which reading of the text may be written.
    GameActionServices& services = GameActionServices::get();
    const auto kind = services.patchFieldKind(action.playerVariable);
    if (!kind) {
        rt::Log::error(kEventActionsLog, "Patch refused - player variable " + action.playerVariable +
                                             " may not be set by a patch");
        return;
    }
    // An action with no value at all leaves the field as it is, without a log line. An empty
    // string is a value and goes on to the checks below.
    if (!action.playerVariableValue)
        return;
    const std::string& text = *action.playerVariableValue;
    const std::string lower = eventActionsLower(text);
    // Any casing of the two words counts, so "True" is written as "true". The words are taken as
    // booleans before anything else: for an integer or text field they end here and write nothing.
    if (lower == "true" || lower == "false") {
        if (*kind == GameActionServices::FieldKind::Boolean)
            services.setPatchField(action.playerVariable, *kind, lower);
        return;
    }
    // Text that reads as 0 (non-numeric text, "0") is text: an integer
    // field cannot be set to 0 this way.
    const int32_t number = rt::Value(text).toInt32();
    // The number is written in its normalised int32 form, not as the patch spelled it. Text that
    // reads as a number other than 0 is meant for integer fields alone: "12" sets an integer field
    // to 12 and leaves a boolean or text field unchanged.
    if (number != 0) {
        if (*kind == GameActionServices::FieldKind::Integer)
            services.setPatchField(action.playerVariable, *kind, std::to_string(number));
        return;
    }
    if (*kind == GameActionServices::FieldKind::Text)
        services.setPatchField(action.playerVariable, *kind, text);
}

// The placed object of the current level with the luid; logs when missing.
engine::Playfield::TilePtr eventActionsTile(const std::shared_ptr<engine::Playfield>& playfield,
                                            int32_t luid) {
    // A missing playfield and an unknown luid both end as null with the same log line, so callers
    // only test the pointer.
    auto tile = playfield ? playfield->getTileByLuid(luid) : nullptr;
    if (!tile)
        rt::Log::error(kEventActionsLog,
                       "Patch failed - could not find tile with luid " + std::to_string(luid));
    return tile;
}

void eventActionsUpgradeBuilding(const vo::GameActionVO& action,
                                 const std::shared_ptr<engine::Playfield>& playfield) {
    // An existing record is preferred. The tile is looked up only when the action's level is the
    // loaded one, because the playfield knows just the current level's objects; for another level
    // the record is all there is to work on.
    auto data = BuildingManager::getBuildingDataForTile(action.luid, action.level, nullptr);
    engine::Playfield::TilePtr tile;
    if (GameActionServices::get().getCurLevel() == action.level && playfield)
        tile = playfield->getTileByLuid(action.luid);
    if (!data)
        data = tile ? BuildingManager::createBuildingDataFromTile(tile)
                    : BuildingManager::createBuildingData(action.luid, action.level, nullptr);
    // A building on the loaded level is only given its record.
    if (tile || !data)
        return;
    // The tag stays null when the record has no tile id or the id has no tile tag, and
    // upgradeBuilding is still called with it.
    BuildingManager::TagPtr tag;
    if (data->tileId() != 0) {
        if (const auto tileTag = engine::TileTag::getTagByID(data->tileId()))
            tag = BuildingManager::getTag(tileTag->buildingID);
    }
    BuildingManager::upgradeBuilding(tag, data, action.buildingUpgrade);
}

} // namespace

void EventManager::doGameActions(const rt::Value& actions, std::string_view source) {
    // The loop runs over its own copy of the list, so an action that alters the source list cannot
    // disturb the iteration. A value that is neither list class leaves the copy empty and nothing
    // runs.
    std::vector<rt::Value> items;
    if (const auto array = actions.as<rt::Array>())
        items = array->items();
    else if (const auto vector = actions.as<rt::VectorObject>())
        items = vector->items();
    for (const rt::Value& item : items) {
        // An element that does not convert to an action is skipped, and the ones after it still
        // run in order.
        if (const auto action = vo::GameActionVO::fromValue(item))
            doGameAction(*action, source);
    }
}

// Picks one action by the exact text of its type. There may be no playfield, which each branch
// using it has to allow for. The source reaches only the game variable branch.
void EventManager::doGameAction(const vo::GameActionVO& action, std::string_view source) {
    const auto playfield = engine::Playfield::getInstance();
    GameActionServices& services = GameActionServices::get();
    const std::string_view type = action.type;
    if (type == ACTION_ADD_GAME_VAR) {
        services.adjustGameVar(action.gameVar, action.gameVarVal, source);
    } else if (type == ACTION_SET_PLAYER_VAR) {
        eventActionsSetPlayerVariable(action);
    } else if (type == ACTION_TRIGGER_GROUP) {
        if (playfield)
            playfield->triggerGroup(action.group);
    } else if (type == ACTION_SET_TILE_STATE) {
        // An action for a level other than the loaded one is dropped before the lookup, so it does
        // not log a missing tile.
        if (services.getCurLevel() != action.level)
            return;
        if (const auto tile = eventActionsTile(playfield, action.luid))
            tile->setState(action.tileState, rt::Value::null());
    } else if (type == ACTION_SET_GATE_STATE) {
        if (services.getCurLevel() != action.level)
            return;
        // The gate is looked up before its state is compared, so a missing gate is logged even
        // when the recorded state already matches. The state is set only when it differs from the
        // recorded one, which keeps a repeated patch from setting it again.
        const auto tile = eventActionsTile(playfield, action.luid);
        if (tile && action.tileState != PlayfieldManager::getGameObjState(action.luid, action.level))
            tile->setState(action.tileState, rt::Value::null());
    } else if (type == ACTION_GOTO_HOME_LEVEL) {
        services.loadLevel(services.homeLevelID());
    } else if (type == ACTION_GOTO_LEVEL) {
        services.loadLevel(action.level);
    } else if (type == ACTION_UNLOCK_REGION) {
        engine::LevelTag::unlockRegion(action.id, action.region);
    } else if (type == ACTION_UPGRADE_BUILDING) {
        eventActionsUpgradeBuilding(action, playfield);
    } else if (type == ACTION_GIVE_LOOT) {
        // Rewards are labelled "patch" whatever source the caller passed.
        LootManager::giveRewards(action.rewards, "patch");
    }
    // "unlock level", "unlock sector", "trigger tile", "set loot" and
    // unknown types do nothing.
}

} // namespace managers
