/*
 * Checks what a main player remembers about chat reports, mutes, home expansions and its parties
 * of six. The tests drive Player through its public calls and then look at three places: the
 * answers it gives, the save data behind them and the calls recorded by the fake services. Parties
 * hold pet indices, not pets, with -1 for an empty slot, so a test that fills a party has to
 * create its pets first. The tournament party also depends on the order of calls, because looking
 * at an event copies that event's party into the shared slots.
 */
#include "game/player/PlayerPetsFixture.h"

#include "engine/app/Globals.h"
#include "engine/records/DDLArray.h"
#include "generated/io2/ChatSaveData.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/PlayerSaveData.h"

#include <algorithm>
#include <optional>

namespace {

using game::Player;
using PetPtr = Player::PetPtr;

class PlayerSocialTest : public vex::test::PlayerPetsFixture {
protected:
    // Makes the player on the first call and returns the same one afterwards, so the pets from
    // socialPets and the test's own calls end up on one player.
    Player::PlayerPtr main() {
        if (!m_Main)
            m_Main = makePetsMainPlayer();
        return m_Main;
    }

    // Main-player pets (indices 0, 1, ...).
    std::vector<PetPtr> socialPets(int32_t count) {
        std::vector<PetPtr> pets;
        for (int32_t i = 0; i < count; ++i)
            pets.push_back(main()->newPetById(kRareId, 1, rt::Value::null(), "", rt::Value::null()));
        return pets;
    }

    int32_t callsStartingWith(std::string_view prefix) const {
        int32_t count = 0;
        for (const std::string& call : m_Services->m_Calls)
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    Player::PlayerPtr m_Main;
};

TEST_F(PlayerSocialTest, ReportsFillARingOfSixteen) {
    auto player = main();
    // Ids 101 to 116 fill slots 0 to 15, and the iterator wraps back to 0. Report 117 then
    // overwrites slot 0, which held 101, and leaves the iterator at 1.
    for (int32_t id = 101; id <= 116; ++id) {
        EXPECT_TRUE(player->canReportGlobalChatMessage(id));
        player->reportGlobalChatMessage(id, nullptr);
        EXPECT_FALSE(player->canReportGlobalChatMessage(id));
    }
    EXPECT_EQ(player->m_PlayerSaveData->m_ChatSaveData->getDeleteMessageIterator(), 0);
    // The 17th report takes the first one's slot: that message may be reported again.
    player->reportGlobalChatMessage(117, nullptr);
    EXPECT_TRUE(player->canReportGlobalChatMessage(101));
    EXPECT_FALSE(player->canReportGlobalChatMessage(102));
    EXPECT_FALSE(player->canReportGlobalChatMessage(117));
    EXPECT_EQ(player->m_PlayerSaveData->m_ChatSaveData->getDeleteMessageIterator(), 1);
}

TEST_F(PlayerSocialTest, ADamagedRingIteratorWrapsInsteadOfWritingPastTheList) {
    auto player = main();
    // 37 wraps to slot 5, as 37 - 2 * 16 = 5, and the iterator moves on to 6.
    player->m_PlayerSaveData->m_ChatSaveData->setDeleteMessageIterator(37);
    player->reportGlobalChatMessage(9, nullptr);
    EXPECT_EQ(player->m_PlayerSaveData->m_ChatSaveData->m_DeletedMessages->getAt(5).toInt32(), 9);
    EXPECT_EQ(player->m_PlayerSaveData->m_ChatSaveData->getDeleteMessageIterator(), 6);
}

TEST_F(PlayerSocialTest, MutingTwiceThenUnmutingOnceUnmutes) {
    auto player = main();
    player->mutePlayer(7);
    // The second mute stores 7 again, so the list holds 7, 7, 8. One unmute removes both entries
    // and leaves only 8.
    player->mutePlayer(7);
    player->mutePlayer(8);
    EXPECT_TRUE(player->isPlayerMuted(7));
    player->unmutePlayer(7);
    EXPECT_FALSE(player->isPlayerMuted(7));
    EXPECT_TRUE(player->isPlayerMuted(8));
    // The chat is told once per stored occurrence; an id not muted changes nothing.
    EXPECT_EQ(callsStartingWith("globalChatMutePlayer"), 3);
    EXPECT_EQ(callsStartingWith("globalChatUnmutePlayer 7"), 2);
    player->unmutePlayer(99);
    EXPECT_EQ(callsStartingWith("globalChatUnmutePlayer"), 2);
    EXPECT_EQ(player->m_PlayerSaveData->m_ChatSaveData->m_MutedPlayers->length(), 1);
}

TEST_F(PlayerSocialTest, RateAppPromptShowsOncePerBuild) {
    auto player = main();
    game::Globals::s_BuildIdentifier = "1.2.0";
    EXPECT_TRUE(player->canViewRateAppDialog());
    player->setNewRateAppLastVersion(game::Globals::s_BuildIdentifier);
    EXPECT_FALSE(player->canViewRateAppDialog());
    game::Globals::s_BuildIdentifier = "1.3.0";
    EXPECT_TRUE(player->canViewRateAppDialog());
    // The build identifier is static and would otherwise carry over into later tests.
    game::Globals::s_BuildIdentifier.clear();
}

TEST_F(PlayerSocialTest, ExpansionsAreRecordedOnceAndASeventeenthIsRefused) {
    auto player = main();
    player->setHomeworldExpansion(500);
    player->setHomeworldExpansion(500);
    EXPECT_EQ(player->getHomeworldExpansionCount(), 1);
    // 500 took one slot despite being set twice, so these fifteen ids fill the other fifteen and
    // 515 lands in the last, index 15.
    for (int32_t id = 501; id <= 515; ++id)
        player->setHomeworldExpansion(id);
    ASSERT_EQ(player->getHomeworldExpansionCount(), 16);
    EXPECT_EQ(player->m_PlayerSaveData->m_ExpansionStoreItemIds->getAt(15).toInt32(), 515);

    player->setHomeworldExpansion(516);
    EXPECT_EQ(player->getHomeworldExpansionCount(), 16);
    EXPECT_FALSE(player->hasHomeworldExpansion(516));
    EXPECT_EQ(logLinesWith("no free expansion slot for store item 516").size(), 1u);
}

TEST_F(PlayerSocialTest, AutoPlacementFillsSlotsInItsOrder) {
    socialPets(7);
    std::vector<int32_t> slots;
    for (int32_t index = 0; index < 7; ++index)
        slots.push_back(main()->autoPlacePetInParty(index, Player::kPartyIdChallenge));
    // The slots are filled in the order 4, 5, 3, 1, 2, 0. The seventh pet finds the party full and
    // gets -1.
    EXPECT_EQ(slots, (std::vector<int32_t>{4, 5, 3, 1, 2, 0, -1}));
    // A pet already placed is not placed twice.
    main()->removeFromParty(3, Player::kPartyIdChallenge);
    // Pet 3 had slot 1, so removing it frees that slot. Pet 0 still sits in slot 4 and is refused,
    // and pet 6 takes slot 1.
    EXPECT_EQ(main()->autoPlacePetInParty(0, Player::kPartyIdChallenge), -1);
    EXPECT_EQ(main()->autoPlacePetInParty(6, Player::kPartyIdChallenge), 1);
    // An empty slot also holds -1, so asking for pet -1 must not match one.
    EXPECT_EQ(main()->getPartySlotFromPet(-1, Player::kPartyIdDefault), -1);
}

TEST_F(PlayerSocialTest, ABreedingPetCannotFightForTheDefaultPartyButCanForTheAllianceOne) {
    auto pets = socialPets(1);
    pets[0]->setInBreeding(true);
    for (const int32_t party : {Player::kPartyIdDefault, Player::kPartyIdAllianceChallenge})
        main()->setPartySlot(0, 0, party);
    EXPECT_TRUE(main()->partyMonsterInBreeding(Player::kPartyIdDefault));
    EXPECT_FALSE(main()->partyCanBattle(Player::kPartyIdDefault));
    EXPECT_TRUE(main()->partyCanBattle(Player::kPartyIdAllianceChallenge));
    // Nothing was placed in this party, and an empty party cannot battle.
    EXPECT_FALSE(main()->partyCanBattle(Player::kPartyIdChallenge));
    // The busy pet stays out of the default line-up, in its slot's place.
    auto monsters = main()->createPartyAsMonsters(false, Player::kPartyIdDefault);
    ASSERT_EQ(monsters.size(), 6u);
    EXPECT_EQ(monsters[0], nullptr);
    // With the first argument true, busy pets are included too.
    EXPECT_EQ(main()->createPartyAsMonsters(true, Player::kPartyIdDefault)[0], pets[0]);
}

TEST_F(PlayerSocialTest, TheTournamentPartyNeedsSixAndMirrorsTheEventLookedAtLast) {
    socialPets(6);
    for (int32_t slot = 0; slot < 5; ++slot)
        main()->setTournamentParty(slot, slot, 30);
    main()->setTournamentParty(2, 5, 31);
    EXPECT_EQ(main()->m_PlayerSaveData->m_Mptournaments->length(), 2);

    // This call is needed for its side effect: it copies event 30's party into the tournament
    // slots that partyCanBattle looks at. Five pets of six are not enough.
    main()->getTournamentPartyIds(30);
    EXPECT_FALSE(main()->partyCanBattle(Player::kPartyIdTournament));
    main()->setTournamentParty(5, 5, 30);
    const auto slots = main()->getTournamentPartyIds(30);
    EXPECT_EQ(slots, (std::array<int32_t, 6>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(main()->partyCanBattle(Player::kPartyIdTournament));

    // An event without a record empties the tournament party.
    EXPECT_EQ(main()->getTournamentPartyIds(77), (std::array<int32_t, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(main()->getNumPetsInParty(Player::kPartyIdTournament), 0);

    // With an event id the tournament party is that event's saved one, and
    // party 3 mirrors it; without, party 3's own slots.
    const auto party = main()->createPartyAsPets(false, Player::kPartyIdTournament, 31);
    ASSERT_EQ(party.size(), 6u);
    EXPECT_EQ(party[2], main()->getPetByPetIndex(5));
    EXPECT_EQ(std::count(party.begin(), party.end(), nullptr), 5);
    EXPECT_EQ(main()->m_PartyPetIds[Player::kPartyIdTournament][2], 5);
    // Without an event id the slots still hold the copy of event 31 made by the call above, so the
    // result is the same.
    EXPECT_EQ(main()->createPartyAsPets(false, Player::kPartyIdTournament, -1), party);

    // Only events still open to the player count.
    m_Services->m_OpenTournamentEvents = {31};
    // Event 30 has a full party but is not open, so only the slots of event 31 are listed.
    EXPECT_EQ(main()->getAllTournamentPetIds(), (std::vector<int32_t>{-1, -1, 5, -1, -1, -1}));
}

} // namespace
