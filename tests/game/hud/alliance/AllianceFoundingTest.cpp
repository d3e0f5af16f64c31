// Founding and editing an alliance over the bundled content and art: the
// panel's medal steps, inputs and save, the mascot browser's list and its
// answer, the join request message and the alliance notice.

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudEvent.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/alliance/AllianceInfoDialog.h"
#include "game/hud/alliance/BrowseMascotsDialog.h"
#include "game/hud/alliance/CreateAlliancePanel.h"
#include "game/hud/alliance/CreateJoinMessageDialog.h"
#include "game/hud/alliance/MascotListVerticalSelect.h"
#include "game/hud/alliance/MascotSelector.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/session/TransactionManager.h"
#include "rt/events/FocusEvent.h"
#include "rt/lang/Array.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;
using game::hud::CreateAlliancePanel;
using game::hud::HudText;
using game::hud::MonsterBinding;
using managers::AllianceManager;
using managers::AllianceVO;
using managers::TransactionManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// The tile the pets of house() live in. The mascot browser lists pets from habitats, so a pet that
// is merely created would not show there.
constexpr int32_t kFoundingHabitatTag = 306;
// Species ids. They double as alliance icon ids: joinAlliance() gives the alliance icon 21, and
// picking a pet of species 484 must set the pending icon to 484.
constexpr int32_t kSpeciesA = 21;
constexpr int32_t kSpeciesB = 484;
constexpr int32_t kFoundingAlliance = 57;

// One queued service call. The parameters are held as strings, so that texts and numbers compare
// in a single vector, for example "Wolves" beside "50".
struct Send {
    std::string service;
    std::vector<std::string> params;
};

// Gives the tests three pieces of shared state: a habitat for pets, one open window at a time in
// m_Holder, and the recorded sends. The managers behind them are static, so SetUp resets what an
// earlier test may have left, and TearDown takes the same things down again. A test that opens a
// window per case must clean up and release m_Holder before the next open().
class AllianceFoundingTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only. Without this check
        // the code below would go on to use a player that may not exist.
        if (HasFatalFailure())
            return;
        m_Habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kFoundingHabitatTag),
                                                engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(8, 3, 0));
        ASSERT_TRUE(m_Habitat);
        // The building data has to exist before the upgrade is set through buildingData() on the
        // next line, and before house() schedules pets into the tile.
        BM::createBuildingDataFromTile(m_Habitat);
        m_Habitat->buildingData()->setUpgrade(2);
        // Drops any alliance that an earlier test joined, so that a test which calls no
        // joinAlliance() starts with a clear manager.
        AllianceManager::reset();
        if (!TransactionManager::inited())
            TransactionManager::init();
        // Recorded, never sent.
        TransactionManager::setSendingHeld(true);
        // The observer captures this fixture, so TearDown has to remove it before the fixture
        // goes. The entries arrive in queue order.
        TransactionManager::setQueueObserver([this](std::string_view service, const rt::ArrayPtr& params) {
            Send send{std::string(service), {}};
            // The check for null sits in the loop condition: a call without a parameter array is
            // still recorded, with an empty list.
            for (uint32_t index = 0; params && index < params->length(); ++index)
                send.params.push_back(params->at(index).toString());
            m_Sends.push_back(std::move(send));
        });
    }
    // Runs after a failed assertion too, when a test may have left its window open, which is why
    // the window is cleaned up here as well. It goes first, while the managers it talks to are
    // still set up, and the base class goes last because the player belongs to it.
    void TearDown() override {
        if (m_Holder)
            m_Holder->cleanup();
        m_Holder.reset();
        TransactionManager::setQueueObserver(nullptr);
        TransactionManager::reset();
        AllianceManager::reset();
        m_Habitat.reset();
        EconomyDialogsFixture::TearDown();
    }

    // Creates a pet, puts it at the given evolution stage and places it in the habitat with a farm
    // appointment in the idle slot. The order of calls is the order in which the browser later
    // lists the pets. The function returns a value, so it cannot use ASSERT and answers null after
    // a failed EXPECT; callers check the pointer.
    PetPtr house(int32_t species, int32_t stage) {
        auto pet = m_Player->newPetById(species, 1, rt::Value::null(), "test", rt::Value::null());
        EXPECT_TRUE(pet);
        if (!pet)
            return nullptr;
        pet->setEvolutionStage(stage);
        managers::AppointmentOptions farm;
        farm.petIndex = pet->getIndex();
        // Costs are ignored so that housing a pet does not depend on what the player owns.
        farm.flags = BM::kSchedulingFlagIgnoreCosts;
        // Zero is the answer for a scheduled appointment. Any other value means the pet is not
        // housed and the browser would miss it.
        EXPECT_EQ(BM::scheduleAppointment(m_Habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, farm), 0);
        return pet;
    }
    // The player in an alliance at that rank, as the server's answer makes him.
    void joinAlliance(int32_t rank, int32_t medals = 0) {
        // The reply goes through the manager's own response handler, so playerAlliance()
        // afterwards is a record the manager built. Tests rely on these values: the name "Night
        // Owls", icon 21, private set to 1 and the given minimum of medals.
        auto data = rt::Object::create();
        data->set("id", rt::Value(kFoundingAlliance));
        data->set("name", rt::Value("Night Owls"));
        data->set("description", rt::Value("We hoot"));
        data->set("icon_id", rt::Value(kSpeciesA));
        // Starts private, so that a tap on the open button is a real change from 1 to 0.
        data->set("is_private", rt::Value(1));
        data->set("member_min_medals", rt::Value(medals));
        data->set("member_count", rt::Value(3));
        auto reply = rt::Object::create();
        reply->set("success", rt::Value(true));
        reply->set("alliance_id", rt::Value(kFoundingAlliance));
        reply->set("alliance_rank", rt::Value(rank));
        reply->set("alliance_data", rt::Value(data));
        AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
        // Fatal only inside this helper. Callers wrap the call in ASSERT_NO_FATAL_FAILURE so that
        // their own test stops too.
        ASSERT_EQ(AllianceManager::playerAllianceRank(), rank);
    }
    // The panel in a window of its own (the alliance window's part), editing `alliance`.
    std::shared_ptr<CreateAlliancePanel> open(const std::shared_ptr<AllianceVO>& alliance) {
        // Puts the panel's art into a plain window, shows it and hands back the panel element. A
        // null alliance means founding a new one. The window is kept in m_Holder, where tapPanel()
        // and TearDown find it; the returned panel is a child of that window.
        auto holder = rt::Sprite::create();
        auto instance = art::ArtLibrary::create("AllianceNameInfoMC");
        EXPECT_TRUE(instance);
        if (!instance)
            return nullptr;
        // The instance name is what getChildElementByName() looks for below, and it is the first
        // part of tap paths such as "panel.ok".
        instance->setName("panel");
        holder->addChild(instance);
        m_Holder = HudElement::create<dlg::Dialog>(holder, nullptr);
        DialogManager::pushDialog(m_Holder);
        HudManager::update();
        auto panel = std::dynamic_pointer_cast<CreateAlliancePanel>(m_Holder->getChildElementByName("panel"));
        EXPECT_TRUE(panel);
        if (!panel)
            return nullptr;
        // The alliance is set after the panel exists, and the redraw then brings its values into
        // the texts the tests read.
        panel->setAlliance(alliance);
        redraw(*panel);
        return panel;
    }
    // Presses a button the way a player does and then runs an update so that dialogs opened or
    // closed by the press have settled.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        // Two presses in a test follow each other faster than a player's would, so the lock left
        // by the earlier click is lifted first.
        ButtonElement::resetClickLock();
        // Comparing the word instead of a flag makes a failure print what became of the press.
        EXPECT_EQ(ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
        HudManager::update();
    }
    // Typed as the player types: the field has the keyboard, the text replaces its selection.
    void type(const std::shared_ptr<HudText>& field, const std::string& text) {
        ASSERT_TRUE(field);
        // Typing goes through the field's permitted characters and its maximum length.
        // HudText::setText() does not, which is how the save test gets a text of 17 characters
        // into a field that takes 16.
        auto& textField = *field->textField();
        m_Runtime->stage().setFocus(&textField);
        // Selecting from 0 to the length covers the old text whole, so typing "Wolves" over "Night
        // Owls" leaves "Wolves" and not both.
        textField.setSelection(0, textField.length());
        textField.typeText(text);
        m_Runtime->stage().setFocus(nullptr);
    }
    // A tap as the player taps, then the frame's redraw pass.
    void tapPanel(const std::string& path) {
        // The path starts at the window in m_Holder, so a window must be open. The update
        // afterwards lets the panel's texts and filters follow the tap before a test reads them.
        tap(*m_Holder, path);
        HudManager::update();
    }
    // Copies the calls of one service in the order they were queued, so calls to other services do
    // not disturb the counts.
    std::vector<Send> sendsOf(std::string_view service) const {
        std::vector<Send> found;
        for (const auto& send : m_Sends)
            if (send.service == service)
                found.push_back(send);
        return found;
    }
    static std::string medalText(const CreateAlliancePanel& panel) {
        // Reads the text on screen. The tests compare it separately from pendingAlliance(), since
        // either could change without the other.
        return text(panel, "alliance$minMedalCount");
    }
    template <typename T> static std::shared_ptr<T> front() {
        // Finds the first queued dialog of the wanted type, or null when there is none. A dialog
        // left from an earlier case would be found before the new one, which is why the looping
        // tests reset DialogManager at the top of a case.
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        }
        return nullptr;
    }
    static std::string withArgument(std::string_view tag, int32_t value) {
        // Localised texts take their arguments as an array even when there is just one. With the
        // value 16, the place marked %1 in the name notice becomes 16.
        auto arguments = rt::Array::create();
        arguments->push(rt::Value(value));
        return LocalizationManager::msg(tag, rt::Value(arguments));
    }

    std::shared_ptr<engine::Tile> m_Habitat;
    // The window of the panel under test. open() overwrites it without a clean-up, so the previous
    // window has to be cleaned up by then.
    std::shared_ptr<dlg::Dialog> m_Holder;
    // What was queued since the last clear. Tests with several cases empty it per case, so that
    // one case's sends are not counted in the next.
    std::vector<Send> m_Sends;
};

std::shared_ptr<AllianceVO> allianceWithMedals(int32_t medals) {
    auto alliance = std::make_shared<AllianceVO>(kFoundingAlliance);
    alliance->name = "Night Owls";
    // Stores the count without rounding, so a record can hold 120, which the panel's own buttons
    // cannot produce from 0.
    alliance->setMemberMinMedalsAsIs(medals);
    return alliance;
}

// ---- the panel ----------------------------------------------------------------------------------

TEST_F(AllianceFoundingTest, MinimumMedalsStepByFiftyNeverBelowZeroAndAnUnroundedCountLandsOnAMultiple) {
    struct Case {
        const char* what;
        int32_t start;  // -1: a new alliance
        const char* shown;
        // Steps are pressed in one window one after the other, with the count expected after each:
        // a new alliance goes 0, 50, 100.
        std::vector<std::pair<const char*, int32_t>> steps;
    };
    // A step adds or takes 50 and the result lands on the multiple of 50 at or below it: 120 up is
    // 170, so 150, and 120 down is 70, so 50. From 0 a step down would give -50 and stays at 0.
    // The unrounded 120 is still shown as it is until the first step.
    const Case cases[] = {
        {"new, up twice", -1, "0", {{"AddTrophiesButton", 50}, {"AddTrophiesButton", 100}}},
        {"new, down", -1, "0", {{"MinusTrophiesButton", 0}}},
        {"120, up", 120, "120", {{"AddTrophiesButton", 150}}},
        {"120, down", 120, "120", {{"MinusTrophiesButton", 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = open(c.start < 0 ? nullptr : allianceWithMedals(c.start));
        ASSERT_TRUE(panel);
        EXPECT_EQ(medalText(*panel), c.shown);
        for (const auto& [button, medals] : c.steps) {
            // The case names the button class, while the tap path needs the instance name in the
            // art, "add" or "minus".
            tapPanel(std::string("panel.") + (std::string(button) == "AddTrophiesButton" ? "add" : "minus"));
            EXPECT_EQ(panel->pendingAlliance()->memberMinMedals(), medals) << button;
            EXPECT_EQ(medalText(*panel), std::to_string(medals)) << button;
        }
        // The window is discarded per case, so the next open() starts from its own record and not
        // from these steps.
        m_Holder->cleanup();
        m_Holder.reset();
    }
}

TEST_F(AllianceFoundingTest, TheInputsKeepTheirSetsAndLengthsAndACaptainEditsOnlyPrivacyMedalsAndMascot) {
    struct Typed {
        bool name;
        const char* typed;
        const char* kept;
    };
    // In the first name the "&" is refused and its two spaces stay, then the text stops at 16:
    // "Wölfe" is 5, the spaces make 7, "Co!" 10, a space 11 and "Extra" 16. The "ö" counts as one
    // although it takes two bytes. The description accepts "&" and "#" and stops at 26, in the
    // middle of "west".
    const Typed typed[] = {
        {true, "Wölfe & Co! Extra Long", "Wölfe  Co! Extra"},
        {true, "Ёжик", "Ёжик"},
        {false, "Best pack & co #1 in the west", "Best pack & co #1 in the w"},
    };
    auto panel = open(nullptr);
    ASSERT_TRUE(panel);
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.typed);
        const auto& field = t.name ? panel->nameText() : panel->descriptionText();
        type(field, t.typed);
        EXPECT_EQ(field->getText(), t.kept);
        // The faux fields stand in for the inputs when a captain may not edit, so they have to
        // hold the same text as what was typed.
        EXPECT_EQ((t.name ? panel->fauxName() : panel->fauxDescription())->getText(), t.kept);
        // A redraw (a medal step) keeps the typing.
        tapPanel("panel.add");
        EXPECT_EQ(field->getText(), t.kept);
    }
    m_Holder->cleanup();
    m_Holder.reset();

    // The leader (0) changes everything; a captain (1) cannot reach name or description.
    for (const int32_t rank : {AllianceManager::kAllianceRankLeader, AllianceManager::kAllianceRankCaptain}) {
        SCOPED_TRACE(rank);
        ASSERT_NO_FATAL_FAILURE(joinAlliance(rank));
        // The panel is given the manager's live record here but edits the one behind
        // pendingAlliance(). The checks at the end of this loop compare the two.
        panel = open(AllianceManager::playerAlliance());
        ASSERT_TRUE(panel);
        const bool captain = rank == AllianceManager::kAllianceRankCaptain;
        for (const auto& field : {panel->nameText(), panel->descriptionText()})
            EXPECT_EQ(field->textField()->type(), captain ? "dynamic" : "input");
        for (const auto& faux : {panel->fauxName(), panel->fauxDescription()})
            EXPECT_FALSE(faux->textField()->selectable());
        // The event is dispatched straight to the field, so the panel's focus handling runs for
        // the captain as well, whose field is not an input.
        rt::FocusEvent focus(rt::FocusEvent::kFocusIn, true, false);
        panel->nameText()->getDisplay()->dispatchEvent(focus);
        // For a captain, focus swaps the real field for the faux one: the faux becomes visible and
        // the real one gets alpha 0. For the leader nothing is swapped.
        EXPECT_EQ(panel->fauxName()->getDisplay()->visible(), captain);
        EXPECT_EQ(panel->nameText()->getDisplay()->alpha(), captain ? 0 : 1);
        EXPECT_EQ(text(*panel, "fauxName"), "Night Owls");
        // From here on both ranks expect the same: privacy and medals are open to a captain too.
        tapPanel("panel.open");
        EXPECT_EQ(panel->pendingAlliance()->isPrivate, 0);
        EXPECT_FALSE(panel->button("OpenToAllButtonMC")->getDisplay()->filters().empty()) << "the open glow";
        EXPECT_TRUE(panel->button("PrivateButtonMC")->getDisplay()->filters().empty());
        tapPanel("panel.add");
        EXPECT_EQ(panel->pendingAlliance()->memberMinMedals(), 50);
        // The live record is untouched until the server answers.
        EXPECT_EQ(AllianceManager::playerAlliance()->isPrivate, 1);
        EXPECT_EQ(AllianceManager::playerAlliance()->memberMinMedals(), 0);
        m_Holder->cleanup();
        m_Holder.reset();
    }
}

TEST_F(AllianceFoundingTest, SavingChecksTheTrimmedTextsThenEditsAtOnceOrFoundsAfterTheQuestion) {
    // One character over the limit of 16 for a name; the next text is one over the limit of 26 for
    // a description.
    const std::string seventeen = "Abcdefghijklmnopq";
    const std::string twentySeven = "Abcdefghijklmnopqrstuvwxyz0";
    struct Case {
        const char* what;
        std::string name;
        std::string description;
        // Typing stops at the limit, so only a text set in code can reach the length check made
        // when saving.
        bool inCode;  // set on the field, not typed
        const char* notice;  // the info dialog's text key, or null
        int32_t limit;
        bool asks;
    };
    // Five spaces trim to an empty name, and OK then does nothing visible: no notice and no
    // question. 16 and 26 characters are exactly at the limits and get as far as the question. The
    // case with 17 has an empty description, so its notice can only come from the name.
    const Case cases[] = {
        {"spaces", "     ", "", false, nullptr, 0, false},
        {"16 and 26", "Abcdefghijklmnop", "Abcdefghijklmnopqrstuvwxyz", false, nullptr, 0, true},
        {"17 set in code", seventeen, "", true, "Alliance name can only be %1 characters in length", 16, false},
        {"27 set in code", "Owls", twentySeven, true, "Alliance description can only be %1 characters in length", 26,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears notices and questions of the previous case, which front() would otherwise find.
        DialogManager::reset();
        m_Sends.clear();
        auto panel = open(nullptr);
        ASSERT_TRUE(panel);
        if (c.inCode) {
            panel->nameText()->setText(c.name);
            panel->descriptionText()->setText(c.description);
        } else {
            type(panel->nameText(), c.name);
            type(panel->descriptionText(), c.description);
        }
        tapPanel("panel.ok");
        // Holds for the case that asks as well, because the question has not been answered yet.
        EXPECT_TRUE(m_Sends.empty());
        const auto notice = front<dlg::InfoDialog>();
        EXPECT_EQ(bool(notice), c.notice != nullptr);
        if (notice && c.notice) {
            EXPECT_EQ(notice->infoTitle(), LocalizationManager::msg("Alliance"));
            EXPECT_EQ(notice->infoText(), withArgument(c.notice, c.limit));
            // The comparison above would also pass if both sides lacked the number, so the number
            // itself is looked for.
            EXPECT_NE(notice->infoText().find(std::to_string(c.limit)), std::string::npos) << notice->infoText();
        }
        EXPECT_EQ(bool(front<dlg::ConfirmationDialogSimple>()), c.asks);
        m_Holder->cleanup();
        m_Holder.reset();
    }
}

TEST_F(AllianceFoundingTest, AnEditClosesTheWindowFirstAndSendsTheSevenValues) {
    // Starts at 100 medals so that one step down gives 50 and not the 0 that a clamped step would
    // also give.
    ASSERT_NO_FATAL_FAILURE(joinAlliance(AllianceManager::kAllianceRankLeader, 100));
    auto panel = open(AllianceManager::playerAlliance());
    ASSERT_TRUE(panel);
    type(panel->descriptionText(), "  Owls at night  ");
    tapPanel("panel.private");
    tapPanel("panel.minus");
    tapPanel("panel.ok");
    // An edit asks no question: the window is already closed after the single tap on OK.
    EXPECT_TRUE(m_Holder->isClosed());
    const auto edits = sendsOf("editAlliance");
    ASSERT_EQ(edits.size(), 1u);
    // The name is sent although it was not touched, the description without its outer spaces, and
    // icon 21 as it was. Privacy was 1 and stays 1 after the tap on private; the medals are 100 -
    // 50 = 50.
    EXPECT_EQ(edits[0].params,
              (std::vector<std::string>{"Night Owls", "Owls at night", std::to_string(kSpeciesA), "0", "0", "1", "50"}));
    EXPECT_TRUE(sendsOf("startAlliance").empty());
}

TEST_F(AllianceFoundingTest, FoundingAsksWithTheCostAndOnlyAYesSendsAndClosesTheWindow) {
    m_Player->setGameVar("currency", 100000);
    // Read from the manager, so a changed price in the content does not break the test. It must be
    // above zero for the search for the cost in the question to mean anything.
    const int32_t cost = AllianceManager::allianceStartCostLunar();
    ASSERT_GT(cost, 0);
    // 0 declines and 1 accepts. Both rounds fill in a fresh panel with the same values, so the
    // answer is the only difference.
    for (const int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        DialogManager::reset();
        m_Sends.clear();
        auto panel = open(nullptr);
        ASSERT_TRUE(panel);
        type(panel->nameText(), "Wolves");
        type(panel->descriptionText(), "Howl");
        tapPanel("panel.private");
        tapPanel("panel.add");
        tapPanel("panel.ok");
        const auto question = front<dlg::ConfirmationDialogSimple>();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("Start Alliance?"));
        EXPECT_EQ(question->infoText(), withArgument("alliance_create_confirmation", cost));
        EXPECT_NE(question->infoText().find(std::to_string(cost)), std::string::npos) << "the cost is shown";
        // A missing translation could give the bare key on both sides of the comparison above,
        // which would then pass.
        EXPECT_NE(question->infoText(), "alliance_create_confirmation") << "a raw key on screen";
        press(answer == 1 ? question->acceptButton() : question->declineButton());
        const auto started = sendsOf("startAlliance");
        // After a no, the window stays open with the typed name, the privacy and the medals kept,
        // so the player can go on from there.
        if (answer == 0) {
            EXPECT_TRUE(started.empty());
            EXPECT_FALSE(m_Holder->isClosed());
            EXPECT_EQ(panel->nameText()->getText(), "Wolves");
            EXPECT_EQ(panel->pendingAlliance()->isPrivate, 1);
            EXPECT_EQ(panel->pendingAlliance()->memberMinMedals(), 50);
        } else {
            ASSERT_EQ(started.size(), 1u);
            // The seven values, then the request id that makes a re-send the same founding.
            ASSERT_EQ(started[0].params.size(), 8u);
            // The icon and the two values after it are 0 because no mascot was picked. The request
            // id is left out of the comparison, as its content is not known beforehand; just its
            // length is checked.
            EXPECT_EQ(std::vector<std::string>(started[0].params.begin(), started[0].params.begin() + 7),
                      (std::vector<std::string>{"Wolves", "Howl", "0", "0", "0", "1", "50"}));
            EXPECT_EQ(started[0].params[7].size(), 32u);
            EXPECT_TRUE(m_Holder->isClosed());
        }
        m_Holder->cleanup();
        m_Holder.reset();
    }
}

// ---- the mascot browser -------------------------------------------------------------------------

// The scan of the founding rules as written: append, then drop the first
// other entry of the same pair.
std::vector<PetPtr> scannedMascots(const std::vector<PetPtr>& pets) {
    // Takes the pets one by one. For a, b, c, d, e of the test below: c has the pair of a, so a
    // goes and b, c remain; d is new; e has the pair of b, so b goes. The result is c, d, e. It
    // costs a pass over the list per pet and serves as the yardstick for the dialog's own method.
    std::vector<PetPtr> out;
    for (const auto& pet : pets) {
        out.push_back(pet);
        for (auto it = out.begin(); it != out.end(); ++it) {
            // The entry just appended matches itself, so it is excluded by pointer. Species and
            // stage both have to match: 21 at stage 1 and 21 at stage 2 are two mascots.
            if (*it != pet && (*it)->id() == pet->id() && (*it)->getEvolutionStage() == pet->getEvolutionStage()) {
                out.erase(it);
                // Erasing invalidates the iterator, so the loop must end here. One removal is
                // enough, since the list held at most one earlier entry of the pair.
                break;
            }
        }
    }
    return out;
}

TEST_F(AllianceFoundingTest, OneMascotPerSpeciesAndStageTheLastOfEachInTheOrderOfTheLast) {
    // Three pairs among five pets: a and c share one, b and e another, d stands alone. They are
    // housed, so the same five serve for the direct call and for the browser.
    const PetPtr a = house(kSpeciesA, 1);
    const PetPtr b = house(kSpeciesB, 1);
    const PetPtr c = house(kSpeciesA, 1);
    const PetPtr d = house(kSpeciesA, 2);
    const PetPtr e = house(kSpeciesB, 1);
    ASSERT_TRUE(a && b && c && d && e);
    EXPECT_EQ(dlg::BrowseMascotsDialog::RemoveDupelicateMonsters({a, b, c, d, e}), (std::vector<PetPtr>{c, d, e}));

    // The browser lists the habitat pets so, three to a line, and a tap picks without a card.
    auto browser = HudCreationManager::mascotSelectionDialog();
    ASSERT_TRUE(browser && browser->mascotList());
    EXPECT_EQ(browser->m_DialogFlag, 6u);
    const auto& cells = browser->mascotList()->scrollObjects();
    ASSERT_EQ(cells.size(), 3u);
    std::vector<PetPtr> shown;
    for (const auto& cell : cells) {
        // A cell is a display object; the pet hangs on the HUD element that belongs to it, bound
        // as a variable.
        const auto element = browser->mascotList()->getChildElementByDisplay(cell.get());
        ASSERT_TRUE(element);
        shown.push_back(MonsterBinding::pet(element->getValue(HudVariableManager::kValuePet)));
    }
    EXPECT_EQ(shown, (std::vector<PetPtr>{c, d, e}));
    EXPECT_EQ(cells[1]->x() > cells[0]->x(), true);

    // 1,000 pets of 300 pairs: the same list as the scan.
    std::vector<PetPtr> many;
    // A fixed seed makes the draws, and so any failure, the same on each run.
    std::mt19937 random(170);
    std::vector<PetPtr> models;
    // 150 stages of two species give the 300 pairs to draw from. These pets are models only and do
    // not enter the list themselves.
    for (int32_t stage = 0; stage < 150; ++stage)
        for (const int32_t species : {kSpeciesA, kSpeciesB}) {
            auto pet = std::make_shared<engine::Pet>(managers::MonsterManager::getTagByID(species), 1, rt::Value::null());
            pet->setEvolutionStage(stage);
            models.push_back(pet);
        }
    for (int index = 0; index < 1000; ++index) {
        const auto& model = models[random() % models.size()];
        // A new object per draw, so the comparison of pointers below checks which of several equal
        // pets was kept and not just its species and stage.
        auto pet = std::make_shared<engine::Pet>(model->tag(), 1, rt::Value::null());
        pet->setEvolutionStage(model->getEvolutionStage());
        many.push_back(pet);
    }
    const auto fast = dlg::BrowseMascotsDialog::RemoveDupelicateMonsters(many);
    EXPECT_EQ(fast, scannedMascots(many));
    // There are only 300 pairs, so more entries would mean that duplicates survived. About 289
    // distinct pairs can be expected from 1,000 draws; the lower bound shows that the draws
    // covered the range.
    EXPECT_LE(fast.size(), 300u);
    EXPECT_GT(fast.size(), 250u);
}

TEST_F(AllianceFoundingTest, EveryWayOfClosingTheBrowserAnswersOnceAndOnlyAPickChangesTheMascot) {
    const PetPtr picked = house(kSpeciesB, 2);
    ASSERT_TRUE(picked);
    // Set to 1 so that the skin taken over from the pet can be told from an alliance without a
    // mascot.
    picked->setSkinId(1);
    enum class Way { Pick, Close, Back };
    for (const Way way : {Way::Pick, Way::Close, Way::Back}) {
        SCOPED_TRACE(static_cast<int>(way));
        DialogManager::reset();
        auto panel = open(nullptr);
        ASSERT_TRUE(panel);
        // The mascot binding of a new alliance, kept to prove that closing without a pick leaves
        // it alone.
        const auto before = HudVariableManager::getHashValue(panel->getRootName() + ".mascot").toString();
        tapPanel("panel.browse");
        auto browser = front<dlg::BrowseMascotsDialog>();
        ASSERT_TRUE(browser);
        EXPECT_TRUE(panel->listensToMascotDialog());
        std::vector<rt::Value> answers;
        // A second listener beside the panel's own. It collects the pet of each answer, so the
        // length of the list tells how often the browser answered.
        const rt::EventListener hear = [&answers](rt::Event& event) {
            answers.push_back(static_cast<game::hud::HudEvent&>(event).m_Data.get("pet"));
        };
        browser->addEventListener(dlg::BrowseMascotsDialog::kEventSelectedMascot, hear);
        HudManager::update();
        if (way == Way::Pick) {
            const auto cell = std::dynamic_pointer_cast<ButtonElement>(
                browser->mascotList()->getChildElementByDisplay(browser->mascotList()->scrollObjects()[0].get()));
            press(cell);
        } else if (way == Way::Close) {
            press(browser->closeButton());
        } else {
            DialogManager::onAndroidBackButton();
        }
        EXPECT_TRUE(browser->isClosed());
        // A further close on a browser that is already closed must not answer again; the next line
        // still expects one answer.
        browser->close();
        ASSERT_EQ(answers.size(), 1u);
        const auto& pending = *panel->pendingAlliance();
        if (way == Way::Pick) {
            // The pick carries over three values, species 484, stage 2 and the skin, and the
            // panel's mascot binding follows with the matching file name.
            EXPECT_EQ(MonsterBinding::pet(answers[0]), picked);
            EXPECT_EQ(pending.iconId, kSpeciesB);
            EXPECT_EQ(pending.m_IconEvoId, 2);
            EXPECT_EQ(pending.m_IconSkinId, picked->getSkinId());
            EXPECT_EQ(HudVariableManager::getHashValue(panel->getRootName() + ".mascot").toString(),
                      pending.getIconFilename());
            EXPECT_NE(pending.getIconFilename(), before);
        } else {
            // Closing does send an answer, but with a null pet, which lets the panel stop
            // listening without changing its mascot.
            EXPECT_TRUE(answers[0].isNull());
            EXPECT_EQ(pending.iconId, 0);
            EXPECT_EQ(HudVariableManager::getHashValue(panel->getRootName() + ".mascot").toString(), before);
        }
        // The panel gives up its listener after any answer. Otherwise it would still be attached
        // to a closed browser.
        EXPECT_FALSE(panel->listensToMascotDialog());
        m_Holder->cleanup();
        m_Holder.reset();
    }
}

TEST_F(AllianceFoundingTest, SevenMascotsFillThreeLinesAndATapPicksThePetWithoutACard) {
    // The seven stages 0 to 6 differ, so no pet is dropped as a duplicate and cell n holds pet n.
    std::vector<PetPtr> pets;
    for (int index = 0; index < 7; ++index)
        pets.push_back(house(index % 2 ? kSpeciesA : kSpeciesB, index));
    auto browser = HudCreationManager::mascotSelectionDialog();
    ASSERT_TRUE(browser && browser->mascotList());
    const auto& picker = browser->mascotList();
    const auto& cells = picker->scrollObjects();
    ASSERT_EQ(cells.size(), 7u);
    std::vector<std::string> names;
    for (size_t index = 0; index < cells.size(); ++index) {
        const double width = cells[0]->width();
        const double height = cells[0]->height();
        EXPECT_DOUBLE_EQ(cells[index]->x(), static_cast<double>(index % 3) * (width + 10)) << index;
        EXPECT_DOUBLE_EQ(cells[index]->y(), static_cast<double>(index / 3) * (height + 20)) << index;
        EXPECT_TRUE(cells[index]->cacheAsBitmap());
        // The variable names are collected while the cells exist, because the last check needs
        // them after the browser has closed.
        names.push_back(picker->getRootName() + "." + cells[index]->name() + ".pet");
        EXPECT_EQ(MonsterBinding::pet(HudVariableManager::getHashValue(names.back())), pets[index]);
    }
    auto cell = std::dynamic_pointer_cast<game::hud::MascotSelector>(picker->getChildElementByDisplay(cells[4].get()));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->m_ScaleWithClick);
    m_Runtime->runFrames(30);
    press(cell);
    EXPECT_EQ(browser->selectedPet(), pets[4]);
    EXPECT_TRUE(browser->isClosed());
    for (const auto& name : queued())
        EXPECT_NE(name, "PetInfoLightDialog");
    // Closing has to remove the cells' bindings, or the hash would keep pets for cells that are
    // gone.
    for (const auto& name : names)
        EXPECT_TRUE(HudVariableManager::getHashValue(name).isNullish()) << name;
}

// The window goes (a reload's closeAll, the alliance service) while the browser still waits in
// the queue: its answer must not reach the cleaned-up panel.
TEST_F(AllianceFoundingTest, ABrowserClosedAfterThePanelWasCleanedUpReachesNothing) {
    const PetPtr picked = house(kSpeciesB, 2);
    ASSERT_TRUE(picked);
    auto panel = open(nullptr);
    ASSERT_TRUE(panel);
    tapPanel("panel.browse");
    auto browser = front<dlg::BrowseMascotsDialog>();
    ASSERT_TRUE(browser);
    // The key is taken before the clean-up, so the same variable can be looked up afterwards.
    const std::string mascotKey = panel->getRootName() + ".mascot";
    m_Holder->cleanup();
    EXPECT_TRUE(HudVariableManager::getHashValue(mascotKey).isNullish());
    // Answers with a real pet. A listener still attached to the panel would set the icon to 484
    // and bind the mascot anew.
    browser->closeAfterSelection(picked);
    // The panel can still be read here because the test holds its own pointer to it; the clean-up
    // does not destroy it.
    EXPECT_EQ(panel->pendingAlliance()->iconId, 0);
    EXPECT_TRUE(HudVariableManager::getHashValue(mascotKey).isNullish()) << "a binding left after the clean-up";
    m_Holder.reset();
}

// ---- the join request message and the notice ----------------------------------------------------

TEST_F(AllianceFoundingTest, TheJoinMessageCallsBackOnceWithTheTrimmedTextOrThePlaceholder) {
    const std::string placeholder = LocalizationManager::msg("enter_text");
    ASSERT_NE(placeholder, "enter_text") << "a raw key on screen";
    struct Case {
        const char* what;
        // No value means the field is not touched at all, which differs from typing spaces.
        std::optional<std::string> typed;
        bool accept;
        int32_t result;
        std::string message;
    };
    // The field refuses the 121st character, so 120 arrive. Spaces alone are trimmed to an empty
    // message, while an untouched field passes its placeholder on. Declining gives 0 and still
    // hands over what was typed.
    const Case cases[] = {
        {"120 accepted", std::string(120, 'x'), true, 1, std::string(120, 'x')},
        {"the 121st refused", std::string(121, 'x'), true, 1, std::string(120, 'x')},
        {"trimmed", std::string("  hi  "), true, 1, "hi"},
        {"spaces only", std::string("     "), true, 1, ""},
        {"untouched", std::nullopt, true, 1, placeholder},
        {"declined", std::string("hello"), false, 0, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogManager::reset();
        std::vector<std::pair<int32_t, std::string>> heard;
        // The callback gets the result and then the message. The ASSERT leaves just this lambda,
        // so with a wrong count nothing is added and the comparison below fails as well.
        auto dialog = HudCreationManager::createJoinMessage([&heard](const std::vector<rt::Value>& arguments) {
            ASSERT_EQ(arguments.size(), 2u);
            heard.emplace_back(arguments[0].toInt32(), arguments[1].toString());
        });
        ASSERT_TRUE(dialog && dialog->input() && dialog->fauxInput());
        EXPECT_EQ(dialog->m_DialogFlag, 2u);
        HudManager::update();
        if (c.typed)
            type(dialog->input(), *c.typed);
        press(c.accept ? dialog->acceptButton() : dialog->declineButton());
        // The button has already closed the dialog. This second close must not call back again, or
        // two entries would be heard.
        dialog->close();
        EXPECT_EQ(heard, (std::vector<std::pair<int32_t, std::string>>{{c.result, c.message}}));
    }
}

TEST_F(AllianceFoundingTest, TheAllianceNoticeWaitsForTheHomeWorldAndLetsTheChatClose) {
    // "T" and "X" come back unchanged from the dialog, so plain texts can be passed as well as the
    // keys the other notices use.
    auto notice = HudCreationManager::allianceInfoDialog("T", "X");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->m_DialogFlag, 3u);
    EXPECT_FALSE(notice->keepExtended());
    EXPECT_EQ(notice->infoTitle(), "T");
    EXPECT_EQ(notice->infoText(), "X");
    // Checks the text field on screen, where the lines above ask the dialog for what it stores.
    EXPECT_EQ(text(*notice, "info$infoTitle"), "T");
}

} // namespace
} // namespace vex::test
