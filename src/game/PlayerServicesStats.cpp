#include "game/PlayerServices.h"

#include "rt/lang/Object.h"

#include <string>

namespace game {

// Without tutorials none is running: every one counts as complete.
bool PlayerServices::tutorialComplete(int32_t tutorialId) {
    logUnanswered("tutorialComplete " + std::to_string(tutorialId));
    return true;
}

rt::ObjectPtr PlayerServices::getStoreItemById(int32_t storeItemId) {
    logUnanswered("getStoreItemById " + std::to_string(storeItemId));
    return nullptr;
}

int32_t PlayerServices::getMainStoreItemsUnlockedAndUnseenCount() {
    logUnanswered("getMainStoreItemsUnlockedAndUnseenCount");
    return 0;
}

} // namespace game
