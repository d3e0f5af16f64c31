#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine {

// The common base of definition records restored from the data file: an id
// unique within its catalogue, a name (a localisation tag in catalogues that
// localise names) and the A/B test variant it belongs to. A record with test
// and group 0 applies to every player; one with both set only to players in
// that test and group.
class DefsTag : public rt::Object {
    RT_DECLARE_CLASS(DefsTag)

public:
    // -1, 0 or 1 for sorting by ascending id. Compares the ids themselves:
    // their 32-bit difference would overflow for ids far apart.
    static int32_t compareById(const DefsTag& a, const DefsTag& b) {
        return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
    }

    int32_t id = 0;
    std::string name;
    int32_t m_AbTestId = 0;
    int32_t m_AbTestGroupId = 0;
};

} // namespace engine
