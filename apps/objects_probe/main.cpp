// objects_probe: playfield objects built headless (see ObjectsProbe.h).

#include "objects_probe/ObjectsProbe.h"
#include "tool_support/ToolHelp.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Skips argv[0], so the arguments begin with the command word.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A value here means the arguments were already answered, and it becomes the exit code before
    // a command runs.
    if (const auto answered = toolhelp::answerHelpOrUnknown(
            "objects_probe", objectsprobe::ObjectsProbe::usage(), arguments, std::cout, std::cerr))
        return *answered;
    return objectsprobe::ObjectsProbe::run(arguments, std::cout, std::cerr);
}
