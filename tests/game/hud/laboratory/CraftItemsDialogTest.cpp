// The laboratory's dialog and its queue's cancel and finish-now confirmations
// over the bundled content and art (speed-up tuning: base 1, exponent 1).

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/laboratory/CraftItemsDialog.h"
#include "game/hud/laboratory/LaboratoryConfirmations.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "generated/io2/AppointmentSaveData.h"
#include "rt/filters/DropShadowFilter.h"
#include "rt/text/TextField.h"

#include <algorithm>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;

// The fixed server time, in seconds, from which the tests derive start times and expected
// countdowns.
constexpr double kNow = 1000000;

// Drives the laboratory dialog against the real building manager. The clock moves when a test sets
// it or calls second(), so remaining times and prices come out exact.
class CraftItemsDialogTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // Set after the base has finished, so its own set-up cannot overwrite the time.
        managers::TimeManager::setServerTime(kNow);
    }

    // A craft of the item paid as the player pays it (dust).
    JobPtr craft(int32_t lootId) {
        // Passes the confirmation's accepting answer straight in, so the normal cost is charged
        // without a dialog. The lookup gives null if nothing was booked, hence the callers'
        // asserts.
        BM::beginCraftingItemConfirmation(m_Lab, labItem(lootId), nullptr, 0, BM::kAnswerTrue);
        return BM::getCraftItemAppointmentById(m_Lab, lootId);
    }
    // A craft booked without its cost, then given its own start and length.
    JobPtr booked(int32_t lootId, double start, double duration) {
        // The idle-slot constant leaves the choice of slot to the manager, so tests read it from
        // the job instead of assuming one.
        managers::AppointmentOptions options;
        options.lootId = lootId;
        options.flags = BM::kSchedulingFlagIgnoreCosts;
        EXPECT_EQ(BM::scheduleAppointment(m_Lab, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle, options), 0);
        auto job = BM::getCraftItemAppointmentById(m_Lab, lootId);
        EXPECT_TRUE(job) << lootId;
        // A failed EXPECT does not stop the function, so the pointer is checked again before use.
        if (job) {
            job->getSaveData()->setStartTime(start);
            // Start and length are overwritten in the save data, which lets a test place a job in
            // the past or give it no length at all.
            job->getSaveData()->setDuration(duration);
        }
        return job;
    }
    std::shared_ptr<dlg::CraftItemsDialog> open() {
        auto dialog = HudCreationManager::craftItemsDialog(m_Lab);
        // The HUD update lets the queued dialog come up before the test reads or presses anything.
        HudManager::update();
        return dialog;
    }
    // The first queued dialog of class T.
    template <typename T> static std::shared_ptr<T> front() {
        // Searches in queue order and returns null if no dialog has this type.
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    static std::string cost(const HudElement& dialog, int entry) {
        return text(dialog, "queue" + std::to_string(entry) + ".queueFinishNow.cost$");
    }
    // One second of the home world, then the HUD's second timer.
    void second() {
        // The order matters: the clock advances first, the building manager then ends or starts
        // jobs by the new time, and the timer event makes open dialogs redraw from that state.
        managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + 1);
        BM::update(1000);
        rt::Event tick("timer");
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        HudManager::update();
    }
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        // An ASSERT in a helper leaves just the helper, so the test itself runs on after a null
        // button.
        ASSERT_TRUE(button);
        HudManager::update();
        // Presses in a test follow each other at once, so the click lock is released before each
        // one.
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(game::hud::ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
    }
    static std::shared_ptr<game::hud::ButtonElement> button(const HudElement& dialog, std::string_view symbol) {
        // Looks at direct children only, by the class name of their art. Buttons inside a queue
        // entry are reached by name instead.
        for (const auto& child : dialog.children()) {
            auto found = std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
            if (found && found->getDisplay()->qualifiedClassName() == symbol)
                return found;
        }
        return nullptr;
    }
    // Tells whether anything still listens to the shared second timer; a dialog that closed
    // without removing its listener would show here.
    static bool timerHeard() {
        return managers::TimeManager::secondTimer()->hasEventListener("timer");
    }
    std::string walletText() const {
        // Lunar, star gems and dust in one string, so one comparison covers the whole wallet.
        return std::to_string(m_Player->currency()) + " " + std::to_string(m_Player->getCurrency2()) + " " +
               std::to_string(m_Player->getDust());
    }
};

TEST_F(CraftItemsDialogTest, TheQueueOrderIsFinishedByFinishThenRunningThenIdle) {
    m_Lab->buildingData()->setUpgrade(3);
    // The current time stands for 11:00, which makes this 09:00.
    const double nine = kNow - 7200;
    // Booked in another order than they finish, so a list in booking order would fail.
    const auto finishedAtTen = booked(1001, nine + 3000, 600);  // 09:50, done 10:00
    const auto finishedAtNine = booked(1002, nine - 300, 300);  // 08:55, done 09:00
    const auto running = booked(1003, nine + 1800, 10800);      // 09:30, three hours
    ASSERT_TRUE(finishedAtTen && finishedAtNine && running);
    struct Case {
        bool idle;
        std::vector<int32_t> slots;
    };
    // Finds the one slot out of four that no job took, since the manager chose the slots.
    const auto idleSlot = [&] {
        for (int32_t slot = 0; slot < 4; ++slot) {
            if (slot != finishedAtTen->getSlot() && slot != finishedAtNine->getSlot() && slot != running->getSlot())
                return slot;
        }
        return -1;
    };
    // Finished jobs come first, earliest finish leading, then the running one. The idle slot is
    // last and disappears when idle slots are not asked for.
    for (const Case& c : {Case{true, {finishedAtNine->getSlot(), finishedAtTen->getSlot(), running->getSlot(), idleSlot()}},
                          Case{false, {finishedAtNine->getSlot(), finishedAtTen->getSlot(), running->getSlot()}}}) {
        std::vector<int32_t> slots;
        for (const auto& job : dlg::CraftItemsDialog::getLaboratoryCraftAppointmentsInOrder(m_Lab, c.idle))
            slots.push_back(job->getSlot());
        EXPECT_EQ(slots, c.slots) << "idle " << c.idle;
    }
    // No laboratory, no jobs: an empty list.
    EXPECT_TRUE(dlg::CraftItemsDialog::getLaboratoryCraftAppointmentsInOrder(nullptr, true).empty());
    // Only the slots the level unlocks: at upgrade 1 two.
    m_Lab->buildingData()->setUpgrade(1);
    // Three jobs are still booked, yet no more than two may be listed: the level limits the list
    // even for used slots.
    EXPECT_LE(dlg::CraftItemsDialog::getLaboratoryCraftAppointmentsInOrder(m_Lab, true).size(), 2u);
}

TEST_F(CraftItemsDialogTest, LockedSlotsNeedTheirLevelAndTwoCraftsTickOnlyTheEarlier) {
    ASSERT_TRUE(craft(1001));
    ASSERT_TRUE(craft(1002));
    // The first craft lasts 300 s, so 160 s remain: 02m 40s.
    managers::TimeManager::setServerTime(kNow + 140);
    auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->m_DialogFlag, 48u);
    for (int entry : {2, 3}) {
        const std::string name = "queue" + std::to_string(entry);
        // Entries count from 0 and the required levels run one ahead: entry 2 asks for level 3,
        // entry 3 for level 4.
        EXPECT_EQ(text(*dialog, name + ".itemName"), msgWith("level_require_for_slot", std::to_string(entry + 1)));
        EXPECT_TRUE(visible(*dialog, name + ".queueTimerCover")) << name;
        for (const char* hidden : {".queueCancel", ".queueFinishNow", ".queueTime"})
            EXPECT_FALSE(visible(*dialog, name + hidden)) << name << hidden;
    }
    EXPECT_EQ(dialog->currentQueueIndex(), 0);
    EXPECT_TRUE(dialog->isTicking());
    EXPECT_EQ(text(*dialog, "queue0.queueTime"), "02m 40s");
    // The second craft waits for the first, so it shows the queued text instead of a countdown.
    EXPECT_EQ(text(*dialog, "queue1.queueTime"), LocalizationManager::msg("laboratory_slot_queued"));
    // At one star gem a minute, 160 s cost 3 and the waiting 900 s cost 15.
    EXPECT_EQ(cost(*dialog, 0), "3");
    EXPECT_EQ(cost(*dialog, 1), "15") << "its own time: the whole 900 s";
    for (const char* name : {"queue0", "queue1"}) {
        for (const char* shown : {".queueCancel", ".queueFinishNow", ".queueTime", ".queueTimerCover"})
            EXPECT_TRUE(visible(*dialog, std::string(name) + shown)) << name << shown;
    }

    second();
    EXPECT_EQ(text(*dialog, "queue0.queueTime"), "02m 39s");
    EXPECT_EQ(text(*dialog, "queue1.queueTime"), LocalizationManager::msg("laboratory_slot_queued"));

    // The current craft ends: its entry idles without a price, the next one runs and ticks.
    managers::TimeManager::setServerTime(kNow + 299);
    second();
    EXPECT_EQ(dialog->currentQueueIndex(), 1);
    EXPECT_TRUE(dialog->isTicking());
    EXPECT_FALSE(visible(*dialog, "queue0.queueFinishNow"));
    EXPECT_EQ(text(*dialog, "queue0.itemName"), "");
    second();
    // Now 301 s after the start: the second craft has run for 1 s of its 900, so it began at the
    // moment the first one ended.
    EXPECT_EQ(text(*dialog, "queue1.queueTime"), "14m 59s") << "started when the first ended";

    dialog->close();
    EXPECT_FALSE(timerHeard()) << "no second timer listener after close";
}

TEST_F(CraftItemsDialogTest, ALockedSlotsDropShadowTurnsRed) {
    auto field = rt::TextField::create();
    // Starts with a black shadow, so the red found later must come from the tint.
    field->setFilters({std::make_shared<rt::DropShadowFilter>(4, 45, 0x000000)});
    dlg::CraftItemsDialog::tintLockedSlotName(*field);
    const auto filters = field->filters();
    ASSERT_EQ(filters.size(), 1u);
    const auto shadow = std::dynamic_pointer_cast<rt::DropShadowFilter>(filters.front());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color(), 0xFF0000u);
    auto plain = rt::TextField::create();
    dlg::CraftItemsDialog::tintLockedSlotName(*plain);
    // A field without a shadow gets none added.
    EXPECT_TRUE(plain->filters().empty());
}

TEST_F(CraftItemsDialogTest, ACraftStartedShowsItsTimeOnlyWhenPaidAndOnlyWhenItRuns) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isTicking());
    EXPECT_EQ(text(*dialog, "queue0.itemName"), LocalizationManager::msg("laboratory_slot_available"));
    // Star gems (2): only the refresh.
    const auto gems = booked(1001, kNow, 300);
    dialog->onCraftStarted(gems->getSlot(), 1001, 2);
    EXPECT_EQ(text(*dialog, "queue0.itemName"), LocalizationManager::msg("Finish Now"));
    EXPECT_FALSE(dialog->isTicking());
    // Paid (1): the time and the tick.
    dialog->onCraftStarted(gems->getSlot(), 1001, 1);
    EXPECT_TRUE(dialog->isTicking());
    EXPECT_EQ(text(*dialog, "queue0.queueTime"), "05m 00s");
    dialog->close();

    // A craft of no time, finished when booked: nothing busy, nothing ticks (and nothing is read).
    BM::cancelAppointment(m_Lab, BM::kAppointmentTypeCraftItem, gems->getSlot());
    auto again = open();
    // Start and end are both the current time, so the job is already finished when the dialog
    // hears of it.
    const auto instant = booked(1002, kNow, 0);
    again->onCraftStarted(instant->getSlot(), 1002, 1);
    // -1 means that no entry is being worked on.
    EXPECT_EQ(again->currentQueueIndex(), -1);
    EXPECT_FALSE(again->isTicking());
    again->close();
    EXPECT_FALSE(timerHeard());
}

TEST_F(CraftItemsDialogTest, TheCancelConfirmationCountsTwoUnitsDownAndClosesWithThreeAtTheEnd) {
    // 3725 s are 1 h, 2 min and 5 s; the two largest units are shown and the 5 s are dropped.
    const auto job = booked(1001, kNow, 3725);
    std::vector<std::string> calls;
    auto options = rt::Object::create();
    options->set("tile", game::hud::TileValue::wrap(m_Lab));
    options->set("appointment", game::hud::AppointmentValue::wrap(job));
    options->set("tag", rt::Value(managers::LootManager::getTagById(1001)));
    options->set("index", rt::Value(0));
    auto dialog = HudCreationManager::confirmationDialogCancelItem(
        [&calls](const std::vector<rt::Value>& arguments) {
            // Flattens the callback's arguments into one line, with objects written as "obj", so
            // number, order and values are compared at once.
            std::string line;
            for (const auto& argument : arguments)
                line += (line.empty() ? "" : " ") + (argument.isObject() ? std::string("obj") : argument.toString());
            calls.push_back(line);
        },
        rt::Value(options));
    HudManager::update();
    EXPECT_EQ(dialog->m_DialogFlag, 2u);
    // Two units: no seconds (the field drops the text's last space).
    EXPECT_EQ(managers::TimeManager::secsToString(3725, 2, 0), "01h 02m ");
    EXPECT_EQ(text(*dialog, "craftTimeRemaining"), "01h 02m");
    const std::string before = walletText();
    // second() adds the last second, which brings the clock to the job's end at 3725 s.
    managers::TimeManager::setServerTime(kNow + 3724);
    second();
    EXPECT_TRUE(dialog->isClosed()) << "under one second left";
    // Running out is reported as 3, where accepting reports 1. The callback comes exactly once.
    EXPECT_EQ(calls, std::vector<std::string>{"3 obj obj null 0"});
    EXPECT_EQ(walletText(), before) << "no refund";
    EXPECT_FALSE(dialog->isCountingDown());
}

TEST_F(CraftItemsDialogTest, ACancelAcceptedGivesHalfTheDustPriceBackAsLunar) {
    ASSERT_TRUE(craft(1001));
    // Emptied after the craft was paid, so the balance later shows the refund alone.
    m_Player->m_PlayerSaveData->setCurrency(0);
    auto dialog = open();
    auto* cancelButton = dialog->getChildElementByName("queue0")->getChildElementByName("queueCancel").get();
    ASSERT_TRUE(cancelButton);
    // The raw pointer is turned back into an owning one, as press() takes a shared pointer.
    press(std::dynamic_pointer_cast<game::hud::ButtonElement>(cancelButton->shared_from_this()));
    auto confirmation = front<dlg::ConfirmationDialogCancelItem>();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->infoTitle(), LocalizationManager::msg("laboratory_craft_cancel"));
    EXPECT_EQ(confirmation->craftingItemInfo(), LocalizationManager::msg("loot_item_1001_upgrade_0"));
    press(confirmation->acceptButton());
    EXPECT_EQ(m_Player->currency(), 5) << "half of 10 dust, as lunar";
    EXPECT_FALSE(BM::getCraftItemAppointmentById(m_Lab, 1001));
    auto info = front<dlg::InfoDialog>();
    ASSERT_TRUE(info);
    // The notice takes its title from text 7 and its body from text 8.
    EXPECT_EQ(info->infoTitle(), LocalizationManager::msg("infodialog_7_title"));
    EXPECT_EQ(info->infoText(), LocalizationManager::msg("infodialog_8_info"));
    // The laboratory dialog behind redraws its queue by itself, without being opened again.
    EXPECT_EQ(text(*dialog, "queue0.itemName"), LocalizationManager::msg("laboratory_slot_available"));
    EXPECT_FALSE(dialog->isTicking());
}

TEST_F(CraftItemsDialogTest, FinishNowIsPricedByTheTimeLeftAndOnlyItsStarGemButtonPays) {
    struct Price {
        double left;
        std::string price;
    };
    // Builds the confirmation directly, so its callback can be observed without the laboratory
    // dialog in between.
    auto speedUp = [&](const JobPtr& job, std::vector<std::string>& calls) {
        auto options = rt::Object::create();
        options->set("tile", game::hud::TileValue::wrap(m_Lab));
        options->set("appointment", game::hud::AppointmentValue::wrap(job));
        options->set("tag", rt::Value(managers::LootManager::getTagById(1001)));
        auto dialog = HudCreationManager::confirmationDialogSpeedUpCraftItem(
            [&calls](const std::vector<rt::Value>& arguments) {
                // Records the answer and the number of arguments, for example "1 of 4".
                calls.push_back(arguments.empty() ? "" : arguments[0].toString() + " of " +
                                                             std::to_string(arguments.size()));
            },
            rt::Value(options));
        HudManager::update();
        return dialog;
    };
    std::vector<std::string> calls;
    // Started minutes are charged: half a minute costs 1 and two and a half minutes cost 3.
    for (const Price& p : {Price{30, "1"}, Price{150, "3"}}) {
        const auto job = booked(1001, kNow, p.left);
        auto dialog = speedUp(job, calls);
        EXPECT_EQ(dialog->craftingUpgradeCost(), p.price) << p.left;
        EXPECT_EQ(text(*dialog, "craftTimeRemaining"), managers::TimeManager::secsToString(p.left, 2, 0));
        dialog->close();
        // Each round books the same item again, so the old job is removed before the next lookup
        // by item.
        BM::cancelAppointment(m_Lab, BM::kAppointmentTypeCraftItem, job->getSlot());
    }
    calls.clear();

    m_Player->m_PlayerSaveData->setCurrency2(10);
    auto job = booked(1001, kNow, 150);
    auto dialog = speedUp(job, calls);
    // OK just reports the answer to the caller. The job keeps running, and the next part speeds it
    // up.
    press(dialog->acceptButton());
    EXPECT_EQ(calls, std::vector<std::string>{"1 of 4"});
    EXPECT_EQ(m_Player->getCurrency2(), 10) << "OK pays nothing";

    // Through the laboratory's own button: paid, finished, the queue redrawn.
    calls.clear();
    auto lab = open();
    EXPECT_EQ(cost(*lab, 0), "3");
    auto finish = std::dynamic_pointer_cast<game::hud::ButtonElement>(
        lab->getChildElementByName("queue0")->getChildElementByName("queueFinishNow"));
    press(finish);
    auto confirmation = front<dlg::ConfirmationDialogSpeedUpCraftItem>();
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->infoText(), msgWith("laboratory_finish_now_info", "3"));
    // The star gem button pays: 10 - 3 = 7, and the job counts as finished but stays in its slot
    // until it is completed.
    press(confirmation->speedUpButton());
    EXPECT_EQ(m_Player->getCurrency2(), 7);
    EXPECT_TRUE(BM::isAppointmentFinished(m_Lab, BM::kAppointmentTypeCraftItem, job->getSlot()));
    EXPECT_FALSE(lab->isTicking());
    EXPECT_EQ(text(*lab, "queue0.itemName"), "") << "finished: idle";

    // Too few star gems: the notice, nothing paid.
    BM::completeAppointment(m_Lab, BM::kAppointmentTypeCraftItem, job->getSlot());
    // The finished job was completed just before, so this craft takes entry 0 of the queue.
    const auto dear = booked(1002, kNow, 900);
    m_Player->m_PlayerSaveData->setCurrency2(2);
    // The job was booked without the open dialog knowing, so its handler is called directly to
    // redraw the queue before the price is read.
    lab->onSpeedUpCraftingItem(dear->getSlot());
    HudManager::update();
    EXPECT_EQ(cost(*lab, 0), "15");
    // The button is looked up again after the redraw instead of reusing the earlier pointer.
    finish = std::dynamic_pointer_cast<game::hud::ButtonElement>(
        lab->getChildElementByName("queue0")->getChildElementByName("queueFinishNow"));
    press(finish);
    confirmation = front<dlg::ConfirmationDialogSpeedUpCraftItem>();
    ASSERT_TRUE(confirmation);
    press(confirmation->speedUpButton());
    // 2 star gems do not cover the 15 asked, so the balance and the job stay as they were.
    EXPECT_EQ(m_Player->getCurrency2(), 2);
    auto notice = front<dlg::InsufficientFundsStargemsDialog>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->infoText(), LocalizationManager::msg("infodialog_7_info"));
    EXPECT_FALSE(BM::isAppointmentFinished(m_Lab, BM::kAppointmentTypeCraftItem, dear->getSlot()));
}

TEST_F(CraftItemsDialogTest, ADescriptionPastTheItemsUpgradeEntriesIsEmpty) {
    const auto job = booked(1001, kNow, 300);
    // No description exists for upgrade 7, and the result must be an empty string, not the text
    // key.
    m_Player->createItemUpgradeData(1001, 7);
    auto options = rt::Object::create();
    options->set("tile", game::hud::TileValue::wrap(m_Lab));
    options->set("appointment", game::hud::AppointmentValue::wrap(job));
    options->set("tag", rt::Value(managers::LootManager::getTagById(1001)));
    auto dialog = HudCreationManager::confirmationDialogCancelItem(nullptr, rt::Value(options));
    EXPECT_EQ(dialog->craftingItemInfo(), "");
    if (auto record = m_Player->getItemUpgradeData(1001))
        record->setUpgradeLevel(2);
    // The same dialog now gives a text, so the level is read at each call and not kept from
    // creation.
    EXPECT_EQ(dialog->craftingItemInfo(), LocalizationManager::msg("loot_item_1001_upgrade_2"));
}

TEST_F(CraftItemsDialogTest, TheInfoButtonShowsTheLaboratorysTutorialAndTheCloseButtonEndsTheDialog) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(game::hud::HudServices::get().getTutorialDialog(290)) << "the content's laboratory tutorial";
    press(button(*dialog, "InfoDialogButtonMC"));
    EXPECT_TRUE(front<dlg::TutorialDialog>()) << "tutorial dialog 290";
    // Closes the tutorial dialog first, so the laboratory dialog is in front again for the next
    // press.
    DialogManager::closeActive();
    press(button(*dialog, "CancelButtonMC"));
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(timerHeard());
}

} // namespace
} // namespace vex::test

#endif
