/*
 * Starts the program with its stdout on a pipe, reads that pipe a line at a time and reaps the
 * child. The constructor sets the pid and the read end that the other methods work on. Waiting for
 * the child puts the pid back to -1, so a test may end the process itself and the destructor's
 * kill() then does nothing.
 */
#include "StandinProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace standin::test {

StandinProcess::StandinProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // Close-on-exec keeps both original pipe ends out of the child; only the copy made by dup2
    // below survives the exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<std::string> all = {STANDIN_EXECUTABLE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    // posix_spawn finds the end of the arguments by this null entry.
    argv.push_back(nullptr);
    if (posix_spawn(&m_Pid, STANDIN_EXECUTABLE, &actions, nullptr, argv.data(), environ) != 0)
        m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, readLine() would not see the end of the output after the
    // child exits.
    close(pipeEnds[1]);
    m_Output = pipeEnds[0];
}

StandinProcess::~StandinProcess() {
    kill();
    if (m_Output >= 0)
        close(m_Output);
}

std::string StandinProcess::readLine() {
    std::string line;
    char c = 0;
    while (line.size() < 200) {
        // Reading one byte per poll leaves whatever follows the newline in the pipe for the next
        // call.
        pollfd ready{m_Output, POLLIN, 0};
        if (poll(&ready, 1, 60000) <= 0 || read(m_Output, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

int StandinProcess::port() {
    const std::string line = readLine();
    return line.rfind("LISTENING ", 0) == 0 ? std::stoi(line.substr(10)) : -1;
}

int StandinProcess::signalAndWait(int signal) {
    ::kill(m_Pid, signal);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    return status;
}

void StandinProcess::kill() {
    if (m_Pid > 0)
        signalAndWait(SIGKILL);
}

} // namespace standin::test
