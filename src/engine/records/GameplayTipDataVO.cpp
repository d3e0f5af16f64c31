/*
 * Makes unlocking and viewing one-way steps: false and repeated calls are ignored, and the flag is
 * set before the event, so listeners read the new state.
 */
#include "engine/records/GameplayTipDataVO.h"

#include "rt/events/Event.h"

#include <string>

namespace game::tracked {

void GameplayTipDataVO::setUnlocked(bool value) {
    if (!value || m_Unlocked)
        return;
    m_Unlocked = true;
    rt::Event event{std::string(EVENT_UNLOCKED)};
    dispatchEvent(event);
}

void GameplayTipDataVO::setViewed(bool value) {
    if (!value || m_Viewed)
        return;
    m_Viewed = true;
    rt::Event event{std::string(EVENT_VIEWED)};
    dispatchEvent(event);
}

} // namespace game::tracked
