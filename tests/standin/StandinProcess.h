#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace standin::test {

// The real standin binary, with its stdout read through a pipe; killed when
// it goes out of scope.
class StandinProcess {
public:
    // `arguments` follow the executable's path.
    explicit StandinProcess(const std::vector<std::string>& arguments);
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The next line on stdout, waiting at most 60 seconds (a sanitised build
    // starts slowly).
    std::string readLine();
    // The port from "LISTENING <port>"; -1 otherwise.
    int port();
    // Sends the signal and returns the wait status.
    int signalAndWait(int signal);
    // Killed without warning, if still running.
    void kill();

private:
    pid_t m_Pid = -1;
    int m_Output = -1;
};

} // namespace standin::test
