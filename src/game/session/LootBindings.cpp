/*
 * Answers the loot manager's questions about the signed-in player and carries loot requests from
 * the player model and the economy back to the loot manager. PlayerLootServices looks up
 * Player::player() afresh on each call, so it keeps no player of its own and can be installed
 * before one exists. Without a player its answers fall back to zero, false, -1 or the base class.
 * The service members further down hold no state either: they forward to managers::LootManager and
 * turn a missing tag into false, -1 or a log line.
 */
#include "game/session/LootBindings.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootServices.h"
#include "rt/app/Log.h"

#include <memory>
#include <string>

namespace game {

namespace {

constexpr std::string_view kLootBindingsLog = "LootBindings";

// The signed-in player as the loot manager sees it.
class PlayerLootServices final : public managers::LootServices {
public:
    bool hasPlayer() override { return Player::player() != nullptr; }
    int32_t level() override { return ask(&Player::getLevel); }
    int32_t getMaxCurrency() override { return ask(&Player::getMaxCurrency); }
    int32_t currency() override { return ask(&Player::currency); }
    // Written out because ask() accepts only members that return int32_t; the fuel maximum is a
    // double and would not match that pointer type.
    double getMaxFuel() override {
        const auto& player = Player::player();
        return player ? player->getMaxFuel() : 0;
    }
    int32_t getFuelInt() override { return ask(&Player::getFuelInt); }
    int32_t getMaxDust() override { return ask(&Player::getMaxDust); }
    int32_t getDust() override { return ask(&Player::getDust); }
    // Gives the tag id only when the player owns exactly one pet. No player, no pets, two or more
    // pets, a null entry or a pet without a tag all give -1, so callers must treat -1 as "no
    // single monster" and not as an id.
    int32_t soleMonsterId() override {
        const auto& player = Player::player();
        if (!player || player->pets().size() != 1 || !player->pets().front() ||
            !player->pets().front()->tag())
            return -1;
        return player->pets().front()->tag()->id;
    }
    std::shared_ptr<engine::Pet> newPetById(int32_t monsterId, int32_t level,
                                            std::string_view source) override {
        // Without a player the base class makes the pet. The call is qualified so that it reaches
        // the base version and does not recurse into this override.
        const auto& player = Player::player();
        if (!player)
            return LootServices::newPetById(monsterId, level, source);
        return player->newPetById(monsterId, level, rt::Value::null(), source, rt::Value::null());
    }
    // One tile that is not under construction is enough. With two tiles of the type, one still
    // being built and one finished, the loop passes over the first and returns true at the second;
    // if both are being built the answer is false, as it is when there are no tiles.
    bool hasUsableBuilding(std::string_view type) override {
        const auto& player = Player::player();
        if (!player)
            return false;
        const auto tiles = player->getBuildingTiles(type);
        if (!tiles)
            return false;
        for (const auto& tile : *tiles) {
            if (tile && !managers::BuildingManager::hasAppointment(
                            tile, managers::BuildingManager::kAppointmentTypeConstruction,
                            managers::BuildingManager::kAppointmentSlotWorking))
                return true;
        }
        return false;
    }

private:
    // Calls the given const getter on the current player, or answers 0 without one. A caller
    // cannot tell that 0 from a real zero; hasPlayer() makes the difference.
    static int32_t ask(int32_t (Player::*method)() const) {
        const auto& player = Player::player();
        return player ? ((*player).*method)() : 0;
    }
};

} // namespace

// Installs a single shared object, which stays valid when the player changes because it holds no
// player.
void installLootBindings() {
    managers::LootServices::install(std::make_shared<PlayerLootServices>());
}

// ---- the player model's loot service ----

int32_t PlayfieldPlayerServices::registerUnclaimedRewardHandler(uint32_t mask, RewardHandler handler) {
    return managers::LootManager::registerUnclaimedRewardHandler(mask, std::move(handler));
}

void PlayfieldPlayerServices::unregisterUnclaimedRewardHandler(int32_t handlerId) {
    managers::LootManager::unregisterUnclaimedRewardHandler(handlerId);
}

std::shared_ptr<engine::LootTag> PlayfieldPlayerServices::getLootTagById(int32_t lootId) {
    return managers::LootManager::getTagById(lootId);
}

int32_t PlayfieldPlayerServices::getFillAmount(std::string_view gameVar, double fraction) {
    return managers::LootManager::getFillAmount(gameVar, fraction);
}

// False means only that lootId has no tag. Once a tag is found the answer is true, whatever the
// loot manager then does with the count.
bool PlayfieldPlayerServices::giveLoot(int32_t lootId, int32_t count, std::string_view reason) {
    const auto tag = managers::LootManager::getTagById(lootId);
    if (!tag)
        return false;
    managers::LootManager::giveLoot(*tag, count, reason);
    return true;
}

void PlayfieldPlayerServices::giveEvoRune(int32_t elementId, int32_t rarityId, int32_t count,
                                          std::string_view reason) {
    // An unknown pair of element and rarity gives nothing. The function returns void, so the log
    // line is the one trace of it.
    const auto rune = managers::LootManager::getEvoRuneByElementAndRarity(elementId, rarityId);
    if (!rune) {
        rt::Log::info(kLootBindingsLog, "no rune of element " + std::to_string(elementId) + " and rarity " +
                                            std::to_string(rarityId));
        return;
    }
    managers::LootManager::giveLoot(*rune, count, reason);
}

// -1 stands for a monster without a breed egg. GameEconomyServices::getBreedEggLootId() below
// gives the same answer for the economy, so a change to this rule belongs in both.
int32_t PlayfieldPlayerServices::getBreedEggLootIdByMonsterId(int32_t monsterId) {
    const auto egg = managers::LootManager::getBreedEggByMonsterId(monsterId);
    return egg ? egg->id : -1;
}

// ---- the economy's ----

int32_t GameEconomyServices::getBreedEggLootId(int32_t monsterId) {
    const auto egg = managers::LootManager::getBreedEggByMonsterId(monsterId);
    return egg ? egg->id : -1;
}

} // namespace game
