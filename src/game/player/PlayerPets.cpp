#include "game/player/Player.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Macro.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/DDLArray.h"
#include "engine/util/MathUtils.h"
#include "game/player/PlayerPetsImageCache.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/vo/PreloadedPetImagesVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerPetsLog = "Player";
constexpr std::string_view kPlayerPetsSellReason = "sell pet";
constexpr std::string_view kPlayerPetsStrengthsTag = "monster_type_strengths_";
constexpr std::string_view kPlayerPetsJackPowerMacro = "lunarJackBPOffset";
constexpr std::string_view kPlayerPetsJackLevelMacro = "lunarJackLevelOffset";
constexpr double kPlayerPetsJackMin = -1;
constexpr double kPlayerPetsJackMax = 0.3;
// debugNewPetById puts the pet into the fifth slot of the default party.
constexpr int32_t kPlayerPetsDebugPartySlot = 4;
// The tutorial step marked after each evolution of one of the main player's pets.
constexpr int32_t kPlayerPetsEvolvedTutorialDialog = 462;
// The pet-index table: entries per pet and a floor, so the indices of a
// player who has made many more pets than it keeps still fit.
constexpr size_t kPlayerPetsTablePerPet = 16;
constexpr size_t kPlayerPetsTableSlack = 1024;
// Table entries hold a position plus one in 32 bits.
constexpr size_t kPlayerPetsTableMaxPosition = std::numeric_limits<uint32_t>::max() - 1;

void dispatchPlayerPetsEvent(Player& target, std::string_view type, int32_t id) {
    CustomEvent event{std::string(type), rt::Value(id)};
    target.dispatchEvent(event);
}

} // namespace

std::unique_ptr<Player::PetImageCache> Player::s_CachedPetImages;

// ---- pet indices ----

int32_t Player::newPetIndex() {
    if (!m_PlayerSaveData)
        return -1;
    const int32_t highest = m_PlayerSaveData->getMaxPetIndex();
    // A wrapped index would be negative: a pet that could never be found.
    const int32_t index = incrementCounter(highest, "maxPetIndex");
    if (index == highest)
        return -1;
    updateMaxPetIndex(index);
    return index;
}

void Player::updateMaxPetIndex(int32_t index) {
    if (m_PlayerSaveData && index > m_PlayerSaveData->getMaxPetIndex())
        m_PlayerSaveData->setMaxPetIndex(index);
}

int32_t Player::getMaxPetIndex() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getMaxPetIndex() : -1;
}

// ---- creating, deleting and selling ----

Player::PetPtr Player::newPet(const engine::Monster& monster, std::string_view, const rt::Value&) {
    if (!m_PlayerSaveData || !monster.tag()) {
        rt::Log::error(kPlayerPetsLog, "Player.newPet(): no save record or no monster definition");
        return nullptr;
    }
    if (isMainPlayer() && m_PlayerSaveData->getMaxPetIndex() == std::numeric_limits<int32_t>::max()) {
        rt::Log::error(kPlayerPetsLog, "Player.newPet(): no pet index left to hand out");
        return nullptr;
    }
    // Only the definition and the level go over; the rest is the record's defaults.
    auto record = io2::PetSaveData::create(std::nullopt, m_PlayerSaveData->m_Pets);
    record->setLevel(monster.level());
    record->setTagId(monster.tag()->id);
    // The main player's pets are numbered here as well as by the pet, so the
    // number never depends on which player the creature rules have installed.
    if (isMainPlayer() && record->getIndex() == engine::Pet::kNoIndex)
        record->setIndex(newPetIndex());
    auto pet = std::make_shared<engine::Pet>(record, rt::num::toInt32(playerID), rt::Value::null());
    m_Pets.push_back(pet);
    if (const PlayerPtr main = getInstance(-1))
        dispatchPlayerPetsEvent(*main, EVENT_NEW_PET, monster.tag()->id);
    return pet;
}

Player::PetPtr Player::newPetById(int32_t monsterId, int32_t level, const rt::Value& monsterOptions,
                                  std::string_view name, const rt::Value& options) {
    auto tag = managers::MonsterManager::getTagByID(monsterId);
    if (!tag)
        return nullptr;
    // A template only: it never loads art.
    rt::ObjectPtr templateOptions =
        monsterOptions.isObject() ? monsterOptions.asObject() : rt::Object::create();
    templateOptions->set("noAnims", true);
    const engine::Monster monster(tag, level, rt::Value(templateOptions));
    return newPet(monster, name, options);
}

void Player::addPetFromLoot(int32_t monsterId, int32_t level, const engine::IsoVec* position) {
    PetPtr pet = newPetById(monsterId, level, rt::Value::null(), "", rt::Value::null());
    if (pet && position)
        PlayerServices::get().addPetToHomePlayfield(pet, position->x, position->y);
}

Player::PetPtr Player::debugNewPetById(int32_t monsterId, int32_t level, const rt::Value& monsterOptions,
                                       std::string_view name, const rt::Value& options) {
    PetPtr pet = newPetById(monsterId, level, monsterOptions, name, options);
    if (!pet)
        return nullptr;
    PlayerServices::get().findHomesForWaywardPets();
    if (const PlayerPtr& main = player())
        main->setPartySlot(kPlayerPetsDebugPartySlot, pet->getIndex(), kPartyIdDefault);
    return pet;
}

bool Player::deletePet(const PetPtr& pet) {
    const auto found = std::find(m_Pets.begin(), m_Pets.end(), pet);
    if (!pet || found == m_Pets.end())
        return false;
    const auto position = found - m_Pets.begin();
    unloadSelectedPetImage(pet);
    // No slot holds a pet without an index (-1 marks the empty ones).
    const int32_t index = pet->getIndex();
    if (index >= 0) {
        for (int32_t party = 0; party < kPartyIdCOUNT; ++party) {
            const auto& slots = m_PartyPetIds[static_cast<std::size_t>(party)];
            const auto slot = std::find(slots.begin(), slots.end(), index);
            if (slot != slots.end())
                setPartySlot(static_cast<int32_t>(slot - slots.begin()), -1, party);
        }
    }
    PlayerServices& services = PlayerServices::get();
    if (services.isCurLevelOwner(*this))
        services.cancelAppointmentsUsingPet(index);
    m_Pets.erase(m_Pets.begin() + position);
    pet->removeTalisman();
    if (const auto record = pet->getSaveData(); record && m_PlayerSaveData) {
        const auto& saved = m_PlayerSaveData->m_Pets;
        const int32_t at = saved->indexOf(rt::Value(std::static_pointer_cast<rt::Object>(record)));
        if (at >= 0) {
            saved->splice(at, 1);
            record->destroy();
        }
    }
    pet->cleanup();
    dispatchPlayerPetsEvent(*this, EVENT_REMOVE_PET, -1);
    return true;
}

// The pet leaves the main player before anything is paid: a pet that is not
// the main player's is neither paid for nor kept twice.
bool Player::sellPet(const PetPtr& pet) {
    const PlayerPtr& main = player();
    if (!pet || !main || !main->isPlayerPet(pet.get())) {
        rt::Log::error(kPlayerPetsLog, "Player.sellPet(): the pet is not the main player's; nothing sold");
        return false;
    }
    const int32_t price = pet->calcSellValue();
    const int32_t elementId = pet->getElementId();
    const int32_t rarityId = pet->tag()->rarityId;
    if (!main->deletePet(pet))
        return false;
    main->adjustGameVar(GAME_VAR_CURRENCY, price, kPlayerPetsSellReason);
    PlayerServices::get().giveEvoRune(elementId, rarityId, 1, kPlayerPetsSellReason);
    return true;
}

// ---- lookups ----

bool Player::isPlayerPet(const engine::Monster* monster) const {
    return monster && std::any_of(m_Pets.begin(), m_Pets.end(),
                                  [monster](const PetPtr& pet) { return pet.get() == monster; });
}

int32_t Player::getPetCount(int32_t monsterId, int32_t minLevel) const {
    return static_cast<int32_t>(std::count_if(m_Pets.begin(), m_Pets.end(), [&](const PetPtr& pet) {
        return pet && pet->tag()->id == monsterId && pet->level() >= minLevel;
    }));
}

Player::PetPtr Player::getPetByPetIndex(int32_t index) const {
    const size_t position = petPositionByPetIndex(index);
    return position < m_Pets.size() ? m_Pets[position] : nullptr;
}

const engine::Pet* Player::peekPetByPetIndex(int32_t index) const {
    const size_t position = petPositionByPetIndex(index);
    return position < m_Pets.size() ? m_Pets[position].get() : nullptr;
}

size_t Player::petPositionByPetIndex(int32_t index) const {
    if (index < 0)
        return m_Pets.size();
    // Asked once per job slot when the habitats are collected: a walk of the
    // list each time made that the slots times the pets.
    const auto holds = [this, index](size_t position) {
        return position < m_Pets.size() && m_Pets[position] && m_Pets[position]->getIndex() == index;
    };
    if (const uint32_t entry = m_PetPositions.get(index); entry != 0 && holds(entry - 1))
        return entry - 1;
    const auto found = std::find_if(m_Pets.begin(), m_Pets.end(),
                                    [index](const PetPtr& pet) { return pet && pet->getIndex() == index; });
    if (found == m_Pets.end())
        return m_Pets.size();
    // The list changed since the positions were taken: take them all again.
    // Saved indices can be anything, so the table stops at a bound linear in
    // the pet count and the map takes the indices above it.
    const size_t bound = m_Pets.size() * kPlayerPetsTablePerPet + kPlayerPetsTableSlack;
    size_t tableSize = 0;
    for (const PetPtr& pet : m_Pets)
        if (pet && pet->getIndex() >= 0 && static_cast<size_t>(pet->getIndex()) < bound)
            tableSize = std::max(tableSize, static_cast<size_t>(pet->getIndex()) + 1);
    m_PetPositions.reset(tableSize);
    for (size_t position = 0; position < m_Pets.size() && position < kPlayerPetsTableMaxPosition;
         ++position) {
        const int32_t petIndex = m_Pets[position] ? m_Pets[position]->getIndex() : -1;
        // The first pet of an index keeps the entry, as the walk finds it.
        if (petIndex >= 0 && m_PetPositions.get(petIndex) == 0)
            m_PetPositions.set(petIndex, static_cast<uint32_t>(position + 1));
    }
    return static_cast<size_t>(found - m_Pets.begin());
}

Player::PetPtr Player::getHighestLevelPet(bool partyOnly) const {
    const std::vector<PetPtr> candidates = partyOnly ? createOwnPartyAsPets(false, kPartyIdDefault) : m_Pets;
    PetPtr best;
    for (const PetPtr& pet : candidates) {
        if (pet && (!best || pet->level() > best->level()))
            best = pet;
    }
    return best;
}

// ---- the starter pet ----

Player::PetPtr Player::getStarterPet(bool strict) const {
    const auto& starters = engine::MonsterTag::STARTER_PET_IDS;
    for (const PetPtr& pet : m_Pets) {
        if (pet && std::find(starters.begin(), starters.end(), pet->tag()->id) != starters.end())
            return pet;
    }
    return !strict && !m_Pets.empty() ? m_Pets.front() : nullptr;
}

std::string Player::starterPetName() const {
    const PetPtr pet = getStarterPet(false);
    return pet ? pet->petName() : std::string();
}

std::string Player::starterPetType() const {
    if (const PetPtr pet = getStarterPet(true))
        return managers::ElementManager::idToName(pet->tag()->elementId);
    const auto& types = engine::MonsterTag::STARTER_PET_TYPES;
    const auto drawn =
        static_cast<int32_t>(engine::MathUtils::randInRange(0, static_cast<double>(types.size() - 1), true));
    return std::string(
        types[static_cast<std::size_t>(std::clamp(drawn, 0, static_cast<int32_t>(types.size()) - 1))]);
}

std::string Player::starterPetStrongAgainstType() const {
    const PetPtr pet = getStarterPet(false);
    if (!pet)
        return {};
    return managers::LocalizationManager::msg(std::string(kPlayerPetsStrengthsTag) +
                                              managers::ElementManager::idToName(pet->tag()->elementId));
}

// ---- the pets' HUD art ----

void Player::preloadPetImages() {
    s_CachedPetImages = std::make_unique<PetImageCache>();
    if (const PlayerPtr& main = player()) {
        for (const PetPtr& pet : main->m_Pets)
            preloadSelectedPetImage(pet);
    }
}

void Player::preloadSelectedPetImage(const PetPtr& pet) {
    // Art is cached only once the cache exists; the pets known then are
    // preloaded together.
    if (!pet || !s_CachedPetImages)
        return;
    unloadSelectedPetImage(pet);
    std::erase_if(s_CachedPetImages->m_Images, [](const auto& entry) { return entry.first.expired(); });
    auto images = std::make_shared<managers::vo::PreloadedPetImagesVO>();
    images->m_PetHudImageFullBody =
        managers::MovieClipAssetManager::loadSimple(pet->getHudFilenameFullBody(), {});
    images->m_PetHudImagePortrait =
        managers::MovieClipAssetManager::loadSimple(pet->getHudFilenamePortrait(0), {});
    s_CachedPetImages->m_Images[pet] = std::move(images);
}

// Before the first preloadPetImages there is no cache and so nothing to
// release: deleting a pet early must not fail on it.
void Player::unloadSelectedPetImage(const PetPtr& pet) {
    if (!pet || !s_CachedPetImages)
        return;
    auto& images = s_CachedPetImages->m_Images;
    const auto found = images.find(pet);
    if (found == images.end())
        return;
    if (found->second)
        found->second->unloadImages();
    images.erase(found);
}

void Player::resetPetImageCache() {
    s_CachedPetImages.reset();
}

// ---- jack offset ----

namespace {

// f x term / victim, clamped; a raw value that is not a number ends at the
// lower bound (the clamp's comparisons are false for it).
double playerPetsJackClamp(double raw) {
    return engine::MathUtils::clamp(raw, kPlayerPetsJackMin, kPlayerPetsJackMax);
}

} // namespace

double Player::jackOffset(const Player& taker, const Player& victim) {
    return jackOffsetByPower(taker.getTopTenAverageMonsterPower(), victim.getTopTenAverageMonsterPower());
}

double Player::jackOffsetByPower(int32_t takerPower, int32_t victimPower) {
    const double exponent = Macro::getVal(kPlayerPetsJackPowerMacro, 0, 0);
    const double factor = Macro::getVal(kPlayerPetsJackPowerMacro, 0, 1);
    const auto difference = static_cast<double>(static_cast<int64_t>(victimPower) - takerPower);
    return playerPetsJackClamp(factor * std::pow(difference, exponent) / victimPower);
}

double Player::jackOffsetByLevel(int32_t takerLevel, int32_t victimLevel) {
    const double exponent = Macro::getVal(kPlayerPetsJackLevelMacro, 0, 0);
    const double factor = Macro::getVal(kPlayerPetsJackLevelMacro, 0, 1);
    const auto difference = static_cast<double>(static_cast<int64_t>(victimLevel) - takerLevel);
    const int32_t term = rt::num::toInt32(std::pow(difference, exponent));
    return playerPetsJackClamp(factor * term / victimLevel);
}

void Player::dispatchPetEvent(std::string_view type, int32_t petIndex) {
    dispatchPlayerPetsEvent(*this, type, petIndex);
}

bool Player::payPetCost(int32_t amount, std::string_view reason) {
    if (!hasEnoughCurrency(GAME_VAR_CURRENCY, amount))
        return false;
    adjustCurrencyByType(GAME_VAR_CURRENCY, -amount, reason);
    return true;
}

bool Player::deletePetAtIndex(int32_t petIndex) {
    return deletePet(getPetByPetIndex(petIndex));
}

void Player::onPetEvolved(int32_t petIndex) {
    PlayerServices::get().setTutorialDialogViewed(kPlayerPetsEvolvedTutorialDialog);
    if (const PetPtr pet = getPetByPetIndex(petIndex))
        preloadSelectedPetImage(pet);
}

void Player::errorDialog(std::string_view text, bool fatal) {
    PlayerServices::get().errorDialog(text, fatal);
}

} // namespace game
