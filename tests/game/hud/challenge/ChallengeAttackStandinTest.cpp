// An alliance-challenge attack against the stand-in server on loopback, with
// the game's own bindings: two alliances of eight matched by the operator,
// the player's client refreshes its challenge, opens a neutral planet's card
// the way the map does, presses attack, seats a pet in the challenge party's
// editor, confirms and starts from the occupation dialog; the server accepts
// the start and the battle begins on that planet. With no fuel left the card
// buys the attack for star gems first, and the server, which counts the fuel
// the client saved, accepts that start too. The holder's profile comes from
// the server's reply once, and is kept for a second open.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/GameServicesScope.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Macro.h"
#include "engine/display/NativeDisplay.h"
#include "game/battle/Battle.h"
#include "game/battle/PlayerBattle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/challenge/ChallengeNoticeDialogs.h"
#include "game/hud/challenge/ChallengePlanetInfoDialog.h"
#include "game/hud/challenge/OccPreBattleDialog.h"
#include "game/hud/common/HudDragable.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/session/Game.h"
#include "game/session/GameInstall.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/vo/ChallengePlanetStateVO.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"
#include "standin/AdminCommand.h"
#include "standin/ChallengeServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::Game;
using game::hud::ButtonElement;
using game::hud::dialog::ChallengePlanetInfoDialog;
using game::hud::dialog::OccPreBattleDialog;
using game::hud::dialog::SpaceshipDialog;
using managers::AllianceManager;
using managers::DialogManager;

// Passed to the match command, so that the draw does not vary from run to run.
constexpr int64_t kAttackStandinSeed = 12345;
// Stored members besides each founder: alliances of eight.
constexpr int32_t kAttackStandinMembers = 7;

// Fixture that plays the client side of a challenge against a real server process or thread on
// loopback. SetUp builds a stage with its layers and then matchAlliances() brings the world to the
// point where m_Planet can be attacked. The tests press real buttons through press(), read the
// open dialogs from the dialog queue and let client and server talk with exchangeUntil(). What the
// server did is read from its log and its database, and not taken from the client's state.
class ChallengeAttackStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        // Lookups an earlier test left queued would never be answered by this server.
        AllianceManager::reset();
        managers::PlayerInfoManager::reset();
        // Created before the base fixture's SetUp and released after its TearDown, so that it
        // encloses everything the base does with the services.
        m_Scope = std::make_unique<vex::test::GameServicesScope>();
        PlayerRestartFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp has to
        // be noticed here.
        if (HasFatalFailure())
            return;
        // This process's content is the one the server draws its maps from.
        standin::shareChallengeContentWithClient();
        // The config is shared by the whole process; a choice set by an earlier test must not
        // reach the battle of this one.
        rt::Config::instance().unset("battleEndChoice");
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        m_Stage = rt::NativeStage::create(1024, 768);
        // A plain pointer to a stage that m_Stage owns, which is why TearDown clears it before
        // letting the stage go.
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "tutorial", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        // The layers have to hang on the stage, because a press looks for its target from the
        // stage down.
        m_Stage->addChild(m_Display);
        DialogManager::reset();
        ASSERT_NO_FATAL_FAILURE(matchAlliances());
    }
    // Also runs when SetUp stopped halfway, so m_Game may be null. A battle is ended before its
    // game is dropped, and the dialogs and HUD are reset while the display and stage still exist.
    void TearDown() override {
        if (m_Game) {
            m_Game->cleanupEndBattle();
            m_Game.reset();
        }
        Game::reset();
        AllianceManager::reset();
        managers::PlayerInfoManager::reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudCreationManager::reset();
        m_Player.reset();
        standin::dropChallengeContent();
        engine::NativeDisplay::reset();
        m_Display.reset();
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
        m_Scope.reset();
    }

    // Used for both clients of this process, the rival's and the player's; the stage, its scale
    // and the HUD variables are set up anew for each.
    game::Player::PlayerPtr start() {
        auto player = startClient();
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        game::hud::HudVariableManager::init();
        return player;
    }
    // One transaction of the signed-in player, answered.
    rt::Value ask(std::string_view service, std::vector<rt::Value> params) {
        // The callback writes to these two locals by reference, which works because the function
        // waits for the answer before it returns.
        rt::Value result;
        bool answered = false;
        managers::TransactionManager::queueList(
            service,
            [&result, &answered](const rt::ArrayPtr& entry) {
                // The answer's value sits at index 1; a missing or shorter entry becomes null, so
                // callers can read from the result either way.
                result = entry && entry->length() > 1 ? entry->at(1) : rt::Value::null();
                answered = true;
            },
            std::move(params));
        EXPECT_TRUE(exchangeUntil([&answered] { return answered; })) << allLog();
        return result;
    }
    int64_t foundAlliance(const std::string& name) {
        const rt::Value founded = ask("startAlliance", {rt::Value(name), rt::Value("den"), rt::Value(3), rt::Value(1),
                                                        rt::Value(0), rt::Value(0), rt::Value(0)});
        // Not fatal, since the function returns a value; matchAlliances() asserts later that both
        // ids are above zero.
        EXPECT_TRUE(founded.get("success").toBoolean()) << allLog();
        return founded.get("alliance_id").toInt32();
    }
    void admin(std::vector<std::string> arguments) {
        std::ostringstream out;
        std::ostringstream errors;
        // The command's name stays first and the database option goes right after it:
        // "challenge-match", "--event" becomes "challenge-match", "--db=...", "--event". The list
        // must therefore hold at least the name.
        arguments.insert(arguments.begin() + 1, "--db=" + serverFolder.file("standin.db").string());
        ASSERT_EQ(standin::runAdminCommand(arguments, out, errors,
                                           static_cast<int64_t>(managers::TimeManager::getServerTime())),
                  0)
            << errors.str();
    }

    // The rival founds its alliance on one device, the player on another;
    // both are filled with stored members and matched.
    void matchAlliances() {
        // The rival comes first and only founds an alliance; its ids are kept, because its client
        // is dropped before the player's starts.
        auto rival = start();
        ASSERT_TRUE(rival && rival->m_PlayerDataLoaded) << allLog();
        m_RivalId = static_cast<int32_t>(game::Globals::playerID);
        const int64_t bears = foundAlliance("Bears");
        m_BearsId = static_cast<int32_t>(bears);
        rival.reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        // Ends the rival's client state, so that the next start() signs in from scratch.
        resetClient();

        // A different storage folder makes this client another device, for which the server
        // creates another player; the check on the ids below confirms it.
        rt::Config::instance().set("storageDir", m_Device.path().string());
        m_Player = start();
        ASSERT_TRUE(m_Player && m_Player->m_PlayerDataLoaded) << allLog();
        ASSERT_NE(static_cast<int32_t>(game::Globals::playerID), m_RivalId);
        // The default first pet.
        game::PlayerServices::get().selectFirstPetDialog();
        ASSERT_FALSE(m_Player->pets().empty());
        const int64_t wolves = foundAlliance("Wolves");
        ASSERT_GT(wolves, 0);
        ASSERT_GT(bears, 0);
        {
            // The members are written straight to the server's database. The block closes this
            // connection before the admin commands open the same file.
            auto database = openDatabase();
            ASSERT_TRUE(database);
            // Fourteen rows, dealt in turn: 900000 goes to the Wolves, 900001 to the Bears, and so
            // on. Seven each, plus the founder, make eight.
            for (int32_t member = 0; member < 2 * kAttackStandinMembers; ++member)
                database
                    ->query("INSERT INTO alliance_members (player_id, alliance_id, rank, points, joined, "
                            "request_text) VALUES (?, ?, 4, 0, 0, '')",
                            int64_t{900000 + member}, member % 2 == 0 ? wolves : bears)
                    .run();
        }
        const int64_t now = static_cast<int64_t>(managers::TimeManager::getServerTime());
        // Registration opened 200 seconds ago, the challenge began 100 seconds ago and it ends in
        // a day, so it is running when the client asks.
        ASSERT_NO_FATAL_FAILURE(admin({"challenge-event", "--register", std::to_string(now - 200), "--start",
                                       std::to_string(now - 100), "--end", std::to_string(now + 86400)}));
        // Matches the two alliances directly, in the event that the command above created.
        ASSERT_NO_FATAL_FAILURE(admin({"challenge-match", "--event", "1", "--alliances", std::to_string(wolves),
                                       std::to_string(bears), "--tier", "2", "--seed",
                                       std::to_string(kAttackStandinSeed)}));

        // The game's bindings, with the fixture's own session left answering.
        auto fixtureSession = managers::SessionServices::install(nullptr);
        game::installGameServices();
        // Installing the game's bindings would replace the session that the fixture answers with;
        // it was taken out beforehand and goes back in here.
        managers::SessionServices::install(std::move(fixtureSession));
        game::hud::HudServices::installDialogServices();
        game::battle::Battle::init();
        game::Macro::init();
        AllianceManager::init();
        m_Game = Game::create();
        Game::setGameMode(Game::GAME_MODE_PLAY);

        bool ready = false;
        // The second refresh starts in the callback of the first, because the challenge is looked
        // up for an alliance that must already be known.
        AllianceManager::refreshPlayerAlliance(
            [&ready] { AllianceManager::refreshChallengeWithPlayers([&ready] { ready = true; }); });
        ASSERT_TRUE(exchangeUntil([&ready] { return ready; })) << allLog();
        ASSERT_TRUE(AllianceManager::isInAllianceChallenge()) << allLog();
        ASSERT_TRUE(AllianceManager::getChallengePlayerState()) << "the player takes part";
        // The challenge's notices, read and closed as a player does.
        for (int notice = 0; notice < 4; ++notice) {
            // Each pass closes at most one notice, and a pass that finds none does nothing, so it
            // does not matter how many have queued up or in which order.
            if (const auto announce = queued<game::hud::dialog::ChallengeAnnounceDialog>())
                ASSERT_NO_FATAL_FAILURE(press(announce->button()));
            else if (const auto begin = queued<game::hud::dialog::BeginChallengeDialog>())
                ASSERT_NO_FATAL_FAILURE(press(begin->acceptButton()));
        }
        // And the founding's welcome.
        for (int notice = 0; notice < 4; ++notice)
            if (const auto welcome = queued<game::hud::dialog::InfoDialog>())
                ASSERT_NO_FATAL_FAILURE(press(welcome->acceptButton()));
        // Nothing may be left open, since a remaining dialog would cover the buttons that the
        // tests press.
        ASSERT_FALSE(queued<game::hud::dialog::InfoDialog>());
        ASSERT_FALSE(queued<game::hud::dialog::ChallengeAnnounceDialog>());
        ASSERT_FALSE(queued<game::hud::dialog::BeginChallengeDialog>());
        const auto map = AllianceManager::getChallengeMap();
        ASSERT_TRUE(map);
        for (const auto& candidate : map->getPlanets()) {
            // Neutral means no defending player, and the planet must also accept a pet the player
            // owns. The first one that fits is used by every test.
            if (candidate && candidate->getDefendingPlayerId() == 0 &&
                !AllianceManager::getAvailableChallengePets(candidate.get()).empty()) {
                m_Planet = candidate;
                break;
            }
        }
        ASSERT_TRUE(m_Planet) << "a neutral planet the first pet may attack";
        // The tests measure what an attack takes from the tank and what it costs in gems; with a
        // cost of zero they would prove nothing.
        ASSERT_GT(m_Planet->getChallengeFuelCost(), 0);
    }

    void frames(int count = 8) {
        // Stage events come first and the HUD update second, so the HUD sees what the events of
        // the same frame have changed.
        for (int frame = 0; frame < count; ++frame) {
            m_Stage->runFrameEvents();
            game::hud::HudManager::update();
        }
    }
    // Presses as a player would, through the stage, so a covered button fails and coverAt() names
    // what lies on top. Has fatal assertions; a caller that must stop on them wraps the call.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        frames();
        ButtonElement::resetClickLock();
        // Together with the reset of the click lock this keeps a press from being dropped as
        // following too soon on the last one.
        clock->advance(1000);
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << coverAt(*button);
        // Lets the HUD act on the press at once, so that callers can look for the next dialog
        // directly afterwards.
        game::hud::HudManager::update();
    }
    // What a press at the button's centre lands on, from the topmost object down.
    std::string coverAt(const ButtonElement& button) const {
        const rt::Rectangle area = button.getShownArea();
        std::string path;
        // Starts at the topmost object under the button's centre and climbs through its parents,
        // giving a path that reads from the inside out.
        for (const rt::DisplayObject* node = m_Stage->pointerTargetAt(area.x + area.width / 2, area.y + area.height / 2);
             node; node = node->parent())
            path += " < " + node->name() + ":" + node->qualifiedClassName();
        // Adds the title and text of each queued info dialog, as these often say why the press did
        // not get through.
        std::string shown;
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (const auto info = std::dynamic_pointer_cast<game::hud::dialog::InfoDialog>(dialog))
                shown += " [" + info->infoTitle() + " / " + info->infoText() + "]";
        return button.getDisplay()->qualifiedClassName() + " covered by" + path + shown;
    }
    template <typename T> static std::shared_ptr<T> queued() {
        // Takes the first dialog of the type anywhere in the queue. The shared pointer keeps it
        // alive for checks after it has closed.
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    static std::shared_ptr<ButtonElement> buttonOf(const game::hud::HudElement& owner, std::string_view artClass) {
        // Looks at direct children only, and compares both the art class and the instance name:
        // the attack button is found by its class, the alliance button by "defendingAlliance".
        for (const auto& child : owner.children()) {
            auto button = std::dynamic_pointer_cast<ButtonElement>(child);
            if (button && (button->getDisplay()->qualifiedClassName() == artClass ||
                           button->getDisplay()->name() == artClass))
                return button;
        }
        // Records the failure here with the name; the null then stops the following press() at its
        // first assertion.
        ADD_FAILURE() << "no button " << artClass;
        return nullptr;
    }
    // The card as the map's tap opens it.
    std::shared_ptr<ChallengePlanetInfoDialog> openCard() {
        // Opens the card without the map, and the update below brings it into view; the result is
        // null if no card was queued.
        AllianceManager::viewChallengePlanet(m_Planet, false);
        game::hud::HudManager::update();
        auto card = queued<ChallengePlanetInfoDialog>();
        EXPECT_TRUE(card);
        if (card)
            EXPECT_EQ(card->planet(), m_Planet);
        return card;
    }
    // From the team editor (the first pet seated) through the occupation
    // dialog's start, until the server's answer started the battle.
    void seatConfirmAndStart() {
        auto editor = DialogManager::getDialogByType<SpaceshipDialog>();
        ASSERT_TRUE(editor) << "the team editor";
        EXPECT_EQ(editor->whichParty(), AllianceManager::kPartyIdAllianceChallenge);
        EXPECT_EQ(editor->challengePlanet(), m_Planet);
        frames();
        // The seat is filled only when the party is empty, so the helper also works with a pet
        // already placed.
        if (m_Player->getNumPetsInParty(AllianceManager::kPartyIdAllianceChallenge) == 0) {
            const auto pets = AllianceManager::getAvailableChallengePets(m_Planet.get());
            ASSERT_FALSE(pets.empty());
            // Bounds in stage coordinates, as the drop point is given on the stage; the pet is
            // dropped on the middle of the first seat.
            const auto bounds = editor->partyHud().at(0)->getDisplay()->getBounds(m_Stage.get());
            editor->onPetDrop(pets.front(), bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
            game::hud::HudManager::update();
        }
        ASSERT_EQ(m_Player->getNumPetsInParty(AllianceManager::kPartyIdAllianceChallenge), 1);
        // Confirming closes the editor, so a shared owner is needed to ask it afterwards whether
        // it is closed.
        const auto editorShared = std::static_pointer_cast<SpaceshipDialog>(editor->shared_from_this());
        press(editorShared->confirmButton());
        EXPECT_TRUE(editorShared->isClosed());
        auto occupation = queued<OccPreBattleDialog>();
        ASSERT_TRUE(occupation) << "the occupation dialog after the editor";
        EXPECT_EQ(occupation->planet(), m_Planet);
        press(occupation->startButton());
        // The battle does not exist when the button is pressed; it appears only once the server's
        // answer has been handled.
        ASSERT_TRUE(exchangeUntil([this] { return m_Game->playerBattle() != nullptr; })) << allLog();
    }
    // The planet the server booked as the player's pending attack; "" for none.
    std::string bookedPlanet() {
        // Read from the server's own table, so an id here proves that the server accepted the
        // start and not merely that the client sent it.
        const auto planets = column("SELECT planet_id FROM challenge_attacks WHERE player_id = " +
                                    std::to_string(static_cast<int64_t>(game::Globals::playerID)));
        return planets.empty() ? std::string() : planets.front();
    }
    // The services the server was handed since the last clear, in order.
    std::vector<std::string> servicesSent() {
        std::vector<std::string> services;
        // Requests without a service and the statistics events are passed over, which leaves the
        // calls whose order the tests compare.
        for (const auto& request : serverLog())
            if (request.contains("service") && request["service"] != "statEvent")
                services.push_back(request["service"].get<std::string>());
        return services;
    }
    // The player-summary lookups the server was handed that name the player.
    int lookupsOf(int32_t playerId) {
        int lookups = 0;
        for (const auto& request : serverLog()) {
            // Counts only requests whose first parameter is a list of ids; the others are skipped
            // before the list is read.
            if (request.value("service", "") != "getPlayerInfos" || !request["params"].is_array() ||
                request["params"].empty() || !request["params"][0].is_array())
                continue;
            for (const auto& id : request["params"][0])
                lookups += id.is_number() && id.get<int64_t>() == playerId ? 1 : 0;
        }
        return lookups;
    }
    static int count(const std::vector<std::string>& services, const std::string& service) {
        return static_cast<int>(std::count(services.begin(), services.end(), service));
    }
    void setChallengeFuel(double fuel) {
        auto& saved = m_Player->m_PlayerSaveData->m_ChallengeSaveData;
        ASSERT_TRUE(saved);
        saved->setChallengeFuel(fuel);
        // The time is set along with the amount, so that the new amount counts from now and not
        // from an earlier stamp.
        saved->setChallengeFuelSts(static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Scope;
    // Storage of the player's client; the rival used the folder set by the base fixture.
    vex::test::TempDir m_Device;
    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<Game> m_Game;
    // The neutral planet chosen in matchAlliances(), and the object every dialog is expected to
    // carry.
    std::shared_ptr<managers::ChallengePlanet> m_Planet;
    int32_t m_RivalId = 0;
    int32_t m_BearsId = 0;
};

TEST_F(ChallengeAttackStandinTest, FromTheCardThroughTheEditorAndTheOccupationDialogTheServerStartsTheBattle) {
    // Read before anything is pressed, as the starting point for the cost checked at the end.
    const int32_t fuel = m_Player->getChallengeFuelInt();
    ASSERT_GE(fuel, m_Planet->getChallengeFuelCost()) << "a full tank at the challenge's start";
    auto card = openCard();
    ASSERT_TRUE(card);
    // Cleared just before the press, so that the count of starts covers this attack and nothing
    // from the setup.
    clearServerLog();
    press(buttonOf(*card, "ChallengeBattleButtonMC"));
    EXPECT_TRUE(card->isClosed()) << "handed to the team editor";
    ASSERT_NO_FATAL_FAILURE(seatConfirmAndStart());
    EXPECT_EQ(count(servicesSent(), "startChallengeBattle"), 1);
    EXPECT_EQ(bookedPlanet(), std::to_string(m_Planet->getId())) << "accepted by the server";
    EXPECT_EQ(managers::ChallengePlanetValue::unwrap(m_Game->m_CurrentChallengePlanet), m_Planet);
    // The tank is down by exactly one attack: taken once on the way through card, editor and
    // start, and not again when the battle began.
    EXPECT_EQ(m_Player->getChallengeFuelInt(), fuel - m_Planet->getChallengeFuelCost());
}

TEST_F(ChallengeAttackStandinTest, WithNoFuelLeftAnAttackBoughtForStarGemsIsAcceptedToo) {
    ASSERT_NO_FATAL_FAILURE(setChallengeFuel(0));
    // Enough gems for the purchase; the price is subtracted from this 50 in the checks below.
    m_Player->m_PlayerSaveData->setCurrency2(50);
    // The server counts the fuel the client saved: none.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    // The tank is empty, so the price is worked out for the planet's whole fuel cost.
    const int32_t price = AllianceManager::getChallengeAttackChargeCost(m_Planet->getChallengeFuelCost());
    ASSERT_GT(price, 0);
    auto card = openCard();
    ASSERT_TRUE(card);
    clearServerLog();
    // With too little fuel the press leads to a question about star gems first, and not to the
    // editor.
    press(buttonOf(*card, "ChallengeBattleButtonMC"));
    auto question = queued<game::hud::dialog::ConfirmationDialogUseStarGems>();
    ASSERT_TRUE(question) << "the star-gem question";
    EXPECT_EQ(question->starGemValue(), price);
    press(question->acceptButton());
    EXPECT_EQ(m_Player->m_PlayerSaveData->getCurrency2(), 50 - price) << "paid once";
    // The purchase fills the tank with just what this planet takes, which is why it is empty again
    // after the start.
    EXPECT_EQ(m_Player->getChallengeFuelInt(), m_Planet->getChallengeFuelCost());
    EXPECT_TRUE(card->isClosed()) << "the checks passed again";
    ASSERT_NO_FATAL_FAILURE(seatConfirmAndStart());
    const auto services = servicesSent();
    EXPECT_EQ(count(services, "startChallengeBattle"), 1);
    // The bought fuel reached the server before the start.
    const auto saved = std::find(services.begin(), services.end(), "io2Save");
    // Compares positions in the log. If no save was sent, its position is the end of the list,
    // which is not below that of the start, so the check fails then as well.
    EXPECT_LT(saved - services.begin(),
              std::find(services.begin(), services.end(), "startChallengeBattle") - services.begin());
    EXPECT_EQ(bookedPlanet(), std::to_string(m_Planet->getId())) << "accepted by the server";
    EXPECT_EQ(managers::ChallengePlanetValue::unwrap(m_Game->m_CurrentChallengePlanet), m_Planet);
    EXPECT_EQ(m_Player->getChallengeFuelInt(), 0);
    // Checked a second time after the start, to show that the battle itself takes no more gems.
    EXPECT_EQ(m_Player->m_PlayerSaveData->getCurrency2(), 50 - price);
}

TEST_F(ChallengeAttackStandinTest, TheHoldersProfileComesFromTheServersReplyOnceAndIsKept) {
    // The rival holds the planet, taken in a battle that names it.
    auto record = std::make_shared<managers::vo::BattleLogRecordVO>();
    // Written into the client's own copy of the planet only; the server's planet stays neutral, as
    // this test is about the profile and not the attack.
    record->m_Id = 1;
    record->m_AttackerId = m_RivalId;
    record->m_DefenderId = static_cast<int32_t>(game::Globals::playerID);
    auto& state = *m_Planet->m_PlanetState;
    state.m_DefendingAllianceId = m_BearsId;
    state.m_DefendingPlayerId = m_RivalId;
    state.m_CaptureTime = managers::TimeManager::getServerTime() - 300;
    state.m_BattleRecord = record;
    // The holder's alliance as the map's screen has it cached, its members' lookups answered.
    if (!AllianceManager::findAlliance(m_BearsId))
        AllianceManager::getAlliance(m_BearsId);
    // Waits until no lookup is queued and no call is open. Otherwise a late request from loading
    // the alliance could be counted as the card's.
    ASSERT_TRUE(exchangeUntil([this] {
        return AllianceManager::findAlliance(m_BearsId) != nullptr && managers::PlayerInfoManager::queuedCount() == 0 &&
               managers::TransactionManager::isLastCallComplete();
    })) << allLog();
    auto card = openCard();
    ASSERT_TRUE(card);
    clearServerLog();
    // The profile is not in the record yet, so this press has to ask the server and shows the
    // loading screen meanwhile.
    press(buttonOf(*card, "defendingAlliance"));
    EXPECT_TRUE(game::hud::HudCreationManager::loadingScreen()) << "the wait is shown";
    ASSERT_TRUE(exchangeUntil([] { return queued<game::hud::dialog::PlayerInfoDialog>() != nullptr; })) << allLog();
    EXPECT_FALSE(game::hud::HudCreationManager::loadingScreen()) << "dismissed with the reply";
    EXPECT_EQ(lookupsOf(m_RivalId), 1) << serverLog().dump();
    const auto profile = queued<game::hud::dialog::PlayerInfoDialog>();
    const auto info = game::hud::PlayerInfoBinding::player(profile->playerInfo());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_Id, m_RivalId);
    // The reply is stored in the battle record, and it is the same object the dialog shows; the
    // second open finds it there.
    EXPECT_EQ(record->m_AttackerPlayerInfo, info) << "kept with the record";
    // The record goes on using the info, so closing this dialog must not clean it up.
    EXPECT_FALSE(profile->cleansUpPlayer());
    profile->close();
    game::hud::HudManager::update();

    // A second open shows the kept info at once.
    clearServerLog();
    press(buttonOf(*card, "defendingAlliance"));
    EXPECT_FALSE(game::hud::HudCreationManager::loadingScreen());
    EXPECT_TRUE(queued<game::hud::dialog::PlayerInfoDialog>());
    // Gives a lookup, had one been queued, the time to go out, and the wait below lets it finish,
    // so that a count of zero means that none was made.
    frames();
    ASSERT_TRUE(exchangeUntil([] { return managers::TransactionManager::isLastCallComplete(); })) << allLog();
    EXPECT_EQ(lookupsOf(m_RivalId), 0) << "no second lookup" << serverLog().dump();
}

} // namespace

#endif
