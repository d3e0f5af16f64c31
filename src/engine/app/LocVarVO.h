#pragma once

#include <string>
#include <vector>

namespace managers::vo {

// One message variable ("#level", "#playerId"): the name a text uses, other
// names for it, and how its value is written.
class LocVarVO {
public:
    // Lower case.
    std::string m_Name;
    // Lower case; empty when the definition names none.
    std::vector<std::string> m_Aliases;
    // While searching the caller's objects, skip zeros found in nested objects.
    bool m_IgnoreZero = false;
    // One of LocalizationManager's kVarFormat values; empty (or unknown) writes the value as it is.
    std::string m_Format;
};

} // namespace managers::vo
