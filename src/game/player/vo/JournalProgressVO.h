#pragma once

#include <cstdint>

namespace game::vo {

// How many entries of a bestiary selection count as done, of how many.
class JournalProgressVO {
public:
    int32_t m_CountedProgress = 0;
    int32_t m_TotalCount = 0;
};

} // namespace game::vo
