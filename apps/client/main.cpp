// client [--setting=value ...] [--print-env]: the game (see ClientShell.h).

#include "client/ClientShell.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    return client::runClient(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
