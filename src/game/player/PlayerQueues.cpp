// The battle egg and crystal queues and the rules for selling or removing
// pets and eggs.

#include "game/player/Player.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/tiles/Tile.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/EggSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerQueuesLog = "Player";
constexpr std::string_view kPlayerQueuesEggSource = "wild battle victory";
constexpr int32_t kPlayerQueuesDialogEggIncubatorFull = 505;

} // namespace

// ---- eggs ------------------------------------------------------------------------------

std::shared_ptr<managers::vo::EggDataVO> Player::getFirstFreeEggData() const {
    // An entry with monster id -1 counts as free. Entries are reused instead of erased, so the
    // list can hold free slots between occupied ones.
    for (const auto& egg : m_BattleEggQueue) {
        if (egg && egg->getMonsterId() == -1)
            return egg;
    }
    return nullptr;
}

std::shared_ptr<managers::vo::EggDataVO> Player::getFirstEggData() const {
    // The scan runs from the back, so the result is the occupied egg nearest the end of the list.
    // With monster ids [12, -1, 30] it returns 30. If 7 is then added it takes the free middle
    // slot, and 30 is still returned although 7 is newer.
    for (auto it = m_BattleEggQueue.rbegin(); it != m_BattleEggQueue.rend(); ++it) {
        if (*it && (*it)->getMonsterId() != -1)
            return *it;
    }
    return nullptr;
}

std::shared_ptr<managers::vo::EggDataVO> Player::addEggToBattleEggQueue(int32_t monsterId) {
    auto egg = getFirstFreeEggData();
    // The list grows only when no slot is free, so its length follows the largest number of eggs
    // held at once and not the total ever won.
    if (!egg) {
        std::shared_ptr<io2::EggSaveData> record;
        // Without a save list the record stays null and the egg is still built and queued, just
        // with no save record behind it.
        if (m_PlayerSaveData && m_PlayerSaveData->m_BattleEggQueue)
            record = io2::EggSaveData::create(std::nullopt, m_PlayerSaveData->m_BattleEggQueue);
        egg = std::make_shared<managers::vo::EggDataVO>(record);
        m_BattleEggQueue.push_back(egg);
    }
    // A monster id other than -1 is what marks the slot as taken for getFirstFreeEggData and
    // getFirstEggData.
    egg->setMonsterId(monsterId);
    const int32_t lootId = PlayerServices::get().getBreedEggLootIdByMonsterId(monsterId);
    // An egg without a loot definition still hatches by its monster id.
    if (lootId < 0)
        rt::Log::warning(kPlayerQueuesLog, "No egg loot for monster " + std::to_string(monsterId));
    // A negative loot id is stored as well, so a reused slot does not keep the loot id of its
    // previous egg.
    egg->setLootId(lootId);
    // Sent after both ids are set, so a listener that looks at the queue finds the complete egg.
    CustomEvent event(std::string(kEventNewBattleEgg), rt::Value(-1));
    dispatchEvent(event);
    return egg;
}

bool Player::hasBattleEgg() const {
    return getFirstEggData() != nullptr;
}

// Answers the same question as checkBattleEggQueue but opens no dialog, which makes it usable from
// const code.
bool Player::checkBattleEggQueueWithoutWindow() const {
    return hasBattleEgg();
}

bool Player::checkBattleEggQueue() {
    auto egg = getFirstEggData();
    if (!egg)
        return false;
    PlayerServices& services = PlayerServices::get();
    // The dialog may call back after this player is gone, so the callback holds the player weakly
    // and does nothing if it no longer exists. The egg is held strongly, so the callback clears
    // exactly the egg that was shown, even if the queue has changed since.
    std::weak_ptr<Player> weakSelf = sharedAs<Player>();
    services.newBattleEggDialog(egg, kPlayerQueuesEggSource, [weakSelf, egg] {
        if (auto self = weakSelf.lock())
            self->removeEggFromBattleEggQueue(egg);
    });
    // The full-incubator hint comes on top of the egg dialog and does not replace it. It is marked
    // as viewed right after it is requested.
    if (!services.hasIncubatorForEgg(egg)) {
        services.showTutorialDialog(kPlayerQueuesDialogEggIncubatorFull);
        services.setTutorialDialogViewed(kPlayerQueuesDialogEggIncubatorFull);
    }
    // True means that an egg was waiting and its dialog was requested, not that the egg has left
    // the queue.
    return true;
}

// The egg object is reset in place and its entry stays in the list, so other entries keep their
// positions and pointers to them stay valid. The cargo check runs even when the egg is null.
void Player::removeEggFromBattleEggQueue(const std::shared_ptr<managers::vo::EggDataVO>& egg) {
    if (egg)
        egg->reset();
    PlayerServices::get().checkCargo();
}

void Player::sellEgg(const managers::vo::EggDataVO& egg) {
    // Only the payout happens here. The egg keeps its monster id and its queue slot, so clearing
    // it is a separate call to removeEggFromBattleEggQueue.
    sellEggByMonsterTag(managers::MonsterManager::getTagByID(egg.getMonsterId()));
}

void Player::sellEggByMonsterTag(const std::shared_ptr<const engine::MonsterTag>& tag) {
    if (!tag)
        return;
    adjustGameVar(GAME_VAR_CURRENCY, tag->calcSellValue(), "egg");
}

// ---- crystals --------------------------------------------------------------------------

std::shared_ptr<tracked::CrystalDataVO> Player::getFirstFreeCrystalData() const {
    for (const auto& crystal : m_BattleCrystalQueue) {
        if (crystal && crystal->getElementId() == tracked::CrystalDataVO::kNoElement)
            return crystal;
    }
    return nullptr;
}

std::shared_ptr<tracked::CrystalDataVO> Player::getFirstCrystalData() const {
    // Searched from the back like the eggs, with kNoElement in the role that -1 plays there.
    for (auto it = m_BattleCrystalQueue.rbegin(); it != m_BattleCrystalQueue.rend(); ++it) {
        if (*it && (*it)->getElementId() != tracked::CrystalDataVO::kNoElement)
            return *it;
    }
    return nullptr;
}

std::shared_ptr<tracked::CrystalDataVO>
Player::addCrystalToBattleQueue(const tracked::CrystalDataVO& crystal) {
    auto entry = getFirstFreeCrystalData();
    if (!entry) {
        std::shared_ptr<io2::CrystalSaveData> record;
        if (m_PlayerSaveData && m_PlayerSaveData->m_BattleCrystalQueue)
            record = io2::CrystalSaveData::create(std::nullopt, m_PlayerSaveData->m_BattleCrystalQueue);
        entry = std::make_shared<tracked::CrystalDataVO>(record);
        m_BattleCrystalQueue.push_back(entry);
    }
    // The values are copied into an entry owned by the queue, so the caller's crystal is not
    // itself queued. Code that later asks isCrystalInQueue or removes the crystal needs the
    // returned pointer.
    entry->copy(crystal);
    return entry;
}

bool Player::hasBattleCrystal() const {
    return getFirstCrystalData() != nullptr;
}

bool Player::isCrystalInQueue(const std::shared_ptr<tracked::CrystalDataVO>& crystal) const {
    // Compares pointers and not contents: a separate crystal with the same element is not found,
    // and null gives false.
    return crystal && std::find(m_BattleCrystalQueue.begin(), m_BattleCrystalQueue.end(), crystal) !=
                          m_BattleCrystalQueue.end();
}

bool Player::checkBattleCrystalQueue() {
    auto crystal = getFirstCrystalData();
    if (!crystal)
        return false;
    // No removal callback is passed here, unlike the egg dialog, so this method leaves the crystal
    // in the queue.
    PlayerServices::get().newCrystalDialog(crystal);
    return true;
}

void Player::removeCrystalFromBattleEggQueue(const std::shared_ptr<tracked::CrystalDataVO>& crystal) {
    if (crystal)
        crystal->reset();
    PlayerServices::get().checkCargo();
}

// ---- sale and removal rules ------------------------------------------------------------

bool Player::canSellPet() const {
    // At least four pets are needed before the sale, so three remain after it.
    return m_Pets.size() > 3;
}

bool Player::canSellEgg() const {
    // Selling an egg does not reduce the pets, so the bar is one lower: three pets are enough.
    return m_Pets.size() > 2;
}

bool Player::canRemovePet(const engine::Pet& pet) const {
    PlayerServices& services = PlayerServices::get();
    // Captured by reference and never set back, so the incubation pass goes on counting from the
    // habitat total. Two pets in habitats and two in incubation reach 4 on the last one, which
    // passes the limit of 3.
    int32_t housed = 0;
    // Counts the pets living in buildings of the type; true once the count passes `enough`.
    const auto countHoused = [&](std::string_view type, int32_t enough) {
        const BuildingTileList tiles = getBuildingTiles(type);
        if (!tiles)
            return false;
        for (const auto& tile : *tiles) {
            const auto jobs = services.getAppointmentDatas(tile, 0, -1, 0, true);
            if (!jobs)
                continue;
            for (const auto& job : *jobs) {
                // A job counts only if its pet index still resolves to an owned pet. The increment
                // comes last in the condition, so other jobs leave the count alone.
                if (job && getPetByPetIndex(job->getPetIndex()) && ++housed > enough)
                    return true;
            }
        }
        return false;
    };
    if (countHoused("habitat", 3))
        return true;
    // With nobody in a habitat the answer is no, however many pets the incubation buildings hold.
    if (housed == 0)
        return false;
    if (countHoused("incubation", 3))
        return true;
    // Reached with one to three housed pets. A pet in cryo may go when exactly three are housed,
    // while any other pet needs a fourth. This is the only place where the pet passed in matters.
    return pet.inCryo() && housed > 2;
}

} // namespace game
