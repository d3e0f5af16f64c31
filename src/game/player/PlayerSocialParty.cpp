/*
 * Places pets in a player's parties, tells whether a party can fight, and links tournament parties
 * in the save data to the live party slots. A party is a fixed array of pet indices in
 * m_PartyPetIds, where -1 marks an empty slot. Placement searches that array and writes through
 * setPartySlot. setTournamentParty writes to the saved record alone, so getTournamentPartyIds has
 * to run before the live tournament party shows the saved line-up.
 */
#include "game/player/Player.h"

#include "engine/creatures/Pet.h"
#include "engine/records/DDLArray.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <optional>

namespace game {

namespace {

// Guards the indexing of m_PartyPetIds: valid ids run from 0 to kPartyIdCOUNT - 1, and a negative
// id is refused before the cast to size_t turns it into a huge index.
bool playerSocialPartyValid(int32_t partyId) {
    return partyId >= 0 && partyId < Player::kPartyIdCOUNT;
}

} // namespace

// ---- party placement and readiness ----

std::array<int32_t, Player::kMaxPetsInParty>* Player::getPartyIds(int32_t partyId) {
    // The caller gets a pointer into the live party, so writes through it bypass setPartySlot; an
    // invalid id gives null.
    return playerSocialPartyValid(partyId) ? &m_PartyPetIds[static_cast<std::size_t>(partyId)] : nullptr;
}

int32_t Player::getPartySlotFromPet(int32_t petIndex, int32_t partyId) const {
    // -1 marks an empty slot, so searching for it would return the first free slot as if a pet
    // stood there.
    if (petIndex == -1 || !playerSocialPartyValid(partyId))
        return -1;
    const auto& slots = m_PartyPetIds[static_cast<std::size_t>(partyId)];
    const auto held = std::find(slots.begin(), slots.end(), petIndex);
    return held == slots.end() ? -1 : static_cast<int32_t>(held - slots.begin());
}

bool Player::petInParty(int32_t petIndex, int32_t partyId) const {
    return getPartySlotFromPet(petIndex, partyId) != -1;
}

void Player::removeFromParty(int32_t petIndex, int32_t partyId) {
    const int32_t slot = getPartySlotFromPet(petIndex, partyId);
    if (slot != -1)
        setPartySlot(slot, -1, partyId);
}

// Returns the slot filled, or -1 when the id is invalid, the pet is already in this party or no
// slot is free. Slots are tried in the order of s_AutoFillOrder.
int32_t Player::autoPlacePetInParty(int32_t petIndex, int32_t partyId) {
    if (!playerSocialPartyValid(partyId) || petInParty(petIndex, partyId))
        return -1;
    for (const int32_t slot : s_AutoFillOrder) {
        if (!getPetFromPartySlot(slot, partyId)) {
            setPartySlot(slot, petIndex, partyId);
            return slot;
        }
    }
    return -1;
}

bool Player::partyMonsterInBreeding(int32_t partyId) const {
    for (int32_t slot = 0; slot < kMaxPetsInParty; ++slot) {
        const PetPtr pet = getPetFromPartySlot(slot, partyId);
        if (pet && pet->inBreeding())
            return true;
    }
    return false;
}

// The rule depends on the party: a tournament party must be full, the default party needs one pet
// that is free, and other parties need one filled slot.
bool Player::partyCanBattle(int32_t partyId) const {
    if (!playerSocialPartyValid(partyId))
        return false;
    if (partyId == kPartyIdTournament)
        return getNumPetsInParty(kPartyIdTournament) == kMaxPetsInParty;
    for (int32_t slot = 0; slot < kMaxPetsInParty; ++slot) {
        const int32_t index =
            m_PartyPetIds[static_cast<std::size_t>(partyId)][static_cast<std::size_t>(slot)];
        if (index == -1)
            continue;
        if (partyId != kPartyIdDefault)
            return true;
        // The default party fights at home: a pet busy in a building cannot.
        const PetPtr pet = getPetByPetIndex(index);
        if (pet && !pet->inBreeding() && !pet->inFusion())
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<engine::Monster>> Player::createPartyAsMonsters(bool keepBusy,
                                                                            int32_t partyId) const {
    std::vector<std::shared_ptr<engine::Monster>> monsters;
    if (!playerSocialPartyValid(partyId))
        return monsters;
    for (PetPtr& pet :
         createPartyablePetsFromIndices(m_PartyPetIds[static_cast<std::size_t>(partyId)], keepBusy, partyId))
        monsters.push_back(std::move(pet));
    return monsters;
}

// ---- tournament parties ----

io2::MPTournamentSaveData* Player::findTournamentPartyRecord(int32_t eventId) const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_Mptournaments)
        return nullptr;
    const engine::DDLArray& records = *m_PlayerSaveData->m_Mptournaments;
    const int32_t count = records.length();
    for (int32_t i = 0; i < count; ++i) {
        auto record = records.recordAt<io2::MPTournamentSaveData>(i);
        // The raw pointer outlives this local handle, so it stays valid only as long as the saved
        // list holds the record.
        if (record && record->getEventId() == eventId)
            return record.get();
    }
    return nullptr;
}

// Besides returning the ids, this overwrites the live tournament party. An event without a record
// yields -1 in all slots and so empties that party.
std::array<int32_t, Player::kMaxPetsInParty> Player::getTournamentPartyIds(int32_t eventId) {
    std::array<int32_t, kMaxPetsInParty> slots;
    slots.fill(-1);
    if (const io2::MPTournamentSaveData* record = findTournamentPartyRecord(eventId);
        record && record->m_Party) {
        // The saved list may be shorter or longer than a party: missing entries stay -1 and extra
        // ones are ignored.
        const int32_t count = std::min(record->m_Party->length(), kMaxPetsInParty);
        for (int32_t i = 0; i < count; ++i)
            slots[static_cast<std::size_t>(i)] = record->m_Party->getAt(i).toInt32();
    }
    for (int32_t i = 0; i < kMaxPetsInParty; ++i)
        setPartySlot(i, slots[static_cast<std::size_t>(i)], kPartyIdTournament);
    return slots;
}

void Player::setTournamentParty(int32_t slot, int32_t petIndex, int32_t eventId) {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_Mptournaments)
        return;
    io2::MPTournamentSaveData* record = findTournamentPartyRecord(eventId);
    if (!record) {
        auto created = io2::MPTournamentSaveData::create(std::nullopt, m_PlayerSaveData->m_Mptournaments);
        created->setEventId(eventId);
        record = created.get();
    }
    // std::clamp needs a low bound no greater than the high one, and an empty list would give the
    // range 0 to -1. With 3 entries, slot 7 is written to entry 2.
    if (!record->m_Party || record->m_Party->length() == 0)
        return;
    // Clamped as the party slots are: an index past the saved list would throw.
    record->m_Party->setAt(std::clamp(slot, 0, record->m_Party->length() - 1), rt::Value(petIndex));
}

std::vector<int32_t> Player::getAllTournamentPetIds() const {
    std::vector<int32_t> ids;
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_Mptournaments)
        return ids;
    const engine::DDLArray& records = *m_PlayerSaveData->m_Mptournaments;
    const int32_t count = records.length();
    for (int32_t i = 0; i < count; ++i) {
        auto record = records.recordAt<io2::MPTournamentSaveData>(i);
        if (!record || !record->m_Party ||
            !PlayerServices::get().tournamentEventOpenToPlayer(record->getEventId()))
            continue;
        // Ids are copied as saved, so a -1 from an empty slot and a pet used in two events both
        // reach the caller.
        const int32_t slots = record->m_Party->length();
        for (int32_t slot = 0; slot < slots; ++slot)
            ids.push_back(record->m_Party->getAt(slot).toInt32());
    }
    return ids;
}

} // namespace game
