#include "nav_probe/NavProbe.h"

#include "rt/app/Log.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    rt::Log::setConsoleOutput(false);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return navprobe::NavProbe::run(arguments, std::cout, std::cerr);
}
