#include "game/player/Player.h"

#include "engine/app/Globals.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/BuildingSaveData.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/EggSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/Position.h"
#include "generated/io2/RuntimeOptions.h"
#include "generated/io2/StoreItemSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "generated/io2/TileSaveData.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kPlayerLoadLog = "Player";
constexpr double kPlayerLoadSecondsPerDay = 86400;
// The battle style that only a high enough level may keep.
constexpr int32_t kPlayerLoadBattleStyleTotalControl = 2;

void playerLoadLog(std::string_view message) {
    rt::Log::info(kPlayerLoadLog, message);
}

// A later record with an index already loaded: it is not loaded (it would
// be found instead of the first, or deleted with it), and the own player's
// is reported as a bad record; it stays on the server.
void playerLoadRejectDuplicate(const engine::DDLObject& record, std::string_view kind, int32_t index,
                               bool isReported) {
    playerLoadLog("IO2 error: " + std::string(kind) + " " + record.getFieldSpecification() +
                  " repeats index " + std::to_string(index) + "; not loaded");
    if (isReported)
        managers::SaveDataManager::reportBadBlob(record.getFieldSpecificationHash());
}

// Flat entries a pet may take for the indices already loaded; the floor
// covers the indices of a player who has made many more pets than it keeps.
constexpr size_t kPlayerLoadIndexBitsPerPet = 4;
constexpr size_t kPlayerLoadIndexBitsSlack = 1024;

} // namespace

// ---- loading ------------------------------------------------------------------------

bool Player::loadWritesBack() const {
    // Another player's records are only a view: repairs stay in memory.
    return (isMainPlayer() || m_IsMainPlayerOption) && !m_RootRecordBad;
}

void Player::loadPlayerHandler() {
    // A destroyed player (also one whose load reply arrives after cleanup)
    // has released its records and must not be rebuilt from them.
    if (m_Destroyed) {
        rt::Log::error(kPlayerLoadLog, "loadPlayerHandler called on destroyed player");
        return;
    }
    if (!m_PlayerSaveData) {
        rt::Log::error(kPlayerLoadLog, "loadPlayerHandler called without save data");
        return;
    }
    playerLoadLog("Player.loadPlayerHandler: null");
    m_RootRecordBad = managers::SaveDataManager::isRootRecordBad(rt::num::toInt32(playerID));
    m_FirstTimeFlagMissing = managers::SaveDataManager::isFirstTimeFlagMissing(rt::num::toInt32(playerID));
    if (m_RootRecordBad) {
        // Its values are defaults, not the player's: saving them (or seeding
        // a new player over them) would overwrite the real ones on the server.
        playerLoadLog("IO2 error: root record of player " + rt::Value(playerID).toString() +
                      " did not load; the player is read-only this session");
        m_PlayerSaveData->setReadWrite(false);
    }
    loadSavedData();

    const bool writesBack = loadWritesBack();
    if (writesBack) {
        const int32_t medalRisk = m_PlayerSaveData->getPvpMedalRisk();
        if (medalRisk != 0) {
            adjustMedals(medalRisk);
            setPvpMedalRisk(0);
        }
        updateDaysPlayed();
    }

    const double serverTime = managers::TimeManager::getServerTime();
    m_PlayerDataLoaded = true;
    m_PlayerDataLoadedServerTime = serverTime;
    if (homeLevelID < 1)
        homeLevelID = kDefaultHomeLevelId;
    initFirstTimePlayerData();
    if (levelUpSTS <= 0)
        levelUpSTS = serverTime;
    if (playerID == Globals::playerID && debugPlusTime != 0)
        managers::TimeManager::addDebugTime(debugPlusTime, true);
    if (isMainPlayer() && m_PlayerSaveData->m_RuntimeOptions) {
        setMutedMusic(m_PlayerSaveData->m_RuntimeOptions->getMutedMusic());
        setMutedSound(m_PlayerSaveData->m_RuntimeOptions->getMutedSound());
    }
    populateRewardGifts();
    dispatchEventWith(EVENT_PLAYER_DATA_LOADED);
    // The session cannot go on with the own player's values missing: the
    // retry alert starts it again.
    if (m_RootRecordBad && playerID == Globals::playerID)
        managers::PlatformManager::showFailureAlert(managers::PlatformManager::kLostConnectionInfoTag);
    playerLoadLog("Player.loadPlayerHandler end");
}

void Player::updateDaysPlayed() {
    auto& stats = m_PlayerSaveData->m_PlayerStatsSaveData;
    if (!stats)
        return;
    const double away = managers::TimeManager::getServerTime() - Globals::m_LastActiveTime;
    // No last-active time (NaN) or one in the future counts as today.
    const double days = std::isnan(away) ? 0 : std::floor(std::max(0.0, away) / kPlayerLoadSecondsPerDay);
    if (days >= 1) {
        stats->setDaysPlayed(incrementCounter(stats->getDaysPlayed(), "daysPlayed"));
        stats->setConsecutiveDaysPlayed(
            days == 1 ? incrementCounter(stats->getConsecutiveDaysPlayed(), "consecutiveDaysPlayed") : 1);
    }
    stats->setTotalLogins(incrementCounter(stats->getTotalLogins(), "totalLogins"));
}

void Player::loadSavedData() {
    playerLoadLog("Player.loadSavedData");
    io2::PlayerSaveData& record = *m_PlayerSaveData;
    const bool writesBack = loadWritesBack();

    // The experience readers look one level up: a level outside the level
    // table would overflow there, on every redraw.
    const int32_t savedLevel = record.getLevel();
    const int32_t level = std::clamp(savedLevel, 1, kMaxPlayerLevel);
    if (level != savedLevel) {
        playerLoadLog("IO2 error: level " + std::to_string(savedLevel) + " is outside 1 to " +
                      std::to_string(kMaxPlayerLevel) + "; clamped to " + std::to_string(level));
        if (writesBack)
            record.setLevel(level);
    }

    m_LastPromotionPurchased = record.getLastPromotionPurchased();
    if (record.m_PlanetPos) {
        planetPos->x = record.m_PlanetPos->getX();
        planetPos->y = record.m_PlanetPos->getY();
        planetPos->z = record.m_PlanetPos->getZ();
    }

    // The default party: the runtime has six slots, so saved entries past
    // them are ignored rather than written out of range.
    auto& party = m_PartyPetIds[kPartyIdDefault];
    const int32_t savedPartyLength = record.m_Party->length();
    if (savedPartyLength > kMaxPetsInParty)
        playerLoadLog("IO2 error: party has " + std::to_string(savedPartyLength) + " entries; those past " +
                      std::to_string(kMaxPetsInParty) + " are ignored");
    for (int32_t i = 0; i < std::min(savedPartyLength, kMaxPetsInParty); ++i) {
        const rt::Value saved = record.m_Party->getAt(i);
        if (saved.toNumber() == -1)
            continue;
        // A pet sits in at most one slot: a later slot naming it again stays empty.
        const int32_t petIndex = saved.toInt32();
        if (std::find(party.begin(), party.begin() + i, petIndex) != party.begin() + i) {
            playerLoadLog("IO2 error: party slot " + std::to_string(i) + " names pet " +
                          std::to_string(petIndex) + " again; left empty");
            continue;
        }
        party[static_cast<std::size_t>(i)] = petIndex;
    }

    for (int32_t i = 0; i < record.m_BattleEggQueue->length(); ++i) {
        if (auto egg = record.m_BattleEggQueue->recordAt<io2::EggSaveData>(i))
            m_BattleEggQueue.push_back(std::make_shared<managers::vo::EggDataVO>(egg));
    }
    for (int32_t i = 0; i < record.m_BattleCrystalQueue->length(); ++i) {
        if (auto crystal = record.m_BattleCrystalQueue->recordAt<io2::CrystalSaveData>(i))
            m_BattleCrystalQueue.push_back(std::make_shared<tracked::CrystalDataVO>(crystal));
    }
    loadSavedTalismans();

    for (int32_t i = 0; i < record.m_Tiles->length(); ++i) {
        auto tileRecord = record.m_Tiles->recordAt<io2::TileSaveData>(i);
        if (!tileRecord)
            continue;
        auto tile = engine::Tile::io2Constructor(tileRecord);
        tile->levelID = record.getPlanetId();
        buildTable.push_back(tile);
        checkTileItemUpgradeDatas(tile->id());
    }

    calculatePartyLength(kPartyIdDefault);
    activePlanetID = record.getActivePlanetId();
    planetID = record.getPlanetId();

    const int32_t expansionCount = record.m_ExpansionStoreItemIds->length();
    for (int32_t i = 0; i < expansionCount; ++i) {
        const int32_t expansion = record.m_ExpansionStoreItemIds->getAt(i).toInt32();
        if (expansion != 0)
            homeworldExpansions.push_back(expansion);
    }

    const int32_t buildingCount = record.m_BuildingTable->length();
    buildingTable.assign(static_cast<std::size_t>(buildingCount), nullptr);
    for (int32_t i = 0; i < buildingCount; ++i) {
        if (auto building = record.m_BuildingTable->recordAt<io2::BuildingSaveData>(i))
            buildingTable[static_cast<std::size_t>(i)] = std::make_shared<tracked::BuildingDataVO>(building);
    }

    loadSavedPets();

    if (writesBack) {
        if (getFuel() < 0)
            setFuel(Macro::getVal("seededFuel", 0, 0));
        if (record.getFuelSts() == 0)
            record.setFuelSts(rt::num::toUint32(managers::TimeManager::getServerTime()));
        // A habitat fill carried over from the last session is applied once.
        if (record.getHabitatTimestamp() != -1 && record.getHabitatPercent() != -1) {
            setHabitatPercent(record.getHabitatPercent(), record.getHabitatTimestamp());
            record.setHabitatTimestamp(-1);
            record.setHabitatPercent(-1.0);
        }
    }
    PlayerServices::get().startTipsListening(*this);
    if (writesBack)
        loadSavedStoreItems();
    reconcilePetsWithBuildingJobs();
    if (writesBack && record.getBattleStyle() == kPlayerLoadBattleStyleTotalControl &&
        !PlayerServices::get().showTotalControlButton())
        record.setBattleStyle(0);
    m_LastLoggedInTime = record.getLastPlayTime();
    if (isMainPlayer() && PlayerServices::get().storeInited())
        requestSpecialOffers();
}

void Player::loadSavedTalismans() {
    const auto& talismans = m_PlayerSaveData->m_Talismans;
    const bool writesBack = loadWritesBack();
    // A rejected record (no recipe, or one that no longer exists) is taken
    // out of the saved list and destroyed by itself: deleting by its index
    // could take a loaded talisman that shares it. The record that moves
    // into the freed position is examined next.
    std::unordered_set<int32_t> loadedIndices;
    int32_t i = 0;
    while (i < talismans->length()) {
        auto saved = talismans->recordAt<io2::TalismanSaveData>(i);
        const bool isKnown = saved && saved->getRecipeId() != 0 &&
                             managers::TalismanManager::getRecipeTag(saved->getRecipeId());
        if (isKnown && !loadedIndices.insert(saved->getIndex()).second) {
            playerLoadRejectDuplicate(*saved, "talisman", saved->getIndex(), writesBack);
            ++i;
            continue;
        }
        if (isKnown) {
            // Each record makes a new talisman: the list is sorted once, below.
            m_Talismans.push_back(std::make_shared<tracked::TalismanDataVO>(saved));
            ++i;
            continue;
        }
        playerLoadLog("IO2 error: talisman " + std::to_string(saved ? saved->getIndex() : -1) +
                      " has no known recipe (" + std::to_string(saved ? saved->getRecipeId() : 0) +
                      "); not loaded");
        if (!writesBack) {
            ++i;
            continue;
        }
        talismans->splice(i, 1);
        if (saved)
            saved->destroy();
    }
    // The counter holds the next index to hand out; one at or below a saved
    // index would give a new talisman an index already in use (and deleting
    // by index would then take both).
    int32_t highest = -1;
    for (const auto& talisman : m_Talismans)
        highest = std::max(highest, talisman->getIndex());
    const int32_t next = m_PlayerSaveData->getMaxTalismanIndex();
    if (highest >= 0 && next <= highest) {
        // At the limit the counter stays there: no index is handed out any more.
        const int32_t raised = incrementCounter(highest, "maxTalismanIndex");
        playerLoadLog("IO2 error: maxTalismanIndex " + std::to_string(next) +
                      " is not above talisman index " + std::to_string(highest) + "; raised to " +
                      std::to_string(raised));
        if (writesBack)
            m_PlayerSaveData->setMaxTalismanIndex(raised);
    }
    if (!m_Talismans.empty())
        managers::TalismanManager::updateTalismanList();
}

void Player::loadSavedPets() {
    const auto& savedPets = m_PlayerSaveData->m_Pets;
    const int32_t ownerId = rt::num::toInt32(playerID);
    int32_t maxRarity = 0;
    const int32_t savedCounter = m_PlayerSaveData->getMaxPetIndex();
    // Sized once for the records present: growing a list of 100,000 entries
    // step by step copies it again and again.
    const auto present = static_cast<size_t>(std::max(savedPets->length(), 0));
    // One bit a loaded index below the bound: a set node for each of 100,000
    // pets was a heap block and a cache miss to make, to probe and to free.
    PetIndexTable<bool> loadedIndices;
    loadedIndices.reset(present * kPlayerLoadIndexBitsPerPet + kPlayerLoadIndexBitsSlack);
    m_Pets.reserve(m_Pets.size() + present);
    // The highest index of the list, kept on the way: a second walk over
    // 100,000 pets reads each of them from memory again.
    int32_t highest = engine::Pet::kNoIndex;
    for (const auto& pet : m_Pets)
        highest = std::max(highest, pet->getIndex());
    for (int32_t i = 0; i < savedPets->length(); ++i) {
        // Each pet under its own protection: one bad record never stops the others.
        try {
            auto record = savedPets->recordAt<io2::PetSaveData>(i);
            if (!record)
                throw rt::Error("not a pet record");
            // -1 is a pet still to be numbered (the pet takes the next index).
            const int32_t index = record->getIndex();
            if (index != engine::Pet::kNoIndex && loadedIndices.get(index)) {
                playerLoadRejectDuplicate(*record, "pet", index, loadWritesBack());
                continue;
            }
            auto pet = std::make_shared<engine::Pet>(record, ownerId, rt::Value(nullptr));
            m_Pets.push_back(pet);
            loadedIndices.set(pet->getIndex(), true);
            highest = std::max(highest, pet->getIndex());
            const int32_t talismanIndex = record->getEquipedTalisman();
            if (talismanIndex >= 0) {
                if (auto talisman = getTalismanByIndex(talismanIndex)) {
                    pet->equipTalisman(talisman);
                    talisman->setEquipPet(pet->getIndex());
                } else {
                    playerLoadLog("bad talisman index of: " + std::to_string(talismanIndex));
                }
            }
            maxRarity = std::max(
                maxRarity, managers::MonsterRarityManager::getRarityOrder(rt::Value(pet->tag()->rarity())));
        } catch (const std::exception& error) {
            playerLoadLog("IO2 error: pet at position " + std::to_string(i) +
                          " could not be loaded: " + error.what());
        }
    }
    updateHighestRarityHatched(maxRarity);
    repairMaxPetIndex(savedCounter, highest);
}

void Player::repairMaxPetIndex(int32_t counter, int32_t highest) {
    // The counter holds the highest index handed out (-1: none yet). One
    // below a loaded pet's, or below -1, would hand out indices in use or
    // negative ones, which no pet can be found by. The local player's pets
    // may have raised it while loading: `counter` is the saved value.
    if (counter >= highest)
        return;
    playerLoadLog(
        "IO2 error: maxPetIndex " + std::to_string(counter) + " is below " +
        (highest == engine::Pet::kNoIndex ? std::string("-1") : "pet index " + std::to_string(highest)) +
        "; raised to " + std::to_string(highest));
    if (loadWritesBack() && m_PlayerSaveData->getMaxPetIndex() < highest)
        m_PlayerSaveData->setMaxPetIndex(highest);
}

void Player::loadSavedStoreItems() {
    const auto& items = m_PlayerSaveData->m_StoreItems;
    int32_t i = 0;
    while (i < items->length()) {
        auto item = items->recordAt<io2::StoreItemSaveData>(i);
        if (item && item->getStoreItemId() > 0) {
            ++i;
            continue;
        }
        items->splice(i, 1);
        if (item)
            item->destroy();
    }
}

void Player::setPrevLevelData() {
    prevPlanetID = PlayerServices::get().currentLevelId();
}

bool Player::loadPrevLevel() {
    if (prevPlanetID == -1 || !engine::LevelTag::getTagByID(prevPlanetID))
        return false;
    planetID = prevPlanetID;
    setActivePlanet(planetID);
    planetLUID = -1;
    prevPlanetID = -1;
    PlayerServices::get().loadLevel(planetID);
    return true;
}

} // namespace game
