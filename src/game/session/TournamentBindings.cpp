// The home world's questions about multiplayer tournaments, answered by the
// tournament manager.
#include "game/session/PlayfieldBindings.h"
#include "game/tournament/MPTournamentManager.h"

namespace game {

bool GameEconomyServices::isAnyTournamentActive() {
    return MPTournamentManager::isAnyActive();
}

bool GameEconomyServices::isAnyTournamentRegistrationOpen() {
    return MPTournamentManager::isAnyRegistrationOpen();
}

} // namespace game
