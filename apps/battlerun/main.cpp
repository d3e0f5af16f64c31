/*
 * Turns argv into a list without the program name, lets the help check answer first, and otherwise
 * returns the status of the battlerun command.
 */
#include "battlerun/BattleRun.h"
#include "tool_support/ToolHelp.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = toolhelp::answerHelpOrUnknown("battlerun", battlerun::BattleRun::usage(),
                                                            arguments, std::cout, std::cerr))
        return *answered;
    return battlerun::BattleRun::run(arguments, std::cout, std::cerr);
}
