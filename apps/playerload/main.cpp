// playerload: loads a player from a stored load reply (see PlayerLoadTool.h).

#include "playerload/PlayerLoadTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return playerload::PlayerLoadTool::run(arguments, std::cout, std::cerr);
}
