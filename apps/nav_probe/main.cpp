/*
 * Answers a help request or hands the arguments to NavProbe::run, whose result becomes the exit
 * status.
 */
#include "nav_probe/NavProbe.h"
#include "tool_support/ToolHelp.h"

#include "rt/app/Log.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Keeps log lines off the console; ProbeLog forwards the path finder's.
    rt::Log::setConsoleOutput(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = toolhelp::answerHelpOrUnknown("nav_probe", navprobe::NavProbe::usage(),
                                                            arguments, std::cout, std::cerr))
        return *answered;
    return navprobe::NavProbe::run(arguments, std::cout, std::cerr);
}
