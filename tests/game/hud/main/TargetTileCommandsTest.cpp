// The action bar's commands over the bundled art: the dialogs they open, the
// finish-now, cancel, sell and boost flows after a confirmation, and the
// fusion pairing rules over the player's creatures.

#include "game/hud/main/TargetTileHudFixture.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/main/MainHud.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"

#include <functional>

namespace {

using namespace vex::test::targettile;
using game::hud::MainHud;

// Adds a display with a dialogs layer and, on request, a whole main HUD to the action bar fixture.
// Tests that look at the bar alone use select() from the base; those where the owner must drop or
// replace the bar use selectOnMain(). Commands are called directly, and their effect is read from
// the dialog queue, the wallet and the booked jobs.
class TargetTileCommandsTest : public TargetTileHudFixture {
protected:
    void SetUp() override {
        TargetTileHudFixture::SetUp();
        // The base SetUp does not touch the dialog queue, so it is emptied here before dialogs()
        // is relied on.
        managers::DialogManager::reset();
        engine::NativeDisplay::reset();
        // Created after the reset, which would otherwise discard it, and put on the stage so that
        // dialogs placed in its layer can be hit by injected mouse events.
        m_Display = engine::NativeDisplay::create();
        m_Display->addLayer(rt::Sprite::create(), "dialogs");
        m_Stage->addChild(m_Display);
    }
    void TearDown() override {
        // Null in the tests that never call selectOnMain(). The main HUD goes first, while the HUD
        // manager, the services and the stage it was built on still exist.
        if (m_Main)
            m_Main->cleanup();
        m_Main.reset();
        m_Player->m_Pets.clear();
        managers::DialogManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        // Comes last because it removes the stage and the HUD services that the steps above may
        // still use.
        TargetTileHudFixture::TearDown();
    }
    // The tile selected on a main HUD; its bar built.
    TargetTileHud& selectOnMain(const std::shared_ptr<engine::Tile>& tile) {
        // Two update passes are needed: the first builds the main HUD, the second builds the bar
        // that targetTile() asked for. The returned reference is valid for as long as the main HUD
        // keeps the bar; opening a dialog can make it let go, so a test that clicks and then goes
        // on using the bar must hold m_TileHud itself.
        m_Main = HudElement::create<MainHud>();
        m_Stage->addChild(m_Main->getDisplay());
        game::hud::HudManager::update();
        m_Main->targetTile(tile);
        game::hud::HudManager::update();
        return *m_Main->m_TileHud;
    }
    // The queued dialogs: class names, and an information's title and text.
    static std::vector<std::string> dialogs() {
        std::vector<std::string> names;
        // Works on a snapshot and leaves the queue as it is, so a test can call this repeatedly
        // and compare the results.
        for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
            std::string name = dialog->dialogClassName();
            // Other dialogs give their class name alone. An information dialog gives, for example,
            // "InfoDialog infodialog_8_title / infodialog_42_info", where title and text are
            // message tags that appear unchanged.
            if (auto* info = dynamic_cast<game::hud::dialog::InfoDialog*>(dialog.get()))
                name += " " + info->infoTitle() + " / " + info->infoText();
            names.push_back(name);
        }
        return names;
    }
    // Calls the handler through a member pointer with a made-up event. No button is involved, so
    // its position, visibility and press lock play no part.
    static void click(void (TargetTileHud::*command)(rt::MouseEvent&), TargetTileHud& bar) {
        rt::MouseEvent event("click");
        (bar.*command)(event);
    }
    // Makes a creature and adds it to the player. Each call creates its own tag, so two creatures
    // are of one species because their ids are equal, not because they share a tag object. Calls
    // add up until m_Pets is cleared.
    std::shared_ptr<engine::Pet> pet(int32_t species, int32_t echelon, bool cryo, int32_t rarity = 1) {
        auto tag = std::make_shared<engine::MonsterTag>();
        tag->id = species;
        tag->rarityId = rarity;
        auto made = std::make_shared<engine::Pet>(tag, 1, rt::Value::null());
        made->setEchelon(echelon);
        made->setInCryo(cryo);
        m_Player->m_Pets.push_back(made);
        return made;
    }

    // Set by selectOnMain() and released in TearDown.
    std::shared_ptr<MainHud> m_Main;
    std::shared_ptr<engine::NativeDisplay> m_Display;
};

TEST_F(TargetTileCommandsTest, FusionPairRules) {
    struct Creature {
        int32_t species, echelon;
        bool cryo;
    };
    struct Case {
        const char* what;
        std::vector<Creature> creatures;
        int32_t expected;
    };
    // The rows fix the order of the checks. Echelon 3 in a pair outranks cryo, as the row with
    // both frozen shows; one frozen creature gives the wrong level result, two give the cryo
    // result. In the last row species 9 is looked at before species 4, so its frozen pair decides
    // and the echelon 3 of species 4 is never reported.
    const std::vector<Case> cases = {
        {"none", {}, TargetTileHud::kFusionFailureNoMatch},
        {"one", {{5, 0, false}}, TargetTileHud::kFusionFailureNoMatch},
        {"two species", {{5, 0, false}, {6, 0, false}}, TargetTileHud::kFusionFailureNoMatch},
        {"echelon 3", {{5, 3, false}, {5, 0, false}}, TargetTileHud::kFusionFailureWrongEchelon},
        {"echelon 3, both in cryo", {{5, 0, true}, {5, 3, true}}, TargetTileHud::kFusionFailureWrongEchelon},
        {"one in cryo", {{5, 1, true}, {5, 2, false}}, TargetTileHud::kFusionFailureWrongLevel},
        {"both in cryo", {{5, 1, true}, {5, 2, true}}, TargetTileHud::kFusionFailureInCryo},
        {"the first pair decides (highest species first)",
         {{4, 3, false}, {9, 0, true}, {4, 0, false}, {9, 0, true}},
         TargetTileHud::kFusionFailureInCryo},
    };
    for (const Case& c : cases) {
        // pet() appends, so without this the creatures of earlier rows would form pairs in later
        // ones.
        m_Player->m_Pets.clear();
        for (const Creature& creature : c.creatures)
            pet(creature.species, creature.echelon, creature.cryo);
        // No building is passed, so the results in the table follow from the creatures alone.
        EXPECT_EQ(TargetTileHud::doesFusionPairExist(nullptr), c.expected) << c.what;
    }
}

TEST_F(TargetTileCommandsTest, FusionCandidatesRespectTheBuildingAndNeverFeedABaseToItself) {
    const auto building = placeBuilding(kTargetTileLab);
    // Two creatures that match in species, echelon and rarity, so the refusals below cannot come
    // from a difference between them.
    const auto a = pet(5, 0, false, 3);
    const auto b = pet(5, 0, false, 3);
    // The building's quality is below every creature's rarity.
    EXPECT_FALSE(TargetTileHud::findFuseBasePets(building));
    EXPECT_FALSE(TargetTileHud::petCanFuseAsFeeder(building, b, a));
    // Having no list at all is accepted as well; if there is one, the base itself must not be in
    // it.
    const auto feeders = TargetTileHud::findFuseFeederPetsFromPet(building, a);
    if (feeders)
        EXPECT_EQ(std::count(feeders->begin(), feeders->end(), a), 0);
    // The comparison sorts downwards: the lower id gets 1 and so goes behind, which is the highest
    // species first order the pairing uses. These calls also add creatures to the player, so they
    // stay after the searches above.
    EXPECT_EQ(TargetTileHud::sortPetsById(pet(1, 0, false), pet(2, 0, false)), 1);
    EXPECT_EQ(TargetTileHud::sortPetsById(pet(2, 0, false), pet(1, 0, false)), -1);
    EXPECT_EQ(TargetTileHud::sortPetsById(a, b), 0);
}

TEST_F(TargetTileCommandsTest, CommandsOpenTheirDialogsOrExplain) {
    using C = void (TargetTileHud::*)(rt::MouseEvent&);
    struct Case {
        const char* what;
        int32_t building;
        C command;
        // Optional; runs after the creatures are cleared and before the bar is built, so the bar
        // already sees what it adds.
        std::function<void()> prepare;
        // The whole queue is compared, so an extra dialog fails the case too. An empty list means
        // the command must do nothing visible, as in the two challenge rows.
        std::vector<std::string> dialogs;
    };
    const std::vector<Case> cases = {
        {"breeding with no creature",
         kTargetTileBreeder,
         &TargetTileHud::onBreedClick,
         nullptr,
         {"InfoDialog infodialog_8_title / infodialog_42_info"}},
        {"fuse with no creature",
         kTargetTileLab,
         &TargetTileHud::onFuseTogetherClick,
         nullptr,
         {"InfoDialog infodialog_5_title / infodialog_25_info"}},
        {"fuse, a pair at echelon 3",
         kTargetTileLab,
         &TargetTileHud::onFuseTogetherClick,
         [this] {
             // The same species twice with one at echelon 3 makes a pair of the wrong echelon.
             // That leads to the text infodialog_46_info, where having no pair at all leads to
             // infodialog_25_info.
             pet(5, 3, false);
             pet(5, 0, false);
         },
         {"InfoDialog infodialog_5_title / infodialog_46_info"}},
        {"manage pets without a freeze slot",
         kTargetTileCryo,
         &TargetTileHud::onManagePetsClick,
         nullptr,
         {"InfoDialog infodialog_16_title / infodialog_23_info"}},
        {"crystallise with no creature",
         kTargetTileLab,
         &TargetTileHud::onCrystalizePetClick,
         nullptr,
         {"InfoDialog infodialog_16_title / infodialog_36_info"}},
        {"send message",
         kTargetTileTower,
         &TargetTileHud::onAllianceSendMessageClick,
         nullptr,
         {"InfoDialog Send Message / alliance_send_message_prompt"}},
        {"equip talismans, none",
         kTargetTileLab,
         &TargetTileHud::onEquipTalismansClick,
         nullptr,
         {"InfoDialog talisman_cant_dialog_title / talisman_cant_equip_info"}},
        {"modify talismans, none",
         kTargetTileLab,
         &TargetTileHud::onModifyTalismansClick,
         nullptr,
         {"InfoDialog talisman_cant_dialog_title / talisman_cant_modify_info"}},
        {"challenge results without a state",
         kTargetTileTower,
         &TargetTileHud::onAllianceChallengeResultsClick,
         nullptr,
         {}},
        {"challenge play outside a challenge",
         kTargetTileTower,
         &TargetTileHud::onAllianceChallengePlayClick,
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queue and creatures are emptied for each case; a dialog left by the previous row would
        // otherwise turn up in this one's list.
        managers::DialogManager::reset();
        m_Player->m_Pets.clear();
        if (c.prepare)
            c.prepare();
        auto& bar = select(placeBuilding(c.building));
        click(c.command, bar);
        EXPECT_EQ(dialogs(), c.dialogs);
        // select() overwrites m_Bar without cleaning up the bar it held, so a loop has to do that
        // itself.
        m_Bar->cleanupHard();
        m_Bar.reset();
    }
}

TEST_F(TargetTileCommandsTest, CollectLunarAtTheCapExplainsAndDoesNotHarvest) {
    // Fills the wallet to exactly its cap before the bar is built.
    m_Player->m_PlayerSaveData->setCurrency(m_Player->getMaxCurrency());
    auto& bar = select(placeBuilding(kTargetTileHabitat));
    const int32_t before = m_Player->currency();
    // If the loaded data sets no cap, a wallet at the maximum does not count as full and the
    // explanation cannot be expected.
    if (!m_Player->hasMaxCurrency())
        GTEST_SKIP() << "no lunar cap in this data";
    click(&TargetTileHud::onCollectLunarClick, bar);
    EXPECT_EQ(dialogs(),
              std::vector<std::string>{"InfoDialog collect_max_lunar_title / collect_max_lunar_info"});
    EXPECT_EQ(m_Player->currency(), before);
}

// Calls the completion directly with the answers a confirmation could return. Finishing early
// needs the star gem answer; a plain true is not enough to go ahead.
TEST_F(TargetTileCommandsTest, ConstructionSpeedUpOutcomes) {
    const auto tile = placeBuilding(kTargetTileDust);
    auto& bar = select(tile);
    // Not confirmed with star gems: nothing.
    TargetTileHud::completeFinishConstruction(bar.owner(), tile,
                                              game::hud::dialog::ConfirmationDialog::kReturnTypeTrue);
    EXPECT_TRUE(dialogs().empty());
    // No construction scheduled: the slot is unknown and the bar redraws.
    TargetTileHud::completeFinishConstruction(bar.owner(), tile,
                                              game::hud::dialog::ConfirmationDialog::kReturnTypeStarGems);
    EXPECT_TRUE(dialogs().empty());
    // Scheduled, too few star gems.
    book(tile, BM::kAppointmentTypeConstruction, 0, 600);
    // With no star gems left, the 600 second job cannot be bought off and the player is told so.
    m_Player->m_PlayerSaveData->setCurrency2(0);
    TargetTileHud::completeFinishConstruction(bar.owner(), tile,
                                              game::hud::dialog::ConfirmationDialog::kReturnTypeStarGems);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"InfoDialog infodialog_2_title / infodialog_56_info"});
}

TEST_F(TargetTileCommandsTest, CancellingAnUpgradeRefundsHalfItsCost) {
    const auto habitat = placeBuilding(kTargetTileHabitat);
    auto& bar = select(habitat);
    // None scheduled: only a redraw.
    click(&TargetTileHud::onCancelUpgradeClick, bar);
    EXPECT_TRUE(dialogs().empty());
    book(habitat, BM::kAppointmentTypeUpgrade, 0, 50);
    click(&TargetTileHud::onCancelUpgradeClick, bar);
    // The click itself just asks. Nobody answers the dialog here; the callback below plays the
    // part of the accepted answer.
    ASSERT_EQ(dialogs().size(), 1u);
    // Read after the dialog has opened, so the difference below is the refund and nothing else.
    const int32_t before = m_Player->currency();
    TargetTileHud::onCancelUpgradeCallback(game::hud::dialog::ConfirmationDialog::kReturnTypeTrue, habitat);
    // The habitat's next level costs 100 lunar: half comes back.
    EXPECT_EQ(m_Player->currency(), before + 50);
    // The refund must come with the end of the job; an upgrade left in its slot could be
    // cancelled, and refunded, again.
    EXPECT_FALSE(BM::isAppointmentScheduled(habitat, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotAny));
    // Declined: nothing.
    TargetTileHud::onCancelUpgradeCallback(game::hud::dialog::ConfirmationDialog::kReturnTypeFalse, habitat);
    EXPECT_EQ(m_Player->currency(), before + 50);
}

TEST_F(TargetTileCommandsTest, SellingADecorationPaysAQuarterAndReleasesTheBar) {
    auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kTargetTileFountain),
                                            engine::GameObj::getNewBuildUID(),
                                            std::make_shared<engine::IsoVec>(0, 0, 0));
    auto item = std::make_shared<managers::vo::StoreItemVO>();
    // A price of 250, of which percentSellValue 0.25 gives 62.5.
    auto costs = rt::VectorObject::create(engine::vo::CostVO::kAlias);
    costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency, 250)));
    item->m_Costs = rt::Value(costs);
    m_Hud->m_StoreItemCostType = 1;
    // The fake services look items up by the tile's luid, so the entry must be there before the
    // bar is built and asks for it.
    m_Hud->m_StoreItemsByLuid[tile->luid()] = rt::Value(std::static_pointer_cast<rt::Object>(item));
    auto& bar = selectOnMain(tile);
    // The confirmation's completion holds what it needs from the click on.
    const auto owner = bar.owner();
    // The main HUD drops its bar while onSellClick is still running. This second owner keeps the
    // object alive, so that the reference in bar stays valid to the end of the call.
    const auto held = m_Main->m_TileHud;
    click(&TargetTileHud::onSellClick, bar);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"ConfirmationDialogSellTile"});
    EXPECT_FALSE(m_Main->m_TileHud) << "the active dialog took the bar away";
    // Takes the active dialog away so that the tile can be targeted again; the completion then has
    // a bar and a target to release.
    managers::DialogManager::reset();
    m_Main->targetTile(tile);
    const int32_t before = m_Player->currency();
    TargetTileHud::completeSellDecoration(owner, tile,
                                          game::hud::dialog::ConfirmationDialog::kReturnTypeTrue);
    // 250 times 0.25 is 62.5, and the half is dropped: the player gets 62.
    EXPECT_EQ(m_Player->currency(), before + 62);
    EXPECT_FALSE(m_Main->m_TileHud);
    EXPECT_FALSE(m_Main->hasTargetTile());
}

TEST_F(TargetTileCommandsTest, SellingWithoutAStoreItemOpensNothing) {
    auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kTargetTileFountain),
                                            engine::GameObj::getNewBuildUID(),
                                            std::make_shared<engine::IsoVec>(0, 0, 0));
    // A plain object without costs is enough for the bar to be built as if the store knew the
    // tile.
    m_Hud->m_StoreItemsByLuid[tile->luid()] = rt::Value(rt::Object::create());
    m_Hud->m_StoreItemCostType = 1;
    auto& bar = select(tile);
    // Cleared after the bar is built and before the click, so it is the command itself that meets
    // the missing item.
    m_Hud->m_StoreItemsByLuid.clear();
    click(&TargetTileHud::onSellClick, bar);
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(TargetTileCommandsTest, ABoostRefusedSaysWhy) {
    const auto booster = placeBuilding(kTargetTileQuantum);
    auto& bar = select(booster);
    const auto owner = bar.owner();
    TargetTileHud::onSuperChargeCallback(owner, game::hud::dialog::ConfirmationDialog::kReturnTypeTrue,
                                         booster);
    // Kept for its size: whatever the first boost queued, the second must add exactly one dialog
    // to it.
    const auto first = dialogs();
    // A second boost while the first runs is refused: no longer silently.
    TargetTileHud::onSuperChargeCallback(owner, game::hud::dialog::ConfirmationDialog::kReturnTypeTrue,
                                         booster);
    const auto second = dialogs();
    ASSERT_EQ(second.size(), first.size() + 1);
    // rfind with position 0 tests for a prefix. It pins the wording up to the minus sign and
    // leaves the number of the reason open.
    EXPECT_EQ(second.back().rfind("InfoDialog Unknown Error / Boost could not be started (reason: -", 0), 0u)
        << second.back();
}

// Every confirmation the action bar opens: declined at its button or closed
// without an answer it pays nothing, books nothing and saves nothing;
// accepted it pays once.
TEST_F(TargetTileCommandsTest, ADeclinedOrClosedConfirmationPaysNothing) {
    using Confirm = game::hud::dialog::ConfirmationDialog;
    struct Case {
        const char* name;
        int32_t building;
        // May be null, as for the boost, which needs no job beforehand; the other two commands
        // need a running job to act on.
        std::function<void(const std::shared_ptr<engine::Tile>&)> prepare;
        void (TargetTileHud::*command)(rt::MouseEvent&);
        // The answer that counts as yes. It differs by dialog: finishing a construction is
        // accepted with star gems, the others with true.
        int32_t accept;
        // The kind of job whose presence is watched before and after each answer.
        uint32_t job;
    };
    const Case cases[] = {
        {"quantum boost", kTargetTileQuantum, nullptr, &TargetTileHud::onSuperChargeClick,
         Confirm::kReturnTypeTrue, BM::kAppointmentTypeQuantumLunarBoost},
        {"cancel upgrade", kTargetTileHabitat,
         [this](const std::shared_ptr<engine::Tile>& tile) {
             book(tile, BM::kAppointmentTypeUpgrade, 0, 50);
         },
         &TargetTileHud::onCancelUpgradeClick, Confirm::kReturnTypeTrue, BM::kAppointmentTypeUpgrade},
        {"finish construction", kTargetTileDust,
         [this](const std::shared_ptr<engine::Tile>& tile) {
             book(tile, BM::kAppointmentTypeConstruction, 0, 600);
         },
         &TargetTileHud::onFinishConstructionClick, Confirm::kReturnTypeStarGems,
         BM::kAppointmentTypeConstruction},
    };
    // Enough of both currencies that acceptance goes through and does not end in a dialog about
    // too little money.
    m_Player->m_PlayerSaveData->setCurrency(1000);
    m_Player->m_PlayerSaveData->setCurrency2(1000);
    // What a confirmation could change: the wallet, the job and the saved record.
    const auto state = [this](const std::shared_ptr<engine::Tile>& tile, uint32_t job) {
        // One string, so that a single comparison covers everything and a failure prints both
        // sides. With 1000 of each currency and a booked job it starts with "1000 1000" and ends
        // with "job 1".
        return std::to_string(m_Player->currency()) + " " + std::to_string(m_Player->getCurrency2()) + " " +
               std::to_string(m_Player->getDust()) + " job " +
               (BM::isAppointmentScheduled(tile, job, BM::kAppointmentSlotAny) ? "1" : "0");
    };
    // Empties the queue before the click, so the front entry is the dialog this click opened.
    // Another class of dialog, or none, records a failure with its name and gives null, which is
    // why callers assert on the result.
    const auto open = [this](TargetTileHud& bar, void (TargetTileHud::*command)(rt::MouseEvent&)) {
        managers::DialogManager::reset();
        click(command, bar);
        const auto queued = managers::DialogManager::queueSnapshot();
        auto dialog =
            queued.empty()
                ? nullptr
                : std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialog>(queued.front());
        EXPECT_TRUE(dialog) << (queued.empty() ? "no dialog" : queued.front()->dialogClassName());
        return dialog;
    };
    const auto press = [this](game::hud::ButtonElement& button) {
        // The bounds are taken in stage coordinates because the mouse events are injected at the
        // stage. The press therefore goes through hit testing, unlike click().
        const rt::Rectangle box = button.getDisplay()->getBounds(m_Stage.get());
        advance(1); // past the buttons' shared lock against a double press
        m_Stage->injectMouse("mouseDown", box.x + box.width / 2, box.y + box.height / 2);
        m_Stage->injectMouse("mouseUp", box.x + box.width / 2, box.y + box.height / 2);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tile = placeBuilding(c.building);
        if (c.prepare)
            c.prepare(tile);
        auto& bar = select(tile);
        // Taken after the job is booked and the bar is built, so the preparation is part of the
        // starting state and not seen as a change.
        const std::string before = state(tile, c.job);
        // Placing the building and booking the job may mark the save record as modified. Clearing
        // the marks here means that those found later come from the dialogs.
        m_Player->m_PlayerSaveData->clearModifiedBits();

        // Declined: a press at the decline button, the player's way.
        auto dialog = open(bar, c.command);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->declineButton());
        press(*dialog->declineButton());
        EXPECT_TRUE(dialog->isClosed()) << "the decline button closes it";
        EXPECT_EQ(dialog->returnValue(), Confirm::kReturnTypeFalse);
        EXPECT_EQ(state(tile, c.job), before) << "declined";

        // Closed with no answer (the back key).
        dialog = open(bar, c.command);
        ASSERT_TRUE(dialog);
        // Takes the player's way out first; the explicit close() then makes sure the dialog is
        // over before the state is compared.
        dialog->onAndroidBackButton();
        dialog->close();
        EXPECT_EQ(state(tile, c.job), before) << "closed";
        // The marks were last cleared before the declined dialog, so this covers both the declined
        // and the closed one.
        EXPECT_TRUE(m_Player->m_PlayerSaveData->modifiedBits().none()) << "nothing to save";

        // Accepted: paid once.
        dialog = open(bar, c.command);
        ASSERT_TRUE(dialog);
        // A pending dialog is given its answer directly; a built one has an accept button to
        // press, and its return value is then checked.
        if (auto pending = std::dynamic_pointer_cast<game::hud::dialog::PendingConfirmationDialog>(dialog)) {
            pending->answer(c.accept);
        } else {
            // A built confirmation: its accept button, the player's way.
            ASSERT_TRUE(dialog->acceptButton());
            press(*dialog->acceptButton());
            EXPECT_EQ(dialog->returnValue(), c.accept);
        }
        // A wallet that changes or a job that starts or ends alters the string. This also shows
        // that the unchanged states above were not down to a command that does nothing.
        EXPECT_NE(state(tile, c.job), before) << "accepted";
        // Bar and queue are removed before the next building is placed, so that the next case
        // starts with neither.
        m_Bar->cleanupHard();
        m_Bar.reset();
        managers::DialogManager::reset();
    }
}

} // namespace
