// The laboratory's craft, upgrade and finish-upgrade confirmations over the
// bundled content and art, opened from the laboratory dialog's first slot
// (item 1001: craft 300 s for 10 dust, upgrade 600 s for 20 dust, the next
// craft 15 dust; speed-up tuning base 1, exponent 1).

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/laboratory/CraftItemsDialog.h"
#include "game/hud/laboratory/LaboratoryConfirmations.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "managers/events/TutorialManager.h"
#include "managers/sound/SoundManager.h"

#include <algorithm>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;

// SetUp sets the server time to this value and nothing in this file moves it on, so a job booked
// in a test still has its whole duration ahead of it: a 300 s craft reads "05m 00s" in the queue.
constexpr double kLabConfirmNow = 1000000;

// The laboratory dialog, counting what the confirmations' callbacks ask of it.
class RecordingLab : public dlg::CraftItemsDialog {
public:
    using CraftItemsDialog::CraftItemsDialog;
    // Counts and then runs the real redraw, so the tests can read the dialog's texts as well as
    // the count.
    void updateDisplay() override {
        ++m_Redraws;
        CraftItemsDialog::updateDisplay();
    }
    // Keeps the call as one line of slot, loot id and answer, for example "0 1001 1", before the
    // base handles it. Comparing the whole vector then also shows that the call came once.
    void onCraftStarted(int32_t slot, int32_t lootId, int32_t answer) override {
        m_Started.push_back(std::to_string(slot) + " " + std::to_string(lootId) + " " + std::to_string(answer));
        CraftItemsDialog::onCraftStarted(slot, lootId, answer);
    }
    // openLab() sets this back to 0 after the first update, so a test counts the redraws that come
    // after opening.
    int m_Redraws = 0;
    std::vector<std::string> m_Started;
};

// A test usually calls openLab(), presses a button found by slotButton(), picks the confirmation
// out of the dialog queue with front() and presses its accept or decline button. Other tests build
// the confirmation through HudCreationManager with options(), and recorder() as callback where the
// arguments matter. The laboratory tile m_Lab and the player come from the base fixture, so its
// SetUp has to run first.
class LaboratoryItemConfirmationsTest : public EconomyDialogsFixture {
protected:
    using Callback = dlg::ConfirmationDialog::Callback;

    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        managers::TimeManager::setServerTime(kLabConfirmNow);
        // The observer captures this fixture, so TearDown has to take it out before the fixture
        // goes.
        managers::SoundManager::setPlayObserver([this](const std::string& sound) { m_Sounds.push_back(sound); });
        managers::TutorialManager::init();
        // The laboratory's own tutorial is seen: the slots are in front.
        managers::TutorialManager::setTutorialDialogViewed(290);
        // The forge holds the dust a shortage dialog may buy.
        m_Forge = m_Player->newBuildTableTile(engine::TileTag::getTagByID(313), engine::GameObj::getNewBuildUID(),
                                              std::make_shared<engine::IsoVec>(8, 3, 0));
        // The tile alone carries no building record; this makes one for the forge.
        BM::createBuildingDataFromTile(m_Forge);
    }
    // The sound observer goes first because it points at this fixture. The dialog and the forge
    // tile are released before the base fixture takes down what they were built on.
    void TearDown() override {
        managers::SoundManager::setPlayObserver(nullptr);
        m_Lab2.reset();
        m_Forge.reset();
        managers::TutorialManager::reset();
        EconomyDialogsFixture::TearDown();
    }
    // Queues a new laboratory dialog and remembers it in m_Lab2, where options() and recorder()
    // find it. Call it before options() when the confirmation is to know its dialog.
    std::shared_ptr<RecordingLab> openLab() {
        m_Lab2 = HudElement::create<RecordingLab>(m_Lab);
        DialogManager::pushDialog(m_Lab2);
        HudManager::update();
        m_Lab2->m_Redraws = 0;
        return m_Lab2;
    }
    // Takes the first dialog in the queue that is a T or derives from it, wherever it stands, so a
    // confirmation is found although the laboratory is queued too. Null means that no such dialog
    // is queued, which the tests use to show that an offer was not made.
    template <typename T> static std::shared_ptr<T> front() {
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    // A failed ASSERT here leaves press() but not the calling test, which goes on to its own
    // checks. The update before the press brings the HUD up to date, and the one after it lets the
    // outcome show in the texts read next.
    static void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        // The buttons share a lock after a press. Without this, the second press of a test,
        // following at once, could be refused.
        ButtonElement::resetClickLock();
        EXPECT_EQ(ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
        HudManager::update();
    }
    // A button of the laboratory's first slot.
    static std::shared_ptr<ButtonElement> slotButton(const HudElement& lab, std::string_view name) {
        // A missing slot, a missing child or a child that is no button all give null, which
        // press() reports as a failure.
        const auto slot = lab.getChildElementByName("item0");
        return slot ? std::dynamic_pointer_cast<ButtonElement>(slot->getChildElementByName(name)) : nullptr;
    }
    // What a callback got: objects by kind, numbers as text.
    Callback recorder() {
        // The returned callback captures the fixture and turns each call into one line of words in
        // argument order. A declined craft gives "lab item dialog 0 0".
        return [this](const std::vector<rt::Value>& arguments) {
            std::string line;
            for (const auto& argument : arguments) {
                std::string word = argument.toString();
                // The known objects are tried before null. The dialog is compared only while
                // m_Lab2 is set, since an empty m_Lab2 would equal an argument that holds no
                // element and a null would then read "dialog".
                if (game::hud::TileValue::unwrap(argument) == m_Lab)
                    word = "lab";
                else if (argument.as<managers::vo::BuildingItemVO>() == labItem(1001) && argument.isObject())
                    word = "item";
                else if (m_Lab2 && argument.as<HudElement>() == m_Lab2)
                    word = "dialog";
                else if (argument.isNullish())
                    word = "null";
                line += (line.empty() ? "" : " ") + word;
            }
            m_Calls.push_back(line);
        };
    }
    // The common entries are set first and the caller's last, so a test can add a key such as
    // "sound" or replace one of the defaults.
    rt::Value options(std::initializer_list<std::pair<const char*, rt::Value>> entries) const {
        auto object = rt::Object::create();
        object->set("tile", game::hud::TileValue::wrap(m_Lab));
        object->set("buildingItem", rt::Value(labItem(1001)));
        object->set("tag", rt::Value(managers::LootManager::getTagById(1001)));
        // Null until openLab() has run; the callback then gets no laboratory dialog.
        object->set("fromDialog", m_Lab2 ? rt::Value(m_Lab2) : rt::Value::null());
        for (const auto& [key, value] : entries)
            object->set(key, value);
        return rt::Value(object);
    }
    // Currency, currency2 and dust in that order: "0 10 5" is no currency, 10 star gems and 5
    // dust.
    std::string walletText() const {
        return std::to_string(m_Player->currency()) + " " + std::to_string(m_Player->getCurrency2()) + " " +
               std::to_string(m_Player->getDust());
    }
    // Changes the player's record where there is one, and leaves it to the fixture's setLevel()
    // where the item has none yet.
    void setItemLevel(int32_t lootId, int32_t level) {
        if (const auto record = m_Player->getItemUpgradeData(lootId))
            record->setUpgradeLevel(level);
        else
            setLevel(lootId, level);
    }
    // An item without a record counts as level 0, so tests can compare levels before the first
    // upgrade.
    int32_t itemLevel(int32_t lootId) const {
        const auto record = m_Player->getItemUpgradeData(lootId);
        return record ? record->getUpgradeLevel() : 0;
    }
    // Finds a button by the class name of its art symbol rather than by instance name. It looks at
    // direct children only, so a nested button gives null.
    static std::shared_ptr<ButtonElement> button(const HudElement& dialog, std::string_view symbol) {
        for (const auto& child : dialog.children()) {
            auto found = std::dynamic_pointer_cast<ButtonElement>(child);
            if (found && found->getDisplay()->qualifiedClassName() == symbol)
                return found;
        }
        return nullptr;
    }
    static bool symbolIs(const std::shared_ptr<ButtonElement>& button, std::string_view symbol) {
        return button && button->getDisplay()->qualifiedClassName() == symbol;
    }

    // The dialog opened last, null before the first openLab().
    std::shared_ptr<RecordingLab> m_Lab2;
    std::shared_ptr<engine::Tile> m_Forge;
    std::vector<std::string> m_Calls;
    // Names as the sound manager reports them; a sound asked for by number reads "#12".
    std::vector<std::string> m_Sounds;
};

TEST_F(LaboratoryItemConfirmationsTest, TheCraftConfirmationShowsTheDescriptionAndEveryUnitOfTheCraftTime) {
    auto lab = openLab();
    press(slotButton(*lab, "buyItemButton"));
    auto craft = front<dlg::ConfirmationDialogCraftItem>();
    ASSERT_TRUE(craft);
    EXPECT_EQ(craft->m_DialogFlag, 2u);
    EXPECT_EQ(text(*craft, "info$craftingTimeInfo"), "05m 00s");
    EXPECT_EQ(text(*craft, "info$craftingItemInfo"), LocalizationManager::msg("loot_item_1001_upgrade_0"));
    // The check above compares against the same lookup, so it would also pass if both sides were
    // just the key. This one shows that the text really exists.
    EXPECT_NE(LocalizationManager::msg("loot_item_1001_upgrade_0"), "loot_item_1001_upgrade_0");
    EXPECT_EQ(text(*craft, "info$infoText"), "10 " + LocalizationManager::msg("cosmicdust"));
    EXPECT_TRUE(symbolIs(craft->acceptButton(), "CraftThisItemButtonMC"));
    EXPECT_EQ(craft->getValue(HudVariableManager::kValueLoot).as<engine::LootTag>(),
              managers::LootManager::getTagById(1001));
    // 3725 s is 3600 + 2 * 60 + 5. The open dialog is asked directly, which shows that it reads
    // the item's time anew instead of keeping the 300 s it opened with.
    labItem(1001)->setBuildTimeInSeconds(0, 3725);
    EXPECT_EQ(craft->craftingTimeInfo(), "01h 02m 05s") << "every unit after the first";
    craft->close();
}

TEST_F(LaboratoryItemConfirmationsTest, ADeclinedCraftCallsBackWithZeroAndBooksNothing) {
    openLab();
    // Built after openLab(), so that options() fills in "fromDialog" and the callback's third word
    // is "dialog".
    auto craft = HudCreationManager::confirmationDialogCraftItem(recorder(), options({}));
    HudManager::update();
    press(craft->declineButton());
    // The last number is the answer, 0 for a decline. Equality with a vector of one line also
    // rules out a second call.
    EXPECT_EQ(m_Calls, std::vector<std::string>{"lab item dialog 0 0"});
    EXPECT_FALSE(BM::getCraftItemAppointmentById(m_Lab, 1001));
    EXPECT_EQ(m_Player->getDust(), kStartDust);
}

// A shortfall is offered in the currency the price is in: the bundled crafts cost dust.
TEST_F(LaboratoryItemConfirmationsTest, AnAcceptedCraftIsPaidInDustOrOffersTheMissingDust) {
    struct Case {
        int32_t dust;
        bool booked;
        std::string wallet;
    };
    // The price is 10 dust. With 10 held the craft is booked and the dust falls to 0; with 5 held
    // nothing is booked and the wallet stays as it was.
    for (const Case& c : {Case{10, true, "0 10 0"}, Case{5, false, "0 10 5"}}) {
        SCOPED_TRACE(c.dust);
        // Both cases share one fixture. A dialog left by the first would be found by front() in
        // the second, and a craft left running would stand in for the one the second case must not
        // book.
        DialogManager::reset();
        for (const auto& job : dlg::CraftItemsDialog::getLaboratoryCraftAppointmentsInOrder(m_Lab, false))
            BM::cancelAppointment(m_Lab, BM::kAppointmentTypeCraftItem, job->getSlot());
        // The wallet is filled after the cancelling, so whatever a cancelled job gives back cannot
        // shift the figures the case expects.
        m_Player->m_PlayerSaveData->setCurrency(0);
        m_Player->m_PlayerSaveData->setCurrency2(10);
        m_Player->m_PlayerSaveData->setDust(c.dust);
        auto lab = openLab();
        press(slotButton(*lab, "buyItemButton"));
        auto craft = front<dlg::ConfirmationDialogCraftItem>();
        ASSERT_TRUE(craft);
        press(craft->acceptButton());
        EXPECT_EQ(walletText(), c.wallet);
        const auto job = BM::getCraftItemAppointmentById(m_Lab, 1001);
        EXPECT_EQ(static_cast<bool>(job), c.booked);
        EXPECT_FALSE(front<dlg::InsufficientFundsLunarDialog>()) << "dust is never offered as lunar";
        if (c.booked) {
            // The slot is taken from the booked job itself, so the check does not depend on which
            // one was free.
            EXPECT_EQ(lab->m_Started, std::vector<std::string>{std::to_string(job->getSlot()) + " 1001 1"});
            EXPECT_TRUE(managers::TutorialManager::isTutorialDialogViewed(290));
            EXPECT_EQ(text(*lab, "queue0.queueTime"), "05m 00s");
            EXPECT_FALSE(front<dlg::InsufficientFundsDustDialog>());
            continue;
        }
        auto shortfall = front<dlg::InsufficientFundsDustDialog>();
        ASSERT_TRUE(shortfall);
        EXPECT_EQ(shortfall->remainingDust(), 5) << "10 asked, 5 held";
        // Bought and retried: the missing dust for star gems, then the craft paid in full.
        press(button(*shortfall, "PurchaseRemainingLunarButtonMC"));
        HudManager::update();
        EXPECT_TRUE(BM::getCraftItemAppointmentById(m_Lab, 1001));
        // The 5 held and the 5 bought make up the price of 10, so nothing is left over.
        EXPECT_EQ(m_Player->getDust(), 0);
        // Only the direction is checked, so the test does not hang on the rate at which star gems
        // buy dust.
        EXPECT_LT(m_Player->getCurrency2(), 10);
        EXPECT_EQ(text(*lab, "queue0.queueTime"), "05m 00s");
    }
}

TEST_F(LaboratoryItemConfirmationsTest, TheUpgradeConfirmationShowsTheNextLevelAndPaysOnAcceptOnly) {
    auto lab = openLab();
    press(slotButton(*lab, "upgradeItemButton"));
    auto upgrade = front<dlg::ConfirmationDialogUpgradeItem>();
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->m_DialogFlag, 2u);
    // The item is at level 0 and the upgrade leads to level 1, so entry 1 is shown where the craft
    // confirmation shows entry 0.
    EXPECT_EQ(text(*upgrade, "info$upgradeItemInfo"), LocalizationManager::msg("loot_item_1001_upgrade_1"));
    EXPECT_EQ(text(*upgrade, "info$upgradeTimeInfo"), "10m 00s");
    EXPECT_EQ(text(*upgrade, "info$newItemCost"), "15");
    EXPECT_TRUE(symbolIs(upgrade->acceptButton(), "OkButtonMC"));
    press(upgrade->declineButton());
    EXPECT_EQ(lab->m_Redraws, 1) << "a decline redraws the laboratory too";
    EXPECT_FALSE(BM::getUpgradeItemAppointmentById(m_Lab, 1001));
    EXPECT_EQ(m_Player->getDust(), kStartDust);

    // The sound the opener passes plays on accept.
    upgrade = HudCreationManager::confirmationDialogUpgradeItem(
        [](const std::vector<rt::Value>& arguments) {
            // The upgrade callback has four arguments, tile, item, dialog and answer, one fewer
            // than the craft callback.
            ASSERT_EQ(arguments.size(), 4u);
            BM::beginUpgradingItemConfirmation(game::hud::TileValue::unwrap(arguments[0]),
                                               arguments[1].as<managers::vo::BuildingItemVO>(),
                                               std::dynamic_pointer_cast<managers::EconomyDialog>(
                                                   arguments[2].as<HudElement>()),
                                               arguments[3].toInt32());
        },
        options({{"sound", rt::Value(12)}}));
    // Opening the dialog and the earlier presses may have played sounds, so the list is emptied to
    // leave those of the accept.
    m_Sounds.clear();
    press(upgrade->acceptButton());
    // Counted rather than compared as a whole, since the press may play sounds of its own.
    EXPECT_EQ(std::count(m_Sounds.begin(), m_Sounds.end(), "#12"), 1);
    EXPECT_TRUE(BM::getUpgradeItemAppointmentById(m_Lab, 1001));
    EXPECT_EQ(m_Player->getDust(), kStartDust - 20);
    // One redraw from the decline above and one from this accept, which reached the laboratory
    // through "fromDialog".
    EXPECT_EQ(lab->m_Redraws, 2);
}

TEST_F(LaboratoryItemConfirmationsTest, AnUpgradeShortOfDustOffersTheMissingDust) {
    m_Player->m_PlayerSaveData->setDust(5);
    auto lab = openLab();
    press(slotButton(*lab, "upgradeItemButton"));
    auto upgrade = front<dlg::ConfirmationDialogUpgradeItem>();
    ASSERT_TRUE(upgrade);
    press(upgrade->acceptButton());
    EXPECT_FALSE(front<dlg::InsufficientFundsLunarDialog>());
    auto shortfall = front<dlg::InsufficientFundsDustDialog>();
    ASSERT_TRUE(shortfall);
    EXPECT_EQ(shortfall->remainingDust(), 15) << "20 asked, 5 held";
    EXPECT_FALSE(BM::getUpgradeItemAppointmentById(m_Lab, 1001));
}

TEST_F(LaboratoryItemConfirmationsTest, DescriptionsPastTheItemsUpgradeEntriesAreEmpty) {
    openLab();
    // Both dialogs are built before the level changes. The checks below call their methods
    // directly, so they show that the level is read at each call.
    auto upgrade = HudCreationManager::confirmationDialogUpgradeItem(nullptr, options({}));
    auto craft = HudCreationManager::confirmationDialogCraftItem(nullptr, options({}));
    setItemLevel(1001, 2);
    // The upgrade looks one level ahead, 2 + 1 = 3, past the last entry, while the craft still
    // finds entry 2 for the current level.
    EXPECT_EQ(upgrade->upgradeItemInfo(), "") << "no entry 3";
    EXPECT_EQ(craft->craftingItemInfo(), LocalizationManager::msg("loot_item_1001_upgrade_2"));
    setItemLevel(1001, 9);
    EXPECT_EQ(craft->craftingItemInfo(), "");
    EXPECT_EQ(upgrade->upgradeItemInfo(), "");
    // Without an item nothing is read.
    auto bare = HudCreationManager::confirmationDialogUpgradeItem(nullptr, rt::Value::null());
    EXPECT_EQ(bare->upgradeItemInfo(), "");
    EXPECT_EQ(bare->newItemCost(), "0");
    EXPECT_EQ(bare->upgradeTimeInfo(), managers::TimeManager::secsToString(0, -1, 0));
}

TEST_F(LaboratoryItemConfirmationsTest, FinishingAnUpgradeNowPaysTheFixedPriceAndCompletesIt) {
    struct Case {
        const char* name;
        int32_t gems;
        bool accept;
        int32_t gemsAfter;
        int32_t level;
        bool notice;
    };
    // The price is 10 star gems. Ten held are spent and the level rises to 1, nine leave
    // everything as it was and raise the notice, and a decline with enough held changes nothing.
    for (const Case& c : {Case{"paid", 10, true, 0, 1, false}, Case{"short", 9, true, 9, 0, true},
                          Case{"declined", 10, false, 10, 0, false}}) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        // The "paid" case leaves the item at level 1 and the "short" case leaves its job running,
        // so each case first puts both back.
        setItemLevel(1001, 0);
        if (const auto old = BM::getUpgradeItemAppointmentById(m_Lab, 1001))
            BM::cancelAppointment(m_Lab, static_cast<uint32_t>(old->getType()), old->getSlot());
        // Books the upgrade directly, without a dialog, as the test is about finishing it.
        BM::beginUpgradingItemConfirmation(m_Lab, labItem(1001), nullptr, BM::kAnswerTrue);
        const auto job = BM::getUpgradeItemAppointmentById(m_Lab, 1001);
        ASSERT_TRUE(job);
        m_Player->m_PlayerSaveData->setCurrency2(c.gems);
        auto lab = openLab();
        press(slotButton(*lab, "speedUpUpgradeButton"));
        auto finish = front<dlg::ConfirmationDialogSpeedUpItemUpgrade>();
        ASSERT_TRUE(finish);
        EXPECT_EQ(finish->m_DialogFlag, 2u);
        EXPECT_EQ(finish->starGemValue(), 10) << "600 s at base 1, exponent 1";
        EXPECT_EQ(text(*finish, "info$infoText"), msgWith("laboratory_finish_upgrade", "10"));
        // Shows that the price really gets into the message; a text without a place for it would
        // pass the check above on both sides.
        EXPECT_NE(msgWith("laboratory_finish_upgrade", "10").find("10"), std::string::npos);
        EXPECT_EQ(text(*finish, "info$infoTitle"), LocalizationManager::msg("infodialog_26_title"));
        press(c.accept ? finish->acceptButton() : finish->declineButton());
        EXPECT_EQ(m_Player->getCurrency2(), c.gemsAfter);
        EXPECT_EQ(itemLevel(1001), c.level);
        // Finishing the upgrade removes its job, so a job remains exactly where the level is still
        // 0.
        EXPECT_EQ(static_cast<bool>(BM::getUpgradeItemAppointmentById(m_Lab, 1001)), c.level == 0);
        EXPECT_EQ(static_cast<bool>(front<dlg::InsufficientFundsStargemsDialog>()), c.notice);
        if (c.notice)
            EXPECT_EQ(front<dlg::InsufficientFundsStargemsDialog>()->infoText(),
                      LocalizationManager::msg("infodialog_7_info"));
        EXPECT_EQ(lab->m_Redraws, 1) << "redrawn whatever the answer";
    }
}

TEST_F(LaboratoryItemConfirmationsTest, TheFinishNowCallbackGetsTheAnswerFirst) {
    openLab();
    auto finish = HudCreationManager::confirmationDialogSpeedUpItemUpgrade(
        recorder(), options({{"stargems", rt::Value(3)}, {"info", rt::Value("laboratory_finish_upgrade")}}));
    // Taken just before the press, so any difference would come from accepting.
    const std::string before = walletText();
    press(finish->acceptButton());
    // Here the answer leads, 2 for an accept, whereas the craft and upgrade callbacks put it last.
    EXPECT_EQ(m_Calls, std::vector<std::string>{"2 lab item dialog"});
    EXPECT_EQ(walletText(), before) << "the dialog pays nothing itself";
}

} // namespace
} // namespace vex::test

#endif
