/*
 * Starts a child process with posix_spawn, its output going to a file in a temporary folder, then
 * waits for it and reads that file back. A file, unlike a pipe, cannot fill up and block the child
 * while the parent sits in waitpid.
 */
#include "support/ProgramRun.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace vex::test {

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    TempDir outputs;
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    // The argument list must end in a null pointer; the others point into `all`, which must stay
    // unchanged until the spawn.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outPath = outputs.file("out").string();
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Runs after the open, so both descriptors share one file offset and neither stream overwrites
    // the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ProgramRun run;
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // For example, a child killed by signal 9 gives 137.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream file(outPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    run.output = text.str();
    return run;
}

} // namespace vex::test
