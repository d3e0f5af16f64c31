// beast_probe: beasts of the bundled content (see BeastProbe.h).

#include "beast_probe/BeastProbe.h"
#include "tool_support/ToolHelp.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // With no arguments, argv + 1 equals argv + argc and the list is empty. An answered help
    // request or unknown option gives the exit code, and the probe doesn't run.
    if (const auto answered = toolhelp::answerHelpOrUnknown("beast_probe", beastprobe::BeastProbe::usage(),
                                                            arguments, std::cout, std::cerr))
        return *answered;
    return beastprobe::BeastProbe::run(arguments, std::cout, std::cerr);
}
