#include "hud_probe/HudProbe.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return hudprobe::run(arguments, std::cout, std::cerr);
}
