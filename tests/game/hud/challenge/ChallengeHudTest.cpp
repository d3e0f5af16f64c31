// The alliance challenge's screen and the challenge widgets over the bundled
// art: the player (42) in alliance 57 matched against alliance 58, the
// challenge's map generated from the bundled planet tags, the screen's map
// calls recorded by a stand-in screen service.

#include "managers/alliance/AllianceVO.h"
#include "game/hud/challenge/ChallengeHudFixture.h"
#include "game/hud/chat/ChatWindow.h"

#include "managers/alliance/AllianceVO.h"

#include <gtest/gtest.h>

namespace vex::test {

namespace {

// Checks the layout, the timers, the scores and the time text of a freshly opened screen on a
// stage wider than the centred art.
TEST_F(ChallengeHudTest, TheScreenIsBuiltOverItsChallenge) {
    // Planets 1 and 2 belong to the player's alliance, 0 and 4 are neutral. Planets 3 and 5 are
    // held by 9 and 12, neither of which is the opponent 58, yet they are expected in the enemy
    // count: any holder other than the own alliance counts as enemy.
    startChallenge(0, {0, kAlliance, kAlliance, 9, 0, 12});
    // Stage size and scale are set before the screen opens, because the positions checked below
    // are worked out from both.
    runtime().stage().resize(2248, 1536);
    game::Globals::s_GlobalScale = 2;
    auto& hud = open();
    EXPECT_EQ(hud.m_DialogFlag, 16u);
    // The centred art sits right of the stage's edge: the chat keeps to that edge.
    const double artX = hud.getDisplay()->x();
    EXPECT_GT(artX, 0);
    auto* art = hud.getDisplayAsContainer();
    ASSERT_TRUE(art->getChildByName("chatButton"));
    const auto fresh = art::ArtLibrary::create(ChallengeHud::kSymbol);
    ASSERT_TRUE(fresh);
    // artX is in stage units while the button's x is in art units. At scale 2 a shift of artX on
    // the stage is artX / 2 in the art, so a button moved left by that much ends up at the stage's
    // edge. The fresh copy of the symbol supplies the unmoved x.
    EXPECT_EQ(art->getChildByName("chatButton")->x(), fresh->getChildByName("chatButton")->x() - artX / 2);
    ASSERT_TRUE(hud.chatPanelDisplay());
    // The chat panel exists from the start but stays off the display list until the chat is
    // opened.
    EXPECT_EQ(hud.chatPanelDisplay()->parent(), nullptr);
    // The marker at art y 96 on an art scaled 2 at stage y 0.
    EXPECT_EQ(game::challenge::ChallengeHudState::s_StarBgStartingMarker, hud.getDisplay()->y() + 192);
    // The chat window's two pages hear the minute too.
    EXPECT_EQ(managers::TimeManager::secondTimer()->listenerCount(), 1u);
    EXPECT_EQ(managers::TimeManager::fiveSecondTimer()->listenerCount(), 1u);
    EXPECT_EQ(managers::TimeManager::minuteTimer()->listenerCount(), 3u);
    EXPECT_EQ(hud.ownAllianceId(), kAlliance);
    EXPECT_EQ(hud.opponentAllianceId(), 58);

    // Neutral planets count for neither side.
    const auto map = managers::AllianceManager::getChallengeMap();
    // The defender list covers six planets, so a generated map with fewer would make the expected
    // counts meaningless.
    ASSERT_TRUE(map && map->getPlanetCount() >= 6);
    // The counts are expected to be 2 and 2: planets 1 and 2 against planets 3 and 5.
    hud.updateScores();
    game::hud::HudManager::update();
    EXPECT_EQ(ChallengeHud::myAlliancePlanets(), 2);
    EXPECT_EQ(ChallengeHud::enemyAlliancePlanets(), 2);
    const auto myCount = std::dynamic_pointer_cast<game::hud::HudText>(
        hud.leftAllianceProfile()->getChildElementByName("info$s_MyAlliancePlanets"));
    ASSERT_TRUE(myCount);
    EXPECT_EQ(myCount->getText(), "2");

    // The time left shows nothing before the first tick, then the challenge's end.
    const std::string before = hud.timeRemainingValue()->getText();
    EXPECT_EQ(before, "");
    // The timer event is dispatched by hand, so the test does not wait for a real second to pass.
    rt::Event tick(rt::Event::kTimer);
    managers::TimeManager::secondTimer()->dispatchEvent(tick);
    // 3725 seconds is 62 minutes and 5 seconds, and the seconds are not shown once there are
    // minutes. Those 5 seconds are also the slack: the text holds while the server clock moves on
    // by up to 5 seconds during the test.
    EXPECT_EQ(hud.timeRemainingValue()->getText(), "01h 02m ");
}

// The own alliance comes second in the challenge record here, yet it must still be the one on the
// left. With no planet held, both counts stay 0.
TEST_F(ChallengeHudTest, TheOwnAllianceStaysLeftInEitherSlot) {
    startChallenge(1, {});
    auto& hud = open();
    EXPECT_EQ(hud.ownAllianceId(), kAlliance);
    EXPECT_EQ(hud.opponentAllianceId(), 58);
    hud.updateScores();
    EXPECT_EQ(ChallengeHud::myAlliancePlanets(), 0);
    EXPECT_EQ(ChallengeHud::enemyAlliancePlanets(), 0);
    // The own alliance is cached; the opponent is not: null and one lookup.
    const auto own = game::hud::AllianceBinding::alliance(hud.leftAllianceProfile()->getValue("alliance"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->id, kAlliance);
    EXPECT_TRUE(hud.rightAllianceProfile()->getValue("alliance").isNullish());
    // startChallenge cleared the sent list, so this one request comes from opening and reading the
    // screen. A second one would mean that a missing alliance is asked for again on each read.
    EXPECT_EQ(sentCount("getAlliance"), 1);
}

// Walks through one session in order: badge, standings, chat, back button, close. The steps build
// on each other, so recorded map calls are cleared between them and each check sees its own step's
// calls.
TEST_F(ChallengeHudTest, ButtonsOpenProfilesAndStandingsAndCloseCleansUp) {
    startChallenge(1, {});
    auto& hud = open();
    using game::hud::dialog::AllianceDialog;
    // The badges: left the player's alliance, right the opponent.
    game::hud::ButtonElement::resetClickLock();
    // Only the left badge is pressed in this test; its dialog is closed again before the standings
    // are opened.
    hud.leftAllianceProfile()->trigger();
    auto* left = managers::DialogManager::getDialogByType<AllianceDialog>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->viewedAllianceId(), kAlliance);
    left->close();

    // Standings: the map stops taking touches until the standings close.
    m_Screen->m_Enabled.clear();
    game::hud::ButtonElement::resetClickLock();
    EXPECT_EQ(hud.standingsButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    auto* standings = managers::DialogManager::getDialogByType<game::hud::dialog::CurrentChallengeStandingsDialog>();
    ASSERT_TRUE(standings);
    ASSERT_FALSE(m_Screen->m_Enabled.empty());
    // The first call recorded after the press must turn the map off, and the last one after
    // closing must turn it on. Checking front and back leaves room for further calls in between.
    EXPECT_FALSE(m_Screen->m_Enabled.front());
    m_Screen->m_Enabled.clear();
    standings->close();
    ASSERT_FALSE(m_Screen->m_Enabled.empty());
    EXPECT_TRUE(m_Screen->m_Enabled.back());

    // The chat opens once, with the map off, and has no global page here;
    // back first slides it shut, then leaves the screen.
    const auto chat = hud.chatWindow();
    ASSERT_TRUE(chat);
    EXPECT_TRUE(chat->isGlobalChatDisabled());
    EXPECT_FALSE(chat->globalButton()->getDisplay()->visible());
    // The standings' wait for its reply (none comes here) would cover the button.
    game::hud::HudManager::resetLoading();
    runtime().runFrames(2);
    m_Screen->m_Enabled.clear();
    // The click lock is cleared before each press, so both presses reach the button. The second
    // one finds the chat already opening and must not switch the map off again, hence exactly one
    // false in the list.
    for (int press = 0; press < 2; ++press) {
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(hud.chatButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    }
    EXPECT_EQ(m_Screen->m_Enabled, std::vector<bool>{false});
    EXPECT_EQ(hud.chatPanelDisplay()->parent(), hud.getDisplay().get());
    EXPECT_EQ(chat->slide(), game::hud::ChatWindow::Slide::SlidingIn);
    // Twenty frames are enough for the slide to finish; before them the window is still SlidingIn.
    runtime().runFrames(20);
    EXPECT_EQ(chat->slide(), game::hud::ChatWindow::Slide::Open);
    EXPECT_FALSE(chat->globalButton()->getDisplay()->visible());
    // The back button is tried in the challenge map's game mode. With the chat open it only starts
    // the slide out, so the exit count stays at 0.
    m_Screen->m_GameMode = managers::AllianceManager::kGameModeChallengeMap;
    hud.onAndroidBackButton();
    EXPECT_EQ(chat->slide(), game::hud::ChatWindow::Slide::SlidingOut);
    EXPECT_EQ(m_Screen->m_Exits, 0);
    runtime().runFrames(20);
    // The slide out has to end with the panel taken off the display list again. After that the
    // next back press goes to the screen itself and is counted as one exit.
    EXPECT_EQ(hud.chatPanelDisplay()->parent(), nullptr);
    hud.onAndroidBackButton();
    EXPECT_EQ(m_Screen->m_Exits, 1);
    m_Screen->m_GameMode = 0;
    // The window's close button gives the map back.
    game::hud::ButtonElement::resetClickLock();
    // Opens the chat a second time, which also shows that a window that has slid out can be
    // reopened.
    hud.chatButton()->trigger();
    runtime().runFrames(20);
    m_Screen->m_Enabled.clear();
    game::hud::ButtonElement::resetClickLock();
    EXPECT_EQ(chat->chatButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    // Closing from inside the window must switch the map on exactly once, without another switch
    // off.
    EXPECT_EQ(m_Screen->m_Enabled, std::vector<bool>{true});
    runtime().runFrames(20);

    // Closing takes the standings along and gives the level its music back.
    game::hud::ButtonElement::resetClickLock();
    hud.standingsButton()->trigger();
    ASSERT_TRUE(managers::DialogManager::getDialogByType<game::hud::dialog::CurrentChallengeStandingsDialog>());
    // Cleared right before close, so the single startLevelMusic counted below must come from
    // closing.
    services().m_Calls.clear();
    hud.close();
    EXPECT_FALSE(managers::DialogManager::getDialogByType<game::hud::dialog::CurrentChallengeStandingsDialog>());
    EXPECT_EQ(std::count(services().m_Calls.begin(), services().m_Calls.end(), "startLevelMusic"), 1);
    // No timer reaches the screen any more.
    for (const auto& timer : {managers::TimeManager::secondTimer(), managers::TimeManager::fiveSecondTimer(),
                              managers::TimeManager::minuteTimer()}) {
        // A listener left behind would let a timer call into a closed screen. Beyond the count,
        // three ticks are sent through each timer to show that nothing changes.
        EXPECT_EQ(timer->listenerCount(), 0u);
        for (int tick = 0; tick < 3; ++tick) {
            rt::Event event(rt::Event::kTimer);
            timer->dispatchEvent(event);
        }
    }
    // The second timer has ticked by now, and on an open screen such a tick writes the time left.
    // The text still being empty shows that the screen no longer listens.
    const std::string shown = hud.timeRemainingValue()->getText();
    EXPECT_EQ(shown, "");
}

// Both texts are worked out by static functions, so no challenge and no screen are needed.
TEST_F(ChallengeHudTest, TimeLeftAndNextFuelTexts) {
    struct Time {
        double seconds;
        const char* text;
    };
    // The two cases around a minute mark the switch of format: 60 gives "01m " with a trailing
    // space, 59 gives "59s" without one. Zero still gives a text, "00s".
    for (const Time& c : {Time{3725, "01h 02m "}, Time{60, "01m "}, Time{59, "59s"}, Time{0, "00s"}})
        EXPECT_EQ(ChallengeHud::timeRemainingText(c.seconds), c.text) << c.seconds;
    struct Fuel {
        int32_t period;
        double fuel;
        int32_t minutes;
        const char* text;
    };
    // The wait is the missing part of the next whole fuel times the period, rounded up. 2.75 lacks
    // 0.25, and 0.25 * 60 is 15; 1.5 at a period of 90 lacks 0.5, which is 45; 2.999 lacks 0.001,
    // or 0.06 minutes, and becomes 1. A whole amount such as 3 gives 0, and its null text skips
    // the text check.
    for (const Fuel& c : {Fuel{60, 2.75, 15, "Next fuel in 15m "}, Fuel{60, 3, 0, nullptr},
                          Fuel{60, 2.999, 1, "Next fuel in 01m "}, Fuel{90, 1.5, 45, "Next fuel in 45m "}}) {
        SCOPED_TRACE(c.fuel);
        EXPECT_EQ(ChallengeHud::minutesToNextFuel(c.period, c.fuel), c.minutes);
        if (c.text)
            EXPECT_EQ(ChallengeHud::nextFuelText(c.minutes), c.text);
    }
}

TEST_F(ChallengeHudTest, MissingArtOrStateSwitchesFeaturesOff) {
    // Art without the marker and the chat parts: built, one error line.
    logLines.clear();
    // Another screen's symbol stands in for art that lacks the parts, and startChallenge is not
    // called, so both kinds of gap are met in a single build.
    auto bare = game::hud::HudElement::create<ChallengeHud>(nullptr, "CampaignHudMC");
    EXPECT_EQ(loggedCount("has no starBgMarker, chatButton, chatPanel"), 1);
    // No challenge state: the bindings stay empty, one error line.
    EXPECT_EQ(loggedCount("no challenge state"), 1);
    EXPECT_TRUE(bare->getValue("challengePlayer").isNullish());
    EXPECT_FALSE(bare->chatButton());
    // This screen is not kept in m_Hud, so TearDown would not close it. Closing also has to work
    // without a chat and without a state.
    bare->close();
}

// Equal points share a rank and the next rank follows without a gap: 50, 40, 40, 10 gives 1, 2, 2,
// 3, not 1, 2, 2, 4.
TEST_F(ChallengeHudTest, StandingsRanksShareEqualPointsAndRebuild) {
    auto host = hostOf("CurrentStandingsScrollObjectMC", "list");
    const auto list = host->getChildElement<game::hud::CurrentChallengeScrollCollection>();
    ASSERT_TRUE(list);
    auto players = rt::Array::create();
    int32_t id = 1;
    // The players are handed over already in falling order of points, with ids 1 to 4.
    for (const int32_t points : {50, 40, 40, 10}) {
        auto player = std::make_shared<managers::vo::ChallengePlayerStateVO>();
        player->m_PlayerId = id++;
        player->m_Points = points;
        players->push(managers::ChallengePlayerStateValue::wrap(player));
    }
    bindOn(*host, "challengePlayers", "list", rt::Value(players));
    // The second build runs over the same players and must replace the rows. Rows added to the old
    // ones would make eight.
    for (int build = 0; build < 2; ++build) {
        list->updateDisplay();
        game::hud::HudManager::update();
        ASSERT_EQ(list->rows().size(), 4u);
        std::vector<std::string> ranks;
        for (size_t j = 0; j < list->rows().size(); ++j) {
            const auto& row = list->rows()[j];
            const double h = row->getDisplay()->height();
            // Rows are stacked by their own height plus a gap of 10, the first at 0.
            EXPECT_EQ(row->getDisplay()->y(), static_cast<double>(j) * (h + 10));
            // The rank is read from the text element bound to the row's index; a row without that
            // element yields "?" and fails the comparison below.
            const auto rank = std::dynamic_pointer_cast<game::hud::HudText>(row->getChildElementByName("index$toString"));
            ranks.push_back(rank ? rank->getText() : "?");
        }
        EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "2", "3"}));
        EXPECT_EQ(list->scrollObjects().size(), 4u);
    }
}

TEST_F(ChallengeHudTest, TheTeamGridLaysOutSlotsAndDropsOutside) {
    struct Slot {
        int32_t index;
        double x;
        double y;
    };
    // Four slots fill a row. For a 90 by 90 slot the column step is 100 and the row step 95, so
    // index 5 is column 1 of row 1, at (100, 95).
    for (const Slot& c : {Slot{0, 0, 0}, Slot{1, 100, 0}, Slot{2, 200, 0}, Slot{3, 300, 0}, Slot{4, 0, 95},
                          Slot{5, 100, 95}}) {
        const rt::Point at = game::hud::TeamChallengeScrollCollection::slotPosition(c.index, 90, 90);
        EXPECT_EQ(at.x, c.x) << c.index;
        EXPECT_EQ(at.y, c.y) << c.index;
    }
    startChallenge(0, {});
    game::Globals::s_GlobalScale = 2;
    const auto picker = game::hud::HudCreationManager::teamChallengeSelectDialog();
    ASSERT_TRUE(picker);
    const auto grid = std::dynamic_pointer_cast<game::hud::TeamChallengeScrollCollection>(
        picker->getChildElementByName("petSelector"));
    ASSERT_TRUE(grid);
    const int32_t size = managers::AllianceManager::getChallengePlayerTeamSize();
    ASSERT_GT(size, 0);
    // No pet has been picked yet, so the grid must show a slot for each place in the team and not
    // just for filled ones.
    ASSERT_EQ(grid->scrollObjects().size(), static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        const auto& slot = grid->scrollObjects()[static_cast<size_t>(i)];
        EXPECT_EQ(slot->name(), "pet" + std::to_string(i));
        EXPECT_EQ(slot->x(), game::hud::TeamChallengeScrollCollection::slotPosition(i, 90, 90).x);
        EXPECT_EQ(slot->y(), game::hud::TeamChallengeScrollCollection::slotPosition(i, 90, 90).y);
    }
    EXPECT_EQ(grid->selectionSpacing(), 95);
    // The list's stage rectangle: its origin and its size times the global scale.
    rt::Point origin(grid->getDisplay()->x(), grid->getDisplay()->y());
    // x and y are in the parent's coordinates, so it is the parent that converts them to the
    // stage.
    origin = grid->getDisplay()->parent()->localToGlobal(origin);
    const double right = origin.x + grid->getDisplay()->width() * 2;
    const double y = origin.y + 10;
    const auto pet = m_Local->newPetById(21, 1, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    // The drop checks need a pet that is already in the team, because dropping it outside the list
    // is what removes it.
    picker->addPetToSelectedList(pet);
    ASSERT_EQ(picker->getPetsSelected(), 1);
    // The right edge itself still belongs to the list, so the pet stays; one unit further right is
    // outside and takes it out. y lies 10 below the top in both drops, so x alone decides.
    grid->onPetDrop(pet, right, y);
    EXPECT_EQ(picker->getPetsSelected(), 1);
    grid->onPetDrop(pet, right + 1, y);
    EXPECT_EQ(picker->getPetsSelected(), 0);
    picker->close();
}

TEST_F(ChallengeHudTest, BadgesOpenTheirAllianceAndTheDefenderShowsItsEmblem) {
    auto row = hostOf("LeaderboardChallengeAllianceObjectMC", "row");
    std::shared_ptr<game::hud::LeaderboardChallengeObject> leftTeam, rightTeam;
    // The two team elements sit two levels below the host, hence the nested walk.
    row->forEachChildElement([&](game::hud::HudElement& element) {
        element.forEachChildElement([&](game::hud::HudElement& inner) {
            if (auto* team = dynamic_cast<game::hud::LeaderboardChallengeObject*>(&inner)) {
                // The walk gives plain references, so a shared pointer is taken to hold the team
                // beyond the callback. A team whose display is not called rightTeam is taken as
                // the left one.
                const auto shared = std::static_pointer_cast<game::hud::LeaderboardChallengeObject>(team->shared_from_this());
                (team->getDisplay()->name() == "rightTeam" ? rightTeam : leftTeam) = shared;
            }
        });
    });
    ASSERT_TRUE(leftTeam && rightTeam);
    // No binding: nothing opens.
    rightTeam->onAllianceClick();
    EXPECT_FALSE(managers::DialogManager::getDialogByType<game::hud::dialog::AllianceDialog>());
    auto opponent = std::make_shared<managers::vo::LeaderboardAllianceVO>();
    opponent->m_Id = 77;
    // The right team reads the row's allianceTwo value, and the binding takes effect without
    // rebuilding the row.
    bindOn(*row, "allianceTwo", "row", game::hud::LeaderboardAllianceBinding::of(opponent));
    EXPECT_EQ(rightTeam->boundAllianceId(), 77);
    rightTeam->onAllianceClick();
    auto* opened = managers::DialogManager::getDialogByType<game::hud::dialog::AllianceDialog>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->viewedAllianceId(), 77);
    opened->close();

    auto badge = hostOf("ChallengePlanetDefenderMC", "defender");
    const auto defender = badge->getChildElement<game::hud::ChallengePlanetDefender>();
    ASSERT_TRUE(defender);
    // Puts the player's alliance into the manager's records, so the emblem of one of its members
    // can be found there.
    managers::AllianceManager::updateAllianceVO(
        challengeHudObject({{"id", rt::Value(kAlliance)}, {"name", rt::Value("Night Owls")}}));
    // No friend is bound yet, so there is no alliance to take an emblem from.
    EXPECT_EQ(defender->getHudIcon(), "");
    bindOn(*badge, "friend", "defender", game::hud::FriendsInfoBinding::of(member(900001)));
    EXPECT_EQ(defender->getHudIcon(), managers::AllianceManager::findAlliance(kAlliance)->getIconFilename());
    // Works on a copy, so the fixture's own member keeps its alliance. Alliance 99 has not been
    // recorded by this test.
    auto stranger = std::make_shared<managers::FriendsInfoVO>(*member(900001));
    stranger->allianceId = 99;
    bindOn(*badge, "friend", "defender", game::hud::FriendsInfoBinding::of(stranger));
    m_Sent.clear();
    // An unknown alliance gives an empty icon for now and sends one request for it. The sent list
    // was cleared just before, because the dialogs opened earlier may have sent requests of their
    // own.
    EXPECT_EQ(defender->getHudIcon(), "");
    EXPECT_EQ(sentCount("getAlliance"), 1);
}

} // namespace

} // namespace vex::test
