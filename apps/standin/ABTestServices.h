#pragma once

namespace standin {

class ServiceRegistry;

// A/B-test assignments: "joinABTest" stores the player's test and group,
// "clearABTest" takes the player out of any test. Session start and resume
// report what is stored.
void registerABTestServices(ServiceRegistry& services);

} // namespace standin
