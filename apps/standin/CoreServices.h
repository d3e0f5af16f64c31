#pragma once

namespace standin {

class ServiceRegistry;

// The services of the transaction channel itself: "reticulateSplines" (the
// no-operation the client sends to test the channel), "logIssue" (issue
// reports, stored) and "setPlayerID" (the developer player switch).
void registerCoreServices(ServiceRegistry& services);

} // namespace standin
