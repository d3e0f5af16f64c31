// The tournaments hub over the bundled art and content: the mode it opens in,
// its two mode buttons and the info button, the panel that follows the
// selected event, its battle log, the two ways it closes; the registration
// panel's three views, its countdown, registering through the party editor
// and cancelling through one confirmation at a time.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/SetPlayerNameDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/MPTournamentNoneAvailable.h"
#include "game/hud/tournaments/MPTournamentPoolElements.h"
#include "game/hud/tournaments/MPTournamentRegisterElements.h"
#include "game/hud/tournaments/TournamentChallengeTypeScrollCollection.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentEventButton.h"
#include "game/hud/tournaments/TournamentListScrollColleciton.h"
#include "game/hud/tournaments/TournamentResults.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/events/MouseEvent.h"
#include "rt/text/TextField.h"
#include "rt/lang/Vector.h"
#include "support/FakeHudServices.h"

namespace vex::test {
namespace {

using game::MPTournamentManager;
using game::hud::MPTournamentRegisterElements;
using game::hud::dialog::TournamentDialog;
using View = MPTournamentRegisterElements::View;

// The server clock set in SetUp. hubEvent writes its times as offsets from it, so a startIn of
// 3600 leaves exactly one hour on the countdown until a test lets seconds pass.
constexpr double kHubNow = 2000000;
constexpr int32_t kHubEventId = 9;
// serve gives this id to each pool it builds, so a test passes at most one pool at a time and
// finds it again through getPool(kHubPoolId).
constexpr int32_t kHubPoolId = 40;
constexpr int32_t kHubRestrictionId = 5;
constexpr int32_t kHubTwoOfThreeId = 6;
constexpr int32_t kHubHabitatTile = 306;

// Stands in for one decoded object of a server answer. The value holds the object by pointer,
// which lets serve add pool fields to an event after it was built.
rt::Value hubObject(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : fields)
        object->set(key, value);
    return rt::Value(object);
}

// Slot 0 carries a service name and the results start at slot 1: hubReply({hubList(a),
// hubList(b)}) has length 3, while hubReply({}) has length 1 and carries no result.
rt::ArrayPtr hubReply(std::initializer_list<rt::Value> results) {
    auto reply = rt::Array::create();
    reply->push(rt::Value("service"));
    for (const rt::Value& result : results)
        reply->push(result);
    return reply;
}

// Takes a vector because serve gathers its entries in loops. No items give an empty array, not
// null, which is how a test says that nothing is listed.
rt::Value hubList(const std::vector<rt::Value>& items) {
    auto list = rt::Array::create();
    for (const rt::Value& item : items)
        list->push(item);
    return rt::Value(list);
}

// A common event of the tournament reply starting `startIn` seconds from now.
rt::Value hubEvent(int32_t id, int32_t status, double startIn = 3600, int32_t restriction = 0) {
    // With the default startIn the event starts at 2003600 and finishes a day later, at 2090000;
    // registration opened 100 seconds ago. A startIn of 0 or -60 puts the start at or before now.
    // The tests use status 1 for open, 4 for running, 5 for closing and 6 for ended.
    return hubObject({{"id", rt::Value(id)},
                      {"restrict_id", rt::Value(restriction)},
                      {"rarity", rt::Value("common")},
                      {"status", rt::Value(status)},
                      {"namespace", rt::Value("default")},
                      {"registration_started_at", rt::Value(kHubNow - 100)},
                      {"started_at", rt::Value(kHubNow + startIn)},
                      {"finished_at", rt::Value(kHubNow + startIn + 86400)}});
}

// Drives the hub without a server: answers are handed to the tournament manager by serve, outgoing
// calls are collected in m_Sends, and presses go through the buttons. Much of the state involved
// is static, so what SetUp and the tests change has to be put back or reset in TearDown.
class TournamentHubTest : public EconomyDialogsFixture {
protected:
    // The base comes first because it supplies m_Player. The restriction tags are stored before
    // initDefinitions runs, and the clock is set before an event is served.
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        game::Globals::playerID = m_Player->playerID;
        m_PreviousName = game::Globals::playerName;
        // A name that is not empty is what lets the hub open in multiplayer mode; tests that need
        // a nameless player clear it themselves.
        game::Globals::playerName = "Zo";
        managers::TimeManager::setServerTime(kHubNow);
        // The pools count the battles since the player was last here.
        m_PreviousActive = game::Globals::m_LastActiveTime;
        // The battle that serve puts into a pool finished at kHubNow - 10, which is later than
        // this moment, so it counts as one unseen replay.
        game::Globals::m_LastActiveTime = kHubNow - 1000;
        managers::ChallengeManager::init();
        TournamentDialog::reset();
        restrictions();
        MPTournamentManager::reset();
        MPTournamentManager::initDefinitions();
        // The transaction manager may already be running at this point, and then it is left as it
        // is.
        if (!managers::TransactionManager::inited())
            managers::TransactionManager::init();
        // Holding the sending keeps queued calls inside the process, while the observer below
        // still gets to see them.
        managers::TransactionManager::setSendingHeld(true);
        // A call is flattened to its service name followed by its parameters, separated by spaces:
        // cancelling event 9 becomes "tournamentCancelRegistration 9". Null parameters leave the
        // bare service name.
        managers::TransactionManager::setQueueObserver([this](std::string_view service, const rt::ArrayPtr& params) {
            std::string line(service);
            for (uint32_t index = 0; params && index < params->length(); ++index)
                line += " " + params->at(index).toString();
            m_Sends.push_back(line);
        });
    }
    void TearDown() override {
        // The observer captures this fixture, so it must be gone before the fixture is. Removing
        // it first also keeps calls made during the clean-up out of m_Sends.
        managers::TransactionManager::setQueueObserver(nullptr);
        // The fixture's own reference is dropped before the dialogs are closed, and the update
        // after closeAll lets the HUD finish the closing while the managers still hold their
        // state.
        m_Hub.reset();
        DialogManager::closeAll();
        HudManager::update();
        // The open question is held in a static pointer, which would otherwise keep the dialog
        // alive into the next test.
        MPTournamentRegisterElements::s_CancelDialog.reset();
        TournamentDialog::reset();
        MPTournamentManager::reset();
        managers::TransactionManager::reset();
        // install takes the services to use next, so it must not run when fake() was never called:
        // m_PreviousServices would then be null.
        if (m_Fake)
            game::hud::HudServices::install(std::move(m_PreviousServices));
        m_Pets.clear();
        game::Globals::playerName = m_PreviousName;
        game::Globals::m_LastActiveTime = m_PreviousActive;
        EconomyDialogsFixture::TearDown();
    }

    // Restriction 5: its own texts, a party of 4, flame only; 6: the two-of-three rule.
    static void restrictions() {
        // The texts are borrowed from existing localization keys that differ from what a common
        // event shows by itself. A panel titled with the "rare" key for a common event therefore
        // proves that the rule's name won over the rarity.
        auto only = std::make_shared<engine::TournamentRestrictionTag>();
        only->m_Id = kHubRestrictionId;
        only->m_Name = "tournament_rarity_rare";
        only->m_Desc = "tournament_deregister_info";
        only->m_Error = "tournament_not_enough_players";
        only->m_MaxParty = 4;
        // The allowed elements are a vector of element ids, so the id is looked up by name instead
        // of being written as a number.
        only->m_SpecificElements =
            rt::Value(rt::VectorInt::create(std::vector<int32_t>{managers::ElementManager::nameToId("flame")}));
        // Neither an error text nor a party size is set here, so the panel has to fall back: the
        // view test expects a party of 6 for this rule.
        auto rule = std::make_shared<engine::TournamentRestrictionTag>();
        rule->m_Id = kHubTwoOfThreeId;
        rule->m_Name = "tournament_rarity_epic";
        rule->m_Desc = "tournament_register_info";
        rule->m_TwoOfThree = true;
        auto tags = rt::VectorObject::create(engine::TournamentRestrictionTag::kAlias);
        tags->push(rt::Value(only));
        tags->push(rt::Value(rule));
        // The tags are stored under the manager's own key, where they stay when fresh() resets the
        // manager between the cases of a test.
        managers::GlobalDataManager::setData(MPTournamentManager::kRestrictionTagsKey, rt::Value(tags));
    }
    // The manager's four answers: the listed events, the registrations and the player's running pools.
    void serve(const std::vector<rt::Value>& events, const std::vector<int32_t>& registered,
               std::vector<std::pair<int32_t, int32_t>> pools = {}) {
        // The answers go straight into the manager's completion handlers, so nothing is requested
        // and nothing is awaited. Each call describes the full state anew: an event left out of
        // the lists is no longer listed or registered.
        std::vector<rt::Value> poolEntries;
        std::vector<rt::Value> members;
        for (const auto& [eventId, status] : pools) {
            // A pool entry is an ordinary event with pool fields added. The value is const, but
            // the object behind its pointer is not, so the fields set below are part of what gets
            // pushed.
            const rt::Value entry = hubEvent(eventId, status);
            entry.asObject()->set("tournamentPoolId", rt::Value(kHubPoolId));
            entry.asObject()->set("tournamentId", rt::Value(eventId));
            entry.asObject()->set("cup", rt::Value(0));
            entry.asObject()->set("tier", rt::Value(1));
            // One battle in which opponent 77 attacked the player. Its finish, 10 seconds ago,
            // falls after the player's last active time, which makes getUnseenReplaysCount return
            // 1 until the log has been opened.
            entry.asObject()->set("battles", hubList({hubObject({{"battle_id", rt::Value(900)},
                                                                 {"pool_id", rt::Value(kHubPoolId)},
                                                                 {"attacker_id", rt::Value(77)},
                                                                 {"defender_id", rt::Value(ownId())},
                                                                 {"finished_at", rt::Value(kHubNow - 10)},
                                                                 {"victory", rt::Value("1")}})}));
            poolEntries.push_back(entry);
            // The pool gets the player and the opponent of that battle as members, so both ids in
            // the battle entry can be matched to a member.
            for (int32_t id : {ownId(), 77})
                members.push_back(hubObject({{"tournamentPoolId", rt::Value(kHubPoolId)},
                                             {"player_id", rt::Value(id)},
                                             {"username", rt::Value("p" + std::to_string(id))},
                                             {"token", rt::Value(3)},
                                             {"attacks", rt::Value(3)}}));
        }
        std::vector<rt::Value> ids;
        for (int32_t id : registered)
            ids.push_back(rt::Value(id));
        // The handlers run in a fixed order, pools, then events, then registrations. The update
        // afterwards lets an open hub take in what changed before the test looks at it.
        MPTournamentManager::onTournamentPoolsComplete(hubReply({hubList(poolEntries), hubList(members)}));
        MPTournamentManager::onLoadTournamentsComplete(hubReply({hubList(events)}));
        MPTournamentManager::onLoadRegistrationComplete(hubReply({hubList(ids)}));
        HudManager::update();
    }
    // The ids in the served entries are 32-bit integers, hence the narrowing.
    int32_t ownId() const { return static_cast<int32_t>(m_Player->playerID); }
    // A case of its own: no event known yet, nothing selected before.
    static void fresh() {
        // Clears the hub's remembered selections as well as the manager's events and pools, so a
        // case cannot pass on something an earlier one left behind. The definitions have to be
        // built again after the reset.
        TournamentDialog::reset();
        MPTournamentManager::reset();
        MPTournamentManager::initDefinitions();
    }

    // m_Hub keeps its reference after the dialog has closed, so a test can still ask a closed hub
    // for isClosed(). Opening again replaces it.
    TournamentDialog& open(const rt::Value& options = rt::Value::null()) {
        m_Hub = HudCreationManager::tournamentDialog(options);
        EXPECT_TRUE(m_Hub);
        HudManager::update();
        return *m_Hub;
    }
    // Dereferences the panel without a check, so it is meant for states in which the registration
    // panel exists.
    MPTournamentRegisterElements& panel() { return *m_Hub->registerPanel(); }
    // An element that was not created counts as hidden, so callers need no null check of their
    // own.
    static bool shown(const std::shared_ptr<game::hud::HudElement>& element) {
        return element && element->getDisplay()->visible();
    }
    // Panels shown together are joined, for example "register+pool". Comparing with a single name
    // therefore also proves that the other three are hidden.
    std::string shownPanel() const {
        std::string names;
        auto add = [&](const char* name, const std::shared_ptr<game::hud::HudElement>& element) {
            if (shown(element))
                names += (names.empty() ? "" : "+") + std::string(name);
        };
        add("empty", m_Hub->emptyPanel());
        add("register", m_Hub->registerPanel());
        add("pool", m_Hub->getTournamentPoolElements());
        add("results", m_Hub->resultsPanel());
        return names.empty() ? "none" : names;
    }
    // The event is dispatched on the hub itself, which is also where the tests look for the
    // listener. It stands for the manager's notice and carries no data; the hub reads the state
    // from the manager.
    void infoChanged() {
        rt::Event changed{std::string(MPTournamentManager::kTournamentsInfoChanged)};
        m_Hub->dispatchEvent(changed);
        HudManager::update();
    }
    // Counts by dialog name in the queue, so it tells one opening from two, which a lookup by type
    // could not.
    static int count(const char* name) {
        const auto names = queued();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // The pointer is not owned and goes stale once the dialog is closed, so the tests fetch it
    // again for a new dialog.
    template <typename T> static T* top() { return DialogManager::getDialogByType<T>(); }
    // The click lock is reset first so that two presses in quick succession are both taken. The
    // press must be accepted as a player's press, so a covered or disabled button fails here. A
    // failed ASSERT leaves this helper, not the calling test.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
    }
    // Installs the fake on first use. Later calls return the same one; installing again would
    // overwrite m_PreviousServices with the fake and lose the services that TearDown has to put
    // back.
    std::shared_ptr<FakeHudServices> fake() {
        if (!m_Fake) {
            m_Fake = std::make_shared<FakeHudServices>();
            m_PreviousServices = game::hud::HudServices::install(m_Fake);
        }
        return m_Fake;
    }
    // `count` common pets at the top level, housed in habitats.
    void eligiblePets(int count) {
        // The habitat is shared by successive pets until it takes no more, and then a new one is
        // built.
        std::shared_ptr<engine::Tile> habitat;
        for (int index = 0; index < count; ++index) {
            auto pet = m_Player->newPetById(21, 25, rt::Value::null(), "", rt::Value::null());
            ASSERT_TRUE(pet);
            m_Pets.push_back(pet);
            // A pet that already has a home after its creation is left there.
            if (BM::getPetHome(pet))
                continue;
            managers::AppointmentOptions home;
            home.petIndex = pet->getIndex();
            // Scheduling the appointment is what houses the pet, with 0 meaning success. The
            // missing habitat is tested first, so the call is not made with null. Any other result
            // leads to a new habitat, where the same appointment is tried once more.
            if (!habitat || BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, home) != 0) {
                habitat = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kHubHabitatTile),
                                                      engine::GameObj::getNewBuildUID(),
                                                      std::make_shared<engine::IsoVec>(2 + 6 * index, 8, 0));
                BM::createBuildingDataFromTile(habitat);
                habitat->buildingData()->setUpgrade(1);
                // This is the second attempt, now with an empty habitat, and it must succeed;
                // otherwise a registration test would count a pet that is not housed.
                ASSERT_EQ(BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, home), 0);
            }
        }
    }

    // Shared with the HUD while the dialog is open, and held on after closing so that its final
    // state can be checked.
    std::shared_ptr<TournamentDialog> m_Hub;
    std::shared_ptr<FakeHudServices> m_Fake;
    // What install returned when fake() first ran; null in tests that do not use the fake.
    std::shared_ptr<game::hud::HudServices> m_PreviousServices;
    // Grows over the cases of a test, so that eligiblePets can be asked for just the pets still
    // missing.
    std::vector<std::shared_ptr<engine::Pet>> m_Pets;
    std::vector<std::string> m_Sends;
    std::string m_PreviousName;
    // Incremented before use, so the first id is 21. It stays clear of kHubEventId and kHubEventId
    // + 1, and each case gets an event that no earlier case has touched.
    int32_t m_NextEventId = 20;
    double m_PreviousActive = 0;
};

// The mode the hub opens in: multiplayer only for a named player with an
// event open to them or a registered one running; the options' mode holds.
TEST_F(TournamentHubTest, TheOpeningModeFollowsTheNameTheEventsAndTheOptions) {
    struct Case {
        const char* name;
        const char* playerName;
        int32_t status;
        bool registered;
        rt::Value options;
        int32_t mode;
    };
    // Mode 0 in the options is the trials mode; the other tests pass 1 to get multiplayer. Given
    // here, it wins over the open event that would otherwise lead to multiplayer.
    const rt::Value trials = hubObject({{"mode", rt::Value(0)}});
    // Status 1 counts only while the player is not registered, and registration counts once the
    // event runs with status 4. So the same open event gives multiplayer for an unregistered "Zo"
    // and trials for a registered one.
    for (const Case& c : {Case{"no name, an event open", "", 1, false, rt::Value::null(), TournamentDialog::kModeChallenges},
                          Case{"named, an event open", "Zo", 1, false, rt::Value::null(), TournamentDialog::kModeMultiplayer},
                          Case{"named, registered and running", "Zo", 4, true, rt::Value::null(),
                               TournamentDialog::kModeMultiplayer},
                          Case{"named, open but registered", "Zo", 1, true, rt::Value::null(), TournamentDialog::kModeChallenges},
                          Case{"named, after a trial", "Zo", 1, false, trials, TournamentDialog::kModeChallenges}}) {
        SCOPED_TRACE(c.name);
        game::Globals::playerName = c.playerName;
        // The mode is chosen while the hub opens, so name, events and registrations must be in
        // place before open.
        serve({hubEvent(kHubEventId, c.status)}, c.registered ? std::vector<int32_t>{kHubEventId} : std::vector<int32_t>{});
        open(c.options);
        EXPECT_EQ(m_Hub->mode(), c.mode);
        EXPECT_EQ(TournamentDialog::s_CurrentDialog, m_Hub.get());
        m_Hub->close();
        HudManager::update();
        // Closing has to clear the static pointer, or closeCurrent would later reach for a hub
        // that is gone.
        EXPECT_EQ(TournamentDialog::s_CurrentDialog, nullptr);
    }
    // After a trial battle the trial tournament selected last is selected again.
    ASSERT_FALSE(managers::ChallengeManager::getTournamets().empty());
    // The last tournament is taken so that, with more than one listed, a plain default to the
    // first entry would not pass.
    TournamentDialog::s_LastSelectedChallenge = managers::ChallengeManager::getTournamets().back();
    // A copy made before opening, because the hub may write to the static while it selects;
    // comparing with the static itself could then prove nothing.
    const auto remembered = TournamentDialog::s_LastSelectedChallenge;
    open(trials);
    ASSERT_TRUE(m_Hub->eventList()->selectedEntry());
    EXPECT_EQ(m_Hub->eventList()->selectedEntry()->getValue("tournament").as<managers::vo::TournamentTag>(), remembered);
    EXPECT_TRUE(shown(m_Hub->challengeList()));
}

// Opened on a pool with its log: the pool selected after the list's
// default, the battle log opened once, not again when the pool is selected anew.
TEST_F(TournamentHubTest, OpeningOnAPoolSelectsItAndOpensItsLogOnce) {
    // Event 9 is open for registration and would do as a default selection, while event 10 has the
    // running pool. The pool can end up selected only if the option is honoured.
    serve({hubEvent(kHubEventId, 1), hubEvent(kHubEventId + 1, 4)}, {}, {{kHubEventId + 1, 4}});
    const auto pool = MPTournamentManager::getPool(kHubPoolId);
    ASSERT_TRUE(pool);
    // The event option carries the manager's pool object itself, cast up to rt::Object so that it
    // fits into a value. That is why event() can be compared by pointer.
    open(hubObject({{"mode", rt::Value(1)}, {"event", rt::Value(std::static_pointer_cast<rt::Object>(pool))},
                    {"log", rt::Value(true)}}));
    EXPECT_EQ(m_Hub->event(), pool);
    EXPECT_EQ(TournamentDialog::s_LastSelectedTournament, pool);
    EXPECT_EQ(shownPanel(), "pool");
    EXPECT_EQ(count("TournamentBattleLog"), 1);
    // Selecting the same pool again and then rebuilding on the manager's notice are two ways in
    // which a remembered log option could fire a second time; the count must stay at 1.
    m_Hub->eventList()->selectTournamentEvent(*pool);
    infoChanged();
    EXPECT_EQ(count("TournamentBattleLog"), 1);
    // Without the log option the same opening opens none.
    DialogManager::closeAll();
    HudManager::update();
    // The queue was emptied just before, so a count of 0 speaks for this opening alone and not for
    // the log opened earlier.
    open(hubObject({{"mode", rt::Value(1)}, {"event", rt::Value(std::static_pointer_cast<rt::Object>(pool))}}));
    EXPECT_EQ(count("TournamentBattleLog"), 0);
    EXPECT_EQ(m_Hub->event(), pool);
}

// The mode buttons: the shown one does nothing, trials stop hearing the
// manager, multiplayer hears it once; a nameless player names first.
TEST_F(TournamentHubTest, TheModeButtonsSwitchOnceAndANamelessPlayerNamesFirst) {
    // A named player with an unregistered open event, so the hub starts in multiplayer without
    // options being given.
    serve({hubEvent(kHubEventId, 1)}, {});
    open();
    ASSERT_EQ(m_Hub->mode(), TournamentDialog::kModeMultiplayer);
    // The number of rebuilds during opening does not matter here, so later checks compare with
    // this value.
    const int32_t rebuilds = m_Hub->rebuilds();
    press(m_Hub->multiplayerButton());
    EXPECT_EQ(m_Hub->rebuilds(), rebuilds) << "the shown mode";
    // select reports whether it switched, and it returns false for the button whose mode is
    // already shown.
    EXPECT_FALSE(m_Hub->select(m_Hub->multiplayerButton()));
    EXPECT_TRUE(m_Hub->hasEventListener(MPTournamentManager::kTournamentsInfoChanged));
    EXPECT_EQ(frameOf(*m_Hub->multiplayerButton(), "buttonBg"), "selected");

    press(m_Hub->challengeButton());
    EXPECT_EQ(m_Hub->mode(), TournamentDialog::kModeChallenges);
    // Exactly one more than before: switching must not rebuild the hub twice.
    EXPECT_EQ(m_Hub->rebuilds(), rebuilds + 1);
    EXPECT_FALSE(m_Hub->hasEventListener(MPTournamentManager::kTournamentsInfoChanged));
    EXPECT_EQ(shownPanel(), "none");
    EXPECT_EQ(frameOf(*m_Hub->challengeButton(), "buttonBg"), "selected");
    EXPECT_EQ(frameOf(*m_Hub->multiplayerButton(), "buttonBg"), "deselected");
    // The listener was removed with the switch to trials, so the same event that refreshes
    // multiplayer leaves the count alone.
    infoChanged();
    EXPECT_EQ(m_Hub->rebuilds(), rebuilds + 1) << "trials do not hear the manager";
    press(m_Hub->infoButton());
    ASSERT_TRUE(top<game::hud::dialog::InfoDialog>());
    EXPECT_EQ(top<game::hud::dialog::InfoDialog>()->infoTitle(), LocalizationManager::msg("Trials"));
    EXPECT_EQ(top<game::hud::dialog::InfoDialog>()->infoText(), LocalizationManager::msg("info_button_trials"));
    // Closed before the next press, so that the later lookup of an InfoDialog finds the
    // multiplayer one and not this one.
    top<game::hud::dialog::InfoDialog>()->close();
    HudManager::update();

    // Without a name the button asks for one and switches once it is set.
    game::Globals::playerName = "";
    press(m_Hub->multiplayerButton());
    EXPECT_EQ(m_Hub->mode(), TournamentDialog::kModeChallenges);
    // The mode button opened this dialog instead of switching; the hub stays in trials until the
    // naming has succeeded.
    auto* naming = top<game::hud::dialog::SetPlayerNameDialog>();
    ASSERT_TRUE(naming);
    // Installed before the name is confirmed, so that storing the name reaches the fake, which
    // keeps the completion callback for the test to run.
    const auto& services = *fake();
    auto& field = *naming->input()->textField();
    m_Runtime->stage().setFocus(&field);
    // Selecting the whole content first makes the typed text replace what the field was filled
    // with instead of being added to it.
    field.setSelection(0, field.length());
    field.typeText("Zed");
    m_Runtime->stage().setFocus(nullptr);
    press(naming->confirmButton());
    EXPECT_EQ(m_Hub->mode(), TournamentDialog::kModeChallenges) << "not before the name is stored";
    ASSERT_TRUE(services.m_NameCallback);
    // Calling the stored callback plays the part of the successful answer; the switch to
    // multiplayer hangs on it, not on the confirm press.
    services.m_NameCallback();
    HudManager::update();
    EXPECT_EQ(m_Hub->mode(), TournamentDialog::kModeMultiplayer);
    // Coming back to multiplayer has to register the listener again, since trials removed it.
    EXPECT_TRUE(m_Hub->hasEventListener(MPTournamentManager::kTournamentsInfoChanged));
    EXPECT_EQ(shownPanel(), "register");
    press(m_Hub->infoButton());
    ASSERT_TRUE(top<game::hud::dialog::InfoDialog>());
    EXPECT_EQ(top<game::hud::dialog::InfoDialog>()->infoTitle(), LocalizationManager::msg("Tournaments"));
    EXPECT_EQ(top<game::hud::dialog::InfoDialog>()->infoText(), LocalizationManager::msg("info_button_tournaments"));
}

// The right side follows the selected event.
TEST_F(TournamentHubTest, ThePanelFollowsTheSelectedEvent) {
    struct Case {
        const char* name;
        std::vector<rt::Value> events;
        std::vector<std::pair<int32_t, int32_t>> pools;
        const char* panel;
        bool heading;
        bool log;
    };
    // Pools of status 4 and 6 come from the pool list while the event list stays empty, so a
    // player's own pool is shown even if the event is no longer listed. The battle log button
    // belongs to the running pool alone.
    for (const Case& c : {Case{"nothing listed", {}, {}, "empty", false, false},
                          Case{"open for registration", {hubEvent(kHubEventId, 1)}, {}, "register", true, false},
                          Case{"a running pool", {}, {{kHubEventId, 4}}, "pool", true, true},
                          Case{"an ended pool", {}, {{kHubEventId, 6}}, "results", true, false}}) {
        SCOPED_TRACE(c.name);
        fresh();
        serve(c.events, {}, c.pools);
        // The mode is given explicitly because with nothing listed, or with an ended pool, the hub
        // would not choose multiplayer by itself.
        open(hubObject({{"mode", rt::Value(1)}}));
        EXPECT_EQ(shownPanel(), c.panel);
        EXPECT_EQ(shown(m_Hub->heading()), c.heading);
        EXPECT_EQ(shown(m_Hub->battleLogButton()), c.log);
        if (c.log) {
            const auto pool = MPTournamentManager::getPool(kHubPoolId);
            // The HUD variable must hold the pool's own player object, not a copy, so that marking
            // the log as seen shows up in both places.
            EXPECT_EQ(HudVariableManager::getValue(m_Hub->getHudElementName("player", {})).as<game::TournamentPlayer>(),
                      pool->m_Player);
            // This is the battle from serve; without an unseen replay the check for 0 after the
            // press would prove nothing.
            ASSERT_EQ(pool->m_Player->getUnseenReplaysCount(), 1);
            press(m_Hub->battleLogButton());
            EXPECT_EQ(count("TournamentBattleLog"), 1);
            EXPECT_EQ(pool->m_Player->getUnseenReplaysCount(), 0) << "the log seen";
            // The pool ends: the results at the manager's next word.
            DialogManager::closeAll();
            HudManager::update();
            // closeAll took the hub down together with the log, so it is opened again while the
            // pool still runs.
            open(hubObject({{"mode", rt::Value(1)}}));
            // The manager now knows the pool as ended, but the hub keeps the old panel until the
            // change event reaches it. infoChanged delivers that event by hand, which separates
            // the two steps.
            serve({}, {}, {{kHubEventId, 6}});
            EXPECT_EQ(shownPanel(), "pool") << "until the manager tells";
            infoChanged();
            EXPECT_EQ(shownPanel(), "results");
            // The pool is looked up again because the second answer may have produced a new
            // object; the results must show the one the manager has now.
            EXPECT_EQ(m_Hub->resultsPanel()->pool(), MPTournamentManager::getPool(kHubPoolId));
        }
        m_Hub->close();
        HudManager::update();
    }
    // The log of no pool: nothing.
    serve({hubEvent(kHubEventId, 1)}, {});
    open(hubObject({{"mode", rt::Value(1)}}));
    // The log button is hidden for an event without a pool, so a press would not get through; the
    // handler is called directly to reach its check for a missing pool.
    rt::MouseEvent click("click");
    m_Hub->onLogClick(click);
    EXPECT_EQ(count("TournamentBattleLog"), 0);
}

// The close button gives the level its music back; closing from outside leaves it to the battle.
TEST_F(TournamentHubTest, TheCloseButtonBringsTheLevelMusicBackAndCloseCurrentDoesNot) {
    // The fake has to be in place before the hub closes, since it records the call that starts the
    // music.
    const auto& services = *fake();
    for (bool button : {true, false}) {
        SCOPED_TRACE(button ? "the button" : "closeCurrent");
        serve({hubEvent(kHubEventId, 1)}, {});
        open();
        // Set by hand so that there is something to clear; closing either way must leave
        // getChallengeMonsters empty.
        TournamentDialog::s_ChallengeMonsters = std::make_shared<TournamentDialog::MonsterList>();
        // Taken before closing, to show that closing clears the current dialog but not the
        // remembered event.
        const auto selected = TournamentDialog::s_LastSelectedTournament;
        ASSERT_TRUE(selected);
        // Marks where the calls of this round begin, so music started in an earlier round or while
        // opening is not counted.
        const size_t calls = services.m_Calls.size();
        if (button)
            press(m_Hub->closeButton());
        else
            TournamentDialog::closeCurrent();
        HudManager::update();
        EXPECT_TRUE(m_Hub->isClosed());
        const bool music = std::count(services.m_Calls.begin() + static_cast<std::ptrdiff_t>(calls), services.m_Calls.end(),
                                      "startLevelMusic") == 1;
        // The button must start the music exactly once. closeCurrent must not, because the battle
        // that follows has its own music to play.
        EXPECT_EQ(music, button);
        EXPECT_EQ(TournamentDialog::s_CurrentDialog, nullptr);
        EXPECT_EQ(TournamentDialog::s_LastSelectedTournament, selected) << "kept for the next hub";
        EXPECT_FALSE(TournamentDialog::getChallengeMonsters());
        // With no hub open this second call has nothing to close and must get through with a null
        // current dialog.
        TournamentDialog::closeCurrent();
    }
}

// The registration panel's views and texts by the event's rule and the player's registration.
TEST_F(TournamentHubTest, TheRegistrationPanelShowsTheEventsRulesAndTheRightView) {
    // A null text means that the element must be hidden, so one field carries both the expected
    // visibility and the expected content.
    struct Case {
        const char* name;
        int32_t restriction;
        int32_t status;
        bool registered;
        double startIn;
        View view;
        const char* title;
        const char* desc;
        const char* partySize;
        const char* icons;
        const char* time;
        bool cancel;
        bool registerButton;
    };
    const std::string twoOfThree = "-";
    // The countdown shows its two largest units and pads them: 3600 seconds give "01h 00m ", 60
    // give "01m " and 59 give "59s". The trailing space is part of the text. At 0 the preparing
    // message takes its place and the cancel button goes. The icon string has one letter for each
    // of the six icons.
    for (const Case& c : {
             Case{"open, no rule", 0, 1, false, 3600, View::Open, "tournament_rarity_common", "tournament_register_info",
                  "6", "ssssss", nullptr, false, true},
             Case{"open, flame only", kHubRestrictionId, 1, false, 3600, View::Open, "tournament_rarity_rare",
                  "tournament_deregister_info", "4", "dsdddd", nullptr, false, true},
             Case{"open, two of three", kHubTwoOfThreeId, 1, false, 3600, View::Open, "tournament_rarity_epic",
                  "tournament_register_info", "6", "hhhhhh", nullptr, false, true},
             Case{"registered, an hour", 0, 1, true, 3600, View::Registered, "tournament_rarity_common", nullptr,
                  nullptr, "hhhhhh", "01h 00m ", true, false},
             Case{"registered, a minute", 0, 1, true, 60, View::Registered, "tournament_rarity_common", nullptr, nullptr,
                  "hhhhhh", "01m ", true, false},
             Case{"registered, 59 seconds", 0, 1, true, 59, View::Registered, "tournament_rarity_common", nullptr,
                  nullptr, "hhhhhh", "59s", true, false},
             Case{"registered, the start reached", 0, 1, true, 0, View::Registered, "tournament_rarity_common", nullptr,
                  nullptr, "hhhhhh", "preparing_multiplayer_tournament", false, false},
             Case{"closing", 0, 5, true, -60, View::Closing, "tournament_rarity_common", "tournament_not_enough_players",
                  nullptr, "hhhhhh", nullptr, false, false}}) {
        SCOPED_TRACE(c.name);
        fresh();
        // A new id for each case, so nothing kept per event from an earlier case can show up here.
        const int32_t id = ++m_NextEventId;
        serve({hubEvent(id, c.status, c.startIn, c.restriction)},
              c.registered ? std::vector<int32_t>{id} : std::vector<int32_t>{});
        open(hubObject({{"mode", rt::Value(1)}}));
        ASSERT_EQ(shownPanel(), "register");
        // This local hides the fixture's shownPanel() for the rest of the loop body, so the check
        // by name has to come before it.
        const auto& shownPanel = panel();
        EXPECT_EQ(shownPanel.view(), c.view);
        EXPECT_EQ(text(shownPanel, "title"), LocalizationManager::msg(c.title));
        EXPECT_EQ(visible(shownPanel, "desc"), c.desc != nullptr);
        if (c.desc)
            EXPECT_EQ(text(shownPanel, "desc"), LocalizationManager::msg(c.desc));
        EXPECT_EQ(visible(shownPanel, "party_size_value"), c.partySize != nullptr);
        EXPECT_EQ(visible(shownPanel, "party_size_text"), c.partySize != nullptr);
        if (c.partySize)
            EXPECT_EQ(text(shownPanel, "party_size_value"), c.partySize);
        EXPECT_EQ(shownPanel.iconStates(), c.icons);
        EXPECT_EQ(visible(shownPanel, "timeRemaining"), c.time != nullptr);
        // An underscore marks a localization key, such as "preparing_multiplayer_tournament";
        // countdown texts contain none and are compared as written.
        if (c.time)
            EXPECT_EQ(text(shownPanel, "timeRemaining"),
                      std::string(c.time).find('_') != std::string::npos ? LocalizationManager::msg(c.time) : c.time);
        // The heading belongs to a running countdown. Once the start is reached the time field
        // shows a message instead, and the heading goes together with the cancel button.
        EXPECT_EQ(visible(shownPanel, "timeRemainingTitle"), c.time != nullptr && c.cancel);
        EXPECT_EQ(shown(shownPanel.cancelButton()), c.cancel);
        EXPECT_EQ(shown(shownPanel.registerButton()), c.registerButton);
        const bool rule = c.restriction == kHubTwoOfThreeId && !c.registered;
        EXPECT_EQ(visible(shownPanel, "twoOfThreeBeasts"), rule);
        EXPECT_EQ(visible(shownPanel, "twoOfThreeText"), rule);
        if (rule) {
            // The names are asked for again here and must equal the ones on the panel, so the
            // manager has to give the same three for the same event however often it is asked.
            const auto names = MPTournamentManager::getRandomNames(*MPTournamentManager::getEvent(id));
            // Stops the test before the three names are indexed.
            ASSERT_EQ(names.size(), 3u);
            EXPECT_EQ(text(shownPanel, "twoOfThreeBeasts"), names[0] + ", " + names[1] + ", " + names[2]);
        }
        m_Hub->close();
        HudManager::update();
    }
    // A second passing moves the countdown on; the start reached hides the cancel button.
    serve({hubEvent(kHubEventId, 1, 61)}, {kHubEventId});
    // The event starts 61 seconds from now. 61 and 60 seconds left both read "01m ", and 59
    // switches to "59s". The loop then lets the last 59 seconds pass, which brings the remaining
    // time to exactly 0.
    open(hubObject({{"mode", rt::Value(1)}}));
    EXPECT_EQ(text(panel(), "timeRemaining"), "01m ");
    secondPasses();
    EXPECT_EQ(text(panel(), "timeRemaining"), "01m ");
    secondPasses();
    EXPECT_EQ(text(panel(), "timeRemaining"), "59s");
    for (int second = 0; second < 59; ++second)
        secondPasses();
    EXPECT_EQ(text(panel(), "timeRemaining"), LocalizationManager::msg("preparing_multiplayer_tournament"));
    EXPECT_FALSE(shown(panel().cancelButton()));
}

// Registering: the party editor on the tournament party with six eligible
// pets, the rule's own error (or the general one) with fewer.
TEST_F(TournamentHubTest, RegisteringNeedsSixEligiblePetsAndOpensTheEditorOnTheTournamentParty) {
    struct Case {
        const char* name;
        int32_t restriction;
        int pets;
        const char* error;
    };
    // The cases run from fewer to more pets because pets are added between them and not removed.
    // The sixth pet is the boundary: with it the editor opens instead of the error.
    for (const Case& c : {Case{"five, no rule", 0, 5, "tournament_requirement_error"},
                          Case{"five, the rule's error", kHubRestrictionId, 5, "tournament_not_enough_players"},
                          Case{"six", 0, 6, nullptr}}) {
        SCOPED_TRACE(c.name);
        // Adds just the missing pets: 5 - 0 = 5, then 5 - 5 = 0, then 6 - 5 = 1. The size is cast
        // so that the subtraction stays signed.
        eligiblePets(c.pets - static_cast<int>(m_Pets.size()));
        fresh();
        serve({hubEvent(++m_NextEventId, 1, 3600, c.restriction)}, {});
        open(hubObject({{"mode", rt::Value(1)}}));
        press(panel().registerButton());
        // Editor and error exclude each other: with too few pets the editor must not be queued
        // behind the message.
        EXPECT_EQ(count("SpaceshipDialog"), c.error ? 0 : 1);
        if (c.error) {
            auto* error = top<game::hud::dialog::InfoDialog>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->infoText(), LocalizationManager::msg(c.error));
        } else {
            auto* editor = top<game::hud::dialog::SpaceshipDialog>();
            ASSERT_TRUE(editor);
            // The editor can work on several parties, so opening it is not enough; it must be on
            // the one used for tournaments.
            EXPECT_EQ(editor->whichParty(), game::Player::kPartyIdTournament);
        }
        DialogManager::closeAll();
        HudManager::update();
    }
    // Nothing registers before the editor's confirm.
    EXPECT_EQ(std::count_if(m_Sends.begin(), m_Sends.end(),
                            [](const std::string& line) { return line.starts_with("registerForTournamentEvent"); }),
              0);
}

// Cancelling: one question at a time; "No" sends nothing; "Yes" sends once
// and the hub shows the event open again once the manager has reloaded,
// unless the hub closed meanwhile.
TEST_F(TournamentHubTest, CancellingAsksOnceSendsOnceAndReselectsTheEventAfterTheReload) {
    // Status 1 with the event's id among the registrations gives the registered view, the one that
    // offers the cancel button.
    serve({hubEvent(kHubEventId, 1)}, {kHubEventId});
    open(hubObject({{"mode", rt::Value(1)}}));
    ASSERT_EQ(panel().view(), View::Registered);
    press(panel().cancelButton());
    // A copy of the static pointer. It keeps the first question alive after the second has taken
    // its place, so that isClosed can still be asked.
    const auto first = MPTournamentRegisterElements::s_CancelDialog;
    ASSERT_TRUE(first);
    // The question covers the panel; a second press that still arrives (a queued tap) replaces it.
    rt::MouseEvent again("click");
    panel().onCancelClick(again);
    HudManager::update();
    EXPECT_TRUE(first->isClosed()) << "the first question goes";
    // The replaced question must also have left the queue; two left there would let the player
    // answer twice.
    EXPECT_EQ(count("ConfirmationDialogSimple"), 1);
    auto* question = top<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->infoTitle(), LocalizationManager::msg("tournament_deregister_title"));
    press(question->declineButton());
    EXPECT_TRUE(m_Sends.empty()) << "no sends nothing";

    // The first round goes on with the hub opened above, still registered because "No" changed
    // nothing. It ends with the event unregistered, so the second round serves the registration
    // again and opens a new hub.
    for (bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "the hub closed before the reload" : "the hub open");
        if (closeFirst) {
            serve({hubEvent(kHubEventId, 1)}, {kHubEventId});
            open(hubObject({{"mode", rt::Value(1)}}));
        }
        // Cleared so that the comparison below covers this round's sends in full, including an
        // unwanted second one.
        m_Sends.clear();
        press(panel().cancelButton());
        question = top<game::hud::dialog::ConfirmationDialogSimple>();
        ASSERT_TRUE(question);
        press(question->acceptButton());
        EXPECT_EQ(m_Sends, (std::vector<std::string>{"tournamentCancelRegistration 9"}));
        if (closeFirst)
            m_Hub->close();
        // The server's answer: the manager reloads and calls back once it has all four answers.
        const auto selected = TournamentDialog::s_LastSelectedTournament;
        // loadInfo starts the reload. The answer about the player comes next, and serve supplies
        // the other three, so the callback can fire only at the end of serve. The empty
        // registration list there is what turns the event back into an open one.
        MPTournamentManager::loadInfo(hubReply({}));
        MPTournamentManager::onPlayerInfoComplete(hubReply({}));
        serve({hubEvent(kHubEventId, 1)}, {});
        if (closeFirst) {
            // The callback still arrives after the hub was closed; it must neither bring a hub
            // back nor touch the remembered selection.
            EXPECT_EQ(TournamentDialog::s_CurrentDialog, nullptr);
            EXPECT_EQ(TournamentDialog::s_LastSelectedTournament, selected) << "nothing re-selected";
        } else {
            // No change event is sent by hand here: the manager's own callback has to bring the
            // panel up to date.
            EXPECT_EQ(panel().view(), View::Open);
            EXPECT_TRUE(shown(panel().registerButton()));
        }
    }
}

} // namespace
} // namespace vex::test

#endif
