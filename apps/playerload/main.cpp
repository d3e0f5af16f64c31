// playerload: loads a player from a stored load reply (see PlayerLoadTool.h).

#include "playerload/PlayerLoadTool.h"
#include "tool_support/ToolHelp.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = toolhelp::answerHelpOrUnknown("playerload", playerload::PlayerLoadTool::usage(),
                                                            arguments, std::cout, std::cerr))
        return *answered;
    return playerload::PlayerLoadTool::run(arguments, std::cout, std::cerr);
}
