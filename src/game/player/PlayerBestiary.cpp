/*
 * Keeps a journal of the monsters a player has seen or owned and counts progress through it. The
 * entries live in pages of the save record: a page has an array of ids, where a slot holds one key
 * made from monster id and evolution stage, and two bit arrays that tell whether the key in that
 * slot was seen or owned. Writes look the key up, take a free slot if it is not there, then set
 * bits. Exact queries look up one key, while the others walk the pages. An id of 0 marks a free
 * slot, so key 0 is never stored.
 */
#include "game/player/Player.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "game/player/vo/JournalProgressVO.h"
#include "generated/io2/EncounterSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace game {

namespace {

constexpr std::string_view kPlayerBestiaryLog = "Player";
constexpr int32_t kPlayerBestiarySlots = io2::EncounterSaveData::kEntriesPerPage;
// Keeps the low 29 bits of a key, the part that is compared with a monster id. The top three bits
// drop out, so 0x20000007 and 0x00000007 both give 7.
constexpr int32_t kPlayerBestiaryIdMask = 0x1FFFFFFF;

// Whether slot's bit is set in a bit array of the record.
bool playerBestiaryBit(const engine::DDLArray& bits, int32_t slot) {
    // Slot 37 is found in word 1 (37 / 32) at bit 5 (37 % 32).
    const uint32_t word = bits.getAt(slot / 32).toUint32();
    return ((word >> (slot % 32)) & 1u) != 0;
}

void playerBestiarySetBit(engine::DDLArray& bits, int32_t slot) {
    // The whole word is read and written back with one bit added, so the other 31 slots in it keep
    // their state. The shift is unsigned because slot 31 lands on the sign bit of the stored int.
    const uint32_t word = bits.getAt(slot / 32).toUint32();
    bits.setAt(slot / 32, rt::Value(static_cast<int32_t>(word | (1u << (slot % 32)))));
}

// A record's slots and bit words as plain ints, read at once (the journal
// walks every slot for each question otherwise).
void playerBestiaryRead(const engine::DDLArray& array, std::vector<int32_t>& out) {
    const int32_t length = array.length();
    out.resize(static_cast<size_t>(length));
    const rt::ArrayPtr& values = array.getArrayValues();
    // The direct path needs a dense backing array that covers the full length. A missing, sparse
    // or shorter one goes through getAt below instead.
    if (values && values->isDense() && values->items().size() >= static_cast<size_t>(length)) {
        const auto& items = values->items();
        for (int32_t i = 0; i < length; ++i)
            out[static_cast<size_t>(i)] = items[static_cast<size_t>(i)].toInt32();
        return;
    }
    for (int32_t i = 0; i < length; ++i)
        out[static_cast<size_t>(i)] = array.getAt(i).toInt32();
}

// Where a key was found. A null record means it was not found, and slot is then -1.
struct PlayerBestiarySlot {
    std::shared_ptr<io2::EncounterSaveData> record;
    int32_t slot = -1;
};

// The first slot (records and slots in order) holding the key.
PlayerBestiarySlot playerBestiaryFind(const engine::DDLArray& records, int32_t key) {
    for (int32_t r = 0; r < records.length(); ++r) {
        auto record = records.recordAt<io2::EncounterSaveData>(r);
        if (!record)
            continue;
        // Callers turn key 0 away beforehand, since it would match the first free slot here.
        const int32_t found = record->m_Ids->indexOf(rt::Value(key));
        if (found >= 0)
            return {record, found};
    }
    return {};
}

} // namespace

void Player::setMonsterEncounterDataSeen(int32_t monsterId, int32_t evolutionStage) {
    setMonsterEncounterData(io2::EncounterSaveData::makeEncounterKey(monsterId, evolutionStage),
                            kEncounterSeen);
}

void Player::setMonsterEncounterDataOwned(int32_t monsterId, int32_t evolutionStage) {
    setMonsterEncounterData(io2::EncounterSaveData::makeEncounterKey(monsterId, evolutionStage),
                            kEncounterSeenAndOwn);
    // The event goes out on every call, even when the monster was already owned, so a listener
    // cannot take it as the sign of a first catch.
    dispatchOnMainPlayer(kEventAddedJournalOwnedProgress, rt::Value(-1));
    if (evolutionStage != 0)
        dispatchOnMainPlayer(kEventEvolveBeast, rt::Value(-1));
}

void Player::setMonsterEncounterData(int32_t key, uint32_t state) {
    // Key 0 reads as a free slot: its bits would pass to the next key stored there.
    if (key == 0) {
        rt::Log::info(kPlayerBestiaryLog, "Encounter key 0 not recorded (monster id 0)");
        return;
    }
    PlayerBestiarySlot found = playerBestiaryFind(*m_PlayerSaveData->m_Monsters, key);
    if (!found.record) {
        // Adding does not report which slot was taken, so the key is looked up again afterwards.
        addMonsterEncounterData(key);
        found = playerBestiaryFind(*m_PlayerSaveData->m_Monsters, key);
        if (!found.record)
            return;
    }
    // The seen bit is set for either state, so owned implies seen. No bit is cleared here:
    // reporting an owned monster as merely seen leaves it owned.
    playerBestiarySetBit(*found.record->m_SeenBits, found.slot);
    if (state == static_cast<uint32_t>(kEncounterSeenAndOwn))
        playerBestiarySetBit(*found.record->m_OwnedBits, found.slot);
}

// Stores the key without checking whether it is already present; setMonsterEncounterData searches
// first. A duplicate would use up a second slot, and playerBestiaryFind would still return only
// the first.
void Player::addMonsterEncounterData(int32_t key) {
    if (key == 0) {
        rt::Log::info(kPlayerBestiaryLog, "Encounter key 0 not recorded (monster id 0)");
        return;
    }
    engine::DDLArray& records = *m_PlayerSaveData->m_Monsters;
    for (int32_t r = 0; r < records.length(); ++r) {
        const auto record = records.recordAt<io2::EncounterSaveData>(r);
        if (!record)
            continue;
        // The first free slot in page order is taken. Only the id is written, so the bits of a
        // free slot must already be clear.
        const int32_t free = record->m_Ids->indexOf(rt::Value(0));
        if (free >= 0) {
            record->m_Ids->setAt(free, rt::Value(key));
            return;
        }
    }
    const auto record = io2::EncounterSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                                       m_PlayerSaveData->m_Monsters);
    // Another player's new page stays read-only like its other records: never sent.
    if (!m_PlayerSaveData->isReadWrite())
        record->setReadWrite(false);
    record->m_Ids->setAt(0, rt::Value(key));
}

void Player::resetMonsterEncounterData() {
    engine::DDLArray& records = *m_PlayerSaveData->m_Monsters;
    // The loop runs on the length, so an element that is not a record is still dropped, just
    // without a destroy call.
    while (records.length() > 0) {
        if (auto record = records.pop().as<engine::DDLObject>())
            record->destroy();
    }
}

bool Player::hasSeenMonsterByIdAndEvolution(int32_t monsterId, int32_t evolutionStage) const {
    const int32_t key = io2::EncounterSaveData::makeEncounterKey(monsterId, evolutionStage);
    // Key 0 would match a free slot and report that slot's bits.
    if (key == 0)
        return false;
    const PlayerBestiarySlot found = playerBestiaryFind(*m_PlayerSaveData->m_Monsters, key);
    return found.record && playerBestiaryBit(*found.record->m_SeenBits, found.slot);
}

bool Player::hasOwnedMonsterByIdAndEvolution(int32_t monsterId, int32_t evolutionStage) const {
    const int32_t key = io2::EncounterSaveData::makeEncounterKey(monsterId, evolutionStage);
    if (key == 0)
        return false;
    const PlayerBestiarySlot found = playerBestiaryFind(*m_PlayerSaveData->m_Monsters, key);
    return found.record && playerBestiaryBit(*found.record->m_OwnedBits, found.slot);
}

namespace {

// Whether a slot of any record holds the monster at some stage with the bit set.
bool playerBestiaryAnyStage(const engine::DDLArray& records, int32_t monsterId, bool owned) {
    // Masked in the same way as the keys, so both sides compare by the same 29 bits.
    const int32_t id = monsterId & kPlayerBestiaryIdMask;
    std::vector<int32_t> ids;
    for (int32_t r = 0; r < records.length(); ++r) {
        const auto record = records.recordAt<io2::EncounterSaveData>(r);
        if (!record)
            continue;
        playerBestiaryRead(*record->m_Ids, ids);
        const engine::DDLArray& bits = owned ? *record->m_OwnedBits : *record->m_SeenBits;
        // A match whose bit is clear does not end the walk, because another slot may hold the same
        // monster at a different stage.
        for (int32_t slot = 0; slot < static_cast<int32_t>(ids.size()); ++slot) {
            const int32_t key = ids[static_cast<size_t>(slot)];
            // A free slot holds no monster, not monster 0.
            if (key != 0 && (key & kPlayerBestiaryIdMask) == id && playerBestiaryBit(bits, slot))
                return true;
        }
    }
    return false;
}

} // namespace

bool Player::hasSeenMonsterId(int32_t monsterId) const {
    return playerBestiaryAnyStage(*m_PlayerSaveData->m_Monsters, monsterId, false);
}

bool Player::hasOwnedMonsterById(int32_t monsterId) const {
    return playerBestiaryAnyStage(*m_PlayerSaveData->m_Monsters, monsterId, true);
}

// Counts the monster definitions that pass both filters and how many of them are owned; an empty
// name switches its filter off. With perEvolution each stage counts separately: a monster with
// three stages, owned at stages 0 and 2, adds 3 to the total and 2 to the progress. Without it,
// the same monster adds 1 and 1.
vo::JournalProgressVO Player::getBeastJournalProgress(std::string_view rarityName,
                                                      std::string_view elementName, bool perEvolution) const {
    // One walk over every slot answers all the questions: the owned bit of
    // each key's first slot, and the monster ids owned at any stage.
    std::unordered_map<int32_t, bool> ownedByKey;
    std::unordered_set<int32_t> ownedIds;
    std::vector<int32_t> ids;
    std::vector<int32_t> owned;
    const engine::DDLArray& records = *m_PlayerSaveData->m_Monsters;
    for (int32_t r = 0; r < records.length(); ++r) {
        const auto record = records.recordAt<io2::EncounterSaveData>(r);
        if (!record)
            continue;
        playerBestiaryRead(*record->m_Ids, ids);
        playerBestiaryRead(*record->m_OwnedBits, owned);
        for (int32_t slot = 0; slot < static_cast<int32_t>(ids.size()); ++slot) {
            const int32_t key = ids[static_cast<size_t>(slot)];
            if (key == 0)
                continue;
            const size_t word = static_cast<size_t>(slot / 32);
            // Slots beyond the last stored bit word count as not owned.
            const bool isOwned =
                word < owned.size() && ((static_cast<uint32_t>(owned[word]) >> (slot % 32)) & 1u) != 0;
            // emplace keeps the first entry for a key, the slot playerBestiaryFind would return,
            // so this count agrees with hasOwnedMonsterByIdAndEvolution.
            ownedByKey.emplace(key, isOwned);
            if (isOwned)
                ownedIds.insert(key & kPlayerBestiaryIdMask);
        }
    }

    vo::JournalProgressVO progress;
    for (const auto& definition : managers::MonsterManager::tags()) {
        if (!definition)
            continue;
        if (!rarityName.empty()) {
            const auto rarity = definition->rarity();
            // A definition without a rarity fails when a rarity is asked for; the element filter
            // below works the same way.
            if (!rarity || rarity->m_Name != rarityName)
                continue;
        }
        if (!elementName.empty()) {
            const auto element = definition->element();
            if (!element || element->m_Name != elementName)
                continue;
        }
        if (!perEvolution) {
            ++progress.m_TotalCount;
            if (ownedIds.contains(definition->id & kPlayerBestiaryIdMask))
                ++progress.m_CountedProgress;
            continue;
        }
        // A definition without a stage list adds nothing here, though it counts as one when
        // perEvolution is off.
        const int32_t stages = definition->m_Evos ? static_cast<int32_t>(definition->m_Evos->length()) : 0;
        for (int32_t stage = 0; stage < stages; ++stage) {
            ++progress.m_TotalCount;
            const auto found =
                ownedByKey.find(io2::EncounterSaveData::makeEncounterKey(definition->id, stage));
            if (found != ownedByKey.end() && found->second)
                ++progress.m_CountedProgress;
        }
    }
    return progress;
}

} // namespace game
