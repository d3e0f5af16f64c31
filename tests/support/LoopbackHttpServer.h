#pragma once

// Header-only on purpose: only test executables that link cpp-httplib include it.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace vex::test {

// An HTTP (or HTTPS) server on 127.0.0.1 and a free port, serving from its
// own thread from start() until destroyed. Register the handlers on server()
// before start().
class LoopbackHttpServer {
public:
    LoopbackHttpServer() : m_Server(std::make_unique<httplib::Server>()) { configure(); }
    // HTTPS with the given PEM certificate and key.
    LoopbackHttpServer(const std::string& certificatePath, const std::string& keyPath)
        : m_Server(std::make_unique<httplib::SSLServer>(certificatePath.c_str(), keyPath.c_str())),
          m_IsHttps(true) {
        configure();
    }
    ~LoopbackHttpServer() {
        m_Server->stop();
        if (m_Thread.joinable())
            m_Thread.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return *m_Server; }

    void start() {
        if (!m_Server->is_valid())
            throw std::runtime_error("LoopbackHttpServer: the server could not be set up");
        // The socket listens once bound: requests wait in the backlog until
        // the thread accepts them.
        m_Port = m_Server->bind_to_any_port("127.0.0.1");
        if (m_Port <= 0)
            throw std::runtime_error("LoopbackHttpServer: no free loopback port");
        m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
        // stop() does nothing until the loop runs: wait for it (bounded).
        for (int attempt = 0; attempt < 5000 && !m_Server->is_running(); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    int port() const { return m_Port; }
    // "http://127.0.0.1:<port>" + path ("https" for the HTTPS server).
    std::string url(const std::string& path) const {
        return std::string(m_IsHttps ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
    }

private:
    // One request per connection: a client's idle keep-alive connection would
    // otherwise hold up stop() for seconds.
    void configure() { m_Server->set_keep_alive_max_count(1); }

    std::unique_ptr<httplib::Server> m_Server;
    bool m_IsHttps = false;
    std::thread m_Thread;
    int m_Port = 0;
};

} // namespace vex::test
