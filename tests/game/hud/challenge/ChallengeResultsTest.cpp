// The alliance challenge's team picker, results, standings and notices over
// the bundled art: the player (42) in alliance 57 against alliance 58.

#include "game/hud/challenge/ChallengeHudFixture.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "game/hud/MonsterBinding.h"
#include "managers/alliance/AllianceVO.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "managers/events/TutorialManager.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

namespace dlg = game::hud::dialog;
using game::hud::ChallengeResultsScrollCollection;
using game::hud::HudManager;
using managers::AllianceManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// Checks the challenge dialogs by building challenge states in memory, opening the dialogs through
// HudCreationManager and reading back what their art and bindings show. finished() makes the
// states for the result dialogs, while the standings and the picker work on the challenge that
// startChallenge() sets going. HudManager::update() runs between a change and a look at the
// display. TeamChallengeSelectTest builds on this fixture and holds one open picker with six pets
// to drop into it. The dialog manager, the click lock and the tutorials are reached through static
// calls, so tests close their dialogs and reset the lock as they go.
class ChallengeResultsTest : public ChallengeHudTest {
protected:
    void SetUp() override {
        ChallengeHudTest::SetUp();
        // The alliance manager started afresh: the player's alliance (57) cached again.
        joinAs(0);
    }
    // The defaults keep short rows readable: {7, 58, 90} is a player with points but no rewards or
    // defenders. Since this is filled by position, a new field belongs at the end, or the existing
    // rows would shift their values into the wrong places.
    struct Participant {
        int32_t id;
        int32_t alliance;
        int32_t points;
        int32_t gems = 0;
        int32_t lunar = 0;
        int32_t defenders = 0;
    };
    // A finished challenge of `first` against `second`, won by `winner`.
    static std::shared_ptr<managers::vo::ChallengeStateVO> finished(int32_t winner,
                                                                    const std::vector<Participant>& players,
                                                                    int32_t first = kAlliance, int32_t second = 58) {
        auto state = std::make_shared<managers::vo::ChallengeStateVO>();
        state->m_ChallengeId = 4242;
        state->m_AllianceId0 = first;
        state->m_AllianceId1 = second;
        state->m_WinnerId = winner;
        for (const Participant& p : players) {
            auto player = std::make_shared<managers::vo::ChallengePlayerStateVO>();
            player->m_PlayerId = p.id;
            player->m_AllianceId = p.alliance;
            player->m_Points = p.points;
            player->m_RewardStarGems = p.gems;
            player->m_RewardLunar = p.lunar;
            // Only the number of entries carries meaning here, because ranking breaks a tie by it;
            // the 1 is mere filler. The count must not be negative, as the cast to size_t would
            // make it huge.
            player->m_DefendingPets.assign(static_cast<size_t>(p.defenders), 1);
            // Keyed by player id, so a second participant with the same id would replace the first
            // instead of adding a row.
            state->m_ChallengePlayerStates[p.id] = player;
        }
        return state;
    }
    // A missing child gives false just as a hidden one does, but it also records a failure.
    // Without that, EXPECT_FALSE(visibleChild(...)) would pass on art that lacks the part
    // altogether.
    static bool visibleChild(game::hud::HudElement& element, const char* name) {
        auto* art = element.getDisplayAsContainer();
        const auto child = art ? art->getChildByName(name) : nullptr;
        EXPECT_TRUE(child) << name;
        return child && child->visible();
    }
    static std::string textOf(game::hud::HudElement& element, const char* name) {
        const auto text = std::dynamic_pointer_cast<game::hud::HudText>(element.getChildElementByName(name));
        return text ? text->getText() : "<none>";
    }
    // Searches the loading summary for the standings dialog's own key, so something else that is
    // loading at the time does not count.
    static bool loading() {
        return HudManager::loadingSummary().find(dlg::CurrentChallengeStandingsDialog::kLoadingKey) !=
               std::string::npos;
    }
    // EXPECT_TRUE does not stop the helper, so after a failure null is still returned and ends up
    // in the caller's hands.
    PetPtr newPet(int32_t tag = 21) {
        auto pet = m_Local->newPetById(tag, 1, rt::Value::null(), "", rt::Value::null());
        EXPECT_TRUE(pet);
        return pet;
    }
};

// ---- ranks and order -----------------------------------------------------------------------------

TEST_F(ChallengeResultsTest, RanksFollowStandardCompetitionRanking) {
    // Both lists run in row order, points already sorted from high to low, and have the same
    // length.
    struct Case {
        std::vector<int32_t> points;
        std::vector<int32_t> ranks;
    };
    // A row's rank is one more than the number of rows with strictly more points. In {100, 90, 90,
    // 80} both 90s have one row above them and get 2, while 80 has three above it and gets 4, so
    // rank 3 is skipped. The cases also cover ties at the top and at the end, an empty list and a
    // single row.
    for (const Case& c : {Case{{100, 90, 90, 80}, {1, 2, 2, 4}}, Case{{100, 100, 90}, {1, 1, 3}},
                          Case{{100, 90, 90, 80, 80}, {1, 2, 2, 4, 4}},
                          Case{{50, 50, 50, 40, 40, 10}, {1, 1, 1, 4, 4, 6}}, Case{{}, {}}, Case{{7}, {1}}})
        EXPECT_EQ(ChallengeResultsScrollCollection::rankRows(c.points), c.ranks) << ::testing::PrintToString(c.points);

    // More points first, then more defenders, then the lower id; no points and the other side are left out.
    const auto state = finished(58, {{5, kAlliance, 90, 0, 0, 1}, {3, kAlliance, 90, 0, 0, 1}, {4, kAlliance, 90, 0, 0, 2},
                                     {1, kAlliance, 0}, {2, 58, 100}, {6, kAlliance, 120}});
    // Flattened first because rankedPlayers() takes a list of players, not the map; the order in
    // which they arrive must not matter to the result.
    std::vector<ChallengeResultsScrollCollection::PlayerPtr> all;
    for (const auto& [id, player] : state->m_ChallengePlayerStates)
        all.push_back(player);
    std::vector<int32_t> ids;
    for (const auto& player : ChallengeResultsScrollCollection::rankedPlayers(all, kAlliance))
        ids.push_back(player->m_PlayerId);
    // Player 6 leads with 120. Three players have 90: 4 comes first with two defenders, then 3
    // before 5, equal in defenders, by id. Player 1 drops out with no points and player 2, despite
    // 100 points, because it belongs to 58.
    EXPECT_EQ(ids, (std::vector<int32_t>{6, 4, 3, 5}));
}

// ---- the alliance results ------------------------------------------------------------------------

TEST_F(ChallengeResultsTest, TheAllianceResultsListTheSidesRankedPlayers) {
    // Alliance 58 wins, so the player's side sees a defeat. Of the seven participants five become
    // rows: 900005 has no points and 7 is on the other side, even though its 500 would top the
    // list.
    const auto state = finished(58, {{42, kAlliance, 100, 0, 12345}, {900001, kAlliance, 90, 9999, 0},
                                     {900002, kAlliance, 90, 3, 4}, {900003, kAlliance, 80, 3, 4},
                                     {900004, kAlliance, 80, 3, 4}, {900005, kAlliance, 0, 3, 4}, {7, 58, 500, 3, 4}});
    auto dialog = game::hud::HudCreationManager::challengeResultsAllianceDialog(managers::ChallengeStateValue::wrap(state));
    ASSERT_TRUE(dialog);
    HudManager::update();
    EXPECT_EQ(dialog->m_DialogFlag, 2u);
    EXPECT_FALSE(visibleChild(*dialog, "victory"));
    EXPECT_TRUE(visibleChild(*dialog, "defeat"));
    for (const char* name : {"alliance0", "alliance1"}) {
        const auto badge = std::dynamic_pointer_cast<game::hud::ButtonElement>(dialog->getChildElementByName(name));
        ASSERT_TRUE(badge) << name;
        EXPECT_FALSE(badge->m_ScaleWithClick) << name;
        EXPECT_FALSE(visibleChild(*badge, "MOON")) << name;
    }
    // The badge's binding holds a wrapped value, which AllianceBinding::alliance() turns back into
    // the alliance; the id proves that the player's own side sits on the first badge.
    const auto own = game::hud::AllianceBinding::alliance(dialog->getChildElementByName("alliance0")->getValue("alliance"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->id, kAlliance);

    const auto list = std::dynamic_pointer_cast<ChallengeResultsScrollCollection>(dialog->getChildElementByName("list"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows().size(), 5u);
    std::vector<std::string> ranks;
    for (size_t i = 0; i < list->rows().size(); ++i) {
        auto& row = *list->rows()[i];
        // Rows are stacked with a gap of 12: with a height of 50, rows 0, 1 and 2 would stand at
        // 0, 62 and 124. The check uses each row's own height, so it relies on the rows being
        // equally high.
        EXPECT_EQ(row.getDisplay()->y(), static_cast<double>(i) * (row.getDisplay()->height() + 12)) << i;
        EXPECT_EQ(row.getDisplay()->x(), 0) << i;
        ranks.push_back(textOf(row, "index$toString"));
    }
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "2", "4", "4"}));
    // Row 0: no star gems, 12345 lunar; row 1: 9999 star gems, no lunar; the others show both.
    auto& first = *list->rows()[0];
    auto& second = *list->rows()[1];
    EXPECT_FALSE(visibleChild(first, "gem"));
    // The amount's text has to vanish together with its icon; otherwise a row without star gems
    // would still show a number beside an empty spot.
    EXPECT_FALSE(first.getChildElementByName("challengePlayer$getRewardStargems")->getDisplay()->visible());
    EXPECT_TRUE(visibleChild(first, "coin"));
    // 12345 is shortened to one decimal, whereas 9999 in the next row stays written out as
    // "9,999". The two values lie on either side of the point where shortening starts.
    EXPECT_EQ(textOf(first, "challengePlayer$getRewardLunar"), "12.3k");
    EXPECT_TRUE(visibleChild(second, "gem"));
    EXPECT_EQ(textOf(second, "challengePlayer$getRewardStargems"), "9,999");
    EXPECT_FALSE(visibleChild(second, "coin"));
    EXPECT_FALSE(second.getChildElementByName("challengePlayer$getRewardLunar")->getDisplay()->visible());
    EXPECT_TRUE(visibleChild(*list->rows()[2], "gem"));
    EXPECT_TRUE(visibleChild(*list->rows()[2], "coin"));

    const double content = list->dragObject()->height();
    auto* art = list->getDisplayAsContainer();
    const double mask = art->getChildByName("window")->height();
    // The list can be dragged by what sticks out of the window plus 30, and never by a negative
    // amount. Content of 500 in a window of 400 gives 130, content of 380 gives 10, and content of
    // 300 would give -70 and is held at 0.
    EXPECT_EQ(list->scrollLimit(), std::max(0.0, content - mask + 30));

    // Closing takes the rows and their bindings away.
    const std::string rowName = first.getDisplay()->name();
    // The row's name had to be copied before this call, since the rows are gone afterwards; first
    // and second refer into them and must not be used below. The list itself stays readable
    // because the test holds a shared pointer to it.
    dialog->close();
    EXPECT_TRUE(list->rows().empty());
    // Row bindings live in a global table under the list's element name and the row's name, so an
    // entry left behind would outlast the dialog.
    EXPECT_TRUE(game::hud::HudVariableManager::getHashValue(list->getHudElementName("challengePlayer", rowName)).isNullish());
}

// The side shown first is the alliance in the player's own challenge record or, without a record,
// the alliance the player is in now. Victory means that this side is the winner, whichever place
// it has in the state.
TEST_F(ChallengeResultsTest, ThePlayersSideIsShownFirstAndDecidesTheOutcome) {
    // Puts 58 into the alliance cache next to 57. Without it that badge would be empty and the
    // check that both sides are shown would fail.
    managers::AllianceManager::updateAllianceVO(challengeHudObject({{"id", rt::Value(58)}, {"name", rt::Value("Rooks")}}));
    struct Case {
        int32_t first, second;
        int32_t recordAlliance; // 0: the player has no record
        int32_t winner;
        int32_t shownFirst;
        bool victory;
    };
    // The second case lists 57 as the second side, yet it is shown first, and 58 winning makes it
    // a defeat. In the third and fourth the record says 58 although the player is now in 57: 58 is
    // shown first, so a win by 58 is a victory and a win by 57 a defeat.
    for (const Case& c : {Case{kAlliance, 58, 0, kAlliance, kAlliance, true}, Case{58, kAlliance, 0, 58, kAlliance, false},
                          Case{58, kAlliance, 58, 58, 58, true}, Case{kAlliance, 58, 58, kAlliance, 58, false}}) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.recordAlliance));
        std::vector<Participant> players;
        if (c.recordAlliance)
            players.push_back({42, c.recordAlliance, 10});
        auto dialog = game::hud::HudCreationManager::challengeResultsAllianceDialog(
            managers::ChallengeStateValue::wrap(finished(c.winner, players, c.first, c.second)));
        HudManager::update();
        const auto shown = game::hud::AllianceBinding::alliance(dialog->getChildElementByName("alliance0")->getValue("alliance"));
        const auto other = game::hud::AllianceBinding::alliance(dialog->getChildElementByName("alliance1")->getValue("alliance"));
        ASSERT_TRUE(shown && other);
        EXPECT_EQ(shown->id, c.shownFirst);
        EXPECT_NE(other->id, c.shownFirst);
        EXPECT_EQ(visibleChild(*dialog, "victory"), c.victory);
        EXPECT_EQ(visibleChild(*dialog, "defeat"), !c.victory);
        dialog->close();
    }
    // An alliance missing from the cache shows an empty badge.
    auto dialog = game::hud::HudCreationManager::challengeResultsAllianceDialog(
        managers::ChallengeStateValue::wrap(finished(kAlliance, {}, kAlliance, 99)));
    HudManager::update();
    // Alliance 99 was never put into the cache, so its binding stays null while the dialog still
    // opens and closes as usual.
    EXPECT_TRUE(dialog->getChildElementByName("alliance1")->getValue("alliance").isNullish());
    dialog->close();
}

// ---- the personal results ------------------------------------------------------------------------

TEST_F(ChallengeResultsTest, ThePersonalResultLeadsOnToTheAllianceResults) {
    // The winning pass only checks the picture and the amounts and then closes the dialog. The
    // losing pass goes on to the button, so the step to the alliance results is tested once.
    for (const int32_t winner : {kAlliance, 58}) {
        // The amounts are swapped against the alliance results test: here the star gems are
        // shortened and the lunar is written out, so both fields are seen in both formats.
        const auto state = finished(winner, {{42, kAlliance, 100, 12345, 9999}});
        auto personal = game::hud::HudCreationManager::challengeResultsPersonalDialog(
            managers::ChallengeStateValue::wrap(state), 42);
        HudManager::update();
        EXPECT_EQ(personal->m_DialogFlag, 67u);
        EXPECT_EQ(visibleChild(*personal, "victory"), winner == kAlliance) << winner;
        EXPECT_EQ(visibleChild(*personal, "defeat"), winner != kAlliance) << winner;
        EXPECT_EQ(textOf(*personal, "challengePlayer$getRewardStargems"), "12.3k");
        EXPECT_EQ(textOf(*personal, "challengePlayer$getRewardLunar"), "9,999");
        if (winner == kAlliance) {
            personal->close();
            continue;
        }
        ASSERT_TRUE(personal->rewardsButton());
        // The click lock is static and thus shared by all buttons. Resetting it keeps an earlier
        // press, even one on another dialog, from holding this one back.
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(personal->rewardsButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        EXPECT_TRUE(personal->isClosed());
        auto* alliance = managers::DialogManager::getDialogByType<dlg::ChallengeResultsAllianceDialog>();
        ASSERT_TRUE(alliance);
        // Compares pointers: the alliance dialog gets the very state object the personal dialog
        // was opened with, not a copy or a newly fetched one.
        EXPECT_EQ(alliance->challengeState(), state);
        alliance->close();
    }
}

// ---- the running standings -----------------------------------------------------------------------

TEST_F(ChallengeResultsTest, TheStandingsLoadFreshAndListTheOwnAlliance) {
    startChallenge(0, {});
    m_Local->setLastAllianceId(kAlliance);
    auto standings = game::hud::HudCreationManager::currentChallengeStandingsDialog();
    HudManager::update();
    EXPECT_EQ(standings->m_DialogFlag, 2u);
    EXPECT_EQ(managers::DialogManager::getDialogByType<dlg::CurrentChallengeStandingsDialog>(), standings.get());
    // Opening the dialog starts the wait and sends one request for the players. The wait lasts
    // until showCurrentStandings() runs, which this test calls itself.
    EXPECT_TRUE(loading());
    EXPECT_EQ(sentCount("getChallengeInfoWithPlayers"), 1);
    ASSERT_TRUE(standings->standingsList());

    // The reply's participants: the own alliance's, ranked.
    const auto state = AllianceManager::getChallengeState();
    ASSERT_TRUE(state);
    // Written straight into the state held by AllianceManager, where showCurrentStandings() picks
    // them up. Player 42 leads with 70; 900002 and 900001 both have 40, and the two defenders put
    // 900002 ahead although its id is higher. Player 7 has the most points but is in 58.
    for (const Participant& p : std::vector<Participant>{{900001, kAlliance, 40}, {42, kAlliance, 70}, {900002, kAlliance, 40, 0, 0, 2},
                                                         {7, 58, 90}}) {
        auto player = std::make_shared<managers::vo::ChallengePlayerStateVO>();
        player->m_PlayerId = p.id;
        player->m_AllianceId = p.alliance;
        player->m_Points = p.points;
        player->m_DefendingPets.assign(static_cast<size_t>(p.defenders), 1);
        state->m_ChallengePlayerStates[p.id] = player;
    }
    standings->showCurrentStandings();
    HudManager::update();
    EXPECT_FALSE(loading());
    // The dialog binds its ranked players as an array of wrapped states, so each element has to be
    // unwrapped before its id can be read.
    const auto bound = standings->getValue("challengePlayers").as<rt::Array>();
    ASSERT_TRUE(bound);
    std::vector<int32_t> ids;
    bound->forEachElement([&ids](uint32_t, const rt::Value& one) {
        ids.push_back(managers::ChallengePlayerStateValue::unwrap(one)->m_PlayerId);
    });
    EXPECT_EQ(ids, (std::vector<int32_t>{42, 900002, 900001}));
    EXPECT_EQ(standings->standingsList()->rows().size(), 3u);
    standings->close();

    // No challenge after the refresh: an empty list, the wait ended all the same.
    AllianceManager::clearChallengeData();
    // A new dialog starts its own wait, although the previous one had ended. There is no update
    // between the steps here, so both the start and the end of the wait take effect at once.
    auto empty = game::hud::HudCreationManager::currentChallengeStandingsDialog();
    EXPECT_TRUE(loading());
    empty->showCurrentStandings();
    EXPECT_FALSE(loading());
    const auto none = empty->getValue("challengePlayers").as<rt::Array>();
    ASSERT_TRUE(none);
    // The binding must be an array of length 0 and not null, which the ASSERT above tells apart.
    EXPECT_EQ(none->length(), 0u);
    empty->close();
}

// ---- the notices ---------------------------------------------------------------------------------

TEST_F(ChallengeResultsTest, TheNoticesShowTheirPictureAndPoolAndClose) {
    // The announcement takes the alliance-challenge tutorial's picture, none without that tutorial.
    for (const bool tutorials : {false, true}) {
        // The pass without tutorials has to come first, because init() leaves them loaded. The
        // reset after the loop keeps them from reaching later tests.
        if (tutorials)
            managers::TutorialManager::init();
        auto announce = game::hud::HudCreationManager::challengeAnnounceDialog();
        HudManager::update();
        EXPECT_EQ(announce->m_DialogFlag, 3u);
        EXPECT_TRUE(announce->image());
        if (tutorials) {
            ASSERT_TRUE(announce->filename());
            EXPECT_EQ(announce->getValue("filename").toString(), announce->filename()->getFilename());
            EXPECT_FALSE(announce->filename()->getFilename().empty());
        } else {
            EXPECT_FALSE(announce->filename());
            // Without a tutorial the binding is null, not an empty string, while the image element
            // itself is still there.
            EXPECT_TRUE(announce->getValue("filename").isNullish());
        }
        ASSERT_TRUE(announce->button());
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(announce->button()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        EXPECT_TRUE(announce->isClosed());
    }
    managers::TutorialManager::reset();

    // No winner and no players are needed, as this notice shows just the pool. 1234567 is written
    // out in full as "1,234,567", unlike the rewards in the result rows, which are shortened.
    auto state = finished(0, {});
    state->m_RewardLunarPool = 1234567;
    auto begin = game::hud::HudCreationManager::beginChallengeDialog("Title", "Text", managers::ChallengeStateValue::wrap(state));
    HudManager::update();
    EXPECT_EQ(begin->m_DialogFlag, 3u);
    EXPECT_EQ(begin->lunarRewards(), "1,234,567");
    EXPECT_EQ(textOf(*begin, "info$lunarRewards"), "1,234,567");
    EXPECT_EQ(textOf(*begin, "info$infoTitle"), "Title");
    game::hud::ButtonElement::resetClickLock();
    ASSERT_TRUE(begin->acceptButton());
    EXPECT_EQ(begin->acceptButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_TRUE(begin->isClosed());

    // The two messages: their flags, closed by their button, the chat not kept open.
    using Open = std::function<std::shared_ptr<dlg::InfoDialog>()>;
    // A function instead of a finished dialog, so that each message is opened inside the loop,
    // after the recorded calls have been cleared.
    struct Message {
        Open open;
        uint32_t flags;
    };
    for (const Message& m : {Message{[] { return game::hud::HudCreationManager::challengeInfoDialog("T", "X"); }, 3u},
                             Message{[] { return game::hud::HudCreationManager::challengeMapInfoDialog("T", "X"); }, 2u}}) {
        // The count below must be exactly one, so calls recorded by the previous message may not
        // remain.
        services().m_Calls.clear();
        auto message = m.open();
        HudManager::update();
        EXPECT_EQ(message->m_DialogFlag, m.flags);
        game::hud::ButtonElement::resetClickLock();
        ASSERT_TRUE(message->acceptButton());
        EXPECT_EQ(message->acceptButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        EXPECT_TRUE(message->isClosed());
        EXPECT_EQ(std::count(services().m_Calls.begin(), services().m_Calls.end(), "chatKeepExtended false"), 1)
            << ::testing::PrintToString(services().m_Calls);
    }
}

// ---- the team picker -----------------------------------------------------------------------------

class TeamChallengeSelectTest : public ChallengeResultsTest {
protected:
    // The order matters: the team size must be known before the picker is made, since the picker
    // keeps the size it starts with. The scale is set beforehand too, and onGrid() counts on it
    // being 2. Six pets against four places leave two to try on a full team.
    void SetUp() override {
        ChallengeResultsTest::SetUp();
        startChallenge(0, {});
        setTeamSize(4);
        game::Globals::s_GlobalScale = 2;
        m_Picker = game::hud::HudCreationManager::teamChallengeSelectDialog();
        HudManager::update();
        for (int i = 0; i < 6; ++i)
            m_Pets.push_back(newPet());
    }
    // The picker and the pets are let go before the base fixture tears down what they were made
    // from. Some tests have already closed the picker by then, so close() has to bear a second
    // call.
    void TearDown() override {
        if (m_Picker)
            m_Picker->close();
        m_Picker.reset();
        m_Pets.clear();
        ChallengeResultsTest::TearDown();
    }
    // Every challenge map's team size from now on.
    static void setTeamSize(int32_t size) {
        auto tag = std::make_shared<game::MacroValVO>();
        tag->id = 990001;
        tag->name = std::string(game::Macro::kChallengeTeamSize);
        auto rows = rt::Array::create();
        rows->push(rt::Value(rt::Vector<double>::create({0, 1000, static_cast<double>(size)})));
        tag->valArr = rt::Value(rows);
        game::Macro::onTagEntered(tag);
        // Makes sure the manager really reads the new size back. A failing ASSERT leaves only this
        // helper, so the calling test would carry on.
        ASSERT_EQ(AllianceManager::getChallengePlayerTeamSize(), size);
    }
    // The team's places as indexes into m_Pets (-1 for a free place).
    std::vector<int> slots() const {
        std::vector<int> places;
        // Pets are compared by pointer. A free place holds null, which is not found in m_Pets and
        // becomes -1; a pet from elsewhere would look the same.
        for (const auto& pet : m_Picker->selectedPets()) {
            const auto found = std::find(m_Pets.begin(), m_Pets.end(), pet);
            places.push_back(found == m_Pets.end() ? -1 : static_cast<int>(found - m_Pets.begin()));
        }
        return places;
    }
    // A stage point inside the team grid's scaled box, or just right of it.
    rt::Point onGrid(bool inside) const {
        const auto& grid = m_Picker->selectedPetList()->getDisplay();
        // The grid's position is relative to its parent, so the parent converts it to stage
        // coordinates, in which drops are given.
        rt::Point corner = grid->parent()->localToGlobal(rt::Point(grid->x(), grid->y()));
        // The right edge itself counts as inside. With the corner at 100 and a width of 200, the
        // scaled box ends at 100 + 200 * 2 = 500, so 500 is a hit and 501 a miss. The factor 2
        // must match the global scale set in SetUp().
        return rt::Point(corner.x + grid->width() * 2 + (inside ? 0 : 1), corner.y + 5);
    }
    // Calls the drop handler directly, without a drag, and updates the HUD so that the count and
    // the bindings can be read straight away.
    void drop(const PetPtr& pet, bool inside = true) {
        const rt::Point at = onGrid(inside);
        m_Picker->onPetDrop(pet, at.x, at.y);
        HudManager::update();
    }
    std::string countText() { return textOf(*m_Picker, "selectedBeasts"); }
    game::hud::ButtonElement::PlayerPress confirm() {
        game::hud::ButtonElement::resetClickLock();
        return m_Picker->closeButton()->pressAsPlayer();
    }

    // Stays set after the dialog has closed, so that a test can still ask it for the team it
    // handed on.
    std::shared_ptr<dlg::TeamChallengeSelectDialog> m_Picker;
    std::vector<PetPtr> m_Pets;
};

// Follows one picker from empty to full. A drop outside the grid, a repeated pet and a pet too
// many must all leave the team as it was.
TEST_F(TeamChallengeSelectTest, DropsFillTheLowestFreePlacesOnce) {
    EXPECT_EQ(m_Picker->m_DialogFlag, 48u);
    EXPECT_EQ(countText(), "0 / 4");
    // Before the first pet is taken the team is an empty list, not four free places; the places
    // appear with the first successful drop.
    EXPECT_TRUE(slots().empty());
    drop(m_Pets[0], false);
    EXPECT_TRUE(slots().empty());
    drop(m_Pets[0]);
    drop(m_Pets[1]);
    // The same pet again takes no second place.
    drop(m_Pets[1]);
    EXPECT_EQ(slots(), (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(countText(), "2 / 4");
    // Each place has a binding of its own, named with its index, so "pet1" holds the second pet
    // while plain "pet" stays unset.
    EXPECT_EQ(m_Picker->selectedPetList()->getValue("pet").isNullish(), true);
    EXPECT_EQ(game::hud::MonsterBinding::pet(game::hud::HudVariableManager::getHashValue(
                  m_Picker->selectedPetList()->getHudElementName("pet", "pet1"))),
              m_Pets[1]);
    // The list hides what the team holds.
    const auto status = m_Picker->allPetsList()->getValue("petStatus").as<rt::Array>();
    ASSERT_TRUE(status);
    // The status list has one entry per place, free ones included, so its indexes match those of
    // the team.
    EXPECT_EQ(status->length(), 4u);
    EXPECT_EQ(game::hud::MonsterBinding::pet(status->at(1)), m_Pets[1]);

    // A freed place is the next one taken.
    m_Picker->removePetFromSelectedList(m_Pets[0]);
    m_Picker->removePetFromSelectedList(m_Pets[5]);
    HudManager::update();
    // Only the first removal counts. Pet 5 was never in the team, so taking it out changes nothing
    // and the count goes from 2 to 1.
    EXPECT_EQ(countText(), "1 / 4");
    drop(m_Pets[2]);
    EXPECT_EQ(slots(), (std::vector<int>{2, 1, -1, -1}));
    drop(m_Pets[3]);
    drop(m_Pets[4]);
    drop(m_Pets[5]);
    // Pet 2 took place 0, freed by pet 0, and pets 3 and 4 filled places 2 and 3. Pet 5 then found
    // no place left.
    EXPECT_EQ(slots(), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(countText(), "4 / 4");

    // The team keeps its first size when the rules change.
    setTeamSize(6);
    // Frees the last place. Pet 5 takes it and pet 0 is turned away, although the rules now allow
    // six. Only the text follows the new size and reads "4 / 6".
    m_Picker->removePetFromSelectedList(m_Pets[4]);
    drop(m_Pets[5]);
    drop(m_Pets[0]);
    EXPECT_EQ(slots().size(), 4u);
    EXPECT_EQ(slots().back(), 5);
    EXPECT_EQ(countText(), "4 / 6");
}

TEST_F(TeamChallengeSelectTest, ConfirmAsksWhileThereIsRoomAndHandsTheTeamOn) {
    // None: the information, the picker stays.
    EXPECT_EQ(confirm(), game::hud::ButtonElement::PlayerPress::Pressed);
    auto* info = managers::DialogManager::getDialogByType<dlg::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), managers::LocalizationManager::msg("infodialog_8_title"));
    EXPECT_EQ(info->infoText(), managers::LocalizationManager::msg("create_challenge_team_no_party"));
    EXPECT_FALSE(m_Picker->isClosed());
    info->close();
    HudManager::update();

    // Two of four: the question; "no" keeps the picker as it was.
    drop(m_Pets[0]);
    drop(m_Pets[1]);
    // "No" has to be answered first, because "yes" closes the picker and both passes share it.
    for (const int32_t answer : {0, 1}) {
        EXPECT_EQ(confirm(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
        auto* question = activeConfirmation();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->infoTitle(), managers::LocalizationManager::msg("confirmation_dialog_confirm"));
        EXPECT_EQ(question->infoText(), managers::LocalizationManager::msg("create_challenge_party_still_room"));
        // Cleared after the question has appeared, so what was sent by the end of the loop comes
        // from the "yes" alone.
        m_Sent.clear();
        game::hud::ButtonElement::resetClickLock();
        const auto& button = answer == 1 ? question->acceptButton() : question->declineButton();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
        EXPECT_EQ(m_Picker->isClosed(), answer == 1) << answer;
        if (answer == 0) {
            EXPECT_TRUE(m_Picker->handedOnTeam().empty());
            EXPECT_EQ(slots(), (std::vector<int>{0, 1, -1, -1}));
        }
    }
    // The free places are left out of the team handed on: {0, 1, -1, -1} becomes a list of two
    // pets.
    EXPECT_TRUE(m_Picker->handedOnTeam() == (std::vector<PetPtr>{m_Pets[0], m_Pets[1]}));
    EXPECT_EQ(loggedCount("kChallengePreselectChallengePets is false"), 1);
    // In the challenge with its team set: the map opens after a refresh.
    EXPECT_EQ(sentCount("getChallengeInfo"), 1);
}

TEST_F(TeamChallengeSelectTest, AFullTeamIsHandedOnWithoutAQuestionAndCancelCloses) {
    // Four pets fill all the places, so confirming goes straight through with no question in
    // between.
    for (int i = 0; i < 4; ++i)
        drop(m_Pets[static_cast<size_t>(i)]);
    EXPECT_EQ(confirm(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_FALSE(activeConfirmation());
    EXPECT_TRUE(m_Picker->isClosed());
    EXPECT_EQ(m_Picker->handedOnTeam().size(), 4u);

    auto other = game::hud::HudCreationManager::teamChallengeSelectDialog();
    HudManager::update();
    ASSERT_TRUE(other->returnButton());
    game::hud::ButtonElement::resetClickLock();
    EXPECT_EQ(other->returnButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_TRUE(other->isClosed());
    // Cancelling closes the picker like confirming does, so the empty team is what tells the two
    // apart.
    EXPECT_TRUE(other->handedOnTeam().empty());
}

} // namespace

} // namespace vex::test
