/*
 * Checks how a player's parties store pets and which figures are computed from them: lengths, top
 * pets, averages, challenge power and jack offsets. Most tests fill m_Main through partyPets and
 * then place pets with setPartySlot, which takes a slot, a pet index and a party. New pets are
 * numbered from 0, so a pet's index is also its position in the first returned vector. A party is
 * a row of m_PartyPetIds in which -1 marks an empty slot; the default party is also mirrored in
 * the save record, and savedSlot reads that mirror.
 */
#include "game/player/PlayerPetsFixture.h"

#include "engine/records/DDLArray.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <limits>

namespace {

using game::Player;
using PetPtr = Player::PetPtr;

class PlayerPartyTest : public vex::test::PlayerPetsFixture {
protected:
    // A main player with pets of the levels given (indices 0, 1, ...).
    std::vector<PetPtr> partyPets(const std::vector<int32_t>& levels, int32_t monsterId = kRareId) {
        // The player is made once per test, so a second call adds to the same collection and
        // numbering goes on: after six pets the next one has index 6. A test may also set m_Main
        // itself first.
        if (!m_Main)
            m_Main = makePetsMainPlayer();
        std::vector<PetPtr> pets;
        for (int32_t level : levels)
            pets.push_back(m_Main->newPetById(monsterId, level, rt::Value::null(), "", rt::Value::null()));
        return pets;
    }

    // Dereferences m_Main without a check, so a pet or player must have been made first.
    int32_t savedSlot(int32_t slot) const { return m_Main->m_PlayerSaveData->m_Party->getAt(slot).toInt32(); }

    Player::PlayerPtr m_Main;
};

TEST_F(PlayerPartyTest, SetPartySlotMovesClampsAndSavesTheDefaultParty) {
    auto pets = partyPets({1, 1});
    m_Main->setPartySlot(2, 0, Player::kPartyIdDefault);
    // Moving a pet empties its old slot, in the saved party too (it used to
    // stay there, so a reload showed the pet twice).
    m_Main->setPartySlot(5, 0, Player::kPartyIdDefault);
    EXPECT_EQ(m_Main->m_PartyPetIds[0][2], -1);
    EXPECT_EQ(m_Main->m_PartyPetIds[0][5], 0);
    EXPECT_EQ(savedSlot(2), -1);
    EXPECT_EQ(savedSlot(5), 0);
    // The length counts the pet once: a move is neither a copy nor a removal.
    EXPECT_EQ(m_Main->m_PlayerSaveData->getPartyLength(), 1);

    // The slots are 0 to 5, so 9 is clamped to 5 and -3 to 0. The order of the rows matters,
    // because the count below depends on pet 1 landing on pet 0 first and moving away afterwards.
    const struct {
        int32_t slot;
        int32_t expected;
    } clamps[] = {{9, 5}, {-3, 0}};
    for (const auto& entry : clamps) {
        m_Main->setPartySlot(entry.slot, 1, Player::kPartyIdDefault);
        EXPECT_EQ(m_Main->m_PartyPetIds[0][static_cast<std::size_t>(entry.expected)], 1) << entry.slot;
        EXPECT_EQ(savedSlot(entry.expected), 1) << entry.slot;
    }
    // Slot 5 took pet 1 over pet 0, then pet 1 moved on to slot 0.
    EXPECT_EQ(m_Main->getNumPetsInParty(0), 1);
    // Pet 0 was pushed out by pet 1 and not put elsewhere, so of the two pets one is left, in the
    // live party and in the save.
    EXPECT_EQ(m_Main->m_PlayerSaveData->getPartyLength(), 1);
}

TEST_F(PlayerPartyTest, OnlyTheDefaultPartyIsSaved) {
    partyPets({1});
    // This party is row 1 of m_PartyPetIds; the saved slot and the saved length must stay as they
    // were.
    m_Main->setPartySlot(3, 0, Player::kPartyIdAllianceChallenge);
    EXPECT_EQ(m_Main->m_PartyPetIds[1][3], 0);
    EXPECT_EQ(savedSlot(3), -1);
    EXPECT_EQ(m_Main->m_PlayerSaveData->getPartyLength(), 0);
    EXPECT_EQ(m_Main->calculatePartyLength(Player::kPartyIdAllianceChallenge), 1);
    // An unknown party changes nothing.
    m_Main->setPartySlot(0, 0, Player::kPartyIdCOUNT);
    EXPECT_EQ(m_Main->getNumPetsInParty(Player::kPartyIdCOUNT), 0);
}

TEST_F(PlayerPartyTest, PartyPetByPositionCountsOccupiedSlotsOnly) {
    // Ten pets are needed so that indices 7 and 9 exist.
    auto pets = partyPets({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    m_Main->setPartySlot(1, 7, Player::kPartyIdChallenge);
    m_Main->setPartySlot(3, 9, Player::kPartyIdChallenge);
    EXPECT_EQ(m_Main->getNumPetsInParty(Player::kPartyIdChallenge), 2);
    // Slots 1 and 3 are filled, so position 0 means slot 1, position 1 means slot 3, and position
    // 2 is past the end and gives null. getPetFromPartySlot below takes the raw slot instead, so
    // there 0 is an empty slot.
    EXPECT_EQ(m_Main->getPartyPetByPartyIndex(0, Player::kPartyIdChallenge), pets[7]);
    EXPECT_EQ(m_Main->getPartyPetByPartyIndex(1, Player::kPartyIdChallenge), pets[9]);
    EXPECT_EQ(m_Main->getPartyPetByPartyIndex(2, Player::kPartyIdChallenge), nullptr);
    EXPECT_EQ(m_Main->getPetFromPartySlot(1, Player::kPartyIdChallenge), pets[7]);
    EXPECT_EQ(m_Main->getPetFromPartySlot(0, Player::kPartyIdChallenge), nullptr);

    m_Main->clearParty(Player::kPartyIdChallenge);
    EXPECT_EQ(m_Main->getNumPetsInParty(Player::kPartyIdChallenge), 0);
    EXPECT_EQ(m_Main->getPartyPetByPartyIndex(0, Player::kPartyIdChallenge), nullptr);
}

TEST_F(PlayerPartyTest, PartyAsPetsLeavesBusyPetsOutInTheirSlots) {
    auto pets = partyPets({1, 1, 1, 1, 1});
    pets[0]->setInBreeding(true);
    pets[1]->setInFusion(true);
    pets[2]->setInIncubation(true);
    pets[3]->setInFusionAsFeeder(true);
    // Both parties get pet n in slot n for 0 to 4, and slot 5 stays empty.
    for (int32_t party : {Player::kPartyIdDefault, Player::kPartyIdAllianceChallenge}) {
        for (int32_t slot = 0; slot < 5; ++slot)
            m_Main->setPartySlot(slot, slot, party);
    }
    // The result has one entry per slot, with null for a pet left out, so pets[4] stays at
    // position 4 instead of moving up.
    const std::vector<PetPtr> restDefault = {nullptr, nullptr, nullptr, nullptr, pets[4], nullptr};
    // Breeding and fusion pets can be let in, but incubating pets and fusion feeders stay out in
    // both parties. The alliance challenge lets the first two in even when the flag is false.
    const std::vector<PetPtr> keepBusy = {pets[0], pets[1], nullptr, nullptr, pets[4], nullptr};
    EXPECT_EQ(m_Main->createPartyAsPets(false, Player::kPartyIdDefault, -1), restDefault);
    EXPECT_EQ(m_Main->createPartyAsPets(true, Player::kPartyIdDefault, -1), keepBusy);
    EXPECT_EQ(m_Main->createPartyAsPets(false, Player::kPartyIdAllianceChallenge, -1), keepBusy);
}

TEST_F(PlayerPartyTest, TopPetsKeepTheStrongestWeakestFirst) {
    // Power grows with the level: the levels stand for powers 5, 9, 9, 2, 7.
    auto pets = partyPets({5, 9, 9, 2, 7});
    // The expected list rests on power following level; these asserts stop the test if that no
    // longer holds.
    ASSERT_LT(pets[0]->power(), pets[4]->power());
    ASSERT_LT(pets[4]->power(), pets[1]->power());
    ASSERT_EQ(pets[1]->power(), pets[2]->power());
    // Top three of levels 5, 9, 9, 2, 7, weakest first: 7, then the two nines. On the tie the
    // later pet, index 2, comes before index 1.
    const std::vector<PetPtr> expected = {pets[4], pets[2], pets[1]};
    EXPECT_EQ(m_Main->getTopPets(3), expected);
    EXPECT_TRUE(m_Main->isTopBeast(pets[4], 3));
    EXPECT_FALSE(m_Main->isTopBeast(pets[0], 3));
}

TEST_F(PlayerPartyTest, AveragesAndPartyPowerSumInIntegers) {
    // Made before any pet exists, to show that an empty collection averages to 0 instead of
    // dividing by zero. partyPets then reuses this player.
    m_Main = makePetsMainPlayer();
    EXPECT_EQ(m_Main->getTopTenAverageMonsterPower(), 0);
    EXPECT_EQ(m_Main->getPartyPower(Player::kPartyIdDefault), 0);

    // Eleven pets: the weakest is not among the ten averaged.
    auto pets = partyPets({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // Each power is cut to an integer before it is added: 2.7 and 3.6 would give 5, not 6. The
    // loop starts at 1 to skip the level 1 pet, and the division drops its remainder too.
    int32_t sum = 0;
    for (std::size_t i = 1; i < pets.size(); ++i)
        sum += static_cast<int32_t>(pets[i]->power());
    EXPECT_EQ(m_Main->getTopTenAverageMonsterPower(), sum / 10);

    m_Main->setPartySlot(0, 0, Player::kPartyIdDefault);
    m_Main->setPartySlot(4, 3, Player::kPartyIdDefault);
    EXPECT_EQ(m_Main->getPartyPower(Player::kPartyIdDefault),
              static_cast<int32_t>(pets[0]->power()) + static_cast<int32_t>(pets[3]->power()));
}

TEST_F(PlayerPartyTest, AllianceChallengePowerWeighsRarityGroupsOfSix) {
    // Six common pets, base 2: each counts 2^(6 - 1) times its power.
    auto commons = partyPets({10, 10, 10, 10, 10, 10}, kStarterId);
    // Common has rarity id 1, hence 2^5 = 32. One pet's power stands for all six, as they share
    // definition and level. The leading group's weight is 1.
    const double commonPower = commons[0]->power() * 32 * 6;
    EXPECT_EQ(m_Main->getAllianceChallengePower(), rt::num::toInt32(commonPower));
    // A seventh adds nothing.
    partyPets({10}, kStarterId);
    EXPECT_EQ(m_Main->getAllianceChallengePower(), rt::num::toInt32(commonPower));
    // A legendary group (weight 2^0) ranks second: half its value is added.
    auto legendary = partyPets({10}, kLegendaryId);
    // Legendary has rarity id 6, hence 2^0 = 1. The 0.5 is the second row of the fixture's team
    // weights, and the sum is cut to an integer once, at the end.
    EXPECT_EQ(m_Main->getAllianceChallengePower(),
              rt::num::toInt32(commonPower + 0.5 * legendary[0]->power()));
}

TEST_F(PlayerPartyTest, JackOffsetsStayBetweenMinusOneAndAThird) {
    // Power: exponent 1, factor 2. Level: exponent 0.5, factor 1, the power
    // term truncated to an integer.
    const struct {
        int32_t taker;
        int32_t victim;
        double byPower;
        double byLevel;
    } cases[] = {
        {100, 100, 0, 0},
        {90, 100, 0.2, 3.0 / 100}, // sqrt(10) -> 3
        {50, 100, 0.3, 7.0 / 100}, // 1.0 by power, clamped; sqrt(50) -> 7
        {100, 50, -1, 0},          // -2 clamped; the root of -50 is not a number, truncated to 0
        {10, 0, -1, -1},           // -inf by power; level: int(NaN) = 0, 0 / 0
        {-10, 0, 0.3, 0.3},        // +inf; level: sqrt(10) -> 3, 3 / 0
        {0, 0, -1, -1},            // 0 / 0
    };
    for (const auto& entry : cases) {
        // A NaN compares unequal even to itself, so the 0 / 0 row also proves that NaN is turned
        // into -1.
        EXPECT_DOUBLE_EQ(Player::jackOffsetByPower(entry.taker, entry.victim), entry.byPower)
            << entry.taker << " " << entry.victim;
        EXPECT_DOUBLE_EQ(Player::jackOffsetByLevel(entry.taker, entry.victim), entry.byLevel)
            << entry.taker << " " << entry.victim;
    }
}

TEST_F(PlayerPartyTest, JackOffsetComparesTheTopTenAverages) {
    partyPets({20});
    auto weak = makeOtherPlayer(7);
    EXPECT_EQ(weak->getTopTenAverageMonsterPower(), 0);
    // 2 x (avg - 0) / avg = 2, clamped; the other way round -inf.
    EXPECT_DOUBLE_EQ(Player::jackOffset(*weak, *m_Main), 0.3);
    EXPECT_DOUBLE_EQ(Player::jackOffset(*m_Main, *weak), -1);
}

} // namespace
