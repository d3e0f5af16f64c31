#pragma once

#include <string>
#include <vector>

namespace vex::test {

// A built program's run: its exit status (128 + signal when killed, -1 when
// it could not start) and its stdout and stderr together, in order.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs the program with the arguments in this process's environment and
// waits for it.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments);

} // namespace vex::test
