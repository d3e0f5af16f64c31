// The alliance-challenge planet card and the occupation pre-battle dialog
// over the bundled art: the player (42) of alliance 57 against alliance 58,
// its challenge pets and fuel chosen by each test.

#include "game/hud/challenge/ChallengeHudFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/ChallengePlanetBinding.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/challenge/ChallengePlanetInfoDialog.h"
#include "game/hud/challenge/OccPreBattleDialog.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/main/LoadingScreen.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "game/hud/chat/ShareReplayMessageDialog.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/session/StatsManager.h"
#include "rt/display/MovieClip.h"
#include "support/FakePlayerServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {
namespace {

using game::hud::ButtonElement;
using game::hud::HudManager;
using game::hud::dialog::ChallengePlanetInfoDialog;
using game::hud::dialog::OccPreBattleDialog;
using managers::AllianceManager;
using managers::DialogManager;
using managers::LocalizationManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// The player's pets as the challenge sees them: every test pet may join the
// challenge party.
class PlanetTestChallengePets final : public managers::AllianceChallengeServices {
public:
    // The fake always reports a player, and the id below matches the 42 that the capture records
    // in the tests use for that player.
    bool hasPlayer() override { return true; }
    int32_t localPlayerId() override { return 42; }
    // An index is a position in m_Pets, so the lists here and the m_DefendingPets filled by the
    // attack test name pets by the same numbers.
    std::vector<int32_t> petIndexes() override {
        std::vector<int32_t> indexes;
        for (size_t index = 0; index < m_Pets.size(); ++index)
            indexes.push_back(static_cast<int32_t>(index));
        return indexes;
    }
    // The answer keeps the length and order of the indexes asked for, and an index outside m_Pets
    // gives a null entry. With two pets, {1, 5} gives the second pet and a null.
    std::vector<PetPtr> partyablePets(const std::vector<int32_t>& indexes) override {
        std::vector<PetPtr> pets;
        for (const int32_t index : indexes)
            pets.push_back(index >= 0 && static_cast<size_t>(index) < m_Pets.size() ? m_Pets[static_cast<size_t>(index)]
                                                                                    : nullptr);
        return pets;
    }
    // Tests replace or extend this list directly. It is read again on each call, so a change
    // counts without installing the services anew.
    std::vector<PetPtr> m_Pets;
};

// The challenge screen's dialogs as asked for: "<kind> <planet id>".
class PlanetTestScreen final : public managers::ChallengeScreenServices {
public:
    int32_t gameMode() override { return 0; }
    // No dialog is built: the request is only noted and null is returned. Asking for the loadout
    // of planet 5 adds "loadout 5", and a null planet adds the word "none" in place of the id.
    managers::ManagedDialog* openDialog(Dialog dialog, const PlanetPtr& planet) override {
        // The dialog value is used as an index here, so the names must stand in the order of the
        // enumerators and cover each of them.
        const char* kinds[] = {"planet", "loadout", "occupation"};
        m_Opened.push_back(std::string(kinds[static_cast<int>(dialog)]) + " " +
                           (planet ? std::to_string(planet->getId()) : std::string("none")));
        return nullptr;
    }
    // Requests are kept in the order they came. The list grows over a whole test, so a test that
    // loops over cases clears it before each one.
    std::vector<std::string> m_Opened;
};

// Puts fake player, pet and screen services in place of those installed before and starts a
// challenge with a second alliance known to the game. The helpers then set up a planet, open its
// card, press its buttons as a player would and turn what is shown into plain strings that the
// tests compare.
class ChallengePlanetDialogsTest : public ChallengeHudTest {
protected:
    // SetUp registers this alliance with the manager, which lets a card name it as holder. The
    // table of looks uses 99 for a holder that was not registered.
    static constexpr int32_t kOtherAlliance = 58;
    // The one member of the other alliance. holdPlanet names this player as defender for whichever
    // alliance holds the planet, and nobody when it is neutral.
    static constexpr int32_t kHolder = 900500;

    void SetUp() override {
        // The base set-up runs first because everything below builds on it: m_Local is used
        // further down, and each install hands back the services it replaces so that TearDown can
        // restore them.
        ChallengeHudTest::SetUp();
        m_PlayerServices = std::make_shared<FakePlayerServices>();
        // The tests set between 0 and 3 fuel, so they stay below this limit.
        m_PlayerServices->m_ChallengeFuelMax = 5;
        // Slow enough that no fuel comes back during a test.
        m_PlayerServices->m_ChallengeFuelRegenPeriodMinutes = 600;
        m_PreviousPlayerServices = game::PlayerServices::install(m_PlayerServices);
        m_Pets = std::make_shared<PlanetTestChallengePets>();
        m_PreviousPets = managers::AllianceChallengeServices::install(m_Pets);
        managers::StatsManager::reset();
        managers::StatsManager::init();
        // Each event becomes one string, its name followed by its parameters as JSON, so a test
        // can search for a reason without knowing the parameter's key. The observer captures this
        // fixture, so it must be taken off before the fixture goes away.
        managers::StatsManager::setEventObserver(
            [this](std::string_view name, const rt::ObjectPtr& params) {
                m_Stats.push_back(std::string(name) + " " + formats::json::JSON::encode(rt::Value(params)));
            });
        m_TestScreen = std::make_shared<PlanetTestScreen>();
        // The services replaced here are kept for TearDown. The replacement happens before the
        // challenge starts and before any card is opened, so each request for a dialog lands in
        // m_TestScreen.
        m_FixtureScreen = managers::ChallengeScreenServices::install(m_TestScreen);
        // m_Participant is read here and nowhere later, so a derived fixture has to set it before
        // calling this SetUp.
        startChallenge(0, {}, m_Participant);
        auto member = challengeHudObject({{"player_id", rt::Value(kHolder)},
                                          {"name", rt::Value("Vega")},
                                          {"alliance_id", rt::Value(kOtherAlliance)},
                                          {"alliance_rank", rt::Value(0)},
                                          {"level", rt::Value(20)}});
        auto members = rt::Array::create();
        members->push(member);
        // Gives the manager the other alliance with its name and its single member, which the
        // cases with a visible holder depend on.
        AllianceManager::updateAllianceVO(challengeHudObject(
            {{"id", rt::Value(kOtherAlliance)}, {"name", rt::Value("Moon Foxes")}, {"members", rt::Value(members)}}));
        // Two pets, because the occupation dialog test puts one in each of two party slots. Tests
        // that need another number replace the list.
        m_Pets->m_Pets = {newPet(), newPet()};
        setFuel(3);
        m_Local->m_PlayerSaveData->setCurrency2(50);
        // Drops what the set-up itself sent, so that a count of requests in a test covers only
        // what the test caused.
        m_Sent.clear();
    }
    void TearDown() override {
        // The observer goes first, since it points at this fixture and the steps below could still
        // raise events.
        managers::StatsManager::setEventObserver(nullptr);
        managers::StatsManager::reset();
        // Dialogs are dropped and the HUD is updated while the fakes are still installed, so that
        // any clean-up they do finds the services they were opened with. The former services come
        // back only after that, and the base fixture is taken down last.
        DialogManager::reset();
        HudManager::update();
        managers::AllianceChallengeServices::install(m_PreviousPets);
        managers::ChallengeScreenServices::install(m_FixtureScreen);
        game::PlayerServices::install(m_PreviousPlayerServices);
        ChallengeHudTest::TearDown();
    }

    // Each pet is made with the same arguments and belongs to m_Local, so test pets differ only in
    // their index.
    PetPtr newPet() {
        auto pet = m_Local->newPetById(21, 1, rt::Value::null(), "", rt::Value::null());
        // EXPECT is used because the ASSERT macros work only in functions returning void. After a
        // failure the null pet still goes back to the caller.
        EXPECT_TRUE(pet);
        return pet;
    }
    // Sets the amount and the time it was saved at together, so that regeneration counts from now
    // and not from an older stamp.
    void setFuel(double fuel) {
        auto& saved = m_Local->m_PlayerSaveData->m_ChallengeSaveData;
        // A failure here leaves only setFuel; the test that called it goes on.
        ASSERT_TRUE(saved);
        saved->setChallengeFuel(fuel);
        saved->setChallengeFuelSts(static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    }
    // Looks the planet up in the running challenge's map and returns null, after reporting a
    // failure, when the map or the planet is not there.
    static std::shared_ptr<managers::ChallengePlanet> planet(int32_t id) {
        const auto map = AllianceManager::getChallengeMap();
        EXPECT_TRUE(map);
        auto found = map ? map->getPlanet(id) : nullptr;
        EXPECT_TRUE(found) << id;
        // The high cap lets the test pets attack. It is set on each call, so it also undoes a low
        // cap left by an earlier case; a test that wants a refusal must lower the cap after
        // calling this.
        if (found)
            found->setRarityCap(100);
        return found;
    }
    // Held by `alliance` (0: neutral) for `heldSeconds`, with the capture record given.
    static void holdPlanet(managers::ChallengePlanet& shown, int32_t alliance, double heldSeconds,
                           std::shared_ptr<managers::vo::BattleLogRecordVO> record = nullptr) {
        // The state is written directly, without the server's part in a capture. All four values
        // are replaced each time, so a call without a record also removes the record of an earlier
        // call.
        auto& state = *shown.m_PlanetState;
        state.m_DefendingAllianceId = alliance;
        state.m_DefendingPlayerId = alliance ? kHolder : 0;
        // The capture is dated back from the current server time: held for 120 seconds means
        // captured 120 seconds ago.
        state.m_CaptureTime = managers::TimeManager::getServerTime() - heldSeconds;
        state.m_BattleRecord = std::move(record);
    }
    static std::shared_ptr<managers::vo::BattleLogRecordVO> capture(int32_t attacker, int32_t defender) {
        auto record = std::make_shared<managers::vo::BattleLogRecordVO>();
        // The replay test looks for this id in the recorded call, which shows that the planet's
        // own record is the one replayed.
        record->m_Id = 7001;
        record->m_AttackerId = attacker;
        record->m_DefenderId = defender;
        return record;
    }
    std::shared_ptr<ChallengePlanetInfoDialog> openCard(const std::shared_ptr<managers::ChallengePlanet>& shown) {
        auto card = game::hud::HudCreationManager::challengePlanetInfoDialog(managers::ChallengePlanetValue::wrap(shown));
        // One HUD update runs before the card is returned, so tests read texts and button states
        // after the bindings have had their turn.
        HudManager::update();
        return card;
    }
    // "hidden", "disabled" or "enabled".
    static std::string state(const game::hud::HudElement* element) {
        const auto* button = dynamic_cast<const ButtonElement*>(element);
        if (!element || !element->getDisplay()->visible())
            return "hidden";
        return !button || button->m_ButtonEnabled ? "enabled" : "disabled";
    }
    static std::string stateOf(const ChallengePlanetInfoDialog& card, std::string_view name) {
        return state(card.getChildElementByName(name).get());
    }
    // The attack button is found by the class of its art, not by a name. "missing" keeps a card
    // without that art apart from one whose button is merely hidden.
    static std::string attackState(const ChallengePlanetInfoDialog& card) {
        for (const auto& child : card.children())
            if (child->getDisplay()->qualifiedClassName() == "ChallengeBattleButtonMC")
                return state(child.get());
        return "missing";
    }
    // Presses the first child button whose name or art class matches. When none does, the test
    // fails and the result is Hidden, so a caller asserting Pressed stops there as well.
    static ButtonElement::PlayerPress pressOn(const game::hud::HudElement& owner, std::string_view nameOrClass) {
        // The click lock is cleared first, so that a press soon after another one is not swallowed
        // by it.
        ButtonElement::resetClickLock();
        for (const auto& child : owner.children()) {
            auto button = std::dynamic_pointer_cast<ButtonElement>(child);
            if (button && (button->getDisplay()->name() == nameOrClass ||
                           button->getDisplay()->qualifiedClassName() == nameOrClass))
                return button->pressAsPlayer();
        }
        ADD_FAILURE() << "no button " << nameOrClass;
        return ButtonElement::PlayerPress::Hidden;
    }
    static std::string text(const game::hud::HudElement& owner, std::string_view name) {
        const auto found = std::dynamic_pointer_cast<game::hud::HudText>(owner.getChildElementByName(name));
        return found ? found->getText() : "<none>";
    }
    // Reads the label of the frame a named clip stands on, which is how the stars show whether
    // they are earned.
    static std::string frameOf(const game::hud::HudElement& owner, const std::string& name) {
        auto* art = owner.getDisplayAsContainer();
        auto* clip = art ? dynamic_cast<rt::MovieClip*>(art->getChildByName(name).get()) : nullptr;
        return clip ? clip->currentFrameLabel() : "<none>";
    }
    // Returns the first queued dialog of the type, or null. The cast also accepts types derived
    // from T, so asking for a base type can find a more special dialog.
    template <typename T> static std::shared_ptr<T> queued() {
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    static std::string infoShown() {
        const auto info = queued<game::hud::dialog::InfoDialog>();
        return info ? info->infoTitle() + " / " + info->infoText() : "<none>";
    }
    static std::string msg(std::string_view key) { return LocalizationManager::msg(key); }

    std::shared_ptr<FakePlayerServices> m_PlayerServices;
    std::shared_ptr<game::PlayerServices> m_PreviousPlayerServices;
    std::shared_ptr<PlanetTestChallengePets> m_Pets;
    std::shared_ptr<managers::AllianceChallengeServices> m_PreviousPets;
    // Filled by the observer set in SetUp. The star gem test empties it before each case so that a
    // purchase booked earlier does not count again.
    std::vector<std::string> m_Stats;
    std::shared_ptr<PlanetTestScreen> m_TestScreen;
    std::shared_ptr<managers::ChallengeScreenServices> m_FixtureScreen;
    // Must have its value before SetUp runs, because the challenge is started there.
    bool m_Participant = true;
};

// The same world for a player of the alliance who takes no part in the challenge.
class ChallengePlanetOutsiderTest : public ChallengePlanetDialogsTest {
protected:
    void SetUp() override {
        // Has to come before the base call, which reads the flag when it starts the challenge.
        m_Participant = false;
        ChallengePlanetDialogsTest::SetUp();
    }
};

// ---- the card's look ------------------------------------------------------------------------------

TEST_F(ChallengePlanetDialogsTest, WhatTheCardShowsFollowsTheHolderAndTheCaptureRecord) {
    // The expected columns hold the words that state() returns. An attacker of 0 still makes a
    // record, so it is a different case from -1.
    struct Case {
        const char* label;
        int32_t alliance;
        int32_t attacker; // -1: no record
        int32_t defender;
        const char* holder; // holder texts and timer
        const char* attack;
        const char* replay;
        const char* share;
        const char* profile;
    };
    // In these rows the share button shows only when the record names player 42 on one side and
    // has a defender: 42 against 900009 shows it, and so does 0 against 42, but 42 against 0 and
    // 900001 against 900002 do not. Replay needs only a record, and the attack is disabled only
    // for the player's own alliance.
    const Case cases[] = {
        {"nobody, no record", 0, -1, 0, "hidden", "enabled", "hidden", "hidden", "disabled"},
        {"holder not cached", 99, 900001, 42, "hidden", "enabled", "enabled", "enabled", "hidden"},
        {"another alliance, player attacked", kOtherAlliance, 42, 900009, "enabled", "enabled", "enabled", "enabled",
         "enabled"},
        {"another alliance, taken from neutrals", kOtherAlliance, 42, 0, "enabled", "enabled", "enabled", "hidden",
         "enabled"},
        {"another alliance, not involved", kOtherAlliance, 900001, 900002, "enabled", "enabled", "enabled", "hidden",
         "enabled"},
        {"own alliance, no record", kAlliance, -1, 0, "enabled", "disabled", "hidden", "hidden", "disabled"},
        {"own alliance, record without attacker", kAlliance, 0, 42, "enabled", "disabled", "enabled", "enabled",
         "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the dialogs of the case before would still be queued.
        DialogManager::reset();
        const auto shown = planet(3);
        ASSERT_TRUE(shown);
        holdPlanet(*shown, c.alliance, 120, c.attacker < 0 ? nullptr : capture(c.attacker, c.defender));
        const auto card = openCard(shown);
        ASSERT_TRUE(card);
        // The four holder parts are texts, so only shown or hidden matters here; whatever is not
        // hidden is counted as "enabled".
        for (const char* part : {"timeOwnedLabel", "challengePlanet$getTimeOwnedString", "earnsLabel",
                                 "challengePlanet$getPointsForOwningString"})
            EXPECT_EQ(stateOf(*card, part) == "hidden" ? "hidden" : "enabled", std::string(c.holder)) << part;
        EXPECT_EQ(attackState(*card), c.attack);
        EXPECT_EQ(stateOf(*card, "replayButton"), c.replay);
        EXPECT_EQ(stateOf(*card, "shareButton"), c.share);
        // The holder's badge is hidden with the holder texts; its button state is kept all the same.
        const auto defender = std::dynamic_pointer_cast<ButtonElement>(card->getChildElementByName("defendingAlliance"));
        ASSERT_TRUE(defender);
        if (std::string(c.holder) == "hidden")
            EXPECT_FALSE(defender->getDisplay()->visible());
        // "hidden" in the profile column means that the button state is not checked at all, as for
        // the alliance that is not cached.
        if (std::string(c.profile) != "hidden")
            EXPECT_EQ(defender->m_ButtonEnabled ? "enabled" : "disabled", std::string(c.profile));
        // A card opened for a single planet offers no arrows to a neighbour.
        EXPECT_FALSE(card->getChildElementByName("leftArrow")->getDisplay()->visible());
        EXPECT_FALSE(card->getChildElementByName("rightArrow")->getDisplay()->visible());
        card->close();
    }
}

TEST_F(ChallengePlanetDialogsTest, StarsAndTheTimeHeldAreDrawnAndTheTimeTicksEachSecond) {
    // Stars fill from the left: with 1 star the first clip stands on "star" and the other two on
    // "none".
    for (const int32_t stars : {0, 1, 3}) {
        DialogManager::reset();
        const auto shown = planet(4);
        shown->setStars(stars);
        holdPlanet(*shown, kOtherAlliance, 60);
        const auto card = openCard(shown);
        for (int32_t star = 1; star <= 3; ++star)
            EXPECT_EQ(frameOf(*card, "star" + std::to_string(star)), star <= stars ? "star" : "none")
                << stars << " stars, star " << star;
        card->close();
    }
    DialogManager::reset();
    const auto shown = planet(4);
    holdPlanet(*shown, kOtherAlliance, 60);
    const auto card = openCard(shown);
    EXPECT_EQ(text(*card, "challengePlanet$getTimeOwnedString"), "01m 00s") << "a minute still shows its seconds";
    // Time moves only by hand here. The server time goes up by one second and the second timer's
    // event is then sent, because the card refreshes its text on that event.
    managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + 1);
    rt::Event tick(rt::Event::kTimer);
    managers::TimeManager::secondTimer()->dispatchEvent(tick);
    HudManager::update();
    EXPECT_EQ(text(*card, "challengePlanet$getTimeOwnedString"), "01m ");
    // The same function without a card: 60 seconds gives "01m 00s", while 61 drops the seconds and
    // keeps the blank after the minutes.
    EXPECT_EQ(game::hud::ChallengePlanetBinding::timeOwnedString(61), "01m ");
    card->close();
    // Closed, the card no longer listens.
    managers::TimeManager::secondTimer()->dispatchEvent(tick);
}

// ---- the attack ----------------------------------------------------------------------------------

TEST_F(ChallengePlanetDialogsTest, TheAttackChecksRunInOrderAndTheFirstThatAppliesDecides) {
    using Check = ChallengePlanetInfoDialog::AttackCheck;
    using Facts = ChallengePlanetInfoDialog::AttackFacts;
    // decideAttack takes plain facts and needs no card or player, so the order of the checks can
    // be tested apart from where the facts come from.
    struct Case {
        const char* label;
        Facts facts;
        Check decided;
    };
    // Everything passing: no cooldown, room, a free beast, the fuel, a beast the planet allows.
    const Facts passing{0, 3, 2, 1, 1, 1};
    // Changes a copy of the passing facts, so each case differs from success only in the fields it
    // names.
    const auto with = [&passing](auto change) {
        Facts facts = passing;
        change(facts);
        return facts;
    };
    // Cases with two failing facts prove the order. With room and beasts both 0 the answer is
    // NoRoom, so room is looked at before beasts; with fuel and planetBeasts both 0 it is NoFuel.
    const Case cases[] = {
        {"cooldown and no fuel", with([](Facts& f) { f.cooldown = 30, f.fuel = 0; }), Check::Cooldown},
        {"no room and no beast", with([](Facts& f) { f.room = 0, f.beasts = 0; }), Check::NoRoom},
        {"no usable beast and no fuel", with([](Facts& f) { f.beasts = 0, f.fuel = 0; }), Check::NoBeasts},
        {"no fuel and no beast for the planet", with([](Facts& f) { f.fuel = 0, f.planetBeasts = 0; }),
         Check::NoFuel},
        {"no beast for the planet", with([](Facts& f) { f.planetBeasts = 0; }), Check::NoBeastsForPlanet},
        {"everything passes", passing, Check::Passed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChallengePlanetInfoDialog::decideAttack(c.facts), c.decided) << c.label;
}

TEST_F(ChallengePlanetDialogsTest, AnAttackPressShowsTheRefusalTheChecksNameOrOpensTheTeamEditor) {
    const int32_t teamSize = AllianceManager::getChallengePlayerTeamSize();
    // The full-room case adds this many defending pets. With a size of 0 it would add none, and
    // its expected text would prove little.
    ASSERT_GT(teamSize, 0);
    // The last field is either one of the markers "star gems" and "loadout", which choose a branch
    // below, or the exact title and text of the refusal.
    struct Case {
        const char* label;
        bool roomFull;
        bool noBeasts;
        double fuel;
        bool planetRefusesBeasts;
        std::string shown;
    };
    // The first two cases have no fuel either and still expect their own refusal, and the one
    // without fuel also has a planet that refuses the pet. So the order of the checks is seen
    // through a real press as well.
    const Case cases[] = {
        {"no room", true, false, 0, false,
         msg("challenge_planet_cooldown_title") + " / " +
             LocalizationManager::msg("challenge_planet_maxnumpets_full",
                                      rt::Value(rt::Array::create({rt::Value(teamSize), rt::Value(teamSize)})))},
        {"no usable beast", false, true, 0, false,
         msg("challenge_planet_cooldown_title") + " / " + msg("challenge_no_beasts")},
        {"no fuel", false, false, 0, true, "star gems"},
        {"no beast for this planet", false, false, 1, true,
         msg("challenge_planet_no_valid_pets") + " / " + msg("challenge_no_valid_beasts")},
        {"everything passes", false, false, 1, false, "loadout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DialogManager::reset();
        m_TestScreen->m_Opened.clear();
        const auto shown = planet(5);
        // This must follow planet(), which has just set the cap to 100.
        if (c.planetRefusesBeasts)
            shown->setRarityCap(-1);
        const auto playerState = AllianceManager::getChallengePlayerState();
        ASSERT_TRUE(playerState);
        // The defending pets and the pet list are cleared, so that a room filled by one case does
        // not refuse the next.
        playerState->m_DefendingPets.clear();
        m_Pets->m_Pets.clear();
        if (!c.noBeasts)
            m_Pets->m_Pets = {newPet()};
        if (c.roomFull) {
            // Each added pet is noted as defending by its position. With a team size of 3 the list
            // holds four pets and positions 1 to 3 defend, so the first pet stays free and only
            // the missing room can cause the refusal.
            for (int32_t index = 0; index < teamSize; ++index) {
                m_Pets->m_Pets.push_back(newPet());
                playerState->m_DefendingPets.push_back(static_cast<int32_t>(m_Pets->m_Pets.size()) - 1);
            }
        }
        setFuel(c.fuel);
        const auto card = openCard(shown);
        ASSERT_EQ(pressOn(*card, "ChallengeBattleButtonMC"), ButtonElement::PlayerPress::Pressed);
        const auto question = queued<game::hud::dialog::ConfirmationDialogUseStarGems>();
        // A lack of fuel is the one refusal that asks a question, offering a single charge at its
        // star gem price. The others show an info dialog.
        if (c.shown == "star gems") {
            ASSERT_TRUE(question);
            EXPECT_EQ(question->starGemValue(), AllianceManager::getChallengeAttackChargeCost(1));
            EXPECT_EQ(question->infoText(), msg("challenge_insufficient_fuel"));
        } else if (c.shown == "loadout") {
            // On success the card closes itself after asking for the team editor.
            EXPECT_EQ(m_TestScreen->m_Opened, std::vector<std::string>{"loadout 5"});
            EXPECT_TRUE(card->isClosed());
        } else {
            EXPECT_EQ(infoShown(), c.shown);
            EXPECT_FALSE(question);
            EXPECT_TRUE(m_TestScreen->m_Opened.empty());
            EXPECT_FALSE(card->isClosed()) << "a refusal leaves the card open behind it";
        }
    }
}

TEST_F(ChallengePlanetOutsiderTest, ANonParticipantHasNoRoomAndTheRefusalCountsZero) {
    // Makes sure the fixture really started without the player; otherwise the zeros below would
    // come from something else.
    ASSERT_FALSE(AllianceManager::getChallengePlayerState());
    // Without a part in the challenge the player has no map: a planet as a chat link names it.
    auto state = std::make_shared<managers::vo::ChallengePlanetStateVO>();
    state->m_Id = 2;
    // The planet has nothing but its state, so the press also shows that the refusal works without
    // the two other parts.
    const auto card = openCard(std::make_shared<managers::ChallengePlanet>(state, nullptr, nullptr));
    ASSERT_EQ(pressOn(*card, "ChallengeBattleButtonMC"), ButtonElement::PlayerPress::Pressed);
    // Both numbers are 0 because there is no player state to count defenders or a team size from.
    EXPECT_EQ(infoShown(),
              msg("challenge_planet_cooldown_title") + " / " +
                  LocalizationManager::msg("challenge_planet_maxnumpets_full",
                                           rt::Value(rt::Array::create({rt::Value(0), rt::Value(0)}))));
}

TEST_F(ChallengePlanetDialogsTest, FuelBoughtWithStarGemsIsPaidOnceAddedAndTheChecksRunAgain) {
    const int32_t price = AllianceManager::getChallengeAttackChargeCost(1);
    // The shortage case holds one star gem less than the price, so a price of 0 would make its
    // balance negative.
    ASSERT_GT(price, 0);
    struct Case {
        const char* label;
        int32_t answer;
        // The balance before the answer. The 50 used twice must cover the price, since the
        // shortage dialog is expected exactly when the balance is below it.
        int32_t gems;
        bool paid;
    };
    for (const Case& c : {Case{"bought", game::hud::dialog::ConfirmationDialog::kReturnTypeStarGems, 50, true},
                          Case{"too few star gems", game::hud::dialog::ConfirmationDialog::kReturnTypeStarGems,
                               price - 1, false},
                          Case{"declined", game::hud::dialog::ConfirmationDialog::kReturnTypeFalse, 50, false}}) {
        SCOPED_TRACE(c.label);
        DialogManager::reset();
        m_Stats.clear();
        setFuel(0);
        m_Local->m_PlayerSaveData->setCurrency2(c.gems);
        m_TestScreen->m_Opened.clear();
        const auto shown = planet(1);
        const auto card = openCard(shown);
        ASSERT_EQ(pressOn(*card, "ChallengeBattleButtonMC"), ButtonElement::PlayerPress::Pressed);
        ASSERT_TRUE(queued<game::hud::dialog::ConfirmationDialogUseStarGems>());
        // The answer goes straight to the card's handler, so each outcome is tested without
        // working the question's own buttons.
        card->buyFuelComplete(c.answer);
        // One charge is added to an empty store, and the price leaves the balance only when it
        // was. A refused or unaffordable purchase changes neither.
        EXPECT_EQ(m_Local->getChallengeFuelInt(), c.paid ? 1 : 0);
        EXPECT_EQ(m_Local->m_PlayerSaveData->getCurrency2(), c.paid ? c.gems - price : c.gems);
        // The card repeats its checks after the purchase. The bought fuel now passes them, so the
        // editor opens without a second press.
        EXPECT_EQ(m_TestScreen->m_Opened, c.paid ? std::vector<std::string>{"loadout 1"} : std::vector<std::string>{});
        EXPECT_EQ(card->isClosed(), c.paid);
        const auto shortage = queued<game::hud::dialog::InsufficientFundsStargemsDialog>();
        EXPECT_EQ(shortage != nullptr, c.gems < price);
        if (shortage)
            EXPECT_EQ(shortage->infoText(), msg("infodialog_20_info"));
        // Other events may be recorded too, so all of them are searched for the purchase reason.
        bool booked = false;
        for (const auto& stat : m_Stats)
            booked = booked || stat.find(std::string(ChallengePlanetInfoDialog::kFuelPurchaseReason)) != std::string::npos;
        EXPECT_EQ(booked, c.paid) << ::testing::PrintToString(m_Stats);
        // A second answer of the same question pays nothing more.
        card->buyFuelComplete(c.answer);
        // The handler is called twice with the same answer, and the balance must be what it was
        // after the first call.
        EXPECT_EQ(m_Local->m_PlayerSaveData->getCurrency2(), c.paid ? c.gems - price : c.gems);
    }
}

// ---- replay, share and the holder's profile -------------------------------------------------------

TEST_F(ChallengePlanetDialogsTest, TheReplayRunsBehindTheCurtainEndsOnTheMapAndClosesTheCardOnce) {
    const auto shown = planet(2);
    holdPlanet(*shown, kOtherAlliance, 300, capture(900001, 42));
    const auto card = openCard(shown);
    // A close event that bubbles counts 1 and one that does not counts 100. The expected 1
    // therefore means exactly one event, and a bubbling one: two would give 2.
    int closes = 0;
    const auto id = card->getDisplay()->addEventListener(
        std::string(game::hud::dialog::Dialog::kEventTypeChildClose),
        [&closes](rt::Event& event) { closes += event.bubbles() ? 1 : 100; });
    ASSERT_EQ(pressOn(*card, "replayButton"), ButtonElement::PlayerPress::Pressed);
    // Picks the replay starts out of all recorded service calls, so other calls do not disturb the
    // comparison.
    auto replays = [this] {
        std::vector<std::string> calls;
        for (const auto& call : services().m_Calls)
            if (call.starts_with("startBattleReplayFromLog"))
                calls.push_back(call);
        return calls;
    };
    EXPECT_TRUE(replays().empty()) << "the replay waits for the curtain";
    // Runs frames only until the replay starts. The limit of 60 turns a replay that never comes
    // into a failure and not an endless loop.
    for (int frame = 0; frame < 60 && replays().empty(); ++frame)
        runtime().runFrame();
    EXPECT_EQ(replays(), std::vector<std::string>{"startBattleReplayFromLog 7001 done"});
    EXPECT_EQ(closes, 1);
    // The listener refers to a local counter, so it is removed once the count has been checked.
    card->getDisplay()->removeEventListener(id);
    EXPECT_TRUE(card->isClosed());
    // The replay's end shows the challenge map again: the challenge is asked for first.
    ASSERT_TRUE(services().m_ReplayDone);
    // Cleared just before the replay's end is reported, so the single request counted below can
    // only come from that.
    m_Sent.clear();
    services().m_ReplayDone();
    EXPECT_EQ(sentCount("getChallengeInfo"), 1) << ::testing::PrintToString(m_Sent);

    // Without a record the button does nothing.
    DialogManager::reset();
    services().m_Calls.clear();
    // Called without a record, this takes away the one set above.
    holdPlanet(*shown, kOtherAlliance, 300);
    const auto bare = openCard(shown);
    // Called directly, because the button is hidden when there is no record.
    bare->showreplay();
    // All 60 frames are run, the same limit as above, since a replay that does not start can only
    // be shown by waiting.
    for (int frame = 0; frame < 60; ++frame)
        runtime().runFrame();
    EXPECT_TRUE(replays().empty());
    EXPECT_FALSE(bare->isClosed());
}

TEST_F(ChallengePlanetDialogsTest, AShareDisablesTheButtonAtOnceAndHidesItForTheCardsLife) {
    // 0 stands for a share that was not sent and 1 for one that was; only the second may change
    // the button.
    for (const int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        DialogManager::reset();
        const auto shown = planet(3);
        // The player is the attacker and there is a defender, which is what makes the share button
        // visible at first.
        holdPlanet(*shown, kOtherAlliance, 300, capture(42, 900001));
        const auto card = openCard(shown);
        ASSERT_EQ(stateOf(*card, "shareButton"), "enabled");
        ASSERT_EQ(pressOn(*card, "shareButton"), ButtonElement::PlayerPress::Pressed);
        EXPECT_TRUE(DialogManager::getDialogByType<game::hud::dialog::ShareReplayMessageDialog>());
        card->onShareReplay(answer);
        // The answer alone disables the button. It is hidden only by the next updateDisplay, so
        // the two states are checked one after the other.
        EXPECT_EQ(stateOf(*card, "shareButton"), answer == 1 ? "disabled" : "enabled");
        card->updateDisplay();
        HudManager::update();
        EXPECT_EQ(stateOf(*card, "shareButton"), answer == 1 ? "hidden" : "enabled");
        EXPECT_EQ(card->shared(), answer == 1);
    }
}

TEST_F(ChallengePlanetDialogsTest, TheHoldersProfileLooksTheAttackerUpOnlyWhenItsInfoIsNotHeld) {
    const auto shown = planet(4);
    // The record is shared with the planet's state. Filling in its attacker info further down
    // therefore reaches the open card without opening it again.
    const auto record = capture(kHolder, 42);
    holdPlanet(*shown, kOtherAlliance, 300, record);
    auto card = openCard(shown);
    // Lookups may already be waiting, so the test compares with this number and not with zero.
    const size_t waiting = managers::PlayerInfoManager::queuedCount();
    ASSERT_EQ(pressOn(*card, "defendingAlliance"), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(managers::PlayerInfoManager::queuedCount(), waiting + 1) << "one lookup of the attacker";
    EXPECT_TRUE(game::hud::HudCreationManager::loadingScreen()) << "the wait is shown";
    EXPECT_FALSE(queued<game::hud::dialog::PlayerInfoDialog>());

    // With the info held (kept from that lookup), no second lookup: the card opens at once.
    game::hud::HudCreationManager::dismissLoadingScreen();
    auto info = std::make_shared<managers::PlayerInfoVO>(kHolder);
    record->m_AttackerPlayerInfo = info;
    ASSERT_EQ(pressOn(*card, "defendingAlliance"), ButtonElement::PlayerPress::Pressed);
    EXPECT_EQ(managers::PlayerInfoManager::queuedCount(), waiting + 1) << "no second lookup";
    EXPECT_FALSE(game::hud::HudCreationManager::loadingScreen()) << "shown, then dismissed";
    const auto profile = queued<game::hud::dialog::PlayerInfoDialog>();
    ASSERT_TRUE(profile);
    // The profile must show the very object held by the record. That object stays with the record,
    // so the dialog must not clean the player up when it closes.
    EXPECT_EQ(game::hud::PlayerInfoBinding::player(profile->playerInfo()), info);
    EXPECT_FALSE(profile->cleansUpPlayer());
}

// ---- the occupation pre-battle dialog ------------------------------------------------------------

TEST_F(ChallengePlanetDialogsTest, TheOccupationDialogStartsOnlyWithTheFuelTheAttackCosts) {
    // The two values lie on either side of the cost of 1. 0.99 must be refused, so the fuel may
    // not be rounded up.
    for (const double fuel : {1.0, 0.99}) {
        SCOPED_TRACE(fuel);
        DialogManager::reset();
        m_Sent.clear();
        const auto shown = planet(5);
        setFuel(fuel);
        const auto dialog = game::hud::HudCreationManager::occPreBattleDialog(managers::ChallengePlanetValue::wrap(shown));
        HudManager::update();
        ASSERT_EQ(pressOn(*dialog, "battleButton"), ButtonElement::PlayerPress::Pressed);
        // Requests are collected before they are sent, so the flush is needed before counting
        // them.
        managers::TransactionManager::flush();
        const bool started = fuel >= 1;
        EXPECT_EQ(sentCount("startChallengeBattle"), started ? 1 : 0) << ::testing::PrintToString(m_Sent);
        // Like the card, the dialog stays open behind a refusal and closes only when the battle is
        // started.
        EXPECT_EQ(dialog->isClosed(), started);
        EXPECT_EQ(infoShown(), started ? "<none>"
                                       : msg("challenge_occupation_title") + " / " + msg("challenge_insufficient_fuel"));
    }
}

TEST_F(ChallengePlanetDialogsTest, TheOccupationDialogBindsFilledSlotsTogglesTheStyleAndClosesBackToTheEditor) {
    // Party 1: a pet in slots 0 and 2 only.
    m_Local->setPartySlot(0, m_Pets->m_Pets[0]->getIndex(), game::Player::kPartyIdAllianceChallenge);
    // A slot takes the pet's own index, not its position in the test's list.
    m_Local->setPartySlot(2, m_Pets->m_Pets[1]->getIndex(), game::Player::kPartyIdAllianceChallenge);
    const auto shown = planet(0);
    const auto dialog = game::hud::HudCreationManager::occPreBattleDialog(managers::ChallengePlanetValue::wrap(shown));
    HudManager::update();
    for (int32_t slot = 0; slot < 6; ++slot) {
        // Bindings are found by a name made from the dialog and the slot. An empty slot must have
        // no value at all, so slots 1, 3, 4 and 5 are expected to be nullish.
        const rt::Value bound = game::hud::HudVariableManager::getHashValue(dialog->getHudElementName("pet", "party" + std::to_string(slot)));
        EXPECT_EQ(!bound.isNullish(), slot == 0 || slot == 2) << slot;
    }
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(dialog->enemyMonsters().empty());
    // The enemy side follows the same rule: a null entry has no binding and a real one has.
    for (size_t enemy = 0; enemy < dialog->enemyMonsters().size(); ++enemy)
        EXPECT_EQ(dialog->enemyMonsters()[enemy] == nullptr, game::hud::HudVariableManager::getHashValue(dialog->getHudElementName("pet", "enemy" + std::to_string(enemy))).isNullish())
            << enemy;
    ASSERT_TRUE(dialog->attackers() && dialog->defenders());
    EXPECT_EQ(dialog->attackers()->side(), game::hud::PartySetupCollection::kSideAttacker);
    EXPECT_EQ(dialog->defenders()->side(), game::hud::PartySetupCollection::kSideDefender);

    // Only a difference from the starting style is checked, so the test does not depend on which
    // style the player begins with.
    const int32_t style = m_Local->getBattleStyle();
    ASSERT_EQ(pressOn(*dialog, "autoButton"), ButtonElement::PlayerPress::Pressed);
    EXPECT_NE(m_Local->getBattleStyle(), style) << "toggled once";

    // Cancelling closes the dialog, and the close itself asks for the team editor of the same
    // planet.
    ASSERT_EQ(pressOn(*dialog, "cancelButton"), ButtonElement::PlayerPress::Pressed);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(m_TestScreen->m_Opened, std::vector<std::string>{"loadout 0"})
        << "the close goes back to the editor, never to the map";
    // The dialog object is still held here, so its names can be asked for after the close. A value
    // left under such a name would outlive the dialog.
    EXPECT_TRUE(game::hud::HudVariableManager::getHashValue(dialog->getHudElementName("pet", "party0")).isNullish())
        << "clean-up removes what it bound";
}

} // namespace
} // namespace vex::test
