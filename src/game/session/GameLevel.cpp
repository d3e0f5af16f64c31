// Game: which level goes on the playfield, the load deferred while in the
// background, the home-world test, the owner's state handed to the loaded
// level, region changes and the camera bounds that redraw the background.

#include "game/session/Game.h"

#include "engine/defs/LevelTag.h"
#include "engine/defs/vo/RegionTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/buildings/PlayfieldManager.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// In the background the id is only stored in m_LoadLevel and the mode becomes GAME_MODE_PRE_LOAD.
// Nothing is unloaded on that path, so the current level, its background and curLevel stay as they
// were.
void Game::loadLevel(int32_t levelId) {
    if (engine::Gpu2DUtils::getInBackground()) {
        m_LoadLevel = levelId;
        setGameMode(GAME_MODE_PRE_LOAD);
        return;
    }
    loadLevelInternal(levelId);
}

// The old level is torn down before the new tag is looked up, so a missing tag cannot leave the
// old level in place. The fallback is the player's home, or the default home world without a
// player. With id 99 untagged and home 4, the active planet is first 99, then 4, and curLevel ends
// as 4.
void Game::loadLevelInternal(int32_t levelId) {
    const Player::PlayerPtr& player = Player::player();
    if (player)
        player->setActivePlanet(levelId);
    GameServices::get().clearUpdateTiles();
    GameServices::get().homeworldClearAddedTiles();
    unloadBackground();
    engine::GameObj::initLevelUIDs();
    if (playfield)
        playfield->unloadAll();
    auto tag = engine::LevelTag::getTagByID(levelId);
    if (!tag) {
        Debug::warning("Tried to load level with missing tag, level index " + std::to_string(levelId), 0);
        levelId = player ? player->homeLevelID : engine::LevelTag::DEFAULT_HOMEWORLD_ID;
        tag = engine::LevelTag::getTagByID(levelId);
        // The home level becomes the active planet, so the next start does
        // not ask for the missing level again.
        if (tag && player)
            player->setActivePlanet(levelId);
    }
    // Taken after the fallback, so the home tests compare the level really chosen and not the id
    // that was asked for.
    curLevel = levelId;
    if (tag)
        loadBackground(tag->backgroundTags);
    setGameMode(GAME_MODE_LOAD);
}

// Compares with the main player's own home, even during a visit. Without a player the home counts
// as -1.
bool Game::onHomeWorld() const {
    const Player::PlayerPtr& player = Player::player();
    const double home = player ? player->homeLevelID : -1;
    return curLevel == home;
}

// The owner is the visited player during a visit, otherwise the main player; without one nothing
// is applied. Setup comes first and the build table's tiles last, after PlayfieldManager has
// applied its part.
void Game::applyPlayerDataToLevel() {
    std::shared_ptr<Player> owner = visitingPlayerMode ? visitingPlayer : Player::player();
    if (!owner)
        return;
    GameServices& services = GameServices::get();
    // This asks about the owner's home, while onHomeWorld() asks about the main player's. With own
    // home 4, visited home 7 and curLevel 7, this is true and onHomeWorld() false: the home is set
    // up and its tiles added, but the change and table checks are skipped. Outside a visit both
    // tests agree.
    const bool ownersHome = getCurLevel() == owner->homeLevelID;
    if (ownersHome)
        services.homeworldSetup(owner);
    if (onHomeWorld()) {
        services.homeworldCheckChanges(owner);
        std::vector<std::shared_ptr<engine::Tile>> tiles;
        if (playfield) {
            auto filter = rt::Object::create();
            filter->set("classType", engine::GameObj::CLASS_TILE);
            for (const auto& object : playfield->getAllObjects(rt::Value(filter))) {
                if (auto tile = std::dynamic_pointer_cast<engine::Tile>(object))
                    tiles.push_back(std::move(tile));
            }
        }
        services.homeworldCheckPlayfieldTable(tiles, owner);
    }
    auto region = rt::Object::create();
    region->set("region", playfield ? playfield->curRegion : 0);
    managers::PlayfieldManager::applyPlayerDataToLevel(makeEconomyPlayer(Player::player()), rt::Value(region));
    if (ownersHome)
        services.homeworldAddTiles(owner->buildTable);
}

void Game::applyNpcFriendDataToLevel() {
    if (!playfield)
        return;
    auto options = rt::Object::create();
    options->set("sort", true);
    playfield->igRender(rt::Value(options));
}

void Game::visitPlayerLevel(const rt::Value&, bool) {
    throw rt::Error("Game.visitPlayerLevel stub");
}

void Game::onRegionChange() {
    if (!playfield)
        return;
    // A region without a tag or without an audio bank starts no music here, so whatever is playing
    // is left alone.
    auto region = engine::LevelTag::getRegionTag(getCurLevel(), playfield->curRegion);
    if (region && !region->audioBank.empty())
        startLevelMusic();
}

void Game::setCameraBoundsAndReboundCamera() {
    if (!playfield)
        return;
    playfield->setCameraBounds();
    if (backgroundDirty) {
        backgroundDirty = false;
        renderBackground();
    }
    playfield->reboundCamera();
}

// Does the same steps in the same order as setCameraBoundsAndReboundCamera(), but draws the
// background even when it is not marked dirty.
void Game::forceSetCameraBoundsAndReboundCamera() {
    if (!playfield)
        return;
    playfield->setCameraBounds();
    backgroundDirty = false;
    renderBackground();
    playfield->reboundCamera();
}

} // namespace game
