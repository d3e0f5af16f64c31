// session_probe [--until=<mode>[+N]] [--frames=N] [--inject=<event>@<when>,...]
//               [--dump-startup-steps] [--serverPort=<port>] [--storageDir=<dir>]
//               [--script=<file>]
//
// Runs the whole client headless and in-process (see SessionProbe.h) and
// logs "mode <name>" for each game mode it passes. Exit codes as the client's.

#include "session_probe/SessionProbe.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return sessionprobe::run(arguments);
}
