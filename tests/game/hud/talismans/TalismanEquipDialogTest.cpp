// The talisman equip dialog over the bundled content and art: habitat pets
// sorted by damage per second, the talismans no pet wears, the equip
// question (plain or soulbound), the rising talisman and what follows it.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/talismans/TalismanEquipDialog.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "rt/events/Event.h"

#include <algorithm>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;
using game::tracked::TalismanDataVO;
using managers::TalismanManager;
using PetPtr = std::shared_ptr<engine::Pet>;
using TalismanPtr = std::shared_ptr<TalismanDataVO>;

// Tag id of the building that SetUp places. house() needs a building that accepts farm jobs,
// because the dialog's pets are the ones housed in a habitat.
constexpr int32_t kEquipHabitatTag = 306;

// Drives the dialog as a player would. SetUp places one habitat, house() puts pets in it,
// talisman() gives the player talismans, and open() shows the dialog over both. The tests then
// press real buttons and step the rise with frame(). Pets, talismans and worn state are set up
// before open(), so the lists have them when the dialog is built.
class TalismanEquipDialogTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        m_Habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kEquipHabitatTag),
                                                engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(8, 3, 0));
        ASSERT_TRUE(m_Habitat);
        // The tile needs its building data before the next line can set an upgrade on it, and
        // before house() can schedule jobs there.
        BM::createBuildingDataFromTile(m_Habitat);
        m_Habitat->buildingData()->setUpgrade(2);
    }
    void TearDown() override {
        // The dialog and the tile are released before the base fixture tears down, so nothing held
        // here outlives the state it was built on.
        m_Dialog.reset();
        m_Habitat.reset();
        EconomyDialogsFixture::TearDown();
    }

    // Makes a pet and sees to it that it has a farm job in the habitat. The existing jobs are
    // searched first, so a pet that already has one is returned as it is and not scheduled twice.
    // If no pet can be made, the failure is recorded and null comes back.
    PetPtr house(int32_t monster, int32_t level) {
        auto pet = m_Player->newPetById(monster, level, rt::Value::null(), "test", rt::Value::null());
        EXPECT_TRUE(pet);
        if (!pet)
            return nullptr;
        const auto jobs = BM::getAppointmentDatas(m_Habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotScheduled,
                                                  BM::kAppointmentSortNone, true);
        if (jobs) {
            for (const auto& job : *jobs)
                if (job->getPetIndex() == pet->getIndex())
                    return pet;
        }
        // Costs are ignored so that housing a pet does not depend on what the player can pay. A
        // result of 0 means the job was accepted.
        managers::AppointmentOptions farm;
        farm.petIndex = pet->getIndex();
        farm.flags = BM::kSchedulingFlagIgnoreCosts;
        EXPECT_EQ(BM::scheduleAppointment(m_Habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, farm), 0);
        return pet;
    }
    // Adds a talisman made from the recipe to the player and then refreshes the manager's list, in
    // that order, so the refresh takes in the new one. The check is an EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    TalismanPtr talisman(int32_t recipe) {
        auto made = TalismanManager::createTalismanDataFromRecipe(recipe, true);
        EXPECT_TRUE(made) << recipe;
        m_Player->addTalismanData(made);
        TalismanManager::updateTalismanList();
        return made;
    }
    // Opens the dialog, on a given pet or talisman if there is one, and clears away tutorials that
    // would otherwise sit among the queued dialogs. The updates before and after let the HUD
    // settle. The result can be null, so callers wrap the call in ASSERT_TRUE.
    std::shared_ptr<dlg::TalismanEquipDialog> open(const PetPtr& pet = nullptr, const TalismanPtr& chosen = nullptr) {
        m_Dialog = HudCreationManager::talismanEquipDialog(pet, chosen);
        HudManager::update();
        // The queue is searched afresh on each pass, so several tutorials are closed one after
        // another. The loop relies on close() taking a tutorial out of the queue.
        while (const auto tutorial = front<dlg::TutorialDialog>())
            tutorial->close();
        HudManager::update();
        return m_Dialog;
    }
    // Returns the first queued dialog that is a T or derives from it, and null when there is none.
    // Tests use the null result to show that a question was not asked.
    template <typename T> static std::shared_ptr<T> front() {
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    // Presses through the player's path instead of calling the click function, so a button that
    // refuses the press fails here. The click lock is reset first because tests press several
    // buttons in quick succession, and a lock left by the last press could block the next.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        ButtonElement::resetClickLock();
        EXPECT_EQ(ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
        HudManager::update();
    }
    // Keeps the list's own order, so comparing the result with a vector checks both which
    // talismans are listed and how they are ordered.
    static std::vector<TalismanPtr> listed(const game::hud::ScrollCollectionCenterSelect& list) {
        std::vector<TalismanPtr> talismans;
        for (const auto& entry : list.selectableObjects())
            talismans.push_back(entry->getValue(HudVariableManager::kValueCenterSelectItem).as<TalismanDataVO>());
        return talismans;
    }
    // Reads the pet bound to the portrait element, not the dialog's centred pet, so a test can
    // check that the two agree.
    PetPtr portrait() const {
        return game::hud::MonsterBinding::pet(m_Dialog->selectedPetPortrait()->getValue(HudVariableManager::kValuePet));
    }
    // Compares pointers, so another talisman made from the same recipe does not count as this one.
    bool owns(const TalismanPtr& talisman) const {
        const auto& all = TalismanManager::getTalismans();
        return std::find(all.begin(), all.end(), talisman) != all.end();
    }
    // Sends one enter-frame event straight to the dialog's display. Each call is exactly one step
    // of the rise, with no dependence on real time.
    void frame() {
        rt::Event enter(rt::Event::kEnterFrame, false);
        m_Dialog->getDisplay()->dispatchEvent(enter);
    }
    double artY() const { return m_Dialog->selectedTalisman()->getDisplay()->y(); }
    // Equip answered yes through the question's own button.
    void equipAccepted() {
        // A failed ASSERT in this helper ends the helper and not the calling test, which is why
        // callers go on to check isDancing() themselves.
        press(m_Dialog->equipButton());
        const auto question = front<dlg::ConfirmationDialogSimple>();
        ASSERT_TRUE(question);
        press(question->acceptButton());
    }

    std::shared_ptr<engine::Tile> m_Habitat;
    // Kept after the dialog closes, so tests can still ask it whether it is closed and which
    // listeners remain.
    std::shared_ptr<dlg::TalismanEquipDialog> m_Dialog;
};

TEST_F(TalismanEquipDialogTest, OpenedWithNothingItListsPetsByDpsAndOnlyFreeTalismans) {
    // Both pets are the same monster and differ in level alone, so their damage per second is what
    // can set them apart in the list.
    const auto weak = house(21, 1);
    const auto strong = house(21, 20);
    const auto worn = talisman(1);
    const auto free = talisman(2);
    strong->equipTalisman(worn);
    ASSERT_TRUE(open());
    EXPECT_EQ(m_Dialog->m_DialogFlag, 0u);
    ASSERT_TRUE(m_Dialog->petCollection());
    // The expected first pet comes from the same comparison the sort is named for: a negative
    // result puts weak first, zero or more puts strong first. The test therefore holds whichever
    // direction the order runs.
    const PetPtr first = engine::Pet::sortPetsByDps(*weak, *strong) < 0 ? weak : strong;
    EXPECT_EQ(m_Dialog->centredPet(), first);
    EXPECT_EQ(portrait(), first);
    EXPECT_EQ(listed(*m_Dialog->talismanCollection()), std::vector<TalismanPtr>{free});
    EXPECT_EQ(m_Dialog->centredTalisman(), free);
    EXPECT_EQ(m_Dialog->getTalismanName(), free->describeTalismanName());
    EXPECT_EQ(text(*m_Dialog, "info$getTalismanSkillDescription"), m_Dialog->getTalismanSkillDescription());
    EXPECT_TRUE(m_Dialog->equipButton()->m_ButtonEnabled);
    // The filter at 0 keeps every free talisman; a rarity none has leaves the equip button off.
    m_Dialog->updateListFromFilterRight(0, 0);
    EXPECT_EQ(listed(*m_Dialog->talismanCollection()), std::vector<TalismanPtr>{free});
    m_Dialog->updateListFromFilterRight(0, 32);
    EXPECT_TRUE(listed(*m_Dialog->talismanCollection()).empty());
    EXPECT_FALSE(m_Dialog->equipButton()->m_ButtonEnabled);
    // With nothing centred the name is an empty string, not the name of the talisman shown before.
    EXPECT_EQ(m_Dialog->getTalismanName(), "");
}

TEST_F(TalismanEquipDialogTest, OpenedWithAPetOrATalismanItStartsCentredOnThem) {
    const auto a = house(21, 1);
    const auto b = house(21, 20);
    const auto one = talisman(1);
    const auto two = talisman(2);
    // Both pets are tried in turn. One of them could be centred by default, but not both, so the
    // two passes together show that the argument decides. The talisman loop below works the same
    // way.
    for (const PetPtr& pet : {a, b}) {
        ASSERT_TRUE(open(pet));
        EXPECT_EQ(m_Dialog->centredPet(), pet);
        EXPECT_EQ(portrait(), pet);
        m_Dialog->close();
    }
    for (const TalismanPtr& chosen : {one, two}) {
        ASSERT_TRUE(open(nullptr, chosen));
        EXPECT_EQ(m_Dialog->centredTalisman(), chosen);
        m_Dialog->close();
    }
}

TEST_F(TalismanEquipDialogTest, EquipAsksPlainlyOrWarnsOfTheSoulboundTalismanAndADeclineChangesNothing) {
    const auto pet = house(21, 5);
    const auto old = talisman(1);
    const auto fresh = talisman(2);
    struct Case {
        bool wearing;
        const char* info;
    };
    // The plain case has to run first: the second case puts the old talisman on the pet and
    // nothing takes it off again.
    for (const Case& c : {Case{false, "talisman_equip_info"}, Case{true, "talisman_equip_soulbound_info"}}) {
        SCOPED_TRACE(c.info);
        if (c.wearing)
            pet->equipTalisman(old);
        ASSERT_TRUE(open(pet, fresh));
        press(m_Dialog->equipButton());
        const auto question = front<dlg::ConfirmationDialogSimple>();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("confirmation_dialog_confirm"));
        EXPECT_EQ(question->infoText(), LocalizationManager::msg(c.info));
        press(question->declineButton());
        EXPECT_FALSE(m_Dialog->isDancing());
        EXPECT_EQ(fresh->m_EquipedPet, TalismanDataVO::kNoPet);
        EXPECT_TRUE(owns(old));
        m_Dialog->close();
    }
}

TEST_F(TalismanEquipDialogTest, EquippingOverAWornTalismanDeletesItAndTheNewOneRisesThenTheListDropsIt) {
    const auto pet = house(21, 5);
    const auto old = talisman(1);
    const auto fresh = talisman(2);
    const auto spare = talisman(3);
    pet->equipTalisman(old);
    ASSERT_TRUE(open(pet, fresh));
    // Read before the art is moved by hand, since the end of the rise is checked against this
    // value and not against 161.
    const int32_t start = m_Dialog->startingLocation();
    // Fixes the height from which the rise begins, so that every value in the table below can be
    // worked out.
    m_Dialog->selectedTalisman()->getDisplay()->setY(161);
    equipAccepted();
    EXPECT_FALSE(owns(old));
    EXPECT_EQ(fresh->m_EquipedPet, pet->getIndex());
    ASSERT_TRUE(m_Dialog->isDancing());
    // Inert meanwhile: lists, buttons and the back key.
    EXPECT_FALSE(m_Dialog->petCollection()->isEnabled());
    EXPECT_FALSE(m_Dialog->talismanCollection()->isEnabled());
    EXPECT_FALSE(m_Dialog->equipButton()->getClickFunction());
    EXPECT_FALSE(m_Dialog->closeButton()->getClickFunction());
    m_Dialog->onAndroidBackButton();
    EXPECT_FALSE(m_Dialog->isClosed());
    // Heights before each frame. The first six frames leave the art at 161, the seventh moves it
    // up by 10 to 151, and each later step is 0.98 of the one before: 9.8 gives 141.2, 9.604 gives
    // 131.596, 9.41192 gives 122.18408. The next step of 9.2236816 would reach 112.9603984, which
    // is below 120.
    const std::vector<double> ys = {161, 161, 161, 161, 161, 161, 161, 151, 141.2, 131.596, 122.18408, 112.9603984};
    // Each pass checks the height and then steps, so twelve values give eleven frames. The last
    // value is not compared, because the frame that would reach it ends the rise and puts the art
    // back.
    for (size_t index = 0; index + 1 < ys.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_NEAR(artY(), ys[index], 1e-9);
        frame();
    }
    // The frame that reaches 120 or less ends the rise: the art back at its start, the list without it.
    EXPECT_FALSE(m_Dialog->isDancing());
    EXPECT_FALSE(m_Dialog->isClosed());
    EXPECT_DOUBLE_EQ(artY(), start);
    // The old talisman was deleted and the fresh one is now worn, which leaves the spare as the
    // one free talisman.
    EXPECT_EQ(listed(*m_Dialog->talismanCollection()), std::vector<TalismanPtr>{spare});
    EXPECT_TRUE(m_Dialog->equipButton()->getClickFunction());
    EXPECT_TRUE(m_Dialog->closeButton()->getClickFunction());
    EXPECT_TRUE(m_Dialog->talismanCollection()->isEnabled());
}

TEST_F(TalismanEquipDialogTest, TheLastFreeTalismanClosesTheDialogAndAStartAt120EndsOnTheFirstFrame) {
    const auto pet = house(21, 5);
    talisman(1);
    ASSERT_TRUE(open(pet));
    // 120 already meets the end condition, so the first frame finishes the rise without the six
    // still frames seen from 161.
    m_Dialog->selectedTalisman()->getDisplay()->setY(120);
    equipAccepted();
    ASSERT_TRUE(m_Dialog->isDancing());
    frame();
    EXPECT_FALSE(m_Dialog->isDancing());
    EXPECT_TRUE(m_Dialog->isClosed()) << "none left";
    // The frame listener must go with the dialog, or later frames would still call into it.
    EXPECT_FALSE(m_Dialog->getDisplay()->hasEventListener(rt::Event::kEnterFrame));
}

TEST_F(TalismanEquipDialogTest, WithoutPetsNoPortraitIsBoundAndEquipDoesNothing) {
    const auto free = talisman(1);
    ASSERT_TRUE(open());
    EXPECT_FALSE(m_Dialog->centredPet());
    EXPECT_FALSE(portrait());
    // The button accepts the press, as press() requires, yet with no pet centred no question
    // follows and the talisman stays unworn.
    press(m_Dialog->equipButton());
    EXPECT_FALSE(front<dlg::ConfirmationDialogSimple>());
    EXPECT_EQ(free->m_EquipedPet, TalismanDataVO::kNoPet);
}

TEST_F(TalismanEquipDialogTest, ClosedWhileTheTalismanRisesItLeavesNoFrameListener) {
    const auto pet = house(21, 5);
    talisman(1);
    talisman(2);
    ASSERT_TRUE(open(pet));
    equipAccepted();
    ASSERT_TRUE(m_Dialog->isDancing());
    // No frame has been stepped, so the rise is still running when everything is closed. Closing
    // has to remove the listener that the end of the rise would otherwise remove.
    DialogManager::closeAll();
    EXPECT_TRUE(m_Dialog->isClosed());
    EXPECT_FALSE(m_Dialog->getDisplay()->hasEventListener(rt::Event::kEnterFrame));
}

} // namespace
} // namespace vex::test

#endif
