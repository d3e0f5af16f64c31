// Game: the world input chain and tile clicks.

#include "game/session/Game.h"

#include "engine/creatures/Monster.h"
#include "engine/defs/loot/Loot.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/MouseEvent.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "gpu2d/events/Event.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/InputManager.h"
#include "rt/lang/Object.h"

#include <string>

namespace game {

using managers::InputManager;

namespace {

bool isClick(const gpu2d::events::Event& event) {
    return event.type() == engine::MouseEvent::CLICK;
}

// Missing data, undefined and null all become an empty string, so callers can ask for an action
// with a plain empty() test.
std::string gameDataAction(const engine::Tile& tile) {
    if (!tile.gameData)
        return "";
    const rt::Value action = tile.gameData->get("action");
    return action.isUndefined() || action.isNull() ? "" : action.toString();
}

// A tile may have no tag, which counts as having no action.
std::string tagAction(const engine::Tile& tile) {
    return tile.tag() ? tile.tag()->action : "";
}

// A tile reacts to a click when its definition or its own data names an action,
// or when it is a building.
bool hasAction(const engine::Tile& tile) {
    return tile.isABuilding() || !tagAction(tile).empty() || !gameDataAction(tile).empty();
}

} // namespace

// Passes one event down a chain in which loot comes before monsters and monsters before the
// avatar. The first handler to return 1 ends the chain. The click target is recorded ahead of
// them, so it is current even when loot takes the click. Tile clicks do not pass through here.
int32_t Game::inputHandler(gpu2d::events::Event& event) {
    const auto* mouse = dynamic_cast<const engine::MouseEvent*>(&event);
    // An alt-click on an object only prints its debug information and must not also collect or
    // select it.
    if (mouse && isClick(event) && mouse->altKey() && InputManager::playfieldTarget) {
        InputManager::playfieldTarget->traceDebugInfo();
        return managers::InputManager::STATUS_OK;
    }
    handlePlayfieldClicks(event);
    handlePlayfieldRollOvers(event);
    if (handleLootPickups(event) == 1)
        return managers::InputManager::STATUS_OK;
    if (handleAttackingMonster(event) == 1)
        return managers::InputManager::STATUS_OK;
    handleAvatarClicks(event);
    return managers::InputManager::STATUS_OK;
}

void Game::handlePlayfieldClicks(gpu2d::events::Event& event) {
    if (!isClick(event))
        return;
    // A click on empty ground clears the previous target.
    clickTarget = InputManager::playfieldTarget ? InputManager::playfieldTarget->model() : nullptr;
}

int32_t Game::handleLootPickups(gpu2d::events::Event& event) {
    if (s_Mode != GAME_MODE_PLAY || !isClick(event))
        return 0;
    // The cast picks out loot; a null target or another kind of object leaves the event to the
    // next handler.
    auto loot = std::dynamic_pointer_cast<engine::Loot>(InputManager::playfieldTarget);
    if (!loot)
        return 0;
    loot->collect();
    return 1;
}

int32_t Game::handleAttackingMonster(gpu2d::events::Event& event) {
    if (s_Mode != GAME_MODE_PLAY || !isClick(event))
        return 0;
    // Returning 1 merely claims the click, which keeps it from reaching the avatar handler.
    return std::dynamic_pointer_cast<engine::Monster>(InputManager::playfieldTarget) ? 1 : 0;
}

// Handles a click on the tile that is the playfield target at that moment; the event's coordinates
// are not read. Returns 1 when the tile took the click. A tile with an action is treated as such
// even if it is also decor.
int32_t Game::handleTileClicks(gpu2d::events::Event& event) {
    if (!dynamic_cast<const engine::MouseEvent*>(&event) || s_Mode != GAME_MODE_PLAY || !isClick(event))
        return 0;
    const auto tile = std::dynamic_pointer_cast<engine::Tile>(InputManager::playfieldTarget);
    if (!tile)
        return 0;
    if (hasAction(*tile)) {
        if (tile->isABuilding()) {
            // The player is needed just for the event. The building itself reacts without one.
            if (const auto& player = Player::player()) {
                auto payload = rt::Object::create();
                payload->set("id", rt::Value(tile->luid()));
                CustomEvent interaction{"EVENT_TILE_INTERACTION", rt::Value(payload)};
                player->dispatchEvent(interaction);
            }
            GameServices::get().handleBuildingClick(tile);
        } else if (!tagAction(*tile).empty() || !gameDataAction(*tile).empty()) {
            doTileAction(tile);
        }
        return 1;
    }
    // Decor without an action can still be selected, with the same sound as other selections made
    // through the service.
    if (tile->isType(engine::TileTag::ITEM_TYPE_DECOR)) {
        GameServices::get().targetTile(tile);
        managers::SoundManager::playById(GameServices::get().tileSelectSoundId(), 0, rt::Value::null());
        return 1;
    }
    return 0;
}

void Game::doTileAction(const std::shared_ptr<engine::Tile>& tile) {
    if (!tile)
        return;
    if (!gameDataAction(*tile).empty()) {
        Debug::log("STUB: doTileAction", 0);
        return;
    }
    if (tagAction(*tile).empty())
        return;
    if (const auto& player = Player::player()) {
        CustomEvent use{"EVENT_USE_TILE", rt::Value(tile->id())};
        player->dispatchEvent(use);
    }
    Debug::error("Unrecognized tile action: " + tagAction(*tile));
}

bool Game::playfieldObjectHasRollOver(const std::shared_ptr<engine::GameObj>&) const {
    // No tile has a roll-over reaction yet.
    return false;
}

void Game::onClickHud(int32_t delta) {
    if (playfield)
        playfield->cycleZoom(delta);
}

} // namespace game
