#pragma once

namespace managers {

// Registers the AMF 3 class alias of every record class that the data file,
// the level files and server replies carry, so that they decode as typed
// records. Runs early in start-up and again right before the data table is
// decoded; registering an alias again for the same class is harmless.
class RegisterClassAliases {
public:
    RegisterClassAliases() = delete;

    static void registerClassAliases();
};

} // namespace managers
