// artlib: inspects and renders a compiled art library (see ArtTool.h).

#include "artlib/ArtTool.h"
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
    if (const auto answered = toolhelp::answerHelpOrUnknown("artlib", artlib::ArtTool::usage(),
                                                            std::vector<std::string>(argv + 1, argv + argc),
                                                            std::cout, std::cerr, isSetting))
        return *answered;
    // Settings (--name=value, VEX_ variables) as for the client: "contentDir" finds the fonts.
    if (const auto loaded = rt::Config::instance().load(argc, argv); !loaded) {
        std::cerr << loaded.error << "\n";
        return 2;
    }
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos)
            continue;
        arguments.push_back(argument);
    }
    return artlib::ArtTool::run(arguments, std::cout, std::cerr);
}
