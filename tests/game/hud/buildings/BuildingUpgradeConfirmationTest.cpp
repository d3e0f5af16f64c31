// The building upgrade confirmation over the bundled content and art: its
// benefit lines by building type, price icons, cover and reason, the repair
// texts, the shortage dialogs with their retry, and who schedules the upgrade.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "game/hud/buildings/ConfirmationDialogUpgradeBuilding.h"
#include "game/hud/store/InsufficientFundsDialogs.h"

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;
using game::hud::TileValue;
using TilePtr = std::shared_ptr<engine::Tile>;

// Building tile ids of the bundled content. The breeder is the one here without benefit lines of
// its own; the others each have a row in the benefit table below.
constexpr int32_t kUpgradeIncubatorTile = 300;
constexpr int32_t kUpgradeBreederTile = 301;
constexpr int32_t kUpgradeFusionTile = 302;
constexpr int32_t kUpgradeCryoTile = 303;
constexpr int32_t kUpgradeHabitatTile = 306;
constexpr int32_t kUpgradeCommTowerTile = 308;
constexpr int32_t kUpgradeSpaceShipTile = 309;
constexpr int32_t kUpgradeCrystallizerTile = 310;
constexpr int32_t kUpgradeArenaTile = 312;
constexpr int32_t kUpgradeForgeTile = 313;
constexpr int32_t kUpgradeCollectorTile = 314;

// Places buildings at a chosen upgrade and opens their confirmation with or without a callback,
// which decides whether the dialog reports the answer or schedules the upgrade itself.
class BuildingUpgradeConfirmationTest : public EconomyDialogsFixture {
protected:
    // Places a new building and sets its upgrade, counted from 0, so 1 means level 2. Each call
    // moves four further along the first coordinate (6, 10, 14 and so on), which keeps the
    // buildings of one test apart. The building data has to be created before the upgrade can be
    // set on it.
    TilePtr building(int32_t tileId, int32_t upgrade) {
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(tileId), engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(6 + 4 * m_Placed++, 8, 0));
        EXPECT_TRUE(tile) << tileId;
        if (!tile)
            return nullptr;
        BM::createBuildingDataFromTile(tile);
        tile->buildingData()->setUpgrade(upgrade);
        return tile;
    }
    // The callback's parameters are left out of the options altogether when none are given.
    static rt::Value options(const TilePtr& tile, const rt::Value& params = rt::Value::null()) {
        auto object = rt::Object::create();
        object->set("tile", TileValue::wrap(tile));
        if (!params.isNullish())
            object->set("callbackParams", params);
        return rt::Value(object);
    }
    // A null callback is a case of its own: the dialog then schedules and pays for the upgrade on
    // an accept. The update lets the dialog draw before its fields are read.
    std::shared_ptr<dlg::ConfirmationDialogUpgradeBuilding> open(const TilePtr& tile,
                                                                 dlg::ConfirmationDialog::Callback callback = nullptr,
                                                                 const rt::Value& params = rt::Value::null()) {
        auto dialog = HudCreationManager::confirmationDialogUpgradeBuilding(std::move(callback), options(tile, params));
        HudManager::update();
        return dialog;
    }
    // Joins the arguments of one call with spaces, so the answer 1 followed by "item" and 7
    // becomes "1 item 7". The callback captures this, so it must not outlive the fixture.
    dlg::ConfirmationDialog::Callback recorder() {
        return [this](const std::vector<rt::Value>& arguments) {
            std::string line;
            for (const auto& argument : arguments)
                line += (line.empty() ? "" : " ") + argument.toString();
            m_Calls.push_back(line);
        };
    }
    // Also checks that the press was taken, so a test cannot pass merely because a button ignored
    // it.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        ButtonElement::resetClickLock();
        EXPECT_EQ(ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
    }
    static std::string rarity(int32_t order) {
        const auto found = managers::MonsterRarityManager::getRarityByOrder(order);
        return found ? found->m_Name : "<none>";
    }
    // The first cost of a building's upgrade record, which a test may retype.
    static std::shared_ptr<engine::vo::CostVO> firstCost(const TilePtr& tile, int32_t record) {
        // Null when the record has no cost. The result is the content's own cost and not a copy,
        // so a test that changes its type must put it back.
        const auto costs = BM::upgradeCost(tile->getBuildingTag(), tile->buildingData(), record);
        return costs && !costs->empty() ? costs->front() : nullptr;
    }
    // Looks at all slots, so the tests need not know which one the upgrade took.
    bool scheduled(const TilePtr& tile) const {
        return BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny);
    }

    // Counts the buildings placed so far in the test and sets the place of the next one; resetting
    // the dialogs does not reset it.
    int m_Placed = 0;
    std::vector<std::string> m_Calls;
};

// One benefit line: the icon's frame ("" = the line is off), label, values and arrow.
struct UpgradeLine {
    std::string frame;
    // A message key; the test compares the field with its localized text.
    std::string label;
    // The shown text itself, or "<ship>" for a value that has to be asked from the player when the
    // line is checked.
    std::string current;
    std::string next;
    // Most lines lead from a current to a next value; the lines without a next value turn the
    // arrow off.
    bool arrow = true;
};

TEST_F(BuildingUpgradeConfirmationTest, EachBuildingTypeShowsItsBenefitLines) {
    const UpgradeLine off{};
    // The laboratory's second line is labelled with this item's name, so the item must exist
    // before the table is built.
    const auto loot = managers::LootManager::getTagById(1003);
    ASSERT_TRUE(loot);
    struct Case {
        const char* name;
        int32_t tileId;
        int32_t upgrade;
        std::vector<UpgradeLine> lines;
    };
    // The numbers come from the bundled content. A row's upgrade selects the current value and the
    // record after it gives the next: a habitat at upgrade 0 goes from 1,000 to 2,000 lunar and
    // from rarity 0 to rarity 1, while the forge at upgrade 1 goes from rarity 1 to rarity 2.
    const std::vector<Case> cases = {
        {"habitat", kUpgradeHabitatTile, 0,
         {{"lunar", "buildingupgrade_2_info", "1,000", "2,000"},
          {"rarity", "buildingupgrade_3_info", rarity(0), rarity(1)},
          off}},
        {"space ship", kUpgradeSpaceShipTile, 0,
         {{"lunar", "buildingupgrade_4_info", "1,000,000", "2,000,000"},
          {"fuel", "buildingupgrade_5_info", "30", "40"},
          // The current size is the player's ship's own record (read after it is built).
          {"BP", "buildingupgrade_6_info", "<ship>", "", false}}},
        {"incubator", kUpgradeIncubatorTile, 0, {{"eggcapacity", "buildingupgrade_7_info", "1", "2"}, off, off}},
        {"cryo", kUpgradeCryoTile, 0, {{"beastcapactiy", "buildingupgrade_8_info", "2", "4"}, off, off}},
        {"crystallizer", kUpgradeCrystallizerTile, 1,
         {{"crystalcapacity", "buildingupgrade_12_info", "3", "4"},
          {"rarity", "buildingupgrade_3_info", rarity(1), rarity(2)},
          off}},
        {"fusion", kUpgradeFusionTile, 0, {{"rarity", "buildingupgrade_3_info", rarity(0), rarity(1)}, off, off}},
        {"laboratory", kLabTile, 1,
         {{"laboratorycapacity", "buildingupgrade_9_info", "2", "3"}, {"tonic", loot->name, "", "", false}, off}},
        {"collector", kUpgradeCollectorTile, 0,
         {{"dust", "buildingupgrade_14_info", "100", "250"}, {"dust", "buildingupgrade_15_info", "60", "120"}, off}},
        {"forge", kUpgradeForgeTile, 1,
         {{"dust", "buildingupgrade_16_info", "500", "1,000"},
          {"rarity", "buildingupgrade_17_info", rarity(1), rarity(2)},
          off}},
        {"arena", kUpgradeArenaTile, 0,
         {{"tournaments_challenge", "tournaments_challenge", "", "", false},
          {"tournament_pvp_name", "tournament_pvp_name", "", "", false},
          off}},
        {"comm tower", kUpgradeCommTowerTile, 0,
         {{"alliances", "buildingupgrade_10_info", "", "", false},
          {"alliances", "buildingupgrade_11_info", "", "", false},
          off}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        const auto dialog = open(building(c.tileId, c.upgrade));
        ASSERT_TRUE(dialog);
        for (size_t line = 0; line < c.lines.size(); ++line) {
            SCOPED_TRACE("line " + std::to_string(line));
            const UpgradeLine& want = c.lines[line];
            const std::string index = std::to_string(line);
            // A line that is off shows neither icon nor arrow; its texts are then not compared,
            // since nothing is promised about them.
            EXPECT_EQ(visible(*dialog, "icon" + index), !want.frame.empty());
            if (want.frame.empty()) {
                EXPECT_FALSE(visible(*dialog, "arrow" + index));
                continue;
            }
            EXPECT_EQ(frameOf(*dialog, "icon" + index), want.frame);
            EXPECT_EQ(text(*dialog, "unlock" + index), LocalizationManager::msg(want.label));
            // The size is asked for here, after the ship was placed, because the table was filled
            // before that.
            EXPECT_EQ(text(*dialog, "unlockCur" + index),
                      want.current == "<ship>" ? std::to_string(m_Player->getTotalSpaceShipSize(-1)) : want.current);
            EXPECT_EQ(text(*dialog, "unlockNext" + index), want.next);
            EXPECT_EQ(visible(*dialog, "arrow" + index), want.arrow);
        }
    }
}

TEST_F(BuildingUpgradeConfirmationTest, ABuildingOutsideTheTableShowsWoodAndLeavesTheTextsAsDrawn) {
    // A fresh copy of the same art, which no dialog has touched, tells what the field holds as
    // drawn.
    const auto bare = game::hud::dialog::Dialog::createArt("BuildingConfirmationMC");
    auto* bareField = dynamic_cast<rt::TextField*>(
        dynamic_cast<rt::DisplayObjectContainer&>(*bare).getChildByName("unlockCur0").get());
    ASSERT_TRUE(bareField);
    const auto dialog = open(building(kUpgradeBreederTile, 0));
    for (const char* icon : {"icon0", "icon1", "icon2"})
        EXPECT_EQ(frameOf(*dialog, icon), "wood") << icon;
    // The dialog localizes the texts it finds in its art, so the drawn text goes through the same
    // lookup before the comparison.
    EXPECT_EQ(text(*dialog, "unlockCur0"), LocalizationManager::msg(bareField->text()));
    EXPECT_TRUE(visible(*dialog, "arrow0"));
}

TEST_F(BuildingUpgradeConfirmationTest, AValueWithoutItsRecordIsEmptyWithoutAnArrowAndLoggedOnce) {
    // The arrow may be null, which leaves it unchecked. The log entry is a part of the line that
    // must have been written exactly once.
    struct Case {
        const char* name;
        int32_t tileId;
        int32_t upgrade;
        const char* field;
        std::string shown;
        const char* arrow;
        const char* log;
    };
    // The ship has one record; a habitat's last level has no rarity above it;
    // the incubator's last record, which leads nowhere, carries neither time nor price.
    const std::vector<Case> cases = {
        {"ship's next size", kUpgradeSpaceShipTile, 0, "unlockNext2", "", "arrow2", "no upgrade record after 0"},
        {"habitat's next capacity", kUpgradeHabitatTile, 5, "unlockNext0", "", "arrow0", "habitat capacity: no rarity"},
        {"habitat's next rarity", kUpgradeHabitatTile, 5, "unlockNext1", "", "arrow1", "habitat rarity: no rarity"},
        {"incubator's time", kUpgradeIncubatorTile, 2, "info$upgradeTimeInfo", managers::TimeManager::secsToString(0, -1, 0),
         nullptr, "has no time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        // Cleared for each case, so the count below covers this one dialog.
        m_LogLines.clear();
        const auto dialog = open(building(c.tileId, c.upgrade));
        // A missing capacity, rarity or size is shown as an empty text, but a missing time as zero
        // seconds.
        EXPECT_EQ(text(*dialog, c.field), c.shown);
        if (c.arrow)
            EXPECT_FALSE(visible(*dialog, c.arrow));
        // Exactly one line: none would hide the missing record, and several would mean that it is
        // logged again on further reads or drawings.
        EXPECT_EQ(logLinesWith(c.log).size(), 1u) << c.log;
    }
    // A laboratory at level 3 has no fourth item: line 1 stays as drawn.
    const auto bare = game::hud::dialog::Dialog::createArt("BuildingConfirmationMC");
    // The reference points into the art held by bare, and the label and frame are copied out of it
    // before the dialog opens.
    const auto& art = dynamic_cast<rt::DisplayObjectContainer&>(*bare);
    const std::string drawnLabel = dynamic_cast<rt::TextField&>(*art.getChildByName("unlock1")).text();
    const std::string drawnFrame = dynamic_cast<rt::MovieClip&>(*art.getChildByName("icon1")).currentLabel();
    m_LogLines.clear();
    DialogManager::reset();
    const auto lab = open(building(kLabTile, 2));
    EXPECT_EQ(text(*lab, "unlockCur0"), "3");
    EXPECT_EQ(text(*lab, "unlock1"), LocalizationManager::msg(drawnLabel));
    EXPECT_EQ(frameOf(*lab, "icon1"), drawnFrame);
    EXPECT_TRUE(visible(*lab, "icon1"));
    // Items count from 0, so item 3 is the fourth.
    EXPECT_EQ(logLinesWith("the laboratory has no item 3").size(), 1u);
}

TEST_F(BuildingUpgradeConfirmationTest, TheBoundLevelTimePriceAndPictureAreTheNextLevels) {
    // Upgrade 1 is level 2, so what the dialog offers is level 3. The shown level counts from 1
    // and gives "3", while the picture's index counts from 0 and gives 2.
    const auto forge = building(kUpgradeForgeTile, 1);
    const auto dialog = open(forge);
    EXPECT_EQ(dialog->m_DialogFlag, 38u);
    EXPECT_EQ(text(*dialog, "info$upgradeLevel"), "3");
    // Ten hours, or 36000 seconds, put through the same formatting as the dialog's text.
    EXPECT_EQ(text(*dialog, "info$upgradeTimeInfo"), managers::TimeManager::secsToString(10 * 3600, -1, 0));
    ASSERT_TRUE(dialog->acceptButton());
    // The price is read from the accept button, which carries its own text field for it.
    EXPECT_EQ(text(*dialog->acceptButton(), "tile$getUpgradeCost$value"), "300");
    EXPECT_EQ(dialog->getValue("filename").toString(), forge->tag()->getIconPath(2));
    EXPECT_EQ(game::hud::TileValue::unwrap(dialog->getValue("tile")), forge);
    // An ordinary upgrade shows the level and hides the title; a repair does the opposite.
    EXPECT_TRUE(visible(*dialog, "upgradeToLevel"));
    EXPECT_FALSE(visible(*dialog, "title"));
    EXPECT_EQ(dialog->acceptButton()->getDisplay()->qualifiedClassName(), "BuyBuildingUpgradeButtonMC");
    EXPECT_EQ(dialog->declineButton()->getDisplay()->qualifiedClassName(), "CancelButtonMC");
}

TEST_F(BuildingUpgradeConfirmationTest, ARepairHidesTheLevelAndShowsItsOwnTitleAndCaption) {
    // For these two buildings the step up from upgrade 0 is presented as a repair.
    for (const int32_t tileId : {kUpgradeArenaTile, kUpgradeCommTowerTile}) {
        SCOPED_TRACE(tileId);
        DialogManager::reset();
        const auto dialog = open(building(tileId, 0));
        EXPECT_FALSE(visible(*dialog, "upgradeToLevel"));
        EXPECT_FALSE(visible(*dialog, "info$upgradeLevel"));
        EXPECT_TRUE(visible(*dialog, "title"));
        // The arena shares the comm tower's message for the title.
        EXPECT_EQ(text(*dialog, "title"), LocalizationManager::msg("comm_tower_repair"));
        EXPECT_EQ(text(*dialog, "timeToUpgrade"), LocalizationManager::msg("TIME TO REPAIR"));
    }
}

TEST_F(BuildingUpgradeConfirmationTest, ThePriceIconFollowsTheFirstCostsCurrency) {
    const auto crystallizer = building(kUpgradeCrystallizerTile, 1);
    const auto cost = firstCost(crystallizer, 1);
    ASSERT_TRUE(cost);
    // The two currency cases below overwrite this type in the shared content, so the first value
    // is kept and put back at the end.
    const uint32_t kept = cost->m_Type;
    struct Case {
        const char* name;
        // A function, so that the building is placed and the cost retyped just before its dialog
        // opens. Done while the table is built, the second retyping would overwrite the first, and
        // both cases would see challenge tokens.
        std::function<TilePtr()> tile;
        // The icons expected to be visible on the accept button. Without a cost, or with a
        // currency that has no icon here, all three stay visible.
        std::vector<const char*> shown;
    };
    const std::vector<Case> cases = {
        {"lunar", [&] { return building(kLabTile, 1); }, {"lunar"}},
        {"dust", [&] { return building(kUpgradeForgeTile, 1); }, {"dust"}},
        {"star gems", [&] { cost->m_Type = engine::vo::CostVO::kCostTypeCurrency2; return crystallizer; }, {"gem"}},
        {"challenge tokens", [&] { cost->m_Type = engine::vo::CostVO::kCostTypeChallengeToken; return crystallizer; },
         {"lunar", "gem", "dust"}},
        // The incubator's last record has no cost at all.
        {"none", [&] { return building(kUpgradeIncubatorTile, 2); }, {"lunar", "gem", "dust"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        const auto dialog = open(c.tile());
        ASSERT_TRUE(dialog->acceptButton());
        for (const char* icon : {"lunar", "gem", "dust"}) {
            // Compared as string views, because comparing the bare pointers would compare
            // addresses and not the texts.
            const bool want = std::find_if(c.shown.begin(), c.shown.end(),
                                           [&](const char* s) { return std::string_view(s) == icon; }) != c.shown.end();
            EXPECT_EQ(visible(*dialog->acceptButton(), icon), want) << icon;
        }
    }
    // Puts the crystallizer's cost back for whoever reads the content next.
    cost->m_Type = kept;
}

TEST_F(BuildingUpgradeConfirmationTest, TheCoverSaysWhyTheUpgradeCannotBeBought) {
    using D = dlg::ConfirmationDialogUpgradeBuilding;
    // A lack of funds has its own text for the forge, whose price is in dust, and another for the
    // laboratory; too low a quality has a third.
    EXPECT_EQ(D::failureReasonKey(BM::kAppointmentErrorInsufficientFunds, kUpgradeForgeTile), "buildingupgrade_18_info");
    EXPECT_EQ(D::failureReasonKey(BM::kAppointmentErrorInsufficientFunds, kLabTile), "buildingupgrade_0_info");
    EXPECT_EQ(D::failureReasonKey(BM::kAppointmentErrorInsufficientQuality, kLabTile), "buildingupgrade_1_info");
    // Success and the other error codes have no reason text.
    for (const int32_t code : {0, -1, -2, -7, -10})
        EXPECT_EQ(D::failureReasonKey(code, kUpgradeForgeTile), "") << code;

    // Short of both currencies: 40 dust is less than the forge's 300, and no lunar is less than
    // any lunar price.
    m_Player->m_PlayerSaveData->setDust(40);
    m_Player->m_PlayerSaveData->setCurrency(0);
    struct Case {
        const char* name;
        int32_t tileId;
        int32_t upgrade;
        // Null means that no cover is expected, and the reason text is then not compared.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"forge short of dust", kUpgradeForgeTile, 1, "buildingupgrade_18_info"},
        {"laboratory short of lunar", kLabTile, 1, "buildingupgrade_0_info"},
        {"ship at its last level", kUpgradeSpaceShipTile, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        const auto dialog = open(building(c.tileId, c.upgrade));
        // The ship at its last level cannot be upgraded either, yet it gets no cover, since that
        // failure has no reason text.
        EXPECT_EQ(visible(*dialog, "cantBuyCover"), c.reason != nullptr);
        if (c.reason)
            EXPECT_EQ(text(*dialog, "reasonForFailure"), LocalizationManager::msg(c.reason));
    }
}

TEST_F(BuildingUpgradeConfirmationTest, AcceptShortOfLunarOffersTheFullPriceAndStaysOpen) {
    // The upgrade costs 9000, so 8000 is missing.
    m_Player->m_PlayerSaveData->setCurrency(1000);
    const auto dialog = open(m_Lab);
    press(dialog->acceptButton());
    EXPECT_FALSE(dialog->isClosed());
    // The accept is already recorded as the answer although the dialog is still open and nothing
    // has been scheduled.
    EXPECT_EQ(dialog->returnValue(), 1);
    // The shortage dialog is queued behind the confirmation and does not replace it, so the player
    // can come back to it.
    EXPECT_EQ(queued(), (std::vector<std::string>{"ConfirmationDialogUpgradeBuilding", "InsufficientFundsLunarDialog"}));
    const auto* shortage = DialogManager::getDialogByType<dlg::InsufficientFundsLunarDialog>();
    ASSERT_TRUE(shortage);
    EXPECT_EQ(shortage->remainingLunar(), 8000) << "9000 asked, 1000 held";
    EXPECT_FALSE(scheduled(m_Lab));
}

TEST_F(BuildingUpgradeConfirmationTest, AStarGemShortfallOpensNothing) {
    // The laboratory's own lunar cost is turned into star gems for this test; the amount stays the
    // same, and the type is put back at the end.
    const auto cost = firstCost(m_Lab, kLabUpgrade);
    ASSERT_TRUE(cost);
    const uint32_t kept = cost->m_Type;
    cost->m_Type = engine::vo::CostVO::kCostTypeCurrency2;
    m_Player->m_PlayerSaveData->setCurrency2(0);
    const auto dialog = open(m_Lab);
    press(dialog->acceptButton());
    EXPECT_FALSE(dialog->isClosed());
    // Lunar and dust shortages open a dialog of their own; for star gems the confirmation stays
    // alone in the queue.
    EXPECT_EQ(queued(), std::vector<std::string>{"ConfirmationDialogUpgradeBuilding"});
    // The confirmation is still usable after the failed accept and can be declined.
    press(dialog->declineButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(scheduled(m_Lab));
    cost->m_Type = kept;
}

TEST_F(BuildingUpgradeConfirmationTest, ADustShortfallBoughtRetriesAndPaysTheUpgradeOnce) {
    // The forge's first upgrade costs 100 dust, so 60 is missing; the 20 star gems are there to
    // buy it.
    m_Player->m_PlayerSaveData->setDust(40);
    m_Player->m_PlayerSaveData->setCurrency2(20);
    const auto forge = building(kUpgradeForgeTile, 0);
    const auto dialog = open(forge);
    press(dialog->acceptButton());
    ASSERT_EQ(queued(), (std::vector<std::string>{"ConfirmationDialogUpgradeBuilding", "InsufficientFundsDustDialog"}));
    auto* shortage = DialogManager::getDialogByType<dlg::InsufficientFundsDustDialog>();
    ASSERT_TRUE(shortage);
    EXPECT_EQ(shortage->remainingDust(), 60);
    // Read before the press, because the shortage dialog belongs to the queue and the plain
    // pointer to it must not be used once the purchase has closed it.
    const int32_t gems = shortage->remainingLunarToStargems();
    // The buy button is found by the class name of its art, and the shared pointer keeps it alive
    // while its dialog closes.
    std::shared_ptr<ButtonElement> buy;
    for (const auto& element : shortage->children()) {
        if (element->getDisplay()->qualifiedClassName() == "PurchaseRemainingLunarButtonMC")
            buy = std::dynamic_pointer_cast<ButtonElement>(element);
    }
    // This one press carries the whole chain: it buys the 60 dust, the confirmation tries again by
    // itself with 100, and the upgrade is scheduled and paid.
    press(buy);
    EXPECT_TRUE(dialog->isClosed()) << "the retry found the dust and closed";
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(scheduled(forge));
    EXPECT_EQ(m_Player->m_PlayerSaveData->getDust(), 0) << "60 bought, 100 paid";
    // The star gems fall by the price of the missing dust and by nothing else.
    EXPECT_EQ(m_Player->m_PlayerSaveData->getCurrency2(), 20 - gems);
    dialog->close();
    EXPECT_EQ(m_Player->m_PlayerSaveData->getDust(), 0) << "a second close pays nothing";
}

TEST_F(BuildingUpgradeConfirmationTest, ACallbackGetsTheAnswerAndItsParametersAndNothingIsScheduled) {
    // More than the 9000 asked, so a shortage cannot be what keeps the upgrade from being
    // scheduled.
    m_Player->m_PlayerSaveData->setCurrency(100000);
    // The entries of this array follow the answer as separate arguments and not as one array,
    // which gives "1 item 7".
    auto params = rt::Array::create();
    params->push(rt::Value("item"));
    params->push(rt::Value(7));
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "decline");
        m_Calls.clear();
        DialogManager::reset();
        const auto dialog = open(m_Lab, recorder(), rt::Value(params));
        press(accept ? dialog->acceptButton() : dialog->declineButton());
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(m_Calls, std::vector<std::string>{accept ? "1 item 7" : "0 item 7"});
        EXPECT_FALSE(scheduled(m_Lab));
        // With a callback the dialog neither pays nor schedules, even on an accept; both are left
        // to the receiver of the answer.
        EXPECT_EQ(m_Player->currency(), 100000);
    }
}

TEST_F(BuildingUpgradeConfirmationTest, WithoutACallbackAnAcceptSchedulesAndPaysOnceADeclineNothing) {
    // Enough for the 9000 asked, so the accept goes through without a shortage dialog.
    m_Player->m_PlayerSaveData->setCurrency(10000);
    const auto declined = open(m_Lab);
    press(declined->declineButton());
    // The declined dialog comes first, so its checks see a laboratory that has no upgrade
    // scheduled yet.
    EXPECT_FALSE(scheduled(m_Lab));
    EXPECT_EQ(m_Player->currency(), 10000);
    DialogManager::reset();
    const auto accepted = open(m_Lab);
    press(accepted->acceptButton());
    EXPECT_TRUE(accepted->isClosed());
    EXPECT_TRUE(scheduled(m_Lab));
    // 9000 lunar and 60 dust paid; the upgrade's experience may bring a level's reward.
    const double lunar = m_Player->currency();
    // A reward may add lunar, so the remainder is bounded and not compared with 1000; the dust
    // below is compared exactly.
    EXPECT_LT(lunar, 10000);
    EXPECT_EQ(m_Player->m_PlayerSaveData->getDust(), kStartDust - 60);
    // One recorded dust payment, which shows a double payment even where the lunar balance could
    // not.
    EXPECT_EQ(std::count_if(m_Stats.begin(), m_Stats.end(), [](const auto& stat) { return stat.first == "dust_spend"; }),
              1);
    // The dialog is already closed. The balance is compared with the one read after the payment,
    // so a reward does not disturb the check.
    accepted->close();
    EXPECT_EQ(m_Player->currency(), lunar) << "paid once";
}

} // namespace
} // namespace vex::test

#endif
