#pragma once

// The real client as a player starts it: its own process, the real renderer
// (Mesa, on SDL's offscreen driver when headless), against a stand-in server
// of its own on loopback. For the benchmarks that measure what the process
// pays, from its start or per frame, and not a recording of it.
//
// The client prints its mode changes on the console ("ClientRun: mode
// GAME_MODE_PLAY"); a run is read from those lines. Its CPU time comes from
// /proc/<pid>/stat (every thread: llvmpipe's too, when it has any).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

// Without the client and the stand-in in the build, the benchmarks say so and skip.
#ifndef VEX_BENCH_CLIENT
#define VEX_BENCH_CLIENT ""
#define VEX_BENCH_STANDIN ""
#endif

namespace benchclient {

using Clock = std::chrono::steady_clock;

class Process {
public:
    // Output is read from one pipe (standard output and error both).
    Process(const std::string& executable, const std::vector<std::string>& arguments) {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        std::vector<std::string> all = {executable};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        m_Start = Clock::now();
        if (posix_spawn(&m_Pid, executable.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        m_Output = pipeEnds[0];
    }
    ~Process() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGTERM);
            wait();
        }
        if (m_Output >= 0)
            close(m_Output);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return m_Pid > 0; }
    Clock::time_point startTime() const { return m_Start; }

    // The next line that contains `text`, waiting at most `timeoutMs`; nullopt at its end or time-out.
    std::optional<std::string> lineWith(const std::string& text, int timeoutMs = 60000) {
        return lineWithAny({text}, timeoutMs);
    }
    std::optional<std::string> lineWithAny(const std::vector<std::string>& texts, int timeoutMs = 60000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto newline = m_Buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = m_Buffer.substr(0, newline);
                m_Buffer.erase(0, newline + 1);
                for (const std::string& text : texts) {
                    if (line.find(text) != std::string::npos)
                        return line;
                }
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || m_Output < 0)
                return std::nullopt;
            pollfd ready{m_Output, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left)) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t got = read(m_Output, chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt;
            m_Buffer.append(chunk, static_cast<std::size_t>(got));
        }
    }

    // CPU milliseconds the process has used so far (user and system, all threads).
    double cpuMs() const {
        std::ifstream stat("/proc/" + std::to_string(m_Pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            return 0;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double ticks = 0;
        // Fields 3 on; utime and stime are fields 14 and 15.
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index >= 14)
                ticks += std::stod(field);
        }
        return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    // Waits for the end, reading what is left; the exit status (-1 if none).
    int wait() {
        if (m_Pid <= 0)
            return -1;
        while (m_Output >= 0) {
            char chunk[4096];
            const ssize_t got = read(m_Output, chunk, sizeof chunk);
            if (got <= 0)
                break;
        }
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_Pid = -1;
    int m_Output = -1;
    Clock::time_point m_Start;
    std::string m_Buffer;
};

// A stand-in server on a free port with its own database and the client's storage folder beside it.
class Server {
public:
    Server() {
        // In memory where there is one: the stand-in's database commits are not what is measured.
        char folder[] = "/dev/shm/vex-bench-client.XXXXXX";
        if (!std::filesystem::is_directory("/dev/shm"))
            std::snprintf(folder, sizeof folder, "%s", "/tmp/vex-bench-client.XXXXXX");
        if (std::string(VEX_BENCH_STANDIN).empty() || !mkdtemp(folder))
            return;
        m_Folder = folder;
        m_Process = std::make_unique<Process>(
            VEX_BENCH_STANDIN, std::vector<std::string>{"--port=0", "--db=" + (m_Folder / "standin.sqlite").string()});
        if (const auto line = m_Process->lineWith("LISTENING "))
            m_Port = std::stoi(line->substr(line->find("LISTENING ") + 10));
    }
    ~Server() {
        m_Process.reset();
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return m_Port; }

    // The client's arguments for a headless run against this server.
    std::vector<std::string> clientArguments(std::vector<std::string> extra) const {
        std::vector<std::string> arguments = {"--headless", "--serverPort=" + std::to_string(m_Port),
                                              "--storageDir=" + (m_Folder / "storage").string(),
                                              "--consoleLogLevel=info"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

private:
    std::filesystem::path m_Folder;
    std::unique_ptr<Process> m_Process;
    int m_Port = -1;
};

// The client with these settings (Server::clientArguments).
inline std::unique_ptr<Process> startClient(const std::vector<std::string>& arguments) {
    return std::make_unique<Process>(VEX_BENCH_CLIENT, arguments);
}

} // namespace benchclient
