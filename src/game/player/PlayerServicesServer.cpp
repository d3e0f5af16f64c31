/*
 * Turns requests for loot, levels, dialogs, gifts and HUD updates into log lines, mostly built
 * from their arguments, and changes no state.
 */
#include "game/player/PlayerServices.h"

#include <string>

namespace game {

// The server topic's neighbours: without them nothing is given, shown or
// loaded; each call is logged so a headless run shows what was asked.

bool PlayerServices::giveLoot(int32_t lootId, int32_t count, std::string_view reason) {
    // The reason is copied into a std::string because a string_view cannot be appended with +
    // here.
    logUnanswered("giveLoot " + std::to_string(lootId) + " " + std::to_string(count) + " " +
                  std::string(reason));
    // Tells the caller that no loot was granted.
    return false;
}

void PlayerServices::debugCompleteTutorial() {
    logUnanswered("debugCompleteTutorial");
}

void PlayerServices::loadLevel(int32_t levelId) {
    logUnanswered("loadLevel " + std::to_string(levelId));
}

void PlayerServices::infoDialog(std::string_view title, std::string_view text) {
    logUnanswered("infoDialog " + std::string(title) + " " + std::string(text));
}

// A fatal error only adds a word to the line, as in "errorDialog Lost fatal"; the call still
// returns and the run goes on.
void PlayerServices::errorDialog(std::string_view text, bool fatal) {
    logUnanswered("errorDialog " + std::string(text) + (fatal ? " fatal" : ""));
}

void PlayerServices::invalidateCachedAllianceMessages() {
    logUnanswered("invalidateCachedAllianceMessages");
}

void PlayerServices::updateMainHudDisplay() {
    logUnanswered("updateMainHudDisplay");
}

void PlayerServices::populateGiftsFromLoad(const rt::ArrayPtr&) {
    logUnanswered("populateGiftsFromLoad");
}

// The first literal is wrapped in std::string because two C strings cannot be joined with +.
void PlayerServices::setVipPromotionUnderway(bool underway) {
    logUnanswered(std::string("setVipPromotionUnderway ") + (underway ? "true" : "false"));
}

} // namespace game
