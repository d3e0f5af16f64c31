/*
 * Wraps three integer settings in a fresh row, rows and record object on each call, so a caller
 * that changes its copy leaves the others alone.
 */
#include "generated/sno.h"

#include "rt/app/Config.h"
#include "rt/lang/Object.h"

namespace generated {

rt::ObjectPtr sno::xmlData() {
    const rt::Config& config = rt::Config::instance();
    auto row = rt::Object::create();
    row->set("s", config.getInt("scrambleSeed"));
    row->set("n", config.getInt("scrambleRun"));
    row->set("o", config.getInt("scrambleGap"));
    auto rows = rt::Object::create();
    rows->set("1", row);
    auto record = rt::Object::create();
    record->set("sno", rows);
    return record;
}

} // namespace generated
