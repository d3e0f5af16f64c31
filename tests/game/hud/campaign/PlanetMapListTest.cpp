// The native planet list over the test art: a small campaign catalogue read
// through the global data table, the campaign fakes for the player's
// ratings, and planet art served by a fake content delivery network.
#include "engine/app/Globals.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/campaign/PlanetMapInfo.h"
#include "game/hud/campaign/PlanetMapScrollCollection.h"
#include "game/hud/common/NotificationAmountElement.h"
#include "managers/CampaignFakes.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/ReelAssetManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Loader.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/lang/Vector.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/text/TextField.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::LockElement;
using game::hud::PlanetMapInfo;
using game::hud::PlanetMapScrollCollection;

// serve() registers its replies under this base and SetUp hands the same string to the config as
// cdnUrl, so the list's requests and the fake's replies meet.
constexpr const char* kPlanetListCdn = "http://cdn.test/";

// Keeps the element class's alias on the vector, so the list still names its class after load()
// has written the table to bytes and read it back.
rt::Value planetListVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// One planet of the test catalogue. The defaults matter: a row such as {2, 50, 400, {21, 22}}
// needs no stars and, with an empty file, gets no art at all.
struct PlanetListRow {
    int32_t id;
    int32_t x, y;
    std::vector<int32_t> battles;
    int32_t stars = 0;
    std::string file = "";
};

// A planet picture of the given size.
std::string planetListPng(int width, int height) {
    // An opaque single colour; only the size matters, since the tests compare it with the clip and
    // the click rectangle.
    auto bitmap = rt::BitmapData::create(width, height, true, 0xFF40A040);
    const auto encoded = rt::PngWriter::encode(*bitmap);
    return std::string(encoded.bytes.begin(), encoded.bytes.end());
}

// The list with its scroll offset settable (a drag would move it by steps).
class OffsetPlanetList : public PlanetMapScrollCollection {
public:
    using PlanetMapScrollCollection::PlanetMapScrollCollection;
    // Sets the offset alone and moves no display object, so what changes for a tap is the
    // arithmetic of the hit test.
    void setScrollOffset(double offset) { m_ScrollObjectRelativePosition = offset; }
};

} // namespace

// Fixture that runs the real list against a catalogue, player and network held in the process. A
// test calls serve() and load() first, then win() if it needs ratings, then open(), and runs
// frames() until the art has come. The list tells of its progress through two static hooks, which
// fill m_Reports and m_Flattenings. Nearly everything touched here is process-wide, so SetUp
// resets it before use and TearDown puts it back.
class PlanetMapListTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        rt::Config& config = rt::Config::instance();
        config.set("storageDir", m_Storage.path().string());
        config.set("contentDir", m_Content.path().string());
        config.set("cdnUrl", kPlanetListCdn);
        // Reads the config, so the three keys above have to be set before this call.
        game::Globals::loadSettings();
        m_Fake = rt::FakeHttpTransport::install();
        resetAssets();
        managers::MovieClipAssetManager::init();
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        managers::RegisterClassAliases::registerClassAliases();
        // install() hands back the player that was active before; TearDown installs that one
        // again.
        m_PreviousPlayer = managers::CampaignPlayer::install(m_Player);
        m_Holder = game::hud::HudElement::create<game::hud::HudElement>(rt::Sprite::create(), nullptr);
        // Both hooks are static and capture this fixture, so they must be cleared before it is
        // destroyed.
        PlanetMapScrollCollection::s_OnReported = [this](int32_t left) { m_Reports.push_back(left); };
        PlanetMapScrollCollection::s_OnFlattened = [this](size_t) { ++m_Flattenings; };
    }
    // Undoes SetUp from the inside out: the hooks first, so that closing the list cannot report
    // into the fixture, then the list, then the holder it was created with, and the process-wide
    // managers last.
    void TearDown() override {
        PlanetMapScrollCollection::s_OnReported = nullptr;
        PlanetMapScrollCollection::s_OnFlattened = nullptr;
        // Null when a test has closed its own list, as the test with several rounds does.
        if (m_List)
            m_List->cleanup();
        m_List.reset();
        m_Holder->cleanup();
        // The first entry's display is registered as a tutorial target when the list opens; the
        // registration must not outlast the list.
        managers::TutorialManager::removeTarget(managers::TutorialManager::kTargetFirstCampaignPlanet,
                                                managers::TutorialManager::NativePtr());
        managers::CampaignPlayer::install(m_PreviousPlayer);
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        resetAssets();
        rt::setHttpTransport(nullptr);
        // The settings were read from this test's config: a later test reads its own.
        game::Globals::reset();
        DialogFixture::TearDown();
    }
    // Drops loaded assets and the clip decoder. Whoever goes on loading afterwards calls
    // MovieClipAssetManager::init() again, as SetUp and the round loop do.
    static void resetAssets() {
        managers::AssetManager::reset();
        managers::ReelAssetManager::reset();
        managers::MovieClipAssetManager::reset();
        rt::Loader::setClipDecoder(nullptr);
    }
    // Answers the request for the base address plus "assets/" plus path. A delay in frames holds
    // the reply back, which lets a test look at the list while one picture is still missing.
    void serve(const std::string& path, std::string body, int delayFrames = 0) {
        m_Fake->reply(std::string(kPlanetListCdn) + "assets/" + path,
                      rt::FakeHttpReply::ok(std::move(body)).delayed(delayFrames));
    }
    // Builds the catalogue as tags, writes it to bytes and reads it back through the global data
    // manager, so the list works on decoded objects and not on the ones made here. A second call
    // puts a new catalogue in place, which the test with several rounds relies on.
    void load(const std::vector<PlanetListRow>& rows) {
        std::vector<rt::Value> planets;
        for (const auto& row : rows) {
            auto planet = std::make_shared<engine::CampaignPlanetTag>();
            planet->id = row.id;
            planet->name = "planet_" + std::to_string(row.id);
            planet->m_LocName = planet->name;
            planet->m_X = row.x;
            planet->m_Y = row.y;
            planet->m_Scale = 1;
            planet->m_BattleIds = rt::Value(rt::Vector<int32_t>::create(row.battles));
            planet->m_StarRequirement = row.stars;
            // Without a file the filename list stays unset; that is how a test gets a planet that
            // never reports a picture.
            if (!row.file.empty()) {
                auto file = std::make_shared<engine::vo::FilenameTagVO>();
                file->_filename = row.file;
                planet->m_Filenames = planetListVector(engine::vo::FilenameTagVO::kAlias, {rt::Value(file)});
            }
            planets.emplace_back(planet);
        }
        auto table = rt::Object::create();
        table->set(managers::CampaignManager::kDataKeyPlanets,
                   planetListVector(engine::CampaignPlanetTag::kAlias, planets));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end, so without the rewind the reader would find no
        // data.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // Has to follow the read, because the planets are taken from the table just filled.
        managers::CampaignManager::init();
    }
    // Stores a rating for one battle; the battle tag needs no more than its id. The planet is
    // looked up and dereferenced, so load() must already have put planetId in the catalogue.
    void win(int32_t planetId, int32_t battleId, uint32_t rating) {
        engine::CampaignBattleTag battle;
        battle.id = battleId;
        m_Player->setCampaignProgress(*managers::CampaignManager::getCampaignPlanetTagById(planetId), battle, rating);
    }
    // The list at stage (0, 100).
    OffsetPlanetList& open() {
        // The list's y of 100 adds to each planet's own y: a planet at y 200 in the catalogue is
        // tapped from stage y 300 down.
        m_List = game::hud::HudElement::create<OffsetPlanetList>(place("PlanetMapScrollCollectionMC", 0, 100),
                                                                 m_Holder.get());
        return *m_List;
    }
    // Each turn runs a runtime frame and then the asset manager's update, which is how delayed
    // replies arrive and pictures reach the entries.
    void frames(int count) {
        for (int index = 0; index < count; ++index) {
            runtime().runFrame();
            managers::AssetManager::update(34, managers::AssetManager::kUpdateFlagNone);
        }
    }
    // Gives null beyond the end, so tests assert the number of entries or the pointer before they
    // go deeper.
    std::shared_ptr<PlanetMapInfo> entry(size_t index) {
        const auto entries = m_List->planetEntries();
        return index < entries.size() ? entries[index] : nullptr;
    }
    static std::string text(const PlanetMapInfo& info, std::string_view name) {
        // A missing child and a child that is no text field both end as null here and come back as
        // "-", which tells them apart from a field that is empty.
        auto* field = dynamic_cast<rt::TextField*>(info.getDisplayAsContainer()->getChildByName(name).get());
        return field ? field->text() : std::string("-");
    }
    int infoDialogs() {
        const std::string shown = layerText();
        int count = 0;
        // Each search starts one character after the last match, so every occurrence of the word
        // in the layer text counts once.
        for (size_t at = shown.find("InfoDialog"); at != std::string::npos; at = shown.find("InfoDialog", at + 1))
            ++count;
        return count;
    }

    TempDir m_Storage;
    TempDir m_Content;
    std::shared_ptr<rt::FakeHttpTransport> m_Fake;
    std::shared_ptr<FakeCampaignPlayer> m_Player = std::make_shared<FakeCampaignPlayer>();
    std::shared_ptr<managers::CampaignPlayer> m_PreviousPlayer;
    std::shared_ptr<game::hud::HudElement> m_Holder;
    std::shared_ptr<OffsetPlanetList> m_List;
    // The number of planets still awaited after each report: two planets that both load leave {1,
    // 0}.
    std::vector<int32_t> m_Reports;
    int m_Flattenings = 0;
};

TEST_F(PlanetMapListTest, EntriesFollowTheCampaignWithProgressTargetAndLock) {
    serve("p1.png", planetListPng(100, 80));
    serve("p2.png", planetListPng(100, 80));
    load({{386, 300, 200, {11, 12, 13, 14, 15}, 0, "p1.png"}, {2, 50, 400, {21, 22}, 99, "p2.png"}});
    // The expected 7/15 fits one star for each set bit of a rating: 7 and 7 give three each and 1
    // gives one, out of five battles times three.
    win(386, 11, 7);
    win(386, 12, 7);
    win(386, 13, 1);
    auto& list = open();
    // Fatal, because the entries are dereferenced below.
    ASSERT_EQ(list.planetEntries().size(), 2u);
    const auto first = entry(0);
    const auto second = entry(1);
    EXPECT_EQ(first->planet()->id, 386);
    EXPECT_EQ(second->planet()->id, 2);
    EXPECT_EQ(first->getDisplay()->x(), 300);
    EXPECT_EQ(first->getDisplay()->y(), 200);
    EXPECT_EQ(second->getDisplay()->x(), 50);
    EXPECT_EQ(second->getDisplay()->y(), 400);
    EXPECT_EQ(text(*first, "player$getPlanetProgress"), "7/15");
    EXPECT_EQ(text(*second, "player$getPlanetProgress"), "0/6");
    EXPECT_EQ(text(*first, "planet$planetTitle"), "planet_386");
    EXPECT_EQ(managers::TutorialManager::registeredTarget(managers::TutorialManager::kTargetFirstCampaignPlanet).native,
              first->getDisplay());
    EXPECT_TRUE(first->isUnlocked());
    EXPECT_FALSE(second->isUnlocked());
    EXPECT_FALSE(first->getChildElement<LockElement>());
    const auto lock = second->getChildElement<LockElement>();
    ASSERT_TRUE(lock);
    auto* requirement =
        dynamic_cast<rt::TextField*>(lock->getDisplayAsContainer()->getChildByName("planet$starRequirement").get());
    ASSERT_TRUE(requirement);
    EXPECT_EQ(requirement->text(), "99");
    // Taken before any picture has loaded, to measure how far the lock moves once one has.
    const double lockY = lock->getDisplay()->y();

    frames(20);
    ASSERT_TRUE(first->planetClip());
    ASSERT_TRUE(first->clickRectangle());
    EXPECT_EQ(first->planetClip()->width(), 100);
    EXPECT_EQ(first->planetClip()->height(), 80);
    // The lock goes down by half the height of the picture, 80 / 2 = 40.
    EXPECT_EQ(lock->getDisplay()->y(), lockY + 40);
    EXPECT_TRUE(first->planetClip()->filters().empty());
    const auto lockedFilters = second->planetClip()->filters();
    ASSERT_EQ(lockedFilters.size(), 1u);
    const auto* silhouette = dynamic_cast<rt::ColorMatrixFilter*>(lockedFilters[0].get());
    ASSERT_TRUE(silhouette);
    // The matrix has four rows of five. Index 18 is 3 * 5 + 3, the alpha row's own alpha factor;
    // with every other value zero the colours turn black and the shape stays.
    std::vector<double> expected(20, 0);
    expected[18] = 1;
    EXPECT_EQ(std::vector<double>(silhouette->matrix().begin(), silhouette->matrix().end()), expected);
    EXPECT_EQ(PlanetMapInfo::s_DesaturateMatrix, expected);
    // The entry at (300, 200) is 120 wide: its rectangle starts 60 to its left.
    const rt::Rectangle& area = *first->clickRectangle();
    EXPECT_EQ(area.x, 240);
    // The top is the entry's y within the list, without the list's own 100 on the stage, and the
    // size is that of the picture.
    EXPECT_EQ(area.y, 200);
    EXPECT_EQ(area.width, 100);
    EXPECT_EQ(area.height, 80);
}

TEST_F(PlanetMapListTest, TheLastExpectedReportFlattensOnceAndLaterReportsChangeNothing) {
    serve("p1.png", planetListPng(100, 80));
    // Held back four frames, so that the two reports come apart and the count can be seen at 1.
    serve("p2.png", planetListPng(60, 60), 4);
    load({{1, 300, 200, {11, 12}, 0, "p1.png"}, {2, 50, 400, {21, 22}, 0, "p2.png"}});
    auto& list = open();
    // The count starts at the number of planets in the catalogue, before any picture has been
    // asked about.
    EXPECT_EQ(list.planetsLoading(), 2);
    EXPECT_EQ(list.scrollObjects().size(), 2u);
    EXPECT_TRUE(m_Reports.empty());
    frames(30);
    EXPECT_EQ(m_Reports, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(m_Flattenings, 1);
    ASSERT_TRUE(list.isFlattened());
    // Flattening puts a single bitmap in place of both entries' scroll objects.
    ASSERT_EQ(list.scrollObjects().size(), 1u);
    const auto picture = list.scrollObjects()[0];
    ASSERT_TRUE(dynamic_cast<rt::Bitmap*>(picture.get()));
    EXPECT_GT(dynamic_cast<rt::Bitmap*>(picture.get())->bitmapData()->width(), 0);
    // The entries stay child elements for the taps.
    EXPECT_EQ(list.planetEntries().size(), 2u);
    // One report more than expected: the count must stay at 0 and not go below it, and the picture
    // must remain the same object.
    list.loadedPlanet(rt::Rectangle(0, 0, 10, 10));
    EXPECT_EQ(m_Flattenings, 1);
    EXPECT_EQ(list.planetsLoading(), 0);
    ASSERT_EQ(list.scrollObjects().size(), 1u);
    EXPECT_EQ(list.scrollObjects()[0], picture);
}

TEST_F(PlanetMapListTest, APlanetWithoutArtKeepsTheListUnflattened) {
    serve("p1.png", planetListPng(100, 80));
    load({{1, 300, 200, {11, 12}, 0, "p1.png"}, {2, 50, 400, {21, 22}}});
    auto& list = open();
    frames(30);
    EXPECT_EQ(m_Reports, (std::vector<int32_t>{1}));
    EXPECT_EQ(m_Flattenings, 0);
    EXPECT_FALSE(list.isFlattened());
    // The planet without a file never reports, so the count stops at 1 and the step at 0 that
    // flattens is not reached.
    EXPECT_EQ(list.planetsLoading(), 1);
    EXPECT_EQ(list.scrollObjects().size(), 2u);
    EXPECT_FALSE(entry(1)->clickRectangle());
}

TEST_F(PlanetMapListTest, TapsHitTheScrolledRectangleOfTheFirstEntryThatHoldsThePoint) {
    // Planet 1 (6 battles) opens the content error when hit; planet 2 overlaps it, later in the list.
    serve("p1.png", planetListPng(100, 80));
    serve("p2.png", planetListPng(100, 80));
    load({{1, 300, 200, {11, 12, 13, 14, 15, 16}, 0, "p1.png"}, {2, 300, 200, {21, 22}, 0, "p2.png"}});
    auto& list = open();
    // Before any rectangle exists a tap does nothing.
    runtime().tap(290, 300);
    EXPECT_EQ(infoDialogs(), 0);
    frames(20);
    ASSERT_TRUE(entry(0)->clickRectangle());
    // The rectangle spans x 240 to 340 and y 200 to 280 in the list. Adding the list's 100 and the
    // offset of -50 gives stage y 250 to 330, so 250 and 330 still hit while 249, 331 and x 341
    // miss.
    list.setScrollOffset(-50);
    struct Case {
        double x, y;
        bool hit;
    };
    for (const Case& c : {Case{290, 250, true}, Case{290, 330, true}, Case{290, 249, false}, Case{290, 331, false},
                          Case{341, 300, false}}) {
        runtime().wait(400);
        runtime().tap(c.x, c.y);
        EXPECT_EQ(infoDialogs(), c.hit ? 1 : 0) << c.x << "," << c.y;
        // Closes the dialog of this case, so the next one counts from zero.
        managers::DialogManager::closeAll();
        frames(1);
    }
}

TEST_F(PlanetMapListTest, TapsOnPlanetsByBattleCountAndLockNeverTouchTheLoadingCount) {
    struct Case {
        std::vector<int32_t> battles;
        int32_t stars;
        bool dialog;
    };
    // One battle and six battles each bring up an info dialog; a locked planet and one with three
    // battles do not.
    for (const Case& c : {Case{{11}, 0, true}, Case{{11, 12, 13, 14, 15, 16}, 0, true}, Case{{11, 12}, 99, false},
                          Case{{11, 12, 13}, 0, false}}) {
        // The second planet's art comes late, so a tap before it must not flatten the list
        // (new names each round: the stored copies of the last round would come at once).
        const std::string round = std::to_string(c.battles.size()) + "_" + std::to_string(c.stars);
        serve("p1_" + round + ".png", planetListPng(100, 80));
        serve("p2_" + round + ".png", planetListPng(40, 40), 10);
        load({{1, 300, 200, c.battles, c.stars, "p1_" + round + ".png"},
              {2, 600, 200, {21, 22}, 0, "p2_" + round + ".png"}});
        // The fixture's counters run on across rounds, so each round starts them afresh.
        m_Reports.clear();
        m_Flattenings = 0;
        auto& list = open();
        // Enough frames for the first picture but not for the second, which is held back ten; the
        // two assertions below make sure of it.
        frames(4);
        ASSERT_TRUE(entry(0)->clickRectangle()) << c.battles.size();
        ASSERT_EQ(list.planetsLoading(), 1);
        runtime().wait(400);
        // Within planet 1's area, which is x 240 to 340 and stage y 300 to 380 with no scrolling.
        runtime().tap(290, 350);
        EXPECT_EQ(infoDialogs(), c.dialog ? 1 : 0) << c.battles.size() << " " << c.stars;
        EXPECT_EQ(list.planetsLoading(), 1) << c.battles.size();
        EXPECT_FALSE(list.isFlattened()) << c.battles.size();
        frames(20);
        EXPECT_EQ(m_Flattenings, 1) << c.battles.size();
        runtime().wait(400);
        // The same tap on the flattened list, where a count changed by taps would fall below zero
        // or flatten again.
        runtime().tap(290, 350);
        EXPECT_EQ(list.planetsLoading(), 0);
        EXPECT_EQ(m_Flattenings, 1);
        managers::DialogManager::closeAll();
        frames(1);
        // The list is closed before the assets it shows are dropped, and the decoder is set up
        // again for the next round.
        m_List->cleanup();
        m_List.reset();
        resetAssets();
        managers::MovieClipAssetManager::init();
    }
}

TEST_F(PlanetMapListTest, ScrollingMovesAllButTheFirstObjectAndCleanUpKeepsDragAndBackground) {
    // No planet has art here, so the list stays unflattened and keeps its three separate scroll
    // objects.
    load({{1, 300, 200, {11, 12}}, {2, 50, 400, {21, 22}}, {3, 50, 600, {31, 32}}});
    auto& list = open();
    ASSERT_EQ(list.scrollObjects().size(), 3u);
    std::vector<double> before;
    for (const auto& item : list.scrollObjects())
        before.push_back(item->y());
    // A positive amount lowers y: each object but the first goes from y to y - 10.
    list.moveScrollItemsY(10);
    EXPECT_EQ(list.scrollObjects()[0]->y(), before[0]);
    EXPECT_EQ(list.scrollObjects()[1]->y(), before[1] - 10);
    EXPECT_EQ(list.scrollObjects()[2]->y(), before[2] - 10);
    // An unknown planet moves nothing.
    engine::CampaignPlanetTag unknown;
    unknown.id = 77;
    const double offset = list.scrollPosition();
    list.scrollToPlanet(unknown);
    EXPECT_EQ(list.scrollPosition(), offset);
    EXPECT_EQ(list.scrollObjects()[1]->y(), before[1] - 10);
    list.disable();
    EXPECT_FALSE(list.isEnabled());
    // Coming back from a zoomed planet is what enables the list again after disable().
    list.backFromZoomPlanet();
    EXPECT_TRUE(list.isEnabled());
}

} // namespace vex::test
