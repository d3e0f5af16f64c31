/*
 * Logs chat, alliance and tournament requests and answers the queries with 0 or false.
 */
#include "game/player/PlayerServices.h"

#include <string>

namespace game {

// Player::mutePlayer keeps the saved mute list itself; this call concerns only the live chat.
void PlayerServices::globalChatMutePlayer(int32_t playerId) {
    logUnanswered("globalChatMutePlayer " + std::to_string(playerId) + ": no global chat");
}

void PlayerServices::globalChatUnmutePlayer(int32_t playerId) {
    logUnanswered("globalChatUnmutePlayer " + std::to_string(playerId) + ": no global chat");
}

// Player::getNewChatMessages returns this value unchanged, so it reports no new messages.
int32_t PlayerServices::allianceNewMessageCount() {
    logUnanswered("allianceNewMessageCount: no alliance service");
    return 0;
}

bool PlayerServices::tournamentEventOpenToPlayer(int32_t eventId) {
    logUnanswered("tournamentEventOpenToPlayer " + std::to_string(eventId) + ": no tournament service");
    return false;
}

} // namespace game
