// The shortage dialogs (buy the missing lunar or dust with star gems, the
// star-gem notice) and the star-gem and lunar consent questions over the
// bundled content, tuning and art.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/defs/Macro.h"
#include "game/hud/dialog/pending/PendingStoreDialogs.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/store/StoreDialog.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Array.h"

#include <algorithm>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;

// Drives the shortage and consent dialogs as a player would and checks what the taps leave behind:
// the wallet, the answers handed to the callback, the recorded spends and the sounds. A test fills
// the wallet, opens a dialog through HudCreationManager with an options object and usually reads
// it back from the head of the DialogManager queue. It then taps a button on the stage, and the
// callback made by recorder() writes the answer into m_Calls. The queue, the store and the sound
// observer are global state, so the tests reset the queue between dialogs and clear the recorded
// lists before a step whose output they count.
constexpr int32_t kForgeTile = 313;

// Adds a sound log, wallet helpers and finders for dialogs and buttons to the economy fixture. The
// callbacks and the sound observer capture this, so they must not run after the fixture is gone.
class ShortageDialogsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // The observer is held statically and captures this, so TearDown has to clear it before
        // the fixture dies, or a later sound would write into a destroyed vector.
        managers::SoundManager::setPlayObserver([this](const std::string& sound) { m_Sounds.push_back(sound); });
    }
    void TearDown() override {
        managers::SoundManager::setPlayObserver(nullptr);
        EconomyDialogsFixture::TearDown();
    }

    // Sets the level together with the balances because the price of missing lunar depends on the
    // level. Dust falls back to 0 when it is left out.
    void wallet(int32_t level, int32_t lunar, int32_t gems, int32_t dust = 0) {
        m_Player->m_PlayerSaveData->setLevel(level);
        m_Player->m_PlayerSaveData->setCurrency(lunar);
        m_Player->m_PlayerSaveData->setCurrency2(gems);
        m_Player->m_PlayerSaveData->setDust(dust);
    }
    // Joins lunar, star gems and dust in that order, so one comparison catches a change in any of
    // the three. "1350 7 0" means 1350 lunar, 7 star gems and no dust.
    std::string walletText() const {
        return std::to_string(m_Player->currency()) + " " + std::to_string(m_Player->getCurrency2()) + " " +
               std::to_string(m_Player->getDust());
    }
    // Writes one line per answer with the arguments joined by spaces: an answer of 2 followed by 7
    // and 8 becomes "2 7 8". The number of lines in m_Calls is therefore the number of times a
    // dialog answered.
    HudCreationManager::Callback recorder() {
        return [this](const std::vector<rt::Value>& arguments) {
            std::string line;
            for (const auto& argument : arguments)
                line += (line.empty() ? "" : " ") + argument.toString();
            m_Calls.push_back(line);
        };
    }
    // An empty list still gives an object, not null, which is how a test asks for a dialog with
    // its values left out.
    static rt::Value options(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
        auto object = rt::Object::create();
        for (const auto& [key, value] : entries)
            object->set(key, value);
        return rt::Value(object);
    }
    // Two callback parameters whose values differ from the answers 0, 1 and 2, so they can't be
    // mistaken for an answer in a recorded line.
    static rt::Value pair78() {
        auto list = rt::Array::create();
        list->push(rt::Value(7));
        list->push(rt::Value(8));
        return rt::Value(list);
    }
    // Gives null both for an empty queue and for a head of another type, so asserting on the
    // result also checks which dialog is in front.
    template <typename T> static std::shared_ptr<T> front() {
        const auto queue = DialogManager::queueSnapshot();
        return queue.empty() ? nullptr : std::dynamic_pointer_cast<T>(queue.front());
    }
    // A press and release at the button's middle, as the player taps it.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        // An assertion in a void helper leaves only the helper: with a null button the test
        // records the failure and runs on without a tap.
        ASSERT_TRUE(button);
        // The pending HUD update runs first so that the bounds read below belong to the drawn
        // button. The click lock is then reset, so a tap soon after another one still counts.
        HudManager::update();
        game::hud::ButtonElement::resetClickLock();
        // The bounds are taken in stage coordinates because tap() works on the stage, not in the
        // button's own space.
        const auto bounds = button->getDisplay()->getBounds(&m_Runtime->stage());
        m_Runtime->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // The dialog's button of that art symbol.
    static std::shared_ptr<game::hud::ButtonElement> button(const HudElement& dialog, std::string_view symbol) {
        // Looks at direct children only and compares the art's class name, so a button nested
        // deeper is not found and gives null.
        for (const auto& child : dialog.children()) {
            auto found = std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
            if (found && found->getDisplay()->qualifiedClassName() == symbol)
                return found;
        }
        return nullptr;
    }
    static std::shared_ptr<game::hud::ButtonElement> buy(const HudElement& dialog) {
        return button(dialog, "PurchaseRemainingLunarButtonMC");
    }
    // Opens the dialog with a recording callback and draws it once. The result comes from the
    // queue's head, so a dialog left over from an earlier step has to be removed first.
    std::shared_ptr<dlg::InsufficientFundsLunarDialog> lunarDialog(const rt::Value& data) {
        HudCreationManager::insufficientFundsLunarDialog(recorder(), data);
        HudManager::update();
        return front<dlg::InsufficientFundsLunarDialog>();
    }
    // A cosmic forge: the dust cap.
    void placeForge() {
        auto forge = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kForgeTile), engine::GameObj::getNewBuildUID(),
                                                 std::make_shared<engine::IsoVec>(6, 3, 0));
        ASSERT_TRUE(forge);
        BM::createBuildingDataFromTile(forge);
        // The dust tests ask for up to 120 dust, so the cap must reach that amount before they can
        // say anything about buying it.
        ASSERT_GE(m_Player->getMaxDust(), 120);
    }
    // The star-gem spends of a "store purchase" recorded so far, as their parameters.
    std::vector<rt::ObjectPtr> storeSpends() const {
        std::vector<rt::ObjectPtr> spends;
        for (const auto& [name, params] : m_Stats) {
            // The params are tested before they are read, as a recorded event may carry none.
            // Spends from another source are left out, so the size of the result counts store
            // purchases alone.
            if (name == "cash_spend" && params && params->get("cash_spend_source").toString() == "store purchase")
                spends.push_back(params);
        }
        return spends;
    }

    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Sounds;
};

// The price depends on the missing amount and the level, and it is worked out again at each
// reading. With 250 missing it falls from 19 star gems at level 1 to 3 at level 100.
TEST_F(ShortageDialogsTest, TheMissingLunarIsPricedAtTheLevelOfEachReading) {
    struct Case {
        int32_t need;
        int32_t level;
        int32_t price;
    };
    // The bundled tuning: "lunarToStarGems" 10, 100, 0.9.
    for (const Case& c : {Case{250, 1, 19}, Case{250, 100, 3}, Case{1250, 7, 53}, Case{1250, 50, 17}}) {
        SCOPED_TRACE(std::to_string(c.need) + " at " + std::to_string(c.level));
        wallet(c.level, 0, 0);
        auto dialog = lunarDialog(options({{"lunarAmount", rt::Value(c.need)}}));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->remainingLunarToStargems(), c.price);
        // Empties the queue so that the next pass finds its own dialog at the head and not this
        // one.
        DialogManager::reset();
    }
    // A modifier on g = 10: 10 ^ 0.9 = 7.94, cut to 7.
    wallet(1, 0, 0);
    // Pins the unmodified price at 10 first; without that, the 7 below would not prove that the
    // modifier was applied as a power.
    ASSERT_EQ(game::Macro::lunarToStarGems(129, 1), 10);
    auto modified = lunarDialog(options({{"lunarAmount", rt::Value(129)}, {"modifier", rt::Value(0.9)}}));
    ASSERT_TRUE(modified);
    EXPECT_EQ(modified->remainingLunarToStargems(), 7);
    DialogManager::reset();
    // Dust: "dustToStarGems" 5, 0.9.
    placeForge();
    HudCreationManager::insufficientFundsDustDialog(recorder(), options({{"dustAmount", rt::Value(37)}}));
    auto dust = front<dlg::InsufficientFundsDustDialog>();
    ASSERT_TRUE(dust);
    EXPECT_EQ(dust->remainingLunarToStargems(), 7);
    DialogManager::reset();

    // A level-up between opening and the tap: the tap pays the new level's price.
    wallet(7, 100, 60);
    auto dialog = lunarDialog(options({{"lunarAmount", rt::Value(1350)}}));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->remainingLunarToStargems(), 53);
    // The level changes while the dialog is open. 1350 needed less 100 owned leaves 1250 missing,
    // which costs 53 at level 7 but 17 at level 50, so 60 - 17 = 43 star gems remain.
    m_Player->m_PlayerSaveData->setLevel(50);
    press(buy(*dialog));
    EXPECT_EQ(walletText(), "1350 43 0") << "17 star gems at level 50, the same 1250 lunar";
}

TEST_F(ShortageDialogsTest, BodiesShowTheirAmountsWithOrWithoutSeparators) {
    wallet(7, 100, 0);
    auto missing = lunarDialog(options({{"lunarAmount", rt::Value(1350)}}));
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->infoText().find("1,250"), std::string::npos) << missing->infoText();
    EXPECT_EQ(missing->infoTitle(), LocalizationManager::msg("infodialog_2_title"));
    DialogManager::reset();
    // totalCost changes only the amount shown in the text. The price still follows the 1250
    // missing, not the 1500 shown.
    auto total = lunarDialog(options({{"lunarAmount", rt::Value(1350)}, {"totalCost", rt::Value(1500)}}));
    ASSERT_TRUE(total);
    EXPECT_NE(total->infoText().find("1,500"), std::string::npos) << total->infoText();
    EXPECT_EQ(total->remainingLunarToStargems(), 53) << "the price of the 1250 missing";
    DialogManager::reset();

    auto lunar = HudCreationManager::confirmationDialogUseLunar(recorder(), options({{"lunar", rt::Value(1500)}}));
    EXPECT_NE(lunar->infoText().find("1,500"), std::string::npos) << lunar->infoText();
    EXPECT_EQ(lunar->infoTitle(), LocalizationManager::msg("infodialog_32_title"));
    auto gems =
        HudCreationManager::confirmationDialogUseStarGems(recorder(), options({{"stargems", rt::Value(1500)}}));
    EXPECT_NE(gems->infoText().find("1500"), std::string::npos) << gems->infoText();
    EXPECT_EQ(gems->infoText().find("1,500"), std::string::npos) << gems->infoText();
    EXPECT_EQ(gems->infoTitle(), LocalizationManager::msg("infodialog_26_title"));
    DialogManager::reset();
    // Without a "stargems" entry the value is -1 and is shown as it stands, and the dialog can
    // still be accepted.
    auto none = HudCreationManager::confirmationDialogUseStarGems(recorder(), options({}));
    EXPECT_EQ(none->m_StarGemValue, -1);
    EXPECT_NE(none->infoText().find("-1"), std::string::npos) << none->infoText();
    HudManager::update();
    press(none->acceptButton());
    // The single "2" is the star-gem consent's accept answer. It also shows that the dialogs
    // dropped by the resets above gave no answer.
    EXPECT_EQ(m_Calls, std::vector<std::string>{"2"});
}

// The whole path of a purchase: 60 - 53 = 7 star gems are left, the 1250 missing bring the lunar
// to 1350, one spend is recorded and the dialog closes.
TEST_F(ShortageDialogsTest, BuyingTheMissingLunarPaysOnceAndAnswersOne) {
    wallet(7, 100, 60);
    auto dialog = lunarDialog(options({{"lunarAmount", rt::Value(1350)}, {"callbackParams", pair78()}}));
    ASSERT_TRUE(dialog);
    // Cleared after opening, so the spends counted below come from the tap alone.
    m_Stats.clear();
    press(buy(*dialog));
    EXPECT_EQ(walletText(), "1350 7 0");
    EXPECT_EQ(m_Calls, std::vector<std::string>{"1"}) << "the answer alone, whatever callbackParams";
    const auto spends = storeSpends();
    ASSERT_EQ(spends.size(), 1u);
    const auto lunarItem = managers::StoreManager::getBuyLunarItem();
    ASSERT_TRUE(lunarItem);
    EXPECT_EQ(spends[0]->get("item_id").toInt32(), lunarItem->id);
    EXPECT_EQ(spends[0]->get("item_quantity").toInt32(), 1);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(m_Sounds.empty() || std::find(m_Sounds.begin(), m_Sounds.end(), "#12") == m_Sounds.end());
}

TEST_F(ShortageDialogsTest, TooFewStarGemsDeclinedOrNothingMissingChangeNoBalance) {
    // Too few star gems: the notice with its text, answer 0.
    wallet(7, 100, 10);
    // The 1250 missing cost 53 star gems and the wallet holds 10. The tap answers 0, leaves the
    // balances alone and puts the notice at the head of the queue.
    auto shortDialog = lunarDialog(options({{"lunarAmount", rt::Value(1350)}}));
    press(buy(*shortDialog));
    EXPECT_EQ(walletText(), "100 10 0");
    EXPECT_EQ(m_Calls, std::vector<std::string>{"0"});
    auto notice = front<dlg::InsufficientFundsStargemsDialog>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("infodialog_48_info"));
    DialogManager::reset();

    // Declined.
    m_Calls.clear();
    auto declined = lunarDialog(options({{"lunarAmount", rt::Value(1350)}}));
    press(declined->declineButton());
    EXPECT_EQ(m_Calls, std::vector<std::string>{"0"});
    EXPECT_EQ(walletText(), "100 10 0");
    DialogManager::reset();

    // The amount missing at construction is credited, whatever the balance did since.
    m_Calls.clear();
    wallet(7, 100, 60);
    auto later = lunarDialog(options({{"lunarAmount", rt::Value(1350)}}));
    // The balance grows to 600 after the dialog fixed its missing 1250, so the purchase ends at
    // 600 + 1250 = 1850 rather than at the 1350 first asked for.
    m_Player->m_PlayerSaveData->setCurrency(600);
    press(buy(*later));
    EXPECT_EQ(walletText(), "1850 7 0");
    DialogManager::reset();

    // Nothing missing (a need the balance covers): nothing paid or credited, answer 1.
    m_Calls.clear();
    m_Stats.clear();
    wallet(7, 100, 60);
    // A need of 80 against 100 owned gives a remainder of 0, not -20. The price is then 0 as well,
    // and the answer is still 1 because the player can go on.
    auto covered = lunarDialog(options({{"lunarAmount", rt::Value(80)}}));
    EXPECT_EQ(covered->remainingLunar(), 0);
    EXPECT_EQ(covered->remainingLunarToStargems(), 0);
    press(buy(*covered));
    EXPECT_EQ(walletText(), "100 60 0");
    EXPECT_EQ(m_Calls, std::vector<std::string>{"1"});
    EXPECT_TRUE(storeSpends().empty());
}

TEST_F(ShortageDialogsTest, AStoreWithoutTheLunarItemRecordsMinusOne) {
    wallet(7, 100, 60);
    // Empties the store before the dialog opens. The purchase itself doesn't depend on the store's
    // lunar item: the wallet changes as usual and the spend is recorded with the id -1.
    managers::StoreManager::reset();
    ASSERT_FALSE(managers::StoreManager::getBuyLunarItem());
    auto dialog = lunarDialog(options({{"lunarAmount", rt::Value(1350)}}));
    m_Stats.clear();
    press(buy(*dialog));
    EXPECT_EQ(walletText(), "1350 7 0");
    const auto spends = storeSpends();
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0]->get("item_id").toInt32(), -1);
}

// 120 needed less 83 owned leaves 37 dust, which costs 7 star gems: 20 - 7 = 13 remain and the
// dust reaches 120. The forge is placed first so that the cap leaves room for it.
TEST_F(ShortageDialogsTest, TheMissingDustIsBoughtThroughTheStore) {
    wallet(7, 0, 20, 83);
    placeForge();
    HudCreationManager::insufficientFundsDustDialog(recorder(), options({{"dustAmount", rt::Value(120)}}));
    HudManager::update();
    auto dialog = front<dlg::InsufficientFundsDustDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->remainingDust(), 37);
    press(buy(*dialog));
    EXPECT_EQ(walletText(), "0 13 120");
    EXPECT_EQ(m_Calls, std::vector<std::string>{"1"});
}

// Unlike the shortage dialogs, the consents append callbackParams to the answer. Accepting gives 2
// for star gems and 1 for lunar; declining the star-gem consent gives 0.
TEST_F(ShortageDialogsTest, ConsentsAnswerWithTheirParamsAndOnlyTheLunarOnePlaysItsSound) {
    const auto data = options({{"stargems", rt::Value(5)}, {"callbackParams", pair78()}, {"sound", rt::Value(12)}});
    auto accepted = HudCreationManager::confirmationDialogUseStarGems(recorder(), data);
    press(accepted->acceptButton());
    auto declined = HudCreationManager::confirmationDialogUseStarGems(recorder(), data);
    press(declined->declineButton());
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"2 7 8", "0 7 8"}));
    EXPECT_EQ(std::count(m_Sounds.begin(), m_Sounds.end(), "#12"), 0) << "no end sound for star gems";
    // Only the answers are cleared. The sound log runs on, so the final count of one covers the
    // star-gem dialogs as well.
    m_Calls.clear();
    auto lunar = HudCreationManager::confirmationDialogUseLunar(
        recorder(), options({{"lunar", rt::Value(5)}, {"callbackParams", pair78()}, {"sound", rt::Value(12)}}));
    press(lunar->acceptButton());
    EXPECT_EQ(m_Calls, std::vector<std::string>{"1 7 8"});
    EXPECT_EQ(std::count(m_Sounds.begin(), m_Sounds.end(), "#12"), 1);
}

// Both buttons close the notice. The first leaves the queue empty, while the second leaves the
// store as the one queued dialog.
TEST_F(ShortageDialogsTest, TheStarGemNoticeClosesOrOpensTheStoreAtTheStarGemItem) {
    auto done = HudCreationManager::insufficientFundsStargemsDialog("short");
    HudManager::update();
    press(button(*done, "DoneButtonMC"));
    EXPECT_TRUE(done->isClosed());
    EXPECT_TRUE(queued().empty());

    auto store = HudCreationManager::insufficientFundsStargemsDialog("short");
    HudManager::update();
    press(button(*store, "PurchaseStargemsButtonMC"));
    EXPECT_TRUE(store->isClosed());
    EXPECT_EQ(queued(), std::vector<std::string>{"StoreDialog"});
    auto opened = front<dlg::StoreDialog>();
    ASSERT_TRUE(opened);
    // Opened at the star-gem item: at the tab that lists it, with no way back past it.
    ASSERT_TRUE(managers::StoreManager::getBuyStarGemsItem());
    EXPECT_FALSE(opened->tabTrail().empty());
    // The back button may be absent or merely hidden; both mean the player can't step back from
    // the tab.
    EXPECT_FALSE(opened->backButton() && opened->backButton()->getDisplay()->visible());
}

} // namespace
} // namespace vex::test

#endif
