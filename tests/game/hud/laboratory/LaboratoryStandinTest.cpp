// A laboratory slot against the stand-in server on loopback: a new player
// given a laboratory and cosmic dust taps the slot's craft button, confirms,
// and the craft job and the price are saved; a restarted client reads both
// back and the slot's craft button asks nothing while that job runs.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/display/NativeDisplay.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buildings/ConfirmationDialogUpgradeBuilding.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/laboratory/CraftItemsDialog.h"
#include "game/hud/laboratory/CraftingItemDialogButton.h"
#include "game/hud/laboratory/LaboratoryConfirmations.h"
#include "managers/session/TimeManager.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/ui/DialogManager.h"
#include "generated/io2/ItemSaveData.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;
using game::hud::HudCreationManager;
using managers::DialogManager;

// The laboratory gets a fixed id, so the same building can be looked up again after a restart,
// when the old tile object is gone.
constexpr int32_t kLabStandinLuid = engine::GameObj::LUID_BUILD_OFFSET + 600;
constexpr int32_t kLabStandinTile = 311;
constexpr int32_t kLabStandinItem = 1001;
// Within what a player without a forge holds (the forge definition's first capacity, 200).
constexpr int32_t kLabStandinDust = 150;
// 1001's first craft price, in cosmic dust.
constexpr int32_t kLabStandinPrice = 10;

// The game's economy with the player's own tiles on the playfield looked at.
class LabStandinEconomy : public game::GameEconomyServices {
public:
    // Answers that there is a playfield although the tests build none, so economy code that asks
    // for one goes on.
    bool hasPlayfield() override { return true; }
    void unlockTiles(int32_t) override {}
    // Looks in the main player's build table instead of on a playfield, and gives null while there
    // is no player.
    std::shared_ptr<engine::Tile> getTileByLuid(int32_t luid) override {
        const auto& player = game::Player::player();
        return player ? player->getTileFromBuildTable(luid) : nullptr;
    }
    // Reports no such building for any tile and name, so nothing can depend on a neighbour.
    std::shared_ptr<engine::Tile> getBuildingOnIsland(const std::shared_ptr<engine::Tile>&,
                                                      std::string_view) override {
        return nullptr;
    }
};

// The main player's home world is the level shown.
class LabStandinPlayerServices : public game::PlayfieldPlayerServices {
public:
    // Compares addresses, so another Player object with the same data does not count as the owner.
    bool isCurLevelOwner(const game::Player& player) override { return &player == game::Player::player().get(); }
};

// Each test starts a client, puts a laboratory into the player's build table, acts through a slot
// or dialog, saves with saveOnTimer() and then drops the client and starts another. What the
// second client shows can therefore only have come from the server. The stage, art and installed
// services belong to the fixture and last across the restart, while the player and its buildings
// do not.
class LaboratoryStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it is asked for here
        // before anything is built on it.
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        // install() hands back the services that were in place. They are kept so TearDown can
        // restore them for the tests that follow.
        m_PreviousModels = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        m_PreviousEconomy = managers::EconomyServices::install(std::make_shared<LabStandinEconomy>());
        m_PreviousPlayerServices = game::PlayerServices::install(std::make_shared<LabStandinPlayerServices>());
        m_Stage = rt::NativeStage::create(1024, 768);
        // The global is a plain pointer and m_Stage is the owner, so the global has to be cleared
        // before the stage is released.
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        // The HUD's layers have to be on the display before dialogs are opened, as no playfield is
        // there to add them.
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        game::hud::HudCreationManager::reset();
    }
    // Goes from the outside in: the slot first, while the stage it hangs on still exists, then the
    // dialogs and HUD services, the display, the stage and the client. The earlier services are
    // put back after the client is gone, and the base fixture comes last.
    void TearDown() override {
        closeSlot();
        m_Player.reset();
        DialogManager::reset();
        game::hud::HudCreationManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // Cleared before m_Stage lets go of the stage, so the global does not point at a destroyed
        // object.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        resetClient();
        BM::reset();
        engine::Tile::reset();
        engine::ModelServices::install(std::move(m_PreviousModels));
        managers::EconomyServices::install(std::move(m_PreviousEconomy));
        game::PlayerServices::install(std::move(m_PreviousPlayerServices));
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    // A client started afresh, its buildings taken up as a level load would.
    void start() {
        // The building manager is shared state that outlives a client. Emptying it first keeps the
        // old client's jobs from passing for ones read back from the server.
        BM::reset();
        BM::init();
        m_Player = startClient();
        // Fails the calling test only if the call is wrapped in ASSERT_NO_FATAL_FAILURE, because
        // an ASSERT returns from this helper alone.
        ASSERT_TRUE(m_Player && m_Player->m_PlayerDataLoaded) << allLog();
        for (const auto& tile : m_Player->buildTable)
            BM::manageBuilding(tile);
        // A restarted client forgets its globals; the stage stays.
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
    }
    // Looked up through m_Player on each call, so after a restart it gives the new client's tile.
    // It is null when the laboratory was not saved, which the tests check before going on.
    std::shared_ptr<engine::Tile> lab() const { return m_Player->getTileFromBuildTable(kLabStandinLuid); }
    // Needs the laboratory to exist, as it goes from the tile's tag to the building's items.
    std::shared_ptr<managers::vo::BuildingItemVO> item() const {
        return BM::getBuildingItemFromLootId(BM::getTag(lab()->getBuildingTag()->id), kLabStandinItem);
    }

    // The slot symbol "w" under a root "R" on the stage, bound to the laboratory and 1001.
    std::shared_ptr<game::hud::CraftingItemDialogButton> openSlot() {
        // Only one slot is open at a time; an earlier one would use the same names and the same
        // hash keys.
        closeSlot();
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create("CraftingItemDialogButtonMC");
        EXPECT_TRUE(widget);
        widget->setName("w");
        holder->addChild(widget);
        m_Stage->addChild(holder);
        // The key is the path of instance names, root "R", widget "w", then the variable. Both
        // values are in place before the element is created, so the slot has its tile and item
        // from the first update.
        game::hud::HudVariableManager::addToHash("R.w.tile", game::hud::TileValue::wrap(lab()));
        game::hud::HudVariableManager::addToHash("R.w.buildingItem", rt::Value(item()));
        m_Root = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
        game::hud::HudManager::update();
        return m_Root->getChildElement<game::hud::CraftingItemDialogButton>();
    }
    // Also runs with nothing open, as openSlot() and TearDown rely on. The element is cleaned up
    // before its display leaves the stage, and the variables are emptied so that no old tile stays
    // bound across a restart.
    void closeSlot() {
        if (m_Root) {
            m_Root->cleanup();
            if (const auto& holder = m_Root->getDisplay(); holder && holder->parent())
                m_Stage->removeChild(holder);
        }
        m_Root.reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
    }
    // The slot's craft button tapped at its middle, as the player taps it (a second
    // after anything else, past the buttons' shared press lock).
    game::hud::ButtonElement::PlayerPress tapCraft(const game::hud::CraftingItemDialogButton& slot) {
        game::hud::ButtonElement::resetClickLock();
        clock->advance(1000);
        const auto button = std::dynamic_pointer_cast<game::hud::ButtonElement>(slot.getChildElementByName("buyItemButton"));
        // A missing button reports Hidden instead of stopping the test, so the comparison with
        // "pressed" fails there.
        return button ? button->pressAsPlayer() : game::hud::ButtonElement::PlayerPress::Hidden;
    }
    // Collects the scheduled crafts of slots 0 to 7 in slot order. A finished craft that has not
    // been collected is still among them, so the size alone does not say that a craft is running.
    std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> crafts() const {
        std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> jobs;
        for (int32_t slot = 0; slot < 8; ++slot)
            if (auto job = BM::getAppointmentData(lab(), BM::kAppointmentTypeCraftItem, slot); job && job->isScheduled())
                jobs.push_back(job);
        return jobs;
    }

    std::shared_ptr<engine::ModelServices> m_PreviousModels;
    std::shared_ptr<managers::EconomyServices> m_PreviousEconomy;
    std::shared_ptr<game::PlayerServices> m_PreviousPlayerServices;
    // Owns the stage that Globals::nativeStage points at.
    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<game::hud::HudElement> m_Root;
    // The current client's player. Tests let go of it before resetClient(), so that the old one
    // does not live on beside the new.
    game::Player::PlayerPtr m_Player;
};

TEST_F(LaboratoryStandinTest, ACraftConfirmedFromTheSlotIsSavedPaidOnceAndBlocksTheButtonAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    // 150 dust against a price of 10, so exactly one payment leaves 140 and a second one would
    // show as 130.
    m_Player->setDust(kLabStandinDust);
    auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kLabStandinTile), kLabStandinLuid,
                                            std::make_shared<engine::IsoVec>(4, 4, 0));
    ASSERT_TRUE(tile && BM::createBuildingDataFromTile(tile));
    tile->buildingData()->setUpgrade(1);
    ASSERT_TRUE(item());

    auto slot = openSlot();
    ASSERT_TRUE(slot && slot->getDisplay()->visible());
    using Press = game::hud::ButtonElement::PlayerPress;
    ASSERT_EQ(game::hud::ButtonElement::playerPressWord(tapCraft(*slot)), std::string("pressed"));
    // A plain pointer to a dialog held by the dialog manager; it is not used after
    // DialogManager::reset() below.
    auto* confirmation = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogCraftItem>();
    ASSERT_TRUE(confirmation) << "the tap asks first";
    EXPECT_TRUE(crafts().empty()) << "nothing booked before the answer";
    ASSERT_TRUE(confirmation->acceptButton());
    game::hud::ButtonElement::resetClickLock();
    ASSERT_EQ(game::hud::ButtonElement::playerPressWord(confirmation->acceptButton()->pressAsPlayer()),
              std::string("pressed"));
    ASSERT_EQ(crafts().size(), 1u) << allLog();
    EXPECT_EQ(m_Player->getGameVar("dust"), kLabStandinDust - kLabStandinPrice);
    // Copied as numbers because the job objects go with the old client.
    const double startTime = crafts().front()->getStartTime();
    const double duration = crafts().front()->getDuration();
    DialogManager::reset();

    // The save has to be through before the client is dropped, as the next one knows only what the
    // server holds. The slot and the player are released first, since both refer to the old
    // client's buildings.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    closeSlot();
    m_Player.reset();
    resetClient();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(lab()) << allLog();
    ASSERT_EQ(crafts().size(), 1u) << "read back";
    // Compared exactly: start and duration must survive the way to the server and back unchanged,
    // or the craft would end at another moment.
    EXPECT_EQ(crafts().front()->getStartTime(), startTime);
    EXPECT_EQ(crafts().front()->getDuration(), duration);
    EXPECT_EQ(m_Player->getGameVar("dust"), kLabStandinDust - kLabStandinPrice) << "paid once";

    slot = openSlot();
    ASSERT_TRUE(slot && slot->getDisplay()->visible());
    // The button still takes the press, so the missing dialog below comes from the booked craft
    // and not from a hidden or locked button.
    EXPECT_EQ(tapCraft(*slot), Press::Pressed);
    EXPECT_FALSE(DialogManager::hasDialog()) << "a craft of the item is booked";
    EXPECT_EQ(crafts().size(), 1u);
    // Still 140: the second tap neither booked nor paid.
    EXPECT_EQ(m_Player->getGameVar("dust"), kLabStandinDust - kLabStandinPrice);
}

TEST_F(LaboratoryStandinTest, AnItemUpgradeFinishedWithStarGemsInTheDialogIsSavedAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    m_Player->setDust(kLabStandinDust);
    m_Player->setGameVar("currency2", 50);
    auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kLabStandinTile), kLabStandinLuid,
                                            std::make_shared<engine::IsoVec>(4, 4, 0));
    ASSERT_TRUE(tile && BM::createBuildingDataFromTile(tile));
    tile->buildingData()->setUpgrade(1);
    // The upgrade is booked directly with an accepting answer and no dialog, as this test is about
    // finishing it.
    BM::beginUpgradingItemConfirmation(tile, item(), nullptr, BM::kAnswerTrue);
    ASSERT_TRUE(BM::getUpgradeItemAppointmentById(tile, kLabStandinItem)) << allLog();

    auto slot = openSlot();
    ASSERT_TRUE(slot);
    const auto finish =
        std::dynamic_pointer_cast<game::hud::ButtonElement>(slot->getChildElementByName("speedUpUpgradeButton"));
    ASSERT_TRUE(finish);
    game::hud::ButtonElement::resetClickLock();
    // Moves time on by a second, so the press is well clear of any earlier one.
    clock->advance(1000);
    ASSERT_EQ(game::hud::ButtonElement::playerPressWord(finish->pressAsPlayer()), std::string("pressed"));
    auto* confirmation = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSpeedUpItemUpgrade>();
    ASSERT_TRUE(confirmation);
    // The price is read from the dialog instead of being written down here, because it depends on
    // the time the upgrade has left.
    const int32_t price = confirmation->starGemValue();
    EXPECT_GT(price, 0);
    game::hud::ButtonElement::resetClickLock();
    clock->advance(1000);
    ASSERT_EQ(game::hud::ButtonElement::playerPressWord(confirmation->acceptButton()->pressAsPlayer()),
              std::string("pressed"));
    // The record is checked before its level is read, since an item that was not upgraded may have
    // none.
    ASSERT_TRUE(m_Player->getItemUpgradeData(kLabStandinItem));
    EXPECT_EQ(m_Player->getItemUpgradeData(kLabStandinItem)->getUpgradeLevel(), 1);
    EXPECT_EQ(m_Player->getGameVar("currency2"), 50 - price);

    DialogManager::reset();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    closeSlot();
    m_Player.reset();
    resetClient();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(lab()) << allLog();
    ASSERT_TRUE(m_Player->getItemUpgradeData(kLabStandinItem)) << "read back";
    EXPECT_EQ(m_Player->getItemUpgradeData(kLabStandinItem)->getUpgradeLevel(), 1);
    // A job that came back beside the new level could be completed a second time.
    EXPECT_FALSE(BM::getUpgradeItemAppointmentById(lab(), kLabStandinItem)) << "the job completed";
    EXPECT_EQ(m_Player->getGameVar("currency2"), 50 - price) << "paid once";
}

TEST_F(LaboratoryStandinTest, ABuildingUpgradeAcceptedInItsConfirmationIsSavedAndPaidOnceAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    m_Player->setDust(kLabStandinDust);
    m_Player->setGameVar("currency", 5000);
    auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kLabStandinTile), kLabStandinLuid,
                                            std::make_shared<engine::IsoVec>(4, 4, 0));
    ASSERT_TRUE(tile && BM::createBuildingDataFromTile(tile));
    // At upgrade 0 the laboratory takes its first step, whose price is the one checked below.
    tile->buildingData()->setUpgrade(0);
    auto options = rt::Object::create();
    options->set("tile", game::hud::TileValue::wrap(tile));
    // Opened as the action bar opens it: without a callback, so the dialog starts the upgrade.
    auto confirmation = HudCreationManager::confirmationDialogUpgradeBuilding(nullptr, rt::Value(options));
    ASSERT_TRUE(confirmation && confirmation->acceptButton());
    // The dialog was created directly, so it gets an update before its button is pressed.
    game::hud::HudManager::update();
    game::hud::ButtonElement::resetClickLock();
    clock->advance(1000);
    ASSERT_EQ(game::hud::ButtonElement::playerPressWord(confirmation->acceptButton()->pressAsPlayer()),
              std::string("pressed"));
    ASSERT_TRUE(BM::isAppointmentScheduled(lab(), BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny)) << allLog();
    // Record 0's price, the step from level 1: 3000 lunar and 20 dust (the upgrade's experience
    // may bring a level's reward).
    const int32_t lunar = m_Player->getGameVar("currency");
    // Less than before is all that can be said, as a level's reward may add to the balance. The
    // exact amount is kept in lunar and compared after the restart.
    EXPECT_LT(lunar, 5000);
    // The dust is exact: 150 - 20 = 130.
    EXPECT_EQ(m_Player->getGameVar("dust"), kLabStandinDust - 20);
    const auto job = BM::getAppointmentData(lab(), BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotScheduled);
    ASSERT_TRUE(job);
    const double startTime = job->getStartTime();

    DialogManager::reset();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    // No slot was opened in this test, so there is none to close before the restart.
    m_Player.reset();
    resetClient();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(lab()) << allLog();
    const auto read = BM::getAppointmentData(lab(), BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotScheduled);
    ASSERT_TRUE(read) << "the upgrade job is read back";
    // An equal start time shows that this is the job booked before the restart and not a new one.
    EXPECT_EQ(read->getStartTime(), startTime);
    EXPECT_EQ(m_Player->getGameVar("currency"), lunar) << "paid once";
    EXPECT_EQ(m_Player->getGameVar("dust"), kLabStandinDust - 20);
}

// The laboratory's dialog, built at upgrade 1 with one craft of 1001 booked and paid.
class LaboratoryQueueStandinTest : public LaboratoryStandinTest {
protected:
    // Leaves each queue test with one craft in the queue and 140 dust. The checks for fatal
    // failures keep it from going on with a client that did not start.
    void SetUp() override {
        LaboratoryStandinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(start());
        m_Player->setDust(kLabStandinDust);
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kLabStandinTile), kLabStandinLuid,
                                                std::make_shared<engine::IsoVec>(4, 4, 0));
        ASSERT_TRUE(tile && BM::createBuildingDataFromTile(tile));
        tile->buildingData()->setUpgrade(1);
        // Books the craft as an accepted confirmation would, without a laboratory dialog to tell;
        // the payment is taken here as well.
        BM::beginCraftingItemConfirmation(tile, item(), nullptr, 0, BM::kAnswerTrue);
        ASSERT_EQ(crafts().size(), 1u) << allLog();
    }
    // The entry's button, tapped as the player taps it.
    std::string tapQueue(const game::hud::HudElement& dialog, const char* button) {
        // The update fills the queue entries before one is looked up. "queue0" is the first entry,
        // which holds the single craft from SetUp.
        game::hud::HudManager::update();
        auto entry = dialog.getChildElementByName("queue0");
        auto found = entry ? std::dynamic_pointer_cast<game::hud::ButtonElement>(entry->getChildElementByName(button))
                           : nullptr;
        return tap(found);
    }
    // Gives the press as a word, with "none" for a missing button, so a failed comparison says
    // what went wrong.
    std::string tap(const std::shared_ptr<game::hud::ButtonElement>& button) {
        if (!button)
            return "none";
        game::hud::HudManager::update();
        game::hud::ButtonElement::resetClickLock();
        clock->advance(1000);
        return game::hud::ButtonElement::playerPressWord(button->pressAsPlayer());
    }
    // Drops the dialogs, saves, and replaces the client in the order the tests above use. Its
    // ASSERTs leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void restart() {
        DialogManager::reset();
        ASSERT_NO_FATAL_FAILURE(saveOnTimer());
        closeSlot();
        m_Player.reset();
        resetClient();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(lab()) << allLog();
    }
};

TEST_F(LaboratoryQueueStandinTest, ACraftCancelledInTheDialogIsGoneAfterARestartWithItsRefund) {
    // Read after SetUp has booked the craft, so the difference later is the refund alone.
    const int32_t lunar = m_Player->getGameVar("currency");
    auto dialog = HudCreationManager::craftItemsDialog(lab());
    ASSERT_TRUE(dialog);
    ASSERT_EQ(tapQueue(*dialog, "queueCancel"), "pressed");
    auto* confirmation = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogCancelItem>();
    ASSERT_TRUE(confirmation);
    ASSERT_EQ(tap(confirmation->acceptButton()), "pressed");
    EXPECT_TRUE(crafts().empty());
    // Half of the price of 10 comes back, 5, and it is added to "currency". The dust that was paid
    // stays spent, as the last check shows.
    EXPECT_EQ(m_Player->getGameVar("currency"), lunar + kLabStandinPrice / 2);
    // The dialog belongs to the old client's HUD, so the test lets go of it before that client is
    // replaced.
    dialog.reset();
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_TRUE(crafts().empty()) << "cancelled for good";
    EXPECT_EQ(m_Player->getGameVar("currency"), lunar + kLabStandinPrice / 2) << "the refund saved";
    EXPECT_EQ(m_Player->getGameVar("dust"), kLabStandinDust - kLabStandinPrice);
}

TEST_F(LaboratoryQueueStandinTest, ACraftFinishedWithStarGemsIsFinishedAfterARestart) {
    // 50 star gems are there to pay with; the balances below are measured from this figure.
    m_Player->setGameVar("currency2", 50);
    auto dialog = HudCreationManager::craftItemsDialog(lab());
    ASSERT_TRUE(dialog);
    ASSERT_EQ(tapQueue(*dialog, "queueFinishNow"), "pressed");
    auto* confirmation = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSpeedUpCraftItem>();
    ASSERT_TRUE(confirmation);
    // The dialog gives its price as text, so it is turned into a number to be taken from the 50.
    const int32_t price = std::stoi(confirmation->craftingUpgradeCost());
    ASSERT_EQ(tap(confirmation->speedUpButton()), "pressed");
    // Finishing does not take the craft out of the queue. It stays booked, now past its end, until
    // it is collected.
    ASSERT_EQ(crafts().size(), 1u);
    const double now = managers::TimeManager::getServerTime();
    EXPECT_TRUE(crafts().front()->isFinished(now));
    // Start and duration are compared as a sum, since it is the end of the craft that must survive
    // the restart, not how the two share it.
    const double finishedAt = crafts().front()->getStartTime() + crafts().front()->getDuration();
    EXPECT_EQ(m_Player->getGameVar("currency2"), 50 - price);
    dialog.reset();
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(crafts().size(), 1u) << "kept until collected";
    // Read back ending when it was finished (the restarted clock may stand a tap's seconds behind).
    EXPECT_EQ(crafts().front()->getStartTime() + crafts().front()->getDuration(), finishedAt);
    EXPECT_LE(finishedAt, now);
    // Asked at the moment noted before the restart, because the new client's clock may stand a
    // little earlier and would then call the craft unfinished.
    EXPECT_TRUE(crafts().front()->isFinished(now));
    EXPECT_EQ(m_Player->getGameVar("currency2"), 50 - price) << "paid once";
}

} // namespace

#endif // VEX_HAVE_STANDIN
