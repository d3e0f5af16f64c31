// The HUD's overlays of the world on a recording context, over the bundled
// art and UI image catalogue: job timers, the placement footprint,
// expansion flags and the coin bursts.

#include "managers/ModelManagerFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/events/MouseEvent.h"
#include "engine/iso/Iso.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/DDLRegistry.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Rand.h"
#include "art/ArtTestSupport.h"
#include "game/hud/common/BuildTimer.h"
#include "game/hud/common/ExpansionFlag.h"
#include "game/hud/common/GridFootprint.h"
#include "game/hud/common/LunarAnimation.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PetSaveData.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/text/TextField.h"
#include "gpu2d/textures/Texture.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/InputManager.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/app/Log.h"
#include "rt/events/MouseEvent.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

namespace {

using game::hud::BuildTimer;
using game::hud::ExpansionFlag;
using game::hud::LunarAnimation;
namespace TM = managers;

// Server time in seconds at the start of each test. job() counts start times back from this
// constant, not from the moving clock, so a job made after advanceServerTime() has less time left
// than its argument says.
constexpr double kWorldOverlaysNow = 100000;

// Most of what the tests touch is static state: the art library, the log, the managers, Iso, the
// installed services and the statics of the HUD classes. SetUp fills it and TearDown empties it,
// so a new test that sets another static has to undo it too, or the next test inherits it.
class WorldOverlaysTest : public vex::test::ModelManagerFixture {
protected:
    // The base fixture goes first because it supplies the gpu context used further down. The
    // bundled art, the class aliases and the content table are in place before UIManager::init(),
    // and the game's services are installed last, on top of the managers.
    void SetUp() override {
        ModelManagerFixture::SetUp();
        art::ArtLibrary::reset();
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        rt::Log::setLevel(rt::LogLevel::Debug);
        // The sink captures this, so it must not outlive the fixture. TearDown resets the log for
        // that reason. Lines are kept as "channel: message" for loggedCount() to search.
        rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
            logLines.push_back(std::string(channel) + ": " + std::string(message));
        });
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        managers::UIManager::init();
        managers::TimeManager::init();
        managers::TimeManager::setServerTime(kWorldOverlaysNow);
        engine::Gpu2DUtils::gpu2d = gpu.get();
        engine::Iso::reset();
        // install() hands back the services that were bound before. They are kept so that TearDown
        // can bind them again.
        m_Previous = engine::PlayfieldServices::install(std::make_shared<game::GamePlayfieldServices>());
        // A fixed seed makes the coins' random velocities the same on each run. The tests still
        // check ranges rather than exact values, so they do not depend on the order of the draws.
        LunarAnimation::setRandom(std::make_shared<engine::Rand>(7));
    }
    // The earlier services go back before the managers are reset, so the game's services are no
    // longer bound while the state beneath them is taken down.
    void TearDown() override {
        engine::PlayfieldServices::install(std::move(m_Previous));
        LunarAnimation::reset();
        BuildTimer::reset();
        ExpansionFlag::reset();
        // The timer's fonts sit in TextField's registry under their names, outside BuildTimer's
        // own statics, so they are taken out here by name.
        for (const char* name : {BuildTimer::kBuildTimerFont, BuildTimer::kBuildTimerFontC})
            gpu2d::text::TextField::unregisterBitmapFont(name);
        managers::InputManager::reset();
        managers::LocalizationManager::setLanguage();
        managers::TimeManager::reset();
        managers::UIManager::reset();
        managers::GlobalDataManager::reset();
        // Gpu2DUtils holds a raw pointer to the fixture's context. It is cleared here so that it
        // cannot dangle once the fixture is gone.
        engine::Gpu2DUtils::gpu2d = nullptr;
        engine::Iso::reset();
        engine::Tile::reset();
        art::ArtLibrary::reset();
        rt::Log::reset();
    }

    // A tile built by hand around a fresh tag, with no lookup in the content table. The sides
    // default to 2x2 because most tests need just some building, and the luid 7 is the number
    // job() gives its record.
    std::shared_ptr<engine::Tile> tile(int32_t xTiles = 2, int32_t yTiles = 2) {
        auto tag = std::make_shared<engine::TileTag>();
        tag->id = 50;
        tag->xTiles = xTiles;
        tag->yTiles = yTiles;
        auto made = std::make_shared<engine::Tile>();
        made->setLuid(7);
        made->setTag(tag);
        return made;
    }
    // The start time is worked back from what should be left: job(3600, 7200) starts at 100000 -
    // (7200 - 3600) = 96400 and ends at 103600. With remaining equal to duration the job starts
    // right now, and with remaining 0 it is just done.
    static std::shared_ptr<game::tracked::BuildingAppointmentDataVO> job(double remaining, double duration) {
        auto save = io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::NullParentTag{});
        save->setStartTime(kWorldOverlaysNow - (duration - remaining));
        save->setDuration(duration);
        return std::make_shared<game::tracked::BuildingAppointmentDataVO>(7, save);
    }
    // Fires the one-second timer's event by hand, so no test waits for real time. It does not move
    // the clock: a test that wants time to pass calls advanceServerTime() first and then tick(),
    // otherwise the listeners see the same second again.
    static void tick() {
        rt::Event event(rt::Event::kTimer);
        managers::TimeManager::secondTimer()->dispatchEvent(event);
    }
    static void advanceServerTime(double seconds) {
        managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + seconds);
    }
    // Counts the lines that contain the text anywhere, so a caller need not know the channel in
    // front of it.
    int loggedCount(std::string_view text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // Reads the size a model has been asked to fit, by key, from its serialized scale parameters.
    // This works before the model's art has arrived, when its drawn size would say nothing yet.
    static double target(const std::shared_ptr<engine::Model>& model, const char* key) {
        return model->serializeScaleParams().get(key).toNumber();
    }

    std::vector<std::string> logLines;
    std::shared_ptr<engine::PlayfieldServices> m_Previous;
};

// ---- job timers -------------------------------------------------------------------------------------

TEST_F(WorldOverlaysTest, TheBarGrowsWithTheJobAndFollowsTheZoom) {
    struct Case {
        double remaining;
        double zoom;
        double scaleX;
    };
    // The width is the elapsed share times the zoom: with 72 of 7200 seconds left, 7128 / 7200 =
    // 0.99. A job that has just begun gets 0.01 instead of 0, and that least share is zoomed as
    // well, giving 0.006 at zoom 0.6.
    for (const Case& row : {Case{7200, 1, 0.01}, Case{7200, 0.6, 0.006}, Case{3600, 1, 0.5},
                            Case{3600, 0.6, 0.3}, Case{72, 1, 0.99}, Case{1, 1, 1 - 1 / 7200.0}}) {
        // The zoom is set before the timer is made, since the scale is checked straight after
        // creation with no tick in between.
        engine::Iso::setScale(row.zoom);
        auto timer = BuildTimer::create(tile(), job(row.remaining, 7200));
        EXPECT_NEAR(timer->progressBar()->scaleX(), row.scaleX, 1e-9) << row.remaining << " at " << row.zoom;
        EXPECT_NEAR(timer->progressBar()->scaleY(), row.zoom, 1e-9);
        timer->cleanup();
    }
}

// The frame is centred on the tile: 104 wide, it starts at -52. The bar lies 2 inside its left and
// top edges, hence -50 and y + 2. Upwards, the frame clears half a tile height, the building's
// height and a gap of 2, and the text stands directly on the frame.
TEST_F(WorldOverlaysTest, TheFrameSitsAboveTheBuildingAtZoomOne) {
    auto building = tile();
    auto timer = BuildTimer::create(building, job(3600, 7200));
    const auto& frame = timer->backgroundBar();
    EXPECT_EQ(frame->width(), 104);
    EXPECT_EQ(frame->height(), 18);
    EXPECT_EQ(frame->color(), 0x000000u);
    EXPECT_EQ(timer->progressBar()->color(), 0xFFFF00u);
    EXPECT_DOUBLE_EQ(frame->x(), -52);
    EXPECT_DOUBLE_EQ(frame->y(), -engine::Iso::getTileHeight() / 2 - building->height() - 2);
    EXPECT_DOUBLE_EQ(timer->progressBar()->x(), -50);
    EXPECT_DOUBLE_EQ(timer->progressBar()->y(), frame->y() + 2);
    ASSERT_TRUE(timer->textImage());
    EXPECT_DOUBLE_EQ(timer->textImage()->y(), frame->y() - timer->textImage()->height());
    EXPECT_EQ(timer->textImage()->text(), TM::TimeManager::secsToString(3600, 2, 0));
    timer->cleanup();
}

TEST_F(WorldOverlaysTest, TheTimerEndsThroughItsTileAtTheTickAfterTheJob) {
    auto building = tile();
    building->displayTimer(job(2, 7200));
    ASSERT_TRUE(building->haveActiveTimer());
    const auto overlays = building->hudOverlayContainer();
    ASSERT_TRUE(overlays);
    ASSERT_EQ(overlays->numChildren(), 1);
    // The test keeps its own shared pointer, so the timer can still be examined after the tile has
    // let go of it.
    auto timer = std::dynamic_pointer_cast<BuildTimer>(overlays->getChildAt(0));
    ASSERT_TRUE(timer) << "the bound services make the HUD's timer";
    advanceServerTime(1);
    tick();
    EXPECT_TRUE(building->haveActiveTimer()) << "a second is left";
    // Two seconds were left at the start. After the first step one remains and the timer stays;
    // after the second none remains, and it is the tick, not the change of clock, that ends it.
    advanceServerTime(1);
    tick();
    EXPECT_FALSE(building->haveActiveTimer());
    EXPECT_EQ(overlays->numChildren(), 0);
    EXPECT_FALSE(timer->progressBar()) << "cleaned up";
    // The update count serves as a probe for a stray listener: a cleaned-up timer that still heard
    // the tick could show itself here.
    const int updates = timer->textImageUpdates();
    tick();
    EXPECT_EQ(timer->textImageUpdates(), updates) << "no tick reaches it any more";
}

TEST_F(WorldOverlaysTest, AJobGoneAtATickEndsTheTimer) {
    auto building = tile();
    auto record = job(600, 7200);
    building->displayTimer(record);
    ASSERT_TRUE(building->haveActiveTimer());
    auto timer = std::dynamic_pointer_cast<BuildTimer>(building->hudOverlayContainer()->getChildAt(0));
    ASSERT_TRUE(timer);
    // Cleaning up the timer directly bypasses the tile. The tile still believes it has an active
    // timer, because nothing but a heard tick or endBuildTimer() tells it otherwise in these
    // tests.
    timer->cleanup();
    tick();
    EXPECT_TRUE(building->haveActiveTimer()) << "a cleaned-up timer hears no tick";

    // The job still has 600 seconds left, so it is the missing tile and not the time that makes
    // the timer clean itself up at the tick.
    auto orphan = BuildTimer::create(nullptr, record);
    tick();
    EXPECT_FALSE(orphan->progressBar()) << "no tile: the timer ends itself";
}

TEST_F(WorldOverlaysTest, TheTextIsRemadeOncePerDistinctText) {
    auto building = tile();
    building->displayTimer(job(7200, 7200));
    auto timer = std::dynamic_pointer_cast<BuildTimer>(building->hudOverlayContainer()->getChildAt(0));
    ASSERT_TRUE(timer);
    // The set starts with the text shown at creation, which counts as the first update. Time left
    // only falls, so a text that has passed does not return, and the number of distinct texts
    // equals the number of changes.
    std::set<std::string> texts{timer->timeText()};
    for (int second = 0; second < 120; ++second) {
        advanceServerTime(1);
        tick();
        // Mirrors the clock after the step: the first pass, second 0, has 7199 seconds left and
        // the last, second 119, has 7080. Many of these give the same text, and the set folds them
        // together.
        texts.insert(TM::TimeManager::secsToString(7200 - second - 1, 2, 0));
    }
    EXPECT_GT(texts.size(), 1u);
    EXPECT_EQ(timer->textImageUpdates(), static_cast<int>(texts.size()))
        << "made once, then once per new text";
    building->endBuildTimer();
}

TEST_F(WorldOverlaysTest, TheLanguageChoosesTheFont) {
    // The font is picked when the timer is made, so the language has to be set before create().
    // Language 5 gets kBuildTimerFontC and 1 gets kBuildTimerFont. After both rounds both fonts
    // must be registered, whichever came first.
    for (const auto& [language, font] :
         {std::pair{5, BuildTimer::kBuildTimerFontC}, std::pair{1, BuildTimer::kBuildTimerFont}}) {
        managers::LocalizationManager::setLanguage(language);
        auto timer = BuildTimer::create(tile(), job(60, 120));
        EXPECT_EQ(timer->textImage()->fontName(), font) << language;
        timer->cleanup();
    }
    EXPECT_TRUE(BuildTimer::fontInited());
    EXPECT_TRUE(gpu2d::text::TextField::getBitmapFont(BuildTimer::kBuildTimerFont));
    EXPECT_TRUE(gpu2d::text::TextField::getBitmapFont(BuildTimer::kBuildTimerFontC));
}

// Mode 1 hides the timer and mode 0 shows it. Mode 2 is tried once while hidden and once while
// shown, because a single try could not tell "leaves it alone" from "sets it to that state".
TEST_F(WorldOverlaysTest, TheBuildingsModeHidesAndShowsTheTimer) {
    auto timer = BuildTimer::create(tile(), job(60, 120));
    timer->onParentTileBuildingModeChange(1);
    EXPECT_FALSE(timer->visible());
    timer->onParentTileBuildingModeChange(2);
    EXPECT_FALSE(timer->visible()) << "other modes leave it";
    engine::Iso::setScale(0.5);
    timer->onParentTileBuildingModeChange(0);
    EXPECT_TRUE(timer->visible());
    timer->onParentTileBuildingModeChange(2);
    EXPECT_TRUE(timer->visible());
    timer->cleanup();
}

TEST_F(WorldOverlaysTest, AMovedBuildingHidesItsTimerUntilItIsPutDown) {
    auto building = tile();
    building->displayTimer(job(600, 7200));
    auto timer = std::dynamic_pointer_cast<BuildTimer>(building->hudOverlayContainer()->getChildAt(0));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->visible());
    building->setPlayfieldMode(engine::Tile::kPlayfieldModeMoving);
    EXPECT_FALSE(timer->visible()) << "picked up";
    building->setPlayfieldMode(engine::Tile::kPlayfieldModeDefault);
    EXPECT_TRUE(timer->visible()) << "put down";
    // The first timer has to be off the tile before the second part, where child 0 of the overlays
    // must be the newly made one.
    building->endBuildTimer();

    // A job that starts while the building is held shows once it is put down.
    building->setPlayfieldMode(engine::Tile::kPlayfieldModeMoving);
    building->displayTimer(job(600, 7200));
    auto held = std::dynamic_pointer_cast<BuildTimer>(building->hudOverlayContainer()->getChildAt(0));
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->visible());
    building->setPlayfieldMode(engine::Tile::kPlayfieldModeDefault);
    EXPECT_TRUE(held->visible());
    building->endBuildTimer();
}

// ---- the placement footprint ----------------------------------------------------------------------------

TEST_F(WorldOverlaysTest, TheFootprintPoolsItsCellsAndLaysThemOut) {
    // The pools are sized by the largest footprint so far, 4 x 4 = 16 cells per kind. Going down
    // to 2 x 3 detaches ten cells of each kind but keeps them in the pool, so growing back makes
    // no new models.
    game::hud::GridFootprint footprint(4, 4, true);
    EXPECT_EQ(footprint.validFootprint()->numChildren(), 16);
    footprint.setWidthHeight(2, 3);
    EXPECT_EQ(footprint.validPool().size(), 16u);
    EXPECT_EQ(footprint.invalidPool().size(), 16u);
    EXPECT_EQ(footprint.validFootprint()->numChildren(), 6);
    EXPECT_EQ(footprint.invalidFootprint()->numChildren(), 6);
    footprint.setWidthHeight(4, 4);
    EXPECT_EQ(footprint.validFootprint()->getChildAt(15), footprint.validPool()[15])
        << "the same models again";

    footprint.setWidthHeight(3, 2);
    // The cells are laid out in igRender(), so the positions are read after it and not straight
    // after setWidthHeight().
    footprint.igRender();
    const double wHalf = engine::Iso::widthOnScreen(0.5);
    const double hHalf = engine::Iso::heightOnScreen(0.5);
    for (int32_t i = 0; i < 6; ++i) {
        const auto& cell = footprint.validFootprint()->getChildAt(i);
        // Cells run row by row, three to a row. Cell 5 is column 2, row 1, so it lies at x = wHalf
        // * 1 and y = hHalf * 3. Neighbours are half a tile apart on screen while each cell is a
        // full tile wide, which makes the diamonds meet edge to edge.
        const int col = i % 3;
        const int row = i / 3;
        EXPECT_DOUBLE_EQ(cell->x(), wHalf * (col - row)) << i;
        EXPECT_DOUBLE_EQ(cell->y(), hHalf * (col + row)) << i;
        auto* model = dynamic_cast<engine::Model*>(cell.get());
        ASSERT_TRUE(model);
        EXPECT_DOUBLE_EQ(model->serializeScaleParams().get("targetWidth").toNumber(),
                         engine::Iso::widthOnScreen(1));
    }
    // Validity just swaps which of the two containers is visible. Both hold the same number of
    // cells, so the swap needs no new layout.
    footprint.setValid(false);
    EXPECT_FALSE(footprint.validFootprint()->visible());
    EXPECT_TRUE(footprint.invalidFootprint()->visible());
    footprint.setValid(true);
    EXPECT_TRUE(footprint.validFootprint()->visible());
    EXPECT_FALSE(footprint.invalidFootprint()->visible());
}

TEST_F(WorldOverlaysTest, TheArrowsStretchAlongTheLongerSide) {
    struct Case {
        int32_t x, y;
        double width, height;
    };
    game::hud::GridFootprint footprint(4, 4, true);
    engine::Iso::setScale(0.5);
    // The tile sizes are read after the zoom is set, so the expected sizes and the drawn ones come
    // from the same zoom.
    const double w1 = engine::Iso::widthOnScreen(1);
    const double h1 = engine::Iso::heightOnScreen(1);
    // Sizes are in whole tiles on screen. The two long shapes are not mirror images: 3x2 wants 3
    // by 3 but 2x3 wants 3.5 by 3, while a square takes its own side, 2 by 2.
    for (const Case& row : {Case{3, 2, 3, 3}, Case{2, 3, 3.5, 3}, Case{2, 2, 2, 2}}) {
        footprint.setWidthHeight(row.x, row.y);
        footprint.igRender();
        EXPECT_DOUBLE_EQ(target(footprint.moveArrows(), "targetWidth"), row.width * w1)
            << row.x << "x" << row.y;
        EXPECT_DOUBLE_EQ(target(footprint.moveArrows(), "targetHeight"), row.height * h1)
            << row.x << "x" << row.y;
        // The arrows sit at the footprint's centre, half of side minus one along each axis: for
        // 3x2 that is tile position (-1, -0.5).
        EXPECT_DOUBLE_EQ(footprint.moveArrows()->x(),
                         engine::Iso::screenX(-(row.x - 1) / 2.0, -(row.y - 1) / 2.0, 0));
    }
    footprint.setShowMoveArrows(false);
    EXPECT_FALSE(footprint.moveArrows()->visible());
}

TEST_F(WorldOverlaysTest, CleanupDisposesEveryPooledModelOnce) {
    auto footprint = std::make_shared<game::hud::GridFootprint>(4, 4, true);
    // Shrinking to one cell leaves 15 models of each kind in the pools without a parent. They
    // still hold their art, as the counts of 16 show, so cleanup has to walk the pools and not the
    // containers' children.
    footprint->setWidthHeight(1, 1);
    // Finds the art's source by its catalogue file name and returns how many models hold it. A
    // source that no longer exists counts as 0.
    const auto refs = [this](const char* art) {
        const auto source = sourceOf(managers::UIManager::getImageFilename(art, 0).value_or(""));
        return source ? source->m_RefCount : 0;
    };
    EXPECT_EQ(refs("tile_footprint_valid"), 16);
    EXPECT_EQ(refs("tile_footprint_invalid"), 16);
    // A copy of the vector, not a reference: it keeps the models alive after cleanup empties the
    // pool, so that their parents can be checked.
    auto pooled = footprint->validPool();
    footprint->cleanup();
    EXPECT_EQ(refs("tile_footprint_valid"), 0) << "each released once";
    EXPECT_EQ(refs("tile_footprint_invalid"), 0);
    for (const auto& model : pooled)
        EXPECT_FALSE(model->parent());
    EXPECT_TRUE(footprint->validPool().empty());
    EXPECT_FALSE(footprint->validFootprint());
    EXPECT_FALSE(footprint->moveArrows());
    // A frame or a resize may still reach a footprint after its cleanup. Both must do nothing,
    // without touching the released containers.
    footprint->igRender();
    footprint->setWidthHeight(2, 2);
    EXPECT_TRUE(footprint->validPool().empty()) << "nothing grows after cleanup";
}

// ---- expansion flags ------------------------------------------------------------------------------------

struct WorldOverlaysDialogCall {
    int32_t storeItemId = -1;
    // The callback handed to the dialog is kept so that the test can play the buyer and confirm
    // the purchase later.
    ExpansionFlag::PurchaseCallback onPurchase;
};

TEST_F(WorldOverlaysTest, AClickOnTheFlagOffersTheExpansion) {
    auto locked = tile(4, 4);
    locked->tileGameData()->storeItemId = 77;
    std::vector<WorldOverlaysDialogCall> calls;
    // The hook captures this test's locals by reference, so no dialog may be opened through it
    // after the test body returns.
    ExpansionFlag::s_OpenPurchaseDialog = [&](const ExpansionFlag::PurchaseCallback& onPurchase,
                                              const rt::Value& args) {
        calls.push_back({args.get("storeItemId").toInt32(), onPurchase});
    };
    auto flag = ExpansionFlag::create(locked);
    ASSERT_TRUE(flag->flag());
    EXPECT_TRUE(flag->listening());
    // The flag's own art has not been delivered in this test, so a 40x60 quad gives it a known
    // area to hit. Point (20, 30) falls inside it and (60, 30) is 20 past its right edge.
    flag->flag()->addChild(std::make_shared<gpu2d::display::Quad>(40, 60, 0xFFFFFF));
    // For a side of 4 the centre is -(4 - 1) / 2 = -1.5 on both axes.
    EXPECT_DOUBLE_EQ(flag->x(), engine::Iso::screenX(-1.5, -1.5, 0)) << "the footprint's centre";

    // The event's local coordinates are filled with global points, which is how the flag reads
    // them when it tests for a hit.
    const auto eventAt = [](const char* type, double x, double y) {
        auto native = std::make_shared<rt::MouseEvent>(type);
        auto event = std::make_shared<engine::MouseEvent>(native);
        event->setLocalX(x);
        event->setLocalY(y);
        return event;
    };
    const rt::Point inside = flag->localToGlobal(rt::Point(20, 30));
    const rt::Point outside = flag->localToGlobal(rt::Point(60, 30));
    flag->onInput(*eventAt(engine::MouseEvent::CLICK, outside.x, outside.y));
    flag->onInput(*eventAt(engine::MouseEvent::MOUSE_DOWN, inside.x, inside.y));
    // This event has a click's name but is not a mouse event and carries no position, so the flag
    // has to check the event's class before it reads coordinates.
    gpu2d::events::Event plain("click");
    flag->onInput(plain);
    EXPECT_TRUE(calls.empty()) << "outside, another type, no mouse event";
    flag->onInput(*eventAt(engine::MouseEvent::CLICK, inside.x, inside.y));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].storeItemId, 77);

    std::vector<int32_t> bought;
    // Returns whether the id could be bought. Refusing 77 takes the failing path, where the flag
    // logs the id.
    ExpansionFlag::s_BuyExpansion = [&](int32_t id) {
        bought.push_back(id);
        return id != 77;
    };
    // The callback is given an empty value, yet 77 is bought: the id comes from the flag's tile,
    // not from what the dialog passes back.
    calls[0].onPurchase(rt::Value());
    EXPECT_EQ(bought, std::vector<int32_t>{77});
    EXPECT_EQ(loggedCount("Attempt to purchase expansion with non-existent storeItemId 77"), 1);

    flag->cleanup();
    EXPECT_FALSE(flag->listening());
    EXPECT_FALSE(flag->flag());
}

TEST_F(WorldOverlaysTest, WithoutArtTheFlagShowsAndHearsNothing) {
    // Emptying the catalogue after SetUp means no art name finds a file. The footprint then has no
    // cells and no arrows, and igRender() must bear that. The flag does not listen, since there is
    // no picture to click on.
    managers::UIManager::reset();
    game::hud::GridFootprint footprint(2, 2, true);
    EXPECT_EQ(footprint.validFootprint()->numChildren(), 0) << "no cells without their art";
    EXPECT_FALSE(footprint.moveArrows());
    footprint.igRender();
    auto flag = ExpansionFlag::create(tile());
    EXPECT_FALSE(flag->flag());
    EXPECT_FALSE(flag->listening());
    EXPECT_EQ(flag->numChildren(), 0);
    flag->cleanup();
}

// ---- coin bursts -----------------------------------------------------------------------------------------

TEST_F(WorldOverlaysTest, TheCoinCountFollowsTheAmount) {
    LunarAnimation::loadExplosions();
    struct Case {
        int32_t amount;
        double power;
        size_t coins;
    };
    // The count is the amount raised to the power, cut to a whole number and held between 1 and
    // 40. At 0.35, 100 gives 5.01 and so 5, 250 gives 6.9 and so 6, and 100000 gives 56 and so 40.
    // Zero and negative amounts still get one coin.
    for (const Case& row :
         {Case{0, 0.35, 1}, Case{1, 0.35, 1}, Case{100, 0.35, 5}, Case{250, 0.35, 6}, Case{1000, 0.35, 11},
          Case{100000, 0.35, 40}, Case{100, 0.55, 12}, Case{1000, 0.55, 40}, Case{-5, 0.35, 1}}) {
        EXPECT_EQ(LunarAnimation::coinCountFor(row.amount, row.power), static_cast<int32_t>(row.coins))
            << row.amount;
        // A plain burst uses the power 0.35, so just those rows can be compared with a real one.
        // The 0.55 rows belong to dust, checked below: 1000 gives 44.7, capped at 40.
        if (row.power == 0.35) {
            auto burst = LunarAnimation::create(row.amount, LunarAnimation::kAnimationStateExplode);
            EXPECT_EQ(burst->coins().size(), row.coins) << row.amount;
            EXPECT_EQ(burst->amountText(), "+" + std::to_string(row.amount));
        }
    }
    auto dust = game::hud::CollectDustAnimation::create(1000, tile());
    // A dust burst has no coins until it explodes, so it is stepped there. The zero passed to
    // advanceTime() is enough because a call counts as one frame, and the limit of 30 makes a
    // stuck burst fail rather than hang.
    for (int frame = 0; frame < 30 && dust->coins().empty(); ++frame)
        dust->advanceTime(0);
    EXPECT_EQ(dust->coins().size(), 40u);
}

TEST_F(WorldOverlaysTest, ABurstStartedAtTheExplosionFliesOutAndFades) {
    LunarAnimation::loadExplosions();
    auto parent = std::make_shared<gpu2d::display::Sprite>();
    auto burst = LunarAnimation::create(1000, LunarAnimation::kAnimationStateExplode);
    parent->addChild(burst);
    EXPECT_TRUE(gpu->juggler().contains(burst.get()));
    // Started at the explosion, the burst skips the rising coin and has its 11 coins at once.
    EXPECT_FALSE(burst->startCoin());
    ASSERT_EQ(burst->coins().size(), 11u);
    for (size_t i = 0; i < burst->coins().size(); ++i) {
        EXPECT_EQ(burst->coins()[i]->x(), 0);
        // The ranges include their lower end and exclude the upper one, in the way a random draw
        // from 0 up to but not including 1 is stretched.
        EXPECT_GE(burst->coinVelocities()[i].x, -8);
        EXPECT_LT(burst->coinVelocities()[i].x, 0);
        EXPECT_GE(burst->coinVelocities()[i].y, -30);
        EXPECT_LT(burst->coinVelocities()[i].y, -25);
        EXPECT_GE(burst->coinGravities()[i], -2);
        EXPECT_LT(burst->coinGravities()[i], -1.5);
    }
    ASSERT_TRUE(burst->amountShown());
    // The text and the first coin are held here because the burst drops its children and its coins
    // on completion, and the text's alpha is read after that.
    const auto text = burst->amountShown();
    const auto coin = burst->coins()[0];
    const double textY = text->y();
    for (int frame = 1; frame <= 39; ++frame) {
        burst->advanceTime(0);
        // A coin loses 0.025 of its alpha per frame: 0.025 is left on frame 39 and nothing on
        // frame 40, the same frame on which the burst completes and leaves the juggler.
        EXPECT_NEAR(coin->alpha(), std::max(0.0, 1 - 0.025 * frame), 1e-9) << frame;
    }
    EXPECT_DOUBLE_EQ(text->y(), textY - 3 * 39) << "the plain burst's text rises";
    EXPECT_GT(text->alpha(), 0);
    EXPECT_FALSE(burst->completed());
    burst->advanceTime(0);
    EXPECT_EQ(text->alpha(), 0) << "gone on the 40th frame";
    EXPECT_TRUE(burst->completed());
    EXPECT_FALSE(gpu->juggler().contains(burst.get()));
    EXPECT_EQ(burst->numChildren(), 0);
    EXPECT_TRUE(burst->coins().empty());
}

TEST_F(WorldOverlaysTest, TheRisingCoinStopsAtItsHeightAndTheCollectTextStays) {
    LunarAnimation::loadExplosions();
    // The zoom has to be set before the burst is made, as the burst reads its display scale from
    // it.
    engine::Iso::setScale(0.8);
    auto habitat = tile();
    auto burst = game::hud::CollectLunarAnimation::create(100, habitat);
    EXPECT_EQ(habitat->hudOverlayContainer()->getChildIndex(burst.get()), 0) << "hung on the tile";
    EXPECT_DOUBLE_EQ(burst->displayScale(), 0.8);
    // The first frame leaves the start state and brings out the rising coin, so startCoin() is
    // checked after it.
    burst->advanceTime(0);
    ASSERT_TRUE(burst->startCoin());
    const auto coin = burst->startCoin();
    const double h = coin->height();
    double lastY = coin->y();
    int frames = 0;
    while (burst->animationState() == LunarAnimation::kAnimationStateShoot && frames < 40) {
        lastY = coin->y();
        burst->advanceTime(0);
        ++frames;
    }
    EXPECT_LE(frames, 26);
    EXPECT_EQ(burst->animationState(), LunarAnimation::kAnimationStateExplode);
    // The coin stops at its own height plus 280 zoomed units above the start. At zoom 0.8 that is
    // h + 224, so a coin 20 high would stop at -244. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(coin->y(), std::trunc(-(h + 280 * 0.8)), 1.0) << "from " << lastY;
    ASSERT_TRUE(burst->amountShown());
    const double textY = burst->amountShown()->y();
    burst->advanceTime(0);
    EXPECT_EQ(burst->amountShown()->y(), textY) << "a collect burst's text stays";
    for (int frame = 0; frame < 40; ++frame)
        burst->advanceTime(0);
    EXPECT_TRUE(burst->completed());
    EXPECT_EQ(habitat->hudOverlayContainer()->numChildren(), 0) << "off its tile";
}

TEST_F(WorldOverlaysTest, WithoutItsArtABurstCompletesWithoutCoins) {
    // Without the catalogue loadExplosions() logs one line and leaves the textures null instead of
    // failing. The burst must then run through its states with the text alone, from the start
    // state to completion.
    managers::UIManager::reset();
    LunarAnimation::loadExplosions();
    EXPECT_EQ(loggedCount("UIManager not inited prior to LunarAnimation.loadExplosions()!"), 1);
    EXPECT_FALSE(LunarAnimation::coinTexture());
    auto burst = LunarAnimation::create(100, LunarAnimation::kAnimationStateStart);
    for (int frame = 0; frame < 60 && !burst->completed(); ++frame) {
        burst->advanceTime(0);
        EXPECT_FALSE(burst->startCoin());
        EXPECT_TRUE(burst->coins().empty());
    }
    EXPECT_TRUE(burst->completed()) << "the amount still plays and ends";
    EXPECT_EQ(burst->amountText(), "+100");
}

TEST_F(WorldOverlaysTest, AReplacedFaceIsDisposedAndDustClearsIt) {
    LunarAnimation::loadExplosions();
    auto face = engine::Gpu2DUtils::textureFromBitmapData(
        art::ArtLibrary::createBitmapData("holidayface", 96, 96), std::nullopt);
    // The replacement face is static and applies to bursts made after it is set, whichever kind
    // they are. Creating a dust animation is enough to clear it; no frame has to run.
    LunarAnimation::setEasterEggOverrider(face);
    auto burst = LunarAnimation::create(1, LunarAnimation::kAnimationStateExplode);
    ASSERT_EQ(burst->coins().size(), 1u);
    EXPECT_EQ(burst->coins()[0]->texture(), face) << "a battle burst shows the face too";
    game::hud::CollectDustAnimation::create(5, tile());
    EXPECT_FALSE(LunarAnimation::easterEggOverrider());
}

TEST_F(WorldOverlaysTest, SpecialPetNamesChooseTheFaces) {
    struct Case {
        const char* name;
        const char* face;
    };
    // Names are compared exactly, case included, and an empty result means no special face. "Sir
    // Lunalot" is the one name accepted in a second spelling, all lower case; all capitals still
    // miss.
    for (const Case& row :
         {Case{"Pumpkin King", "holidayface"}, Case{"Moonbeam", "specialface1"}, Case{"moonbeam", ""},
          Case{"Sir Lunalot", "specialface2"}, Case{"sir lunalot", "specialface2"}, Case{"SIR LUNALOT", ""},
          Case{"pumpkin king", ""}, Case{"", ""}}) {
        EXPECT_EQ(game::hud::CollectLunarAnimation::faceFor(row.name), row.face) << row.name;
    }
}

// A habitat of the bundled catalogue on the main player's home, one pet living there.
class WorldOverlaysFaceTest : public WorldOverlaysTest {
protected:
    // The base fixture comes first, as it loads the content table and installs the services used
    // here. The records, tile tags, monsters and buildings are then initialised before the player
    // is made, and the player before a level is chosen.
    void SetUp() override {
        WorldOverlaysTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        game::Player::reset();
        managers::SaveDataManager::reset();
        game::Globals::playerID = 42;
        managers::LocalizationManager::init();
        engine::TileTag::init();
        engine::GameObj::initLevelUIDs();
        managers::MonsterRarityManager::init();
        managers::MonsterManager::init();
        managers::BuildingManager::reset();
        managers::BuildingManager::init();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_Player);
        // The cast to a reference throws if the bound services are not the game's own, so a wrong
        // binding stops the test here.
        dynamic_cast<game::GamePlayfieldServices&>(engine::PlayfieldServices::get()).setCurLevel(7);
        m_Economy = managers::EconomyServices::install(std::make_shared<game::GameEconomyServices>());
    }
    // Runs against SetUp: the economy services go back and the test lets go of its player before
    // the managers are reset, and the base fixture's TearDown comes last.
    void TearDown() override {
        managers::EconomyServices::install(std::move(m_Economy));
        m_Player.reset();
        game::Player::reset();
        managers::BuildingManager::reset();
        managers::LocalizationManager::reset();
        managers::SaveDataManager::reset();
        engine::Defs::current().reset();
        engine::DDLRegistry::reset();
        game::Globals::playerID = -1;
        WorldOverlaysTest::TearDown();
    }
    // A habitat (tile 306) on the home.
    std::shared_ptr<engine::Tile> habitat() {
        auto tile =
            m_Player->newBuildTableTile(engine::TileTag::getTagByID(306), engine::GameObj::getNewBuildUID(),
                                        std::make_shared<engine::IsoVec>(2, 3, 0));
        // A function that returns a value cannot use ASSERT_TRUE, so a missing tile is reported
        // here and returned as null, and the caller asserts on it.
        EXPECT_TRUE(tile);
        // The building record made from the tile is what house() later schedules the pet's job on.
        if (tile)
            managers::BuildingManager::createBuildingDataFromTile(tile);
        return tile;
    }
    // A new pet of the name living in the habitat (a new pet may find it by itself).
    void house(const std::shared_ptr<engine::Tile>& home, const std::string& name) {
        using BM = managers::BuildingManager;
        auto pet = m_Player->newPetById(21, 1, rt::Value::null(), "test", rt::Value::null());
        ASSERT_TRUE(pet);
        // As the server's filtered name lands in the record.
        pet->getSaveData()->setName(name);
        // Looks for a farm job that already carries this pet's index. The habitat can hold several
        // pets, so finding some job is not enough. If the pet moved in by itself, scheduling it
        // again would give it a second job.
        const auto jobs = BM::getAppointmentDatas(
            home, BM::kAppointmentTypeFarm, BM::kAppointmentSlotScheduled, BM::kAppointmentSortNone, true);
        if (jobs)
            for (const auto& job : *jobs)
                if (job->getPetIndex() == pet->getIndex())
                    return;
        managers::AppointmentOptions farm;
        farm.petIndex = pet->getIndex();
        // Costs are ignored so that the new player's balance does not decide whether the pet can
        // move in. A result of 0 means the job was scheduled.
        farm.flags = BM::kSchedulingFlagIgnoreCosts;
        ASSERT_EQ(BM::scheduleAppointment(home, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, farm), 0);
    }
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<managers::EconomyServices> m_Economy;
};

TEST_F(WorldOverlaysFaceTest, APumpkinKingsHabitatGivesEveryLaterBurstHisFaceUntilDustIsCollected) {
    LunarAnimation::loadExplosions();
    auto home = habitat();
    ASSERT_TRUE(home);
    // A fatal failure inside house() leaves just that helper, so the call is wrapped to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(house(home, "Rex"));
    game::hud::CollectLunarAnimation::create(10, home);
    EXPECT_FALSE(LunarAnimation::easterEggOverrider()) << "no special pet";

    ASSERT_NO_FATAL_FAILURE(house(home, "Pumpkin King"));
    auto collect = game::hud::CollectLunarAnimation::create(100, home);
    const auto face = LunarAnimation::easterEggOverrider();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->width(), 96);
    // A collect burst starts with the rising coin, and the coins that carry the face appear at the
    // explosion, so frames are run until they exist.
    for (int frame = 0; frame < 40 && collect->coins().empty(); ++frame)
        collect->advanceTime(0);
    ASSERT_FALSE(collect->coins().empty());
    EXPECT_EQ(collect->coins()[0]->texture(), face);
    // This burst has no tile and knows nothing of the habitat. It shows the face because the
    // override is shared by all bursts until dust clears it; after that the usual small coin is
    // back.
    auto battle = LunarAnimation::create(50, LunarAnimation::kAnimationStateExplode);
    ASSERT_FALSE(battle->coins().empty());
    EXPECT_EQ(battle->coins()[0]->texture(), face) << "a battle burst too";

    game::hud::CollectDustAnimation::create(5, home);
    EXPECT_FALSE(LunarAnimation::easterEggOverrider());
    auto after = LunarAnimation::create(50, LunarAnimation::kAnimationStateExplode);
    EXPECT_EQ(after->coins()[0]->texture(), LunarAnimation::coinSmallTexture());
}

// ---- the bindings ---------------------------------------------------------------------------------------

TEST_F(WorldOverlaysTest, TheGamesServicesMakeTheHudsOverlays) {
    auto& services = engine::PlayfieldServices::get();
    auto footprint = services.createGridFootprint(4, 4, true);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::hud::GridFootprint>(footprint))
        << "not the engine's least one";
    // A job with nothing left counts as finished at that very second, while a missing record does
    // not count as finished.
    EXPECT_TRUE(services.appointmentFinished(job(0, 60)));
    EXPECT_FALSE(services.appointmentFinished(job(30, 60)));
    EXPECT_FALSE(services.appointmentFinished(nullptr));

    auto locked = tile(4, 4);
    // The item id is set before the tile is locked, because the change of mode is what creates the
    // flag.
    locked->tileGameData()->storeItemId = 9001;
    locked->setPlayfieldMode(engine::Tile::kPlayfieldModeLocked);
    auto flag = std::dynamic_pointer_cast<ExpansionFlag>(locked->expansionFlag());
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->flag()) << "the bundled art names the flag";
    EXPECT_EQ(locked->hudOverlayContainer()->getChildIndex(flag.get()), 0);
    locked->setPlayfieldMode(engine::Tile::kPlayfieldModeDefault);
    EXPECT_FALSE(locked->expansionFlag());
    EXPECT_FALSE(flag->listening());

    game::GameEconomyServices economy;
    economy.loadExplosions();
    EXPECT_TRUE(LunarAnimation::coinTexture());
    EXPECT_TRUE(LunarAnimation::dustTexture());
    auto habitat = tile();
    economy.collectLunarAnimation(100, habitat);
    ASSERT_EQ(habitat->hudOverlayContainer()->numChildren(), 1);
    auto burst = std::dynamic_pointer_cast<game::hud::CollectLunarAnimation>(
        habitat->hudOverlayContainer()->getChildAt(0));
    ASSERT_TRUE(burst);
    EXPECT_TRUE(gpu->juggler().contains(burst.get()));
    // The frames run through the juggler rather than by calling the burst, so this also shows that
    // the burst was registered there. It must take itself off the tile when done, or the dust
    // burst below would not be child 0.
    for (int frame = 0; frame < 80 && !burst->completed(); ++frame)
        gpu->juggler().advanceTime(0.033);
    EXPECT_TRUE(burst->completed());
    EXPECT_EQ(habitat->hudOverlayContainer()->numChildren(), 0);
    economy.collectDustAnimation(100, habitat);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::hud::CollectDustAnimation>(
        habitat->hudOverlayContainer()->getChildAt(0)));
}

// The engine's stand-in for a missing picture is a plain white square: it
// showed beside a selected building (the move button) and as the confirm and
// cancel buttons of a building being placed.
TEST_F(WorldOverlaysTest, ThePlacementButtonsAreModelsOfTheirDrawnPictures) {
    auto& services = engine::PlayfieldServices::get();
    for (const char* art : {"tile_placement_ok", "tile_placement_cancel", "tile_placement_move"}) {
        SCOPED_TRACE(art);
        // The catalogue entry, the file on disk and the model's address are checked in turn, so a
        // failure tells a missing row from a missing picture and from a button that uses neither.
        const std::optional<std::string> file = managers::UIManager::getImageFilename(art, 0);
        ASSERT_TRUE(file) << "a row of the interface images";
        EXPECT_TRUE(std::filesystem::is_regular_file(vex::test::bundledContentFolder() / "assets" / *file)) << *file;
        const auto button = services.getUiImage(art);
        EXPECT_FALSE(std::dynamic_pointer_cast<gpu2d::display::Quad>(button)) << "not a plain quad";
        const auto model = std::dynamic_pointer_cast<engine::Model>(button);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->m_UrlStr, *file);
        // One button holds its picture exactly once. Zero would mean the art was never requested.
        EXPECT_EQ(sourceOf(*file)->m_RefCount, 1) << "its picture is asked for";
    }
}

TEST_F(WorldOverlaysTest, AStoreItemsPreviewIsACopyOfItsModelOnceItsArtIsIn) {
    auto& services = engine::PlayfieldServices::get();
    // This first model starts the one load request, which is then answered by hand with a 40x30
    // shape. handleCallbacks() has to run before the model counts as loaded.
    const auto item = managers::ModelManager::getModel("tiles/habitat.swf", "");
    ASSERT_EQ(loaders->requests.size(), 1u);
    loaders->deliverArt(0, vex::test::filledRect(0, 0, 40, 30));
    managers::ModelManager::handleCallbacks(0);
    std::vector<std::shared_ptr<gpu2d::display::DisplayObject>> previews;
    services.cloneModel(item, [&](const std::shared_ptr<gpu2d::display::DisplayObject>& preview) {
        previews.push_back(preview);
    });
    // Several rounds of callbacks are run so that a preview handed over again on a later frame
    // would be caught by the size check.
    for (int frame = 0; frame < 3; ++frame)
        managers::ModelManager::handleCallbacks(0);
    ASSERT_EQ(previews.size(), 1u) << "handed over once";
    const auto copy = std::dynamic_pointer_cast<engine::Model>(previews[0]);
    ASSERT_TRUE(copy) << "a model of the item's art, not a white box of its size";
    EXPECT_NE(copy, item);
    EXPECT_EQ(copy->m_UrlStr, "tiles/habitat.swf");
    // The copy is a separate model but shares the item's source, so the art is not loaded a second
    // time.
    EXPECT_EQ(copy->sourceObj, item->sourceObj);
}

} // namespace
