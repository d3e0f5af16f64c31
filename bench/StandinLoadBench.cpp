// The stand-in server under 32 concurrent clients on loopback.
//
// Starts the standin binary on a fresh database, then runs 32 clients at
// once, each on its own thread with its own curl transport (the client's
// HTTP stack, connections kept between requests as the game keeps them):
// each starts a session and sends save batches, then reads its saves back.
// Reports the request latencies (the slowest request, and how many waited
// over 900 ms), failed requests, and whether every save the server
// acknowledged is present afterwards.
//
//   bench_StandinLoadBench [--clients=32] [--batches=25] [--half-open=0] [--poll] [--standin=<path>]
//
// --poll runs the timers' polls instead (100 clients unless --clients says
// otherwise): each sends --batches batches of "getGiftsForPlayerId" and
// "getActiveSpecialEvents" back to back, and the median and p99 latency per
// request are reported (the save check is left out).
//
// --poll=chat runs the global chat instead (100 clients unless --clients says
// otherwise) for --batches five-second rounds (12: one minute): every client
// joins room "en3", polls it every 5 s from the last id it holds (the clients
// spread over the 5 s) and sends one message a minute; the polls' median, p99
// and slowest latency are reported.
//
// --poll=alliance runs the alliance chat the same way: the clients form two
// alliances of 50 (the first of each half founds it, the others join), each
// polls "getAllianceMessages" every 5 s from the last id it holds and sends
// one message a minute.
//
// --half-open=N first opens N connections that send the start of a request
// and never finish it, and keeps them open while the clients run: they must
// not hold the server's workers from the clients.
//
// Exits 1 when a request waited longer than 900 ms, a request failed, or an
// acknowledged save is missing. Settings (projectId, checksumStart) apply as
// for the client and the stand-in.

#include "engine/records/DDLBlobLoader.h"
#include "engine/records/DDLObject.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/net/CurlHttpTransport.h"
#include "rt/net/HttpReceiver.h"
#include "rt/net/HttpRequest.h"
#include "rt/net/HttpResponseHead.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <latch>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLatencyGoalMs = 900;
constexpr int kFieldPaths = 4;

// ---- the stand-in process ---------------------------------------------------------

class StandinProcess {
public:
    StandinProcess(const std::string& executable, const std::vector<std::string>& arguments) {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        std::vector<std::string> all = {executable};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_Pid, executable.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        m_Output = pipeEnds[0];
    }
    ~StandinProcess() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGTERM);
            int status = 0;
            waitpid(m_Pid, &status, 0);
        }
        if (m_Output >= 0)
            close(m_Output);
    }
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The port from "LISTENING <port>" (a sanitised build starts slowly); -1 otherwise.
    int port() {
        std::string line;
        char c = 0;
        while (m_Pid > 0 && line.size() < 200) {
            pollfd ready{m_Output, POLLIN, 0};
            if (poll(&ready, 1, 60000) <= 0 || read(m_Output, &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        return line.rfind("LISTENING ", 0) == 0 ? std::stoi(line.substr(10)) : -1;
    }

private:
    pid_t m_Pid = -1;
    int m_Output = -1;
};

// ---- one request through the client's transport ------------------------------------------

class Collector final : public rt::HttpReceiver {
public:
    void httpOpened() override {}
    void httpResponded(const rt::HttpResponseHead& head) override { status = head.status; }
    void httpReceived(std::string_view bytes) override { body.append(bytes); }
    void httpEnded(rt::HttpEnd end, std::string_view detail) override {
        isDone = true;
        isCompleted = end == rt::HttpEnd::Completed;
        failure = std::string(detail);
    }

    bool isDone = false;
    bool isCompleted = false;
    int status = 0;
    std::string body;
    std::string failure;
};

std::string urlEncode(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0F]);
        }
    }
    return out;
}

std::string form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields)
        body += (body.empty() ? "" : "&") + urlEncode(name) + "=" + urlEncode(value);
    return body;
}

struct Client {
    int index = 0;
    std::string baseUrl;
    std::string projectId;
    rt::CurlHttpTransport transport{rt::CurlHttpTransport::Options{}};

    std::vector<double> latenciesMs;
    // The client's slowest request: its number and path.
    double slowestMs = 0;
    std::string slowest;
    std::vector<std::string> failures;
    // What the server acknowledged: field path -> key -> value.
    std::map<std::string, std::map<std::string, double>> acknowledged;
    int missing = 0;
    int checked = 0;

    std::string phpSessId;
    std::string sessionKey;
    int64_t playerId = 0;

    // The reply body, or nullopt when the request failed.
    std::optional<std::string> post(const std::string& path, const std::string& body) {
        rt::HttpRequest request;
        request.url = baseUrl + path;
        request.method = "POST";
        request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
        request.body = body;
        request.idleTimeoutMs = 30000;
        auto collector = std::make_shared<Collector>();
        const Clock::time_point start = Clock::now();
        transport.start(request, collector);
        while (!collector->isDone) {
            transport.wait(20);
            transport.poll();
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = "request " + std::to_string(latenciesMs.size() + 1) + " (" + path + ")";
        }
        latenciesMs.push_back(ms);
        if (!collector->isCompleted || collector->status != 200) {
            failures.push_back(path + ": status " + std::to_string(collector->status) + " " +
                               collector->failure);
            return std::nullopt;
        }
        return collector->body;
    }

    bool startSession() {
        const std::string uuid = "LOADBENCH-" + std::to_string(getpid()) + "-" + std::to_string(index);
        const auto body =
            post("php/get_player_info.php", form({{"phpSessionId", ""},
                                                  {"uuids", nlohmann::json::array({uuid}).dump()},
                                                  {"appVersion", "1.0.0"},
                                                  {"device", "load bench"},
                                                  {"projectId", projectId},
                                                  {"language", "en"}}));
        if (!body)
            return false;
        const nlohmann::json reply = nlohmann::json::parse(*body, nullptr, false);
        if (!reply.is_object() || !reply.value("success", false)) {
            failures.push_back("session start: " + *body);
            return false;
        }
        phpSessId = reply["phpSessId"];
        sessionKey = reply["sessionKey"];
        playerId = reply["playerId"];
        return true;
    }

    // [header, body] of a good reply to the batch; null otherwise.
    rt::ArrayPtr sendBatch(const rt::ArrayPtr& batch) {
        const std::string timestamp = "0";
        rt::ByteArray checked;
        checked.writeObject(
            rt::Value(rt::Array::of({rt::Value(phpSessId), rt::Value(timestamp), rt::Value(batch)})));
        const uint32_t crc =
            engine::Crc::crcFromByteArray(&checked, static_cast<int32_t>(checked.position()));
        rt::ByteArray encoded;
        encoded.writeObject(rt::Value(batch));
        const auto body =
            post("php/transactions.php", form({{"phpSessId", phpSessId},
                                               {"projectId", projectId},
                                               {"sessionKey", sessionKey},
                                               {"timestamp", timestamp},
                                               {"crc", std::to_string(crc)},
                                               {"batchDataEncoded2", engine::FastBase64::encode(encoded)}}));
        if (!body)
            return nullptr;
        const size_t start = body->find("#RESULT::#");
        const size_t end = body->rfind("#::RESULT#");
        if (start == std::string::npos || end == std::string::npos || end < start + 10) {
            failures.push_back("unframed reply: " + body->substr(0, 200));
            return nullptr;
        }
        const rt::ByteArrayPtr bytes = engine::FastBase64::decode(body->substr(start + 10, end - start - 10));
        bytes->setPosition(0);
        const auto reply = bytes->readObject().as<rt::Array>();
        if (!reply || !reply->at(0).toBoolean() || !reply->at(1).as<rt::Array>()) {
            failures.push_back("error reply");
            return nullptr;
        }
        return reply;
    }

    // One "io2Save" of one envelope that adds the key "k<round>" to one record.
    void save(int round) {
        using Record = engine::DDLObject;
        const std::string path = std::to_string(playerId) + "/bench" + std::to_string(round % kFieldPaths);
        const std::string key = "k" + std::to_string(round);
        const double value = index * 1000 + round;
        auto data = rt::Object::create();
        data->set(key, rt::Value(value));
        auto envelope = rt::Object::create();
        envelope->set(std::string(Record::kEnvelopeFieldPath), rt::Value(path));
        envelope->set(std::string(Record::kEnvelopeFieldPathHash), rt::Value("h" + path));
        envelope->set(std::string(Record::kEnvelopeType), rt::Value(std::string(Record::kTypeUpdate)));
        envelope->set(std::string(Record::kEnvelopeData), rt::Value(data));
        auto params = rt::Array::of({rt::Value(100), rt::Value(Record::kSaveDataVersion),
                                     rt::Value(rt::Array::of({rt::Value(envelope)}))});
        const auto reply =
            sendBatch(rt::Array::of({rt::Value(rt::Array::of({rt::Value("io2Save"), rt::Value(params)}))}));
        if (!reply)
            return;
        const auto entry = reply->at(1).as<rt::Array>()->at(0).as<rt::Array>();
        if (entry && entry->at(1).toBoolean())
            acknowledged[path][key] = value;
    }

    // The global chat as the game's five-second poll uses it.
    std::vector<double> chatPollMs;
    int32_t lastChatId = 0;
    int chatSends = 0;

    void chatJoin() {
        sendBatch(rt::Array::of({rt::Value(rt::Array::of(
            {rt::Value("updatePlayerLanguage"), rt::Value(rt::Array::of({rt::Value("en3")}))}))}));
    }
    void chatPoll() {
        const Clock::time_point start = Clock::now();
        const auto reply = sendBatch(rt::Array::of({rt::Value(rt::Array::of(
            {rt::Value("getGlobalChatMessages"), rt::Value(rt::Array::of({rt::Value(lastChatId)}))}))}));
        chatPollMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const auto entry = reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>() : nullptr;
        const auto messages = entry ? entry->at(1).as<rt::Array>() : nullptr;
        for (uint32_t index = 0; messages && index < messages->length(); ++index)
            lastChatId = std::max(lastChatId, messages->at(index).get("id").toInt32());
    }
    void chatSend(int round) {
        const std::string text = "client " + std::to_string(index) + " round " + std::to_string(round);
        sendBatch(rt::Array::of({rt::Value(rt::Array::of(
            {rt::Value("sendGlobalChatMessage"), rt::Value(rt::Array::of({rt::Value(text)}))}))}));
        ++chatSends;
    }

    // The alliance chat: founding or joining, then the same poll and sends.
    int32_t allianceFound() {
        const auto reply = sendBatch(rt::Array::of({rt::Value(rt::Array::of(
            {rt::Value("startAlliance"),
             rt::Value(rt::Array::of({rt::Value("Pack " + std::to_string(index)), rt::Value(""), rt::Value(0),
                                      rt::Value(0), rt::Value(0), rt::Value(0), rt::Value(0)}))}))}));
        const auto entry = reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>() : nullptr;
        return entry && entry->at(1).isObject() ? entry->at(1).get("alliance_id").toInt32() : 0;
    }
    void allianceJoin(int32_t allianceId) {
        sendBatch(rt::Array::of({rt::Value(
            rt::Array::of({rt::Value("joinAlliance"), rt::Value(rt::Array::of({rt::Value(allianceId)}))}))}));
    }
    void alliancePoll() {
        const Clock::time_point start = Clock::now();
        const auto reply = sendBatch(rt::Array::of({rt::Value(rt::Array::of(
            {rt::Value("getAllianceMessages"), rt::Value(rt::Array::of({rt::Value(lastChatId)}))}))}));
        chatPollMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const auto entry = reply ? reply->at(1).as<rt::Array>()->at(0).as<rt::Array>() : nullptr;
        const auto messages = entry ? entry->at(1).as<rt::Array>() : nullptr;
        if (!messages)
            failures.push_back("getAllianceMessages answered no list");
        for (uint32_t index = 0; messages && index < messages->length(); ++index)
            lastChatId = std::max(lastChatId, messages->at(index).get("id").toInt32());
    }
    void allianceSend(int round) {
        const std::string text = "client " + std::to_string(index) + " round " + std::to_string(round);
        sendBatch(rt::Array::of({rt::Value(rt::Array::of(
            {rt::Value("sendAllianceMessage"),
             rt::Value(rt::Array::of({rt::Value(1), rt::Value(text), rt::Value(lastChatId)}))}))}));
        ++chatSends;
    }

    // One batch of the two polls of the game's timers.
    void poll() {
        auto gifts = rt::Array::of({rt::Value("getGiftsForPlayerId"),
                                    rt::Value(rt::Array::of({rt::Value(static_cast<double>(playerId))}))});
        auto events = rt::Array::of({rt::Value("getActiveSpecialEvents"), rt::Value(rt::Array::create())});
        sendBatch(rt::Array::of({rt::Value(gifts), rt::Value(events)}));
    }

    // Reads the player's records back and counts acknowledged values that are missing.
    void verify() {
        using Blob = engine::DDLBlobLoader;
        auto params =
            rt::Array::of({rt::Value(rt::Array::of({rt::Value(engine::DDLObject::kSaveDataVersion)}))});
        const auto reply = sendBatch(
            rt::Array::of({rt::Value(rt::Array::of({rt::Value("io2LoadMain"), rt::Value(params)}))}));
        std::map<std::string, rt::ObjectPtr> stored;
        if (reply) {
            const auto entry = reply->at(1).as<rt::Array>()->at(0).as<rt::Array>();
            const auto blobs = entry ? entry->at(1).as<rt::Array>() : nullptr;
            for (uint32_t index = 0; blobs && index < blobs->length(); ++index) {
                const rt::Value blob = blobs->at(index);
                const rt::ByteArrayPtr bytes =
                    engine::FastBase64::decode(blob.get(Blob::kBlobData).toString());
                bytes->setPosition(0);
                stored[blob.get(Blob::kBlobFieldSpecName).toString()] = bytes->readObject().asObject();
            }
        }
        for (const auto& [path, values] : acknowledged) {
            for (const auto& [key, value] : values) {
                ++checked;
                const auto found = stored.find(path);
                if (found == stored.end() || !found->second || found->second->get(key).toNumber() != value)
                    ++missing;
            }
        }
    }
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Connections that begin a request and never finish its headers.
class HalfOpenConnections {
public:
    HalfOpenConnections(int port, int count) {
        const std::string partial = "POST /php/get_player_info.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (int index = 0; index < count; ++index) {
            const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
            if (connection < 0)
                break;
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                ::send(connection, partial.data(), partial.size(), MSG_NOSIGNAL) < 0) {
                ::close(connection);
                break;
            }
            m_Connections.push_back(connection);
        }
    }
    ~HalfOpenConnections() {
        for (const int connection : m_Connections)
            ::close(connection);
    }
    HalfOpenConnections(const HalfOpenConnections&) = delete;
    HalfOpenConnections& operator=(const HalfOpenConnections&) = delete;

    size_t size() const { return m_Connections.size(); }

private:
    std::vector<int> m_Connections;
};

std::string option(int argc, char** argv, const std::string& name, const std::string& fallback) {
    const std::string prefix = "--" + name + "=";
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.rfind(prefix, 0) == 0)
            return argument.substr(prefix.size());
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    bool isPoll = false;
    for (int index = 1; index < argc; ++index)
        isPoll = isPoll || std::string(argv[index]) == "--poll";
    const bool isAlliance = option(argc, argv, "poll", "") == "alliance";
    const bool isChat = option(argc, argv, "poll", "") == "chat" || isAlliance;
    const int clientCount = std::stoi(option(argc, argv, "clients", isPoll || isChat ? "100" : "32"));
    const int batches = std::stoi(option(argc, argv, "batches", isChat ? "12" : "25"));
    const int halfOpenCount = std::stoi(option(argc, argv, "half-open", "0"));
    if (halfOpenCount > 0) {
        // Raised before the server starts, so that it inherits the limit too.
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
    const std::string executable = option(argc, argv, "standin", STANDIN_EXECUTABLE);
    // The same settings as the stand-in reads (projectId, checksumStart).
    const char* const noArguments[] = {argv[0]};
    if (const auto loaded = rt::Config::instance().load(1, noArguments); !loaded) {
        std::cerr << loaded.error << "\n";
        return 2;
    }
    const std::string projectId = rt::Config::instance().getString("projectId");

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("standin-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int exitCode = 0;
    {
        StandinProcess standin(executable, {"--port=0", "--db=" + (folder / "load.db").string()});
        const int port = standin.port();
        if (port <= 0) {
            std::cerr << "the stand-in did not start: " << executable << "\n";
            std::filesystem::remove_all(folder);
            return 2;
        }
        const std::string baseUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
        const HalfOpenConnections halfOpen(port, halfOpenCount);
        if (halfOpenCount > 0)
            std::printf("half-open connections: %zu\n", halfOpen.size());

        std::vector<std::unique_ptr<Client>> clients;
        for (int index = 0; index < clientCount; ++index) {
            auto client = std::make_unique<Client>();
            client->index = index;
            client->baseUrl = baseUrl;
            client->projectId = projectId;
            clients.push_back(std::move(client));
        }
        // Every client starts at the same moment: the worst burst of connections.
        std::latch ready(clientCount);
        // The alliance run: the two founders found first, the others then join.
        const int allianceSize = std::max(1, clientCount / 2);
        std::latch founded(clientCount > allianceSize ? 2 : 1);
        std::vector<std::atomic<int32_t>> allianceIds(2);
        const Clock::time_point start = Clock::now();
        std::vector<std::thread> threads;
        for (auto& client : clients) {
            threads.emplace_back([&client, &ready, &founded, &allianceIds, batches, isPoll, isChat,
                                  isAlliance, clientCount, allianceSize] {
                ready.arrive_and_wait();
                const bool isFounder =
                    isAlliance && client->index % allianceSize == 0 && client->index / allianceSize < 2;
                if (!client->startSession()) {
                    if (isFounder)
                        founded.count_down();
                    return;
                }
                if (isChat) {
                    const size_t alliance =
                        std::min<size_t>(1, static_cast<size_t>(client->index / allianceSize));
                    if (isFounder) {
                        allianceIds[alliance] = client->allianceFound();
                        founded.count_down();
                    } else if (isAlliance) {
                        founded.wait();
                        client->allianceJoin(allianceIds[alliance]);
                    } else {
                        client->chatJoin();
                    }
                    // The clients' five-second ticks fall anywhere in the five seconds.
                    const auto first =
                        Clock::now() + std::chrono::milliseconds(5000 * client->index / clientCount);
                    for (int round = 0; round < batches; ++round) {
                        std::this_thread::sleep_until(first + std::chrono::seconds(5) * round);
                        if (isAlliance)
                            client->alliancePoll();
                        else
                            client->chatPoll();
                        if (round % 12 == 0) {
                            if (isAlliance)
                                client->allianceSend(round);
                            else
                                client->chatSend(round);
                        }
                    }
                    return;
                }
                if (isPoll) {
                    // The session start is not a poll.
                    client->latenciesMs.clear();
                    for (int round = 0; round < batches; ++round)
                        client->poll();
                    return;
                }
                for (int round = 0; round < batches; ++round)
                    client->save(round);
                client->verify();
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

        std::vector<double> latencies;
        int failures = 0;
        int missing = 0;
        int checked = 0;
        for (const auto& client : clients) {
            latencies.insert(latencies.end(), client->latenciesMs.begin(), client->latenciesMs.end());
            failures += static_cast<int>(client->failures.size());
            for (const std::string& failure : client->failures)
                std::cout << "client " << client->index << ": " << failure << "\n";
            missing += client->missing;
            checked += client->checked;
        }
        const double maxMs = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
        const Client* slowestClient = nullptr;
        for (const auto& client : clients) {
            if (!slowestClient || client->slowestMs > slowestClient->slowestMs)
                slowestClient = client.get();
        }
        const int slow = static_cast<int>(
            std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms > kLatencyGoalMs; }));
        std::printf("clients %d, requests %zu in %.2f s (%.0f/s)\n", clientCount, latencies.size(), seconds,
                    static_cast<double>(latencies.size()) / seconds);
        std::printf("latency ms: median %.1f, p99 %.1f, max %.1f; over %.0f ms: %d\n",
                    percentile(latencies, 0.5), percentile(latencies, 0.99), maxMs, kLatencyGoalMs, slow);
        if (slowestClient)
            std::printf("slowest: client %d, %s, %.1f ms\n", slowestClient->index, slowestClient->slowest.c_str(),
                        slowestClient->slowestMs);
        std::printf("failed requests: %d\n", failures);
        if (isChat) {
            std::vector<double> polls;
            int sends = 0;
            for (const auto& client : clients) {
                polls.insert(polls.end(), client->chatPollMs.begin(), client->chatPollMs.end());
                sends += client->chatSends;
            }
            const double slowestPoll = polls.empty() ? 0 : *std::max_element(polls.begin(), polls.end());
            std::printf("%s polls %zu, sends %d: median %.2f ms, p99 %.2f ms, slowest %.2f ms\n",
                        isAlliance ? "alliance chat" : "chat", polls.size(), sends, percentile(polls, 0.5),
                        percentile(polls, 0.99), slowestPoll);
            exitCode = failures == 0 ? 0 : 1;
        } else if (isPoll) {
            std::printf("polls: median %.2f ms, p99 %.2f ms per request\n", percentile(latencies, 0.5),
                        percentile(latencies, 0.99));
            exitCode = failures == 0 ? 0 : 1;
        } else {
            std::printf("acknowledged saves: %d, missing afterwards: %d\n", checked, missing);
            const bool isMet = maxMs <= kLatencyGoalMs && failures == 0 && missing == 0 && checked > 0;
            std::printf("%s\n", isMet ? "goal met" : "goal missed");
            exitCode = isMet ? 0 : 1;
        }
    }
    std::filesystem::remove_all(folder);
    return exitCode;
}
