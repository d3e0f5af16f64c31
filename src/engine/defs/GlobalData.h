#pragma once

#include "rt/lang/Value.h"

#include <memory>
#include <string_view>

namespace rt {
class Object;
}

namespace engine {

// The table of definitions read from the data file: "Class.field" keys to
// their records. The catalogues below the managers read and write it here;
// GlobalDataManager loads it and answers for it above.
class GlobalData {
public:
    GlobalData() = delete;

    // Undefined for a key the table does not hold or before a table was read.
    static rt::Value get(std::string_view alias);
    // Throws rt::Error before a table was read: a catalogue filled then would be lost.
    static void set(std::string_view alias, const rt::Value& object);

    static void install(std::shared_ptr<rt::Object> table);
    static const std::shared_ptr<rt::Object>& table() { return s_Table; }
    static void clear();

private:
    static inline std::shared_ptr<rt::Object> s_Table;
};

} // namespace engine
