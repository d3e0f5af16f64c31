#pragma once

#include "standin/FifoMutex.h"
#include "standin/ServerOptions.h"
#include "standin/ServiceRegistry.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
struct Request;
struct Response;
class Server;
} // namespace httplib

namespace standin {

class CdnEndpoint;
class Database;
class SessionEndpoint;
class TestHooks;
class TransactionEndpoint;

// The stand-in game server: the client's protocol on 127.0.0.1, over HTTP or
// HTTPS, with its state in one SQLite file. Requests are served from a
// thread pool and handled one at a time, in arrival order.
//
// Connections are kept alive between requests, and a kept connection holds
// its worker while it waits for the next request (at most
// kKeepAliveSeconds): kWorkerThreads workers stay, and a connection that
// finds none free starts another (up to kMaxWorkerThreads), so a client
// never waits for another client's idle connection to time out. A
// connection that leaves the rest of its request unsent for longer than
// ServerOptions::requestReadTimeoutMs is closed, so connections that never
// finish their headers cannot hold the pool for long either. The listen
// backlog holds a burst of connections, so no connection attempt is dropped
// and retried a second later.
//
// The checksum start value and the project id are read from rt::Config
// ("checksumStart", "projectId") when the server is made.
class Server {
public:
    static constexpr int kWorkerThreads = 64;
    static constexpr int kMaxWorkerThreads = 1024;
    static constexpr int kListenBacklog = 512;
    static constexpr int kKeepAliveSeconds = 1;
    static constexpr int kKeepAliveRequests = 1000;

    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the storage, binds 127.0.0.1:port (0: a free port) and serves from
    // its own thread. Returns the port, or -1 with the reason logged.
    [[nodiscard]] int start(int port);
    // Stops serving and closes the storage; the server can start again.
    void stop();

    int port() const { return m_Port; }
    bool isHttps() const { return !m_Options.tlsCertPath.empty(); }
    // "http://127.0.0.1:<port>/" (https for a TLS server).
    std::string baseUrl() const;

    // Add services before start().
    ServiceRegistry& services() { return m_Services; }
    // The server's time, as its services see it (its clock with the test hooks' advance).
    int64_t now() const;

private:
    void route();

    void onPlayerInfo(const httplib::Request& request, httplib::Response& response);
    void onSetTraceEnabled(const httplib::Request& request, httplib::Response& response);
    void onTransactions(const httplib::Request& request, httplib::Response& response);
    void onStorePurchase(const httplib::Request& request, httplib::Response& response);
    void onStoreProducts(const httplib::Request& request, httplib::Response& response);
    void onScript(const httplib::Request& request, httplib::Response& response);
    void onReset(const httplib::Request& request, httplib::Response& response);
    void onLog(const httplib::Request& request, httplib::Response& response);
    void onPlayer(const httplib::Request& request, httplib::Response& response);
    void onClock(const httplib::Request& request, httplib::Response& response);

    ServerOptions m_Options;
    // Seconds the server's clock runs ahead of its source (the clock test hook).
    std::atomic<int64_t> m_ClockAdvance{0};
    uint32_t m_ProjectId = 0;
    uint32_t m_ChecksumStart = 0;
    ServiceRegistry m_Services;
    std::unique_ptr<TestHooks> m_Hooks;
    std::unique_ptr<CdnEndpoint> m_Cdn;

    // Held while a request touches the storage; requests take it in arrival order.
    FifoMutex m_Mutex;
    std::unique_ptr<Database> m_Database;
    std::unique_ptr<SessionEndpoint> m_Sessions;
    std::unique_ptr<TransactionEndpoint> m_Transactions;

    std::unique_ptr<httplib::Server> m_Http;
    std::thread m_Thread;
    int m_Port = -1;
};

} // namespace standin
