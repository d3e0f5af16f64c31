/*
 * Answers every promotion level query with 0, whatever the argument holds.
 */
#include "game/player/PlayerServices.h"

#include "rt/lang/Value.h"

namespace game {

int32_t PlayerServices::getPromotionLevel(const rt::Value&) {
    logUnanswered("getPromotionLevel");
    return 0;
}

} // namespace game
