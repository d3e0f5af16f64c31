#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

namespace standin {

class ServiceRegistry;

// The server's special events: runs of `special_events` (run id, event
// definition, start, finish, value), added by the operator.
//
// "getActiveSpecialEvents" answers {"success": true, "successMsg": [{"id",
// "event", "startTime", "finishTime", "value"} of each run with start <= now
// < finish, by run id]}.
void registerSpecialEventServices(ServiceRegistry& services);

// `standin admin add-special-event --event <definition id> --start <sts>
// --finish <sts> --value <v>`: a new run (start before finish, times in
// the client's 32-bit range). Prints the run id; returns 0, 1 when the file
// is missing, 2 on a usage error.
int addAdminSpecialEvent(const std::string& dbPath,
                         const std::map<std::string, std::string, std::less<>>& options, std::ostream& out,
                         std::ostream& errors);

} // namespace standin
