#include "managers/social/vo/ChatMessageVO.h"

#include "managers/session/TimeManager.h"

namespace managers::vo {

ChatMessageVO::~ChatMessageVO() = default;

double ChatMessageVO::secondsAgo() const {
    return TimeManager::getServerTime() - m_CreationTime;
}

} // namespace managers::vo
