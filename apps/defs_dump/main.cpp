// defs_dump: the records of one key of a data file (see DefsDump.h).

#include "defs_dump/DefsDump.h"
#include "tool_support/ToolHelp.h"

#include "rt/app/Config.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Besides its own options the tool takes the settings rt defines (--name=value).
    const auto isSetting = [](const std::string& name) {
        return name == "config" || rt::Config::instance().isDefined(name);
    };
    if (const auto answered = toolhelp::answerHelpOrUnknown("defs_dump", defsdump::DefsDump::usage(),
                                                            std::vector<std::string>(argv + 1, argv + argc),
                                                            std::cout, std::cerr, isSetting))
        return *answered;
    // Settings (--name=value, VEX_ variables, --config) as for the client, above all the scrambling.
    if (const auto loaded = rt::Config::instance().load(argc, argv); !loaded) {
        std::cerr << loaded.error << "\n";
        return 2;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return defsdump::DefsDump::run(arguments, std::cout, std::cerr);
}
