// The talisman sockets dialog and its crystal question over the bundled
// content and art: the sockets and dividers a talisman shows, a removal that
// empties exactly its own socket, the dimming of an open picker and the
// question's numbers and picture.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/app/Globals.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/HudEvent.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/talismans/ConfirmationDialogSetTalismanCrystal.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanCrystalStorage.h"
#include "game/hud/talismans/TalismanModifyDialog.h"
#include "game/hud/talismans/TalismanScrollCollection.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "managers/ui/InputManager.h"
#include "rt/events/MouseEvent.h"
#include "rt/geom/Point.h"
#include "rt/platform/NativeStage.h"

#include <array>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;
using game::hud::TalismanCrystalButton;
using game::tracked::CrystalDataVO;
using game::tracked::TalismanCrystalDataVO;
using game::tracked::TalismanDataVO;
using managers::TalismanManager;
using TalismanPtr = std::shared_ptr<TalismanDataVO>;

// Tag id of the crystallizer that SetUp places, the building in which store() keeps crystals.
constexpr int32_t kModifyCrystallizerTag = 310;
// Element id of the crystals put in sockets here. It appears as the leading 1 in saved values such
// as "1:1234:56", and the question shows the fire picture for it.
constexpr int32_t kFireElement = 1;

// A loose crystal with just these three values set. It belongs to no socket or storage until a
// caller hands it over.
std::shared_ptr<CrystalDataVO> crystalOf(int32_t element, int32_t attack, int32_t defense) {
    auto crystal = std::make_shared<CrystalDataVO>();
    crystal->setElementId(element);
    crystal->setAttack(attack);
    crystal->setDefense(defense);
    return crystal;
}

// Runs the sockets dialog over talismans built by hand, so the number of sockets and their
// contents are exact. store() fills the crystallizer, talisman() builds the record, open() shows
// it and pressSocket() acts on it. Results are read in two places: shown() tells what is visible,
// saved() what the save record holds.
class TalismanModifyDialogTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        m_Crystallizer = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kModifyCrystallizerTag),
                                                     engine::GameObj::getNewBuildUID(),
                                                     std::make_shared<engine::IsoVec>(8, 3, 0));
        ASSERT_TRUE(m_Crystallizer);
        // store() schedules storage jobs on this tile, so its building data must exist before the
        // first call.
        BM::createBuildingDataFromTile(m_Crystallizer);
    }
    void TearDown() override {
        m_Dialog.reset();
        m_Crystallizer.reset();
        EconomyDialogsFixture::TearDown();
    }

    // Puts a crystal in storage as a scheduled job, the form in which the picker finds it. A
    // result other than 0 fails the test.
    void store(int32_t element, int32_t attack, int32_t defense) {
        managers::AppointmentOptions options;
        options.crystalData = crystalOf(element, attack, defense);
        ASSERT_EQ(BM::scheduleAppointment(m_Crystallizer, BM::kAppointmentTypeCrystalStorage,
                                          BM::kAppointmentSlotIdle, options),
                  0);
    }
    // Counts through the first crystallizer that TalismanCrystalStorage finds by itself, not
    // through m_Crystallizer, so the count is taken by way of the game's own lookup.
    static size_t stored() {
        return game::hud::TalismanCrystalStorage::storedJobs(
                   game::hud::TalismanCrystalStorage::firstCrystallizer())
            .size();
    }
    // A saved talisman with `sockets` power sockets of any element, each holding `crystal` when given.
    TalismanPtr talisman(int32_t sockets, const std::shared_ptr<CrystalDataVO>& crystal = nullptr) {
        auto made = std::make_shared<TalismanDataVO>();
        made->setRecipeId(1);
        // The save record comes before the sockets, because each socket creates its own record
        // inside the talisman's.
        made->createSaveData();
        EXPECT_TRUE(made->getSaveData());
        for (int32_t index = 0; index < sockets; ++index) {
            auto socket = std::make_shared<TalismanCrystalDataVO>();
            socket->setUnlocked(true);
            // Gives each socket its own bit as type: 1, 2 and 4 for indexes 0, 1 and 2. Sockets of
            // one talisman therefore never share a type.
            socket->setType(1 << index);
            socket->setElementLock(-1);
            socket->setTypeModifiers(1);
            socket->setPercentPower(100);
            socket->createSaveData(made->getSaveData());
            made->setTalismanCrystalData(socket);
            if (crystal) {
                // The held crystal is built on the socket's own saved record and the values are
                // copied in. Sockets given the same crystal then have separate objects, so
                // emptying one cannot change another.
                auto held = std::make_shared<CrystalDataVO>(socket->getSaveData()->m_Crystal);
                held->copy(*crystal);
                socket->setCrystalData(held);
            }
        }
        // The list is refreshed after the sockets are in place, so the dialog finds the finished
        // talisman. One without sockets is not listed at all.
        TalismanManager::updateTalismanList();
        return made;
    }
    // Called without a talisman it lets the dialog choose what to centre. Tutorials are closed
    // before returning, so that a later search of the queue or a tap meets the dialog itself.
    std::shared_ptr<dlg::TalismanModifyDialog> open(const TalismanPtr& chosen = nullptr) {
        m_Dialog = HudCreationManager::talismanModifyDialog(chosen);
        HudManager::update();
        while (const auto tutorial = front<dlg::TutorialDialog>())
            tutorial->close();
        HudManager::update();
        return m_Dialog;
    }
    template <typename T> static std::shared_ptr<T> front() {
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    // Goes through the player's press, with the click lock cleared first so that quick presses in
    // a row all count. A word other than "pressed" fails the test.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        ButtonElement::resetClickLock();
        EXPECT_EQ(ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
        HudManager::update();
    }
    // A socket is pressed as a player taps it: its drawn body takes a press at its middle, whether
    // it holds a crystal or not.
    void pressSocket(const std::shared_ptr<TalismanCrystalButton>& socket) { press(socket); }
    // Which sockets and dividers show, as "s0 d0 s1 ...".
    std::string shown() const {
        // Walks all the dialog's socket places and skips those that are missing or hidden. Three
        // sockets give "s0 d0 s1 d1 s2 d2 ", and the space at the end is part of the string the
        // tests compare.
        std::string out;
        for (int32_t index = 0; index < dlg::TalismanModifyDialog::kSockets; ++index) {
            const auto& socket = m_Dialog->socket(index);
            const auto& divider = m_Dialog->divider(index);
            if (socket && socket->getDisplay()->visible())
                out += "s" + std::to_string(index) + " ";
            if (divider && divider->getDisplay()->visible())
                out += "d" + std::to_string(index) + " ";
        }
        return out;
    }
    // Reads the save record and not the live crystal, so a change that reached just the screen
    // would not pass. An empty socket reads "-1:0:0". The index must be that of an existing
    // socket, as it is not checked.
    static std::string saved(const TalismanPtr& talisman, size_t socket) {
        const auto slot = talisman->m_CrystalSlots->items()[socket].as<TalismanCrystalDataVO>();
        const auto& record = slot->getSaveData()->m_Crystal;
        return std::to_string(record->getElementId()) + ":" + std::to_string(record->getAttack()) + ":" +
               std::to_string(record->getDefense());
    }

    std::shared_ptr<engine::Tile> m_Crystallizer;
    std::shared_ptr<dlg::TalismanModifyDialog> m_Dialog;
};

TEST_F(TalismanModifyDialogTest, ATalismanShowsOneSocketAndDividerPerSocketAndAnotherHidesThePreviousFirst) {
    // Opening on three sockets and then moving to one shows that places 1 and 2 are hidden again,
    // which starting with one socket would not show.
    const auto three = talisman(3);
    const auto one = talisman(1);
    const auto none = talisman(0);
    ASSERT_TRUE(open(three));
    EXPECT_EQ(m_Dialog->m_DialogFlag, 4u);
    EXPECT_EQ(m_Dialog->centredTalisman(), three);
    EXPECT_EQ(shown(), "s0 d0 s1 d1 s2 d2 ");
    EXPECT_EQ(text(*m_Dialog, "centerSelectItem$describeTalismanName"), three->describeTalismanName());
    EXPECT_EQ(text(*m_Dialog, "centerSelectItem$describeThirdSlotDescription"),
              three->describeThirdSlotDescription());
    // Each socket holds its own slot.
    for (int32_t index = 0; index < 3; ++index)
        EXPECT_EQ(
            m_Dialog->socket(index)->getValue(HudVariableManager::kValueCrystal).as<TalismanCrystalDataVO>(),
            three->m_CrystalSlots->items()[static_cast<size_t>(index)].as<TalismanCrystalDataVO>());
    m_Dialog->talismanCollection()->ScrollToTalisman(*one);
    HudManager::update();
    EXPECT_EQ(m_Dialog->centredTalisman(), one);
    EXPECT_EQ(shown(), "s0 d0 ");
    // The third slot's text is cleared as well, so the description of the previous talisman does
    // not linger.
    EXPECT_EQ(text(*m_Dialog, "centerSelectItem$describeThirdSlotDescription"), "");
    // A talisman without sockets is not listed; a rarity none has centres nothing: all hidden.
    m_Dialog->updateListFromFilter(0, 32);
    EXPECT_FALSE(m_Dialog->centredTalisman());
    EXPECT_EQ(shown(), "");
    (void)none;
}

TEST_F(TalismanModifyDialogTest, AnAcceptedRemovalEmptiesExactlyThatSocketAndLeavesTheStorageAlone) {
    // Gives the storage a crystal unlike the socket's, so the count taken below would reveal one
    // being removed as well as one being added.
    store(2, 2, 9);
    const auto crystal = crystalOf(kFireElement, 1234, 56);
    const auto held = talisman(2, crystal);
    ASSERT_TRUE(open(held));
    const size_t before = stored();
    // The answer given to the question, 1 for yes, and what each of the two sockets should have
    // saved afterwards.
    struct Case {
        int32_t answer;
        const char* first;
        const char* second;
    };
    // A decline keeps both; a yes empties the second socket only.
    for (const Case& c : {Case{0, "1:1234:56", "1:1234:56"}, Case{1, "1:1234:56", "-1:0:0"}}) {
        SCOPED_TRACE(c.answer);
        // A press on a filled socket asks about removal, while an empty one opens the picker. That
        // is why the decline is tried before the yes: after the yes, this press would no longer
        // bring up the question.
        pressSocket(m_Dialog->socket(1));
        const auto question = front<dlg::ConfirmationDialogSetTalismanCrystal>();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->m_DialogFlag, 6u);
        EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("rermove_crystal_title"));
        EXPECT_EQ(question->infoText(), LocalizationManager::msg("remove_crystal"));
        EXPECT_EQ(text(*question, "newCrystalStatAttack"), "1234");
        EXPECT_EQ(text(*question, "newCrystalStatDefense"), "56");
        EXPECT_EQ(question->getChildElementByName("newCrystal")
                      ->getValue(HudVariableManager::kValueFilename)
                      .toString(),
                  "loot/fire_crystal.png");
        press(c.answer == 1 ? question->acceptButton() : question->declineButton());
        EXPECT_FALSE(front<dlg::ConfirmationDialogSetTalismanCrystal>());
        EXPECT_EQ(saved(held, 0), c.first);
        EXPECT_EQ(saved(held, 1), c.second);
    }
    // The removed crystal is gone for good: it does not return to the crystallizer.
    EXPECT_EQ(stored(), before);
    // The emptied socket shows no picture; the other still does.
    EXPECT_TRUE(m_Dialog->socket(1)->getValue(HudVariableManager::kValueLoot).isNullish());
    EXPECT_FALSE(m_Dialog->socket(0)->getValue(HudVariableManager::kValueLoot).isNullish());
}

TEST_F(TalismanModifyDialogTest, ARemovalWithoutAButtonOrWithoutACentredTalismanDoesNothing) {
    const auto held = talisman(1, crystalOf(kFireElement, 5, 3));
    ASSERT_TRUE(open(held));
    // Sends the removal event straight to the stage, past the socket's press and the question, so
    // the dialog's own handling of its data is what gets tested.
    const auto remove = [](const rt::Value& data) {
        game::hud::HudEvent event(TalismanCrystalButton::kRemoveCrystal, data, false, false);
        game::Globals::nativeStage->dispatchEvent(event);
    };
    // An object without a "button" entry, then no object at all. Both must leave the saved crystal
    // as it was.
    remove(rt::Value(rt::Object::create()));
    remove(rt::Value::null());
    EXPECT_EQ(saved(held, 0), "1:5:3");
    // Nothing centred: the socket's own button changes nothing.
    m_Dialog->updateListFromFilter(0, 32);
    auto data = rt::Object::create();
    // This data is complete, with a real socket as its button, so the missing centred talisman is
    // the one thing left that can stop the removal.
    data->set("button", rt::Value(m_Dialog->socket(0)));
    remove(rt::Value(data));
    EXPECT_EQ(saved(held, 0), "1:5:3");
}

TEST_F(TalismanModifyDialogTest, ATapOnTheDimmingOrTheBackKeyClosesThePickerAndTheSocketStaysEmpty) {
    store(kFireElement, 7, 7);
    const auto empty = talisman(1);
    struct Case {
        bool backKey;
    };
    // Both ways out are tried on the same talisman. The second pass can press the socket again
    // because the first left it empty and closed its dialog at the end.
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.backKey);
        ASSERT_TRUE(open(empty));
        const auto socket = m_Dialog->socket(0);
        pressSocket(socket);
        ASSERT_TRUE(socket->crystalSelector()) << "the picker opened";
        HudManager::update();
        EXPECT_TRUE(m_Dialog->isPicking());
        EXPECT_EQ(m_Dialog->targetButton(), socket);
        EXPECT_FALSE(m_Dialog->talismanCollection()->isEnabled());
        // The socket on top, the dimming right under it.
        auto* container = m_Dialog->getDisplayAsContainer();
        // Children with a higher index are drawn later and so lie on top. With 10 children the
        // socket would be at 9 and the dimming at 8, which puts everything else beneath the
        // dimming.
        const int count = container->numChildren();
        EXPECT_EQ(container->getChildIndex(socket->getDisplay().get()), count - 1);
        EXPECT_EQ(container->getChildIndex(m_Dialog->buttonBackdrop().get()), count - 2);
        ASSERT_FALSE(socket->getValue(HudVariableManager::kValueLoot).isNullish())
            << "the centred crystal previewed";
        if (c.backKey) {
            m_Dialog->onAndroidBackButton();
        } else {
            // A tap on the stage's corner lands on the dimming.
            ASSERT_EQ(game::Globals::nativeStage->pointerTargetAt(2, 2), m_Dialog->buttonBackdrop().get());
            // The line above makes sure the dimming is what lies under this point, so the tap
            // cannot close the picker by way of some other element.
            managers::InputManager::tapAt(rt::Point(2, 2));
        }
        EXPECT_FALSE(m_Dialog->isPicking());
        EXPECT_FALSE(m_Dialog->isClosed()) << "the back key closes the picker, not the dialog";
        EXPECT_FALSE(socket->crystalSelector());
        EXPECT_TRUE(m_Dialog->talismanCollection()->isEnabled());
        EXPECT_EQ(m_Dialog->targetButton(), socket) << "kept";
        // The preview changed the socket's picture and nothing in the save record.
        EXPECT_EQ(saved(empty, 0), "-1:0:0");
        // Once browsing again, the back key closes the dialog.
        m_Dialog->onAndroidBackButton();
        EXPECT_TRUE(m_Dialog->isClosed());
    }
}

TEST_F(TalismanModifyDialogTest, ClosedWithAPickerOpenItLeavesNoStageListener) {
    store(kFireElement, 7, 7);
    const auto empty = talisman(1);
    ASSERT_TRUE(open(empty));
    pressSocket(m_Dialog->socket(0));
    ASSERT_TRUE(m_Dialog->isPicking());
    // The picker is open at this moment, so closing has to undo both the dialog's listeners and
    // the ones that belong to picking.
    DialogManager::closeAll();
    EXPECT_TRUE(m_Dialog->isClosed());
    // The stage outlives the dialog. A listener left on it for one of these events would still
    // react when the next dialog's sockets send them.
    for (const char* type :
         {TalismanCrystalButton::kStartingCrystalSelection, TalismanCrystalButton::kEndingCrystalSelection,
          TalismanCrystalButton::kRemoveCrystal})
        EXPECT_FALSE(game::Globals::nativeStage->hasEventListener(type)) << type;
    EXPECT_FALSE(m_Dialog->buttonBackdrop()->hasEventListener(rt::MouseEvent::kMouseDown));
}

} // namespace
} // namespace vex::test

#endif
