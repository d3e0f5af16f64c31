/*
 * Keeps each party as a row of pet indices in m_PartyPetIds, with -1 for an empty slot. Changes
 * made here pass through setPartySlot, which updates the row, copies the default party into the
 * save record and recounts its length. The readers turn indices back into pets through
 * getPetByPetIndex, so a filled slot whose pet cannot be found reads as null. A party id outside
 * the table is refused before a row is touched.
 */
#include "game/player/Player.h"

#include "engine/creatures/Pet.h"
#include "engine/records/DDLArray.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerPartyLog = "Player";

bool playerPartyIdValid(int32_t partyId) {
    return partyId >= 0 && partyId < Player::kPartyIdCOUNT;
}

} // namespace

void Player::setPartySlot(int32_t slot, int32_t petIndex, int32_t partyId) {
    if (!playerPartyIdValid(partyId)) {
        rt::Log::error(kPlayerPartyLog, "Player.setPartySlot(): no party " + std::to_string(partyId));
        return;
    }
    auto& slots = m_PartyPetIds[static_cast<std::size_t>(partyId)];
    // Only the default party is mirrored into the save record; changes to the others stay in
    // memory here.
    const bool saved = partyId == kPartyIdDefault && m_PlayerSaveData && m_PlayerSaveData->m_Party;
    // A pet sits in at most one slot of a party. The slot it leaves is
    // written to the record too, or the saved party would keep it twice.
    if (petIndex != -1) {
        // This must come before the write below: a pet set into the slot it already holds is
        // cleared and then put back, while the other order could erase it. The pet it replaces is
        // dropped, not swapped into the old slot.
        const auto held = std::find(slots.begin(), slots.end(), petIndex);
        if (held != slots.end()) {
            *held = -1;
            if (saved)
                m_PlayerSaveData->m_Party->setAt(static_cast<int32_t>(held - slots.begin()), rt::Value(-1));
        }
    }
    // A slot out of range lands on the nearest end instead of being refused: -3 writes slot 0.
    const int32_t clamped = std::clamp(slot, 0, kMaxPetsInParty - 1);
    slots[static_cast<std::size_t>(clamped)] = petIndex;
    if (saved)
        m_PlayerSaveData->m_Party->setAt(clamped, rt::Value(petIndex));
    calculatePartyLength(partyId);
}

void Player::clearParty(int32_t partyId) {
    for (int32_t slot = 0; slot < kMaxPetsInParty; ++slot)
        setPartySlot(slot, -1, partyId);
}

// Counts filled slots wherever the gaps are: 7, -1, 9 gives 2. An index counts even if its pet
// cannot be found.
int32_t Player::calculatePartyLength(int32_t partyId) {
    if (!playerPartyIdValid(partyId))
        return 0;
    const auto& slots = m_PartyPetIds[static_cast<std::size_t>(partyId)];
    const auto length =
        static_cast<int32_t>(std::count_if(slots.begin(), slots.end(), [](int32_t id) { return id != -1; }));
    if (partyId == kPartyIdDefault && m_PlayerSaveData)
        m_PlayerSaveData->setPartyLength(length);
    return length;
}

Player::PetPtr Player::getPetFromPartySlot(int32_t slot, int32_t partyId) const {
    if (!playerPartyIdValid(partyId) || slot < 0 || slot >= kMaxPetsInParty)
        return nullptr;
    const int32_t index = m_PartyPetIds[static_cast<std::size_t>(partyId)][static_cast<std::size_t>(slot)];
    return index == -1 ? nullptr : getPetByPetIndex(index);
}

// The result has one entry per slot, null where there is no usable pet, so a position in it is
// still the slot number. Incubating pets and fusion feeders are left out of every party; breeding
// or fusing pets only out of the default one, and only without keepBusy.
std::vector<Player::PetPtr>
Player::createPartyablePetsFromIndices(const std::array<int32_t, kMaxPetsInParty>& slots, bool keepBusy,
                                       int32_t partyId) const {
    std::vector<PetPtr> party;
    party.reserve(slots.size());
    for (const int32_t index : slots) {
        PetPtr pet = index == -1 ? nullptr : getPetByPetIndex(index);
        if (pet && (pet->inIncubation() || pet->inFusionAsFeeder()))
            pet = nullptr;
        if (pet && partyId == kPartyIdDefault && !keepBusy && (pet->inBreeding() || pet->inFusion()))
            pet = nullptr;
        party.push_back(std::move(pet));
    }
    return party;
}

// A tournament party without an event (a negative eventId) falls back to the row in m_PartyPetIds.
std::vector<Player::PetPtr> Player::createPartyAsPets(bool keepBusy, int32_t partyId, int32_t eventId) {
    if (partyId == kPartyIdTournament && eventId >= 0)
        return createPartyablePetsFromIndices(getTournamentPartyIds(eventId), keepBusy, partyId);
    return createOwnPartyAsPets(keepBusy, partyId);
}

std::vector<Player::PetPtr> Player::createOwnPartyAsPets(bool keepBusy, int32_t partyId) const {
    if (!playerPartyIdValid(partyId))
        return {};
    return createPartyablePetsFromIndices(m_PartyPetIds[static_cast<std::size_t>(partyId)], keepBusy,
                                          partyId);
}

// ---- the creature rules' view of the parties ----

int32_t Player::getNumPetsInParty(int32_t party) const {
    if (!playerPartyIdValid(party))
        return 0;
    const auto& slots = m_PartyPetIds[static_cast<std::size_t>(party)];
    return static_cast<int32_t>(
        std::count_if(slots.begin(), slots.end(), [](int32_t id) { return id >= 0; }));
}

// The index counts filled slots, not slot numbers: with -1, 12, -1, 30, index 1 gives pet 30. An
// index that is negative or past the last filled slot gives null.
Player::PetPtr Player::getPartyPetByPartyIndex(int32_t index, int32_t party) const {
    if (!playerPartyIdValid(party))
        return nullptr;
    const auto& slots = m_PartyPetIds[static_cast<std::size_t>(party)];
    int32_t occupied = 0;
    for (int32_t slot = 0; slot < kMaxPetsInParty; ++slot) {
        if (slots[static_cast<std::size_t>(slot)] < 0)
            continue;
        if (occupied == index)
            return getPetFromPartySlot(slot, party);
        ++occupied;
    }
    return nullptr;
}

} // namespace game
