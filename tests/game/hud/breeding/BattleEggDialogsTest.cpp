// The battle egg dialogs over the bundled content and art: three habitat pets
// (species 21, 484, 202), a battle egg of species 202 (uncommon, sells for
// 200) in the player's queue and, where a case asks, an incubator.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "game/hud/breeding/BattleEggDialogs.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"

#include <algorithm>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using EggPtr = std::shared_ptr<managers::vo::EggDataVO>;

constexpr int32_t kBattleIncubatorTile = 300;
constexpr int32_t kBattleHabitatTile = 306;
constexpr int32_t kBattleSpecies = 202;
// The amount expected both in the confirmation's text and in the player's currency after a sale,
// so it has to agree with what the bundled content pays for kBattleSpecies.
constexpr int32_t kBattlePrice = 200;
constexpr int32_t kBattleIncubatorFullTip = 505;

// The tutorial dialogs asked for, by id.
class BattleEggTutorials final : public managers::TutorialServices {
public:
    void tutorialDialog(const std::shared_ptr<managers::vo::TutorialDialogTag>& tag) override {
        // A null tag is noted as -1, so an unexpected request still shows up in the list instead
        // of being lost.
        shown.push_back(tag ? tag->m_Id : -1);
    }
    std::vector<int32_t> shown;
};

// The main HUD's cargo refreshes the dialogs ask for.
class BattleEggHudServices final : public game::hud::HudServices {
public:
    void checkCargo() override { ++cargo; }
    int cargo = 0;
};

// The same egg is followed through two dialogs: the one the player's queue check opens, which
// places or sells the egg, and the one asked at a battle's end, which passes an answer to its
// caller. Results are read from the queue slot's egg, the incubator's jobs, the currency, the
// recorded stats and the cargo counter.
class BattleEggDialogsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        managers::TimeManager::setServerTime(1000000);
        managers::TutorialManager::init();
        m_Tutorials = std::make_shared<BattleEggTutorials>();
        m_Tutorials->setTutorialIndex(100);
        m_PreviousTutorials = managers::TutorialServices::install(m_Tutorials);
        m_Hud = std::make_shared<BattleEggHudServices>();
        m_PreviousHud = game::hud::HudServices::install(m_Hud);
        m_Habitat = building(kBattleHabitatTile, {2, 8});
        m_Habitat->buildingData()->setUpgrade(1);
        // Three pets are the fewest with which selling is allowed here; the case that deletes one
        // depends on this number.
        for (int32_t species : {21, 484, 202}) {
            auto pet = m_Player->newPetById(species, 5, rt::Value::null(), "", rt::Value::null());
            ASSERT_TRUE(pet) << species;
            // A new pet may already have been given a home. Only one without is assigned to the
            // habitat, through an idle farm slot, so none is housed twice.
            if (!BM::getPetHome(pet)) {
                managers::AppointmentOptions home;
                home.petIndex = pet->getIndex();
                ASSERT_EQ(BM::scheduleAppointment(m_Habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, home), 0);
            }
            m_Pets.push_back(pet);
        }
        // A failed assertion in SetUp makes the test framework skip the test body, so the cases
        // can rely on the egg and the pets being there.
        m_Egg = m_Player->addEggToBattleEggQueue(kBattleSpecies);
        ASSERT_TRUE(m_Egg && m_Egg->getMonsterId() == kBattleSpecies);
    }
    void TearDown() override {
        // The fixture's own references to the pets, the egg and the tiles are dropped before the
        // base fixture takes its world down.
        m_Pets.clear();
        m_Egg.reset();
        m_Habitat.reset();
        m_Incubator.reset();
        // Undone before the fixture's runtime ends: the previous HUD services
        // are that runtime's, which must not stay bound after it.
        game::hud::HudServices::install(m_PreviousHud);
        managers::TutorialServices::install(m_PreviousTutorials);
        managers::TutorialManager::reset();
        EconomyDialogsFixture::TearDown();
    }

    // The building data is created explicitly from the tile, because the appointment calls of the
    // cases work on it. Callers choose positions far enough apart for the habitat and the
    // incubator to have a place each.
    std::shared_ptr<engine::Tile> building(int32_t tileTag, std::pair<double, double> at) {
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(tileTag), engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(at.first, at.second, 0));
        BM::createBuildingDataFromTile(tile);
        return tile;
    }
    void addIncubator() { m_Incubator = building(kBattleIncubatorTile, {14, 8}); }
    void fillIncubator() {
        managers::AppointmentOptions options;
        options.eggData = std::make_shared<managers::vo::EggDataVO>();
        options.eggData->setMonsterId(484);
        // Schedules until the incubator refuses, where 0 means the job can be taken, so the case
        // does not need to know how many slots there are. The assertion inside also leaves the
        // loop if scheduling fails although the check passed, which would otherwise repeat
        // forever. addIncubator has to come first.
        while (BM::canScheduleAppointment(m_Incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                          options) == 0)
            ASSERT_EQ(BM::scheduleAppointment(m_Incubator, BM::kAppointmentTypeIncubate, BM::kAppointmentSlotIdle,
                                              options),
                      0);
    }
    // The player's own road: the queue check opens the dialog of its first egg.
    std::shared_ptr<dlg::NewBattleEggDialog> checkQueue() {
        EXPECT_TRUE(m_Player->checkBattleEggQueue());
        HudManager::update();
        return front<dlg::NewBattleEggDialog>();
    }
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        // Clears the lock of the previous click, as some cases press the same button twice in a
        // row.
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(game::hud::ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
        HudManager::update();
    }
    // Gives the first dialog of the type in the queue, or null when there is none.
    template <typename T> static std::shared_ptr<T> front() {
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    int incubations() const {
        // No incubator and no job list both count as zero jobs, so cases without a building can
        // ask as well.
        if (!m_Incubator)
            return 0;
        const auto jobs = BM::getAppointmentDatas(m_Incubator, BM::kAppointmentTypeIncubate,
                                                  BM::kAppointmentSlotScheduled, 0, true);
        return jobs ? static_cast<int>(jobs->size()) : 0;
    }
    // Finds the first "new_egg" entry with the given funnel, or null. The pointer leads into
    // m_Stats, so it should be read before further stats are recorded; cases ask again for each
    // check.
    const rt::ObjectPtr* stat(const char* funnel) const {
        for (const auto& [name, params] : m_Stats)
            if (name == "new_egg" && params && params->get("funnel").toString() == funnel)
                return &params;
        return nullptr;
    }
    static bool shown(const std::shared_ptr<game::hud::ButtonElement>& button) {
        // A missing button counts as not shown, which lets cases compare the result directly with
        // what they expect.
        return button && button->getDisplay()->visible();
    }
    // The sale's confirmation, answered yes or no as the player taps it.
    void answerSale(bool accept) {
        auto confirmation = front<dlg::ConfirmationDialogSellEgg>();
        ASSERT_TRUE(confirmation);
        HudManager::update();
        // The price shown is checked on every answer, so a sale credited later is compared with
        // what the player was really told.
        EXPECT_EQ(text(*confirmation, "info$infoText"), msgWith("sell_egg_for_lunar", std::to_string(kBattlePrice)));
        press(accept ? confirmation->acceptButton() : confirmation->declineButton());
    }

    std::shared_ptr<BattleEggTutorials> m_Tutorials;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<BattleEggHudServices> m_Hud;
    std::shared_ptr<game::hud::HudServices> m_PreviousHud;
    std::shared_ptr<engine::Tile> m_Habitat;
    std::shared_ptr<engine::Tile> m_Incubator;
    std::vector<std::shared_ptr<engine::Pet>> m_Pets;
    // The very egg object in the queue's slot, not a copy: when the slot is emptied its monster id
    // turns to -1, and the cases use that to tell "gone" from "kept".
    EggPtr m_Egg;
};

// ---- the cargo's egg ----

TEST_F(BattleEggDialogsTest, IncubateShowsOnlyWhenAnIncubatorCanTakeTheEggNow) {
    struct Case {
        const char* name;
        bool incubator;
        bool full;
        bool incubate;
    };
    // The order counts, because the incubator added for the second case is still standing in the
    // third, which only fills it.
    for (const Case& c : {Case{"none", false, false, false}, Case{"free", true, false, true},
                          Case{"all full", true, true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.incubator && !m_Incubator)
            addIncubator();
        if (c.full)
            fillIncubator();
        auto dialog = checkQueue();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->m_DialogFlag, 2u);
        EXPECT_EQ(dialog->source(), "wild battle victory");
        EXPECT_EQ(shown(dialog->incubateButton()), c.incubate);
        EXPECT_EQ(shown(dialog->sendToCargoButton()), !c.incubate) << "exactly one of the two";
        EXPECT_TRUE(dialog->sellButton()->m_ButtonEnabled) << "three pets";
        EXPECT_EQ(text(*dialog, "eggRarity"), managers::MonsterManager::getTagByID(kBattleSpecies)->rarity()->m_Name)
            << "as stored";
        // Closed without a choice, the egg stays in the queue, and the next case's check finds it
        // again.
        dialog->close();
    }
}

TEST_F(BattleEggDialogsTest, WithoutAnIncubatorTheQueueCheckShowsItsTipOnce) {
    checkQueue()->close();
    // The second check runs with the tip already viewed, so the list below must still hold a
    // single entry.
    checkQueue()->close();
    EXPECT_EQ(m_Tutorials->shown, std::vector<int32_t>{kBattleIncubatorFullTip});
    EXPECT_TRUE(managers::TutorialManager::isTutorialDialogViewed(kBattleIncubatorFullTip));
    // With an incubator, even a full one, there is nothing to tell.
    m_Tutorials->setTutorialDialogs(0);
    m_Tutorials->shown.clear();
    addIncubator();
    fillIncubator();
    checkQueue()->close();
    EXPECT_TRUE(m_Tutorials->shown.empty());
}

TEST_F(BattleEggDialogsTest, IncubatePlacesTheEggEmptiesItsSlotAndCloses) {
    addIncubator();
    auto dialog = checkQueue();
    ASSERT_TRUE(shown(dialog->incubateButton()));
    press(dialog->incubateButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(incubations(), 1);
    ASSERT_TRUE(stat("keep"));
    EXPECT_EQ((*stat("keep"))->get("source").toString(), "wild battle victory");
    EXPECT_EQ(m_Egg->getMonsterId(), -1) << "the queue slot emptied";
    EXPECT_FALSE(m_Player->hasBattleEgg());
    EXPECT_GE(m_Hud->cargo, 1) << "the cargo refreshed";
    EXPECT_TRUE(queued().empty());
}

TEST_F(BattleEggDialogsTest, AnIncubatorThatFilledUpMeanwhileLeavesTheEggQueued) {
    addIncubator();
    auto dialog = checkQueue();
    ASSERT_TRUE(shown(dialog->incubateButton()));
    // The dialog chose its buttons while a slot was free, so Incubate is still on offer although
    // the place is now taken. The press has to cope with the refusal: it closes the dialog and
    // leaves the egg queued.
    fillIncubator();
    // Counted after the filling, so any extra job would come from the press.
    const int before = incubations();
    press(dialog->incubateButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(incubations(), before);
    EXPECT_EQ(m_Egg->getMonsterId(), kBattleSpecies);
}

TEST_F(BattleEggDialogsTest, SendToCargoKeepsTheEggAndRefreshesTheCargo) {
    auto dialog = checkQueue();
    ASSERT_TRUE(shown(dialog->sendToCargoButton()));
    const int lunar = m_Player->currency();
    press(dialog->sendToCargoButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(m_Egg->getMonsterId(), kBattleSpecies) << "kept";
    EXPECT_TRUE(m_Player->hasBattleEgg());
    EXPECT_EQ(m_Hud->cargo, 1);
    EXPECT_EQ(m_Player->currency(), lunar);
    EXPECT_TRUE(m_Stats.empty());
}

TEST_F(BattleEggDialogsTest, APlayerOfTwoPetsMayNotSell) {
    // Brings the player down to two pets; both dialogs must then refuse the sale.
    m_Player->deletePet(m_Pets[1]);
    auto dialog = checkQueue();
    EXPECT_FALSE(dialog->sellButton()->m_ButtonEnabled);
    dialog->close();
    auto deal = HudCreationManager::dealWithBattleEggDialog(m_Egg, "wild battle victory", nullptr);
    // In this dialog the accept button is the sale and the decline button is Incubate, so the
    // names do not match their effect.
    EXPECT_FALSE(deal->acceptButton()->m_ButtonEnabled);
    deal->close();
}

// Fails without its mend: the callback emptied the egg's slot before the credit read its kind.
TEST_F(BattleEggDialogsTest, ASaleRunsTheCallbackThenCreditsTheShownPriceAndADeclineChangesNothing) {
    auto dialog = checkQueue();
    const int lunar = m_Player->currency();
    // The refusal and the sale use the same open dialog, which also shows that a declined sale can
    // be tried again.
    press(dialog->sellButton());
    answerSale(false);
    EXPECT_FALSE(dialog->isClosed()) << "declined: the egg dialog stays";
    EXPECT_EQ(m_Player->currency(), lunar);
    EXPECT_EQ(m_Egg->getMonsterId(), kBattleSpecies);
    EXPECT_EQ(m_Hud->cargo, 0);
    press(dialog->sellButton());
    answerSale(true);
    EXPECT_TRUE(dialog->isClosed());
    // The slot is empty by the end of the sale, yet the full 200 arrived, so the amount cannot
    // have been worked out from the emptied egg.
    EXPECT_EQ(m_Player->currency(), lunar + kBattlePrice) << "the shown price";
    EXPECT_EQ(m_Egg->getMonsterId(), -1) << "the callback emptied the slot";
    const auto* sale = stat("sell");
    ASSERT_TRUE(sale);
    EXPECT_EQ((*sale)->get("source").toString(), "wild battle victory");
    EXPECT_EQ((*sale)->get("monster").toInt32(), kBattleSpecies);
    EXPECT_EQ(m_Hud->cargo, 1);
}

TEST_F(BattleEggDialogsTest, TheCallbackOfASaleRunsBeforeTheCredit) {
    const int lunar = m_Player->currency();
    std::vector<int> seen;
    auto dialog = HudCreationManager::newBattleEggDialog(
        m_Egg, "wild battle victory", [this, &seen](const std::vector<rt::Value>&) {
            // Notes the balance at the moment of the call. An entry equal to the starting amount
            // proves that the credit had not happened yet, and a single entry proves that it was
            // called once.
            seen.push_back(m_Player->currency());
            // Emptying the slot inside the callback is the hard case for the dialog, since the
            // egg's kind is gone before the money is paid.
            m_Player->removeEggFromBattleEggQueue(m_Egg);
        });
    press(dialog->sellButton());
    answerSale(true);
    EXPECT_EQ(seen, std::vector<int>{lunar}) << "once, before the credit";
    EXPECT_EQ(m_Player->currency(), lunar + kBattlePrice);
}

// ---- the end of a battle's question ----

TEST_F(BattleEggDialogsTest, TheDealDialogAnswersZeroForIncubateAndFourForCloseOrTheBackKey) {
    addIncubator();
    struct Case {
        const char* name;
        int32_t answer;
    };
    for (const Case& c : {Case{"incubate", 0}, Case{"close", 4}, Case{"back key", 4}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<rt::Value>> answers;
        auto dialog = HudCreationManager::dealWithBattleEggDialog(
            m_Egg, "wild battle victory", [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments); });
        HudManager::update();
        EXPECT_EQ(dialog->m_DialogFlag, 2u);
        ASSERT_TRUE(dialog->sendToCargoButton());
        // The button exists in the dialog but stays hidden; at this point the choice is to
        // incubate, sell or close.
        EXPECT_FALSE(shown(dialog->sendToCargoButton())) << "never shown here";
        EXPECT_TRUE(shown(dialog->declineButton())) << "incubate always offered";
        if (std::string_view(c.name) == "incubate")
            press(dialog->declineButton());
        else if (std::string_view(c.name) == "close")
            press(dialog->closeButton());
        else
            dialog->onAndroidBackButton();
        HudManager::update();
        EXPECT_TRUE(dialog->isClosed());
        ASSERT_EQ(answers.size(), 1u) << "once";
        ASSERT_EQ(answers[0].size(), 1u) << "the answer alone";
        EXPECT_EQ(answers[0][0].toInt32(), c.answer);
        // Closing an already closed dialog must not call back a second time, or the caller would
        // act twice on one question.
        dialog->close();
        EXPECT_EQ(answers.size(), 1u);
        // Answer 0 only reports the choice: no job is scheduled and the slot keeps its egg, so the
        // caller has to do the placing.
        EXPECT_EQ(m_Egg->getMonsterId(), kBattleSpecies) << "the asker places the egg";
        EXPECT_EQ(incubations(), 0);
    }
}

TEST_F(BattleEggDialogsTest, TheDealDialogsSaleCreditsThenEmptiesTheSlotThenAnswersOne) {
    const int lunar = m_Player->currency();
    std::vector<std::string> seen;
    auto dialog = HudCreationManager::dealWithBattleEggDialog(
        m_Egg, "a source", [&](const std::vector<rt::Value>& arguments) {
            // Puts four facts into one line at the moment of the callback: the answer, the credit
            // so far, the egg's id and whether the sale was counted. "1 200 -1 counted" therefore
            // fixes the order, the reverse of the queue dialog, whose callback runs before the
            // credit.
            seen.push_back(arguments.at(0).toString() + " " + std::to_string(m_Player->currency() - lunar) + " " +
                           std::to_string(m_Egg->getMonsterId()) + " " + (stat("sell") ? "counted" : "-"));
        });
    press(dialog->acceptButton());
    answerSale(false);
    EXPECT_FALSE(dialog->isClosed()) << "declined: the question stays";
    // A declined sale is not an answer to the question, so the caller hears nothing yet.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(m_Player->currency(), lunar);
    press(dialog->acceptButton());
    answerSale(true);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(seen, std::vector<std::string>{"1 200 -1 counted"}) << "credited, emptied, counted, then the answer";
    const auto* sale = stat("sell");
    ASSERT_TRUE(sale);
    // A source made up for this case, to show that the stat takes the text passed to the dialog
    // and not a fixed one.
    EXPECT_EQ((*sale)->get("source").toString(), "a source") << "the source it holds";
    EXPECT_EQ((*sale)->get("monster").toInt32(), kBattleSpecies);
}

} // namespace
} // namespace vex::test

#endif
