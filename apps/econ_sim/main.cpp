#include "econ_sim/EconSim.h"

#include "rt/app/Log.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    rt::Log::setConsoleOutput(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return econsim::EconSim::run(arguments, std::cout, std::cerr);
}
