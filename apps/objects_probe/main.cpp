// objects_probe: playfield objects built headless (see ObjectsProbe.h).

#include "objects_probe/ObjectsProbe.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return objectsprobe::ObjectsProbe::run(arguments, std::cout, std::cerr);
}
