#include "managers/social/vo/ChatMessageVO.h"

#include "managers/session/TimeManager.h"

#include <limits>

namespace managers::vo {

ChatMessageVO::~ChatMessageVO() = default;

double ChatMessageVO::secondsAgo() const {
    // A time of 0 is none: no "19675 days ago".
    if (!(m_CreationTime > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return TimeManager::getServerTime() - m_CreationTime;
}

} // namespace managers::vo
