// A talisman shown and revealed over the bundled content and art: the
// information dialog's sockets, crystals and wearer, its way to the sockets
// dialog and the redraw when that closes (and nothing when it closes after
// the information is gone); the new-talisman dialog's buttons and the exit
// its close event tells; the new recipe's title and rays; the forge's jobs
// and the rewards that open them.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudEvent.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/EndBattleDialog.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/talismans/TalismanDialog.h"
#include "game/hud/talismans/TalismanEquipDialog.h"
#include "game/hud/talismans/TalismanInfoDialog.h"
#include "game/hud/talismans/TalismanModifyDialog.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "rt/events/MouseEvent.h"

#include <optional>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;
using game::tracked::CrystalDataVO;
using game::tracked::TalismanCrystalDataVO;
using game::tracked::TalismanDataVO;
using managers::TalismanManager;
using TalismanPtr = std::shared_ptr<TalismanDataVO>;

// Ids with which the tests look up the tile tags of the buildings they place, a habitat for the
// pet and the forge.
constexpr int32_t kRevealHabitatTag = 306;
constexpr int32_t kRevealForgeTag = 313;
constexpr int32_t kRevealFire = 1;

// Adds the talismans, the housed pet and the forge that the dialogs need, and helpers to press,
// find and read them. Dialogs go through a shared queue, so a test runs HudManager::update() after
// opening or closing one before it looks at what is shown.
class TalismanRevealDialogsTest : public EconomyDialogsFixture {
protected:
    void TearDown() override {
        m_Closes.clear();
        EconomyDialogsFixture::TearDown();
    }

    // A saved talisman with `sockets` power sockets of any element; the sockets of `held` hold a fire crystal.
    TalismanPtr talisman(int32_t sockets, const std::vector<int32_t>& held = {}) {
        auto made = std::make_shared<TalismanDataVO>();
        made->setRecipeId(1);
        // The talisman's own record comes first, because each socket's record is created under it.
        made->createSaveData();
        EXPECT_TRUE(made->getSaveData());
        for (int32_t index = 0; index < sockets; ++index) {
            auto socket = std::make_shared<TalismanCrystalDataVO>();
            socket->setUnlocked(true);
            // Each socket gets its own bit as type: 1, 2 and 4 for the indexes 0, 1 and 2.
            socket->setType(1 << index);
            socket->setElementLock(-1);
            socket->setTypeModifiers(1);
            socket->setPercentPower(100);
            socket->createSaveData(made->getSaveData());
            made->setTalismanCrystalData(socket);
            // An index in `held` that is not below `sockets` is never reached and so has no
            // effect.
            if (std::find(held.begin(), held.end(), index) != held.end()) {
                // The crystal is built over the crystal record of the saved socket, not over one
                // of its own. This works only after createSaveData() above has made the socket's
                // record.
                auto crystal = std::make_shared<CrystalDataVO>(socket->getSaveData()->m_Crystal);
                crystal->setElementId(kRevealFire);
                crystal->setAttack(30);
                crystal->setDefense(4);
                socket->setCrystalData(crystal);
            }
        }
        // One refresh after all the sockets are in place, so the manager finds the finished
        // talisman.
        TalismanManager::updateTalismanList();
        return made;
    }
    // Gives a pet that has a place to live: a habitat tile with building data, and a farm
    // appointment there that names the pet by its index. The scheduling has to return 0, and a
    // failure is recorded without stopping the test.
    std::shared_ptr<engine::Pet> housedPet() {
        auto habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kRevealHabitatTag),
                                                   engine::GameObj::getNewBuildUID(),
                                                   std::make_shared<engine::IsoVec>(8, 3, 0));
        // The tile has no building data to upgrade until this call, so it comes before the next
        // line.
        BM::createBuildingDataFromTile(habitat);
        habitat->buildingData()->setUpgrade(2);
        auto pet = m_Player->newPetById(21, 3, rt::Value::null(), "test", rt::Value::null());
        managers::AppointmentOptions farm;
        farm.petIndex = pet->getIndex();
        // Costs are ignored, so the result does not depend on what the test player owns.
        farm.flags = BM::kSchedulingFlagIgnoreCosts;
        EXPECT_EQ(BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, farm), 0);
        return pet;
    }
    // Returns the first dialog in the queue that is a T or derives from it, or null. A dialog held
    // back behind another one is found as well, so a result does not prove that it is on screen.
    template <typename T> static std::shared_ptr<T> front() {
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    // Asks the queue again after each close, so a tutorial that comes up behind another is closed
    // too. The loop relies on close() taking the dialog out of the queue.
    static void closeTutorials() {
        HudManager::update();
        while (const auto tutorial = front<dlg::TutorialDialog>())
            tutorial->close();
        HudManager::update();
    }
    // The first update settles the button's state and the second lets the effects of the press
    // appear. The shared click lock is cleared in between, because two presses in one test would
    // otherwise follow too closely. A null button ends only this helper, not the test that called
    // it.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        ButtonElement::resetClickLock();
        // Comparing the words instead of the enum values makes a failure name the reason the press
        // was turned away.
        EXPECT_STREQ(ButtonElement::playerPressWord(button->pressAsPlayer()), "pressed");
        HudManager::update();
    }
    std::shared_ptr<dlg::TalismanInfoDialog> info(const TalismanPtr& shown, bool showButton, bool stopRecursion) {
        auto dialog = HudCreationManager::talismanInfoDialog(shown, showButton, stopRecursion);
        HudManager::update();
        return dialog;
    }
    // Gives null when the picture is missing and also when it has no loot bound. For the callers
    // both mean that the socket shows no crystal.
    static rt::Value loot(const HudElement& dialog, int32_t socket) {
        const auto picture = dialog.getChildElementByName("crystal" + std::to_string(socket));
        return picture ? picture->getValue(HudVariableManager::kValueLoot) : rt::Value::null();
    }
    // Lists the visible dividers in a fixed order, each followed by a space. Two sockets give "d0
    // d1 ", so an expected text needs the trailing space.
    static std::string dividers(const HudElement& dialog) {
        std::string out;
        for (int32_t index = 0; index < 3; ++index) {
            if (visible(dialog, "divider" + std::to_string(index)))
                out += "d" + std::to_string(index) + " ";
        }
        return out;
    }
    // The "exit" of each close event the dialog sends; "none" for a close without data.
    void watchCloses(dlg::Dialog& dialog) {
        dialog.addEventListener(dlg::Dialog::kEventTypeClose, [this](rt::Event& event) {
            // An event of another class, or one whose data has no "exit", ends as "none". A
            // boolean exit is stored as the text "true" or "false", so the three outcomes can be
            // told apart.
            const auto* closing = dynamic_cast<game::hud::HudEvent*>(&event);
            const auto data = closing ? closing->m_Data.as<rt::Object>() : nullptr;
            m_Closes.push_back(data && data->hasOwnProperty("exit") ? data->get("exit").toString() : "none");
        });
    }
    // Places a forge and starts an upgrade that stays unfinished. The assertions in here end only
    // this helper, so a caller has to check for a fatal failure itself.
    void upgradeForge() {
        auto forge = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kRevealForgeTag),
                                                 engine::GameObj::getNewBuildUID(),
                                                 std::make_shared<engine::IsoVec>(12, 3, 0));
        BM::createBuildingDataFromTile(forge);
        forge->buildingData()->setUpgrade(1);
        managers::AppointmentOptions upgrade;
        upgrade.flags = BM::kSchedulingFlagIgnoreCosts;
        ASSERT_EQ(BM::scheduleAppointment(forge, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle, upgrade), 0);
        // Asks through the player's own forge instead of the local tile, which also shows that the
        // player takes the new building for its forge.
        ASSERT_TRUE(BM::isAppointmentScheduled(m_Player->getCosmicForge(), BM::kAppointmentTypeUpgrade,
                                               BM::kAppointmentSlotAny));
    }

    std::vector<std::string> m_Closes;
};

// ---- the information ----

TEST_F(TalismanRevealDialogsTest, TheInformationShowsDividersAndCrystalsPerSocketAndModifyOnlyWithASocket) {
    struct Case {
        const char* name;
        int32_t sockets;
        std::vector<int32_t> held;
        bool showButton;
        const char* dividers;
        bool modifyShown;
    };
    // Modify needs both the flag and a socket. The first case has the flag but no socket, the last
    // has three sockets but no flag, and only the middle one shows the button.
    const Case cases[] = {
        {"no socket, the flag set", 0, {}, true, "", false},
        {"two sockets, the first holding fire", 2, {0}, true, "d0 d1 ", true},
        {"three sockets, the flag unset", 3, {}, false, "d0 d1 d2 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = talisman(c.sockets, c.held);
        const auto dialog = info(shown, c.showButton, false);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->m_DialogFlag, 6u);
        EXPECT_EQ(text(*dialog, "info$getTalismanName"), shown->describeTalismanName());
        EXPECT_EQ(text(*dialog, "info$getSkillDescription"), shown->getSkill()->description());
        EXPECT_EQ(dividers(*dialog), c.dividers);
        ASSERT_TRUE(dialog->modifyButton() && dialog->equipButton());
        EXPECT_EQ(dialog->modifyButton()->getDisplay()->visible(), c.modifyShown);
        EXPECT_FALSE(dialog->equipButton()->getDisplay()->visible()) << "equipping is not offered here";
        // A talisman with no socket has to leave the slot texts empty. The second slot's text
        // appears from two sockets on.
        EXPECT_EQ(text(*dialog, "talisman$describeFirstSlot"), c.sockets > 0 ? shown->describeFirstSlot() : "");
        EXPECT_EQ(text(*dialog, "talisman$describeSecondSlotDescription"),
                  c.sockets > 1 ? shown->describeSecondSlotDescription() : "");
        for (int32_t socket = 0; socket < 3; ++socket) {
            SCOPED_TRACE(socket);
            const bool holds = std::find(c.held.begin(), c.held.end(), socket) != c.held.end();
            const auto bound = loot(*dialog, socket).as<engine::LootTag>();
            if (holds) {
                const auto slot = shown->m_CrystalSlots->items()[static_cast<size_t>(socket)]
                                      .as<TalismanCrystalDataVO>();
                EXPECT_EQ(bound, managers::LootManager::getCrystalForCrystalData(*slot->m_CrystalData));
                // Needed next to the comparison above, because two null pointers would be equal as
                // well.
                EXPECT_TRUE(bound);
            } else {
                EXPECT_FALSE(bound) << "no crystal picture";
            }
        }
        // Each case closes its dialog, so the next one is not queued behind it.
        dialog->close();
        HudManager::update();
    }
}

TEST_F(TalismanRevealDialogsTest, TheWearerShowsOnlyWhenAPetWearsItAndTheCallerIsNotThatPetsOwnDialog) {
    const auto pet = housedPet();
    const auto worn = talisman(1);
    pet->equipTalisman(worn);
    const auto free = talisman(1);
    const auto gone = talisman(1);
    // No pet has the index 9999, so this talisman counts as worn although its wearer cannot be
    // found.
    gone->setEquipPet(9999);
    struct Case {
        const char* name;
        TalismanPtr shown;
        bool stopRecursion;
        bool portrait;
    };
    // The same worn talisman appears twice and differs only in the stopRecursion flag. With the
    // flag set the portrait is left out, without it the pet is shown.
    for (const Case& c : {Case{"not worn", free, false, false}, Case{"worn, from its pet", worn, true, false},
                          Case{"worn", worn, false, true}, Case{"worn by no pet alive", gone, false, false}}) {
        SCOPED_TRACE(c.name);
        const auto dialog = info(c.shown, true, c.stopRecursion);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(visible(*dialog, "equipPet"), c.portrait);
        if (c.portrait)
            EXPECT_EQ(game::hud::MonsterBinding::pet(
                          dialog->getChildElementByName("equipPet")->getValue(HudVariableManager::kValuePet)),
                      pet);
        dialog->close();
        HudManager::update();
    }
}

// Both sockets start with a crystal. One is removed behind the dialog's back, so a difference
// between the two pictures can only come from the redraw.
TEST_F(TalismanRevealDialogsTest, ModifyOpensTheSocketsWhoseCloseRedrawsAndIsRefusedWhileTheForgeIsUpgraded) {
    const auto shown = talisman(2, {0, 1});
    const auto dialog = info(shown, true, false);
    ASSERT_TRUE(dialog);
    press(dialog->modifyButton());
    const auto sockets = front<dlg::TalismanModifyDialog>();
    ASSERT_TRUE(sockets);
    // Tutorials that come up with the sockets dialog are closed, so that it is the one in use.
    closeTutorials();
    EXPECT_EQ(sockets->centredTalisman(), shown);
    // The second crystal goes while the sockets dialog is open; its close redraws the information.
    ASSERT_TRUE(loot(*dialog, 1).as<engine::LootTag>());
    // This changes only the data. The picture keeps its old loot until the sockets dialog tells of
    // its close.
    shown->m_CrystalSlots->items()[1].as<TalismanCrystalDataVO>()->resetCrystalData();
    EXPECT_TRUE(loot(*dialog, 1).as<engine::LootTag>()) << "not before the close";
    sockets->close();
    HudManager::update();
    EXPECT_FALSE(loot(*dialog, 1).as<engine::LootTag>());
    // The first crystal is still there, so the redraw reads each socket again and does not simply
    // empty the pictures.
    EXPECT_TRUE(loot(*dialog, 0).as<engine::LootTag>());

    // The helper's assertions would otherwise let the test go on without an upgrade, and the press
    // below would open the sockets dialog.
    ASSERT_NO_FATAL_FAILURE(upgradeForge());
    press(dialog->modifyButton());
    const auto refusal = front<dlg::InfoDialog>();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->infoTitle(), LocalizationManager::msg("infodialog_8_title"));
    EXPECT_EQ(refusal->infoText(), LocalizationManager::msg("cosmic_forge_upgrade_error"));
    // The refusal takes the place of the sockets dialog; none is waiting behind it in the queue
    // either.
    EXPECT_FALSE(front<dlg::TalismanModifyDialog>());
}

TEST_F(TalismanRevealDialogsTest, TheSocketsDialogClosingAfterTheInformationReachesNothing) {
    const auto shown = talisman(1);
    auto dialog = info(shown, true, false);
    ASSERT_TRUE(dialog);
    press(dialog->modifyButton());
    const auto sockets = front<dlg::TalismanModifyDialog>();
    ASSERT_TRUE(sockets);
    // Counted while the information is still open, so the number includes the listener it put on
    // the sockets dialog for the close. Exactly that one has to be gone afterwards.
    const size_t listening = sockets->listenerCount();
    dialog->close();
    HudManager::update();
    EXPECT_EQ(sockets->listenerCount(), listening - 1) << "the information let go of the sockets dialog";
    // Freed before the sockets dialog closes; the sanitized build sees any call into it.
    std::weak_ptr<dlg::TalismanInfoDialog> weak = dialog;
    // Drops the test's own pointer. If the weak pointer has then expired, neither the queue nor
    // the sockets dialog was keeping the information alive.
    dialog.reset();
    EXPECT_TRUE(weak.expired());
    sockets->close();
    HudManager::update();
    EXPECT_TRUE(sockets->isClosed());
}

// ---- the new talisman ----

TEST_F(TalismanRevealDialogsTest, TheNewTalismanGoesOnToEquipOrModifyWithExitTrueAndClosesOtherwiseWithExitFalse) {
    struct Case {
        const char* name;
        int32_t sockets;
        int how; // 0 done, 1 back key, 2 equip, 3 modify
        const char* exit;
    };
    // Modify is tried with two sockets, because the button is disabled without any. The last case
    // shows that equipping needs no socket.
    const Case cases[] = {{"done", 1, 0, "false"},
                          {"back key", 1, 1, "false"},
                          {"equip", 1, 2, "true"},
                          {"modify", 2, 3, "true"},
                          {"equip without sockets", 0, 2, "true"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share this list, so each has to start with it empty.
        m_Closes.clear();
        const auto shown = talisman(c.sockets);
        const auto dialog = HudCreationManager::talismanDialog(shown);
        ASSERT_TRUE(dialog);
        HudManager::update();
        EXPECT_EQ(dialog->m_DialogFlag, 258u);
        EXPECT_EQ(text(*dialog, "talisman$describeTalismanName"), shown->describeTalismanName());
        ASSERT_TRUE(dialog->modifyButton() && dialog->equipButton() && dialog->closeButton());
        // Without a socket modify is greyed out but shown.
        EXPECT_TRUE(dialog->modifyButton()->getDisplay()->visible());
        // Asks what a press would meet without making one. The answer has to be Disabled exactly
        // when the talisman has no socket.
        EXPECT_EQ(dialog->modifyButton()->playerReach() == ButtonElement::PlayerPress::Disabled, c.sockets == 0);
        // Has to come before the action below, since the close event is sent during it.
        watchCloses(*dialog);
        switch (c.how) {
        case 0:
            press(dialog->closeButton());
            break;
        case 1:
            // The back key goes past the press helper and its updates, so the dialog has to be
            // closed by the time this call returns.
            dialog->onAndroidBackButton();
            break;
        case 2:
            press(dialog->equipButton());
            break;
        default:
            press(dialog->modifyButton());
            break;
        }
        EXPECT_TRUE(dialog->isClosed());
        // The whole list is compared, so a second close event would fail here as much as a wrong
        // exit.
        EXPECT_EQ(m_Closes, std::vector<std::string>{c.exit});
        EXPECT_FALSE(front<dlg::TalismanDialog>());
        if (c.how == 2) {
            const auto equip = front<dlg::TalismanEquipDialog>();
            ASSERT_TRUE(equip);
            EXPECT_EQ(equip->targetTalisman(), shown);
            // The talisman is passed on, but no pet has been chosen yet, so the equip dialog opens
            // without one.
            EXPECT_FALSE(equip->targetPet());
        }
        if (c.how == 3) {
            const auto sockets = front<dlg::TalismanModifyDialog>();
            ASSERT_TRUE(sockets);
            EXPECT_EQ(sockets->targetTalisman(), shown);
        }
        // Also closes the equip or sockets dialog that a case has opened, which front() would
        // otherwise find in the next case.
        DialogManager::closeAll();
        HudManager::update();
    }
}

// ---- the new recipe ----

TEST_F(TalismanRevealDialogsTest, TheNewRecipeNamesItsRarityShowsTheSecondRaysFrameAndClosesWithExitFalse) {
    // A copy, so the odd rarity set below does not change the shared recipe 3 that the first case
    // and other tests use.
    auto undefined = std::make_shared<engine::TalismanRecipeTag>(*TalismanManager::getRecipeTag(3));
    // No rarity is defined for 987, so its name is empty and the title has to be built with an
    // empty word instead of failing.
    undefined->m_Rarity = 987;
    struct Case {
        const char* name;
        std::shared_ptr<engine::TalismanRecipeTag> recipe;
        std::string rarity;
    };
    for (const Case& c : {Case{"recipe 3", TalismanManager::getRecipeTag(3), LocalizationManager::msg("rare")},
                          Case{"an undefined rarity", undefined, ""}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.recipe);
        // Starts each case without the close recorded by the one before.
        m_Closes.clear();
        const auto dialog = HudCreationManager::talismanRecipeDialog(c.recipe);
        ASSERT_TRUE(dialog);
        HudManager::update();
        EXPECT_EQ(dialog->m_DialogFlag, 262u);
        EXPECT_EQ(text(*dialog, "title"), msgWith("talisman_new_recipe", c.rarity));
        auto* more = dynamic_cast<rt::MovieClip*>(child(*dialog, "rays.moreRays"));
        ASSERT_TRUE(more);
        EXPECT_EQ(more->currentFrame(), 2);
        EXPECT_EQ(dialog->getValue(HudVariableManager::kValueRecipe).as<engine::TalismanRecipeTag>(), c.recipe);
        // Its picture is the recipe's icon, not the object's name as a file.
        const auto picture =
            std::dynamic_pointer_cast<game::hud::HudImage>(dialog->getChildElementByName("recipe"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->currentThing(), rt::Value(c.recipe->getIconPath()));
        watchCloses(*dialog);
        ASSERT_TRUE(dialog->closeButton());
        EXPECT_EQ(dialog->closeButton()->getDisplay()->qualifiedClassName(), "OkButtonMC");
        press(dialog->closeButton());
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(m_Closes, std::vector<std::string>{"false"});
        HudManager::update();
    }
}

// Follows the layer through three states: the recipe in front of the talisman, the end of battle
// in front of both, and the recipe back once that is closed.
TEST_F(TalismanRevealDialogsTest, BothAnnouncementsLeaveTheLayerUnderTheEndOfBattle) {
    const auto reveal = HudCreationManager::talismanDialog(talisman(1));
    const auto recipe = HudCreationManager::talismanRecipeDialog(TalismanManager::getRecipeTag(3));
    ASSERT_TRUE(reveal && recipe);
    HudManager::update();
    EXPECT_TRUE(recipe->getDisplay()->stage()) << "the recipe in front";
    // The end of a battle, as its creator opens it (it goes in front of both).
    const auto end = HudCreationManager::endBattleDialog(nullptr, rt::Value::null(), rt::Value::null(), nullptr,
                                                         nullptr);
    ASSERT_TRUE(end);
    HudManager::update();
    EXPECT_FALSE(reveal->getDisplay()->stage());
    EXPECT_FALSE(recipe->getDisplay()->stage());
    // Off the stage is not the same as closed. Both dialogs have to stay open while they wait, or
    // nothing could come back later.
    EXPECT_FALSE(reveal->isClosed() || recipe->isClosed()) << "held, not closed";
    // What the player sees is active (keys go to it), and the held ones come
    // back when it closes.
    EXPECT_EQ(managers::DialogManager::getActive(), end.get());
    const auto layer = managers::DialogManager::dialogLayer();
    // Checked first, because the next line takes the last child and an empty layer has none.
    ASSERT_TRUE(layer && layer->numChildren() > 0);
    // Later children are drawn over earlier ones, so the last child is what the player sees on
    // top.
    EXPECT_EQ(layer->getChildAt(layer->numChildren() - 1).get(), end->getDisplay().get())
        << "nothing (no backdrop) over the end of battle";
    end->close();
    HudManager::update();
    // The recipe was in front before the end of battle came, so it is the one that returns and
    // becomes active again.
    EXPECT_TRUE(recipe->getDisplay()->stage());
    EXPECT_EQ(managers::DialogManager::getActive(), recipe.get());
}

// ---- the openers ----

TEST_F(TalismanRevealDialogsTest, TheForgesFinishedCraftGivesItsTalismanAndShowsIt) {
    auto forge = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kRevealForgeTag),
                                             engine::GameObj::getNewBuildUID(), std::make_shared<engine::IsoVec>(12, 3, 0));
    BM::createBuildingDataFromTile(forge);
    // The building data made by the line before is needed here, and the craft below is scheduled
    // on the forge at this level.
    forge->buildingData()->setUpgrade(1);
    managers::AppointmentOptions craft;
    craft.recipe = TalismanManager::getRecipeTag(2);
    craft.flags = BM::kSchedulingFlagIgnoreCosts;
    ASSERT_TRUE(craft.recipe);
    ASSERT_EQ(BM::scheduleAppointment(forge, BM::kAppointmentTypeCraftRecipe, BM::kAppointmentSlotIdle, craft), 0);
    // Exactly one scheduled craft is expected. Its slot is used below to complete this very job.
    const auto jobs = BM::getAppointmentDatas(forge, BM::kAppointmentTypeCraftRecipe, BM::kAppointmentSlotScheduled,
                                              BM::kAppointmentSortNone, true);
    ASSERT_TRUE(jobs && jobs->size() == 1);
    // Counted before the craft is completed, so that the one talisman it gives shows up as owned +
    // 1.
    const size_t owned = TalismanManager::getTalismans().size();
    // Clears whatever the placing and scheduling have opened. A talisman dialog found afterwards
    // must come from the completed craft.
    DialogManager::closeAll();
    HudManager::update();
    BM::completeAppointment(forge, BM::kAppointmentTypeCraftRecipe, jobs->front()->getSlot());
    HudManager::update();
    const auto shown = front<dlg::TalismanDialog>();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->targetTalisman());
    EXPECT_EQ(shown->targetTalisman()->m_RecipeId, 2);
    EXPECT_EQ(TalismanManager::getTalismans().size(), owned + 1);
    // The player finds the talisman by its index, so the dialog shows one that really belongs to
    // the player and not just a display copy.
    EXPECT_TRUE(m_Player->getTalismanByIndex(shown->targetTalisman()->getIndex()));
    EXPECT_TRUE(shown->getDisplay()->stage()) << "shown";
}

} // namespace
} // namespace vex::test

#endif
