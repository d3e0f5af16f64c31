#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace standin {

struct ServerOptions {
    // The three options every caller sets, in order; the rest are set by name.
    ServerOptions(std::filesystem::path dbPath = {}, std::filesystem::path cdnDir = {},
                  bool testHooks = false)
        : dbPath(std::move(dbPath)), cdnDir(std::move(cdnDir)), testHooks(testHooks) {}

    // The SQLite file; created when missing.
    std::filesystem::path dbPath;
    // Served under "cdn/" (and its data files under the server root); nothing
    // is served when empty.
    std::filesystem::path cdnDir;
    // The replacement data file named by session starts ("patchUrl"); none when empty.
    std::string patchUrl;
    // Offers the "__standin/" endpoints (scripted faults, the received log,
    // player flags) and developer services. Never for real players.
    bool testHooks = false;
    // New players are developer accounts, and developer services are on.
    bool debugAccounts = false;
    // HTTPS with this PEM certificate and key; plain HTTP when empty.
    std::string tlsCertPath;
    std::string tlsKeyPath;
    // How long a connection may leave the rest of a request unsent (each
    // wait for more of it) before it is closed: a connection that never
    // finishes its headers would otherwise hold a worker for the HTTP
    // library's default of 5 s, and enough of them hold the whole pool.
    int requestReadTimeoutMs = 500;
    // The start of the links made for shared pet cards; the server's own
    // root and "share/" when empty.
    std::string shareBase;
    // Server time in whole seconds; the wall clock when empty.
    std::function<int64_t()> clock;
};

} // namespace standin
