/*
 * Connects the player model and the playfield in both directions, so that neither has to know the
 * other's classes. The first group of methods takes requests from the player model and passes them
 * to the current playfield, to a tile or to the HUD. The second group answers the playfield from
 * the signed-in player, the asset managers and the global data table. Playfield and player are
 * looked up on each call, and a missing one gives a neutral answer or makes the call do nothing.
 * The current level is the state kept on this side: the home world test and the saved object
 * states depend on it, so it has to be set before they are used.
 */
#include "game/session/PlayfieldBindings.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/GameObjStateVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/UIManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/TipsManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

namespace game {

// ---- the player's side -------------------------------------------------------------------------

void PlayfieldPlayerServices::infoDialog(std::string_view title, std::string_view text) {
    hud::HudCreationManager::infoDialog(std::string(title), std::string(text));
}

void PlayfieldPlayerServices::errorDialog(std::string_view text, bool fatal) {
    // A fatal error is the session's to handle; the player sees the message either way.
    if (fatal)
        PlayerServices::errorDialog(text, fatal);
    hud::HudCreationManager::infoDialog(std::string(), std::string(text));
}

// Null covers both a missing playfield and whatever the playfield answers for a luid it cannot
// find, so callers have to check the result.
std::shared_ptr<engine::Tile> PlayfieldPlayerServices::getPlayfieldTileByLuid(int32_t luid) {
    auto playfield = engine::Playfield::getInstance();
    return playfield ? playfield->getTileByLuid(luid) : nullptr;
}

void PlayfieldPlayerServices::startTipsListening(Player& player) {
    managers::TipsManager::startListening(player.gameplayTipTable);
}

bool PlayfieldPlayerServices::isCurLevelOwner(const Player& player) {
    const auto owner = Game::getCurLevelOwner();
    // Compares object identity, not ids: a second Player object for the same account would not
    // count as the owner. With no owner the answer is false, even for the main player.
    return owner && owner.get() == &player;
}

bool PlayfieldPlayerServices::hasPlayfield() {
    return engine::Playfield::getInstance() != nullptr;
}

void PlayfieldPlayerServices::playfieldAddTile(const std::shared_ptr<engine::Tile>& tile, int32_t layer) {
    // With no playfield or a null tile the request is dropped without a report, here and in the
    // move and remove calls below. A caller that needs to know whether a playfield was there asks
    // hasPlayfield() first.
    if (auto playfield = engine::Playfield::getInstance(); playfield && tile)
        playfield->addTile(tile, layer);
}

void PlayfieldPlayerServices::playfieldMoveTile(const std::shared_ptr<engine::Tile>& tile,
                                                const engine::IsoVec& position, int32_t layer) {
    if (auto playfield = engine::Playfield::getInstance(); playfield && tile)
        playfield->moveTile(tile, position, layer);
}

void PlayfieldPlayerServices::playfieldRemoveObject(const std::shared_ptr<engine::Tile>& tile, bool undoable,
                                                    bool remember) {
    if (auto playfield = engine::Playfield::getInstance(); playfield && tile)
        playfield->removeObject(tile, undoable, remember);
}

void PlayfieldPlayerServices::loadTile(const std::shared_ptr<engine::Tile>& tile) {
    // Loading, unloading and rendering go straight to the tile, so unlike the calls above they
    // also work while no playfield exists.
    if (tile)
        tile->load();
}

void PlayfieldPlayerServices::unloadTile(const std::shared_ptr<engine::Tile>& tile) {
    if (tile)
        tile->unload();
}

void PlayfieldPlayerServices::renderTileAt(const std::shared_ptr<engine::Tile>& tile, double column, double row,
                                           double z) {
    if (tile)
        tile->renderAt(column, row, z);
}

// ---- the playfield's side ----------------------------------------------------------------------

bool GamePlayfieldServices::onHomeWorld() {
    const auto& player = Player::player();
    // m_CurLevel starts at -1 and changes only through setCurLevel(), so the answer is only as
    // current as the last call to that setter.
    return player && m_CurLevel == player->homeLevelID;
}

double GamePlayfieldServices::playfieldScale() {
    // NaN marks a scale that has not been set and would spread through every calculation using it,
    // so it becomes the neutral 1.0. Any other value, zero included, passes through unchanged.
    return std::isnan(Globals::s_PlayfieldScale) ? 1.0 : Globals::s_PlayfieldScale;
}

double GamePlayfieldServices::playerId() {
    return Globals::playerID;
}

std::shared_ptr<engine::IsoVec> GamePlayfieldServices::playerPlanetPos() {
    const auto& player = Player::player();
    // Hands out the player's own position pointer rather than a copy, so a change made through it
    // is a change to the player. Use setPlayerPlanetPos() for a deliberate move.
    return player ? player->planetPos : nullptr;
}

int32_t GamePlayfieldServices::playerPlanetRegion() {
    const auto& player = Player::player();
    // -1 stands for no player, so callers must not use the result as an index without checking it.
    return player ? player->m_PlanetRegion : -1;
}

void GamePlayfieldServices::setPlayerPlanetPos(double x, double y, double z) {
    if (const auto& player = Player::player())
        player->setPlanetPos(x, y, z);
}

void GamePlayfieldServices::setPlayerPlanetRegion(int32_t region) {
    // Only stores the region. Listeners hear of the change through dispatchActiveRegionChange(),
    // which the caller invokes separately once the new value is in place.
    if (const auto& player = Player::player())
        player->m_PlanetRegion = region;
}

void GamePlayfieldServices::setPlayerPlanetRot(int32_t rot) {
    if (const auto& player = Player::player())
        player->planetRot = rot;
}

void GamePlayfieldServices::dispatchActiveRegionChange() {
    if (const auto& player = Player::player())
        player->dispatchEventWith(Player::EVENT_ACTIVE_REGION_CHANGE);
}

// Adapts the asset manager's callback to the playfield's by passing on the bytes and dropping the
// extra arguments. The callback must hold a callable, since it is invoked as soon as the load
// reports back.
int32_t GamePlayfieldServices::loadLevelFile(const std::string& name, LevelBytesCallback onLoaded) {
    return managers::SnoAssetManager::loadSimple(
        name, [onLoaded = std::move(onLoaded)](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>&) {
            onLoaded(bytes);
        });
}

void GamePlayfieldServices::cancelLevelFile(int32_t key) {
    managers::AssetManager::unload(key);
}

std::shared_ptr<rt::MovieClip> GamePlayfieldServices::loadArtClip(const std::string& url, ClipCallback onLoaded) {
    // The callback has to refer to the clip that loadSimple() has yet to return, so it captures a
    // shared box that is filled right after the call. The box holds the clip weakly: a pending
    // load does not by itself keep alive a clip the caller has let go.
    auto placeholder = std::make_shared<std::weak_ptr<rt::MovieClip>>();
    auto clip = managers::MovieClipAssetManager::loadSimple(
        url, [placeholder, onLoaded = std::move(onLoaded)](const rt::ObjectPtr& asset, const std::vector<rt::Value>&) {
            auto loaded = std::dynamic_pointer_cast<rt::MovieClip>(asset);
            // When the asset that arrives is not a movie clip, the clip already given to the
            // caller is reported instead. That may be null if nobody holds it any more, so
            // receivers must accept null.
            if (!loaded)
                loaded = placeholder->lock();
            if (onLoaded)
                onLoaded(loaded);
        });
    *placeholder = clip;
    return clip;
}

void GamePlayfieldServices::unloadArtClip(const std::shared_ptr<rt::MovieClip>& clip) {
    managers::MovieClipAssetManager::unload(clip);
}

int32_t GamePlayfieldServices::getSoundId(std::string_view name) {
    return managers::SoundManager::getSoundId(name);
}

std::shared_ptr<engine::MonsterTag> GamePlayfieldServices::getMonsterTag(int32_t id) {
    return managers::MonsterManager::getTagById(id);
}

bool GamePlayfieldServices::shouldIgnoreTileFromLevelDef(int32_t luid) {
    const auto& player = Player::player();
    // Without a player nothing is ignored, so the tiles of the level definition all stay.
    return player && player->shouldIgnoreTileFromLevelDef(luid);
}

std::shared_ptr<engine::Tile> GamePlayfieldServices::getTileFromBuildTable(int32_t luid) {
    const auto& player = Player::player();
    return player ? player->getTileFromBuildTable(luid) : nullptr;
}

std::shared_ptr<engine::Tile> GamePlayfieldServices::newBuildTableTile(const std::shared_ptr<engine::TileTag>& tag,
                                                                       int32_t luid, const engine::IsoVec& pos) {
    const auto& player = Player::player();
    // The position is cloned because the caller keeps ownership of pos; the new tile gets a vector
    // of its own that later changes to pos cannot move.
    return player ? player->newBuildTableTile(tag, luid, pos.clone()) : nullptr;
}

void GamePlayfieldServices::setBuildTableTileLuids(const std::vector<int32_t>& luids) {
    if (const auto& player = Player::player())
        player->setBuildTableTileLuids(luids);
}

bool GamePlayfieldServices::hasHomeworldExpansion(int32_t storeItemId) {
    const auto& player = Player::player();
    return player && player->hasHomeworldExpansion(storeItemId);
}

std::shared_ptr<managers::vo::BuildingTagVO> GamePlayfieldServices::getTag(int32_t buildingId) {
    // The table is fetched on every call instead of being cached, so tags replaced in the global
    // data are seen at once. The price is a linear search per lookup, which matters to callers
    // that loop over many buildings.
    const auto tags = managers::GlobalDataManager::getData("BuildingManager.allTags").as<rt::VectorObject>();
    // The null test sits in the loop condition, so a table that is absent skips the loop and ends
    // in the null return below. Entries that are not building tags are passed over, and the first
    // matching id wins.
    for (size_t i = 0; tags && i < tags->items().size(); ++i) {
        auto tag = tags->items()[i].as<managers::vo::BuildingTagVO>();
        if (tag && tag->id == buildingId)
            return tag;
    }
    return nullptr;
}

std::shared_ptr<engine::Model> GamePlayfieldServices::getModel(const std::string& url, const std::string& movieName,
                                                              const rt::Value& options) {
    return managers::ModelManager::getModel(url, movieName, options);
}

std::string GamePlayfieldServices::getImageFilename(std::string_view key) {
    // A key the image table lacks is returned as the file name itself, so callers can pass either
    // a table key or a ready file name.
    return managers::UIManager::getImageFilename(key, 0).value_or(std::string(key));
}

std::shared_ptr<gpu2d::display::DisplayObject> GamePlayfieldServices::getUiImage(std::string_view key) {
    // An image the table lacks shows as the models' "unspecified" picture.
    return managers::ModelManager::getModel(managers::UIManager::getImageFilename(key, 0).value_or(""), "");
}

void GamePlayfieldServices::cloneModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model,
                                       ModelCallback onLoaded) {
    const auto source = std::dynamic_pointer_cast<engine::Model>(model);
    if (!source) {
        // Display objects that are not models get the base class's handling. The callback is moved
        // only on this path, which returns at once, so it is still intact for the lambda below.
        engine::PlayfieldServices::cloneModel(model, std::move(onLoaded));
        return;
    }
    auto options = rt::Object::create();
    // The model manager takes its completion callback as an entry of the options object, so the
    // typed callback is wrapped in a runtime function that unpacks the first argument. A call
    // without arguments is ignored, and the argument is converted to a display object before it is
    // handed on.
    options->set("onLoadCallback",
                 rt::Value(rt::Function::create(
                     [onLoaded = std::move(onLoaded)](const std::vector<rt::Value>& args) {
                         if (onLoaded && !args.empty())
                             onLoaded(args[0].as<gpu2d::display::DisplayObject>());
                         return rt::Value();
                     },
                     1)));
    managers::ModelManager::cloneModel(source, rt::Value(options));
}

std::string GamePlayfieldServices::localize(std::string_view key, const std::vector<std::string>& params) {
    // Texts without parameters use the plain lookup; otherwise the strings are put in an array in
    // their given order, which therefore has to match the order the text expects.
    if (params.empty())
        return managers::LocalizationManager::msg(key);
    auto values = rt::Array::create();
    for (const std::string& param : params)
        values->push(rt::Value(param));
    return managers::LocalizationManager::msg(key, rt::Value(values));
}

void GamePlayfieldServices::registerTileInteraction(const std::shared_ptr<engine::Tile>& tile, std::string_view kind) {
    if (const auto& player = Player::player())
        player->registerTileInteraction(tile, kind);
}

void GamePlayfieldServices::dispatchPlayerEvent(std::string_view type, const rt::Value& data) {
    if (const auto& player = Player::player()) {
        // The event is a local object that lives only for this dispatch, so listeners should take
        // what they need from it and not keep its address.
        CustomEvent event(std::string(type), data);
        player->dispatchEvent(event);
    }
}

std::shared_ptr<game::tracked::BuildingDataVO> GamePlayfieldServices::getBuildingData(double ownerId, int32_t luid,
                                                                                      int32_t level) {
    // Looks up the given owner, who need not be the signed-in player, so records of another
    // player's buildings can be read. destroyBuildingData() below acts on the signed-in player
    // alone.
    auto owner = Player::getInstance(ownerId);
    return owner ? owner->getBuildingData(luid, level) : nullptr;
}

void GamePlayfieldServices::destroyBuildingData(int32_t luid) {
    if (const auto& player = Player::player())
        player->destroyBuildingData(luid);
}

bool GamePlayfieldServices::hasGameObjStateData(int32_t luid, int32_t level) {
    const auto& player = Player::player();
    if (!player)
        return false;
    for (const auto& entry : player->gameObjStateTable) {
        // Both numbers must match, because a luid is only told apart together with its level: a
        // record for luid 7 on level 3 does not answer for luid 7 on level 4.
        if (entry && entry->luid == luid && entry->level == level)
            return true;
    }
    return false;
}

// Updates the object's record or adds one, keeping at most one new record per luid and level. The
// level is m_CurLevel, not a property of the object, so save before switching levels: luid 7 saved
// while m_CurLevel is 3 is found by hasGameObjStateData(7, 3), and after a switch to 4 a second
// record would be made. Without a player nothing is saved.
void GamePlayfieldServices::saveGameObjState(const engine::GameObj& obj) {
    const auto& player = Player::player();
    if (!player)
        return;
    std::shared_ptr<engine::vo::GameObjStateVO> found;
    for (const auto& entry : player->gameObjStateTable) {
        if (entry && entry->luid == obj.luid() && entry->level == m_CurLevel) {
            found = entry;
            break;
        }
    }
    if (!found) {
        found = std::make_shared<engine::vo::GameObjStateVO>();
        found->luid = obj.luid();
        found->level = m_CurLevel;
        // The table and found share the same record, so the states set below reach the entry just
        // added.
        player->gameObjStateTable.push_back(found);
    }
    // Runs for new and existing records alike, so an older state is overwritten and state and
    // substate are updated together.
    found->setState(obj.state);
    found->setSubState(obj.subState);
}

void GamePlayfieldServices::playSound(std::string_view name) {
    managers::SoundManager::play(name);
}

} // namespace game
