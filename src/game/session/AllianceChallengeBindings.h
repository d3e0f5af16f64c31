#pragma once

#include "game/session/GameServices.h"

namespace rt {
class Value;
}

namespace game {

namespace battle {
class Battle;
}

// Binds the alliance challenge's mirror (AllianceManager) to the player
// model and the dialog factory.
void installAllianceChallengeBindings();

// The game's questions about a challenge battle, answered by the mirror. The
// planet value is the battle's planet (a managers::ChallengePlanet); any
// other value answers neutrally.
struct ChallengeBattleBindings {
    static GameServices::MonsterVector planetMonsters(const rt::Value& planet);
    static int32_t planetDefenderId(const rt::Value& planet);
    static int32_t planetPointValue(const rt::Value& planet);
    // The background named by the planet's image tag.
    static GameServices::BattleBackground planetBattleBackground(const rt::Value& planet);
    // The battle's end: side 1's six slots as pet indexes, and the reports of
    // the planet and battle id in `params`. No reward tags.
    static std::optional<GameServices::RewardVector> endBattle(battle::Battle& scene,
                                                               const rt::Value& params);
    // Back to the challenge map after a battle on the planet, with a fresh challenge.
    static void showChallengeMap(const rt::Value& planet);
    static void hideChallengeMapWithoutTransition();
};

} // namespace game
