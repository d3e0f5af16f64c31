// The party editor over a scenario's home world (econ_sim's), on the bundled
// art: drops into, between and out of the six slots with the ship's capacity
// (common and uncommon 1, rare and elite 2, epic and legendary 3; no ship
// building, so 10), the preview while dragging, the capacity of trials,
// pets taken out at opening, Confirm's rules, Revert, the close rules of a
// tournament editor opened from an opponent card and the party it stores.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "engine/display/NativeDisplay.h"
#include "gpu2d/events/Event.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/GettingAttackedDialog.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudDragable.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/ChallengePlayerStateValue.h"
#include "managers/challenge/vo/ChallengePlanetStateVO.h"
#include "managers/challenge/vo/ChallengePlayerStateVO.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "managers/events/TutorialServices.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/text/TextField.h"
#include "rt/lang/Object.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudCreationManager;
using game::hud::dialog::SpaceshipDialog;
using managers::DialogManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// Builds the JSON that econ_sim plays as the home world. A pair with a building name becomes a
// "place-pet" step into that building, and one with a null name becomes a "new-pet" step that puts
// the pet in no building. {501, "east"} gives monster 501 at level 5 with "in": "east"; {105,
// nullptr} gives monster 105 named "homeless105". An empty list gives "steps": [], which is still
// a valid scenario.
std::string spaceshipScenario(const std::vector<std::pair<int, const char*>>& pets, int level = 5) {
    std::string steps;
    for (const auto& [monster, where] : pets) {
        // The comma goes before each step but the first, so the list never ends in a trailing
        // comma.
        if (!steps.empty())
            steps += ",";
        const std::string at = where ? R"(, "in": ")" + std::string(where) + "\"" : std::string();
        steps += R"({"at": 0, "do": ")" + std::string(where ? "place-pet" : "new-pet") + R"(", "monster": )" +
                 std::to_string(monster) + R"(, "level": )" + std::to_string(level) + at +
                 (where ? "" : R"(, "name": "homeless)" + std::to_string(monster) + "\"") + "}";
    }
    // The tutorials are complete here because the filter test expects the editor's filter button
    // to be enabled from the start.
    return R"({"player": {"level": 10, "currency": 5000, "currency2": 50, "dust": 500, "tutorials": "complete"},
        "buildings": [{"name": "east", "tile": 306, "upgrade": 5}, {"name": "west", "tile": 306, "upgrade": 5}],
        "steps": [)" + steps + "]}";
}

// The eight pets of the drop table, four in each habitat.
const std::vector<std::pair<int, const char*>> kEightPets = {
    {501, "east"}, {502, "east"}, {601, "east"}, {21, "east"}, {301, "west"}, {201, "west"}, {484, "west"}, {401, "west"}};

// Runs the real editor against a simulated home world without going through the probe. Each test
// calls start() first, sets a party directly on the player, opens the editor, and then compares
// the party slots, the size text and any refusal dialog. The party lives in the player and not in
// this fixture, so changes made through the editor and through setParty() meet there.
class SpaceshipDialogTest : public ::testing::Test {
protected:
    // Builds the world from the bottom up: the art, the home with its player, the runtime with its
    // stage, the display layers, and last the services and the listener, which need the player. An
    // ASSERT that fails in here leaves only this method, with m_Runtime still null; TearDown()
    // checks for that before it touches the player.
    void start(const std::string& scenario) {
        const auto path = m_Dir.path() / "scenario.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before EconSimHome reads it below.
        std::ofstream(path) << scenario;
        art::ArtLibrary::reset();
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
        m_Home = std::make_unique<econsim::EconSimHome>(path.string());
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        game::hud::HudVariableManager::init();
        engine::NativeDisplay::reset();
        DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
        // install() hands back the services that were in place, and TearDown() puts them back so
        // that later tests don't run with this player's tutorials.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // Kept in a member because TearDown() must hand the same listener to
        // removeEventListener(). It captures this, so it must not stay registered once the fixture
        // is gone.
        m_Listener = [this](gpu2d::events::Event&) { ++m_PartySizeEvents; };
        player().addEventListener(game::Player::kEventPartySizeChanged, m_Listener);
    }

    // Takes things down roughly in reverse. The listener is removed while the player still exists,
    // the editor is let go before the dialog and HUD managers are reset, and the runtime goes
    // before the home it was built on.
    void TearDown() override {
        if (m_Runtime)
            player().removeEventListener(game::Player::kEventPartySizeChanged, m_Listener);
        m_Editor.reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        if (m_Runtime)
            managers::TutorialServices::install(m_PreviousTutorials);
        // Only startTournament() initialises the tournament manager, so the other tests skip this
        // reset.
        if (m_TournamentsStarted)
            game::MPTournamentManager::reset();
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    static game::Player& player() { return *game::Player::player(); }
    // The player's first pet of the creature.
    static PetPtr pet(int32_t monster) {
        // With several pets of one creature this returns the first each time. The tournament
        // scenario holds two of each, so repeated calls there give the same pet and never its
        // twin. A missing creature fails the test and returns null.
        for (const auto& each : player().pets())
            if (each && each->tag() && each->tag()->id == monster)
                return each;
        ADD_FAILURE() << "no pet of creature " << monster;
        return nullptr;
    }
    // Returns a copy, so a party read before an action can be compared with the party after it. A
    // slot holds a pet index, or -1 when it is empty.
    static std::vector<int32_t> party(int32_t id) {
        const auto* slots = player().getPartyIds(id);
        return slots ? std::vector<int32_t>(slots->begin(), slots->end()) : std::vector<int32_t>{};
    }
    // The pet indexes of the creatures, -1 for 0.
    static std::vector<int32_t> indexes(const std::vector<int32_t>& monsters) {
        // Turns a readable list of creatures into what party() returns. The comparison covers the
        // whole vector, so expectations must name all six slots, with 0 for the empty ones: {501,
        // 0, 0, 21, 0, 0}.
        std::vector<int32_t> result;
        for (const int32_t monster : monsters)
            result.push_back(monster ? pet(monster)->getIndex() : -1);
        return result;
    }
    // Writes the party straight to the player, past the editor's capacity check. That is how tests
    // make a party the editor would refuse to build, such as 501, 502, 601 and 301 with 3 + 3 + 3
    // + 2 = 11 points. Slots given as 0 or left off the end stay empty, and {} empties the party.
    static void setParty(int32_t id, const std::vector<int32_t>& monsters) {
        player().clearParty(id);
        for (size_t slot = 0; slot < monsters.size(); ++slot)
            if (monsters[slot])
                player().setPartySlot(static_cast<int32_t>(slot), pet(monsters[slot])->getIndex(), id);
    }

    // The editor reads the party as it opens, so the party must be set before this call. The one
    // HUD update lets the new dialog settle before a test looks at it. An editor opened earlier is
    // only replaced in m_Editor, not closed.
    std::shared_ptr<SpaceshipDialog> open(int32_t whichParty, bool allowNoPets, const rt::Value& options) {
        m_Editor = HudCreationManager::spaceshipDialog(whichParty, allowNoPets, options);
        game::hud::HudManager::update();
        return m_Editor;
    }
    // The centre of the slot on the stage; (1, 1), outside every slot, for -1.
    rt::Point slotCentre(int32_t slot) const {
        if (slot < 0)
            return {1, 1};
        // The bounds are taken relative to the stage because the drop and drag handlers are given
        // stage points. A slot at x 100 with a width of 40 gives 120.
        const auto bounds = m_Editor->partyHud().at(static_cast<size_t>(slot))->getDisplay()->getBounds(&m_Runtime->stage());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // Calls the editor's drop handler directly with a stage point, so no mouse events are
    // simulated. The update afterwards lets the HUD catch up before the slots and the list are
    // read.
    void drop(const PetPtr& dropped, int32_t slot) {
        const rt::Point at = slotCentre(slot);
        m_Editor->onPetDrop(dropped, at.x, at.y);
        game::hud::HudManager::update();
    }
    // Unlike drop(), this runs no HUD update: the preview text has to be right as soon as the
    // handler returns.
    void drag(const PetPtr& dragged, int32_t slot) {
        const rt::Point at = slotCentre(slot);
        m_Editor->onPetDrag(dragged, at.x, at.y);
    }
    std::string sizeText() const { return m_Editor->sizeText() ? m_Editor->sizeText()->getText() : "<none>"; }
    bool sizeValid() const { return m_Editor->sizeText() && m_Editor->sizeText()->isValidFormat(); }
    // Returns the first queued dialog of the type in queue order, or null. The dynamic cast also
    // accepts classes derived from T.
    template <typename T> static std::shared_ptr<T> queuedOf() {
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    static bool queued(const managers::ManagedDialog* dialog) {
        for (const auto& each : DialogManager::queueSnapshot())
            if (each.get() == dialog)
                return true;
        return false;
    }
    // The title and text of the queued information dialog, which is then closed; "" when none.
    static std::string takeInfo() {
        // Closing the dialog matters in the table tests: a refusal left in the queue would be read
        // again by the next row, which may expect none.
        const auto info = queuedOf<game::hud::dialog::InfoDialog>();
        if (!info)
            return "";
        const std::string shown = info->infoTitle() + " / " + info->infoText();
        info->close();
        game::hud::HudManager::update();
        return shown;
    }
    static std::string msg(const char* tag) { return managers::LocalizationManager::msg(tag); }
    // Joins the two parts in the form takeInfo() returns. The title is a message tag and is looked
    // up here, while the text must already be localised, since some callers fill arguments into it
    // first.
    static std::string refusal(const char* title, const std::string& text) { return msg(title) + " / " + text; }
    // Presses a button the way a player would and fails unless the press is accepted. The click
    // lock is cleared first, so a press does not depend on how recently another one was made. An
    // ASSERT in here ends only this helper; the test itself carries on.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        ButtonElement::resetClickLock();
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        game::hud::HudManager::update();
    }
    // The list's shown pets (in its scroll area), in list order.
    std::vector<PetPtr> listed() const {
        // entries() also holds the pets that are not shown at present, so membership in
        // scrollObjects() decides which ones count. Walking entries() keeps the list's own order.
        std::vector<PetPtr> shown;
        const auto& list = m_Editor->petList();
        for (const auto& entry : list->entries())
            if (std::find(list->scrollObjects().begin(), list->scrollObjects().end(), entry) != list->scrollObjects().end())
                shown.push_back(list->petOf(entry.get()));
        return shown;
    }

    // Declared first and so destroyed last, which keeps the scenario file on disk for as long as
    // the other members live.
    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<SpaceshipDialog> m_Editor;
    gpu2d::events::EventListener m_Listener;
    // Counts the party size events since start(). Tests that open several editors compare
    // differences, because the count is never set back.
    int m_PartySizeEvents = 0;
    bool m_TournamentsStarted = false;
};

// ---- drops and the preview -----------------------------------------------------------------

TEST_F(SpaceshipDialogTest, DropsFillMoveSwapAndEmptySlotsWithinTheShipsCapacity) {
    start(spaceshipScenario(kEightPets));
    player().clearParty(0);
    open(0, true, rt::Value::null());
    ASSERT_TRUE(m_Editor);
    EXPECT_EQ(sizeText(), "0 / 10");
    // The rows run in order on one party and one editor, so each starts from the party the row
    // before it left. Moving, adding or dropping a row changes what the later ones must expect.
    struct Case {
        const char* what;
        int32_t monster;  // the dropped pet's creature, or 0 for the pet of `fromSlot`
        int32_t fromSlot;
        int32_t slot;
        std::vector<int32_t> after;
        const char* size;
        bool refused;
    };
    const std::string full = refusal("infodialog_21_title", msg("infodialog_29_info"));
    // The first four drops cost 3 + 3 + 3 + 1 = 10 and fill the ship. Putting 301 (2) in place of
    // 21 (1) would make 10 - 1 + 2 = 11 and is refused, while 201 (1) in its place keeps 10.
    // Emptying slot 2 gives back the 3 points of 601 and leaves 7. A refused drop leaves the party
    // and the size as they were.
    const Case cases[] = {
        {"501 into slot 0", 501, -1, 0, {501, 0, 0, 0, 0, 0}, "3 / 10", false},
        {"502 into slot 1", 502, -1, 1, {501, 502, 0, 0, 0, 0}, "6 / 10", false},
        {"601 into slot 2", 601, -1, 2, {501, 502, 601, 0, 0, 0}, "9 / 10", false},
        {"21 into slot 3", 21, -1, 3, {501, 502, 601, 21, 0, 0}, "10 / 10", false},
        {"301 over 21 would make 11", 301, -1, 3, {501, 502, 601, 21, 0, 0}, "10 / 10", true},
        {"201 over 21 keeps 10", 201, -1, 3, {501, 502, 601, 201, 0, 0}, "10 / 10", false},
        {"484 into slot 4 would make 11", 484, -1, 4, {501, 502, 601, 201, 0, 0}, "10 / 10", true},
        {"slot 0 onto empty slot 5: moved", 0, 0, 5, {0, 502, 601, 201, 0, 501}, "10 / 10", false},
        {"slot 1 onto slot 5: swapped", 0, 1, 5, {0, 501, 601, 201, 0, 502}, "10 / 10", false},
        {"slot 2 onto no slot: emptied", 0, 2, -1, {0, 501, 0, 201, 0, 502}, "7 / 10", false},
    };
    for (const Case& c : cases) {
        // A pet named by its slot is looked up when its row runs and not when the table is built,
        // because earlier rows move the pets about. By the swap row, slot 1 holds 502 and slot 5
        // holds 501.
        const PetPtr dropped = c.monster ? pet(c.monster) : player().getPetFromPartySlot(c.fromSlot, 0);
        ASSERT_TRUE(dropped) << c.what;
        drop(dropped, c.slot);
        EXPECT_EQ(party(0), indexes(c.after)) << c.what;
        EXPECT_EQ(sizeText(), c.size) << c.what;
        EXPECT_TRUE(sizeValid()) << c.what;
        // Checked on accepted rows too, where "" proves that no dialog was queued.
        EXPECT_EQ(takeInfo(), c.refused ? full : "") << c.what;
        // The slot shows its pet.
        for (int32_t slot = 0; slot < 6; ++slot)
            EXPECT_EQ(game::hud::MonsterBinding::pet(m_Editor->partyHud()[slot]->getValue("pet")),
                      player().getPetFromPartySlot(slot, 0))
                << c.what << " slot " << slot;
    }
    // 21 went back to the list when 201 took its slot; the party's pets are not listed.
    const auto shown = listed();
    EXPECT_NE(std::find(shown.begin(), shown.end(), pet(21)), shown.end());
    for (const int32_t monster : {501, 502, 201})
        EXPECT_EQ(std::find(shown.begin(), shown.end(), pet(monster)), shown.end()) << monster;
}

// Opens three editors one after the other on parties 1, 2 and 3, so no party carries over. With
// the planet's limit of 6, 501 and 502 fill the ship and 21 would make 7. With the trial's limit
// of 3, 501 alone fills it and 502 would make 6. The tournament party reaches 3 + 3 + 3 + 2 = 11,
// past the ship's usual 10, without a refusal.
TEST_F(SpaceshipDialogTest, TheRefusalTextNamesThePlanetOrTheTrialAndATournamentPartyNeverRefuses) {
    start(spaceshipScenario(kEightPets));
    // A planet capped at common creatures takes six points.
    auto state = std::make_shared<managers::vo::ChallengePlanetStateVO>();
    state->m_Id = 3;
    const auto planet = std::make_shared<managers::ChallengePlanet>(state, nullptr, nullptr);
    planet->setRarityCap(0);
    auto options = rt::Object::create();
    options->set("challengePlanet", managers::ChallengePlanetValue::wrap(planet));
    player().clearParty(1);
    open(1, false, rt::Value(options));
    ASSERT_EQ(m_Editor->getTotalSpaceShipSize(), 6);
    drop(pet(501), 0);
    drop(pet(502), 1);
    EXPECT_EQ(takeInfo(), "");
    drop(pet(21), 2);
    EXPECT_EQ(takeInfo(), refusal("infodialog_21_title", msg("challenge_planet_maxbp")));
    EXPECT_EQ(party(1), indexes({501, 502, 0, 0, 0, 0}));
    // Each editor is closed before the next is opened, so the dialogs of the three parts don't
    // pile up in the queue.
    m_Editor->close();

    // A trial of the common tournament with a beast limit of 3.
    const auto trial = managers::ChallengeManager::getChallenge(101);
    ASSERT_TRUE(trial);
    options = rt::Object::create();
    options->set("arenaChallenge", rt::Value(std::static_pointer_cast<rt::Object>(trial)));
    player().clearParty(2);
    open(2, false, rt::Value(options));
    ASSERT_EQ(m_Editor->getTotalSpaceShipSize(), 3);
    drop(pet(501), 0);
    drop(pet(502), 1);
    EXPECT_EQ(takeInfo(), refusal("infodialog_21_title", msg("trials_team_req")));
    m_Editor->close();

    // A tournament player's party has no limit and shows no size.
    options = rt::Object::create();
    options->set("tournamentPlayer", rt::Value(std::make_shared<game::TournamentPlayer>(rt::Value::null())));
    player().clearParty(3);
    open(3, false, rt::Value(options));
    // The party starts empty and fills without gaps, so the number of pets in it is also the index
    // of the next free slot: with two pets aboard the third goes to slot 2.
    for (const int32_t monster : {501, 502, 601, 301})
        drop(pet(monster), static_cast<int32_t>(player().getNumPetsInParty(3)));
    EXPECT_EQ(takeInfo(), "");
    EXPECT_EQ(player().getNumPetsInParty(3), 4);
    // The text element still exists for a tournament player and is only made invisible, so hidden
    // and missing are different things here.
    EXPECT_FALSE(m_Editor->sizeText()->getDisplay()->visible());
    const auto icon = m_Editor->getChildElementByName("partySizeSymbol");
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->getDisplay()->visible());
}

TEST_F(SpaceshipDialogTest, ThePreviewShowsTheSizeADropWouldMakeAndLeavesThePartyAlone) {
    start(spaceshipScenario(kEightPets));
    // The costs 3 + 3 + 3 + 1 fill the ship exactly, so one point more already makes the preview
    // invalid.
    setParty(0, {501, 502, 601, 21});
    open(0, true, rt::Value::null());
    const auto before = party(0);
    struct Case {
        const char* what;
        PetPtr dragged;
        int32_t slot;
        const char* size;
        bool valid;
    };
    // A list pet over an occupied slot counts as a replacement (10 - 1 + 2 = 11) and over an empty
    // slot as an addition (10 + 1 = 11). A party pet over another slot is a swap and changes
    // nothing. Held over no slot it counts as removed (10 - 3 = 7), while a list pet held there
    // was never in the sum. The pets can be looked up in advance, since no row changes the party.
    const Case cases[] = {
        {"301 over slot 3", pet(301), 3, "11 / 10", false},
        {"484 over empty slot 4", pet(484), 4, "11 / 10", false},
        {"a party pet over another slot", pet(502), 0, "10 / 10", true},
        {"slot 0's pet over no slot", pet(501), -1, "7 / 10", true},
        {"a list pet over no slot", pet(484), -1, "10 / 10", true},
    };
    for (const Case& c : cases) {
        drag(c.dragged, c.slot);
        EXPECT_EQ(sizeText(), c.size) << c.what;
        EXPECT_EQ(sizeValid(), c.valid) << c.what;
        EXPECT_EQ(party(0), before) << c.what;
    }
}

// ---- opening --------------------------------------------------------------------------------

TEST_F(SpaceshipDialogTest, ATrialsCapacityIsItsBeastLimitTimesItsRaritysShipSizeAndAnOvergrownPartyStartsEmpty) {
    start(spaceshipScenario(kEightPets));
    // The bundled trials are common; made rare here: 2 ship slots a beast.
    const auto limited = managers::ChallengeManager::getChallenge(101);
    const auto unlimited = managers::ChallengeManager::getChallenge(103);
    ASSERT_TRUE(limited && unlimited);
    const auto tournament = managers::ChallengeManager::getTournamentFromChallenge(*limited);
    ASSERT_TRUE(tournament);
    const int32_t rarity = tournament->m_Rarity;
    // This one change has to reach both trials: the expected capacities are 6 slots times 2 for
    // the trial without a limit and 3 beasts times 2 for the limited one. The old rarity is put
    // back at the end of the test.
    tournament->m_Rarity = 3;
    const auto trialOptions = [](const std::shared_ptr<managers::vo::ChallengeTag>& trial) {
        auto options = rt::Object::create();
        options->set("arenaChallenge", rt::Value(std::static_pointer_cast<rt::Object>(trial)));
        return rt::Value(options);
    };
    struct Case {
        const char* what;
        std::shared_ptr<managers::vo::ChallengeTag> trial;
        std::vector<int32_t> party;
        int32_t capacity;
        std::vector<int32_t> opened;
    };
    // 301 is the scenario's one rare creature; the others leave a trial party at opening.
    const Case cases[] = {
        {"no beast limit: 8 of 12 kept", unlimited, {301, 501, 601}, 12, {301, 0, 0, 0, 0, 0}},
        {"limit 3: 5 of 6 kept", limited, {301, 501}, 6, {301, 0, 0, 0, 0, 0}},
        {"limit 3: 8 of 6 cleared", limited, {301, 501, 601}, 6, {0, 0, 0, 0, 0, 0}},
    };
    // The rows also fix the order of two steps at opening. The size is judged on the whole party
    // first, and only then are the creatures that don't suit the trial taken out. In the last row
    // 301 alone would cost 2 of 6, yet the party ends empty, because 301, 501 and 601 together
    // cost 8.
    for (const Case& c : cases) {
        setParty(2, c.party);
        open(2, false, trialOptions(c.trial));
        EXPECT_EQ(m_Editor->getTotalSpaceShipSize(), c.capacity) << c.what;
        EXPECT_EQ(party(2), indexes(c.opened)) << c.what;
        m_Editor->close();
    }
    tournament->m_Rarity = rarity;
}

// Pet 105 comes from a "new-pet" step and so lives in no habitat. Opening empties its slot but
// leaves 21 in slot 3: the others don't move up to fill the gap. The size becomes 3 + 1 = 4.
TEST_F(SpaceshipDialogTest, AHomePartyPetOutsideTheHabitatsIsTakenOutAtOpening) {
    auto pets = kEightPets;
    pets.emplace_back(105, nullptr);
    start(spaceshipScenario(pets));
    setParty(0, {501, 0, 105, 21});
    open(0, true, rt::Value::null());
    EXPECT_EQ(party(0), indexes({501, 0, 0, 21, 0, 0}));
    // The setup that Revert goes back to is taken after the clean-up. Its slot 2 is null, so
    // reverting can't bring 105 back aboard.
    ASSERT_EQ(m_Editor->initialPetSetup().size(), 6u);
    EXPECT_EQ(m_Editor->initialPetSetup()[0], pet(501));
    EXPECT_EQ(m_Editor->initialPetSetup()[2], nullptr);
    EXPECT_EQ(game::hud::MonsterBinding::pet(m_Editor->partyHud()[2]->getValue("pet")), nullptr);
    EXPECT_EQ(sizeText(), "4 / 10");
    // The list holds the habitat pets, strongest first.
    const auto& offered = m_Editor->availablePets();
    // Eight and not nine, because 105 is left out. The party's own pets 501 and 21 are counted:
    // availablePets() holds them too, though the visible list leaves out pets that are aboard.
    EXPECT_EQ(offered.size(), 8u);
    // sortPetsByDps() answers below zero when its first pet goes ahead. Pets that compare equal
    // may stand in either order.
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end(), [](const PetPtr& a, const PetPtr& b) {
        return engine::Pet::sortPetsByDps(*a, *b) < 0;
    }));
}

// ---- Confirm, Revert and closing ------------------------------------------------------------

TEST_F(SpaceshipDialogTest, ConfirmRefusesAnOverfullOrUnusablePartyAndClosesAUsableOne) {
    start(spaceshipScenario(kEightPets));
    struct Case {
        const char* what;
        std::vector<int32_t> party;
        bool allowNoPets;
        std::string refused;
    };
    // The 11 points get in through setParty(). A home party that is too big is kept at opening,
    // unlike a trial party, and is refused only at Confirm. The two rows without pets differ only
    // in allowNoPets, so they show that this flag alone decides whether an empty party may leave.
    const Case cases[] = {
        {"11 of 10", {501, 502, 601, 301}, true, refusal("infodialog_31_title", msg("challenge_planet_maxteam"))},
        {"no pet, pets needed", {}, false, refusal("infodialog_31_title", msg("infodialog_60_info"))},
        {"no pet, none needed", {}, true, ""},
        {"10 of 10", {501, 502, 601, 21}, false, ""},
    };
    for (const Case& c : cases) {
        setParty(0, c.party);
        // The count runs on across the rows, so each row measures from its own start.
        const int events = m_PartySizeEvents;
        open(0, c.allowNoPets, rt::Value::null());
        press(m_Editor->confirmButton());
        EXPECT_EQ(takeInfo(), c.refused) << c.what;
        EXPECT_EQ(m_Editor->isClosed(), c.refused.empty()) << c.what;
        EXPECT_EQ(m_PartySizeEvents - events, c.refused.empty() ? 1 : 0) << c.what;
        // For an accepted party this is a second close and must not raise a second event. For a
        // refused one it is the first real close and raises the one event that the refused Confirm
        // did not.
        m_Editor->close();
        EXPECT_EQ(m_PartySizeEvents - events, 1) << c.what << ": one event however it closes";
    }

    // A defender's count: more pets than the state lets fly.
    auto defender = std::make_shared<managers::vo::ChallengePlayerStateVO>();
    defender->m_PlayerId = -5;
    // Two pets already defend. The party of one common creature is far below any ship capacity, so
    // the refusal checked below comes from the number of pets and not from their size.
    defender->m_DefendingPets = {90, 91};
    auto options = rt::Object::create();
    options->set("challengePlayerState", managers::ChallengePlayerStateValue::wrap(defender));
    setParty(1, {21});
    open(1, false, rt::Value(options));
    press(m_Editor->confirmButton());
    // The message takes its three numbers by position: the defending count, its maximum, then the
    // most pets allowed in a party. They are read from the same state the editor was given, so the
    // test fixes their order and leaves the limits to the state.
    auto arguments = rt::Array::create();
    for (const int32_t value : {defender->getDefendingBeastCount(), defender->getDefendingBeastCountMax(),
                                defender->getMaxPetsInParty()})
        arguments->push(rt::Value(value));
    EXPECT_EQ(takeInfo(),
              refusal("infodialog_31_title",
                      managers::LocalizationManager::msg("challenge_planet_maxnumpets", rt::Value(arguments))));
    EXPECT_FALSE(m_Editor->isClosed());
}

// Confirms the same empty party twice with allowNoPets set, so only the campaign option differs.
// With it the editor stays open at the press and closes some frames later; without it the press
// closes the editor at once.
TEST_F(SpaceshipDialogTest, AnUnusablePartyFromTheCampaignLeavesBehindTheCurtainAndFromTheBarSimplyCloses) {
    start(spaceshipScenario(kEightPets));
    player().clearParty(0);
    auto options = rt::Object::create();
    options->set("closeCampaignOnBadParty", rt::Value(true));
    open(0, true, rt::Value(options));
    press(m_Editor->confirmButton());
    EXPECT_FALSE(m_Editor->isClosed()) << "the curtain first";
    // Stops as soon as the editor closes. The bound of 60 frames turns an editor that never closes
    // into a failed check below instead of an endless loop.
    for (int frame = 0; frame < 60 && !m_Editor->isClosed(); ++frame) {
        m_Runtime->runFrame();
    }
    EXPECT_TRUE(m_Editor->isClosed());
    EXPECT_EQ(m_PartySizeEvents, 1);

    // The curtain outlasts the editor. The second half waits until it is gone, so that an
    // immediate close there can't be the work of the first curtain.
    for (int frame = 0; frame < 120 && game::hud::HudManager::curtainOpacity(); ++frame)
        m_Runtime->runFrame();
    ASSERT_FALSE(game::hud::HudManager::curtainOpacity()) << "the curtain is gone";
    open(0, true, rt::Value::null());
    press(m_Editor->confirmButton());
    EXPECT_TRUE(m_Editor->isClosed());
}

TEST_F(SpaceshipDialogTest, RevertRestoresTheOpeningPartyExactlyAndTheBackKeyConfirmsWithoutACloseButton) {
    start(spaceshipScenario(kEightPets));
    // The gaps in slots 1, 3 and 5 are deliberate: Revert has to restore the positions as well as
    // the pets. The party costs 3 + 1 + 1 = 5.
    setParty(0, {501, 0, 21, 0, 484, 0});
    const auto opening = party(0);
    open(0, true, rt::Value::null());
    ASSERT_TRUE(m_Editor->closeButton());
    EXPECT_FALSE(m_Editor->closeButton()->getDisplay()->visible()) << "the home party leaves through Confirm";
    drop(pet(502), 1);
    drop(pet(501), 3);
    drop(pet(484), -1);
    // The three drops leave 502 in slot 1, 21 in slot 2 and 501 in slot 3. Without this check a
    // set of drops that did nothing would let the Revert check below pass for nothing.
    ASSERT_NE(party(0), opening);
    press(m_Editor->revertButton());
    EXPECT_EQ(party(0), opening);
    EXPECT_EQ(sizeText(), "5 / 10");
    for (int32_t slot = 0; slot < 6; ++slot)
        EXPECT_EQ(game::hud::MonsterBinding::pet(m_Editor->partyHud()[slot]->getValue("pet")),
                  player().getPetFromPartySlot(slot, 0))
            << slot;
    m_Editor->onAndroidBackButton();
    EXPECT_TRUE(m_Editor->isClosed());
    // Three drops and a Revert raised no event of their own; the single one comes from closing the
    // editor.
    EXPECT_EQ(m_PartySizeEvents, 1);
}

TEST_F(SpaceshipDialogTest, TheFilterIsChosenInItsDialogAndLivesWithTheEditorAndInfoShowsTheShipTutorial) {
    start(spaceshipScenario(kEightPets));
    player().clearParty(0);
    open(0, true, rt::Value::null());
    ASSERT_TRUE(m_Editor->filterButton());
    EXPECT_TRUE(m_Editor->filterButton()->m_ButtonEnabled) << "the tutorials are complete";
    press(m_Editor->filterButton());
    auto filter = queuedOf<game::hud::dialog::FilterPetListDialog>();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->elementsFilter(), 0u) << "a new editor starts unfiltered";
    // The filter's answer (flame only), as its close hands it back.
    const auto& flame = game::hud::dialog::FilterPetListDialog::elementRows()[1];
    // The row is picked by position, so its name is checked before its bit is used. The loop below
    // relies on it too when it expects element id 1.
    ASSERT_EQ(flame.name, "flame");
    filter->close();
    // The test hands the answer over itself: the filter dialog was closed without a choice, and
    // this call does what the dialog's own answer would do.
    m_Editor->updateListFromFilter(flame.bit, 0);
    game::hud::HudManager::update();
    EXPECT_EQ(m_Editor->elementFilter(), flame.bit);
    EXPECT_EQ(m_Editor->petList()->elementFilter(), flame.bit);
    for (const auto& shown : listed())
        EXPECT_EQ(shown->tag()->elementId, 1) << shown->tag()->id;
    // An empty list would pass the loop above without checking a single pet.
    EXPECT_FALSE(listed().empty());
    // Opened again, the filter starts where the editor's is.
    press(m_Editor->filterButton());
    filter = queuedOf<game::hud::dialog::FilterPetListDialog>();
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->elementsFilter(), flame.bit);
    filter->close();
    game::hud::HudManager::update();

    press(m_Editor->infoButton());
    const auto tutorial = queuedOf<game::hud::dialog::TutorialDialog>();
    ASSERT_TRUE(tutorial) << "the ship's tutorial dialog";
}

// ---- tournaments ----------------------------------------------------------------------------

class SpaceshipTournamentTest : public SpaceshipDialogTest {
protected:
    static constexpr int32_t kEventId = 77;
    // Sets up twelve pets, two each of six creatures, so that a party of six can be filled and a
    // second set is left over for the rule of required creatures. Tests here call this in place of
    // start().
    void startTournament() {
        // Two of each common creature at the tournament level.
        start(spaceshipScenario({{21, "east"}, {484, "east"}, {239, "east"}, {21, "east"}, {484, "east"},
                                 {239, "east"}, {534, "west"}, {105, "west"}, {66, "west"}, {534, "west"},
                                 {105, "west"}, {66, "west"}},
                                25));
        game::MPTournamentManager::init();
        // Set right after init() and before the checks below, so TearDown() resets the manager
        // even when one of those checks ends this method early.
        m_TournamentsStarted = true;
        m_Event = event(kEventId);
        ASSERT_TRUE(game::MPTournamentManager::getTournamentRestriction(m_Event.get()));
        ASSERT_EQ(game::MPTournamentManager::getAvailableTournamentPets(*m_Event).size(), 12u);
    }
    // An open common event of the open restriction (parties of six).
    static std::shared_ptr<game::TournamentEvent> event(int32_t id) {
        // The event is built from an object with the fields of a server reply, so it goes through
        // the same constructor that reads one. Parties are stored under the id given here.
        auto reply = rt::Object::create();
        reply->set("id", rt::Value(id));
        reply->set("restrict_id", rt::Value(1));
        reply->set("rarity", rt::Value("common"));
        reply->set("status", rt::Value(1));
        return std::make_shared<game::TournamentEvent>(rt::Value(reply));
    }
    // The tournament player makes the editor follow tournament rules, and the event tells it where
    // the party is stored. With withCard the options also carry an opponent card, as when the
    // editor is opened from one. The card is the dialog that must close along with the editor.
    rt::Value tournamentOptions(bool withCard) {
        auto options = rt::Object::create();
        options->set("tournamentPlayer", rt::Value(std::make_shared<game::TournamentPlayer>(rt::Value::null())));
        options->set("tournamentEvent", rt::Value(std::static_pointer_cast<rt::Object>(m_Event)));
        if (withCard) {
            // A card that was told to close has already destroyed its opponent. One left from a
            // refused close has not, so it is cleaned up here before a new opponent takes its
            // place.
            if (m_Opponent && !m_Opponent->m_Destroyed)
                m_Opponent->cleanup();
            auto recordOptions = rt::Object::create();
            recordOptions->set("playerID", 777);
            recordOptions->set("loadBlobData", false);
            m_Opponent = game::Player::create(rt::Value(recordOptions));
            m_Card = game::hud::HudElement::create<game::hud::dialog::TournamentMultiplayerInfoDialog>(
                nullptr, m_Opponent, nullptr);
            options->set("tournamentDialogInfo", rt::Value(std::static_pointer_cast<rt::Object>(m_Card)));
        }
        return rt::Value(options);
    }
    std::shared_ptr<game::TournamentEvent> m_Event;
    // The fixture keeps its own hold on the card and the opponent, so tests can still ask whether
    // they were closed or destroyed after the editor is gone.
    std::shared_ptr<game::hud::dialog::TournamentMultiplayerInfoDialog> m_Card;
    game::Player::PlayerPtr m_Opponent;
};

// The card is told to drop its loadout only when the editor does close: a
// refused close leaves it open, so a later Confirm still opens what follows;
// told, the card closes.
TEST_F(SpaceshipTournamentTest, ARefusedCloseLeavesTheCardUntoldAndAFullPartyTellsItOnce) {
    startTournament();
    setParty(3, {});
    open(3, false, tournamentOptions(true));
    ASSERT_TRUE(m_Editor->closeButton());
    EXPECT_TRUE(m_Editor->closeButton()->getDisplay()->visible());
    // Five pets in a party of six: one short, so both ways of closing below must be refused.
    for (const int32_t monster : {21, 484, 239, 534, 105})
        drop(pet(monster), player().getNumPetsInParty(3));
    ASSERT_EQ(player().getNumPetsInParty(3), 5);
    press(m_Editor->closeButton());
    EXPECT_EQ(takeInfo(), refusal("infodialog_31_title", msg("tournament_team_defend")));
    EXPECT_FALSE(m_Editor->isClosed());
    EXPECT_FALSE(m_Card->isClosed());
    EXPECT_FALSE(m_Opponent->m_Destroyed);
    // The back key reaches the shown close button.
    m_Editor->onAndroidBackButton();
    EXPECT_EQ(takeInfo(), refusal("infodialog_31_title", msg("tournament_team_defend")));
    EXPECT_FALSE(m_Card->isClosed());

    drop(pet(66), 5);
    press(m_Editor->closeButton());
    EXPECT_TRUE(m_Editor->isClosed());
    EXPECT_TRUE(m_Card->isClosed());
    EXPECT_TRUE(m_Opponent->m_Destroyed) << "the card dropped the opponent's record";
    // Neither of the two refused closes raised an event, only the close that went through.
    EXPECT_EQ(m_PartySizeEvents, 1);
    // The event's party is the edited one.
    const auto stored = player().getTournamentPartyIds(kEventId);
    // The stored list follows the slots in order. indexes() looks up the first pet of each
    // creature, the same one pet() gave to drop().
    EXPECT_EQ(std::vector<int32_t>(stored.begin(), stored.end()), indexes({21, 484, 239, 534, 105, 66}));
}

TEST_F(SpaceshipTournamentTest, TwoOfTheThreeRequiredCreaturesConfirmAFullPartyAndOneNamesAllThree) {
    startTournament();
    const auto restriction = game::MPTournamentManager::getTournamentRestriction(m_Event.get());
    // This changes the restriction object the manager hands out, not a copy, so every later lookup
    // for this event sees it. It is switched off again below, before the check on party size.
    restriction->m_TwoOfThree = true;
    const std::vector<int32_t> required = game::MPTournamentManager::getRandomIds(*m_Event);
    const std::vector<std::string> names = game::MPTournamentManager::getRandomNames(*m_Event);
    ASSERT_EQ(required.size(), 3u);
    ASSERT_EQ(names.size(), 3u);
    // Two of each of the three other creatures.
    std::vector<PetPtr> others;
    // Twelve pets less two of each of the three required creatures leave six, enough to fill a
    // party around a single required one.
    for (const auto& each : player().pets())
        if (std::find(required.begin(), required.end(), each->tag()->id) == required.end())
            others.push_back(each);
    ASSERT_EQ(others.size(), 6u);
    // The refusal lists all three names joined by commas without spaces, whichever of them is
    // aboard.
    const std::string joined = names[0] + "," + names[1] + "," + names[2];
    struct Case {
        const char* what;
        std::vector<PetPtr> party;
        std::string refused;
    };
    // Both parties hold six pets, so the size rule is met and only the number of required
    // creatures differs: one is refused and two are enough. The empty text in the second row
    // stands for no refusal.
    const Case cases[] = {
        {"only the first", {pet(required[0]), others[0], others[1], others[2], others[3], others[4]},
         refusal("infodialog_31_title", joined)},
        {"the first and the second", {pet(required[0]), pet(required[1]), others[0], others[1], others[2], others[3]},
         ""},
    };
    for (const Case& c : cases) {
        setParty(3, {});
        open(3, false, tournamentOptions(true));
        for (size_t slot = 0; slot < c.party.size(); ++slot)
            drop(c.party[slot], static_cast<int32_t>(slot));
        // If a drop had failed, the party would be refused for its size instead, and the row would
        // test the wrong rule.
        ASSERT_EQ(player().getNumPetsInParty(3), 6) << c.what;
        press(m_Editor->confirmButton());
        EXPECT_EQ(takeInfo(), c.refused) << c.what;
        EXPECT_EQ(m_Editor->isClosed(), c.refused.empty()) << c.what;
        m_Editor->close();
    }
    restriction->m_TwoOfThree = false;

    // Five pets under a party of six (another event: none saved yet): the required size.
    m_Event = event(kEventId + 1);
    setParty(3, {});
    open(3, false, tournamentOptions(true));
    for (int32_t slot = 0; slot < 5; ++slot)
        drop(others[static_cast<size_t>(slot)], slot);
    press(m_Editor->confirmButton());
    // The needed party size goes in as the message's only argument.
    auto six = rt::Array::create();
    six->push(rt::Value(6));
    EXPECT_EQ(takeInfo(), refusal("infodialog_31_title",
                                  managers::LocalizationManager::msg("tournament_team_req", rt::Value(six))));
    EXPECT_FALSE(m_Editor->isClosed());
}

TEST_F(SpaceshipTournamentTest, RegisteringThroughTheEditorClearsTheTournamentPartyAndStoresTheRevertedOne) {
    startTournament();
    setParty(3, {});
    open(3, false, tournamentOptions(false));
    for (const int32_t monster : {21, 484, 239, 534, 105, 66})
        drop(pet(monster), player().getNumPetsInParty(3));
    // Reverted to the empty opening party, then filled again in another order.
    press(m_Editor->revertButton());
    EXPECT_EQ(player().getNumPetsInParty(3), 0);
    // The reverse of the first order, with the same six pets. Had the editor stored the party from
    // before the Revert, the set of pets would match but the slots would not, and the comparison
    // below would fail.
    const std::vector<int32_t> order = {66, 105, 534, 239, 484, 21};
    for (size_t slot = 0; slot < order.size(); ++slot)
        drop(pet(order[slot]), static_cast<int32_t>(slot));
    press(m_Editor->confirmButton());
    EXPECT_TRUE(m_Editor->isClosed());
    // Party 3 is only the editing space. The lasting copy sits under the event's id, which is why
    // the next line still finds it.
    EXPECT_EQ(player().getNumPetsInParty(3), 0) << "cleared after registering";
    const auto stored = player().getTournamentPartyIds(kEventId);
    EXPECT_EQ(std::vector<int32_t>(stored.begin(), stored.end()), indexes(order));
    EXPECT_EQ(m_PartySizeEvents, 1);
}

} // namespace

// ---- hud_probe ------------------------------------------------------------------------------

namespace {

// Runs the whole probe in this process with the party editor scenario and returns its output line
// by line. A bad status is reported with EXPECT, so the lines still come back and the caller's
// checks can show what was printed. The temporary folder lives until the end of the function,
// which covers the probe reading its script.
std::vector<std::string> spaceshipProbeRun(const std::string& script, std::string& err) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    std::ofstream(path) << script;
    std::ostringstream out;
    std::ostringstream errors;
    const int status = hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--economy",
                                      std::string(VEX_HUD_PROBE_SCENARIOS) + "/party-editor.json", "--print-party",
                                      "0", "--trace-art", "--print-dialogs", "--script", path.string()},
                                     out, errors);
    err = errors.str();
    art::ArtLibrary::reset();
    EXPECT_EQ(status, 0) << err;
    std::vector<std::string> lines;
    std::istringstream stream(out.str());
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// The lines of one frame that start with one of the words after the frame.
std::vector<std::string> spaceshipProbeFrame(const std::vector<std::string>& lines, int frame,
                                             const std::vector<std::string>& words) {
    // The space after the frame number is part of the match, so frame 1 finds "1 party ..." but
    // not "10 party ...". A word matches as a prefix: "party" takes the line whatever follows it.
    // A line that begins with two of the words would be listed twice, so the words should not be
    // prefixes of each other.
    std::vector<std::string> found;
    for (const auto& line : lines) {
        for (const auto& word : words) {
            const std::string start = std::to_string(frame) + " " + word;
            if (line.compare(0, start.size(), start) == 0)
                found.push_back(line);
        }
    }
    return found;
}

} // namespace

// Runs the probe twice. The first run only opens the editor to learn where the slots are, and the
// second plays the drops at those points, one per frame. The test therefore holds no screen
// positions of its own and keeps working if the art moves the slots.
TEST(SpaceshipDialogProbe, TheDropTableOnTheQueuedEditorPrintsEachPartyAndSizeAndBothRefusals) {
    std::string err;
    // The slot centres, printed once the editor is queued.
    const auto opened = spaceshipProbeRun("1 open spaceshipDialog [0, true, null]\n", err);
    std::vector<std::string> centres(6);
    for (const auto& line : opened) {
        // Takes lines of the form "slot <number> <x> <y>". Other lines fail either the read into
        // the number or the test on the first word. The coordinates stay text, so they go into the
        // script exactly as they were printed, without rounding.
        std::istringstream words(line);
        std::string kind;
        int slot = -1;
        std::string x, y;
        if (words >> kind >> slot >> x >> y && kind == "slot" && slot >= 0 && slot < 6)
            centres[static_cast<size_t>(slot)] = x + " " + y;
    }
    for (const auto& centre : centres)
        ASSERT_FALSE(centre.empty()) << "every slot's centre is printed";
    EXPECT_NE(std::find(opened.begin(), opened.end(), "1 party 0 -1 -1 -1 -1 -1 -1"), opened.end());
    EXPECT_NE(std::find(opened.begin(), opened.end(), "1 size \"0 / 10\" valid 1 visible 1"), opened.end());
    EXPECT_NE(std::find(opened.begin(), opened.end(), "list 0 pet 2 monster 601"), opened.end())
        << "the strongest first";

    // Frame 2 makes the first drop, so the editor opened in frame 1 is already queued. The last
    // line uses the point (1, 1), which lies outside the slots and so takes the pet out of slot 2.
    const std::string script = "1 open spaceshipDialog [0, true, null]\n"
                               "2 drop 501 " + centres[0] + "\n3 drop 502 " + centres[1] + "\n4 drop 601 " +
                               centres[2] + "\n5 drop 21 " + centres[3] + "\n6 drop 301 " + centres[3] +
                               "\n7 drop 201 " + centres[3] + "\n8 drop 484 " + centres[4] +
                               "\n9 drop-slot 0 " + centres[5] + "\n10 drop-slot 1 " + centres[5] +
                               "\n11 drop-slot 2 1 1\n";
    const auto lines = spaceshipProbeRun(script, err);
    // Pet indexes in the scenario's order: 501 0, 502 1, 601 2, 21 3, 301 4, 201 5, 484 6.
    struct Frame {
        int frame;
        std::vector<std::string> lines;
    };
    // The probe prints a line only when its value changes. Frames 6 and 8 are refusals and print
    // neither party nor size. Frames 7, 9 and 10 change the party but leave the size at 10, so
    // only the party line appears. In frame 10 the indexes 0 and 1 change places between slots 1
    // and 5.
    const Frame frames[] = {
        {2, {"2 party 0 0 -1 -1 -1 -1 -1", "2 size \"3 / 10\" valid 1 visible 1"}},
        {3, {"3 party 0 0 1 -1 -1 -1 -1", "3 size \"6 / 10\" valid 1 visible 1"}},
        {4, {"4 party 0 0 1 2 -1 -1 -1", "4 size \"9 / 10\" valid 1 visible 1"}},
        {5, {"5 party 0 0 1 2 3 -1 -1", "5 size \"10 / 10\" valid 1 visible 1"}},
        {6, {}},
        {7, {"7 party 0 0 1 2 5 -1 -1"}},
        {8, {}},
        {9, {"9 party 0 -1 1 2 5 -1 0"}},
        {10, {"10 party 0 -1 0 2 5 -1 1"}},
        {11, {"11 party 0 -1 0 -1 5 -1 1", "11 size \"7 / 10\" valid 1 visible 1"}},
    };
    for (const Frame& f : frames)
        EXPECT_EQ(spaceshipProbeFrame(lines, f.frame, {"party", "size"}), f.lines) << "frame " << f.frame;
    // Both refusals queue an information dialog titled in English.
    for (const int frame : {6, 8}) {
        // Exactly one title per refusal: the frame of the drop must queue one dialog and not a
        // second.
        const auto titles = spaceshipProbeFrame(lines, frame, {"text InfoDialog.info$infoTitle"});
        ASSERT_EQ(titles.size(), 1u) << frame;
        // The English of "infodialog_21_title".
        EXPECT_NE(titles[0].find(" \"Ship Full\""), std::string::npos) << titles[0];
    }
}

// ---- the under-attack notice ----------------------------------------------------------------

namespace {

using SpaceshipNoticeTest = SpaceshipDialogTest;

// The body's text at each frame it changed, the frames counted from the opening one (1).
TEST_F(SpaceshipNoticeTest, TheUnderAttackNoticeCountsDownInWholeServerSecondsFromTheNextFrame) {
    start(spaceshipScenario({}));
    // The unit letters, as start-up reads them.
    managers::TimeManager::postInit();
    managers::TimeManager::setServerTime(1000000);
    auto notice = HudCreationManager::gettingAttackedDialog();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->doesDialogHaveFlag(game::hud::dialog::Dialog::kDialogFlagAlwaysInFront));
    EXPECT_TRUE(notice->doesDialogHaveFlag(game::hud::dialog::Dialog::kDialogFlagOnlyShowThisOne));
    const auto body = std::dynamic_pointer_cast<game::hud::HudText>(notice->getChildElementByName("body"));
    ASSERT_TRUE(body);
    const std::string artText = body->textField()->text();
    const auto shown = [](const char* left) {
        auto arguments = rt::Array::create();
        arguments->push(rt::Value(left));
        return managers::LocalizationManager::msg("getting_attacked", rt::Value(arguments));
    };
    std::vector<std::pair<int, std::string>> changes;
    std::string last = artText;
    // Runs up to an absolute frame number and notes the frame of each change of text. The call
    // with 3 plays frames 1 to 3 and the later one with 64 goes on from frame 4, so the recorded
    // numbers share one count.
    const auto runTo = [&](int frames) {
        for (int frame = m_Runtime->frame(); frame < frames; ++frame) {
            m_Runtime->runFrame();
            m_Runtime->stage().runFrameEvents();
            const std::string now = body->textField()->text();
            if (now != last)
                changes.emplace_back(m_Runtime->frame(), now);
            last = now;
        }
    };
    // An end already passed: the art's text stays.
    notice->updateEndTime(999990);
    runTo(3);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(body->textField()->text(), artText);
    // 125 seconds on: the next frame shows them, then once per whole second.
    managers::TimeManager::setServerTime(1000000);
    notice->updateEndTime(1000125);
    EXPECT_TRUE(changes.empty()) << "nothing before the next frame";
    // 61 more frames make 2013 ms, which rounds to 2 s, so exactly three texts appear: 125, 124
    // and 123 seconds left. A fourth would need 2.5 s, which is 76 frames.
    runTo(64);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(4, shown("02m 05s")));
    EXPECT_EQ(changes[1].second, shown("02m 04s"));
    EXPECT_EQ(changes[2].second, shown("02m 03s"));
    // 33 ms a frame from frame 3, the server time rounded: 1 s after 16 frames, 2 s after 46.
    EXPECT_EQ(changes[1].first, 3 + 16);
    EXPECT_EQ(changes[2].first, 3 + 46);
    notice->close();
}

} // namespace

// The probe's count-down on the stored player: one body line per whole server second.
TEST(SpaceshipNoticeProbe, TheEndTimeLineStartsTheCountDownOnTheQueuedNotice) {
    vex::test::TempDir folder;
    const auto path = folder.path() / "script.txt";
    // Both lines belong to frame 1, and the order matters: the notice has to be queued before the
    // end time can reach it.
    std::ofstream(path) << "1 open gettingAttackedDialog\n1 end-time 1000125\n";
    std::ostringstream out;
    std::ostringstream errors;
    // The clock starts 125 seconds before the end time in the script. 48 frames are just enough,
    // since the last expected change falls in frame 47.
    const int status = hudprobe::run(
        {"--art", vex::test::artFixture("bundled").string(), "--player-data",
         (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--clock", "1000000",
         "--trace-art", "--frames", "48", "--script", path.string()},
        out, errors);
    art::ArtLibrary::reset();
    ASSERT_EQ(status, 0) << errors.str();
    std::vector<std::string> bodies;
    std::istringstream stream(out.str());
    std::string line;
    while (std::getline(stream, line))
        if (line.find(" text GettingAttackedDialog.body ") != std::string::npos)
            bodies.push_back(line);
    const std::string text = "Another player is attacking your home world. You can return in ";
    // The same 16 and 46 frames as in the fixture test, counted here from frame 1, give frames 17
    // and 47. Comparing the whole list also proves that the text is not written again in the
    // frames between.
    EXPECT_EQ(bodies, (std::vector<std::string>{"1 text GettingAttackedDialog.body \"" + text + "02m 05s.\"",
                                                "17 text GettingAttackedDialog.body \"" + text + "02m 04s.\"",
                                                "47 text GettingAttackedDialog.body \"" + text + "02m 03s.\""}));
}
