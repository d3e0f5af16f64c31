// The campaign map's panels and map over the campaign catalogue of a data
// table, a fake main player, the bundled art library, a recording GPU
// context and a fake content delivery network for the planet art.
#include "game/campaign/CampaignPlanetSprite.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/campaign/GameCampaignView.h"
#include "game/GameServicesScope.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Display.h"
#include "engine/playfield/PlayfieldServices.h"
#include "game/battle/BattleServices.h"
#include "game/hud/HudServices.h"
#include "game/player/PlayerServices.h"
#include "game/session/Game.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/combat/CampaignView.h"
#include "managers/events/TutorialManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"
#include "support/BundledContent.h"

#include "art/ArtTestSupport.h"
#include "managers/AssetCacheFixture.h"
#include "managers/CampaignFakes.h"
#include "rt/NativeDisplaySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game::campaign::CampaignPlanetSprite;
using game::campaign::CampaignPlanetsScrollMap;

rt::Value campaignMapTestVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

rt::Value campaignMapTestInts(std::vector<int32_t> values) {
    return rt::Value(rt::Vector<int32_t>::create(std::move(values)));
}

// One row of the test catalogue. The defaults describe a planet that is open from the start, asks
// for no stars and has no art to download.
struct CampaignMapTestPlanet {
    int32_t id;
    int32_t x, y;
    std::vector<int32_t> battles;
    std::vector<int32_t> requirements = {};
    int32_t stars = 0;
    std::string file = "";
};

std::shared_ptr<engine::CampaignPlanetTag> campaignMapTestTag(const CampaignMapTestPlanet& row) {
    auto planet = std::make_shared<engine::CampaignPlanetTag>();
    planet->id = row.id;
    planet->name = "planet_" + std::to_string(row.id);
    planet->m_LocName = planet->name;
    planet->m_X = row.x;
    planet->m_Y = row.y;
    planet->m_Scale = 1;
    planet->m_BattleIds = campaignMapTestInts(row.battles);
    // Without requirements the tag keeps its default value here instead of receiving an empty
    // vector, and the planet counts as open.
    if (!row.requirements.empty())
        planet->m_PlanetRequirements = campaignMapTestInts(row.requirements);
    planet->m_StarRequirement = row.stars;
    // A row without a file leaves the tag without file names, and its panel then completes during
    // preloading with no download.
    if (!row.file.empty()) {
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = row.file;
        planet->m_Filenames = campaignMapTestVector(engine::vo::FilenameTagVO::kAlias, {rt::Value(file)});
    }
    return planet;
}

// A translucent green square, 40 pixels a side.
std::string campaignMapTestPng() {
    // The colour is in ARGB order: alpha 0x80, red 0, green 0xFF, blue 0. The silhouette test
    // relies on this, because blackening must remove the green and leave the half alpha.
    auto bitmap = rt::BitmapData::create(40, 40, true, 0x8000FF00);
    const auto encoded = rt::PngWriter::encode(*bitmap);
    return std::string(encoded.bytes.begin(), encoded.bytes.end());
}

// The campaign view of the game with a campaign HUD stand-in that records
// the planet the map asked to show, and no running game.
class RecordingCampaignView final : public game::campaign::GameCampaignView {
public:
    // Returns a plain object so that the map gets a non-null handle without a real campaign screen
    // being built.
    Handle campaignHud(const PlanetPtr&, const BattlePtr&, bool) override { return rt::Object::create(); }
    // Records the id instead of opening anything. A null planet is entered as -1, so such a call
    // would still show up in the list.
    void showZoomedPlanet(const Handle&, const PlanetPtr& planet, const BattlePtr&) override {
        shown.push_back(planet ? planet->id : -1);
    }
    std::vector<int32_t> shown;
};

class CampaignPlanetsMapTest : public vex::test::AssetCacheFixture {
protected:
    void SetUp() override {
        AssetCacheFixture::SetUp();
        startGpu2D();
        managers::bindEngineServices();
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        // load() writes the catalogue as AMF and reads it back. The registered aliases are what
        // lets the decoder rebuild typed tags instead of plain objects.
        managers::RegisterClassAliases::registerClassAliases();
        managers::MovieClipAssetManager::init();
        vex::test::useBundledFonts();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        // The global holds a bare pointer to the fixture's stage, so TearDown clears it before the
        // base class tears down.
        game::Globals::nativeStage = nativeStage.get();
        game::Globals::s_GlobalScale = 1;
        // The map opens only while the game is past its loading.
        game::Game::forceSetGameMode(game::Game::GAME_MODE_PLAY);
        m_PreviousPlayer = managers::CampaignPlayer::install(m_Player);
        m_View = std::make_shared<RecordingCampaignView>();
        m_PreviousView = managers::CampaignView::install(m_View);
        engine::Display::reset();
        m_Display = engine::Display::create();
        m_Layer = std::make_shared<gpu2d::display::Sprite>();
        // The map becomes a child of this layer, which is where map() looks for it.
        m_Display->addLayer(m_Layer, "campaignLayer");
        // The panels, the last open planet and the load counter are static, so without this reset
        // a test would start with the state of the one before it.
        CampaignPlanetsScrollMap::reset();
    }
    void TearDown() override {
        // The map is put away first, while the test's view, player and display are still in place.
        // After that the display goes, and then the previous view and player come back.
        managers::CampaignManager::initHideMap();
        CampaignPlanetsScrollMap::reset();
        engine::Display::reset();
        managers::CampaignView::install(m_PreviousView);
        managers::CampaignPlayer::install(m_PreviousPlayer);
        game::Game::forceSetGameMode(0);
        game::Globals::nativeStage = nullptr;
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        art::ArtLibrary::reset();
        AssetCacheFixture::TearDown();
    }

    // Takes the same route as a real data table: the tags are serialised, read by the
    // GlobalDataManager and picked up by CampaignManager::init. The tags found afterwards through
    // planet() are therefore decoded copies, not the objects built here.
    void load(const std::vector<CampaignMapTestPlanet>& rows) {
        std::vector<rt::Value> planets;
        for (const auto& row : rows)
            planets.emplace_back(campaignMapTestTag(row));
        auto table = rt::Object::create();
        table->set(managers::CampaignManager::kDataKeyPlanets,
                   campaignMapTestVector(engine::CampaignPlanetTag::kAlias, planets));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes, so reading has to start again from
        // 0.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::CampaignManager::init();
    }
    static std::shared_ptr<engine::CampaignPlanetTag> planet(int32_t id) {
        return managers::CampaignManager::getCampaignPlanetTagById(id);
    }
    // Stars won on a planet's battle: a rating of 1, 3 or 7 is 1, 2 or 3 stars.
    void win(int32_t planetId, int32_t battleId, uint32_t rating) {
        // The rating holds one bit per star, so 7 (binary 111) is three stars. The planet must
        // have been loaded before, since its tag is dereferenced, while the battle needs no more
        // than its id here.
        engine::CampaignBattleTag battle;
        battle.id = battleId;
        m_Player->setCampaignProgress(*planet(planetId), battle, rating);
    }
    static std::vector<int32_t> order() {
        std::vector<int32_t> ids;
        for (const auto& panel : CampaignPlanetsScrollMap::s_PreloadedMaps)
            ids.push_back(panel->m_CampaignPlanetTag->id);
        return ids;
    }
    // The reference points into the static list of panels and is valid as long as the panel stays
    // in it. An unknown id throws, which fails the test with a message instead of dereferencing
    // null.
    static CampaignPlanetSprite& panel(int32_t id) {
        for (const auto& each : CampaignPlanetsScrollMap::s_PreloadedMaps) {
            if (each->m_CampaignPlanetTag->id == id)
                return *each;
        }
        throw std::runtime_error("no panel " + std::to_string(id));
    }
    // Null if there is no child of that name or it is not a text field. The owner keeps the child
    // alive; the pointer is borrowed.
    static rt::TextField* text(rt::DisplayObjectContainer& owner, std::string_view name) {
        return dynamic_cast<rt::TextField*>(owner.getChildByName(name).get());
    }
    // Null when the layer is empty or its first child is something else, so tests can use it to
    // check whether the map is open.
    CampaignPlanetsScrollMap* map() {
        return dynamic_cast<CampaignPlanetsScrollMap*>(m_Layer->numChildren() ? m_Layer->getChildAt(0).get()
                                                                              : nullptr);
    }
    // A press and release at the middle of a panel's tap rectangle on the stage.
    void tapPanel(int32_t id) {
        const auto* shown = map();
        // A fatal assertion leaves just this helper. The calling test goes on, without a tap
        // having been sent.
        ASSERT_TRUE(shown);
        ASSERT_FALSE(panel(id).m_LoadedPlanets.empty());
        const rt::Rectangle& area = panel(id).m_LoadedPlanets[0].m_ClickArea;
        // The tap lands 5 right of and 10 below the rectangle's top left corner. The rectangle is
        // in map coordinates, so the map's position and its scroll offset, negative once scrolled
        // down, are added to reach the stage.
        const double x = shown->x() + area.x + 5;
        const double y = shown->m_ScrollObjectRelativePosition + shown->y() + area.y + 10;
        nativeStage->injectMouse("mouseDown", x, y);
        nativeStage->injectMouse("mouseUp", x, y);
    }
    // The packed 4444 texels (a, r, g, b nibbles) of the first texture made since `before`.
    std::vector<std::array<int, 4>> newTexels(const std::vector<uint32_t>& before) {
        std::vector<std::array<int, 4>> texels;
        for (const uint32_t handle : context().liveHandles()) {
            // Textures that already existed are skipped, so the caller has to take its snapshot of
            // handles directly before the reload it wants to look at.
            const auto& levels = context().textureLevels(handle);
            if (levels.empty() || std::find(before.begin(), before.end(), handle) != before.end())
                continue;
            const auto& data = levels.begin()->second.data;
            // Two bytes per texel mark a 16-bit texture; other formats are passed over. If no new
            // texture fits, the result is empty, which callers have to check before counting.
            if (data.size() != size_t(levels.begin()->second.width) * levels.begin()->second.height * 2)
                continue;
            for (size_t index = 0; index + 1 < data.size(); index += 2) {
                // The low byte comes first. Bytes 0x80, 0x80 make 0x8080, which splits into alpha
                // 8, red 0, green 8 and blue 0.
                const int packed = data[index] | data[index + 1] << 8;
                texels.push_back({packed >> 12 & 15, packed >> 8 & 15, packed >> 4 & 15, packed & 15});
            }
            break;
        }
        return texels;
    }

    // Created with the fixture object, so it exists before SetUp installs it, and each test starts
    // with a player without progress.
    std::shared_ptr<vex::test::FakeCampaignPlayer> m_Player =
        std::make_shared<vex::test::FakeCampaignPlayer>();
    std::shared_ptr<RecordingCampaignView> m_View;
    std::shared_ptr<managers::CampaignPlayer> m_PreviousPlayer;
    std::shared_ptr<managers::CampaignView> m_PreviousView;
    std::shared_ptr<engine::Display> m_Display;
    std::shared_ptr<gpu2d::display::Sprite> m_Layer;
};

// ---- panels -----------------------------------------------------------------------------------------

TEST_F(CampaignPlanetsMapTest, PanelsAreHeldByHeightAndTheLastOpenOneIsTheHighest) {
    // Planet 3 requires planet 1, which has not been won, so it is locked. Of the open ones,
    // planet 1 at y 300 lies further along than planet 2 at y 100, which makes it the last open
    // planet although its id is the lowest.
    load({{1, 0, 300, {11}}, {2, 0, 100, {21}}, {3, 0, 200, {31}, {1}}});
    CampaignPlanetsScrollMap::preloadPlanets();
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 3, 1}));
    ASSERT_TRUE(CampaignPlanetsScrollMap::s_LastUnlockedPlanet);
    EXPECT_EQ(CampaignPlanetsScrollMap::s_LastUnlockedPlanet->id, 1);
    EXPECT_GT(CampaignPlanetsScrollMap::s_PlanetMapInfoHeight, 0);
}

TEST_F(CampaignPlanetsMapTest, ProgressLockAndNewMarkerWhileTheArtLoads) {
    // Planet art that has not arrived keeps each panel's assembly open.
    load({{1, 0, 100, {11, 12, 13}, {}, 0, "p1.png"},
          {2, 0, 200, {21}, {1}, 0, "p2.png"},
          {3, 0, 300, {31}, {}, 0, "p3.png"},
          {4, 0, 400, {41}, {1}, 9, "p4.png"}});
    win(1, 11, 7);
    win(1, 12, 1);
    CampaignPlanetsScrollMap::preloadPlanets();
    // None of the four files is served, so the four downloads stay pending while the info parts of
    // the panels can already be read.
    EXPECT_EQ(CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter, 4);

    ASSERT_TRUE(panel(1).m_Info);
    // Three battles allow 3 * 3 = 9 stars. A rating of 7 brings 3 and a rating of 1 brings 1,
    // which makes 4.
    EXPECT_EQ(text(*panel(1).m_Info, "player$getPlanetProgress")->text(), "4/9");
    EXPECT_EQ(text(*panel(1).m_Info, "planet$planetTitle")->text(), "planet_1");
    EXPECT_FALSE(panel(1).m_Info->getChildByName("Lock"));
    EXPECT_FALSE(panel(1).m_Info->getChildByName("newTag"));

    auto lock =
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(panel(2).m_Info->getChildByName("Lock"));
    ASSERT_TRUE(lock);
    // Planet 2 asks for no stars, so its lock hides the star and the number. It is still locked
    // because two of planet 1's three battles won do not meet the requirement.
    EXPECT_FALSE(lock->getChildByName("lockStar")->visible());
    EXPECT_FALSE(text(*lock, "planet$starRequirement")->visible());
    EXPECT_EQ(text(*panel(2).m_Info, "player$getPlanetProgress")->text(), "0/3");

    // The marker belongs to a planet that is open and has no progress yet. Planet 1 has progress
    // and no marker.
    EXPECT_TRUE(panel(3).m_Info->getChildByName("newTag"));
    EXPECT_FALSE(panel(3).m_Info->getChildByName("Lock"));

    auto starred =
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(panel(4).m_Info->getChildByName("Lock"));
    ASSERT_TRUE(starred);
    EXPECT_TRUE(starred->getChildByName("lockStar")->visible());
    // The number shown is the full requirement of 9, not the 5 that are missing from the 4 stars
    // already won.
    EXPECT_EQ(text(*starred, "planet$starRequirement")->text(), "9");
}

TEST_F(CampaignPlanetsMapTest, ALockedPlanetsArtIsABlackSilhouetteAndAnOpenOnesKeepsItsColour) {
    // The files have to be on offer before preloadPlanets, which starts the downloads.
    serve("locked.png", campaignMapTestPng());
    serve("open.png", campaignMapTestPng());
    load({{1, 0, 100, {11}, {}, 0, "open.png"}, {2, 0, 300, {21}, {1}, 0, "locked.png"}});
    CampaignPlanetsScrollMap::preloadPlanets();
    // The texels hold 4 bits per channel, so the tests compare nibbles. Green needs just 4 of 15
    // to count, which also covers a value lowered by the half alpha.
    const auto isArtGreen = [](const std::array<int, 4>& t) { return t[1] == 0 && t[2] >= 4 && t[3] == 0; };
    // An alpha of 0x80 becomes 7 or 8 depending on rounding. Fully transparent texels are black as
    // well, so the alpha check is what keeps them out of the count.
    const auto isHalfBlack = [](const std::array<int, 4>& t) {
        return t[0] >= 7 && t[0] <= 8 && t[1] == 0 && t[2] == 0 && t[3] == 0;
    };
    // The first round of downloads has to finish before the snapshot, or a texture of the other
    // panel could be taken for the reloaded one.
    ASSERT_TRUE(framesUntil([] { return CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter == 0; }));
    // Each panel again on its own, so its image is the newest texture.
    auto before = context().liveHandles();
    panel(2).reloadPlanets();
    ASSERT_TRUE(framesUntil([] { return panel(2).isComplete(); }));
    auto locked = newTexels(before);
    ASSERT_FALSE(locked.empty());
    EXPECT_EQ(std::count_if(locked.begin(), locked.end(), isArtGreen), 0);
    // The art has 40 * 40 = 1600 pixels, so a silhouette gives far more than 100 such texels,
    // while a few stray dark edge texels would not reach that number.
    EXPECT_GT(std::count_if(locked.begin(), locked.end(), isHalfBlack), 100);
    before = context().liveHandles();
    panel(1).reloadPlanets();
    ASSERT_TRUE(framesUntil([] { return panel(1).isComplete(); }));
    auto open = newTexels(before);
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(std::count_if(open.begin(), open.end(), isHalfBlack), 0);
    // Reloading single panels raises and lowers the counter in balance. A leftover count would
    // look like art that is still on its way.
    EXPECT_EQ(CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter, 0);
    // The art is centred on the planet's x: the image starts half its width left of it.
    EXPECT_EQ(panel(1).m_PlanetOffset, -20);
    EXPECT_EQ(panel(1).m_LoadedPlanets[0].m_ClickArea.x, -20);
}

TEST_F(CampaignPlanetsMapTest, APlanetWithoutArtCompletesAndCanBeTapped) {
    load({{1, 0, 100, {11}}});
    CampaignPlanetsScrollMap::preloadPlanets();
    EXPECT_EQ(CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter, 0);
    ASSERT_TRUE(panel(1).isComplete());
    EXPECT_EQ(panel(1).numChildren(), 1);
    ASSERT_EQ(panel(1).m_LoadedPlanets.size(), 1u);
    const rt::Rectangle& area = panel(1).m_LoadedPlanets[0].m_ClickArea;
    // With no image to centre, the tap rectangle starts at the planet's own position (0, 100) and
    // still has a size, so the planet can be chosen.
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 100);
    EXPECT_GT(area.width, 0);
    EXPECT_GT(area.height, 0);
    managers::CampaignManager::showMap(nullptr, nullptr, false, false);
    ASSERT_TRUE(map());
    tapPanel(1);
    EXPECT_EQ(m_View->shown, (std::vector<int32_t>{1}));
}

// ---- the map -------------------------------------------------------------------------------------------

TEST_F(CampaignPlanetsMapTest, ReturningToAPlanetWaitsForNoBattleSelectedAndABossWinDoesNot) {
    load({{1, 0, 100, {11}}, {2, 0, 500, {21}}, {3, 0, 900, {31}}});
    CampaignPlanetsScrollMap::preloadPlanets();
    const double info = CampaignPlanetsScrollMap::s_PlanetMapInfoHeight;
    // Opening the map for a given planet leaves it disabled at first. It takes touches again once
    // the stage reports that no battle is selected.
    managers::CampaignManager::showMap(planet(2), nullptr, false, false);
    ASSERT_TRUE(map());
    EXPECT_FALSE(map()->isEnabled());
    // The map scrolls until the planet sits one info height plus 30 below the top. With an info
    // height of 100 that is -(500 - 100 - 30) = -370, and the panel appears at 500 - 370 = 130.
    EXPECT_EQ(map()->m_ScrollObjectRelativePosition, -(500 - info - 30));
    EXPECT_EQ(panel(2).y(), info + 30);
    rt::Event noBattle(CampaignPlanetsScrollMap::kEventNoBattleSelected);
    nativeStage->dispatchEvent(noBattle);
    EXPECT_TRUE(map()->isEnabled());
    // The listener serves once. If it stayed on the stage, it would outlive the map hidden below
    // and could be called for it.
    EXPECT_FALSE(nativeStage->hasEventListener(CampaignPlanetsScrollMap::kEventNoBattleSelected));
    managers::CampaignManager::hideMap();
    EXPECT_EQ(m_Layer->numChildren(), 0);

    // The last argument marks the return from a boss win. The map is then enabled at once and
    // moves to the last open planet, ignoring the planet 1 passed in.
    managers::CampaignManager::showMap(planet(1), nullptr, false, true);
    ASSERT_TRUE(map());
    // Both scroll limits are negative, so the larger one is the shorter scroll. With an info
    // height of 100 and a final position of 400, max(-770, -400) stops the map at -400.
    EXPECT_TRUE(map()->isEnabled());
    // The last open planet, 3, is the one shown; the end of the map stops it short.
    EXPECT_EQ(map()->m_ScrollObjectRelativePosition,
              std::max(-(900 - info - 30), -map()->m_FinalObjectPosition));
}

TEST_F(CampaignPlanetsMapTest, ATapSelectsAnOpenPlanetOnceAndALockedOneNothing) {
    // Planets 1 and 2 overlap; 3 is locked.
    load({{1, 0, 20, {11}}, {2, 0, 30, {21}}, {3, 0, 150, {31}, {1}}});
    CampaignPlanetsScrollMap::preloadPlanets();
    managers::CampaignManager::showMap(nullptr, nullptr, false, true);
    ASSERT_TRUE(map());
    // A locked planet takes the tap without any effect: nothing is recorded and the map stays
    // enabled for the next one.
    tapPanel(3);
    EXPECT_TRUE(m_View->shown.empty());
    EXPECT_TRUE(map()->isEnabled());
    // The tap is at y 30 + 10 = 40, which is also inside planet 1's rectangle starting at 20. One
    // tap selects one planet, and here it is planet 1, the first in height order.
    tapPanel(2);
    EXPECT_EQ(m_View->shown, (std::vector<int32_t>{1}));
    EXPECT_FALSE(map()->isEnabled());
    // The selection disabled the map, so the same tap again adds nothing. Without this a double
    // tap would open the planet twice.
    tapPanel(2);
    EXPECT_EQ(m_View->shown, (std::vector<int32_t>{1}));
}

TEST_F(CampaignPlanetsMapTest, WithTheGamesCampaignScreenATapOpensThePlanetUntilItIsLeft) {
    // The game's own view: its campaign screen shows the tapped planet's missions.
    const auto recording = managers::CampaignView::install(std::make_shared<game::campaign::GameCampaignView>());
    load({{1, 0, 20, {11}}});
    CampaignPlanetsScrollMap::preloadPlanets();
    managers::CampaignManager::showMap(nullptr, nullptr, false, true);
    ASSERT_TRUE(map());
    ASSERT_TRUE(map()->isEnabled());
    tapPanel(1);
    EXPECT_FALSE(map()->isEnabled()) << "the planet's missions take the touches";
    rt::Event noBattle(CampaignPlanetsScrollMap::kEventNoBattleSelected);
    nativeStage->dispatchEvent(noBattle);
    EXPECT_TRUE(map()->isEnabled());
    managers::CampaignManager::hideMap();
    // Puts the recording view back, so TearDown finds the state that SetUp left.
    managers::CampaignView::install(recording);
}

TEST_F(CampaignPlanetsMapTest, ReloadingTheLastPlanetReloadsOnlyItsPanel) {
    load({{1, 0, 100, {11}}, {2, 0, 200, {21}}, {3, 0, 300, {31}}});
    CampaignPlanetsScrollMap::preloadPlanets();
    // Weak references: a replaced image is let go, so its reference expires,
    // where its address could be handed to the replacement.
    std::vector<std::weak_ptr<gpu2d::display::DisplayObject>> images;
    // Child 0 of a panel is its finished image. None of these planets has art to download, so the
    // images exist as soon as preloading returns.
    for (const int32_t id : {1, 2, 3})
        images.push_back(panel(id).getChildAt(0));
    // An image counts as kept if it is still alive and is still the panel's first child. Index 0
    // belongs to planet 1, so index and id differ by one.
    const auto kept = [&](size_t index, int32_t id) {
        const auto image = images[index].lock();
        return image && image == panel(id).getChildAt(0);
    };
    // Planet 3 is the last open one, so its panel alone is rebuilt and the images of 1 and 2 stay
    // the same objects.
    CampaignPlanetsScrollMap::reloadSelectedPlanet(planet(3));
    EXPECT_TRUE(kept(0, 1));
    EXPECT_TRUE(kept(1, 2));
    EXPECT_TRUE(images[2].expired());
    ASSERT_TRUE(panel(3).getChildAt(0));
    EXPECT_EQ(CampaignPlanetsScrollMap::s_LastUnlockedPlanet->id, 3);
    CampaignPlanetsScrollMap::reloadSelectedPlanet(planet(1));
    // Index 1 is planet 2, which was not the one asked for. Its image is gone too, so reloading a
    // planet other than the last one rebuilds the other panels as well.
    EXPECT_TRUE(images[1].expired());
    EXPECT_EQ(CampaignPlanetsScrollMap::s_ExternalLoadedPlanetsCounter, 0);
}

TEST(CampaignPlanetSprite, TheDesaturateFilterBlackensAndKeepsAlpha) {
    auto art = rt::BitmapData::create(4, 4, true, 0x80FF8040);
    auto out = rt::BitmapData::create(4, 4, true, 0);
    out->applyFilter(*art, rt::Rectangle(0, 0, 4, 4), rt::Point(0, 0),
                     *CampaignPlanetSprite::desaturateFilter());
    EXPECT_EQ(out->getPixel32(1, 1) & 0xFFFFFF, 0u);
    // The alpha passes through the filter's arithmetic, so a difference of one from rounding is
    // accepted, while the colour has to be exactly zero.
    EXPECT_NEAR(double(out->getPixel32(1, 1) >> 24), 0x80, 1);
}

} // namespace

// ---- the installed view -----------------------------------------------------------------------------

namespace {

// The game's services as start-up installs them, over the bundled content.
class CampaignViewBindingTest : public CampaignPlanetsMapTest {
protected:
    void SetUp() override {
        CampaignPlanetsMapTest::SetUp();
        vex::test::loadContentTable();
        // The base SetUp installs no catalogue, so init runs here after the content table has been
        // loaded; the other way round it would find no planets.
        managers::CampaignManager::init();
        // The scope is created before the services are installed and released in TearDown before
        // the base class puts back the earlier view and player.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
    }
    void TearDown() override {
        managers::CampaignManager::initHideMap();
        m_Services.reset();
        CampaignPlanetsMapTest::TearDown();
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(CampaignViewBindingTest, ShowMapPutsEveryBundledPlanetOnTheCampaignLayerAndHideMapTakesItOff) {
    ASSERT_TRUE(dynamic_cast<game::campaign::GameCampaignView*>(&managers::CampaignView::current()));
    const size_t planets = managers::CampaignManager::planetTags().size();
    ASSERT_GE(planets, 2u);
    managers::CampaignView::current().preloadPlanets();
    ASSERT_EQ(CampaignPlanetsScrollMap::s_PreloadedMaps.size(), planets);
    managers::CampaignManager::showMap(nullptr, nullptr, false, false);
    EXPECT_EQ(game::Game::gameMode(), game::Game::GAME_MODE_MAP);
    auto* shown = map();
    ASSERT_TRUE(shown);
    size_t panels = 0;
    // The map has other children besides the panels, such as the star background, so panels are
    // counted by type and not by numChildren().
    for (int32_t index = 0; index < shown->numChildren(); ++index)
        panels += dynamic_cast<CampaignPlanetSprite*>(shown->getChildAt(index).get()) ? 1 : 0;
    EXPECT_EQ(panels, planets);
    EXPECT_TRUE(shown->getChildByName("StarBg"));
    EXPECT_EQ(shown->x(), 160);
    managers::CampaignManager::hideMap();
    EXPECT_EQ(m_Layer->numChildren(), 0);
    // Hiding the map returns the game to the play mode it had before, not just the layer to its
    // empty state.
    EXPECT_EQ(game::Game::gameMode(), game::Game::GAME_MODE_PLAY);
}

// The tutorial's arrow points at the bundled campaign's first planet: the
// panel of the planet a new player opens first is the "first campaign planet".
TEST_F(CampaignViewBindingTest, ThePanelOfTheBundledFirstPlanetIsTheTutorialsFirstCampaignPlanet) {
    const auto target = managers::TutorialManager::kTargetFirstCampaignPlanet;
    // The registry is shared beyond this test, so a target left by an earlier one could pass for
    // the new registration. It is removed again at the end, since the panel does not outlive the
    // test.
    managers::TutorialManager::removeTarget(target, managers::TutorialManager::NativePtr());
    std::shared_ptr<engine::CampaignPlanetTag> first;
    // Picks the open planet with the lowest m_PlanetOrder for a player without progress; on equal
    // values the earlier tag stays. The catalogue's own order does not matter.
    for (const auto& tag : managers::CampaignManager::planetTags()) {
        if (tag && managers::CampaignManager::isUnlocked(*m_Player, *tag) &&
            (!first || tag->m_PlanetOrder < first->m_PlanetOrder))
            first = tag;
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "planet_verdant");
    managers::CampaignView::current().preloadPlanets();
    const auto registered = managers::TutorialManager::registeredTarget(target);
    // Compares addresses, so the registered target must be the very panel in the preloaded list
    // and not another object for the same planet.
    EXPECT_EQ(registered.framework.get(), &panel(first->id)) << "planet " << first->id;
    managers::TutorialManager::removeTarget(target, managers::TutorialManager::NativePtr());
}

} // namespace

namespace {

// Records the framework objects registered as tutorial targets.
class TargetRecordingHudServices final : public game::hud::HudServices {
public:
    using game::hud::HudServices::addTutorialTarget;
    void addTutorialTarget(std::string_view name,
                           const std::shared_ptr<gpu2d::display::DisplayObject>& target) override {
        // Stores the bare address for comparison with a panel; it does not keep the target alive.
        targets.emplace_back(std::string(name), target.get());
    }
    std::vector<std::pair<std::string, const gpu2d::display::DisplayObject*>> targets;
};

TEST_F(CampaignPlanetsMapTest, ThePanelOfPlanet386IsTheFirstCampaignPlanetTarget) {
    auto services = std::make_shared<TargetRecordingHudServices>();
    auto previous = game::hud::HudServices::install(services);
    // Planet 1 comes first by id, by row and by height, so a target on 386 shows that the id
    // decides and not the position.
    load({{1, 0, 100, {11}}, {386, 0, 200, {21}}});
    CampaignPlanetsScrollMap::preloadPlanets();
    // The previous services return before the assertions, so a fatal failure below cannot leave
    // the recorder installed for later tests.
    game::hud::HudServices::install(previous);
    ASSERT_EQ(services->targets.size(), 1u);
    EXPECT_EQ(services->targets[0].first, "first campaign planet");
    EXPECT_EQ(services->targets[0].second, &panel(386));
}

} // namespace
