// session_probe: runs the whole client headless and in-process (see
// SessionProbe.h) and logs "mode <name>" for each game mode it passes. Exit
// codes as the client's.

#include "session_probe/SessionProbe.h"
#include "tool_support/ToolHelp.h"

#include "game/session/Debug.h"
#include "rt/app/Config.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSessionProbeUsage =
    "usage: session_probe [--until=<mode>[+N]] [--frames=N] [--inject=<event>@<frame|mode+N>,...]\n"
    "                     [--dump-startup-steps] [--serverPort=<port>] [--storageDir=<dir>] "
    "[--script=<file>]\n"
    "                     [--standinScript=<json>] [--contentDir=<dir>] [--cdnDir=<dir>]\n"
    "       --serverPort: a running stand-in instead of the in-process one on a fresh database;\n"
    "       --script: one operation per line once the client plays (SessionProbeScript.h lists them);\n"
    "       --standinScript: a fault script posted to the in-process stand-in's test hooks;\n"
    "       --debugBuild, --uncaughtExitWaitMs, --desktopLifecycle: as for the client;\n"
    "       and the settings rt defines (client --help: --logLevel, --language, --config=<file>, ...)\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The game's debug settings are known before the run defines the rest.
    game::Debug::defineSettings();
    const auto isSetting = [](const std::string& name) {
        return name == "config" || rt::Config::instance().isDefined(name);
    };
    if (const auto answered = toolhelp::answerHelpOrUnknown("session_probe", kSessionProbeUsage, arguments,
                                                            std::cout, std::cerr, isSetting))
        return *answered;
    return sessionprobe::run(arguments);
}
