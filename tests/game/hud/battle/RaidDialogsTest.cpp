// The raid search dialog, its revenge variant, the battle log's revenge and
// the report of raids suffered while away, over the bundled content and art.
// Transactions go to a recording transport whose answers each case sets;
// server time is set by hand and the one-second tick dispatched; other
// players are made by the test (their data "arrives" when it delivers them).

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/creatures/Pet.h"
#include "game/hud/battle/InboxDialog.h"
#include "game/hud/battle/InboxScrollCollection.h"
#include "game/hud/battle/LoginBattleReportDialog.h"
#include "game/hud/battle/PvpPreBattleDialog.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "rt/net/FakeHttpTransport.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;
using managers::PvpManager;
using managers::TimeManager;

// These ids are shared by the whole suite: 42 is given to the fixture's own player and returned as
// the local player id, so a battle record naming 42 as attacker reads as the player's own raid. 77
// is the opponent the server offers by default, and cases needing a second one use kOpponent + 1,
// which is 78.
constexpr int32_t kRaider = 42;
constexpr int32_t kOpponent = 77;
constexpr double kRaidStart = 2000000;

// Other players as the game makes them for a raid; their data is delivered
// when the test says so.
class RaidPlayers final : public managers::PvpPlayerServices {
public:
    // Must be set before the first makePlayer call, because calling an empty std::function throws.
    // SetUp binds it to the fixture's makeOtherPlayer.
    std::function<game::Player::PlayerPtr(int32_t)> make;
    std::map<int32_t, int32_t> medals;
    // The data-loaded callbacks held back by makePlayer, in the order the players were asked for,
    // until deliver runs them.
    std::vector<std::function<void()>> waiting;

    // Returns the player at once but keeps its callback, which leaves the dialog in the state
    // between "opponent named" and "opponent loaded" for as long as a case wants to look at it.
    // Medals listed for the id are written before the player is handed out, so the callback
    // already finds them.
    PlayerHandle makePlayer(int32_t playerId, std::function<void()> onDataLoaded) override {
        auto player = make(playerId);
        if (const auto found = medals.find(playerId); found != medals.end())
            player->m_PlayerSaveData->setMedals(found->second);
        waiting.push_back(std::move(onDataLoaded));
        return player;
    }
    void setPlayerInfo(const PlayerHandle& player, const std::shared_ptr<managers::PlayerInfoVO>& info) override {
        std::static_pointer_cast<game::Player>(player)->m_PlayerInfo = info;
    }
    void cleanup(const PlayerHandle& player) override { std::static_pointer_cast<game::Player>(player)->cleanup(); }
    int32_t localPlayerId() override { return kRaider; }
    void deliver() {
        // The list is moved to a local first, since a callback may ask for another player and so
        // append to waiting while the loop runs. Such a new request stays queued for the next
        // deliver instead of disturbing this iteration.
        auto now = std::move(waiting);
        waiting.clear();
        for (auto& loaded : now)
            loaded();
    }
};

// Each case drives real dialogs and managers against three replaced edges: the HTTP transport, the
// HUD services and the source of other players. A search therefore goes press, exchange (the
// server names an id), deliver (that player's data loads), exchange again, and a case can stop and
// check after each step.
class RaidDialogsTest : public EconomyDialogsFixture {
protected:
    // The order matters in places: the base fixture creates the player that is then changed, and
    // the config values must be in place before loadSettings reads them. The pet in party slot 0
    // and the 100 fuel give every case a player who can raid, and cases take one of them away to
    // reach a refusal.
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        m_Player->playerID = kRaider;
        m_Player->m_PlayerDataLoaded = true;
        m_Player->m_PlayerSaveData->setMedals(100);
        rt::Config::instance().set("serverUrl", "http://game.test/");
        rt::Config::instance().set("serverBranch", "b");
        // The addresses from this config, not from settings an earlier test read.
        game::Globals::loadSettings();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        managers::CampaignManager::init();
        m_PreviousHud = game::hud::HudServices::install(m_Hud);
        managers::TransactionManager::init();
        TimeManager::setServerTime(kRaidStart);
        m_Players->make = [this](int32_t id) { return makeOtherPlayer(id); };
        managers::PvpPlayerServices::set(m_Players);
        m_Fake = rt::FakeHttpTransport::install();
        // Every transaction is written down as its name and parameters separated by spaces, for
        // example "getRandomPvpOpponent 0 [77]", before an answer is picked. getPlayerInfos is
        // answered from the ids it carries; anything else comes from m_Answers, or is 1 when no
        // answer was set.
        answerTransactions(*m_Fake, [this](const std::string& name, const rt::ArrayPtr& params) {
            std::string line = name;
            for (const rt::Value& param : params->items())
                line += " " + describe(param);
            m_Sent.push_back(line);
            if (name == "getPlayerInfos")
                return std::vector<rt::Value>{summaries(params)};
            // Looked up when the transaction arrives, so a case can change m_Answers between two
            // steps and the next request already sees the new value.
            const auto found = m_Answers.find(name);
            return std::vector<rt::Value>{found == m_Answers.end() ? rt::Value(1) : found->second};
        });
        m_Answers["getRandomPvpOpponent"] = rt::Value(kOpponent);
        // 0 is the answer that lets a revenge go ahead; the revenge case replaces it with 1, 2 and
        // 3 to get the refusals.
        m_Answers["checkPvp"] = rt::Value(0);
        m_Pet = m_Player->newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
        m_Player->setPartySlot(0, m_Pet->getIndex(), game::Player::kPartyIdDefault);
        setFuel(100);
    }
    // Dialogs are closed and the HUD updated first, while the services and managers they may call
    // are still installed. The managers, the transport and the report's clock are static state
    // that would otherwise reach the next test, and the base fixture goes last because the steps
    // before it still use what it set up.
    void TearDown() override {
        DialogManager::closeAll();
        HudManager::update();
        HudManager::cleanupCurtainCall();
        dlg::LoginBattleReportDialog::setLocalClock(nullptr);
        PvpManager::reset();
        managers::PlayerInfoManager::reset();
        managers::PvpPlayerServices::set(nullptr);
        game::hud::HudServices::install(m_PreviousHud);
        managers::TransactionManager::reset();
        rt::setHttpTransport(nullptr);
        game::Globals::reset();
        EconomyDialogsFixture::TearDown();
    }

    // Writes an array as its items joined by commas in brackets, so the ids 77 and 78 become
    // "[77,78]" and an empty array "[]". Only the outer array is handled this way; the items go
    // through their own toString.
    static std::string describe(const rt::Value& value) {
        if (const rt::ArrayPtr list = value.as<rt::Array>()) {
            std::string text;
            for (const rt::Value& item : list->items())
                text += (text.empty() ? "" : ",") + item.toString();
            return "[" + text + "]";
        }
        return value.toString();
    }
    // A summary named "P<id>" for every id asked for.
    static rt::Value summaries(const rt::ArrayPtr& params) {
        auto list = rt::Array::create();
        // Without a parameter, or with a first one that is not an array, ids is null, the loop
        // does not run and the answer is an empty list.
        const auto ids = params->length() > 0 ? params->at(0).as<rt::Array>() : nullptr;
        for (uint32_t index = 0; ids && index < ids->length(); ++index) {
            auto summary = rt::Object::create();
            summary->set("player_id", ids->at(index));
            summary->set("username", rt::Value("P" + ids->at(index).toString()));
            list->push(rt::Value(summary));
        }
        return rt::Value(list);
    }
    // Flushing sends what the managers have queued, and the frames afterwards give the answers
    // time to come back and be handled. Expectations on m_Sent need this call first.
    void exchange() {
        managers::TransactionManager::flush();
        m_Runtime->runFrames(5);
    }
    // The answers in, the opponent's data delivered.
    void arrive() {
        // The first exchange brings the opponent's id and so the request for the player. Only then
        // is there a callback to deliver, and the second exchange carries whatever that callback
        // sent in turn.
        exchange();
        m_Players->deliver();
        exchange();
    }
    // Matches the start of the recorded line, so the parameters may be anything and the results
    // keep the order of sending.
    std::vector<std::string> sent(std::string_view service) const {
        std::vector<std::string> found;
        for (const auto& line : m_Sent)
            if (line.rfind(service, 0) == 0)
                found.push_back(line);
        return found;
    }
    // The current server time is stored along with the amount, so the fuel and its time stamp
    // describe the same moment even after a case has moved the clock.
    void setFuel(double fuel) {
        m_Player->m_PlayerSaveData->setFuel(fuel);
        m_Player->m_PlayerSaveData->setFuelSts(static_cast<uint32_t>(TimeManager::getServerTime()));
    }
    int32_t fuel() const { return m_Player->getFuelInt(); }
    void press(const std::shared_ptr<ButtonElement>& button) {
        // A failed assertion returns from this helper alone, not from the calling test, so cases
        // check their buttons themselves where it matters.
        ASSERT_TRUE(button);
        m_Runtime->runFrames(8);
        // Releases the lock left by an earlier click; without this, two presses close together in
        // one case could be refused although the button is enabled.
        ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        HudManager::update();
    }
    // Server time moves on by whole seconds; the one-second tick follows.
    void secondsPass(double seconds) {
        // However many seconds pass, one tick follows. secondsPass(29) is thus a jump and not 29
        // ticks, and a countdown passes these cases only if it works from server time instead of
        // counting ticks.
        TimeManager::setServerTime(TimeManager::getServerTime() + seconds);
        rt::Event tick(rt::Event::kTimer);
        TimeManager::secondTimer()->dispatchEvent(tick);
        HudManager::update();
    }
    std::vector<std::string> hudCalls(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& call : m_Hud->m_Calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
    template <typename T> static std::vector<std::shared_ptr<T>> queued() {
        std::vector<std::shared_ptr<T>> found;
        // The dynamic cast lets dialogs of classes derived from T through as well. Results keep
        // the queue's order, so element 0 is the first match in it.
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                found.push_back(typed);
        return found;
    }
    std::shared_ptr<dlg::PvpPreBattleDialog> openRaid() {
        auto dialog = HudCreationManager::pvpPreBattleDialog();
        m_Runtime->runFrames(2);
        return dialog;
    }
    // Builds a loaded opponent without any search, to be handed straight to onGetPlayer. The
    // medals are set in both the save data and the player info so the two agree, and the caller
    // has to call cleanup on the player when the dialog is done with it.
    game::Player::PlayerPtr opponent(int32_t id, int32_t medals) {
        auto made = makeOtherPlayer(id);
        made->m_PlayerSaveData->setMedals(medals);
        made->m_PlayerInfo = std::make_shared<managers::PlayerInfoVO>(id);
        made->m_PlayerInfo->m_Name = "P" + std::to_string(id);
        made->m_PlayerInfo->m_Medals = medals;
        return made;
    }
    static bool spinnerShown(const dlg::PvpPreBattleDialog& dialog) {
        // A spinner object that exists but is detached from the dialog's display counts as hidden.
        return dialog.waitingSpinner() && dialog.waitingSpinner()->parent() == dialog.getDisplayAsContainer();
    }

    std::shared_ptr<RaidPlayers> m_Players = std::make_shared<RaidPlayers>();
    std::shared_ptr<FakeHudServices> m_Hud = std::make_shared<FakeHudServices>();
    // The HUD services that were bound before SetUp, put back in TearDown.
    std::shared_ptr<game::hud::HudServices> m_PreviousHud;
    std::shared_ptr<rt::FakeHttpTransport> m_Fake;
    std::map<std::string, rt::Value> m_Answers;
    std::vector<std::string> m_Sent;
    std::shared_ptr<engine::Pet> m_Pet;
};

// ---- search and hold ----

TEST_F(RaidDialogsTest, ASearchHoldsTheOpponentThirtySecondsAndReleasesItOnce) {
    auto dialog = openRaid();
    ASSERT_TRUE(dialog && dialog->searchButton() && dialog->startButton());
    EXPECT_EQ(dialog->m_DialogFlag, 8u);
    EXPECT_FALSE(dialog->startButton()->m_ButtonEnabled);
    // Taken before the press, to show that the search itself is free until an opponent has really
    // loaded.
    const int32_t before = fuel();
    press(dialog->searchButton());
    exchange();
    // The only parameter is 0 here. The list of opponents already found comes as a second one and
    // is absent while nothing has been found, as the last check of this case shows by contrast.
    EXPECT_EQ(sent("getRandomPvpOpponent"), std::vector<std::string>{"getRandomPvpOpponent 0"});
    EXPECT_TRUE(dialog->isSearching());
    EXPECT_FALSE(dialog->searchButton()->m_ButtonEnabled);
    // The spinner once the defenders' side has emptied.
    m_Runtime->runFrames(30);
    EXPECT_TRUE(spinnerShown(*dialog));
    EXPECT_EQ(fuel(), before) << "the search fuel waits for the opponent";

    arrive();
    ASSERT_TRUE(dialog->isHolding());
    EXPECT_EQ(fuel(), before - dialog->searchFuelCost());
    EXPECT_FALSE(spinnerShown(*dialog));
    EXPECT_EQ(dialog->getValue(HudVariableManager::kValueEnemyPlayer).as<game::Player>(), dialog->enemy());
    EXPECT_TRUE(dialog->getValue("reward").isNull());
    EXPECT_EQ(dialog->fieldText("enemyName"), "P77");
    EXPECT_TRUE(dialog->defenders()->isAnimating()) << "the defenders slide in";
    EXPECT_TRUE(dialog->startButton()->m_ButtonEnabled);
    EXPECT_TRUE(dialog->searchButton()->m_ButtonEnabled);
    EXPECT_EQ(dialog->fieldText("validTimeCountdown"), "30s");
    secondsPass(1);
    EXPECT_EQ(dialog->fieldText("validTimeCountdown"), "29s");
    // Together with the one second above this reaches exactly 30, so the hold must end at its
    // thirtieth second and not one tick later.
    secondsPass(29);
    exchange();
    EXPECT_EQ(sent("setFinishedViewTime"), std::vector<std::string>{"setFinishedViewTime 77"});
    EXPECT_FALSE(dialog->isHolding());
    EXPECT_FALSE(dialog->isSearching());
    EXPECT_FALSE(dialog->startButton()->m_ButtonEnabled);
    EXPECT_EQ(dialog->fieldText("validTimeCountdown"), "");
    // A further tick after the release must not report the same opponent again; the count stays at
    // one.
    secondsPass(1);
    exchange();
    EXPECT_EQ(sent("setFinishedViewTime").size(), 1u);

    // The next search leaves out the one found.
    press(dialog->searchButton());
    exchange();
    EXPECT_EQ(sent("getRandomPvpOpponent").back(), "getRandomPvpOpponent 0 [77]");
}

TEST_F(RaidDialogsTest, SearchAgainAndFleeReleaseTheHeldOpponentFirst) {
    // The campaign screen's raid button opens the dialog.
    managers::CampaignManager::showPvpScreen(true);
    m_Runtime->runFrames(2);
    const auto opened = queued<dlg::PvpPreBattleDialog>();
    ASSERT_EQ(opened.size(), 1u);
    const auto dialog = opened[0];
    press(dialog->searchButton());
    arrive();
    ASSERT_TRUE(dialog->isHolding());
    // An answer of 0 names no opponent, so the dialog goes on searching after it has let go of 77.
    // That makes the release visible on its own, without a new hold straight after it.
    m_Answers["getRandomPvpOpponent"] = rt::Value(0);
    press(dialog->searchButton());
    exchange();
    EXPECT_EQ(sent("setFinishedViewTime"), std::vector<std::string>{"setFinishedViewTime 77"});
    EXPECT_TRUE(dialog->isSearching());
    EXPECT_FALSE(dialog->isHolding());

    m_Answers["getRandomPvpOpponent"] = rt::Value(kOpponent + 1);
    // One second beyond the retry interval, so the tick makes the waiting search ask again and
    // this time it is given 78.
    secondsPass(PvpManager::kSearchRetrySeconds + 1);
    arrive();
    ASSERT_TRUE(dialog->isHolding()) << testing::PrintToString(m_Sent);
    // The found list keeps 77 although it was released, which is how later searches can leave it
    // out.
    EXPECT_EQ(dialog->foundPlayerList(), (std::vector<int32_t>{77, 78}));
    // Set by showPvpScreen at the start of the case; checked here so that its being false after
    // closing means the close cleared it.
    ASSERT_TRUE(managers::CampaignManager::enteredPvp());
    press(dialog->closeButton());
    exchange();
    EXPECT_EQ(sent("setFinishedViewTime"), (std::vector<std::string>{"setFinishedViewTime 77", "setFinishedViewTime 78"}));
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(managers::CampaignManager::enteredPvp());
    EXPECT_EQ(PvpManager::searchingState(), 0);
}

TEST_F(RaidDialogsTest, FleeWhileSearchingStopsTheLookupAndAnEmptyAnswerKeepsSearching) {
    auto dialog = openRaid();
    press(dialog->searchButton());
    const int32_t before = fuel();
    // Calling with null stands for an opponent whose data failed to load, without involving the
    // transport. The cost is taken and the search stays on, so its button must remain disabled.
    dialog->onGetPlayer(nullptr);
    EXPECT_EQ(fuel(), before - dialog->searchFuelCost()) << "a failed load still takes the search fuel";
    EXPECT_TRUE(dialog->isSearching());
    EXPECT_FALSE(dialog->searchButton()->m_ButtonEnabled);
    // The button's own time check must not enable it again while the search is still running.
    dialog->checkSearchButtonTime();
    EXPECT_FALSE(dialog->searchButton()->m_ButtonEnabled);
    press(dialog->closeButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(PvpManager::searchingState(), 0);
    // Gives anything still queued the chance to go out. No opponent was held when the dialog
    // closed, so there is none to release.
    exchange();
    EXPECT_TRUE(sent("setFinishedViewTime").empty());
}

TEST_F(RaidDialogsTest, ShortOfFuelTheSearchOffersFuelAndStartsOnlyOnAPurchase) {
    struct Case {
        int32_t answer;
        bool searches;
    };
    // Answer 0 means nothing was bought and leaves the dialog idle, while 5 and 6 both start the
    // search.
    for (const Case c : {Case{0, false}, Case{5, true}, Case{6, true}}) {
        SCOPED_TRACE(c.answer);
        DialogManager::closeAll();
        HudManager::update();
        auto dialog = openRaid();
        // The dialog asks for both costs together, so a player who can pay for the search can also
        // pay for the battle it leads to. One unit less is the largest amount that must still be
        // refused.
        const int32_t need = dialog->battleFuelCost() + dialog->searchFuelCost();
        ASSERT_GT(need, 1);
        m_Sent.clear();
        setFuel(need - 1);
        press(dialog->searchButton());
        const auto purchases = queued<dlg::PurchaseFuelDialog>();
        ASSERT_EQ(purchases.size(), 1u);
        EXPECT_EQ(purchases[0]->neededFuel(), need);
        EXPECT_FALSE(dialog->isSearching());
        purchases[0]->close();
        HudManager::update();
        // The answer is given to the callback by hand, so that number alone decides whether the
        // search starts.
        dialog->onFuelPurchased(c.answer, 0);
        exchange();
        EXPECT_EQ(dialog->isSearching(), c.searches);
        EXPECT_EQ(sent("getRandomPvpOpponent").size(), c.searches ? 1u : 0u);
    }
}

// ---- the stakes ----

TEST_F(RaidDialogsTest, TheStakesFollowBothPlayersMedals) {
    struct Case {
        int32_t own;
        int32_t theirs;
        const char* gain;
        const char* lose;
    };
    // Equal medals put 24 at stake either way, but a player holding 10 can lose no more than those
    // 10. With 1150 against 1000 the favourite gains 4 and risks 44; the two still add up to 48,
    // as in the uncapped even case.
    const Case cases[] = {{10, 10, "24", "10"}, {100, 100, "24", "24"}, {1150, 1000, "4", "44"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        m_Player->m_PlayerSaveData->setMedals(c.own);
        auto dialog = openRaid();
        const auto held = opponent(kOpponent, c.theirs);
        dialog->onGetPlayer(held);
        HudManager::update();
        EXPECT_EQ(dialog->fieldText("gainMedals"), c.gain);
        EXPECT_EQ(dialog->fieldText("loseMedals"), c.lose);
        EXPECT_EQ(dialog->fieldText("enemyMedals"), std::to_string(c.theirs));
        EXPECT_EQ(dialog->fieldText("enemyName"), "P77");
        dialog->close();
        HudManager::update();
        // Only after the dialog has closed and the HUD has updated, so that the player is not torn
        // down while it is still on show.
        held->cleanup();
    }
    // A dialog that has not found anyone shows zeros for the numbers and empty text for the name
    // and countdown, with nothing left over from the opponents above.
    auto idle = openRaid();
    for (const char* field : {"gainMedals", "loseMedals", "enemyMedals", "gainLunar", "bonusLunar"})
        EXPECT_EQ(idle->fieldText(field), "0") << field;
    EXPECT_EQ(idle->fieldText("enemyName"), "");
    EXPECT_EQ(idle->fieldText("validTimeCountdown"), "");
}

// ---- Start ----

TEST_F(RaidDialogsTest, StartPaysTheBattleFuelAfterTheCurtainAndKeepsTheOpponent) {
    struct Case {
        const char* name;
        bool fuelGone;
    };
    for (const Case c : {Case{"fuel", false}, Case{"fuel gone meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        m_Hud->m_Calls.clear();
        m_Sent.clear();
        setFuel(100);
        auto dialog = openRaid();
        const auto held = opponent(kOpponent, 100);
        dialog->onGetPlayer(held);
        HudManager::update();
        // Read after onGetPlayer, which has already taken the search fuel, so the later difference
        // is the battle fuel alone.
        const int32_t before = fuel();
        press(dialog->startButton());
        EXPECT_TRUE(hudCalls("startBattleWithPlayer").empty()) << "not before the curtain";
        // The fuel disappears between the press and the curtain. The start must therefore check it
        // again at the moment of paying: no battle begins and the fuel stays at 0 instead of going
        // below.
        if (c.fuelGone)
            setFuel(0);
        m_Runtime->runFrames(12);
        exchange();
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_TRUE(sent("setFinishedViewTime").empty()) << "the battle or the server's expiry lets go";
        if (c.fuelGone) {
            EXPECT_TRUE(hudCalls("startBattleWithPlayer").empty());
            EXPECT_EQ(fuel(), 0);
        } else {
            // -1 marks an ordinary raid; the revenge case below expects 2 in the same place.
            EXPECT_EQ(hudCalls("startBattleWithPlayer"), std::vector<std::string>{"startBattleWithPlayer -1"});
            EXPECT_EQ(m_Hud->m_BattleOpponent, held);
            EXPECT_EQ(hudCalls("setBattleStyle").size(), 1u);
            EXPECT_EQ(fuel(), before - dialog->battleFuelCost());
        }
        HudManager::cleanupCurtainCall();
        held->cleanup();
        m_Hud->m_BattleOpponent = nullptr;
    }
}

TEST_F(RaidDialogsTest, ARevengeLoadsTheAttackerWithoutSearchFuelAndStartsARevengeBattle) {
    const int32_t before = fuel();
    // The replay id 5 and the attacker's id are known from the log, so this dialog skips the
    // random search and its cost and goes straight to loading the player.
    auto revenge = HudCreationManager::pvpPreRevengeDialog(5, kOpponent);
    m_Runtime->runFrames(2);
    ASSERT_TRUE(revenge && revenge->searchButton());
    EXPECT_FALSE(revenge->searchButton()->getDisplay()->visible());
    EXPECT_EQ(revenge->searchFuelCost(), 0);
    arrive();
    EXPECT_TRUE(sent("getRandomPvpOpponent").empty());
    ASSERT_TRUE(revenge->isHolding());
    EXPECT_EQ(fuel(), before);
    EXPECT_EQ(revenge->fieldText("enemyName"), "P77");
    press(revenge->startButton());
    m_Runtime->runFrames(12);
    EXPECT_EQ(hudCalls("startBattleWithPlayer"), std::vector<std::string>{"startBattleWithPlayer 2"});
    // The replay counts as revenged under the id the dialog was opened with.
    EXPECT_TRUE(m_Player->isReplayRevenged(5));
    HudManager::cleanupCurtainCall();

    // Past its 30 seconds only Flee is left.
    auto late = HudCreationManager::pvpPreRevengeDialog(6, kOpponent + 1);
    m_Runtime->runFrames(2);
    arrive();
    ASSERT_TRUE(late->isHolding());
    secondsPass(30);
    // The search dialog could look for someone else at this point, but a revenge has a single
    // target, so both its start and its search stay unavailable.
    EXPECT_FALSE(late->isHolding());
    EXPECT_FALSE(late->startButton()->m_ButtonEnabled);
    EXPECT_FALSE(late->searchButton()->getDisplay()->visible());
    press(late->closeButton());
    EXPECT_TRUE(late->isClosed());
}

// ---- the battle log ----

TEST_F(RaidDialogsTest, TheInboxOpensOnItsTabAndMarksTheLogSeen) {
    struct Case {
        int32_t tab;
        const char* defense;
        const char* offense;
        int32_t state;
    };
    // -1 is the value for "no tab asked for" and ends on the defense list, just like 1.
    const Case cases[] = {{-1, "selected", "deselected", 1}, {1, "selected", "deselected", 1},
                          {2, "deselected", "selected", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Set again for every case, so that each opening has to clear the count itself.
        m_Player->m_UnseenReplaysCount = 4;
        auto inbox = HudCreationManager::inboxDialog(nullptr, c.tab);
        m_Runtime->runFrames(2);
        ASSERT_TRUE(inbox && inbox->scrollCollection());
        EXPECT_EQ(inbox->m_DialogFlag, 36u);
        EXPECT_EQ(m_Player->m_UnseenReplaysCount, 0);
        EXPECT_EQ(inbox->defenseTabLabel(), c.defense);
        EXPECT_EQ(inbox->offenseTabLabel(), c.offense);
        EXPECT_EQ(inbox->scrollCollection()->inboxState(), c.state);
        inbox->close();
        HudManager::update();
    }
}

TEST_F(RaidDialogsTest, ATabPressSwitchesTheListAndItsBackgrounds) {
    auto inbox = HudCreationManager::inboxDialog(nullptr, 1);
    exchange();
    ASSERT_TRUE(inbox && inbox->scrollCollection());
    const auto& list = inbox->scrollCollection();
    // The list draws within its own window, not over the dialog.
    EXPECT_LE(list->getDisplay()->width(), 640) << "the list's content container draws its placeholder";
    press(inbox->offenseButton());
    EXPECT_EQ(list->inboxState(), 2);
    EXPECT_EQ(inbox->defenseTabLabel(), "deselected");
    EXPECT_EQ(inbox->offenseTabLabel(), "selected");
    exchange();
    press(inbox->defenseButton());
    EXPECT_EQ(list->inboxState(), 1);
    EXPECT_EQ(inbox->defenseTabLabel(), "selected");
    EXPECT_EQ(inbox->offenseTabLabel(), "deselected");
    inbox->close();
    HudManager::update();
}

TEST_F(RaidDialogsTest, ARevengeChecksPartyShieldFuelAndTheServerInTurn) {
    int closes = 0;
    const auto open = [&] {
        // Drops the dialogs of the step before, so that queued and info see only what the current
        // step brings up.
        DialogManager::reset();
        m_Sent.clear();
        auto inbox = HudCreationManager::inboxDialog([&closes](const std::vector<rt::Value>&) { ++closes; }, 1);
        m_Runtime->runFrames(2);
        return inbox;
    };
    const auto info = []() -> std::string {
        const auto shown = queued<dlg::InfoDialog>();
        // An empty string means that no info dialog is waiting, which keeps the comparisons below
        // free of a null check.
        return shown.empty() ? std::string() : shown[0]->infoTitle();
    };

    // A party that cannot fight.
    m_Player->setPartySlot(0, -1, game::Player::kPartyIdDefault);
    auto inbox = open();
    inbox->startRevenge(7, kOpponent);
    exchange();
    EXPECT_EQ(info(), LocalizationManager::msg("infodialog_18_title"));
    EXPECT_TRUE(sent("checkPvp").empty());
    m_Player->setPartySlot(0, m_Pet->getIndex(), game::Player::kPartyIdDefault);

    // A shield: declined, nothing goes to the server.
    m_Player->addShieldTime(3600);
    inbox = open();
    inbox->startRevenge(7, kOpponent);
    const auto confirmations = queued<dlg::ConfirmationDialogSimple>();
    ASSERT_EQ(confirmations.size(), 1u);
    // Closing without accepting is the refusal; the inbox must survive it and send nothing.
    confirmations[0]->close();
    HudManager::update();
    exchange();
    EXPECT_TRUE(sent("checkPvp").empty());
    EXPECT_FALSE(inbox->isClosed());
    m_Player->clearShieldTime();

    // Short of fuel: the purchase only checks; the fuel is bought once the server said 0.
    const int32_t cost = m_Player->getPvpBattleCost();
    ASSERT_GT(cost, 0);
    m_Player->m_PlayerSaveData->setCurrency2(1000);
    setFuel(0);
    inbox = open();
    inbox->startRevenge(7, kOpponent);
    const auto purchases = queued<dlg::PurchaseFuelDialog>();
    ASSERT_EQ(purchases.size(), 1u);
    // The dialog is told not to buy by itself, since the server may still refuse the revenge and
    // the fuel would then have been paid for nothing.
    EXPECT_FALSE(purchases[0]->m_BuyFuel);
    EXPECT_EQ(purchases[0]->neededFuel(), cost);
    purchases[0]->close();
    HudManager::update();
    // All the inboxes of this case share the counter, so it is zeroed just before the one whose
    // closing is to be counted.
    closes = 0;
    inbox->onBuyFuel(5, cost);
    exchange();
    EXPECT_EQ(sent("checkPvp"), std::vector<std::string>{"checkPvp 77"});
    // The fuel was 0, so holding exactly the cost shows that the missing amount was bought, once.
    EXPECT_EQ(fuel(), cost) << "bought after the check";
    EXPECT_TRUE(inbox->isClosed());
    EXPECT_EQ(closes, 1);
    const auto revenges = queued<dlg::PvpPreRevengeDialog>();
    ASSERT_EQ(revenges.size(), 1u);
    EXPECT_EQ(revenges[0]->revengeId(), 7);
    EXPECT_EQ(revenges[0]->revengePlayerId(), kOpponent);

    // The server refuses: its reason, and the inbox stays with its list.
    struct Refusal {
        int32_t code;
        const char* title;
    };
    // Enough fuel that no purchase dialog comes between; what stops these revenges is the server's
    // code.
    setFuel(100);
    for (const Refusal r : {Refusal{1, "check_pvp_attacked_title"}, Refusal{2, "check_pvp_playing_title"},
                            Refusal{3, "check_pvp_shield_title"}}) {
        SCOPED_TRACE(r.code);
        m_Answers["checkPvp"] = rt::Value(r.code);
        inbox = open();
        inbox->startRevenge(7, kOpponent);
        EXPECT_FALSE(inbox->scrollCollection()->getDisplay()->visible()) << "hidden while the server answers";
        exchange();
        EXPECT_EQ(sent("checkPvp"), std::vector<std::string>{"checkPvp 77"});
        EXPECT_EQ(info(), LocalizationManager::msg(r.title));
        EXPECT_FALSE(inbox->isClosed());
        EXPECT_TRUE(inbox->scrollCollection()->getDisplay()->visible());
        // The target is forgotten after a refusal, so nothing of this revenge stays pending in the
        // inbox.
        EXPECT_EQ(inbox->revengeTarget(), -1);
        EXPECT_TRUE(queued<dlg::PvpPreRevengeDialog>().empty());
    }
}

// ---- the report of raids while away ----

TEST_F(RaidDialogsTest, TheReportSumsTheMedalChangesAndOpensTheLog) {
    const auto record = [](int32_t id, bool attacked, int32_t medals, uint32_t rating) {
        auto made = std::make_shared<managers::vo::BattleLogRecordVO>();
        made->m_Id = id;
        made->m_AttackerId = attacked ? kRaider : kOpponent;
        made->m_DefenderId = attacked ? kOpponent : kRaider;
        // Both sides get the same medals, so every stake starts from the even value of 24 and the
        // deltas differ only by the side, the rating and the cap.
        made->m_AttackerMedals = medals;
        made->m_DefenderMedals = medals;
        made->m_StarRating = rating;
        return made;
    };
    const std::vector<std::shared_ptr<managers::vo::BattleLogRecordVO>> records = {
        record(1, true, 1000, 1), record(2, false, 1000, 3), record(3, false, 1000, 0), record(4, false, 10, 7)};
    std::vector<int32_t> deltas;
    for (const auto& each : records)
        deltas.push_back(PvpManager::getMedalsDeltaFromRecord(*each, PvpManager::kOffensiveCheck));
    // The player's own attack with rating 1 brings 12, half of 24; a raid suffered with rating 3
    // costs 18, three quarters of it. The attacker who got rating 0 hands the defender the full
    // 24, and the last loss stops at the 10 medals held. The total is 12 - 18 + 24 - 10 = 8, as
    // the report shows below.
    EXPECT_EQ(deltas, (std::vector<int32_t>{12, -18, 24, -10}));

    auto report = HudElement::create<dlg::LoginBattleReportDialog>(records);
    EXPECT_EQ(report->totalMedals(), 8);
    EXPECT_EQ(report->m_DialogFlag, 2u);
    auto none = HudElement::create<dlg::LoginBattleReportDialog>(dlg::LoginBattleReportDialog::recordsOf(rt::Value::null()));
    EXPECT_EQ(none->totalMedals(), 0);
    // A typed list as tools build it: kept records taken, anything else skipped.
    auto typed = rt::VectorObject::create();
    typed->push(rt::Value(std::make_shared<dlg::PendingArgument>(records[0], "$battleLogRecord", 1)));
    typed->push(rt::Value(7));
    EXPECT_EQ(dlg::LoginBattleReportDialog::recordsOf(rt::Value(typed)),
              (std::vector<std::shared_ptr<managers::vo::BattleLogRecordVO>>{records[0]}));
    none->close();
    report->close();

    struct Clock {
        int month;
        int hour;
        int minute;
        const char* first;
        const char* fourth;
    };
    // Months are zero-based in std::tm, so 11 is written "12" and 0 is "1". The hour is taken
    // modulo 12: 17 gives "5", 23 gives "11", and both midnight and noon give "0".
    for (const Clock c : {Clock{11, 17, 30, "12", "5"}, Clock{0, 0, 10, "1", "0"}, Clock{0, 12, 10, "1", "0"},
                          Clock{5, 23, 59, "6", "11"}}) {
        SCOPED_TRACE(c.hour);
        // The case is captured by copy because the clock stays installed after this pass of the
        // loop, until it is replaced or TearDown removes it.
        dlg::LoginBattleReportDialog::setLocalClock([c] {
            std::tm now{};
            now.tm_mon = c.month;
            now.tm_hour = c.hour;
            now.tm_min = c.minute;
            return now;
        });
        auto dated = HudElement::create<dlg::LoginBattleReportDialog>(records);
        // month, two random groups of "6".."12", hour, "." and a group of "0".."12".
        std::vector<std::string> texts;
        // Parts of the text are random, so twenty draws are checked to cover more of the range
        // than a single one would.
        for (int call = 0; call < 20; ++call)
            texts.push_back(dated->starDate());
        for (const std::string& text : texts) {
            const std::string first = c.first;
            ASSERT_EQ(text.rfind(first, 0), 0u) << text;
            const size_t dot = text.find('.');
            ASSERT_NE(dot, std::string::npos) << text;
            const std::string tail = text.substr(dot + 1);
            // Converting to a number and back must give the same text, which rules out leading
            // zeros such as "07" and stray characters after the digits.
            EXPECT_TRUE(std::stoi(tail) >= 0 && std::stoi(tail) <= 12 && std::to_string(std::stoi(tail)) == tail) << text;
            // For "127105.3" in December at 17:30 the month "12" is cut off the front and the
            // middle is "7105". Its end must be the hour "5", which leaves "710" for the two
            // random groups.
            const std::string middle = text.substr(first.size(), dot - first.size());
            const std::string fourth = c.fourth;
            ASSERT_GT(middle.size(), fourth.size()) << text;
            EXPECT_EQ(middle.substr(middle.size() - fourth.size()), fourth) << text;
            // What is left are two groups of 6 to 12.
            const std::string groups = middle.substr(0, middle.size() - fourth.size());
            bool split = false;
            // The groups have no separator, so each cut is tried and one that works is enough:
            // "710" splits into 7 and 10, while 71 and 0 is rejected. Starting at 1 and stopping
            // before the end keeps both halves non-empty, which the digit test and stoi rely on.
            for (size_t cut = 1; cut < groups.size(); ++cut) {
                const std::string a = groups.substr(0, cut);
                const std::string b = groups.substr(cut);
                const auto group = [](const std::string& g) {
                    return g[0] != '0' && std::stoi(g) >= 6 && std::stoi(g) <= 12;
                };
                split = split || (group(a) && group(b));
            }
            EXPECT_TRUE(split) << text;
        }
        dated->close();
    }

    DialogManager::reset();
    // Even a report without any records opens and offers its log button.
    auto shown = HudCreationManager::loginBattleReportDialog(rt::Value::null());
    m_Runtime->runFrames(2);
    ASSERT_TRUE(shown && shown->battleLogButton());
    press(shown->battleLogButton());
    EXPECT_TRUE(shown->isClosed());
    const auto inboxes = queued<dlg::InboxDialog>();
    ASSERT_EQ(inboxes.size(), 1u);
    // The log is opened without naming a tab, which by the inbox case above means the defense
    // list.
    EXPECT_EQ(inboxes[0]->startingFlag(), -1);
}

} // namespace

} // namespace vex::test

#endif
