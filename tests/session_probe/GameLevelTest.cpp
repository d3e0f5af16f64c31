// The session controller's level side on its own: loads deferred while in
// the background, the home-world test, the level background's layers
// (fills, repeating tiles, single pictures, scrolling, re-renders), level
// and battle music, full screen and the vignette.

#include "engine/app/Globals.h"
#include "engine/defs/CatalogueServices.h"
#include "engine/defs/Defs.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/vo/BackgroundClipVO.h"
#include "engine/defs/vo/BackgroundTagVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/RegionTagVO.h"
#include "engine/display/Display.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "game/session/PlayfieldBindings.h"
#include "gpu2d/Gpu2DFixture.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/Texture.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/sound/vo/AudioBankVO.h"
#include "managers/sound/vo/ChannelObjVO.h"
#include "managers/sound/vo/SoundCategoryVO.h"
#include "managers/sound/vo/SoundObjVO.h"
#include "managers/sound/vo/SoundTagVO.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/audio/RecordingAudioBackend.h"
#include "rt/audio/Sound.h"
#include "rt/display/Graphics.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeGameServices.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game {

// Runs one loading step without the rest of the frame.
class GameTestAccess {
public:
    // Hands the current mode back to the game, so one call runs only the step for that mode. Tests
    // pick the step by calling forceSetGameMode first, and the call may itself move the mode on.
    static void step(Game& game) { game.updateLoadingMode(Game::gameMode()); }
};

} // namespace game

namespace {

using engine::vo::BackgroundClipVO;
using engine::vo::BackgroundTagVO;
using game::Game;

// The clip's size comes entirely from one filled rectangle drawn at the origin, so tests can set
// exact picture dimensions without an art file.
std::shared_ptr<rt::MovieClip> artOfSize(double width, double height) {
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0x336699);
    shape->graphics().drawRect(0, 0, width, height);
    shape->graphics().endFill();
    auto clip = rt::MovieClip::create();
    clip->setName("art");
    clip->addChild(shape);
    return clip;
}

rt::Value intVector(std::vector<int32_t> items) {
    auto vector = rt::Vector<int32_t>::create();
    for (int32_t each : items)
        vector->push(each);
    return rt::Value(vector);
}

// The file name is built from the type, so a "tile" layer logs as art/tile.swf and a "single" one
// as art/single.swf; tests look for those names. Without a region list the layer belongs to region
// 0 only. Colours, scale, tile method and yPercent keep the tag's own defaults unless a test sets
// them.
std::shared_ptr<BackgroundTagVO> layerTag(const std::string& type, double scrollFactor,
                                          std::vector<int32_t> regions = {0}) {
    auto tag = std::make_shared<BackgroundTagVO>();
    tag->type = type;
    tag->scrollFactor = scrollFactor;
    tag->regionList = intVector(std::move(regions));
    tag->filenameTag = std::make_shared<engine::vo::FilenameTagVO>();
    tag->filenameTag->_filename = "art/" + type + ".swf";
    return tag;
}

// Builds a real Game with its own display and playfield over recording fakes, and drives it
// through direct calls instead of a running frame loop. Much of the state lives in process-wide
// managers, so SetUp clears it before building and TearDown clears it again. Tests check the
// game's fields, the calls recorded by the fake services and the captured log lines.
class GameLevelTest : public gpu2d::test::Gpu2DFixture {
protected:
    void SetUp() override {
        rt::Config::instance().reset();
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        rt::Log::setLevel(rt::LogLevel::Debug);
        // The sink keeps a pointer to this fixture and appends to m_Lines, so it must not outlive
        // the fixture. TearDown resets the log as its very last step, which still captures what
        // the other resets write.
        rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            m_Lines.emplace_back(message);
        });
        // A fixed start time, so that anything measured by the clock depends only on the advances
        // a test makes.
        clock->setTime(1000);
        Game::reset();
        managers::InputManager::reset();
        managers::TimeManager::init();
        services = std::make_shared<vex::test::FakeGameServices>();
        game::GameServices::install(services);
        managers::bindEngineServices();
        // The loader is given a reference to frameSource, not a shared pointer. The fixture holds
        // that object as a member, so it is still alive when TearDown resets the loader.
        game::GameLoader::s_GameLoader = game::GameLoader::create(*frameSource);
        game = Game::create();
        game->display = engine::Display::create();
        game->playfield = engine::Playfield::create();
        // Textures need a GPU context (a recording one).
        startGpu2D();
    }
    void TearDown() override {
        // The full-screen test's stage is gone already.
        game::Globals::nativeStage = nullptr;
        // The last loading step may have opened the news wait.
        game::hud::HudManager::reset();
        managers::DialogManager::reset();
        managers::GlobalDataManager::reset();
        // Drops the fixture's own reference before Game::reset() clears the static side, so the
        // fixture does not keep the session alive past that reset.
        game.reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        Game::reset();
        game::GameLoader::reset();
        game::GameServices::install(nullptr);
        engine::CatalogueServices::install(nullptr);
        engine::Playfield::reset();
        // The background flag is global. Left set by the deferred-load test, it would make
        // loadLevel in the next test merely remember its request.
        engine::Gpu2DUtils::setInBackground(false);
        managers::InputManager::reset();
        managers::TimeManager::reset();
        managers::TransactionManager::reset();
        managers::SoundManager::reset();
        engine::Display::reset();
        engine::NativeDisplay::reset();
        engine::Defs::current().reset();
        rt::Log::reset();
    }

    // Camera bounds of a 20 by 10 cell rectangle.
    void giveCameraBounds() {
        auto bounds = std::make_shared<engine::Rect>();
        bounds->rectGameData()->width = 20;
        bounds->rectGameData()->height = 10;
        bounds->pos.setFromScalars(10, 5, 0);
        game->playfield->m_CameraBounds = bounds;
        // At zoom 1, where the layers are measured.
        game->playfield->m_ZoomFactor = 1;
        engine::Iso::setScale(engine::PlayfieldServices::get().playfieldScale());
    }
    // A background of these layers with their art already loaded.
    void useLayers(const std::vector<std::pair<std::shared_ptr<BackgroundTagVO>, std::shared_ptr<rt::MovieClip>>>&
                       layers) {
        // Takes the place of loadBackground: the records are filled by hand and nothing is
        // rendered, so a test must call renderBackground itself. The sprite is not put on the
        // display. A null art pointer suits fill layers, which need no picture. The zero sizes are
        // replaced when the layer is drawn.
        game->m_Background = std::make_shared<gpu2d::display::Sprite>();
        game->m_BackgroundClips = std::make_shared<std::vector<std::shared_ptr<BackgroundClipVO>>>();
        for (const auto& [tag, art] : layers) {
            auto record = std::make_shared<BackgroundClipVO>();
            record->tag = tag;
            record->clipFile = art;
            record->maxWidth = 0;
            record->maxHeight = 0;
            game->m_BackgroundClips->push_back(record);
        }
    }
    BackgroundClipVO& layer(size_t index) { return *game->m_BackgroundClips->at(index); }
    // Finds the drawable inside a layer: if the clip's first child is a container, that
    // container's first child, otherwise the child itself. The layer must have been rendered,
    // since record.clip is null until then and stays null outside the layer's regions.
    std::shared_ptr<gpu2d::display::DisplayObject> firstLeaf(const BackgroundClipVO& record) {
        auto container = std::dynamic_pointer_cast<gpu2d::display::DisplayObjectContainer>(record.clip->getChildAt(0));
        return container ? container->getChildAt(0) : record.clip->getChildAt(0);
    }
    // Creates the player, makes it the current one and only then sets its home level. Saved blob
    // data is switched off in the options, so tests fill in the fields they need by hand.
    game::Player::PlayerPtr mainPlayer(int32_t homeLevel) {
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        auto player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(player);
        player->homeLevelID = homeLevel;
        return player;
    }
    // Sends the table through real serialisation: it is written as an object, the position is put
    // back to the start, and the global data manager reads it. Without the rewind the read would
    // begin after the written data. Value classes in the table need their aliases registered
    // before this call if they are to come back as their own types.
    static void loadTable(const rt::ObjectPtr& table) {
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0u);
        managers::GlobalDataManager::readByteArray(bytes);
    }
    // Matches by substring and counts a log line once however often the text occurs in it, so a
    // test can give just the stable part of a message.
    size_t loggedCount(const std::string& line) const {
        size_t count = 0;
        for (const std::string& each : m_Lines)
            count += each.find(line) != std::string::npos ? 1 : 0;
        return count;
    }
    bool logged(const std::string& line) const {
        for (const std::string& each : m_Lines)
            if (each.find(line) != std::string::npos)
                return true;
        return false;
    }
    // Registers a level definition that later lookups by id will find. A bank's place in the list
    // is its region number: {"", "caves"} gives region 0 an empty bank and region 1 the bank
    // "caves". The music list may be empty, which is a case of its own for startLevelMusic.
    void enterLevel(int32_t id, std::vector<std::string> music, std::vector<std::string> banks) {
        auto tag = std::make_shared<engine::LevelTag>();
        tag->id = id;
        tag->filename = "level.xml";
        auto musicList = rt::Array::create();
        for (const std::string& each : music)
            musicList->push(rt::Value(each));
        tag->music = rt::Value(musicList);
        auto regions = rt::VectorObject::create(engine::vo::RegionTagVO::kAlias);
        for (size_t i = 0; i < banks.size(); ++i) {
            auto region = std::make_shared<engine::vo::RegionTagVO>();
            region->region = static_cast<int32_t>(i);
            region->audioBank = banks[i];
            regions->items().push_back(rt::Value(region));
        }
        tag->regionTags = rt::Value(regions);
        engine::LevelTag::enterTag(tag);
    }

    // Must outlive the game loader, which was created with a reference to it.
    std::shared_ptr<rt::EventDispatcher> frameSource = std::make_shared<rt::EventDispatcher>();
    std::shared_ptr<vex::test::FakeGameServices> services;
    std::shared_ptr<Game> game;
    std::vector<std::string> m_Lines;
};

// ---- levels ----------------------------------------------------------------------------

TEST_F(GameLevelTest, ALoadInTheBackgroundWaitsAndChangesNothingElse) {
    // While in the background, loadLevel only stores the id, so the second request overwrites the
    // first: 301 and then 302 leaves 302. The mode, curLevel (still its starting -1) and the old
    // background are untouched; the missing unload line in the log shows that the switch has not
    // begun.
    engine::Gpu2DUtils::setInBackground(true);
    game->loadLevel(301);
    game->loadLevel(302);
    EXPECT_EQ(game->m_LoadLevel, 302) << "the last request wins";
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PRE_LOAD);
    EXPECT_EQ(game->curLevel, -1);
    EXPECT_FALSE(logged("Game.unloadBackground"));
}

// No player is created here. A fresh game, whose curLevel is -1, counts as being at home, and
// moving curLevel to 244 ends that, so without player data no real level id is taken for the home
// world.
TEST_F(GameLevelTest, BeforeAnyPlayerDataTheHomeWorldIsTheCurrentLevel) {
    EXPECT_TRUE(game->onHomeWorld());
    game->curLevel = 244;
    EXPECT_FALSE(game->onHomeWorld());
}

TEST_F(GameLevelTest, VisitingAnotherWorldIsAStub) {
    try {
        game->visitPlayerLevel(rt::Value::null(), false);
        // FAIL() returns from the test rather than throwing an rt::Error, so the catch below
        // cannot swallow it.
        FAIL() << "no error";
    } catch (const rt::Error& error) {
        EXPECT_STREQ(error.what(), "Game.visitPlayerLevel stub");
    }
}

// m_RenderBackgroundCalled records that renderBackground ran, not that something was drawn: no
// layers exist here. It is cleared before each case because rendering only ever sets it. A forced
// call also leaves backgroundDirty false, so an ordinary call after it does not redraw a second
// time.
TEST_F(GameLevelTest, CameraBoundsRedrawTheBackgroundOnlyWhenDirtyOrForced) {
    struct Case {
        bool dirty;
        bool forced;
        bool redrawn;
    };
    for (const Case& each : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        game->m_RenderBackgroundCalled = false;
        game->backgroundDirty = each.dirty;
        if (each.forced)
            game->forceSetCameraBoundsAndReboundCamera();
        else
            game->setCameraBoundsAndReboundCamera();
        EXPECT_EQ(game->m_RenderBackgroundCalled, each.redrawn) << each.dirty << each.forced;
        EXPECT_FALSE(game->backgroundDirty);
    }
}

// Only 244 is defined. The request for 999999 logs one message and falls back to the player's home
// level, and planetID is written with the level actually loaded. Keeping the unknown id there
// would make the next start ask for it again.
TEST_F(GameLevelTest, AnUnknownLevelLoadsTheHomeLevelWhichStaysTheActivePlanet) {
    auto player = mainPlayer(244);
    enterLevel(244, {}, {""});
    game->loadLevel(999999);
    EXPECT_EQ(loggedCount("Tried to load level with missing tag, level index 999999"), 1u);
    EXPECT_EQ(game->curLevel, 244);
    EXPECT_EQ(player->planetID, 244) << "the next start asks for the home level";
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_LOAD);
}

// Neither 5 nor 244 is defined. The report carries 244 twice and not the requested 5, so the
// fallback to the home level has already happened when it is made. The three steps stand for
// frames that find the definition still missing: the mode stays at LOAD and the report must not be
// repeated.
TEST_F(GameLevelTest, NeitherTheLevelNorTheHomeLevelDefinedIsReportedOnceAndStops) {
    mainPlayer(244);
    game->loadLevel(5);
    for (int frame = 0; frame < 3; ++frame)
        game::GameTestAccess::step(*game);
    EXPECT_EQ(services->count("levelDefinitionMissing 244 244"), 1u);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_LOAD);
}

// The whole call list is compared, so both the order and the absence of other calls count. The
// home setup and its checks come before the build table's tiles are added; the trailing 1 is the
// single tile put in the table above. The list is cleared before the second half, or the first
// level's calls would hide the result for level 301.
TEST_F(GameLevelTest, TheOwnersDataGoesToItsHomeLevelInOrder) {
    auto player = mainPlayer(244);
    player->buildTable.push_back(std::make_shared<engine::Tile>());
    game->curLevel = 244;
    game->applyPlayerDataToLevel();
    EXPECT_EQ(services->m_Calls, (std::vector<std::string>{"homeworldSetup", "homeworldCheckChanges",
                                                           "homeworldCheckPlayfieldTable 0", "homeworldAddTiles 1"}));
    services->m_Calls.clear();
    game->curLevel = 301;
    game->applyPlayerDataToLevel();
    EXPECT_TRUE(services->m_Calls.empty()) << "another level gets neither the home setup nor the build table";
}

// Runs the LOADING0 step for five combinations of level, saved tile and saved position, with a new
// player, save data and playfield for each, so that nothing carries over between cases.
TEST_F(GameLevelTest, LoadingPutsThePlayerOnlyOnItsOwnPlanetAndShowsTheChosenRegion) {
    // One walkable floor definition, on the session's own playfield services.
    auto floorTag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_FLOOR, 1);
    floorTag->collision = 4;
    auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
    tags->push(floorTag);
    auto table = rt::Object::create();
    table->set("TileTag.allTags", tags);
    loadTable(table);
    // Has to follow loadTable, because the tile definitions are taken from the table loaded there.
    engine::TileTag::init();
    engine::PlayfieldServices::install(std::make_shared<game::GamePlayfieldServices>());

    struct Case {
        const char* name;
        int32_t level;      // the level loaded, the player's active planet; its home is 244
        int32_t planetLUID; // the saved tile: luid 7 stands at (3, 3) in region 2
        bool hasPos;        // a saved position at (5, 5) in the saved region
        int32_t savedRegion;
        int32_t region;     // the region shown afterwards
        double x, y;        // the player's position afterwards
    };
    // At home the saved planet data is ignored: region 0 is shown and the position stays (5, 5).
    // On level 301 luid 7 exists, so its tile wins over the saved position and gives (3, 3) in
    // region 2. Luid 99 is gone, so the saved position counts, as (5, 5) has floor in region 1.
    // With no position, or with saved region 3, which has no floor, region 0 is shown and the
    // player is not moved.
    for (const Case& c : {
             Case{"home level", 244, 7, true, 1, 0, 5, 5},
             Case{"saved tile", 301, 7, true, 1, 2, 3, 3},
             Case{"vanished tile, saved position", 301, 99, true, 1, 1, 5, 5},
             Case{"vanished tile, no position", 301, 99, false, 1, 0, 0, 0},
             Case{"position without floor", 301, -1, true, 3, 0, 5, 5},
         }) {
        SCOPED_TRACE(c.name);
        game::Player::reset();
        managers::SaveDataManager::reset();
        auto player = mainPlayer(244);
        player->activePlanetID = c.level;
        player->planetLUID = c.planetLUID;
        player->planetPos = c.hasPos ? std::make_shared<engine::IsoVec>(5, 5, 0) : nullptr;
        player->m_PlanetRegion = c.savedRegion;
        engine::Playfield::reset();
        game->playfield = engine::Playfield::create();
        // Reads game->playfield when called, so the tiles go to the playfield made for this case.
        // Luid and region are what the step matches the saved values against.
        const auto floor = [&](double x, double y, int32_t luid, int32_t region) {
            auto tile = std::make_shared<engine::Tile>();
            tile->setRot(0);
            tile->setTag(floorTag);
            tile->pos.setFromScalars(x, y, 0);
            tile->setLuid(luid);
            tile->region = region;
            game->playfield->addTile(tile, engine::Playfield::LAYER_BACKGROUND);
        };
        floor(3, 3, 7, 2);
        floor(5, 5, 8, 1);
        floor(0, 0, 9, 0);
        game->playfield->savedDataReady = true;
        game->curLevel = c.level;
        // Forcing the mode lets a single step run the region choice without going through the
        // earlier loading modes.
        Game::forceSetGameMode(Game::GAME_MODE_LOADING0);
        // Only lines of this case may count, since the warp check below expects the message to be
        // absent in three of the five cases.
        m_Lines.clear();
        game::GameTestAccess::step(*game);

        EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_LOADING1);
        EXPECT_EQ(game->playfield->curRegion, c.region);
        // The region chosen is also written back to the player: the home case turns a saved 1 into
        // 0, and the case without floor turns a saved 3 into 0.
        EXPECT_EQ(player->m_PlanetRegion, c.region);
        ASSERT_EQ(player->planetPos != nullptr, c.hasPos);
        if (player->planetPos)
            EXPECT_TRUE(player->planetPos->equals(engine::IsoVec(c.x, c.y, 0)));
        // The warp has shown the region already: its tiles load as the shown region's.
        EXPECT_TRUE(logged("Loading playfield region tiles..."));
        EXPECT_FALSE(logged("Setting region to"));
        // A warp is logged only when level 301 yields a region other than 0, which holds for the
        // "saved tile" and "vanished tile, saved position" cases.
        EXPECT_EQ(logged("Game: warping player"), c.level == 301 && c.region != 0);
        game->playfield->unloadAll();
    }
}

// LOADING9 is a gate: the step may run any number of times and stays there until
// m_RenderBackgroundCalled is true. Passing it ends the initial load and brings the progress up to
// its cap, and the following step enters PLAY. Any path through the background code that left the
// flag false would hold the load here.
TEST_F(GameLevelTest, TheLastLoadingStepsWaitForTheBackgroundAndTheStore) {
    mainPlayer(244);
    Game::forceSetGameMode(Game::GAME_MODE_LOADING9);
    game->m_RenderBackgroundCalled = false;
    game::GameTestAccess::step(*game);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_LOADING9);
    EXPECT_TRUE(game->isInitialLoad());
    game->m_RenderBackgroundCalled = true;
    game::GameTestAccess::step(*game);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_LOADING10);
    EXPECT_FALSE(game->isInitialLoad());
    EXPECT_EQ(game->getLoadingProgress(), game->getLoadingProgressCap());
    game::GameTestAccess::step(*game);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
}

// The load hooks of the missions and the local notifications, each in its own step.
class GameLevelHookServices final : public vex::test::FakeGameServices {
public:
    void managerGameLoadComplete(std::string_view manager) override { hooks.emplace_back(manager); }
    void localNotificationReschedule() override { hooks.emplace_back("localNotificationReschedule"); }
    // Both overrides append to this one list, so tests can compare order as well as presence.
    std::vector<std::string> hooks;
};

// The services installed here replace the fixture's fake, so calls are recorded in the local
// object and not in the services member. INITING must run exactly the notification hook. LOADING4
// may run several manager hooks, so the test only asks that SkillPointManager is among them and
// that the notification hook does not run a second time.
TEST_F(GameLevelTest, InitingAndTheFourthLoadingStepRunTheMissionAndNotificationHooks) {
    auto hooks = std::make_shared<GameLevelHookServices>();
    game::GameServices::install(hooks);
    auto player = mainPlayer(244);
    // Set by hand because no player data is loaded in this test.
    player->m_PlayerDataLoaded = true;
    Game::forceSetGameMode(Game::GAME_MODE_INITING);
    game::GameTestAccess::step(*game);
    EXPECT_EQ(hooks->hooks, (std::vector<std::string>{"LocalNotificationManager"}));
    hooks->hooks.clear();
    Game::forceSetGameMode(Game::GAME_MODE_LOADING4);
    game::GameTestAccess::step(*game);
    EXPECT_NE(std::find(hooks->hooks.begin(), hooks->hooks.end(), "SkillPointManager"), hooks->hooks.end());
    EXPECT_EQ(std::count(hooks->hooks.begin(), hooks->hooks.end(), "LocalNotificationManager"), 0);
}

TEST_F(GameLevelTest, ADeactivationReschedulesTheNotifications) {
    auto hooks = std::make_shared<GameLevelHookServices>();
    game::GameServices::install(hooks);
    rt::Event deactivate(rt::Event::kDeactivate);
    // Calls the handler directly, so this covers what it does and not whether it is registered for
    // the event.
    game->onDeactivateHandler(deactivate);
    EXPECT_EQ(hooks->hooks, (std::vector<std::string>{"localNotificationReschedule"}));
}

// ---- background ------------------------------------------------------------------------

TEST_F(GameLevelTest, NoLayersOrABackgroundAlreadyThereOnlyLetTheLoadGoOn) {
    // The flag must become true even when there is nothing to draw, because LOADING9 waits for it.
    // A null list and an empty one behave alike and create neither sprite nor records. If a
    // background already exists, the new tags are dropped: the sprite stays the same object and
    // the fill tag adds no record.
    auto empty = rt::VectorObject::create(BackgroundTagVO::kAlias);
    for (const rt::Value& list : {rt::Value::null(), rt::Value(empty)}) {
        game->m_RenderBackgroundCalled = false;
        game->loadBackground(list);
        EXPECT_TRUE(game->m_RenderBackgroundCalled);
        EXPECT_FALSE(game->m_Background);
        EXPECT_FALSE(game->m_BackgroundClips);
    }
    useLayers({});
    auto existing = game->m_Background;
    auto tags = rt::VectorObject::create(BackgroundTagVO::kAlias);
    tags->items().push_back(rt::Value(layerTag("fill", 0)));
    game->m_RenderBackgroundCalled = false;
    game->loadBackground(rt::Value(tags));
    EXPECT_TRUE(game->m_RenderBackgroundCalled);
    EXPECT_EQ(game->m_Background, existing);
    EXPECT_TRUE(game->m_BackgroundClips->empty());
}

// A layer that scrolls must be larger than the screen so that its edges stay out of view. Factor 0
// gives exactly the 1024 by 768 screen, factor 1 adds the full camera width and height. The third
// layer belongs to region 1 while region 0 is shown, so it keeps a record but gets no clip, which
// leaves two children out of three layers.
TEST_F(GameLevelTest, FillLayersLoadNoArtAndAreDrawnAsGradientsTheSizeOfTheirScroll) {
    giveCameraBounds();
    auto tags = rt::VectorObject::create(BackgroundTagVO::kAlias);
    auto still = layerTag("fill", 0);
    still->primaryColor = 0x2A3F6B;
    still->secondaryColor = 0x9FC4E8;
    tags->items().push_back(rt::Value(still));
    tags->items().push_back(rt::Value(layerTag("fill", 1)));
    tags->items().push_back(rt::Value(layerTag("fill", 0.5, {1})));
    game->loadBackground(rt::Value(tags));

    ASSERT_TRUE(game->m_BackgroundClips);
    ASSERT_EQ(game->m_BackgroundClips->size(), 3u);
    EXPECT_TRUE(game->m_RenderBackgroundCalled) << "rendered inside the load: nothing to wait for";
    EXPECT_FALSE(layer(0).clipFile);
    const double cameraWidth = game->playfield->m_CameraBounds->screenWidth();
    const double cameraHeight = game->playfield->m_CameraBounds->screenHeight();
    EXPECT_EQ(layer(0).maxWidth, 1024);
    EXPECT_EQ(layer(0).maxHeight, 768);
    EXPECT_EQ(layer(1).maxWidth, 1024 + cameraWidth);
    EXPECT_EQ(layer(1).maxHeight, 768 + cameraHeight);
    EXPECT_FALSE(layer(2).clip) << "outside its regions";
    EXPECT_EQ(game->m_Background->numChildren(), 2);

    auto fill = std::dynamic_pointer_cast<gpu2d::display::Quad>(firstLeaf(layer(0)));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->name(), "backgroundFill");
    EXPECT_EQ(fill->getVertexColor(0), 0x2A3F6Bu);
    EXPECT_EQ(fill->getVertexColor(1), 0x2A3F6Bu);
    EXPECT_EQ(fill->getVertexColor(2), 0x9FC4E8u);
    EXPECT_EQ(fill->getVertexColor(3), 0x9FC4E8u);
}

// The factor places a layer's centre between the screen centre (512, 384) and the camera centre.
// With a camera centre at x 712, factor 0 would keep it at 512, factor 0.5 would put it at 512 -
// 0.5 * (512 - 712) = 612, and factor 1 at 712. Subtracting half the layer's width turns that
// centre into the clip's x.
TEST_F(GameLevelTest, LayersScrollByTheirFactorAroundTheCameraCentre) {
    giveCameraBounds();
    useLayers({{layerTag("fill", 0), nullptr}, {layerTag("fill", 0.5), nullptr}, {layerTag("fill", 1), nullptr}});
    game->renderBackground();
    const rt::Point camera = engine::MathUtils::centerOfPolygon(game->playfield->m_CameraBounds->asPoints(0.5));
    for (size_t i = 0; i < 3; ++i) {
        const BackgroundClipVO& record = layer(i);
        const double factor = record.tag->scrollFactor;
        EXPECT_DOUBLE_EQ(record.clip->x(), 512 - record.maxWidth * 0.5 - factor * (512 - camera.x)) << factor;
        EXPECT_DOUBLE_EQ(record.clip->y(), 384 - record.maxHeight * 0.5 - factor * (384 - camera.y)) << factor;
    }
    EXPECT_EQ(layer(0).clip->x(), 0) << "a still layer is the screen";
    EXPECT_EQ(layer(0).clip->y(), 0);
    EXPECT_DOUBLE_EQ(layer(2).clip->x() + layer(2).maxWidth * 0.5, camera.x) << "a world layer centres on the camera";
}

// Without bounds there is no size or scroll position to work out, so no clip is made. The flag is
// still set, which lets a load waiting in LOADING9 continue.
TEST_F(GameLevelTest, RenderingWithoutCameraBoundsOnlyLogs) {
    useLayers({{layerTag("fill", 0), nullptr}});
    game->renderBackground();
    EXPECT_TRUE(game->m_RenderBackgroundCalled);
    EXPECT_FALSE(layer(0).clip);
    EXPECT_TRUE(logged("Game.renderBackground: background:"));
}

// Art of 1024 by 300 is drawn into a 512 by 256 texture, so the texture is smaller than the
// picture and must be stretched back when shown. The three layers cover repetition in both
// directions, a horizontal strip at the default height and one moved down by yPercent.
TEST_F(GameLevelTest, TileArtIsFittedToAPowerOfTwoTextureAndRepeated) {
    giveCameraBounds();
    auto across = layerTag("tile", 0);
    across->tileMethod = BackgroundTagVO::TILE_METHOD_BIDIRECTIONAL;
    auto top = layerTag("tile", 0);
    top->tileMethod = BackgroundTagVO::TILE_METHOD_HORIZONTAL;
    auto bottom = layerTag("tile", 0);
    bottom->tileMethod = BackgroundTagVO::TILE_METHOD_HORIZONTAL;
    bottom->yPercent = 1;
    useLayers({{across, artOfSize(1024, 300)}, {top, artOfSize(1024, 300)}, {bottom, artOfSize(1024, 300)}});
    game->renderBackground();

    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(layer(i).texture) << i;
        EXPECT_EQ(layer(i).texture->width(), 512);
        EXPECT_EQ(layer(i).texture->height(), 256);
        EXPECT_FALSE(layer(i).clipFile) << "the art is released once drawn";
    }
    EXPECT_TRUE(logged("BACKGROUND fname: art/tile.swf Texture 512, 256"));
    // One repetition is the art's own size: 2 across (1024 / 512), 300 / 256 down.
    auto image = std::dynamic_pointer_cast<gpu2d::display::Image>(firstLeaf(layer(0)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->name(), "tiledImage");
    // Works out as 1 across and 768 / 300 = 2.56 down: the screen-sized image shows the art once
    // in width and a little over two and a half times in height. Dividing by the repetition keeps
    // the art's own proportions; without it the texture's 512 by 256 size would set the spacing.
    EXPECT_DOUBLE_EQ(image->getTexCoords(3).x, 1024.0 / 512 / 2);
    EXPECT_DOUBLE_EQ(image->getTexCoords(3).y, 768.0 / 256 / (300.0 / 256));
    EXPECT_EQ(image->getTexCoords(0).x, 0);

    // Takes the direct child and not firstLeaf, because the vertical offset inside the layer sits
    // on this outer object. A yPercent of 1 puts the strip at 768 - 300 = 468, so that it ends at
    // the lower screen edge.
    auto strip = [&](size_t i) { return layer(i).clip->getChildAt(0); };
    EXPECT_EQ(strip(1)->y(), 0);
    EXPECT_DOUBLE_EQ(strip(2)->y(), 768 - 300) << "one repetition high, at the bottom";
}

// The clip holds a container named "singleClip", which in turn holds the picture, "singleImage".
// The container stays at x 0 even though a layer with factor 1 is wider than the screen, so the
// picture is not centred.
TEST_F(GameLevelTest, ASinglePictureSitsTopLeftOnWhite) {
    giveCameraBounds();
    auto picture = layerTag("single", 1);
    picture->scale = 0.5;
    useLayers({{picture, artOfSize(200, 120)}});
    game->renderBackground();
    ASSERT_TRUE(layer(0).texture);
    EXPECT_TRUE(logged("BACKGROUND CLIP SINGLE: art/single.swf"));
    auto single = std::dynamic_pointer_cast<gpu2d::display::DisplayObjectContainer>(layer(0).clip->getChildAt(0));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->name(), "singleClip");
    EXPECT_EQ(single->x(), 0);
    EXPECT_EQ(single->getChildAt(0)->name(), "singleImage");
}

// The width alone is enough to refuse the art, as the height is only 10. The refusal is not an
// error for the caller: the layer still gets its clip and its screen size, just without content.
TEST_F(GameLevelTest, APictureTooLargeForABitmapIsLoggedAndLeavesAnEmptyLayer) {
    giveCameraBounds();
    useLayers({{layerTag("single", 0), artOfSize(9000, 10)}});
    game->renderBackground();
    const std::string stars(41, '*');
    std::vector<std::string> block;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        if (m_Lines[i] == "BACKGROUND CLIP SINGLE ERROR") {
            // The block is the header and the six lines after it. The min keeps the end inside
            // m_Lines when fewer lines follow; the size check below then fails cleanly instead of
            // the test reading past the end.
            block.assign(m_Lines.begin() + static_cast<std::ptrdiff_t>(i),
                         m_Lines.begin() + static_cast<std::ptrdiff_t>(std::min(i + 7, m_Lines.size())));
            break;
        }
    }
    ASSERT_EQ(block.size(), 7u);
    EXPECT_EQ(block[1], stars);
    EXPECT_EQ(block[3], "backgroundClip: art is way too big");
    EXPECT_EQ(block[4], "    width: 9000    height: 10");
    EXPECT_EQ(block[5], "    scaleX: 1    scaleY: 1");
    EXPECT_EQ(block[6], stars);
    ASSERT_TRUE(layer(0).clip);
    EXPECT_EQ(layer(0).clip->numChildren(), 0);
    EXPECT_EQ(layer(0).maxWidth, 1024);
}

// The first render, in region 0, draws only the first layer, so the second must keep its art.
// Region 1 then draws the second one and releases its art, which means that the later return to
// region 1 can only work from the kept texture. The texture pointer of the first layer must
// survive all four renders, and exactly two children at the end show that old clips are removed
// before new ones are added.
TEST_F(GameLevelTest, RegionChangesRebuildLayersFromTheirKeptTextures) {
    giveCameraBounds();
    auto everywhere = layerTag("tile", 0.5, {0, 1});
    auto second = layerTag("single", 1, {1});
    auto secondArt = artOfSize(100, 100);
    useLayers({{everywhere, artOfSize(300, 300)}, {second, secondArt}});
    game->renderBackground();
    auto texture = layer(0).texture;
    ASSERT_TRUE(texture);
    EXPECT_EQ(layer(1).clipFile, secondArt) << "art of a layer not drawn yet stays";

    // What the playfield's region change redraws (with its bounds kept here).
    for (int32_t region : {1, 0, 1}) {
        game->playfield->curRegion = region;
        game->renderBackground();
    }
    EXPECT_EQ(layer(0).texture, texture);
    ASSERT_TRUE(layer(1).texture);
    EXPECT_FALSE(layer(1).clipFile);
    EXPECT_EQ(game->m_Background->numChildren(), 2);
}

// The background is registered with the display under the name "background" and sits at index 0.
// Unloading has to clear the name, the sprite and the records, since a sprite left behind would
// make the next loadBackground ignore its tags.
TEST_F(GameLevelTest, UnloadingRemovesTheLayerAndEveryRecord) {
    giveCameraBounds();
    auto tags = rt::VectorObject::create(BackgroundTagVO::kAlias);
    tags->items().push_back(rt::Value(layerTag("fill", 0)));
    game->loadBackground(rt::Value(tags));
    EXPECT_TRUE(game->display->resolveClip(rt::Value("background")));
    EXPECT_EQ(game->display->getChildAt(0), game->m_Background) << "at the back";
    game->unloadBackground();
    EXPECT_FALSE(game->m_Background);
    EXPECT_FALSE(game->m_BackgroundClips);
    EXPECT_FALSE(game->display->resolveClip(rt::Value("background")));
}

// ---- music, full screen, vignette ------------------------------------------------------

TEST_F(GameLevelTest, MusicIsTheRegionsBankOrTheLevelsFirstTrack) {
    // In region 0 the bank is empty, so startLevelMusic takes the first track, "theme"; "other" is
    // not used. Region 1 has a bank, which onRegionChange puts in its place.
    enterLevel(7, {"theme", "other"}, {"", "caves"});
    enterLevel(8, {}, {"caves"});
    game->curLevel = 7;
    game->playfield->curRegion = 0;
    game->startLevelMusic();
    EXPECT_EQ(game->m_LevelMusic, "theme");
    game->playfield->curRegion = 1;
    game->onRegionChange();
    EXPECT_EQ(game->m_LevelMusic, "caves") << "a bank replaces the track";
    game->playfield->curRegion = 0;
    game->onRegionChange();
    EXPECT_EQ(game->m_LevelMusic, "caves") << "an empty bank keeps the music";

    game->startBattleMusic(true);
    EXPECT_EQ(game->m_LevelMusic, "boss_battle");
    game->startBattleMusic(false);
    EXPECT_EQ(game->m_LevelMusic, "battle");
    // The choice is made afresh and not remembered: "caves" was current before the battle, but
    // region 0 is shown now, so "theme" comes back.
    game->startLevelMusic();
    EXPECT_EQ(game->m_LevelMusic, "theme") << "after a battle the level's music comes back";
    game->stopLevelMusic();
    EXPECT_FALSE(game->m_LevelMusic);

    game->curLevel = 8;
    // Level 8 has a bank for region 0 but no tracks. The empty track list alone makes
    // startLevelMusic do nothing, so the value cleared by stopLevelMusic stays empty and "caves"
    // is not picked up.
    game->startLevelMusic();
    EXPECT_FALSE(game->m_LevelMusic) << "a level without music changes nothing";
}

// Checks the voices really started, using a recording backend, where the test above checks only
// the chosen name. The aliases are registered before the table is loaded because the sound records
// pass through serialisation.
TEST_F(GameLevelTest, TheLevelsMusicStartsOnceAndAgainAfterABattle) {
    auto backend = rt::RecordingAudioBackend::create();
    auto previousBackend = rt::AudioBackend::install(backend);
    engine::vo::FilenameTagVO::registerClassAliases();
    managers::SoundManager::registerClassAliases();
    // Two loaded music tracks: the level's and the battle's.
    auto sounds = rt::VectorObject::create(managers::vo::SoundObjVO::kAlias);
    for (const char* name : {"theme", "battle"}) {
        auto tag = std::make_shared<managers::vo::SoundTagVO>();
        // Taken before the record is pushed, so the ids are 1 for "theme" and 2 for "battle".
        tag->m_Id = static_cast<int32_t>(sounds->items().size()) + 1;
        tag->m_Type = managers::vo::SoundTagVO::kAudioTypeMusic;
        tag->m_Name = name;
        tag->m_Volume = 1;
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = std::string("sounds/") + name + ".mp3";
        auto files = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
        files->push(rt::Value(file));
        tag->m_Filenames = files;
        auto record = std::make_shared<managers::vo::SoundObjVO>();
        record->m_SoundTagVO = tag;
        sounds->push(rt::Value(record));
    }
    auto table = rt::Object::create();
    table->set(managers::SoundManager::kDataKeySoundArray, sounds);
    table->set(managers::SoundManager::kDataKeyCategories,
               rt::VectorObject::create(managers::vo::SoundCategoryVO::kAlias));
    table->set(managers::SoundManager::kDataKeyBanks, rt::VectorObject::create(managers::vo::AudioBankVO::kAlias));
    table->set(managers::SoundManager::kDataKeyChannelArray,
               rt::VectorObject::create(managers::vo::ChannelObjVO::kAlias));
    loadTable(table);
    managers::SoundManager::init();
    // Completes the loading of both tracks by hand: each record gets a sound object and the load
    // callback receives a few bytes directly, so no file is read.
    for (const managers::SoundManager::SoundObjPtr& record : managers::SoundManager::soundArray()) {
        record->sounds = rt::VectorObject::create(rt::Sound::kAlias);
        record->sounds->push(rt::Value(rt::Sound::create()));
        record->sound = record->sounds->items().front().as<rt::Sound>();
        managers::SoundManager::onSoundLoadComplete(rt::ByteArray::create({0xFF, 0xFB, 1, 2}), record->sound,
                                                    "file");
    }
    // With false passed to both setters the tracks below do start, so the argument does not mean
    // "enabled".
    managers::SoundManager::setSound(false);
    managers::SoundManager::setMusic(false);
    // The backend keeps voices that have ended in its list, so voices().size() tells how many were
    // ever started, while this counts those still sounding.
    const auto playing = [&] {
        size_t count = 0;
        for (const auto& voice : backend->voices())
            count += voice->isPlaying() ? 1 : 0;
        return count;
    };

    enterLevel(7, {"theme"}, {""});
    game->curLevel = 7;
    game->startLevelMusic();
    clock->advance(1000);
    game->startLevelMusic();
    EXPECT_EQ(backend->voices().size(), 1u) << "the same level's music goes on";
    EXPECT_EQ(playing(), 1u);

    game->startBattleMusic(false);
    clock->advance(1000);
    EXPECT_EQ(backend->voices().size(), 2u);
    game->startLevelMusic();
    // The three voices are theme, battle and theme again. Starting the same level's music twice
    // added none, but the battle in between means that the level's track needs a new voice.
    EXPECT_EQ(backend->voices().size(), 3u) << "after the battle the level's music starts again";
    EXPECT_EQ(game->m_LevelMusic, "theme");
    // Replaced voices are only counted out after time has passed and update() has run; then the
    // newest voice alone is left playing.
    clock->advance(2000);
    managers::SoundManager::update();
    EXPECT_EQ(playing(), 1u);

    // The manager is reset while the recording backend is still installed, and only then does the
    // previous backend return.
    managers::SoundManager::reset();
    rt::AudioBackend::install(previousBackend);
}

// Each call toggles the state. The event goes out before the stage changes, so a listener still
// reads "normal" on the way in; the way back sends no event, though the stage's own handler hears
// both changes.
TEST_F(GameLevelTest, FullScreenAnnouncesOnlyTheWayIn) {
    auto stage = rt::NativeStage::create(1024, 768);
    // The global is a raw pointer to an object owned by this test alone, so it must be cleared
    // once the test has ended.
    game::Globals::nativeStage = stage.get();
    std::vector<bool> handled;
    stage->setDisplayStateHandler([&](bool isFullScreen) { handled.push_back(isFullScreen); });
    int announced = 0;
    std::string stateWhenAnnounced;
    game->addEventListener(std::string(Game::EVENT_FULL_SCREEN), [&](gpu2d::events::Event&) {
        ++announced;
        stateWhenAnnounced = stage->displayState();
    });
    game->fullScreen();
    EXPECT_EQ(stage->displayState(), "fullScreen");
    EXPECT_EQ(stateWhenAnnounced, "normal");
    game->fullScreen();
    EXPECT_EQ(stage->displayState(), "normal");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(handled, (std::vector<bool>{true, false}));
}

// setShowVignette with no clip yet neither fails nor creates one; only createVignetteClip does
// that. The finished clip has its multiply blend mode but no parent, so it is not part of any
// display tree.
TEST_F(GameLevelTest, TheVignetteIsMadeButNeverShown) {
    game->setShowVignette(true);
    EXPECT_FALSE(game->vignetteClip);
    auto options = rt::Object::create();
    options->set("width", 64);
    options->set("height", 32);
    game->createVignetteClip(rt::Value(options));
    ASSERT_TRUE(game->vignetteClip);
    game->setShowVignette(false);
    EXPECT_EQ(game->vignetteClip->blendMode(), "multiply");
    EXPECT_FALSE(game->vignetteClip->parent());
}

} // namespace
