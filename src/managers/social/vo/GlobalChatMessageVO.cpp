#include "managers/social/vo/GlobalChatMessageVO.h"

namespace managers::vo {

int32_t GlobalChatMessageVO::compareViewOrder(const GlobalChatMessageVO& msg1,
                                              const GlobalChatMessageVO& msg2) {
    const bool sticky1 = msg1.m_Type == kMessageTypeSticky;
    const bool sticky2 = msg2.m_Type == kMessageTypeSticky;
    if (sticky1 != sticky2)
        return sticky1 ? -1 : 1;
    // A time that is not a number sorts as the earliest, so the order stays strict.
    const double time1 = std::isnan(msg1.m_CreationTime) ? -INFINITY : msg1.m_CreationTime;
    const double time2 = std::isnan(msg2.m_CreationTime) ? -INFINITY : msg2.m_CreationTime;
    if (time1 != time2)
        return time1 > time2 ? -1 : 1;
    if (msg1.m_Id != msg2.m_Id)
        return msg1.m_Id > msg2.m_Id ? -1 : 1;
    return 0;
}

} // namespace managers::vo
