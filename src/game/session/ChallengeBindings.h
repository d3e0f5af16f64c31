#pragma once

#include <memory>

namespace managers {
class ChallengeServices;
}

namespace game {

// The player model's answers to a challenge planet: a loaded holder's
// defending pets, the local player's spaceship room.
std::shared_ptr<managers::ChallengeServices> makeChallengeServices();

} // namespace game
