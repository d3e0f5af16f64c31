// The party editor registering for a tournament against the stand-in server
// on loopback: opened as the registration opens it (the event and the
// player's tournament record, no opponent card), six pets dropped into its
// slots and Confirm pressed, the server lists the player for the event; the
// party saved for the event at the editor's close is the one a restarted
// client reads back.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/hud/HudStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudDragable.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"
#include "standin/AdminCommand.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::MPTournamentManager;
using game::hud::ButtonElement;
using game::hud::dialog::SpaceshipDialog;
using managers::DialogManager;

constexpr int32_t kEditorStandinEventId = 1;
// Common creatures at the level a tournament takes.
constexpr int32_t kEditorStandinCreatures[] = {21, 484, 239, 534, 105, 66};
constexpr int32_t kEditorStandinPetLevel = 25;

class PartyEditorStandinTest : public vex::test::HudStandinFixture {
protected:
    void SetUp() override {
        HudStandinFixture::SetUp();
        if (HasFatalFailure())
            return;
        putOnStage();
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        MPTournamentManager::reset();
    }
    void TearDown() override {
        m_Editor.reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        MPTournamentManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        HudStandinFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        return startOnStage();
    }
    // The pet let go over the slot's centre, as the list's drag ends there
    // (this home has no habitat to list them: the drop is the same).
    void drop(const std::shared_ptr<engine::Pet>& pet, int32_t slot) {
        const auto bounds =
            m_Editor->partyHud().at(static_cast<size_t>(slot))->getDisplay()->getBounds(m_Stage.get());
        m_Editor->onPetDrop(pet, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        game::hud::HudManager::update();
    }
    int servicesSent(const std::string& service) {
        int count = 0;
        for (const auto& request : serverLog())
            count += request.value("service", "") == service ? 1 : 0;
        return count;
    }

    std::shared_ptr<SpaceshipDialog> m_Editor;
};

TEST_F(PartyEditorStandinTest, RegisteringThroughTheEditorListsTheEventAndARestartReadsItsPartyBack) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    const int64_t now = static_cast<int64_t>(managers::TimeManager::getServerTime());
    {
        std::ostringstream out;
        std::ostringstream errors;
        ASSERT_EQ(standin::runAdminCommand({"add-tournament", "--db=" + serverFolder.file("standin.db").string(),
                                            "--rarity", "common", "--register", std::to_string(now - 10), "--start",
                                            std::to_string(now + 1000), "--finish", std::to_string(now + 100000)},
                                           out, errors, now),
                  0)
            << errors.str();
    }
    std::vector<int32_t> seated;
    for (const int32_t creature : kEditorStandinCreatures) {
        auto pet = player->newPetById(creature, kEditorStandinPetLevel, rt::Value::null(), "", rt::Value::null());
        ASSERT_TRUE(pet) << creature;
        seated.push_back(pet->getIndex());
    }
    // The tournaments as the game loads them: events, registrations, the player's record.
    MPTournamentManager::init();
    ASSERT_TRUE(exchangeUntil([] { return MPTournamentManager::getEvent(kEditorStandinEventId) != nullptr; }))
        << allLog();
    const auto event = MPTournamentManager::getEvent(kEditorStandinEventId);
    ASSERT_FALSE(MPTournamentManager::isRegistered(kEditorStandinEventId));

    auto options = rt::Object::create();
    options->set("tournamentPlayer", rt::Value(std::make_shared<game::TournamentPlayer>(rt::Value::null())));
    options->set("tournamentEvent", rt::Value(std::static_pointer_cast<rt::Object>(event)));
    m_Editor = game::hud::HudCreationManager::spaceshipDialog(game::Player::kPartyIdTournament, false,
                                                              rt::Value(options));
    ASSERT_TRUE(m_Editor);
    game::hud::HudManager::update();
    frames();
    for (size_t slot = 0; slot < seated.size(); ++slot)
        drop(player->getPetByPetIndex(seated[slot]), static_cast<int32_t>(slot));
    ASSERT_EQ(player->getNumPetsInParty(game::Player::kPartyIdTournament), 6);

    clearServerLog();
    press(m_Editor->confirmButton());
    EXPECT_TRUE(m_Editor->isClosed());
    ASSERT_TRUE(exchangeUntil([] { return MPTournamentManager::isRegistered(kEditorStandinEventId); })) << allLog();
    ASSERT_TRUE(exchangeUntil([] { return managers::TransactionManager::isLastCallComplete(); })) << allLog();
    EXPECT_EQ(servicesSent("registerForTournamentEvent"), 1);
    EXPECT_EQ(player->getNumPetsInParty(game::Player::kPartyIdTournament), 0) << "cleared once registered";
    const auto stored = player->getTournamentPartyIds(kEditorStandinEventId);
    EXPECT_EQ(std::vector<int32_t>(stored.begin(), stored.end()), seated);

    // The restarted client: the server still lists the event, and the saved party holds the six pets.
    m_Editor.reset();
    DialogManager::reset();
    MPTournamentManager::reset();
    player.reset();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    resetClient();
    auto again = start();
    ASSERT_TRUE(again && again->m_PlayerDataLoaded) << allLog();
    MPTournamentManager::init();
    ASSERT_TRUE(exchangeUntil([] { return MPTournamentManager::isRegistered(kEditorStandinEventId); })) << allLog();
    const auto read = again->getTournamentPartyIds(kEditorStandinEventId);
    EXPECT_EQ(std::vector<int32_t>(read.begin(), read.end()), seated);
    for (size_t slot = 0; slot < seated.size(); ++slot) {
        const auto pet = again->getPetByPetIndex(read[slot]);
        ASSERT_TRUE(pet) << slot;
        EXPECT_EQ(pet->tag()->id, kEditorStandinCreatures[slot]);
        EXPECT_EQ(pet->level(), kEditorStandinPetLevel);
    }
}

} // namespace

#endif
