#pragma once

#include <cstdint>
#include <string>

namespace standin {

class Database;

// What a service handler knows about the request it answers.
struct ServiceContext {
    Database& database;
    // The session's player. A handler may change it (setPlayerID); later
    // transactions of the same batch then run for the new player.
    int64_t playerId = 0;
    // Whole seconds of server time, the same for the whole batch.
    int64_t serverTime = 0;
    // Developer services (switching players) are offered at all: only with
    // --test-hooks or --debug-accounts.
    bool areDebugToolsEnabled = false;
    // The start of the links made for shared pet cards (ends with "/").
    std::string shareBase;
};

} // namespace standin
