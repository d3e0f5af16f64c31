#include "standin/Server.h"
#include "standin/HttpReplies.h"

#include "standin/CdnEndpoint.h"
#include "standin/Database.h"
#include "standin/FormFields.h"
#include "standin/PlayerTable.h"
#include "standin/Services.h"
#include "standin/SessionEndpoint.h"
#include "standin/StoreServices.h"
#include "standin/TestHooks.h"
#include "standin/TransactionEndpoint.h"

#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <sys/socket.h>

namespace standin {

namespace {

constexpr const char* kServerLog = "Server";
// Big enough for any batch of saves; bounds what one request can make us hold.
constexpr size_t kMaxRequestBytes = 32 * 1024 * 1024;

// Runs the server's connections. A kept-alive connection holds its worker
// while it waits for its client's next request, so with a fixed pool one
// client more than there are workers would wait for some idle connection's
// time-out. Here a connection that finds no free worker gets a new one (up to
// a bound); workers beyond the resident ones end once idle for a while.
class ServerWorkerPool final : public httplib::TaskQueue {
public:
    ServerWorkerPool(size_t resident, size_t limit) : m_Resident(resident), m_Limit(limit) {
        const std::lock_guard lock(m_Mutex);
        for (size_t i = 0; i < m_Resident; ++i)
            startWorker(true);
    }
    ~ServerWorkerPool() override { shutdown(); }

    void enqueue(std::function<void()> task) override {
        const std::lock_guard lock(m_Mutex);
        m_Tasks.push_back(std::move(task));
        joinFinished();
        if (m_Tasks.size() > m_Idle && m_Workers.size() < m_Limit)
            startWorker(false);
        else
            m_Wake.notify_one();
    }

    void shutdown() override {
        std::vector<std::thread> workers;
        {
            const std::lock_guard lock(m_Mutex);
            m_Stopping = true;
            workers.swap(m_Workers);
            m_Finished.clear();
        }
        m_Wake.notify_all();
        for (std::thread& worker : workers) {
            if (worker.joinable())
                worker.join();
        }
    }

private:
    // Called with the mutex held.
    void startWorker(bool resident) {
        m_Workers.emplace_back([this, resident] { run(resident); });
    }

    // Called with the mutex held: threads that said they are ending.
    void joinFinished() {
        for (std::thread::id id : m_Finished) {
            for (auto it = m_Workers.begin(); it != m_Workers.end(); ++it) {
                if (it->get_id() == id) {
                    it->join();
                    m_Workers.erase(it);
                    break;
                }
            }
        }
        m_Finished.clear();
    }

    void run(bool resident) {
        std::unique_lock lock(m_Mutex);
        while (true) {
            ++m_Idle;
            const auto ready = [this] { return m_Stopping || !m_Tasks.empty(); };
            bool woken = true;
            if (resident)
                m_Wake.wait(lock, ready);
            else
                woken = m_Wake.wait_for(lock, std::chrono::seconds(kIdleSeconds), ready);
            --m_Idle;
            if (m_Tasks.empty()) {
                if (m_Stopping)
                    return;
                if (!woken) {
                    // Joined by the next enqueue, or by shutdown.
                    m_Finished.push_back(std::this_thread::get_id());
                    return;
                }
                continue;
            }
            std::function<void()> task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    static constexpr int kIdleSeconds = 5;
    const size_t m_Resident;
    const size_t m_Limit;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> m_Tasks;
    std::vector<std::thread> m_Workers;
    std::vector<std::thread::id> m_Finished;
    size_t m_Idle = 0;
    bool m_Stopping = false;
};

void sleepFor(int64_t milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Plays the part of a scripted fault that comes before the request is served
// and says whether that already answered it; `sendError(code)` writes the
// endpoint's own error reply. A Message fault is the endpoint's to add.
template <class SendError>
bool answerBeforeServing(const std::optional<FaultScript>& fault, httplib::Response& response,
                         SendError&& sendError) {
    if (!fault)
        return false;
    switch (fault->action) {
    case FaultAction::Delay:
        sleepFor(fault->delayMs);
        return false;
    case FaultAction::Error:
        sendError(fault->code);
        return true;
    case FaultAction::Http:
        response.status = fault->httpStatus;
        return true;
    case FaultAction::Empty:
        response.set_content(fault->body, "text/plain");
        return true;
    case FaultAction::Drop:
        if (fault->isProcessed)
            return false;
        dropReply(response);
        return true;
    case FaultAction::Message:
        return false;
    }
    return false;
}

// A lost reply: the request was served, its answer never arrives.
bool dropsServedReply(const std::optional<FaultScript>& fault) {
    return fault && fault->action == FaultAction::Drop;
}

// The links' base always ends with "/", so that the services can append to it.
std::string shareBaseOf(const std::string& option, const std::string& ownRoot) {
    if (option.empty())
        return ownRoot + "share/";
    return option.back() == '/' ? option : option + "/";
}

} // namespace

Server::Server(ServerOptions options) : m_Options(std::move(options)) {
    const rt::Config& config = rt::Config::instance();
    m_ProjectId = config.getUint("projectId");
    m_ChecksumStart = config.getUint("checksumStart");
    if (m_Options.testHooks)
        m_Hooks = std::make_unique<TestHooks>();
    m_Cdn = std::make_unique<CdnEndpoint>(m_Options.cdnDir, m_Options.patchUrl, m_Hooks.get());
    registerAllServices(m_Services);
}

Server::~Server() {
    stop();
}

int64_t Server::now() const {
    const int64_t advance = m_ClockAdvance.load();
    if (m_Options.clock)
        return m_Options.clock() + advance;
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           advance;
}

std::string Server::baseUrl() const {
    return std::string(isHttps() ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + "/";
}

// ---- life cycle -------------------------------------------------------------------

int Server::start(int port) {
    if (m_Http) {
        rt::Log::error(kServerLog, "start: already serving on port " + std::to_string(m_Port));
        return -1;
    }
    std::string error;
    auto database = openStorage(m_Options.dbPath, m_Services, &error);
    if (!database) {
        rt::Log::error(kServerLog, error);
        return -1;
    }

    std::unique_ptr<httplib::Server> http;
    if (isHttps()) {
        http =
            std::make_unique<httplib::SSLServer>(m_Options.tlsCertPath.c_str(), m_Options.tlsKeyPath.c_str());
    } else {
        http = std::make_unique<httplib::Server>();
    }
    if (!http->is_valid()) {
        rt::Log::error(kServerLog, "cannot serve HTTPS with certificate " + m_Options.tlsCertPath +
                                       " and key " + m_Options.tlsKeyPath);
        return -1;
    }
    http->new_task_queue = [] { return new ServerWorkerPool(kWorkerThreads, kMaxWorkerThreads); };
    // The library listens with a backlog of 5; 32 clients connecting at once
    // overflow it, and each dropped connection attempt waits a second for the
    // kernel's retry. The socket is listened to again with room for a burst.
    auto listening = std::make_shared<int>(-1);
    http->set_socket_options([listening](socket_t socket) {
        httplib::default_socket_options(socket);
        *listening = socket;
    });
    const int boundPort =
        port == 0 ? http->bind_to_any_port("127.0.0.1") : (http->bind_to_port("127.0.0.1", port) ? port : -1);
    if (boundPort <= 0) {
        rt::Log::error(kServerLog, "cannot listen on 127.0.0.1:" + std::to_string(port));
        return -1;
    }
    if (*listening < 0 || ::listen(*listening, kListenBacklog) != 0)
        rt::Log::warning(kServerLog, "listen backlog stays at the library's default");

    m_Database = std::move(database);
    m_Sessions = std::make_unique<SessionEndpoint>(*m_Database, m_ProjectId, m_Options.debugAccounts);
    // The port first: the links of shared pet cards start at the server's own root.
    m_Port = boundPort;
    const TransactionEndpoint::Settings settings{m_ProjectId, m_ChecksumStart,
                                                 m_Options.testHooks || m_Options.debugAccounts,
                                                 shareBaseOf(m_Options.shareBase, baseUrl())};
    m_Transactions = std::make_unique<TransactionEndpoint>(*m_Database, m_Services, settings, m_Hooks.get());
    m_Http = std::move(http);
    route();

    m_Thread = std::thread([server = m_Http.get()] { server->listen_after_bind(); });
    // stop() only works once the loop runs.
    for (int attempt = 0; attempt < 5000 && !m_Http->is_running(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rt::Log::info(kServerLog, "serving " + baseUrl() + (m_Options.testHooks ? " with test hooks" : ""));
    return m_Port;
}

void Server::stop() {
    if (!m_Http)
        return;
    m_Http->stop();
    if (m_Thread.joinable())
        m_Thread.join();
    m_Http.reset();
    const std::lock_guard lock(m_Mutex);
    m_Transactions.reset();
    m_Sessions.reset();
    m_Database.reset();
    m_Port = -1;
}

void Server::route() {
    httplib::Server& http = *m_Http;
    // A kept connection saves each client a connect per request; an idle one
    // holds up stop() for at most its time-out.
    http.set_keep_alive_max_count(kKeepAliveRequests);
    http.set_keep_alive_timeout(kKeepAliveSeconds);
    http.set_payload_max_length(kMaxRequestBytes);
    const int readTimeoutMs = std::max(1, m_Options.requestReadTimeoutMs);
    http.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
    http.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
            std::string reason = "unknown";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                reason = error.what();
            } catch (...) {
            }
            rt::Log::error(kServerLog, request.path + " failed: " + reason);
            response.status = 500;
            response.set_content("", "text/plain");
        });

    auto handler = [this](void (Server::*member)(const httplib::Request&, httplib::Response&)) {
        return [this, member](const httplib::Request& request, httplib::Response& response) {
            (this->*member)(request, response);
        };
    };
    // Posted forms are read whole here and parsed by FormFields: the HTTP
    // library's own form reading answers 413 to any form over 8 KiB (a limit
    // built into its shared library), which large saves and battle records
    // pass. The payload limit above still holds.
    auto formHandler = [this](void (Server::*member)(const httplib::Request&, httplib::Response&)) {
        return [this, member](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& readContent) {
            httplib::Request withBody = request;
            withBody.body.clear();
            const bool isRead = readContent([&withBody](const char* data, size_t length) {
                withBody.body.append(data, length);
                return true;
            });
            if (!isRead) {
                response.status = 400;
                return;
            }
            (this->*member)(withBody, response);
        };
    };
    // The client's base URL ends in its server branch ("<serverUrl><branch>/"),
    // so the game's endpoints are answered with or without one leading segment.
    const std::string branch = R"((?:/[^/]+)?)";
    http.Post(branch + R"(/php/get_player_info\.php)", formHandler(&Server::onPlayerInfo));
    http.Post(branch + R"(/php/setTraceEnabled\.php)", formHandler(&Server::onSetTraceEnabled));
    http.Post(branch + R"(/php/transactions\.php)", formHandler(&Server::onTransactions));
    http.Post(branch + R"(/store/purchase)", formHandler(&Server::onStorePurchase));
    http.Post(branch + R"(/store/products)", formHandler(&Server::onStoreProducts));
    if (m_Hooks) {
        http.Post("/__standin/script", formHandler(&Server::onScript));
        http.Post("/__standin/reset", formHandler(&Server::onReset));
        http.Get("/__standin/log", handler(&Server::onLog));
        http.Post("/__standin/player", formHandler(&Server::onPlayer));
        http.Post("/__standin/clock", formHandler(&Server::onClock));
    }
    m_Cdn->route(http);
}

// ---- the game's endpoints ---------------------------------------------------------

void Server::onPlayerInfo(const httplib::Request& request, httplib::Response& response) {
    const FormFields form = FormFields::parse(request.body);
    std::optional<FaultScript> fault;
    if (m_Hooks) {
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& [name, value] : form.all())
            fields[name] = value;
        m_Hooks->record(TestHooks::kSessionService, std::move(fields), 0);
        fault = m_Hooks->takeForSession();
    }
    if (answerBeforeServing(fault, response, [&](uint32_t code) {
            sendJson(response, {{"success", false}, {"errorCode", code}, {"error", "scripted"}});
        }))
        return;
    nlohmann::json reply;
    {
        const std::lock_guard lock(m_Mutex);
        reply = m_Sessions->getPlayerInfo(form, now());
    }
    m_Cdn->addPatchUrl(form, reply);
    if (dropsServedReply(fault)) {
        dropReply(response);
        return;
    }
    sendJson(response, reply);
}

void Server::onSetTraceEnabled(const httplib::Request& request, httplib::Response& response) {
    const FormFields form = FormFields::parse(request.body);
    const std::lock_guard lock(m_Mutex);
    sendJson(response, m_Sessions->setTraceEnabled(form));
}

void Server::onTransactions(const httplib::Request& request, httplib::Response& response) {
    const FormFields form = FormFields::parse(request.body);
    const rt::ArrayPtr batch = TransactionEndpoint::decodeBatch(form.get("batchDataEncoded2"));
    std::optional<FaultScript> fault;
    if (m_Hooks)
        fault = m_Hooks->takeForTransactions(batch ? TransactionEndpoint::serviceNames(*batch)
                                                   : std::vector<std::string>());
    if (answerBeforeServing(fault, response, [&](uint32_t code) {
            response.set_content(TransactionEndpoint::errorReply(code), "text/plain");
        }))
        return;
    std::vector<TransactionEndpoint::ServerMessage> messages;
    if (fault && fault->action == FaultAction::Message)
        messages.push_back({fault->code, fault->messageText});
    std::string body;
    {
        const std::lock_guard lock(m_Mutex);
        body = m_Transactions->handle(form, batch, now(), messages);
    }
    if (dropsServedReply(fault)) {
        dropReply(response);
        return;
    }
    response.set_content(body, "text/plain");
}

// The stand-in store: test receipts, no money.
void Server::onStorePurchase(const httplib::Request& request, httplib::Response& response) {
    const FormFields form = FormFields::parse(request.body);
    // The log of the test hooks names the product only: the session's secrets stay out.
    if (m_Hooks)
        m_Hooks->record("store/purchase", {{"productId", form.get("productId")}}, 0);
    nlohmann::json reply;
    {
        const std::lock_guard lock(m_Mutex);
        reply = storePurchase(*m_Database, form, m_ProjectId, now());
    }
    sendJson(response, reply);
}

// The stand-in store's prices: its listed products, no session needed.
void Server::onStoreProducts(const httplib::Request& request, httplib::Response& response) {
    const FormFields form = FormFields::parse(request.body);
    if (m_Hooks)
        m_Hooks->record("store/products", {{"productIds", form.get("productIds")}}, 0);
    nlohmann::json reply;
    {
        const std::lock_guard lock(m_Mutex);
        reply = storeProducts(*m_Database, form, m_ProjectId);
    }
    sendJson(response, reply);
}

// ---- test hooks ---------------------------------------------------------------------

void Server::onScript(const httplib::Request& request, httplib::Response& response) {
    if (const std::string error = m_Hooks->addScript(request.body); !error.empty()) {
        response.status = 400;
        sendJson(response, {{"success", false}, {"error", error}});
        return;
    }
    sendJson(response, {{"success", true}});
}

void Server::onReset(const httplib::Request&, httplib::Response& response) {
    m_Hooks->reset();
    sendJson(response, {{"success", true}});
}

void Server::onLog(const httplib::Request&, httplib::Response& response) {
    sendJson(response, m_Hooks->log());
}

// {"playerId": n} or {"uuid": text}, then any of "isDebug", "traceEnabled",
// "name", "abTestId", "abTestGroupId" to change.
void Server::onPlayer(const httplib::Request& request, httplib::Response& response) {
    const nlohmann::json json = nlohmann::json::parse(request.body, nullptr, false);
    if (!json.is_object()) {
        response.status = 400;
        sendJson(response, {{"success", false}, {"error", "not a JSON object"}});
        return;
    }
    const std::lock_guard lock(m_Mutex);
    try {
        std::optional<PlayerRecord> player;
        if (json.contains("playerId"))
            player = PlayerTable::findById(*m_Database, json["playerId"].get<int64_t>());
        else if (json.contains("uuid"))
            player = PlayerTable::findByUuid(*m_Database, json["uuid"].get<std::string>());
        if (!player) {
            response.status = 404;
            sendJson(response, {{"success", false}, {"error", "no such player"}});
            return;
        }
        auto update = [&](const char* key, const char* column, auto sample) {
            if (json.contains(key))
                m_Database
                    ->query("UPDATE players SET " + std::string(column) + " = ? WHERE id = ?",
                            json[key].get<decltype(sample)>(), player->id)
                    .run();
        };
        update("isDebug", "is_debug", bool{});
        update("traceEnabled", "trace_enabled", bool{});
        update("name", "name", std::string{});
        update("abTestId", "ab_test_id", int32_t{});
        update("abTestGroupId", "ab_test_group_id", int32_t{});
        sendJson(response, {{"success", true}, {"playerId", player->id}});
    } catch (const nlohmann::json::exception& error) {
        response.status = 400;
        sendJson(response, {{"success", false}, {"error", error.what()}});
    }
}

// {"advance": seconds}: every later request sees the server's clock that much
// further ahead. Answers the whole advance so far.
void Server::onClock(const httplib::Request& request, httplib::Response& response) {
    const nlohmann::json json = nlohmann::json::parse(request.body, nullptr, false);
    // Forward only and at most a year at a time, so the time stays in the client's 32-bit range.
    constexpr int64_t kMaxAdvanceSeconds = 366 * 24 * 3600;
    const nlohmann::json* advance = json.is_object() && json.contains("advance") ? &json["advance"] : nullptr;
    if (!advance || !advance->is_number_integer() || advance->get<int64_t>() < 0 ||
        advance->get<int64_t>() > kMaxAdvanceSeconds) {
        response.status = 400;
        sendJson(response, {{"success", false}, {"error", "advance needs whole seconds from 0 to one year"}});
        return;
    }
    const int64_t total = m_ClockAdvance += advance->get<int64_t>();
    sendJson(response, {{"success", true}, {"advance", total}});
}

} // namespace standin
