/*
 * Lets the help check answer the arguments first and runs the simulator only when that gave no
 * exit status, with console logging switched off before either.
 */
#include "econ_sim/EconSim.h"
#include "tool_support/ToolHelp.h"

#include "rt/app/Log.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    rt::Log::setConsoleOutput(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto answered = toolhelp::answerHelpOrUnknown("econ_sim", econsim::EconSim::usage(), arguments,
                                                            std::cout, std::cerr))
        return *answered;
    return econsim::EconSim::run(arguments, std::cout, std::cerr);
}
