// The cosmic forge's dialog and its craft question over the bundled content
// and art: recipe 1 costs 5 dust and 30 minutes, recipe 3 20 dust, two hours
// and talismans of rarities 1 and 2; the forge at upgrade 1 crafts at 0.8.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudEvent.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/talismans/ConfirmationDialogSetTalisman.h"
#include "game/hud/talismans/CraftTalismansDialog.h"
#include "game/hud/talismans/SelectTalismanCollection.h"
#include "game/hud/talismans/TalismanSelectButton.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;
using game::hud::TalismanSelectButton;
using game::tracked::TalismanDataVO;
using managers::TalismanManager;
using TalismanPtr = std::shared_ptr<TalismanDataVO>;

constexpr int32_t kForgeTag = 313;
// A fixed server time, so that jobs booked in a test do not depend on the real clock.
constexpr double kForgeNow = 1000000;

// Adds a forge to the base fixture's world, with helpers that open its dialog, press buttons the
// way a player does and read back jobs, statistics and talismans.
class CraftTalismansDialogTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // Set after the base's SetUp(), so this time stands whatever the base has set.
        managers::TimeManager::setServerTime(kForgeNow);
        m_Player->m_PlayerSaveData->setLevel(5);
        m_Forge = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kForgeTag), engine::GameObj::getNewBuildUID(),
                                              std::make_shared<engine::IsoVec>(6, 3, 0));
        ASSERT_TRUE(m_Forge);
        // The tile needs its building data before an upgrade can be set on it, so this call must
        // come before the next line.
        BM::createBuildingDataFromTile(m_Forge);
        m_Forge->buildingData()->setUpgrade(1);
    }
    // The dialog and the forge are let go before the base fixture takes down what they were built
    // on.
    void TearDown() override {
        m_Dialog.reset();
        m_Forge.reset();
        EconomyDialogsFixture::TearDown();
    }

    void own(std::initializer_list<int32_t> recipes) {
        for (int32_t id : recipes)
            TalismanManager::ownRecipe(id);
    }
    // The new talisman goes to the player first and the manager's list is refreshed after that,
    // since owns() looks in that list. The returned pointer is the talisman's identity: two made
    // from one recipe are still different ones.
    TalismanPtr talisman(int32_t recipe) {
        auto made = TalismanManager::createTalismanDataFromRecipe(recipe, true);
        EXPECT_TRUE(made) << recipe;
        m_Player->addTalismanData(made);
        TalismanManager::updateTalismanList();
        return made;
    }
    // Puts the new dialog in m_Dialog, where choose() and chosenRecipes() expect it, so a test
    // calls this before either of them. The loop ends when no tutorial is left in the queue, which
    // relies on close() taking each one out.
    std::shared_ptr<dlg::CraftTalismansDialog> open() {
        m_Dialog = HudCreationManager::craftTalismansDialog();
        HudManager::update();
        // The forge's tutorial the first time, in front of it: the player reads it first.
        while (const auto tutorial = front<dlg::TutorialDialog>())
            tutorial->close();
        HudManager::update();
        return m_Dialog;
    }
    // The updates before and after let the dialogs settle, so callers can read the result at once.
    // Lifting the click lock allows several presses in a row. A null button fails here, but the
    // ASSERT leaves only this helper and not the calling test.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        ButtonElement::resetClickLock();
        // The outcome is compared as a word, so a failure prints what happened to the press.
        EXPECT_EQ(ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
        HudManager::update();
    }
    // Looks only at the dialog's direct children and gives the first button drawn from that
    // symbol. A miss gives null, which press() reports.
    static std::shared_ptr<ButtonElement> buttonOf(const HudElement& dialog, std::string_view symbol) {
        for (const auto& child : dialog.children()) {
            auto found = std::dynamic_pointer_cast<ButtonElement>(child);
            if (found && found->getDisplay()->qualifiedClassName() == symbol)
                return found;
        }
        return nullptr;
    }
    // Gives the first dialog of the wanted type in queue order. Dialogs of other types may stand
    // before it, and null means that none is queued.
    template <typename T> static std::shared_ptr<T> front() {
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    // The slot's picker opened by a press, then its centred talisman confirmed.
    void choose(int slot) {
        // The picker confirms whichever talisman it has centred. A test that needs a certain one
        // should own just one talisman of the rarity the slot asks for.
        const auto button = m_Dialog->slot(slot);
        ASSERT_TRUE(button);
        press(button);
        // The popup is looked up as a child of the slot's button, so it can be found only after
        // the press above has opened it.
        const auto popup = button->getChildElement<game::hud::SelectTalismanCollection>();
        ASSERT_TRUE(popup) << slot;
        press(std::dynamic_pointer_cast<ButtonElement>(popup->getChildElementByName("confirmButton")));
    }
    // Reads what is bound to the slot at the moment, be it a preview in an open picker or a
    // confirmed choice. An empty slot gives null.
    static TalismanPtr shownBy(const TalismanSelectButton& slot) {
        return slot.getValue(HudVariableManager::kValueCenterSelectItem).as<TalismanDataVO>();
    }
    std::vector<int32_t> chosenRecipes() const {
        std::vector<int32_t> ids;
        // A talisman without a recipe counts as -1 instead of being left out, so the number and
        // order of the choices stay visible.
        for (const auto& chosen : m_Dialog->chosenTalismans())
            ids.push_back(chosen->getRecipe() ? chosen->getRecipe()->id : -1);
        return ids;
    }
    using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;
    // Gives a list of its own, empty when the forge has no such jobs. Callers can therefore remove
    // jobs while they walk through it.
    std::vector<JobPtr> craftJobs() const {
        std::vector<JobPtr> jobs;
        if (const auto found = BM::getAppointmentDatas(m_Forge, BM::kAppointmentTypeCraftRecipe,
                                                       BM::kAppointmentSlotScheduled, BM::kAppointmentSortNone, true))
            jobs = *found;
        return jobs;
    }
    // Counts the recorded statistics events, which shows a craft reported twice as well as one not
    // reported at all.
    int crafted() const {
        return static_cast<int>(std::count_if(m_Stats.begin(), m_Stats.end(),
                                              [](const auto& event) { return event.first == "recipe_crafted"; }));
    }
    // Compares pointers, so another talisman of the same recipe does not count.
    bool owns(const TalismanPtr& talisman) const {
        const auto& all = TalismanManager::getTalismans();
        return std::find(all.begin(), all.end(), talisman) != all.end();
    }

    std::shared_ptr<engine::Tile> m_Forge;
    // The dialog that open() made last. It stays here after closing, so tests can still ask it
    // isClosed().
    std::shared_ptr<dlg::CraftTalismansDialog> m_Dialog;
};

// Recipe 3 comes first and recipe 1 second, so the second round also proves that slots shown for
// the one are hidden again for the other.
TEST_F(CraftTalismansDialogTest, ARecipeShowsItsSlotsPanelCostAndTime) {
    struct Case {
        int32_t recipe;
        uint32_t rarityBit;
        std::vector<int32_t> rarities;
        double panel;
        std::string dust;
        std::string time;
    };
    // Both recipes are owned from the start, and the filter alone decides which of them is
    // centred.
    own({1, 3});
    ASSERT_TRUE(open());
    for (const Case& c : {Case{3, 4, {1, 2}, 220, "20", "02h 00m "}, Case{1, 1, {}, 100, "5", "30m 00s"}}) {
        SCOPED_TRACE(c.recipe);
        // The filter of the recipe's rarity alone centres it.
        m_Dialog->updateListFromFilter(0, c.rarityBit);
        HudManager::update();
        ASSERT_TRUE(m_Dialog->centredRecipe());
        EXPECT_EQ(m_Dialog->centredRecipe()->id, c.recipe);
        for (int index = 0; index < dlg::CraftTalismansDialog::kSlots; ++index) {
            const auto& slot = m_Dialog->slot(index);
            ASSERT_TRUE(slot) << index;
            // Recipe 3 has two rarities, so slots 0 and 1 are shown and any later one is hidden.
            // Recipe 1 has none, so no slot is shown.
            const bool shown = static_cast<size_t>(index) < c.rarities.size();
            EXPECT_EQ(slot->getDisplay()->visible(), shown) << index;
            if (shown)
                EXPECT_EQ(slot->getValue(HudVariableManager::kValueTalismanRarity).toInt32(), c.rarities[index]);
        }
        // The panel follows the number of slots: 220 high for the two of recipe 3, 100 for none.
        EXPECT_NEAR(child(*m_Dialog, "materialsBg")->height(), c.panel, 1e-9);
        EXPECT_EQ(text(*m_Dialog, "info$recipeDustCost"), c.dust);
        EXPECT_EQ(text(*m_Dialog, "info$timeToCraft"), c.time);
        // The label is compared with the dialog's own answer. The check for a non-empty name below
        // keeps two empty strings from passing as equal.
        EXPECT_EQ(text(*m_Dialog, "info$getRecipeSkillName"), m_Dialog->getRecipeSkillName());
        EXPECT_FALSE(m_Dialog->getRecipeSkillName().empty());
    }
    // A thousands separator in the dust cost; plain digits in the question.
    const auto recipe = TalismanManager::getRecipeTag(1);
    auto first = recipe->m_Costs->items().front().as<engine::vo::CostVO>();
    first->setValue(1234);
    EXPECT_EQ(m_Dialog->recipeDustCost(), "1,234");
    press(m_Dialog->craftButton());
    auto question = front<dlg::ConfirmationDialogSetTalisman>();
    ASSERT_TRUE(question) << "an empty choice crafts a recipe without materials";
    EXPECT_EQ(question->talismanDustCost(), "1234");
    EXPECT_EQ(text(*question, "info$talismanDustCost"), "1234");
    // Back to the 5 dust that the recipe showed in the loop above.
    first->setValue(5);
    // A recipe without a cost list is free.
    const auto costs = recipe->m_Costs;
    recipe->m_Costs = nullptr;
    EXPECT_EQ(m_Dialog->recipeDustCost(), "0");
    recipe->m_Costs = costs;
}

// Separates two judgements. The label is valid only when both materials and dust suffice, while
// the question needs the materials alone. With the right materials and 19 dust for a cost of 20
// the label is invalid, yet the question still comes.
TEST_F(CraftTalismansDialogTest, TheChoiceMustMatchTheRequiredRaritiesInOrder) {
    own({3});
    const auto common = talisman(1);
    const auto uncommon = talisman(2);
    struct Case {
        const char* name;
        std::vector<TalismanPtr> chosen;
        int32_t dust;
        bool valid;
        bool asks;
    };
    for (const Case& c : {Case{"in order", {common, uncommon}, 50, true, true},
                          Case{"swapped", {uncommon, common}, 50, false, false},
                          Case{"one of two", {common}, 50, false, false},
                          Case{"dust short", {common, uncommon}, 19, false, true}}) {
        SCOPED_TRACE(c.name);
        // Set before the dialog opens, so its first judgement already sees this amount.
        m_Player->m_PlayerSaveData->setDust(c.dust);
        // There is no dialog yet in the first round. Later rounds close the old one, and the reset
        // then drops any refusal still queued.
        if (m_Dialog)
            m_Dialog->close();
        DialogManager::reset();
        ASSERT_TRUE(open());
        // Bound as the slots bind a confirmed choice, then the picker's end.
        for (size_t index = 0; index < c.chosen.size(); ++index)
            HudVariableManager::addToHash(m_Dialog->slot(static_cast<int>(index))->getRootName() + ".centerSelectItem",
                                          rt::Value(c.chosen[index]));
        // Binding a value alone is not the end of a choice. The event on the stage tells the
        // dialog that a picker has finished, so that it collects the slots again.
        game::hud::HudEvent ending(TalismanSelectButton::kEndingSelection, rt::Value::null());
        game::Globals::nativeStage->dispatchEvent(ending);
        EXPECT_EQ(m_Dialog->craftLabelValid(), c.valid);
        press(m_Dialog->craftButton());
        const auto question = front<dlg::ConfirmationDialogSetTalisman>();
        EXPECT_EQ(static_cast<bool>(question), c.asks);
        if (!c.asks) {
            const auto refusal = front<dlg::InfoDialog>();
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->infoTitle(), LocalizationManager::msg("talisman_craft_fail_title"));
            EXPECT_EQ(refusal->infoText(), LocalizationManager::msg("talisman_craft_fail_info"));
            // A refused choice has no question to inspect, so the checks below are left out for
            // it.
            continue;
        }
        EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("talisman_craft_confirm_title"));
        // The question must hold the very same talismans in the order of the slots.
        EXPECT_EQ(question->targetTalismans(), c.chosen);
        // Declined: nothing is spent.
        press(question->declineButton());
        EXPECT_TRUE(craftJobs().empty());
        EXPECT_EQ(m_Player->getDust(), c.dust);
        EXPECT_TRUE(owns(common) && owns(uncommon));
    }
}

// With a cost of 0 and 0 dust in hand the player has exactly enough, so the label must be valid.
TEST_F(CraftTalismansDialogTest, TheFirstRarityAsksWithTheCommonTitleAndAFreeRecipeIsNeverShort) {
    own({1});
    ASSERT_TRUE(open());
    const auto recipe = TalismanManager::getRecipeTag(1);
    auto first = recipe->m_Costs->items().front().as<engine::vo::CostVO>();
    first->setValue(0);
    m_Player->m_PlayerSaveData->setDust(0);
    // Cost and dust were both changed after the dialog opened. The event gives it a reason to
    // judge them again.
    game::hud::HudEvent ending(TalismanSelectButton::kEndingSelection, rt::Value::null());
    game::Globals::nativeStage->dispatchEvent(ending);
    EXPECT_TRUE(m_Dialog->craftLabelValid());
    press(m_Dialog->craftButton());
    const auto question = front<dlg::ConfirmationDialogSetTalisman>();
    ASSERT_TRUE(question);
    // Only the title differs from the one recipe 3 gets. The text is the ordinary confirmation.
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("talisman_craft_common_title"));
    EXPECT_EQ(text(*question, "info$infoTitle"), LocalizationManager::msg("talisman_craft_common_title"));
    EXPECT_EQ(question->infoText(), LocalizationManager::msg("talisman_craft_confirm_info"));
    // The cost record is shared with the manager's tag, so the changed value is put back.
    first->setValue(5);
}

// Filter values are bits: 1 finds recipe 1 and 4 finds recipe 3, while 32 matches neither of the
// two owned here.
TEST_F(CraftTalismansDialogTest, AFilterOfNoOwnedRarityCentresNothingAndTheCraftButtonIsInert) {
    own({1, 3});
    ASSERT_TRUE(open());
    ASSERT_TRUE(m_Dialog->recipeCollection());
    // Asks the dialog anew on each call, because a filter builds the list again.
    const auto listed = [&] { return m_Dialog->recipeCollection()->selectableObjects().size(); };
    EXPECT_EQ(listed(), 2u);
    m_Dialog->updateListFromFilter(0, 4);
    EXPECT_EQ(listed(), 1u) << "bits 4: the rare ones";
    ASSERT_TRUE(m_Dialog->centredRecipe());
    EXPECT_EQ(m_Dialog->centredRecipe()->id, 3);
    m_Dialog->updateListFromFilter(0, 0);
    EXPECT_EQ(listed(), 2u) << "bits 0: every owned recipe";
    m_Dialog->updateListFromFilter(0, 32);
    EXPECT_EQ(listed(), 0u);
    EXPECT_FALSE(m_Dialog->centredRecipe());
    // With nothing centred the cost is an empty string. That differs from the "0" of a centred
    // recipe that has no cost list.
    for (const auto& value : {m_Dialog->getRecipeName(), m_Dialog->getRecipeSkillName(),
                              m_Dialog->getRecipeSkillDescription(), m_Dialog->recipeDustCost(),
                              m_Dialog->timeToCraft()})
        EXPECT_EQ(value, "");
    // The getters answer at once, but the text fields are read only after an update has passed the
    // new values on.
    HudManager::update();
    for (const char* field : {"info$recipeDustCost", "info$timeToCraft", "info$getRecipeSkillName",
                              "info$getRecipeSkillDescription"})
        EXPECT_EQ(text(*m_Dialog, field), "") << field;
    for (int index = 0; index < dlg::CraftTalismansDialog::kSlots; ++index)
        EXPECT_FALSE(m_Dialog->slot(index)->getDisplay()->visible());
    // press() still expects the button to take the tap. Inert means that nothing follows from it:
    // the queue below holds the forge's dialog alone, with neither question nor refusal.
    press(m_Dialog->craftButton());
    EXPECT_EQ(queued(), std::vector<std::string>{"CraftTalismansDialog"});
}

// The message is tried in both ways the list can be empty: no recipe owned at all, and recipes
// owned but filtered out.
TEST_F(CraftTalismansDialogTest, AnEmptyRecipeListSaysThereAreNoRecipesYet) {
    constexpr const char* kMessage = "selectorLeft.noRecipesMessage";
    // The forge's button opens it only with a recipe owned, but a filter can empty the list too.
    ASSERT_TRUE(open());
    ASSERT_TRUE(m_Dialog->recipeCollection());
    EXPECT_TRUE(m_Dialog->recipeCollection()->selectableObjects().empty());
    EXPECT_TRUE(visible(*m_Dialog, kMessage));
    EXPECT_EQ(text(*m_Dialog, kMessage), "No recipes yet.");
    // The dialog without recipes is closed first, so that the next open() builds its list with the
    // recipes now owned.
    m_Dialog->close();
    HudManager::update();

    own({1, 3});
    ASSERT_TRUE(open());
    EXPECT_FALSE(visible(*m_Dialog, kMessage));
    // Every build of the list follows: a filter that empties it, then one that fills it again.
    m_Dialog->updateListFromFilter(0, 32);
    EXPECT_TRUE(visible(*m_Dialog, kMessage));
    m_Dialog->updateListFromFilter(0, 4);
    EXPECT_FALSE(visible(*m_Dialog, kMessage));
}

// There are three ways out of a picker. A tap outside discards the preview, while the back key
// keeps it just as a confirmed choice would.
TEST_F(CraftTalismansDialogTest, APickerDimsTheStageUnderItsSlotUntilAChoiceATapOutsideOrTheBackKey) {
    // Slot 0 of recipe 3 asks for rarity 1, and the two talismans made from recipe 1 both fit it.
    own({3});
    const auto common = talisman(1);
    const auto otherCommon = talisman(1);
    ASSERT_TRUE(open());
    auto& display = *m_Dialog->getDisplay();
    // The dialog is scaled and shifted so that the backdrop has to undo both. It lies in the
    // dialog's own coordinates: x is -112 / 2 = -56, and its size of 514 by 386 covers 1028 by 772
    // on the stage.
    display.setScaleX(2);
    display.setScaleY(2);
    display.setX(112);
    display.setY(0);
    const auto slot = m_Dialog->slot(0);
    press(slot);
    ASSERT_EQ(m_Dialog->targetButton(), slot);
    const auto& backdrop = m_Dialog->buttonBackdrop();
    ASSERT_TRUE(backdrop);
    EXPECT_DOUBLE_EQ(backdrop->width(), 514);
    EXPECT_DOUBLE_EQ(backdrop->height(), 386);
    EXPECT_DOUBLE_EQ(backdrop->x(), -56);
    EXPECT_DOUBLE_EQ(backdrop->y(), 0);
    auto* container = m_Dialog->getDisplayAsContainer();
    // A later child is drawn over an earlier one. The slot must be the last and the backdrop right
    // below it, so that the rest of the dialog is dimmed and the slot is not.
    const int top = container->numChildren() - 1;
    EXPECT_EQ(container->getChildAt(top).get(), slot->getDisplay().get());
    EXPECT_EQ(container->getChildAt(top - 1), backdrop);
    // The recipe list is off while a picker is open, so the recipe cannot change under a half-made
    // choice.
    EXPECT_FALSE(m_Dialog->recipeCollection()->isEnabled());
    // The centred talisman shows in the slot before it is confirmed. The tap outside therefore has
    // something to take back.
    const TalismanPtr previewed = shownBy(*slot);
    ASSERT_TRUE(previewed);

    // A tap outside: the slot goes back to what it held (nothing), the list comes back.
    rt::MouseEvent outside(rt::MouseEvent::kMouseDown, true);
    backdrop->dispatchEvent(outside);
    EXPECT_FALSE(m_Dialog->targetButton());
    EXPECT_FALSE(backdrop->parent());
    // The listener leaves together with the layer, so a later tap on the backdrop cannot end a
    // picker that is no longer open.
    EXPECT_FALSE(backdrop->hasEventListener(rt::MouseEvent::kMouseDown));
    EXPECT_FALSE(shownBy(*slot));
    EXPECT_TRUE(m_Dialog->recipeCollection()->isEnabled());
    EXPECT_TRUE(m_Dialog->chosenTalismans().empty());

    // The back key keeps the talisman centred in the picker.
    press(slot);
    ASSERT_TRUE(m_Dialog->targetButton());
    EXPECT_EQ(backdrop->parent(), container) << "the same layer, kept";
    const TalismanPtr centred = shownBy(*slot);
    // Which of the two is centred is left open, so either is accepted, and the checks below use
    // the one found.
    ASSERT_TRUE(centred == common || centred == otherCommon);
    m_Dialog->onAndroidBackButton();
    EXPECT_FALSE(m_Dialog->targetButton());
    // The first back key ends only the picker. The dialog stays open until the key comes again.
    EXPECT_FALSE(m_Dialog->isClosed());
    EXPECT_EQ(shownBy(*slot), centred);
    EXPECT_EQ(m_Dialog->chosenTalismans(), std::vector<TalismanPtr>{centred});
    // Without a picker the back key closes the forge.
    m_Dialog->onAndroidBackButton();
    EXPECT_TRUE(m_Dialog->isClosed());
}

// A slot hidden by a recipe change must not keep its talisman. Otherwise the next collecting of
// the slots would count a material that the player no longer sees.
TEST_F(CraftTalismansDialogTest, ARecipeChangeEmptiesEverySlotSoAHiddenOneChoosesNothing) {
    // Recipe 3 asks for rarities 1 and 2; recipe 2 for one of rarity 1 only.
    own({2, 3});
    talisman(1);
    const auto uncommon = talisman(2);
    ASSERT_TRUE(open());
    // The list centres by position; the filter keeps exactly one recipe centred instead.
    m_Dialog->updateListFromFilter(0, 4);
    ASSERT_EQ(m_Dialog->centredRecipe()->id, 3);
    // Only slot 1 is filled. The collected choice then has one entry, the talisman of recipe 2, as
    // the empty slot 0 adds none.
    choose(1);
    EXPECT_EQ(shownBy(*m_Dialog->slot(1)), uncommon);
    EXPECT_EQ(chosenRecipes(), std::vector<int32_t>{2});

    // Recipe 2 hides slot 1.
    m_Dialog->updateListFromFilter(0, 2);
    ASSERT_EQ(m_Dialog->centredRecipe()->id, 2);
    EXPECT_FALSE(m_Dialog->slot(1)->getDisplay()->visible());
    EXPECT_FALSE(shownBy(*m_Dialog->slot(1))) << "the hidden slot forgot its talisman";
    // A tap outside slot 0's picker empties the shown slot and collects the list again.
    press(m_Dialog->slot(0));
    rt::MouseEvent outside(rt::MouseEvent::kMouseDown, true);
    m_Dialog->buttonBackdrop()->dispatchEvent(outside);
    EXPECT_TRUE(m_Dialog->chosenTalismans().empty()) << "the hidden talisman is not chosen";
    // Recipe 2 still wants one talisman of rarity 1, so an empty choice is not enough.
    EXPECT_FALSE(m_Dialog->craftLabelValid());
    press(m_Dialog->craftButton());
    EXPECT_TRUE(front<dlg::InfoDialog>()) << "one material is missing";
    EXPECT_TRUE(owns(uncommon));
}

// Follows one craft from the slots to the booked job and checks each effect once: the job, the
// dust, the materials, the statistics and the closed dialog.
TEST_F(CraftTalismansDialogTest, AnAcceptedCraftBooksTheJobPaysOnceSpendsTheMaterialsAndCloses) {
    own({3});
    const auto common = talisman(1);
    const auto uncommon = talisman(2);
    m_Player->m_PlayerSaveData->setDust(50);
    ASSERT_TRUE(open());
    choose(0);
    choose(1);
    // The numbers are the recipes the talismans were made from, in slot order, and not the recipe
    // being crafted.
    EXPECT_EQ(chosenRecipes(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(m_Dialog->craftLabelValid());
    press(m_Dialog->craftButton());
    const auto question = front<dlg::ConfirmationDialogSetTalisman>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->getValue(HudVariableManager::kValueTalisman).as<TalismanDataVO>(), nullptr);
    press(question->acceptButton());
    const auto jobs = craftJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front()->getRecipeId(), 3);
    // Two hours are 7200 seconds, and the forge's factor of 0.8 makes that 5760.
    EXPECT_DOUBLE_EQ(jobs.front()->getDuration(), 7200 * 0.8);
    // 50 in hand less the cost of 20 leaves 30. A second payment would leave 10.
    EXPECT_EQ(m_Player->getDust(), 30);
    EXPECT_FALSE(owns(common));
    EXPECT_FALSE(owns(uncommon));
    EXPECT_EQ(crafted(), 1);
    const auto& stats = std::find_if(m_Stats.begin(), m_Stats.end(),
                                     [](const auto& event) { return event.first == "recipe_crafted"; })
                            ->second;
    EXPECT_EQ(stats->get("recipeId").toInt32(), 3);
    // The rarity reported is that of the crafted recipe and not of its materials. Rarity 3 goes
    // with filter bit 4, which is 1 shifted left by 2.
    EXPECT_EQ(stats->get("rarityId").toInt32(), 3);
    EXPECT_TRUE(m_Dialog->isClosed());
    EXPECT_FALSE(front<dlg::CraftTalismansDialog>());
}

// The two cases run in this order for a reason: the second starts by clearing the craft job that
// the first has left on the forge.
TEST_F(CraftTalismansDialogTest, ABusyOrUpgradingForgeRefusesAndSpendsNothing) {
    own({1});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string text;
    };
    const auto upgrading = [&] {
        // With the craft job gone, the refusal can come only from the upgrade and not from a taken
        // slot.
        for (const auto& job : craftJobs())
            BM::cleanupAppointmentData(m_Forge, job);
        managers::AppointmentOptions options;
        // Costs are ignored while arranging, so the 50 dust checked at the end can be touched only
        // by the refused craft.
        options.flags = BM::kSchedulingFlagIgnoreCosts;
        // A result of 0 means that the job was booked. A failed ASSERT ends only this lambda and
        // not the test.
        ASSERT_EQ(BM::scheduleAppointment(m_Forge, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotIdle, options), 0);
    };
    const auto busy = [&] {
        managers::AppointmentOptions options;
        options.flags = BM::kSchedulingFlagIgnoreCosts;
        options.recipe = TalismanManager::getRecipeTag(1);
        ASSERT_EQ(BM::scheduleAppointment(m_Forge, BM::kAppointmentTypeCraftRecipe, BM::kAppointmentSlotIdle, options),
                  0);
    };
    // The forge's one slot taken; then free again, but the forge upgrading.
    for (const Case& c : {Case{"no free slot", busy, "infodialog_50_info"}, Case{"upgrading", upgrading, "infodialog_57_info"}}) {
        SCOPED_TRACE(c.name);
        DialogManager::reset();
        m_Player->m_PlayerSaveData->setDust(50);
        ASSERT_TRUE(open());
        // The forge becomes unavailable only after the dialog is open, so the refusal has to come
        // when the question is accepted.
        c.arrange();
        // Counted after arranging, because the busy case already has one craft job of its own.
        // What matters is that the number does not grow.
        const size_t before = craftJobs().size();
        press(m_Dialog->craftButton());
        press(front<dlg::ConfirmationDialogSetTalisman>()->acceptButton());
        const auto refusal = front<dlg::InfoDialog>();
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->infoTitle(), LocalizationManager::msg("infodialog_3_title"));
        EXPECT_EQ(refusal->infoText(), LocalizationManager::msg(c.text));
        EXPECT_EQ(craftJobs().size(), before);
        EXPECT_EQ(m_Player->getDust(), 50);
        // A refused craft leaves the dialog open for another try, so the test closes it itself
        // before the next case.
        EXPECT_FALSE(m_Dialog->isClosed());
        m_Dialog->close();
    }
}

// The missing dust is found when the question is accepted, and buying it must finish the craft
// without a second press on the craft button.
TEST_F(CraftTalismansDialogTest, ADustShortfallOpensTheDustDialogWhosePurchaseRetriesAndBooksOnce) {
    own({3});
    talisman(1);
    talisman(2);
    m_Player->m_PlayerSaveData->setDust(5);
    m_Player->m_PlayerSaveData->setCurrency2(100);
    ASSERT_TRUE(open());
    choose(0);
    choose(1);
    EXPECT_FALSE(m_Dialog->craftLabelValid()) << "short of dust";
    press(m_Dialog->craftButton());
    press(front<dlg::ConfirmationDialogSetTalisman>()->acceptButton());
    const auto dust = front<dlg::InsufficientFundsDustDialog>();
    ASSERT_TRUE(dust);
    // The cost of 20 less the 5 in hand.
    EXPECT_EQ(dust->remainingDust(), 15);
    EXPECT_TRUE(craftJobs().empty());
    press(buttonOf(*dust, "PurchaseRemainingLunarButtonMC"));
    ASSERT_EQ(craftJobs().size(), 1u);
    // The purchase lifts 5 to 20 and the craft takes 20, which leaves 0.
    EXPECT_EQ(m_Player->getDust(), 0) << "20 bought up to, then paid once";
    // The retry must not report the craft a second time, though the accept has run into the
    // shortfall before.
    EXPECT_EQ(crafted(), 1);
    EXPECT_TRUE(m_Dialog->isClosed());
}

// The dialog listens on the stage and on the player, both of which exist apart from it, so its
// listeners have to be there while it is open and the stage's must go when it closes.
TEST_F(CraftTalismansDialogTest, TheInfoButtonShowsTheForgesTutorialAndCleanUpLetsGoOfTheStage) {
    own({1});
    ASSERT_TRUE(open());
    EXPECT_EQ(m_Dialog->m_DialogFlag, 144u);
    auto* stage = game::Globals::nativeStage;
    // This listener is how the dialog learns that a slot has opened its picker.
    EXPECT_TRUE(stage->hasEventListener(TalismanSelectButton::kStartingSelection));
    EXPECT_TRUE(m_Player->hasEventListener(game::Player::kEventDustChange));
    press(buttonOf(*m_Dialog, "InfoDialogButtonMC"));
    EXPECT_TRUE(front<dlg::TutorialDialog>());
    m_Dialog->close();
    // A listener left on the stage would go on calling a closed dialog when another dialog's slots
    // send these events.
    EXPECT_FALSE(stage->hasEventListener(TalismanSelectButton::kStartingSelection));
    EXPECT_FALSE(stage->hasEventListener(TalismanSelectButton::kEndingSelection));
}

} // namespace
} // namespace vex::test

#endif
