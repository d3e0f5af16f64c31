// The campaign battle button over the test art: planet 1 (fuel 3, times the
// bundled multiplier 1.5: 4) with battles 11, 12 and 464, the main player's
// fuel, the campaign fakes for the ratings and the recording HUD services
// standing in for the game.
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/battle/BattleSelectDialog.h"
#include "game/hud/campaign/BattleInfo.h"
#include "game/hud/dialog/InfoDialog.h"
#include "managers/CampaignFakes.h"
#include "game/player/Player.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/geom/Point.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::BattleInfo;

// A fuel tank of the test's size.
class BattleInfoTutorialServices : public managers::TutorialServices {
public:
    // The same amount SetUp gives the player, so every test begins with fuel equal to the maximum
    // reported here.
    double getMaxFuel() override { return 10; }
};

class BattleInfoNeighbours : public engine::WorldDefsNeighbours {
public:
    // Only the fuel multiplier differs from 1. The planet's cost is cut to a whole number: 3 x 1.5
    // = 4.5, paid as 4.
    double tuningValue(std::string_view name) override { return name == "campaignFuelCostMultiplier" ? 1.5 : 1; }
};

// Wraps the items in a typed vector. The alias is the element type it carries through the write
// and read in load(), so it has to be an alias registered beforehand.
rt::Value battleInfoVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

} // namespace

// Puts one planet, one main player and the replaced services in place for each test, and takes
// them down again. Much of this state is global to the process (managers, definitions, installed
// services), so whatever SetUp installs or fills has to be undone in TearDown, or the next test
// would see it.
class BattleInfoTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        // Has to come before load(), which writes and reads tags by their class aliases.
        managers::RegisterClassAliases::registerClassAliases();
        engine::WorldDefsNeighbours::install(std::make_shared<BattleInfoNeighbours>());
        // install() hands back the service that was there before; it is kept so that TearDown can
        // put it back.
        m_PreviousCampaignPlayer = managers::CampaignPlayer::install(m_Ratings);
        m_PreviousTutorial = managers::TutorialServices::install(std::make_shared<BattleInfoTutorialServices>());
        load();
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_Player);
        // The options above turn the blob loading off, so the player is marked as loaded by hand.
        m_Player->m_PlayerDataLoaded = true;
        // Comes last because it writes into the save data of the player created above.
        setFuel(10);
    }
    void TearDown() override {
        // The buttons go first, while the player and the replaced services they work with are
        // still in place. A test may have cleaned up its button already, so cleanup() has to bear
        // a second call.
        for (const auto& button : m_Buttons)
            button->cleanup();
        m_Buttons.clear();
        m_Player.reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        engine::DDLRegistry::reset();
        managers::CampaignPlayer::install(m_PreviousCampaignPlayer);
        managers::TutorialServices::install(m_PreviousTutorial);
        // Unlike the two services above, the previous neighbours were not kept, so this clears
        // them instead of restoring them.
        engine::WorldDefsNeighbours::install(nullptr);
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }
    // Builds the data table, writes it to bytes and reads it back as the game's global data. The
    // managers therefore hold decoded tags, not the objects made here, which is why the tests
    // fetch planet and battles by id from CampaignManager.
    static void load() {
        auto planet = std::make_shared<engine::CampaignPlanetTag>();
        planet->id = 1;
        planet->name = "planet_verdant";
        planet->m_LocName = planet->name;
        // The order counts: the battle list test expects entries 0, 1 and 2 to be 11, 12 and 464.
        // The loop below must create a tag for each id named here.
        planet->m_BattleIds = rt::Value(rt::Vector<int32_t>::create({11, 12, 464}));
        planet->m_BattleFuelCost = 3;
        std::vector<rt::Value> battles;
        for (const int32_t id : {11, 12, 464}) {
            auto battle = std::make_shared<engine::CampaignBattleTag>();
            battle->id = id;
            battle->name = "battle_" + std::to_string(id);
            battle->m_LocName = battle->name;
            battles.emplace_back(battle);
        }
        auto table = rt::Object::create();
        table->set(managers::CampaignManager::kDataKeyPlanets,
                   battleInfoVector(engine::CampaignPlanetTag::kAlias, {rt::Value(planet)}));
        table->set(managers::CampaignManager::kDataKey, battleInfoVector(engine::CampaignBattleTag::kAlias, battles));
        // A fuel tank of 30.
        auto macros = rt::Array::create();
        int32_t macroId = 1;
        for (const auto& [name, value] : std::vector<std::pair<std::string, double>>{
                 {"gameVarCapFuel", 30}, {"challengePowerRarityMultiplierBase", 1}}) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = macroId++;
            tag->name = name;
            // A macro's values are an array of rows, each a vector of numbers, so the single value
            // 30 is stored as one row holding one number.
            auto rows = rt::Array::create();
            rows->push(rt::Value(rt::Vector<double>::create({value})));
            tag->valArr = rt::Value(rows);
            macros->push(rt::Value(tag));
        }
        table->set(game::Macro::kDataKey, rt::Value(macros));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the rewind the read would
        // start behind the table.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The managers are initialised only after the table has been read, since their data comes
        // from it.
        managers::CampaignManager::init();
        game::Macro::init();
    }
    // The button of a battle (0: none bound) at (100, 100), converted and drawn.
    BattleInfo& button(int32_t battleId) {
        // The number of buttons made so far keeps the names apart: the first is "battle0", the
        // next "battle1". The name is also the scope of the bindings, so two buttons alive at once
        // do not share a planet or battle.
        auto display = place("BattleInfoMC", 100, 100, "battle" + std::to_string(m_Buttons.size()));
        const std::string scope = display->name();
        // The bindings are made before the element, so that they are there when it is converted
        // and first drawn.
        game::hud::HudVariableManager::addToHash(scope + ".planet",
                                                 rt::Value(managers::CampaignManager::getCampaignPlanetTagById(1)));
        if (battleId)
            game::hud::HudVariableManager::addToHash(
                scope + ".battleTag", rt::Value(managers::CampaignManager::getBattleTagById(battleId)));
        auto made = game::hud::HudElement::create<BattleInfo>(display, nullptr);
        // Shares ownership of the element, so the returned reference stays good until m_Buttons is
        // cleared.
        m_Buttons.push_back(made);
        // All buttons of a test count into the same m_Started.
        made->addEventListener(BattleInfo::kBattleInitiated, [this](rt::Event&) { ++m_Started; });
        runtime().runFrame();
        return *made;
    }
    // A player's tap at the button through the input manager, some frames
    // after the last (the buttons share a lock against presses 210 ms apart;
    // a frame moves the clock by 33 ms); a button without its click function
    // is not pressed at all.
    static constexpr int kFramesPastTheClickLock = 8;
    // Waits 8 x 33 = 264 ms, more than the 210 ms of the lock, so a second tap is never swallowed
    // by it. Pressed says only that the press reached the button, not that a battle began: with
    // too little fuel the answer is Pressed as well.
    BattleInfo::PlayerPress tap(BattleInfo& info) {
        runtime().runFrames(kFramesPastTheClickLock);
        return info.pressAsPlayer();
    }
    int32_t fuel() const { return m_Player->getFuelInt(); }
    void setFuel(double fuel) {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_Player->m_PlayerSaveData);
        m_Player->m_PlayerSaveData->setFuel(fuel);
        m_Player->m_PlayerSaveData->setFuelSts(static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    }
    int starts() const {
        const auto& calls = services().m_Calls;
        // rfind with position 0 matches only at the start of the text, so this is a prefix test:
        // "startBattleWithBattleTag 1 11" counts whatever ids follow. The calls add up over all
        // buttons until a test clears m_Calls.
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("startBattleWithBattleTag", 0) == 0;
        }));
    }
    // runtime() is not const, while starts() is. The cast is valid because the fixture object
    // itself is not const.
    FakeHudServices& services() const { return const_cast<BattleInfoTest*>(this)->runtime().hudServices(); }

    // No test here fills these ratings; the battle list test records its progress on m_Player
    // instead.
    std::shared_ptr<FakeCampaignPlayer> m_Ratings = std::make_shared<FakeCampaignPlayer>();
    std::shared_ptr<managers::CampaignPlayer> m_PreviousCampaignPlayer;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorial;
    game::Player::PlayerPtr m_Player;
    std::vector<std::shared_ptr<BattleInfo>> m_Buttons;
    // Counts the buttons' own event, whereas starts() counts requests to the game. A declined
    // start raises starts() but not this.
    int m_Started = 0;
};

TEST_F(BattleInfoTest, ALockedBattleShowsOnlyItsCoverAndLockAndIgnoresTaps) {
    BattleInfo& locked = button(12);
    auto* art = locked.getDisplayAsContainer();
    for (int index = 0; index < art->numChildren(); ++index) {
        const auto& child = art->getChildAt(index);
        const bool shown = child->name() == "cover" || child->name() == "lockicon";
        EXPECT_EQ(child->visible(), shown) << child->name();
    }
    EXPECT_FALSE(locked.isListening());
    EXPECT_EQ(tap(locked), BattleInfo::PlayerPress::Disabled);
    // A finger on the lock anyway.
    const auto area = locked.getShownArea();
    // Goes through the input manager at the middle of the shown area, so it also covers a touch
    // that does not ask the button first whether it can be pressed.
    managers::InputManager::tapAt(rt::Point(area.x + area.width / 2, area.y + area.height / 2));
    EXPECT_EQ(fuel(), 10);
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(m_Started, 0);
}

TEST_F(BattleInfoTest, WithoutABattleTagATapDoesNothing) {
    BattleInfo& none = button(0);
    EXPECT_FALSE(none.isListening());
    // A listening button whose battle binding went away.
    BattleInfo& open = button(11);
    ASSERT_TRUE(open.isListening());
    // The same key that button() bound. The click function was attached while the battle was still
    // bound, so the tap below does reach the button, which must then stop before paying.
    game::hud::HudVariableManager::removeHashValue(open.getDisplay()->name() + ".battleTag");
    tap(open);
    EXPECT_EQ(fuel(), 10);
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(m_Started, 0);
}

TEST_F(BattleInfoTest, TheFirstCampaignBattleIsATutorialTargetUntilCleanUp) {
    const auto target = managers::TutorialManager::kTargetFirstCampaignStart;
    button(11);
    // Battle 11 is the planet's first, yet it registers nothing; of the two buttons only the one
    // for 464 becomes the target.
    EXPECT_FALSE(managers::TutorialManager::hasRegisteredTarget(target));
    BattleInfo& first = button(464);
    EXPECT_EQ(managers::TutorialManager::registeredTarget(target).native, first.getDisplay());
    first.cleanup();
    EXPECT_FALSE(managers::TutorialManager::hasRegisteredTarget(target));
}

// Planet 1 costs int(3 x 1.5) = 4 fuel of the player's tank.
TEST_F(BattleInfoTest, ATapPaysThePlanetsFuelOnceAndStartsTheBattle) {
    using Press = BattleInfo::PlayerPress;
    // One row of the table: the fuel and the game's answer going in, then the press result,
    // remaining fuel, exact start requests, events and dialog expected after a single tap.
    struct Case {
        const char* name;
        double fuel;
        bool gameStarts;
        int redraws;
        Press press;
        int fuelAfter;
        std::vector<std::string> starts;
        int events;
        bool noFuelDialog;
    };
    // With 10 fuel a tap leaves 10 - 4 = 6. With 3 the cost of 4 is not covered: the fuel stays 3,
    // no start is requested and the dialog appears. The declined row also ends at 6, because the
    // fake game gives no refund.
    const Case cases[] = {
        {"enough fuel", 10, true, 0, Press::Pressed, 6, {"startBattleWithBattleTag 1 11"}, 1, false},
        // The game refunds a start it declines; the button adds nothing of its own.
        {"the game declines", 10, false, 0, Press::Pressed, 6, {"startBattleWithBattleTag 1 11"}, 0, false},
        {"fuel short", 3, true, 0, Press::Pressed, 3, {}, 0, true},
        {"three redraws", 10, true, 3, Press::Pressed, 6, {"startBattleWithBattleTag 1 11"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().m_Calls.clear();
        services().m_StartBattleAnswer = c.gameStarts;
        // Without this the dialog raised by the "fuel short" row would still be found in the row
        // after it.
        managers::DialogManager::reset();
        m_Started = 0;
        setFuel(c.fuel);
        BattleInfo& open = button(11);
        // Redrawing must not attach the click function again. If one tap ran it twice and both
        // paid, the fuel would end at 2 instead of 6.
        for (int redraw = 0; redraw < c.redraws; ++redraw)
            open.updateDisplay();
        ASSERT_TRUE(open.isListening());
        EXPECT_EQ(tap(open), c.press);
        EXPECT_EQ(open.clickCount(), 1);
        EXPECT_EQ(fuel(), c.fuelAfter);
        std::vector<std::string> started;
        for (const auto& call : services().m_Calls)
            if (call.rfind("startBattleWithBattleTag", 0) == 0)
                started.push_back(call);
        EXPECT_EQ(started, c.starts);
        EXPECT_EQ(m_Started, c.events);
        auto* dialog = managers::DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
        EXPECT_EQ(dialog != nullptr, c.noFuelDialog);
        open.cleanup();
        // With the list empty the next row's button is named "battle0" again, so the old one has
        // to be cleaned up and its art taken off the stage.
        m_Buttons.clear();
        runtime().stage().removeChildren();
    }
}

// A second tap while the first start is running pays nothing; after the game
// declined one, the next tap tries again.
TEST_F(BattleInfoTest, ASecondTapDuringAStartPaysNothing) {
    BattleInfo& open = button(11);
    EXPECT_EQ(tap(open), BattleInfo::PlayerPress::Pressed);
    // tap() has waited out the press lock, so this press does arrive; it is the start already
    // under way that keeps it from paying again.
    EXPECT_EQ(tap(open), BattleInfo::PlayerPress::Pressed);
    EXPECT_EQ(fuel(), 6);
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(m_Started, 1);

    setFuel(10);
    services().m_StartBattleAnswer = false;
    BattleInfo& declined = button(11);
    EXPECT_EQ(tap(declined), BattleInfo::PlayerPress::Pressed);
    services().m_StartBattleAnswer = true;
    EXPECT_EQ(tap(declined), BattleInfo::PlayerPress::Pressed);
    // The count runs on from the first button: 1 + 2 requests. Both taps on the second button
    // paid, 10 - 4 - 4 = 2, but only its accepted start sent the event, which makes 2 events in
    // all.
    EXPECT_EQ(starts(), 3);
    EXPECT_EQ(fuel(), 2);
    EXPECT_EQ(m_Started, 2);
}

// The battle list over planet 1: each battle and the progress function under
// "battle<i>", the planet; the progress is the player's rating (-1 for a
// battle or planet without one); an entry that started its battle closes the list, whose clean-up
// drops every binding it made.
TEST_F(BattleInfoTest, TheBattleListBindsEachBattleAndClosesOnceAnEntryStartsItsBattle) {
    using game::hud::dialog::BattleSelectDialog;
    const auto planet = managers::CampaignManager::getCampaignPlanetTagById(1);
    m_Player->setCampaignProgress(*planet, *managers::CampaignManager::getBattleTagById(11), 5);
    auto art = rt::Sprite::create();
    for (int entry = 0; entry < 3; ++entry) {
        auto display = game::hud::dialog::Dialog::createArt("BattleInfoMC");
        // These names have to match the roots "battle0" to "battle2" under which the keys are
        // looked up below.
        display->setName("battle" + std::to_string(entry));
        display->setY(60.0 * entry);
        art->addChild(display);
    }
    const auto list = game::hud::HudElement::create<BattleSelectDialog>(planet, art);
    managers::DialogManager::pushDialog(list);
    runtime().runFrames(2);

    // The keys are collected while the list is open, so the same ones can be checked again after
    // it has closed.
    std::vector<std::string> keys;
    const std::vector<int32_t> ids = {11, 12, 464};
    for (size_t index = 0; index < ids.size(); ++index) {
        const std::string root = "battle" + std::to_string(index);
        keys.push_back(list->getHudElementName("battleTag", root));
        keys.push_back(list->getHudElementName("battleProgress", root));
        // The progress key was pushed last, so the battle's key is the one before it.
        const auto battle = game::hud::HudVariableManager::getHashValue(keys[keys.size() - 2])
                                .as<engine::CampaignBattleTag>();
        ASSERT_TRUE(battle) << root;
        EXPECT_EQ(battle->id, ids[index]);
        const auto progress = game::hud::HudVariableManager::getHashValue(keys.back()).as<rt::Function>();
        ASSERT_TRUE(progress) << root;
        // The binding holds a function, not a number, so it is called with the battle: 5 for
        // battle 11 as recorded above, -1 for the other two.
        EXPECT_EQ(progress->call({rt::Value(battle)}).toInt32(), ids[index] == 11 ? 5 : -1) << root;
    }
    keys.push_back(list->getHudElementName("planet", ""));
    EXPECT_EQ(game::hud::HudVariableManager::getHashValue(keys.back()).as<engine::CampaignPlanetTag>(), planet);
    // A planet the player never played has no record.
    auto unplayed = std::make_shared<engine::CampaignPlanetTag>();
    unplayed->id = 9;
    const auto other = game::hud::HudElement::create<BattleSelectDialog>(unplayed);
    EXPECT_EQ(other->getBattleProgress(managers::CampaignManager::getBattleTagById(11)), -1);
    other->cleanup();

    // The first entry's start: the player's tap pays, starts and tells the list.
    ASSERT_EQ(list->children().size(), 3u);
    // A borrowed pointer into the list's children; it is not used after the tap, which closes the
    // list.
    auto* first = dynamic_cast<BattleInfo*>(list->children()[0].get());
    ASSERT_TRUE(first);
    EXPECT_EQ(tap(*first), BattleInfo::PlayerPress::Pressed);
    EXPECT_EQ(starts(), 1);
    EXPECT_TRUE(list->isClosed());
    runtime().runFrames(2);
    for (const auto& key : keys)
        EXPECT_TRUE(game::hud::HudVariableManager::getHashValue(key).isNullish()) << key;
    // Three battles with two keys each and one planet key, so the loop above cannot pass by
    // checking too few.
    EXPECT_EQ(keys.size(), 7u);
}

} // namespace vex::test
