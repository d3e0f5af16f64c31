// The fuel purchase dialogs and the promotion dialog over the bundled
// content, tuning ("fuelToStargemCost" 1, 0.9) and art, pressed as the
// player presses them.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/defs/CampaignPlanetTag.h"
#include "engine/events/CustomEvent.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/store/PromotionDialog.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/app/Log.h"
#include "support/FakeHudServices.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using managers::vo::StoreItemVO;

// Ids of bundled store items, resolved through item(). Their undiscounted prices are what the
// promotion tests expect: 75 / 0.75 gives 100, while 68 / 0.68 lands just under 100 in doubles and
// shows 99.
constexpr int32_t kLunarHoard = 3301; // 75 star gems at 25 % off
constexpr int32_t kDustCask = 3302;   // 68 star gems at 32 % off

// Each test sets the player's fuel and star gems, opens a dialog through HudCreationManager, finds
// it in the dialog queue and taps its buttons on the stage. What a press did is read back from
// m_Calls (the answers given to the opener) and from the wallet.
class FuelAndPromotionDialogsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // The fill-up numbers rest on a 30 unit tank: the whole 3 of 3.5 fuel leaves 27 to buy. A
        // fatal failure in SetUp keeps the test body from running, so other tuning is reported
        // here and not as wrong prices.
        ASSERT_DOUBLE_EQ(m_Player->getMaxFuel(), 30);
    }

    void wallet(double fuel, int32_t gems) {
        m_Player->setFuel(fuel);
        m_Player->m_PlayerSaveData->setCurrency2(gems);
    }
    // A stream prints doubles with six significant digits and no trailing zeros, so 30.0 reads
    // "30" and a sum like 6.2 + 4 reads "10.2" whatever its last bits are.
    std::string walletText() const {
        std::ostringstream text;
        text << "fuel " << m_Player->getFuel() << " gems " << m_Player->getCurrency2();
        return text.str();
    }
    // Each call becomes one line with its arguments joined by spaces, so comparing m_Calls checks
    // the number of answers as well as their values. In the fuel tests the first number tells the
    // button (5 for the battle, 6 for the fill-up) and the second the fuel still missing. The
    // callback holds this fixture's pointer and must not outlive it.
    HudCreationManager::Callback recorder() {
        return [this](const std::vector<rt::Value>& arguments) {
            std::string line;
            for (const auto& argument : arguments)
                line += (line.empty() ? "" : " ") + argument.toString();
            m_Calls.push_back(line);
        };
    }
    // The first queued dialog of that class (an offer stays queued before what it asks, at the back).
    template <typename T> static std::shared_ptr<T> queuedOf() {
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            // The cast also accepts classes derived from T and gives null for the other dialogs,
            // which are skipped.
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    // A press and release at the button's middle.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        // A failed assertion leaves only this helper, not the calling test, which then goes on and
        // fails at its next expectation.
        ASSERT_TRUE(button);
        HudManager::update();
        // The lock is shared by the buttons. Presses here follow each other without waiting it
        // out, so it is cleared before each tap or a second press could be swallowed.
        game::hud::ButtonElement::resetClickLock();
        // Bounds are taken relative to the stage, the space the tap is given in, and after the
        // update, so that they belong to the current layout.
        const auto bounds = button->getDisplay()->getBounds(&m_Runtime->stage());
        m_Runtime->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        HudManager::update();
    }
    // Returns the first fuel dialog in the queue, not necessarily the newest. Tests that open
    // several therefore call DialogManager::reset() in between.
    std::shared_ptr<dlg::PurchaseFuelDialog> openFuel(int32_t need) {
        HudCreationManager::purchaseFuelDialog(need, recorder());
        HudManager::update();
        return queuedOf<dlg::PurchaseFuelDialog>();
    }
    // Repeated lookups give the same shared object, which a pointer comparison below relies on. A
    // test that needs a changed item copies it first.
    static std::shared_ptr<StoreItemVO> item(int32_t id) { return managers::StoreManager::getItemById(id); }

    std::vector<std::string> m_Calls;
};

TEST_F(FuelAndPromotionDialogsTest, EachFuelOfferIsPricedForWhatItsPressBuys) {
    enum Press { kBattle, kFill, kDecline };
    struct Case {
        const char* name;
        int32_t need;
        double fuel;
        int32_t gems;
        // Goes into the dialog's m_BuyFuel. When false, the press reports the missing fuel ("5 7")
        // and neither fuel nor star gems change.
        bool buyFuel;
        Press press;
        const char* battlePrice;
        const char* fillPrice;
        // Empty for a declined offer: the opener gets no answer at all, not an answer saying no.
        std::vector<std::string> calls;
        const char* after;
    };
    const std::vector<Case> cases = {
        // 7 to the battle's 10 from the whole 3 for 5 star gems; the tank's 27 for 19, the price
        // shown being the one paid (from 3.5 the fraction once showed 26 for 18 and bought 27 for 19).
        {"for the battle", 10, 3.5, 50, true, kBattle, "5", "19", {"5 0"}, "fuel 10.5 gems 45"},
        {"fill up", 10, 3.5, 50, true, kFill, "5", "19", {"6 0"}, "fuel 30 gems 31"},
        {"only checked", 10, 3.5, 50, false, kBattle, "5", "19", {"5 7"}, "fuel 3.5 gems 50"},
        {"nothing missing still costs one", 3, 3.5, 50, true, kBattle, "1", "19", {"5 0"}, "fuel 3.5 gems 49"},
        {"declined", 10, 3.5, 50, true, kDecline, "5", "19", {}, "fuel 3.5 gems 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Calls.clear();
        wallet(c.fuel, c.gems);
        const auto dialog = openFuel(c.need);
        ASSERT_TRUE(dialog);
        dialog->m_BuyFuel = c.buyFuel;
        EXPECT_EQ(text(*dialog, "fillToBattle.info$stargemCost"), c.battlePrice);
        EXPECT_EQ(text(*dialog, "fillerUp.info$stargemCost"), c.fillPrice);
        EXPECT_EQ(text(*dialog, "fillToBattle.info$itemName"), LocalizationManager::msg("buy_fuel_from_battle_2"));
        press(c.press == kBattle  ? dialog->refillForBattleButton()
              : c.press == kFill ? dialog->refillAllButton()
                                 : dialog->declineButton());
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(m_Calls, c.calls);
        EXPECT_EQ(walletText(), c.after);
        // Empties the queue so that the next openFuel() finds its own dialog.
        DialogManager::reset();
    }
}

TEST_F(FuelAndPromotionDialogsTest, APressBuysNoMoreThanShownAndTooFewStarGemsBuyNothing) {
    // Fuel came back while the dialog was open: the press buys only what is still missing.
    wallet(3.5, 50);
    auto dialog = openFuel(10);
    // The whole 6 of 6.2 leaves 4 to buy instead of the 7 on display. Four cost 3 (4^0.9 is 3.48),
    // hence 10.2 fuel and 47 star gems.
    m_Player->setFuel(6.2);
    press(dialog->refillForBattleButton());
    EXPECT_EQ(m_Calls, std::vector<std::string>{"5 0"});
    EXPECT_EQ(walletText(), "fuel 10.2 gems 47");

    // Fuel spent meanwhile: the press still buys the 7 shown for the 5 shown; 2 stay missing.
    m_Calls.clear();
    DialogManager::reset();
    wallet(3.5, 50);
    dialog = openFuel(10);
    // Now 9 are missing, but the purchase stays at the 7 that were priced: 1 + 7 makes 8, and the
    // answer's second number reports the 2 left.
    m_Player->setFuel(1);
    press(dialog->refillForBattleButton());
    EXPECT_EQ(m_Calls, std::vector<std::string>{"5 2"});
    EXPECT_EQ(walletText(), "fuel 8 gems 45");

    // Two star gems for five: the shortage notice, no answer, nothing spent.
    m_Calls.clear();
    DialogManager::reset();
    wallet(3.5, 2);
    dialog = openFuel(10);
    press(dialog->refillForBattleButton());
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(walletText(), "fuel 3.5 gems 2");
    const auto notice = queuedOf<dlg::InsufficientFundsStargemsDialog>();
    ASSERT_TRUE(notice);
    // The fuel dialog has its own shortage text, number 48; the promotion dialog's shortage below
    // shows number 20.
    EXPECT_EQ(text(*notice, "info$infoText"), LocalizationManager::msg("infodialog_48_info"));
}

TEST_F(FuelAndPromotionDialogsTest, TheBattleFormNeedsThePlanetsFuel) {
    auto planet = std::make_shared<engine::CampaignPlanetTag>();
    planet->m_BattleFuelCost = 6;
    auto options = rt::Object::create();
    options->set("planet", rt::Value(planet));
    const auto withPlanet = HudCreationManager::purchaseFuelFromBattleDialog(recorder(), rt::Value(options));
    ASSERT_TRUE(withPlanet);
    EXPECT_EQ(withPlanet->neededFuel(), planet->getBattleFuelCost());
    // The getter may return more than the raw field, so the exact check compares with the getter,
    // and this bound keeps a need of zero from passing.
    EXPECT_GE(withPlanet->neededFuel(), 6);
    EXPECT_EQ(withPlanet->planetTag(), planet);

    std::vector<std::string> errors;
    // The sink writes into a local vector. It is put back right after the one call under test and
    // before the next ASSERT, which could leave the function while the sink still refers to that
    // vector.
    const auto previous = rt::Log::setSink([&errors](rt::LogLevel level, std::string_view, std::string_view line) {
        if (level >= rt::LogLevel::Error)
            errors.emplace_back(line);
    });
    const auto without = HudCreationManager::purchaseFuelFromBattleDialog(recorder(), rt::Value::null());
    rt::Log::setSink(previous);
    ASSERT_TRUE(without);
    // Without a planet the dialog still opens, with a need of 0, and the problem is reported as
    // exactly one error line.
    EXPECT_EQ(without->neededFuel(), 0);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(FuelAndPromotionDialogsTest, FullPricesUndoTheDiscount) {
    struct Case {
        int32_t price;
        double discount;
        uint32_t costType;
        const char* shown;
    };
    // The full price is price / (1 - discount / 100), rounded down: 80 / 0.8 is 100. The last row
    // would come to 625, but a cost of type 1 gets no full price, so its text is empty.
    const std::vector<Case> cases = {
        {80, 20, 2, "100"}, {75, 25, 2, "100"},
        // 68 / 0.68 is 99.99999999999999 in doubles.
        {68, 32, 2, "99"},
        // No full price exists at 100 % off or more.
        {10, 100, 2, ""}, {10, 150, 2, ""},
        {500, 20, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " at " + std::to_string(c.discount));
        StoreItemVO offer;
        offer.m_IsPromotion = true;
        offer.m_DiscountPercent = c.discount;
        auto costs = rt::VectorObject::create();
        costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(c.costType, c.price, -1)));
        offer.m_Costs = rt::Value(costs);
        EXPECT_EQ(dlg::PromotionDialog::fullPriceText(offer), c.shown);
    }
}

TEST_F(FuelAndPromotionDialogsTest, OneOrTwoOffersShowTheirFullPricesAndPairsReplaceEachOther) {
    // The level is the argument of the pair's title, checked at the end of this test.
    m_Player->setLevel(7);
    const auto single = HudCreationManager::promotionDialogSingle(rt::Value(item(kLunarHoard)));
    HudManager::update();
    ASSERT_TRUE(single);
    EXPECT_EQ(single->getDisplay()->qualifiedClassName(), "SinglePromotionDialogMC");
    EXPECT_EQ(text(*single, "leftPrice"), "100");
    // A single offer keeps its price upright; only the layout for two turns it, as checked below.
    EXPECT_EQ(child(*single, "leftPrice")->rotation(), 0);
    EXPECT_EQ(text(*single, "a.promotion$getLocName"), item(kLunarHoard)->getLocName());
    EXPECT_EQ(text(*single, "leftPercent.promotion$m_DiscountPercent"), "25");
    EXPECT_EQ(text(*single, "leftPercent.offText"), LocalizationManager::msg("promo_off"));

    // A second single offer leaves the first open; a pair closes both.
    const auto second = HudCreationManager::promotionDialogSingle(rt::Value(item(kDustCask)));
    EXPECT_FALSE(single->isClosed());
    const auto pair = HudCreationManager::promotionDialog(rt::Value(item(kLunarHoard)), rt::Value(item(kDustCask)));
    HudManager::update();
    EXPECT_TRUE(single->isClosed());
    EXPECT_TRUE(second->isClosed());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->getDisplay()->qualifiedClassName(), "PromotionDialogMC");
    EXPECT_EQ(text(*pair, "leftPrice"), "100");
    EXPECT_EQ(text(*pair, "rightPrice"), "99");
    // With two offers the left price sits 25 lower, turned.
    const auto art = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(art::ArtLibrary::create("PromotionDialogMC"));
    ASSERT_TRUE(art);
    // Measured against a fresh instance of the art, so the test pins the shift of 25 and not the
    // position drawn in the art.
    EXPECT_DOUBLE_EQ(child(*pair, "leftPrice")->y(), art->getChildByName("leftPrice")->y() + 25);
    EXPECT_DOUBLE_EQ(child(*pair, "leftPrice")->rotation(), -12.5);
    auto title = rt::Array::create();
    title->push(rt::Value(7));
    EXPECT_EQ(text(*pair, "promotion_dialog_title"), LocalizationManager::msg("promotion_dialog_title", rt::Value(title)));
    EXPECT_EQ(text(*pair, "b.promotion$getLocName"), item(kDustCask)->getLocName());
}

// An offer shows no key for a title and no "NaN % OFF": one whose name has no
// text is not opened (a pair shrinks to the other), one without a discount
// shows no badge.
TEST_F(FuelAndPromotionDialogsTest, OffersWithoutTextsAreNotShownAndNoDiscountShowsNoBadge) {
    // A copy, because the store's own item is shared and is still needed unchanged by the other
    // lookups.
    const auto untexted = std::make_shared<StoreItemVO>(*item(kDustCask));
    untexted->id = 99001;
    untexted->name = "store_item_promo_nowhere";
    EXPECT_FALSE(HudCreationManager::promotionDialogSingle(rt::Value(untexted)));
    const auto shrunk = HudCreationManager::promotionDialog(rt::Value(untexted), rt::Value(item(kLunarHoard)));
    HudManager::update();
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->getDisplay()->qualifiedClassName(), "SinglePromotionDialogMC");
    // The remaining offer moves into the first slot although it was passed second.
    EXPECT_EQ(shrunk->itemA(), item(kLunarHoard));

    const auto undiscounted = std::make_shared<StoreItemVO>(*item(kDustCask));
    // NaN stands for a discount that was never given. Neither the badge nor the full price may be
    // derived from it.
    undiscounted->m_DiscountPercent = std::numeric_limits<double>::quiet_NaN();
    const auto plain = HudCreationManager::promotionDialogSingle(rt::Value(undiscounted));
    HudManager::update();
    ASSERT_TRUE(plain);
    EXPECT_FALSE(child(*plain, "leftPercent")->visible());
    EXPECT_EQ(text(*plain, "leftPrice"), "");
    // The counter-check: the same art shows its badge when the item has a discount, so the hidden
    // one above is due to the NaN.
    EXPECT_TRUE(child(*shrunk, "leftPercent")->visible());
}

TEST_F(FuelAndPromotionDialogsTest, AnOfferIsBoughtAfterConsentAndClosesAfterTheSale) {
    auto fake = std::make_shared<FakeHudServices>();
    const auto previous = game::hud::HudServices::install(fake);
    m_Player->m_PlayerSaveData->setCurrency2(75);
    const auto pair = HudCreationManager::promotionDialog(rt::Value(item(kLunarHoard)), rt::Value(item(kDustCask)));
    HudManager::update();
    ASSERT_TRUE(pair);
    // Counts since the last clear of the fake's calls, so the expectations below are running
    // totals.
    const auto countPromoChecks = [&fake] {
        return std::count(fake->m_Calls.begin(), fake->m_Calls.end(), "promoPurchased");
    };

    // 68 of 75 for the cask would do, but the hoard costs exactly what is held: consent first.
    press(pair->buyButtonA());
    EXPECT_EQ(countPromoChecks(), 1);
    const auto consent = queuedOf<dlg::ConfirmationDialogUseStarGems>();
    ASSERT_TRUE(consent);
    EXPECT_EQ(consent->m_StarGemValue, 75);
    EXPECT_EQ(m_Player->getCurrency2(), 75);
    press(consent->declineButton());
    // Declining the consent returns to the open offer with nothing spent, so the same button can
    // be pressed again.
    EXPECT_FALSE(pair->isClosed());
    EXPECT_EQ(m_Player->getCurrency2(), 75);

    press(pair->buyButtonA());
    press(queuedOf<dlg::ConfirmationDialogUseStarGems>()->acceptButton());
    EXPECT_EQ(m_Player->getCurrency2(), 0);
    // One spend of the 75, for the hoard.
    ASSERT_EQ(m_Stats.size(), 1u);
    EXPECT_EQ(m_Stats[0].first, "cash_spend");
    EXPECT_EQ(m_Stats[0].second->get("cash_spend_amount").toInt32(), 75);
    EXPECT_EQ(m_Stats[0].second->get("item_id").toInt32(), kLunarHoard);
    EXPECT_TRUE(pair->isClosed());

    // Short of star gems: the notice, nothing bought; the close button re-checks once, then closes.
    fake->m_Calls.clear();
    const auto again = HudCreationManager::promotionDialogSingle(rt::Value(item(kDustCask)));
    HudManager::update();
    press(again->buyButtonA());
    const auto notice = queuedOf<dlg::InsufficientFundsStargemsDialog>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(text(*notice, "info$infoText"), LocalizationManager::msg("infodialog_20_info"));
    notice->close();
    press(again->closeButton());
    // One check from the buy press and one from the close button.
    EXPECT_EQ(countPromoChecks(), 2);
    EXPECT_TRUE(again->isClosed());

    // A level-up closes an offer.
    const auto last = HudCreationManager::promotionDialogSingle(rt::Value(item(kDustCask)));
    HudManager::update();
    game::CustomEvent leveledUp{std::string(game::Player::EVENT_LEVELED_UP), rt::Value::null()};
    // The event is dispatched by hand and the player's level stays as it is; the offer reacts to
    // the event alone.
    m_Player->dispatchEvent(leveledUp);
    EXPECT_TRUE(last->isClosed());
    // Puts back the services that were installed before the fake.
    game::hud::HudServices::install(previous);
}

} // namespace
} // namespace vex::test

#endif
