/*
 * Answers a challenge planet's questions from the player model, namely which pets a player defends
 * with and how much spaceship room the local player has. Nothing is cached, so each answer follows
 * the player's current records.
 */
#include "game/session/ChallengeBindings.h"

#include "engine/creatures/Pet.h"
#include "game/player/Player.h"
#include "managers/challenge/ChallengeServices.h"

#include <algorithm>

namespace game {

namespace {

// The alliance-challenge party: a held planet's defenders are taken as it takes them.
constexpr int32_t kChallengeBindingsParty = 1;

class PlayerChallengeServices final : public managers::ChallengeServices {
public:
    // No value means the player is unknown or not loaded yet, which callers must tell apart from
    // an empty list, a loaded player without usable defenders.
    std::optional<MonsterList> defendingMonsters(int32_t playerId,
                                                 const std::vector<int32_t>& party) override {
        const Player::PlayerPtr player = Player::getInstance(playerId);
        if (!player || !player->m_PlayerDataLoaded)
            return std::nullopt;
        // Unfilled slots stay -1: a shorter party leaves them at the end, a longer one is cut.
        std::array<int32_t, Player::kMaxPetsInParty> slots{};
        slots.fill(-1);
        std::copy_n(party.begin(), std::min(party.size(), slots.size()), slots.begin());
        MonsterList monsters;
        for (const auto& pet : player->createPartyablePetsFromIndices(slots, false, kChallengeBindingsParty))
            monsters.push_back(pet);
        return monsters;
    }

    int32_t totalSpaceShipSize(int32_t upgradeLevel) override {
        const Player::PlayerPtr& player = Player::player();
        return player ? player->getTotalSpaceShipSize(upgradeLevel) : 0;
    }
};

} // namespace

std::shared_ptr<managers::ChallengeServices> makeChallengeServices() {
    return std::make_shared<PlayerChallengeServices>();
}

} // namespace game
