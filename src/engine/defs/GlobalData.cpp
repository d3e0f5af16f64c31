/*
 * Holds one table for the whole process behind a lookup by key; install must come before the first
 * set, while get copes with its absence.
 */
#include "engine/defs/GlobalData.h"

#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <string>
#include <utility>

namespace engine {

rt::Value GlobalData::get(std::string_view alias) {
    if (!s_Table || !s_Table->hasOwnProperty(alias)) {
        return rt::Value();
    }
    return s_Table->get(alias);
}

void GlobalData::set(std::string_view alias, const rt::Value& object) {
    if (!s_Table) {
        throw rt::Error("GlobalDataManager: setData before the table was read: " + std::string(alias));
    }
    s_Table->set(alias, object);
}

void GlobalData::install(std::shared_ptr<rt::Object> table) {
    s_Table = std::move(table);
}

// Afterwards get yields undefined and set throws until the next install.
void GlobalData::clear() {
    s_Table.reset();
}

} // namespace engine
