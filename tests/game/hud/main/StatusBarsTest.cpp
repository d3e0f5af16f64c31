/*
 * Builds the HUD's status bars from their art symbols and compares the texts and visibility they
 * end up with against a known player, clock and tuning. A case sets up player, save data or store
 * state, builds the bar, and then reads its text fields. Later changes reach a built bar through a
 * player event or a timer tick, and show once HudManager has run its next update. The player and
 * the second timer outlive a bar, so several cases also check that its listeners on them are gone
 * after cleanup.
 */
#include "game/hud/HomeScreenFixture.h"

#include "engine/events/CustomEvent.h"
#include "game/hud/main/CoinBar.h"
#include "game/hud/main/DustBar.h"
#include "game/hud/main/ExperienceBar.h"
#include "game/hud/main/FuelBar.h"
#include "game/hud/main/HudShieldTimer.h"
#include "game/hud/main/PlayersMedals.h"
#include "game/hud/main/StargemBar.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/events/EventDispatcher.h"

#include <gtest/gtest.h>

namespace {

using game::Player;
using game::hud::HudElement;

// Adds a clock step and a shield setter to the home screen fixture; building bars, loading tuning
// and storing fuel come from the base.
class StatusBarsTest : public vex::test::HomeScreenFixture {
protected:
    // One second later on the clock: the second timer ticks.
    void tick() {
        // One millisecond more than a second, so the step lands past the boundary and not exactly
        // on it.
        m_Clock->advance(1001);
        // The timer's listeners run first and the HUD pass follows, so a test that reads a text
        // after tick() sees the result of that same tick.
        managers::TimeManager::update();
        game::hud::HudManager::update();
    }
    // Writes an absolute end time to the save record, without going through Player::addShieldTime.
    // The cast drops the fraction, so the shield can be up to a second short: at server time
    // 1000.7, shieldFor(59) stores 1059, which leaves 58.3 seconds.
    void shieldFor(double seconds) {
        m_Player->m_PlayerSaveData->setShieldEndTime(
            static_cast<int32_t>(managers::TimeManager::getServerTime() + seconds));
    }
};

TEST_F(StatusBarsTest, CurrencyBarsPickUpTheirStoreItemAtTheFirstRedrawAfterTheStoreHasIt) {
    struct Case {
        const char* symbol;
        // A pointer to the member of the fake services that belongs to the symbol, so one loop
        // body can empty and fill a different store item in each pass.
        rt::Value vex::test::FakeHudServices::*item;
    };
    for (const Case& entry : {Case{"CoinBarMC", &vex::test::FakeHudServices::m_BuyLunarItem},
                              Case{"DustBarMC", &vex::test::FakeHudServices::m_BuyDustItem},
                              Case{"StarGemBarMC", &vex::test::FakeHudServices::m_BuyStarGemsItem}}) {
        // The bar has to be built while the store has nothing, otherwise the late pick-up at the
        // redraw would not be exercised.
        m_Hud.get()->*entry.item = rt::Value::null();
        auto bar = build<HudElement>(entry.symbol);
        ASSERT_TRUE(bar) << entry.symbol;
        EXPECT_TRUE(bar->getValue("storeItem").isNullish()) << entry.symbol;
        auto item = rt::Object::create();
        m_Hud.get()->*entry.item = rt::Value(item);
        redraw(*bar);
        // Compares pointers: the bar must hold the very object the store handed out, not an equal
        // one.
        EXPECT_EQ(bar->getValue("storeItem").asObject(), item) << entry.symbol;
        bar->cleanup();
        EXPECT_TRUE(bar->getValue("storeItem").isNullish()) << entry.symbol;
        m_Root.reset();
    }
}

TEST_F(StatusBarsTest, CurrencyTextsShowThePlayersValuesWithSeparators) {
    load({{"gameVarCapFuel", {{30}}}, {"gameVarCapCurrency", {{5000000}}}});
    m_Player->setCurrency(1234567);
    auto bar = build<game::hud::CoinBar>("CoinBarMC");
    ASSERT_TRUE(bar);
    EXPECT_EQ(text(*bar, "player$currency")->getText(), "1,234,567");
    EXPECT_EQ(text(*bar, "player$getMaxCurrency")->getText(), "5,000,000");
    // A fractional value is rounded away.
    auto model = rt::Object::create();
    // The fraction .4 goes down both when rounding to the nearest and when truncating, so
    // 1,234,567 is expected either way.
    model->set("currency", rt::Value(1234567.4));
    // Replaces the player entry with a bare object that has just a currency, which lets a
    // fractional value reach the text. The part of the text's name before the $ picks the entry,
    // the part after it the property.
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValuePlayer, rt::Value(model));
    redraw(*bar);
    EXPECT_EQ(text(*bar, "player$currency")->getText(), "1,234,567");
}

// The time until full is the missing fuel divided by the rate: 12 of 30 at 1/60 a second lacks 18,
// which takes 1080 seconds or 18 minutes. The amount is cut to whole units, so 29.5 reads 29/30
// although half a unit is all that is missing.
TEST_F(StatusBarsTest, FuelShowsItsAmountAndTheTimeUntilFullOnlyWhileItCanRefill) {
    struct Case {
        double fuel;
        double rate;
        const char* amount;
        bool recharge;
        std::string rechargeText;
    };
    // The lower bound of the display: 29.5 at 1/60 needs 30 seconds and still reads as one minute.
    const std::string oneMinute = "Full in " + managers::TimeManager::secsToString(60, 2, 8);
    const Case cases[] = {
        {30, 1.0 / 60, "30/30", false, ""},
        {12, 1.0 / 60, "12/30", true, "Full in " + managers::TimeManager::secsToString(18 * 60, 2, 8)},
        {29.5, 1.0 / 60, "29/30", true, oneMinute},
        // 0.2 missing at 1 a second: less than a minute is shown as one minute.
        {29.8, 1, "29/30", true, oneMinute},
        // Never full: no time at all.
        {12, 0, "12/30", false, ""},
        {12, -1, "12/30", false, ""},
    };
    for (const Case& entry : cases) {
        load({{"gameVarCapFuel", {{30}}}, {"fuelReplenishPerSecond", {{entry.rate}}}});
        storeFuel(entry.fuel);
        auto bar = build<game::hud::FuelBar>("FuelBarMC");
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->m_FuelAmountText->getText(), entry.amount) << entry.fuel << " at " << entry.rate;
        EXPECT_EQ(bar->m_FuelInfoText->getDisplay()->visible(), entry.recharge)
            << entry.fuel << " at " << entry.rate;
        // The text is compared just for the cases that show it; a hidden field may hold anything.
        if (entry.recharge)
            EXPECT_EQ(bar->m_FuelInfoText->getText(), entry.rechargeText)
                << entry.fuel << " at " << entry.rate;
        // Cleans up before dropping the root, so this bar's listener on the player is gone when
        // the next case builds its own.
        m_Root->cleanup();
        m_Root.reset();
    }
    // With these arguments seconds are left out: 60 and 119 give the same string, so the one
    // minute text covers that whole range.
    EXPECT_EQ(managers::TimeManager::secsToString(60, 2, 8), managers::TimeManager::secsToString(119, 2, 8));
}

TEST_F(StatusBarsTest, FuelRedrawsAtEveryFuelChangeAndLetsGoAtCleanUp) {
    storeFuel(12);
    auto bar = build<game::hud::FuelBar>("FuelBarMC");
    ASSERT_TRUE(bar);
    // The bar publishes itself under "info", so cleanup has to take the value out again; the last
    // check of this test looks for that.
    EXPECT_EQ(bar->getValue("info").asObject().get(), bar.get());
    storeFuel(20);
    // The event is sent by hand after the stored amount changes; the redraw it asks for happens in
    // the update pass that follows.
    game::CustomEvent change{std::string(Player::kEventFuelChange), rt::Value(20)};
    m_Player->dispatchEvent(change);
    game::hud::HudManager::update();
    EXPECT_EQ(bar->m_FuelAmountText->getText(), "20/30");
    m_Root->cleanup();
    EXPECT_FALSE(m_Player->hasEventListener(Player::kEventFuelChange));
    EXPECT_TRUE(bar->getValue("info").isNullish());
}

// Level 99 still shows the experience to go and level 100 hides it, on the same bar, so the change
// has to come from the redraw after the event.
TEST_F(StatusBarsTest, ExperienceNeededShowsBelowTheTopLevelOnly) {
    m_Player->setLevel(99);
    auto bar = build<game::hud::ExperienceBar>("ExperienceBarMC");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->m_ExpInfoText->getDisplay()->visible());
    EXPECT_EQ(bar->m_ExpInfoText->getText(),
              std::to_string(m_Player->getXPToGoBeforeLevelingUp()) + " XP to next level");
    m_Player->setLevel(100);
    game::CustomEvent change{std::string(Player::EVENT_XP_CHANGE), rt::Value(0)};
    m_Player->dispatchEvent(change);
    game::hud::HudManager::update();
    EXPECT_FALSE(bar->m_ExpInfoText->getDisplay()->visible());
    m_Root->cleanup();
    EXPECT_FALSE(m_Player->hasEventListener(Player::EVENT_XP_CHANGE));
}

TEST_F(StatusBarsTest, ShieldTimerShowsTwoPartsOfTheTimeLeft) {
    struct Case {
        double left;
        double shown;
    };
    // 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit. 59 seconds have a single unit to
    // show, even though two parts are asked for.
    for (const Case& entry : {Case{90061, 90061}, Case{59, 59}}) {
        shieldFor(entry.left);
        auto timer = build<game::hud::HudShieldTimer>("ShieldTimerMC");
        ASSERT_TRUE(timer && timer->m_TimerText);
        EXPECT_TRUE(timer->getDisplay()->visible());
        EXPECT_EQ(timer->m_TimerText->getText(), managers::TimeManager::secsToString(entry.shown, 2, 0));
        m_Root->cleanup();
        m_Root.reset();
    }
    // A day, an hour, a minute and a second: the day and the hour.
    EXPECT_EQ(managers::TimeManager::secsToString(90061, 2, 0),
              managers::TimeManager::secsToString(90000, 2, 0));
    EXPECT_EQ(managers::TimeManager::secsToString(59, 2, 0), managers::TimeManager::secsToString(59, 1, 0));
}

// The timer element listens to one source at a time: to the player's shield event while no shield
// runs, and to the second timer while one does. Each change of state must drop the other listener.
TEST_F(StatusBarsTest, ShieldTimerWaitsForAShieldTicksWhileItLastsAndHidesWhenItEnds) {
    const auto& timer = managers::TimeManager::secondTimer();
    auto shield = build<game::hud::HudShieldTimer>("ShieldTimerMC");
    ASSERT_TRUE(shield);
    EXPECT_FALSE(shield->getDisplay()->visible());
    EXPECT_TRUE(m_Player->hasEventListener(Player::kEventAddShieldTime));
    EXPECT_FALSE(timer->hasEventListener("timer"));

    m_Player->addShieldTime(3);
    EXPECT_FALSE(m_Player->hasEventListener(Player::kEventAddShieldTime));
    EXPECT_TRUE(timer->hasEventListener("timer"));
    // Adding shield time starts the ticking but shows nothing yet; the element appears at the
    // first tick.
    EXPECT_FALSE(shield->getDisplay()->visible());
    tick();
    EXPECT_TRUE(shield->getDisplay()->visible());
    // A copy, because the next tick rewrites the field it is compared with.
    const std::string first = shield->m_TimerText->getText();
    tick();
    EXPECT_NE(shield->m_TimerText->getText(), first);
    // The four ticks fall at about 1.0, 2.0, 3.0 and 4.0 seconds. The last lies a full second past
    // the 3 second shield, which leaves room for rounding in the end time.
    tick();
    tick();
    EXPECT_FALSE(shield->getDisplay()->visible());
    EXPECT_TRUE(m_Player->hasEventListener(Player::kEventAddShieldTime));
    EXPECT_FALSE(timer->hasEventListener("timer"));

    // A second shield leaves the element in its ticking state, so the cleanup below is also
    // checked with the timer listener attached.
    m_Player->addShieldTime(30);
    tick();
    m_Root->cleanup();
    EXPECT_FALSE(m_Player->hasEventListener(Player::kEventAddShieldTime));
    EXPECT_FALSE(timer->hasEventListener("timer"));
}

TEST_F(StatusBarsTest, MedalsAppearAtTheLevelUpThatAllowsRaids) {
    m_Services->m_PvpUnlockLevel = 5;
    m_Player->setLevel(4);
    // The display is put together by hand with the one text the element needs, in place of a
    // symbol from the art.
    auto display = rt::Sprite::create();
    display->setName("medals");
    display->addChild(textField("player$getMedals", "0"));
    m_Stage->addChild(display);
    m_Root = HudElement::create<game::hud::PlayersMedals>(display, nullptr);
    game::hud::HudManager::update();
    EXPECT_FALSE(display->visible());
    EXPECT_TRUE(m_Player->hasEventListener(Player::EVENT_LEVELED_UP));
    m_Player->setLevel(5);
    game::CustomEvent levelUp{std::string(Player::EVENT_LEVELED_UP), rt::Value(5)};
    m_Player->dispatchEvent(levelUp);
    game::hud::HudManager::update();
    EXPECT_TRUE(display->visible());
    // The listener is needed for one change; once the medals are visible it must be gone.
    EXPECT_FALSE(m_Player->hasEventListener(Player::EVENT_LEVELED_UP));
}

TEST_F(StatusBarsTest, WithoutAPlayerTheBarsShowNothingOfOne) {
    game::Player::setPlayer(nullptr);
    // Fills the variables again after the player is taken away, so that the bars are built from a
    // table made without one.
    game::hud::HudVariableManager::init();
    auto fuel = build<game::hud::FuelBar>("FuelBarMC");
    ASSERT_TRUE(fuel);
    EXPECT_FALSE(fuel->m_FuelInfoText->getDisplay()->visible());
    m_Root->cleanup();
    auto experience = build<game::hud::ExperienceBar>("ExperienceBarMC");
    ASSERT_TRUE(experience);
    EXPECT_FALSE(experience->m_ExpInfoText->getDisplay()->visible());
    m_Root->cleanup();
    auto shield = build<game::hud::HudShieldTimer>("ShieldTimerMC");
    ASSERT_TRUE(shield);
    EXPECT_FALSE(shield->getDisplay()->visible());
}

} // namespace
