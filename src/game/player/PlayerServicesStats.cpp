/*
 * Answers store queries as if the store were empty: null for every item id and no unseen items.
 */
#include "game/player/PlayerServices.h"

#include "rt/lang/Object.h"

#include <string>

namespace game {

rt::ObjectPtr PlayerServices::getStoreItemById(int32_t storeItemId) {
    logUnanswered("getStoreItemById " + std::to_string(storeItemId));
    return nullptr;
}

int32_t PlayerServices::getMainStoreItemsUnlockedAndUnseenCount() {
    logUnanswered("getMainStoreItemsUnlockedAndUnseenCount");
    return 0;
}

} // namespace game
