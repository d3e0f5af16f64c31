// The building information dialogs and the land expansion dialog over the
// bundled content and art: a habitat with pets whose stored lunar grows, the
// arena before the tournaments loaded, the laboratory's name and level, and
// the expansion store item 3201 (2,500 lunar, player level 6).

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/util/Utils.h"
#include "game/hud/buildings/BuildingInfoDialogs.h"
#include "game/hud/buildings/ExpansionPurchaseDialog.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Vector.h"

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;

// These ids and the price belong to the bundled content and change with it. The price serves to
// work out the expected shortage: 2500 asked with 1000 held leaves 1500.
constexpr int32_t kInfoHabitatTile = 306;
constexpr int32_t kInfoExpansionItem = 3201;
constexpr int32_t kInfoExpansionPrice = 2500;

// Houses pets in a new habitat and moves the server clock by hand, so that stored lunar can be
// compared with the pets' own production.
class BuildingInfoDialogsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // The clock starts from a fixed time; the tests add to it to let lunar gather.
        managers::TimeManager::setServerTime(1000000);
    }

    // Places a habitat and starts a farming appointment in it for one new pet of each given
    // species. An empty list gives a habitat without production. The pets are also added to
    // m_Pets, which is not cleared between calls, so a test that houses pets twice would find both
    // groups there.
    std::shared_ptr<engine::Tile> habitat(const std::vector<int32_t>& species) {
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kInfoHabitatTile),
                                                engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(8, 8, 0));
        BM::createBuildingDataFromTile(tile);
        for (const int32_t monster : species) {
            auto pet = m_Player->newPetById(monster, 5, rt::Value::null(), "", rt::Value::null());
            EXPECT_TRUE(pet);
            if (!pet)
                continue;
            // A pet that already had a home would make it unclear which habitat its lunar belongs
            // to.
            EXPECT_FALSE(BM::getPetHome(pet)) << "no other habitat";
            managers::AppointmentOptions options;
            // The appointment names its pet by index, not by pointer.
            options.petIndex = pet->getIndex();
            // Scheduling is expected to answer 0; the other tests' error codes come from the same
            // kind of answer.
            EXPECT_EQ(BM::scheduleAppointment(tile, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, options), 0);
            m_Pets.push_back(pet);
        }
        return tile;
    }
    // Builds the expected text with the game's own message and time formatting, so the tests
    // compare seconds without spelling out the words. Zero seconds gives the text used when there
    // is nothing to wait for.
    static std::string timeToFull(double seconds) {
        return msgWith("time_to_max_lunar", managers::TimeManager::secsToString(seconds, 2, 8));
    }
    template <typename T> static std::shared_ptr<T> front() {
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    // Does not check whether the press was taken, because some tests press a disabled accept
    // button and look at what follows. The update after the press lets the HUD catch up before the
    // queue is read.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        game::hud::ButtonElement::resetClickLock();
        button->pressAsPlayer();
        HudManager::update();
    }

    // The pets housed by habitat(), in the order of its species list; a pet that could not be made
    // is left out.
    std::vector<std::shared_ptr<engine::Pet>> m_Pets;
};

// ---- the habitat ----

TEST_F(BuildingInfoDialogsTest, TheHabitatShowsItsLunarGrowingAndTheTimeToFull) {
    // Two species, so the dialog's total has to be a sum and not one pet's figure.
    const auto tile = habitat({21, 484});
    auto dialog = std::dynamic_pointer_cast<dlg::HabitatInfoDialog>(HudCreationManager::tileInfoDialog(tile));
    ASSERT_TRUE(dialog) << ::testing::PrintToString(queued());
    HudManager::update();
    EXPECT_EQ(dialog->m_DialogFlag, 2u);
    // The expected total is added up from the pets themselves, base production plus boost, so it
    // does not lean on the dialog's own sum.
    int32_t production = 0;
    for (const auto& pet : m_Pets)
        production += pet->lunarProductionPerHour() + pet->lunarProductionBoostPerHour();
    // The production is the divisor in the times below, so it must not be zero.
    ASSERT_GT(production, 0);
    EXPECT_EQ(dialog->totalLunarProduction(), production);
    const int32_t max = dialog->maxCapacity();
    // Below 1,000 the plain and the separated number look the same, and the two capacity checks
    // could not tell them apart.
    ASSERT_GT(max, 999) << "the separators show";
    const int32_t stored = dialog->currentCapacity();
    // The first drawing writes both numbers without separators, unlike the one after the lunar has
    // grown.
    EXPECT_EQ(text(*dialog, "capacity"), std::to_string(stored) + "/" + std::to_string(max));
    // The missing lunar divided by the hourly production gives hours, and times 3600 seconds: 1800
    // missing at 600 an hour would be 3 hours, or 10800 seconds. The cast keeps the part of an
    // hour that an integer division would drop.
    EXPECT_EQ(text(*dialog, "maxLunarCount"), timeToFull(static_cast<double>(max - stored) / production * 3600));
    EXPECT_EQ(text(*dialog, "info$totalLunarProduction"), std::to_string(production));

    // An hour on, the lunar has grown: the maximum is written with separators from then on.
    int changes = 0;
    dialog->addEventListener(dlg::Dialog::kEventTypeChangeCurrentCapacity, [&changes](rt::Event&) { ++changes; });
    managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + 3599);
    secondPasses();
    const int32_t grown = dialog->currentCapacity();
    EXPECT_GT(grown, stored);
    // The whole jump is reported as one change, however much lunar it brought.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(text(*dialog, "capacity"), std::to_string(grown) + "/" + engine::Utils::numberWithCommas(max));
    EXPECT_EQ(text(*dialog, "maxLunarCount"), timeToFull(static_cast<double>(max - grown) / production * 3600));
    // Nothing new: nothing changes.
    secondPasses();
    // This further pass may itself bring new lunar. The expected count therefore follows the
    // capacity: still 1 if it stayed the same, 2 if it grew.
    EXPECT_EQ(changes, grown == dialog->currentCapacity() ? 1 : 2);

    // Counted while the dialog is still open, so that the close has to lower it by exactly one.
    const size_t listeners = managers::TimeManager::secondTimer()->listenerCount();
    dialog->close();
    HudManager::update();
    EXPECT_EQ(managers::TimeManager::secondTimer()->listenerCount(), listeners - 1) << "its timer listener is gone";
    // The pet's value is held by HudVariableManager, outside the dialog, so it would outlast the
    // dialog if the close did not clear it.
    EXPECT_TRUE(HudVariableManager::getHashValue("HabitatInfoDialog.pet1").isNullish());
}

// Fails without its mend: no production, or a full habitat, gave infinite or negative seconds.
TEST_F(BuildingInfoDialogsTest, WithoutProductionOrWhenFullTheTimeToFullIsEmpty) {
    // Both cases below are compared with the text for zero seconds.
    const std::string empty = timeToFull(0);
    // No pet at all.
    auto dialog = std::dynamic_pointer_cast<dlg::HabitatInfoDialog>(HudCreationManager::tileInfoDialog(habitat({})));
    ASSERT_TRUE(dialog);
    HudManager::update();
    EXPECT_EQ(dialog->totalLunarProduction(), 0);
    EXPECT_EQ(text(*dialog, "maxLunarCount"), empty);
    dialog->close();
    HudManager::update();
    // A full habitat: a week of production.
    const auto tile = habitat({21});
    // The clock moves on by 604800 seconds before the dialog opens, so its first drawing already
    // finds the habitat full.
    managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + 7 * 24 * 3600);
    dialog = std::dynamic_pointer_cast<dlg::HabitatInfoDialog>(HudCreationManager::tileInfoDialog(tile));
    ASSERT_TRUE(dialog);
    HudManager::update();
    // These two checks make sure that the text is empty because the habitat is full and not
    // because nothing is produced. The stored amount may reach or pass the maximum.
    ASSERT_GT(dialog->totalLunarProduction(), 0);
    ASSERT_GE(dialog->currentCapacity(), dialog->maxCapacity());
    EXPECT_EQ(text(*dialog, "maxLunarCount"), empty);
}

// ---- the others ----

// Fails without its mend: before the tournaments loaded there is no record to read medals from.
TEST_F(BuildingInfoDialogsTest, TheArenaShowsNoMedalsBeforeTheTournamentsLoaded) {
    // The test means something only while no tournament record exists, so that is checked first.
    ASSERT_FALSE(game::MPTournamentManager::player());
    auto arena = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kLabTile), engine::GameObj::getNewBuildUID(),
                                             std::make_shared<engine::IsoVec>(12, 3, 0));
    // Created directly and not through tileInfoDialog(), so the choice of a dialog for the tile
    // plays no part here.
    auto dialog = HudElement::create<dlg::ArenaInfoDialog>(arena);
    HudManager::update();
    for (const char* rarity : {"common", "uncommon", "rare", "elite", "epic", "legendary"})
        EXPECT_EQ(text(*dialog, rarity), "0") << rarity;
    dialog->close();
}

// The laboratory serves as the building without an information dialog of its own and gets the
// general TileInfoDialog.
TEST_F(BuildingInfoDialogsTest, AnyOtherBuildingShowsItsNameWithItsLevel) {
    auto dialog = HudCreationManager::tileInfoDialog(m_Lab);
    ASSERT_TRUE(std::dynamic_pointer_cast<dlg::TileInfoDialog>(dialog)) << ::testing::PrintToString(queued());
    HudManager::update();
    EXPECT_EQ(dialog->m_DialogFlag, 2u);
    // Upgrades count from 0 while shown levels count from 1, so an upgrade of 0 reads as level 1.
    EXPECT_EQ(text(*dialog, "tile$tileNameAndLevel"),
              m_Lab->tileName() + " [" + msgWith("building_level", std::to_string(kLabUpgrade + 1)) + "]");
    EXPECT_NE(text(*dialog, "tile$tileNameAndLevel").find(m_Lab->tileName()), std::string::npos);
    // Back out by its close button.
    bool closeButton = false;
    // The button is recognised by the class name of its art among the dialog's direct children;
    // its place among them does not matter.
    for (const auto& element : dialog->children())
        closeButton = closeButton || element->getDisplay()->qualifiedClassName() == "CancelButtonMC";
    EXPECT_TRUE(closeButton);
}

// ---- the land expansion ----

TEST_F(BuildingInfoDialogsTest, TheExpansionIsBoughtOnlyAtItsLevelAndWithItsPrice) {
    // One row gives the player's level and lunar, then what is expected: whether accept is
    // enabled, which dialogs are queued after the press, and how often the callback ran.
    struct Case {
        const char* name;
        int32_t level;
        int32_t lunar;
        bool enabled;
        std::vector<std::string> queuedAfter;
        int answers;
    };
    // The item asks for level 6 and 2500 lunar. Level 5 disables the button although 3000 lunar
    // would do. Level 6 with 3000 answers once and closes. Level 6 with 1000 keeps the button
    // enabled, and the press opens the shortage dialog behind the offer.
    const std::vector<Case> cases = {
        {"level too low", 5, 3000, false, {"ExpansionPurchaseDialog"}, 0},
        {"enough lunar", 6, 3000, true, {}, 1},
        {"short of lunar", 6, 1000, true, {"ExpansionPurchaseDialog", "InsufficientFundsLunarDialog"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        m_Player->m_PlayerSaveData->setLevel(c.level);
        m_Player->m_PlayerSaveData->setCurrency(c.lunar);
        // The callback holds a reference to this list, so the dialog has to be closed before the
        // round ends, which closeAll() below does.
        std::vector<std::vector<rt::Value>> answers;
        auto options = rt::Object::create();
        options->set("storeItemId", rt::Value(kInfoExpansionItem));
        auto dialog = HudCreationManager::newExpansionPurchaseDialog(
            [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments); }, rt::Value(options));
        ASSERT_TRUE(dialog);
        redraw(*dialog);
        EXPECT_EQ(dialog->m_DialogFlag, 38u);
        // The requirement is shown in all three cases, also when the player already meets it.
        EXPECT_EQ(text(*dialog, "Requirements"), msgWith("player_level_requirement", "6"));
        ASSERT_TRUE(dialog->acceptButton());
        EXPECT_EQ(dialog->acceptButton()->m_ButtonEnabled, c.enabled);
        // Pressed even when disabled: in the first case the press must leave the dialog queued and
        // the callback uncalled.
        press(dialog->acceptButton());
        EXPECT_EQ(queued(), c.queuedAfter);
        // Stops the test on a wrong count, so that answers[0] is read only when it exists.
        ASSERT_EQ(static_cast<int>(answers.size()), c.answers);
        if (c.answers == 1)
            EXPECT_EQ(answers[0], std::vector<rt::Value>{rt::Value(1)}) << "1 alone";
        // Of the three cases only the last one queues this dialog, with 2500 - 1000 = 1500 lunar
        // missing.
        if (auto* shortage = DialogManager::getDialogByType<dlg::InsufficientFundsLunarDialog>()) {
            EXPECT_EQ(shortage->remainingLunar(), kInfoExpansionPrice - c.lunar) << "worked out from the full price";
        }
        // Whatever is left closes without buying.
        DialogManager::closeAll();
        HudManager::update();
        EXPECT_EQ(static_cast<int>(answers.size()), c.answers) << "a close from elsewhere buys nothing";
        EXPECT_EQ(m_Player->currency(), c.lunar) << "the dialog spends nothing itself";
    }
}

TEST_F(BuildingInfoDialogsTest, AnExpansionOfTwoCostsBindsNoPriceAndNeedsBoth) {
    const auto item = managers::StoreManager::getItemById(kInfoExpansionItem);
    ASSERT_TRUE(item);
    // The test changes the very item that getItemById() returns, so its costs are kept here and
    // put back at the end; otherwise later readers of the item would find the two costs.
    const rt::Value stored = item->m_Costs;
    auto costs = rt::VectorObject::create(engine::vo::CostVO::kAlias);
    costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency, 100)));
    costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency2, 50)));
    item->m_Costs = rt::Value(costs);
    // Level 6 meets the item's condition, so the costs alone decide. Of 100 lunar and 50 star gems
    // the player holds 3000 and 10, which leaves 40 star gems missing.
    m_Player->m_PlayerSaveData->setLevel(6);
    m_Player->m_PlayerSaveData->setCurrency(3000);
    m_Player->m_PlayerSaveData->setCurrency2(10);
    int answers = 0;
    auto options = rt::Object::create();
    options->set("storeItemId", rt::Value(kInfoExpansionItem));
    auto dialog = HudCreationManager::newExpansionPurchaseDialog(
        [&answers](const std::vector<rt::Value>&) { ++answers; }, rt::Value(options));
    ASSERT_TRUE(dialog);
    redraw(*dialog);
    EXPECT_TRUE(dialog->getValue("lunarCost").isNullish()) << "one price alone is shown";
    press(dialog->acceptButton());
    EXPECT_EQ(answers, 0) << "lunar enough, star gems short: not bought";
    EXPECT_NE(queued(), std::vector<std::string>{}) << "still offered, with the shortage";
    DialogManager::closeAll();
    HudManager::update();
    // Exactly the price: holding as much as is asked counts as enough.
    m_Player->m_PlayerSaveData->setCurrency2(50);
    DialogManager::reset();
    // The same counter goes on. It was 0 after the first press, so the 1 expected below also shows
    // that closing the first offer did not answer.
    dialog = HudCreationManager::newExpansionPurchaseDialog(
        [&answers](const std::vector<rt::Value>&) { ++answers; }, rt::Value(options));
    ASSERT_TRUE(dialog);
    redraw(*dialog);
    press(dialog->acceptButton());
    EXPECT_EQ(answers, 1) << "both costs held";
    item->m_Costs = stored;
}

TEST_F(BuildingInfoDialogsTest, AFirstConditionOtherThanTheLevelShowsNoRequirementAndNeverDisables) {
    // Store item 4002's first condition is a promotion level.
    m_Player->m_PlayerSaveData->setLevel(1);
    auto options = rt::Object::create();
    options->set("storeItemId", rt::Value(4002));
    auto dialog = HudCreationManager::newExpansionPurchaseDialog([](const std::vector<rt::Value>&) {},
                                                                 rt::Value(options));
    ASSERT_TRUE(dialog);
    // Read before the redraw, so an unchanged text afterwards means that the dialog wrote no
    // requirement into it.
    const std::string before = text(*dialog, "Requirements");
    redraw(*dialog);
    // The item itself is found, so the missing requirement comes from its first condition and not
    // from an unknown id.
    ASSERT_TRUE(dialog->storeItem());
    EXPECT_EQ(text(*dialog, "Requirements"), before) << "no requirement text";
    ASSERT_TRUE(dialog->acceptButton());
    EXPECT_TRUE(dialog->acceptButton()->m_ButtonEnabled);
}

// Without a store item an accept neither closes the dialog nor calls back, and a decline is the
// way out, also without an answer.
TEST_F(BuildingInfoDialogsTest, AnUnknownExpansionBindsNothingAndOnlyCloses) {
    int answers = 0;
    auto options = rt::Object::create();
    options->set("storeItemId", rt::Value(987654));
    auto dialog = HudCreationManager::newExpansionPurchaseDialog(
        [&answers](const std::vector<rt::Value>&) { ++answers; }, rt::Value(options));
    ASSERT_TRUE(dialog);
    redraw(*dialog);
    EXPECT_FALSE(dialog->storeItem());
    // The helper does not check the press, so this holds whether or not the button takes it.
    press(dialog->acceptButton());
    EXPECT_FALSE(dialog->isClosed());
    press(dialog->declineButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(answers, 0);
}

} // namespace
} // namespace vex::test

#endif
