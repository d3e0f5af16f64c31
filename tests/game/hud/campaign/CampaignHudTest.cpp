// The campaign screen and its mission map over the test art: a small
// campaign catalogue (planet 1 with battles 11-14) read through the global
// data table, the campaign fakes for the player's ratings and fuel, and the
// dialog manager reaching the recording HUD services.
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/loot/LootTag.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/battle/ConfirmationDialogRemoveShield.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "generated/io2/PlayerSaveData.h"
#include "game/hud/campaign/CampaignHud.h"
#include "game/hud/campaign/MissionMap.h"
#include "game/hud/campaign/MissionPlanet.h"
#include "game/hud/campaign/PlanetMapScrollCollection.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "managers/CampaignFakes.h"
#include "managers/assets/UIManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/sound/vo/ChannelObjVO.h"
#include "managers/sound/vo/SoundObjVO.h"
#include "managers/sound/vo/SoundTagVO.h"
#include "rt/audio/RecordingAudioBackend.h"
#include "rt/audio/Sound.h"
#include "rt/amf/ByteArray.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/ReelAssetManager.h"
#include "rt/app/Config.h"
#include "rt/display/Loader.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/net/FakeHttpTransport.h"
#include "support/TempDir.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/Io2Global.h"
#include "engine/records/DDLRegistry.h"
#include "managers/session/SaveDataManager.h"
#include "support/FakeEventPlayer.h"
#include "support/FakePlayerServices.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "reel/mold/PointRecord.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "managers/events/TutorialServices.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::MissionMap;
using game::hud::MissionPlanet;
using game::hud::dialog::CampaignHud;

rt::Value campaignHudTestVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

rt::Value campaignHudTestInts(std::vector<int32_t> values) {
    return rt::Value(rt::Vector<int32_t>::create(std::move(values)));
}

std::string campaignHudLabel(const std::shared_ptr<rt::DisplayObject>& display) {
    auto* clip = dynamic_cast<rt::MovieClip*>(display.get());
    return clip ? clip->currentLabel() : std::string("-");
}

// A fuel tank of the test's size.
class CampaignHudTutorialServices : public managers::TutorialServices {
public:
    double getMaxFuel() override { return m_MaxFuel; }
    void tutorialDialog(const std::shared_ptr<managers::vo::TutorialDialogTag>& tag) override {
        m_Shown.push_back(tag ? tag->m_Id : 0);
    }
    double m_MaxFuel = 10;
    std::vector<int32_t> m_Shown;
};

// Counts what a fuel purchase touches: a paid one sets the fuel, a refused one
// shows the missing star gems.
class CampaignHudStoreServices : public managers::StorePurchaseServices {
public:
    void setFuel(double) override { ++m_Touched; }
    void insufficientFundsStargemsDialog(const std::string&) override { ++m_Touched; }
    int m_Touched = 0;
};

// The fuel cost multiplier of the bundled tuning: planet 1 costs int(3 x 1.5) = 4.
class CampaignHudNeighbours : public engine::WorldDefsNeighbours {
public:
    double tuningValue(std::string_view name) override { return name == "campaignFuelCostMultiplier" ? 1.5 : 1; }
};

} // namespace

class CampaignHudTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        managers::RegisterClassAliases::registerClassAliases();
        CampaignHud::reset();
        m_PreviousPlayer = managers::CampaignPlayer::install(m_Player);
        m_PreviousTutorial = managers::TutorialServices::install(m_Tutorial);
        engine::WorldDefsNeighbours::install(std::make_shared<CampaignHudNeighbours>());
        m_Noticed = 0;
        runtime().stage().addEventListener(std::string(MissionMap::kEventTypeNoBattleSelected),
                                           [this](rt::Event&) { ++m_Noticed; });
    }
    void TearDown() override {
        if (m_Hud)
            m_Hud->close();
        m_Hud.reset();
        CampaignHud::reset();
        managers::CampaignPlayer::install(m_PreviousPlayer);
        managers::TutorialServices::install(m_PreviousTutorial);
        engine::WorldDefsNeighbours::install(nullptr);
        managers::LootManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }

    // Planet 1 (fuel 3) with battles 11-14 at the bundled positions; the
    // battles' rune rewards as given; loot 7, 9, 300 and 1-6.
    void load(std::vector<std::vector<int32_t>> runes = {{}, {}, {}, {}}, size_t positions = 4) {
        auto planet = std::make_shared<engine::CampaignPlanetTag>();
        planet->id = 1;
        planet->name = "planet_verdant";
        planet->m_LocName = "planet_verdant";
        planet->m_BattleIds = campaignHudTestInts({11, 12, 13, 14});
        planet->m_BattleFuelCost = 3;
        const std::vector<rt::Point> at = {{40, 60}, {110, 90}, {170, 60}, {230, 110}};
        std::vector<rt::Value> points;
        for (size_t index = 0; index < positions; ++index)
            points.emplace_back(reel::mold::PointRecord::create(at[index]));
        planet->m_BattleIdPositions = campaignHudTestVector("flash.geom.Point", points);
        std::vector<rt::Value> battles;
        for (int32_t index = 0; index < 4; ++index) {
            auto battle = std::make_shared<engine::CampaignBattleTag>();
            battle->id = 11 + index;
            battle->name = "battle_" + std::to_string(battle->id);
            battle->m_LocName = battle->name;
            if (!runes[static_cast<size_t>(index)].empty())
                battle->m_RuneRewards = campaignHudTestInts(runes[static_cast<size_t>(index)]);
            battles.emplace_back(battle);
        }
        std::vector<rt::Value> loot;
        for (const int32_t id : {1, 2, 3, 4, 5, 6, 7, 9, 300}) {
            auto tag = std::make_shared<engine::LootTag>();
            tag->id = id;
            tag->name = "loot_" + std::to_string(id);
            loot.emplace_back(tag);
        }
        auto table = rt::Object::create();
        table->set(managers::CampaignManager::kDataKeyPlanets,
                   campaignHudTestVector(engine::CampaignPlanetTag::kAlias, {rt::Value(planet)}));
        table->set(managers::CampaignManager::kDataKey,
                   campaignHudTestVector(engine::CampaignBattleTag::kAlias, battles));
        table->set("LootManager.lootTags", campaignHudTestVector(engine::LootTag::kAlias, loot));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::CampaignManager::init();
        managers::LootManager::init();
    }
    static std::shared_ptr<engine::CampaignPlanetTag> planet() {
        return managers::CampaignManager::getCampaignPlanetTagById(1);
    }
    static std::shared_ptr<engine::CampaignBattleTag> battle(int32_t id) {
        return managers::CampaignManager::getBattleTagById(id);
    }
    // Ratings of battles 11-14; a negative one leaves the battle without an entry.
    void rate(const std::vector<int32_t>& ratings) {
        for (size_t index = 0; index < ratings.size(); ++index) {
            if (ratings[index] >= 0)
                m_Player->setCampaignProgress(*planet(), *battle(11 + static_cast<int32_t>(index)),
                                              static_cast<uint32_t>(ratings[index]));
        }
    }
    CampaignHud& open(bool withPlanet, bool firstTimeBossDefeated, int32_t battleId = 0) {
        m_Hud = game::hud::HudCreationManager::campaignHud(withPlanet ? planet() : nullptr,
                                                          battleId ? battle(battleId) : nullptr,
                                                          firstTimeBossDefeated);
        return *m_Hud;
    }
    MissionMap& map() { return *m_Hud->missionMap(); }
    std::shared_ptr<rt::DisplayObject> mapChild(std::string_view name) {
        return map().getDisplayAsContainer()->getChildByName(name);
    }
    std::string stars() {
        std::string text;
        for (int star = 0; star < 3; ++star)
            text += campaignHudLabel(mapChild("star" + std::to_string(star))) == "star" ? "1" : "0";
        return text;
    }
    std::vector<double> visibleRunes() {
        std::vector<double> xs;
        for (int rune = 0; rune < MissionMap::kRuneCount; ++rune) {
            const auto display = mapChild("rune" + std::to_string(rune));
            if (display && display->visible())
                xs.push_back(display->x());
        }
        return xs;
    }
    std::vector<std::string> dialogs() {
        std::vector<std::string> names;
        auto layer = managers::DialogManager::dialogLayer();
        for (int index = 0; index < layer->numChildren(); ++index) {
            if (auto* owner = managers::DialogManager::getDialogByDisplayObject(layer->getChildAt(index).get()))
                names.push_back(owner->dialogClassName());
        }
        return names;
    }

    std::shared_ptr<FakeCampaignPlayer> m_Player = std::make_shared<FakeCampaignPlayer>();
    std::shared_ptr<managers::CampaignPlayer> m_PreviousPlayer;
    std::shared_ptr<CampaignHudTutorialServices> m_Tutorial = std::make_shared<CampaignHudTutorialServices>();
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorial;
    std::shared_ptr<CampaignHud> m_Hud;
    int m_Noticed = 0;
};

// With the flag false a planet opens on its missions; true, or no planet, shows the planet map.
TEST_F(CampaignHudTest, OpensOnThePlanetsMissionsOnlyWithAPlanetAndNoFirstBossDefeat) {
    load();
    struct Case {
        bool planet;
        bool flag;
        bool missions;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        CampaignHud& hud = open(c.planet, c.flag);
        EXPECT_EQ(hud.getMissionMapActive(), c.missions) << c.planet << c.flag;
        EXPECT_EQ(hud.m_DialogFlag, 144u);
        EXPECT_EQ(hud.getDisplay()->name(), "campaignHud");
        EXPECT_EQ(map().missionButtons().size(), c.missions ? 4u : 0u);
        hud.close();
        m_Hud.reset();
    }
}

// The touch area is measured by the first screen, in stage units times the
// global scale; a second screen changes nothing but still drops its marker.
TEST_F(CampaignHudTest, TheFirstScreenMeasuresTheTouchAreaAndEveryScreenRemovesItsMarker) {
    const double scale = game::Globals::s_GlobalScale;
    game::Globals::s_GlobalScale = 2;
    auto holder = rt::Sprite::create();
    holder->setX(10);
    holder->setY(20);
    holder->setScaleX(2);
    holder->setScaleY(2);
    runtime().stage().addChild(holder);
    std::vector<std::shared_ptr<rt::DisplayObjectContainer>> screens;
    for (int index = 0; index < 2; ++index) {
        auto art = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(art::ArtLibrary::create("CampaignHudMC"));
        ASSERT_TRUE(art);
        // The second screen's marker lies elsewhere: it must change nothing.
        art->setX(index * 300);
        holder->addChild(art);
        CampaignHud::setupPveClickRectangle(art.get());
        EXPECT_FALSE(art->getChildByName("pvePlanetsScrollArea")) << index;
        const auto& area = game::campaign::CampaignPlanetsScrollMap::s_PvePlanetClickArea;
        ASSERT_TRUE(area);
        EXPECT_EQ(area->x, 210);
        EXPECT_EQ(area->y, 120);
        EXPECT_EQ(area->width, 400);
        EXPECT_EQ(area->height, 600);
        EXPECT_EQ(CampaignHud::s_PvePlanetStartHeight, 120);
    }
    game::Globals::s_GlobalScale = scale;
}

// Art without the mission map or the marker: no missions, the whole stage, one error line each.
TEST_F(CampaignHudTest, ArtWithoutTheMissionMapOrTheMarkerTurnsTheFeatureOff) {
    auto art = rt::Sprite::create();
    CampaignHud::setupPveClickRectangle(art.get());
    EXPECT_FALSE(game::campaign::CampaignPlanetsScrollMap::s_PvePlanetClickArea);
    EXPECT_TRUE(std::isnan(CampaignHud::s_PvePlanetStartHeight));
    EXPECT_EQ(loggedCount("no pvePlanetsScrollArea"), 1);
}

// The mission selected: the first without stars whatever battle is passed;
// when all have stars the passed one, else the last.
TEST_F(CampaignHudTest, SelectsTheFirstMissionWithoutStarsOrThePassedOneWhenAllHaveStars) {
    struct Case {
        std::vector<int32_t> ratings;
        int32_t passed;
        int32_t selected;
    };
    const std::vector<Case> cases = {
        {{7, 3, 0, -1}, 0, 13}, {{7, 3, 0, -1}, 12, 13}, {{7, 3, 1, 5}, 0, 14},
        {{7, 3, 1, 5}, 12, 12}, {{}, 0, 11},           {{}, 13, 11},
    };
    for (const Case& c : cases) {
        m_Player = std::make_shared<FakeCampaignPlayer>();
        managers::CampaignPlayer::install(m_Player);
        load();
        rate(c.ratings);
        open(true, false, c.passed);
        EXPECT_EQ(map().selectedMissionId(), c.selected) << c.passed;
        ASSERT_TRUE(map().selectedMission());
        EXPECT_EQ(map().selectedMission()->battleId(), c.selected);
        m_Hud->close();
        m_Hud.reset();
    }
}

// A rating's bits are the stars on the map and the buttons; -1 shows none.
TEST_F(CampaignHudTest, StarsFollowTheRatingBitsAndNoRecordShowsNone) {
    load();
    rate({5, 5, 5, 5});
    open(true, false, 12);
    EXPECT_EQ(stars(), "101");
    const auto buttons = map().missionButtons();
    ASSERT_EQ(buttons.size(), 4u);
    auto* button = buttons[0]->getDisplayAsContainer();
    EXPECT_EQ(campaignHudLabel(button->getChildByName("star0")), "star");
    EXPECT_EQ(campaignHudLabel(button->getChildByName("star1")), "none");
    EXPECT_EQ(campaignHudLabel(button->getChildByName("star2")), "star");
    m_Hud->close();
    m_Player = std::make_shared<FakeCampaignPlayer>();
    managers::CampaignPlayer::install(m_Player);
    open(true, false);
    EXPECT_EQ(stars(), "000");
    for (const auto& each : map().missionButtons())
        for (const char* star : {"star0", "star1", "star2"})
            EXPECT_EQ(campaignHudLabel(each->getDisplayAsContainer()->getChildByName(star)), "none");
}

// Runes sit 69 apart, centred under "elementsText" (x 100, 200 wide); a rune listed twice shows once.
TEST_F(CampaignHudTest, RunesAreDistinctCentredUnderTheCaptionAndAtMostSix) {
    struct Case {
        std::vector<int32_t> runes;
        std::vector<double> xs;
    };
    const std::vector<Case> cases = {
        {{7, 9, 7}, {131.5, 200.5}},
        {{7, 9, 300}, {97, 166, 235}},
        {{1, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        load({c.runes, {}, {}, {}});
        open(true, false);
        const auto xs = visibleRunes();
        ASSERT_EQ(xs.size(), c.xs.size());
        if (c.xs.size() < 6) {
            for (size_t index = 0; index < xs.size(); ++index)
                EXPECT_DOUBLE_EQ(xs[index], c.xs[index]);
        }
        m_Hud->close();
        m_Hud.reset();
    }
}

// A planet listing more battles than positions gives the extra battle no button and one error line.
TEST_F(CampaignHudTest, ABattleWithoutAPositionGetsNoButton) {
    load({{}, {}, {}, {}}, 3);
    open(true, false);
    EXPECT_EQ(map().missionButtons().size(), 3u);
    EXPECT_EQ(loggedCount("has no position for battle 14"), 1);
}

// Fuel short: the fuel dialog; its answer 5 or 6 opens the pre-battle
// dialog without buying again (the dialog bought it); 0 does nothing.
TEST_F(CampaignHudTest, BackFromTheFuelDialogOpensThePreBattleDialogWithoutASecondPurchase) {
    // The fuel dialog's buttons are the bundled art's.
    art::ArtLibrary::reset();
    loadFixture("bundled");
    load();
    rate({0, -1, -1, -1});
    m_Player->m_Fuel = 1;
    // Star gems enough for any offer, so the dialog's check passes.
    struct GemHolder : vex::test::FakeEventPlayer {
        int32_t getCurrencyByCostType(uint32_t type) const override { return type == 2 ? 1000 : 0; }
    };
    const auto previousPlayer = managers::EventPlayer::install(std::make_shared<GemHolder>());
    for (const int32_t answer : {0, 5, 6}) {
        game::hud::ButtonElement::resetClickLock();
        open(true, false);
        const auto start = map().startBattleButton();
        ASSERT_TRUE(start);
        EXPECT_EQ(start->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        auto names = dialogs();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), "PurchaseFuelFromBattleDialog");
        auto* fuel = managers::DialogManager::getDialogByType<game::hud::dialog::PurchaseFuelFromBattleDialog>();
        ASSERT_TRUE(fuel);
        EXPECT_EQ(fuel->planetTag(), planet());
        // The dialog only checks here, so every touch of the store below would be the map's.
        fuel->m_BuyFuel = false;
        const auto store = std::make_shared<CampaignHudStoreServices>();
        const auto previousStore = managers::StorePurchaseServices::install(store);
        const int before = static_cast<int>(services().m_Calls.size());
        game::hud::HudManager::update();
        game::hud::ButtonElement::resetClickLock();
        const auto& button = answer == 5   ? fuel->refillForBattleButton()
                             : answer == 6 ? fuel->refillAllButton()
                                           : fuel->declineButton();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed) << answer;
        names = dialogs();
        EXPECT_EQ(!names.empty() && names.back() == "PvePreBattleDialog", answer != 0) << answer;
        for (size_t index = static_cast<size_t>(before); index < services().m_Calls.size(); ++index)
            EXPECT_EQ(services().m_Calls[index].find("buyFuelRefill"), std::string::npos) << answer;
        // No second purchase, paid or refused.
        EXPECT_EQ(store->m_Touched, 0) << answer;
        managers::StorePurchaseServices::install(previousStore);
        managers::DialogManager::reset();
        m_Hud.reset();
    }
    managers::EventPlayer::install(previousPlayer);
}

// Leaving empties the buttons, the clip and "planetParent" and sends
// "NoBattleSelected" once; clean-up sends none.
TEST_F(CampaignHudTest, LeavingEmptiesThePlanetAndAnnouncesItOnceCleanUpDoesNot) {
    load();
    open(true, false);
    ASSERT_TRUE(map().leavePlanetButton());
    map().leavePlanetButton()->pressAsPlayer();
    EXPECT_FALSE(m_Hud->getMissionMapActive());
    EXPECT_TRUE(map().missionButtons().empty());
    auto* parent = dynamic_cast<rt::DisplayObjectContainer*>(mapChild("planetParent").get());
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_EQ(m_Noticed, 1);
    m_Hud->showZoomedPlanet(planet(), nullptr);
    // Showing it again while shown leaves it first, quietly.
    m_Hud->showZoomedPlanet(planet(), nullptr);
    EXPECT_EQ(map().missionButtons().size(), 4u);
    m_Hud->close();
    m_Hud.reset();
    EXPECT_EQ(m_Noticed, 1);
}

// A locked mission is desaturated and has no click function.
TEST_F(CampaignHudTest, ALockedMissionIsDesaturatedAndDoesNotSelect) {
    load();
    rate({0});
    open(true, false);
    const auto buttons = map().missionButtons();
    ASSERT_EQ(buttons.size(), 4u);
    const auto& locked = buttons[3];
    const auto filters = locked->getDisplay()->filters();
    ASSERT_EQ(filters.size(), 1u);
    const auto matrix = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(filters[0]);
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->matrix(), game::hud::ButtonElement::s_DesaturateFilter()->matrix());
    locked->battleButton()->pressAsPlayer();
    EXPECT_EQ(map().selectedMissionId(), 11);
}

// Enough fuel opens the pre-battle dialog at once; a planet dearer than the
// tank disables the start button.
TEST_F(CampaignHudTest, StartOpensThePreBattleDialogWithEnoughFuelAndIsOffForAnOversizedPlanet) {
    load();
    m_Player->m_Fuel = 4;
    open(true, false);
    ASSERT_TRUE(map().startBattleButton());
    EXPECT_EQ(map().startBattleButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    auto names = dialogs();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "PvePreBattleDialog");
    managers::DialogManager::reset();
    m_Hud.reset();
    EXPECT_EQ(planet()->getBattleFuelCost(), 4);
    m_Tutorial->m_MaxFuel = 3;
    open(true, false);
    EXPECT_FALSE(map().startBattleButton()->m_ButtonEnabled);
}

// The party button's dialog: party 0, pets optional, closing the campaign
// on a bad party; its close listener takes itself off the dialog and its
// display, so nothing of the screen stays on a closed party dialog.
TEST_F(CampaignHudTest, ThePartyDialogsCloseListenerLeavesNothingBehind) {
    load();
    open(false, false);
    m_Hud->startMapWithPartySelect();
    std::shared_ptr<game::hud::dialog::SpaceshipDialog> party;
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        if (auto editor = std::dynamic_pointer_cast<game::hud::dialog::SpaceshipDialog>(dialog))
            party = editor;
    }
    ASSERT_TRUE(party);
    EXPECT_EQ(party->whichParty(), 0);
    EXPECT_TRUE(party->allowNoPets());
    EXPECT_TRUE(party->closeCampaignOnBadParty());
    const std::string close(game::hud::dialog::Dialog::kEventTypeClose);
    EXPECT_TRUE(party->hasEventListener(close));
    party->close();
    EXPECT_FALSE(party->getDisplay()->hasEventListener(close));
    // A clean-up that finds a listener left on the element names it.
    EXPECT_EQ(loggedCount("did not clean up a listener"), 0);

    // A screen closed first takes its listener off the party dialog still open.
    m_Hud->startMapWithPartySelect();
    std::shared_ptr<game::hud::dialog::SpaceshipDialog> again;
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        if (auto editor = std::dynamic_pointer_cast<game::hud::dialog::SpaceshipDialog>(dialog))
            again = editor;
    }
    ASSERT_TRUE(again);
    m_Hud->close();
    m_Hud.reset();
    EXPECT_FALSE(again->getDisplay()->hasEventListener(close));
    again->close();
    EXPECT_EQ(loggedCount("did not clean up a listener"), 0);
}

// The back key with the missions shown goes back to the planet map (the
// planet left, announced once); the screen stays.
TEST_F(CampaignHudTest, TheBackKeyLeavesTheMissionsFirst) {
    load();
    open(true, false);
    ASSERT_TRUE(m_Hud->getMissionMapActive());
    m_Hud->onAndroidBackButton();
    EXPECT_FALSE(m_Hud->getMissionMapActive());
    EXPECT_TRUE(map().missionButtons().empty());
    EXPECT_EQ(m_Noticed, 1);
    EXPECT_FALSE(m_Hud->isClosed());
}

// Without the player-against-player feature the attack button is hidden and
// disabled and the lock text and its background show.
TEST_F(CampaignHudTest, ALockedAttackShowsItsLockText) {
    load();
    open(false, false);
    game::hud::HudManager::update();
    const auto attack = m_Hud->pvpAttackButton();
    ASSERT_TRUE(attack);
    EXPECT_FALSE(attack->getDisplay()->visible());
    EXPECT_FALSE(attack->m_ButtonEnabled);
    auto* art = m_Hud->getDisplayAsContainer();
    EXPECT_TRUE(art->getChildByName("unlockText")->visible());
    EXPECT_TRUE(art->getChildByName("unlockBg")->visible());
    EXPECT_TRUE(m_Hud->createPartyButton());
    EXPECT_TRUE(m_Hud->battleLogButton());
    EXPECT_TRUE(m_Hud->cancelButton());
}

// A planet dearer than the tank shows the ship-upgrade lesson (381, save
// index 25) at its first opening only.
TEST_F(CampaignHudTest, TheShipUpgradeLessonShowsOnceForAnOversizedPlanet) {
    load();
    auto lesson = std::make_shared<managers::vo::TutorialDialogTag>();
    lesson->m_Id = MissionMap::kDialogShipUpgradeNeeded;
    lesson->m_SaveIndex = 25;
    managers::GlobalDataManager::setData(managers::TutorialManager::kDataKeyDialogTags,
                                         campaignHudTestVector(managers::vo::TutorialDialogTag::kAlias,
                                                               {rt::Value(lesson)}));
    managers::TutorialManager::loadLocal();
    m_Tutorial->m_MaxFuel = 3;
    for (int opening = 0; opening < 3; ++opening) {
        open(true, false);
        EXPECT_FALSE(map().startBattleButton()->m_ButtonEnabled) << opening;
        m_Hud->close();
        m_Hud.reset();
        managers::DialogManager::reset();
    }
    EXPECT_EQ(m_Tutorial->m_Shown, std::vector<int32_t>{MissionMap::kDialogShipUpgradeNeeded});
    EXPECT_EQ(m_Tutorial->getTutorialDialogs(), 1u << 25);
    managers::TutorialManager::reset();
}

// The start button is the tutorial's "first campaign start battle" while the
// missions show, and no longer once the planet is left.
TEST_F(CampaignHudTest, TheStartButtonIsTheTutorialsTargetWhileTheMissionsShow) {
    load();
    open(true, false);
    ASSERT_TRUE(map().startBattleButton());
    const auto target = managers::TutorialManager::registeredTarget(MissionMap::kStartBattleTarget);
    EXPECT_EQ(target.native, map().startBattleButton()->getDisplay());
    map().leavePlanetButton()->pressAsPlayer();
    EXPECT_FALSE(managers::TutorialManager::hasRegisteredTarget(MissionMap::kStartBattleTarget));
}

TEST_F(CampaignHudTest, NothingSelectedFromAPlanetLetsThePlanetListDragAgain) {
    load();
    CampaignHud& hud = open(false, false);
    // Art without a planet list: nothing to call.
    hud.nothingSelectedFromPlanet();
    auto list = game::hud::HudElement::create<game::hud::PlanetMapScrollCollection>(
        place("PlanetMapScrollCollectionMC"), &hud);
    hud.addChildElement(list);
    list->disable();
    ASSERT_FALSE(list->isEnabled());
    hud.nothingSelectedFromPlanet();
    EXPECT_TRUE(list->isEnabled());
}

// The attack with a name of two characters: with a shield the question of
// breaking it (the English texts), whose "no" gives the map back and "yes"
// opens the player-against-player screen; without a shield that screen at once.
class CampaignHudAttackTest : public CampaignHudTest {
protected:
    void SetUp() override {
        CampaignHudTest::SetUp();
        m_PlayerServices->m_PvpUnlockLevel = 0;
        m_PreviousPlayerServices = game::PlayerServices::install(m_PlayerServices);
        m_PreviousView = managers::CampaignView::install(m_View);
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_MainPlayer = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_MainPlayer);
        m_MainPlayer->m_PlayerDataLoaded = true;
        m_PreviousName = game::Globals::playerName;
        game::Globals::playerName = "Zo";
    }
    void TearDown() override {
        if (m_Hud)
            m_Hud->close();
        m_Hud.reset();
        managers::CampaignManager::initHideMap();
        game::Globals::playerName = m_PreviousName;
        m_MainPlayer.reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        managers::CampaignView::install(m_PreviousView);
        game::PlayerServices::install(m_PreviousPlayerServices);
        managers::LocalizationManager::reset();
        CampaignHudTest::TearDown();
    }
    game::hud::dialog::ConfirmationDialogRemoveShield* shieldQuestion() {
        for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
            if (auto* question = dynamic_cast<game::hud::dialog::ConfirmationDialogRemoveShield*>(dialog.get()))
                return question;
        }
        return nullptr;
    }
    int viewCalls(const std::string& call) const {
        return static_cast<int>(std::count(m_View->m_Calls.begin(), m_View->m_Calls.end(), call));
    }

    std::shared_ptr<FakePlayerServices> m_PlayerServices = std::make_shared<FakePlayerServices>();
    std::shared_ptr<game::PlayerServices> m_PreviousPlayerServices;
    std::shared_ptr<FakeCampaignView> m_View = std::make_shared<FakeCampaignView>();
    std::shared_ptr<managers::CampaignView> m_PreviousView;
    game::Player::PlayerPtr m_MainPlayer;
    std::string m_PreviousName;
};

TEST_F(CampaignHudAttackTest, AShieldIsQuestionedFirstAndNoShieldStartsAtOnce) {
    struct Case {
        const char* name;
        bool shield;
        int32_t answer;
        bool asked;
        int screens;
        // The map is enabled as the screen becomes active, again as the
        // question closes, and once more by a "no".
        int mapEnables;
    };
    // The question's two texts in English, beside the campaign.
    const Case cases[] = {
        {"shield, no", true, 0, true, 0, 3},
        {"shield, yes", true, 1, true, 1, 2},
        {"no shield", false, -1, false, 1, 1},
    };
    load();
    auto texts = rt::Dictionary::create();
    for (const auto& [tag, english] : std::vector<std::pair<std::string, std::string>>{
             {"start_pvp_break_shield_title", "Break your shield?"},
             {"start_pvp_break_shield_info", "Attacking ends your shield."}}) {
        auto entry = rt::Array::create();
        entry->push(rt::Value(english));
        for (int language = 1; language < 7; ++language)
            entry->push(rt::Value(""));
        texts->set(managers::LocalizationManager::getCleanArrayKey(tag), rt::Value(entry));
    }
    managers::GlobalDataManager::setData(managers::LocalizationManager::kDataKeyMessages, rt::Value(texts));
    managers::GlobalDataManager::setData(managers::LocalizationManager::kDataKeyDialogs,
                                         rt::Value(rt::Dictionary::create()));
    managers::LocalizationManager::init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        managers::DialogManager::reset();
        managers::CampaignManager::initHideMap();
        // The map's state as showing it leaves it: a screen and its planets.
        managers::CampaignManager::showMap(planet(), nullptr, false, false);
        m_View->m_Calls.clear();
        if (m_MainPlayer->hasShield() != c.shield) {
            if (c.shield)
                m_MainPlayer->addShieldTime(3600);
            else
                m_MainPlayer->m_PlayerSaveData->setShieldEndTime(0);
        }
        ASSERT_EQ(m_MainPlayer->hasShield(), c.shield);
        open(false, false);
        runtime().runFrames(8);
        const auto attack = m_Hud->pvpAttackButton();
        ASSERT_TRUE(attack);
        ASSERT_EQ(attack->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        auto* question = shieldQuestion();
        EXPECT_EQ(question != nullptr, c.asked);
        if (question) {
            EXPECT_EQ(question->infoTitle(), "Break your shield?");
            EXPECT_EQ(question->infoText(), "Attacking ends your shield.");
            EXPECT_EQ(viewCalls("pvpPreBattleDialog"), 0);
            runtime().runFrames(2);
            // The attack press holds the shared press lock.
            game::hud::ButtonElement::resetClickLock();
            const auto& button = c.answer == 1 ? question->acceptButton() : question->declineButton();
            ASSERT_TRUE(button);
            EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        }
        EXPECT_EQ(viewCalls("pvpPreBattleDialog"), c.screens);
        EXPECT_EQ(viewCalls("enablePlanets map"), c.mapEnables);
        m_Hud->close();
        m_Hud.reset();
    }
}

// The zoomed planet's picture from a fake delivery network, four frames late.
class CampaignHudClipTest : public CampaignHudTest {
protected:
    static constexpr const char* kCdn = "http://cdn.test/";
    static constexpr const char* kFile = "planets/verdant.png";
    void SetUp() override {
        CampaignHudTest::SetUp();
        rt::Config& config = rt::Config::instance();
        config.set("storageDir", m_Storage.path().string());
        config.set("contentDir", m_Content.path().string());
        config.set("cdnUrl", kCdn);
        game::Globals::loadSettings();
        m_Fake = rt::FakeHttpTransport::install();
        resetAssets();
        managers::MovieClipAssetManager::init();
        auto picture = rt::BitmapData::create(90, 70, true, 0xFF40A040);
        const auto encoded = rt::PngWriter::encode(*picture);
        m_Fake->reply(std::string(kCdn) + "assets/" + kFile,
                      rt::FakeHttpReply::ok(std::string(encoded.bytes.begin(), encoded.bytes.end())).delayed(4));
        load();
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = kFile;
        planet()->m_Filenames = campaignHudTestVector(engine::vo::FilenameTagVO::kAlias, {rt::Value(file)});
    }
    void TearDown() override {
        if (m_Hud)
            m_Hud->close();
        m_Hud.reset();
        resetAssets();
        rt::setHttpTransport(nullptr);
        // The settings were read from this test's config: a later test reads its own.
        game::Globals::reset();
        CampaignHudTest::TearDown();
    }
    static void resetAssets() {
        managers::AssetManager::reset();
        managers::ReelAssetManager::reset();
        managers::MovieClipAssetManager::reset();
        rt::Loader::setClipDecoder(nullptr);
    }
    void frames(int count) {
        for (int index = 0; index < count; ++index) {
            runtime().runFrame();
            managers::AssetManager::update(34, managers::AssetManager::kUpdateFlagNone);
        }
    }
    // What the planet's holder in "planetParent" shows: its children, or -1 without a holder.
    int planetShown() {
        auto* parent = dynamic_cast<rt::DisplayObjectContainer*>(mapChild("planetParent").get());
        if (!parent || parent->numChildren() == 0)
            return -1;
        auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(parent->getChildAt(0).get());
        return holder ? holder->numChildren() : -1;
    }
    static int32_t references() { return managers::MovieClipAssetManager::refCount(kFile); }

    TempDir m_Storage;
    TempDir m_Content;
    std::shared_ptr<rt::FakeHttpTransport> m_Fake;
};

// A planet that stays shows its picture once it arrives; one left before
// lets it go: nothing shown and nothing held.
TEST_F(CampaignHudClipTest, APictureShowsOnThePlanetThatStays) {
    open(true, false);
    EXPECT_EQ(planetShown(), 0);
    frames(10);
    EXPECT_EQ(planetShown(), 1);
    EXPECT_EQ(references(), 1);
}

TEST_F(CampaignHudClipTest, APictureArrivingAfterThePlanetWasLeftIsNotShown) {
    open(true, false);
    ASSERT_TRUE(m_Hud->getMissionMapActive());
    EXPECT_EQ(planetShown(), 0);
    ASSERT_TRUE(map().leavePlanetButton());
    runtime().runFrames(8);
    ASSERT_EQ(map().leavePlanetButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_FALSE(m_Hud->getMissionMapActive());
    frames(10);
    EXPECT_EQ(planetShown(), -1);
    EXPECT_EQ(references(), 0);

}

// A picture arriving after the screen's clean-up is not shown and not held.
TEST_F(CampaignHudClipTest, APictureArrivingAfterCleanUpIsLetGo) {
    open(true, false);
    m_Hud->close();
    m_Hud.reset();
    frames(10);
    EXPECT_EQ(references(), 0);
}

// The screen's music as a loaded, playing sound over a recording audio
// backend, and every sound request heard.
class CampaignHudSoundTest : public CampaignHudTest {
protected:
    void SetUp() override {
        CampaignHudTest::SetUp();
        using managers::SoundManager;
        SoundManager::reset();
        SoundManager::registerClassAliases();
        m_PreviousBackend = rt::AudioBackend::install(m_Backend);
        load();
        auto tag = std::make_shared<managers::vo::SoundTagVO>();
        tag->m_Id = 1;
        tag->m_Type = managers::vo::SoundTagVO::kAudioTypeMusic;
        tag->m_Name = std::string(CampaignHud::kMusic);
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = "sounds/battle_selection.mp3";
        tag->m_Filenames = campaignHudTestVector(engine::vo::FilenameTagVO::kAlias, {rt::Value(file)}).asObject();
        auto record = std::make_shared<managers::vo::SoundObjVO>();
        record->m_SoundTagVO = tag;
        managers::GlobalDataManager::setData(SoundManager::kDataKeySoundArray,
                                             campaignHudTestVector(managers::vo::SoundObjVO::kAlias, {rt::Value(record)}));
        for (const char* key : {SoundManager::kDataKeyCategories, SoundManager::kDataKeyBanks})
            managers::GlobalDataManager::setData(key, campaignHudTestVector("Object", {}));
        managers::GlobalDataManager::setData(SoundManager::kDataKeyChannelArray,
                                             campaignHudTestVector(managers::vo::ChannelObjVO::kAlias, {}));
        SoundManager::init();
        for (const auto& sound : SoundManager::soundArray()) {
            sound->sounds = rt::VectorObject::create(rt::Sound::kAlias);
            sound->sounds->push(rt::Value(rt::Sound::create()));
            sound->sound = sound->sounds->items().front().as<rt::Sound>();
            SoundManager::onSoundLoadComplete(rt::ByteArray::create({0xFF, 0xFB, 1, 2}), sound->sound, "file");
        }
        SoundManager::setSound(false);
        SoundManager::setMusic(false);
        SoundManager::setPlayObserver([this](const std::string& sound) { m_Heard.push_back(sound); });
    }
    void TearDown() override {
        if (m_Hud)
            m_Hud->close();
        m_Hud.reset();
        managers::SoundManager::reset();
        rt::AudioBackend::install(m_PreviousBackend);
        CampaignHudTest::TearDown();
    }
    static bool musicPlays() {
        for (const auto& channel : managers::SoundManager::channelArray()) {
            if (channel->soundObj && channel->soundObj->m_SoundTagVO &&
                channel->soundObj->m_SoundTagVO->m_Name == CampaignHud::kMusic)
                return true;
        }
        return false;
    }

    std::shared_ptr<rt::RecordingAudioBackend> m_Backend = rt::RecordingAudioBackend::create();
    std::shared_ptr<rt::AudioBackend> m_PreviousBackend;
    std::vector<std::string> m_Heard;
};

// The screen plays "battle_selection" as its music; back stops it with the
// default button sound.
TEST_F(CampaignHudSoundTest, BackStopsTheScreensMusicWithTheDefaultButtonSound) {
    open(false, false);
    EXPECT_TRUE(musicPlays());
    ASSERT_TRUE(m_Hud->cancelButton());
    runtime().runFrames(8);
    m_Heard.clear();
    ASSERT_EQ(m_Hud->cancelButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_FALSE(musicPlays());
    const std::string buttonSound = "#" + std::to_string(managers::UIManager::getDefaultButtonSound());
    // Asked by the screen and by the button's own release; the manager's guard
    // against repeats within 200 ms plays it once.
    EXPECT_GE(std::count(m_Heard.begin(), m_Heard.end(), buttonSound), 1) << m_Heard.size();
}

} // namespace vex::test
