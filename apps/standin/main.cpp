// standin --port=<n|0> --db=<sqlite file> [--cdn=<folder>] [--data=<data file>] [--patch-url=<url>]
//         [--share-base=<url>] [--test-hooks] [--debug-accounts] [--tls-cert=<pem> --tls-key=<pem>]
// standin admin --db=<file> queue-action|set-role|grant-offer|add-filtered-word|set-last-view-time|set-product|issue-receipt ...
//         (AdminCommand.h)
//
// Without --cdn, a server started from the build tree serves that tree's cdn/
// (what the target "content" builds). --data (default: the cdn folder's
// data file) is the content the alliance challenge draws its maps from, as
// the clients do; without it the challenge services are unavailable.
//
// Prints "LISTENING <port>" once it serves; SIGTERM or SIGINT stop it.
// The settings file and VEX_ variables apply as for the client (checksumStart,
// projectId).

#include "standin/AdminCommand.h"
#include "standin/ChallengeServices.h"
#include "standin/Server.h"
#include "tool_support/ToolHelp.h"

#include "rt/app/Config.h"
#include "rt/app/Log.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kStandinMainLog = "standin";

constexpr const char* kStandinUsage =
    "usage: standin --db=<sqlite file> [--port=<n|0>] [--cdn=<folder>] [--data=<data file>] "
    "[--patch-url=<url>]\n"
    "               [--share-base=<url>] [--test-hooks] [--debug-accounts] [--tls-cert=<pem> --tls-key=<pem>]\n"
    "       standin admin --db=<file> <command> ... (standin admin --help lists the commands)\n"
    "       --port: 0 picks a free one (default: --serverPort, 47615); prints \"LISTENING <port>\" once it "
    "serves;\n"
    "       --cdn: the folder it serves under /cdn/ (default: the build tree's cdn/);\n"
    "       --data: the data file the alliance challenges draw their maps from (default: the cdn's);\n"
    "       --share-base: where the links of shared pet cards start (default: the server's root and share/);\n"
    "       and the settings rt defines (client --help: --checksumStart, --projectId, --standinChatRooms,\n"
    "       --logLevel, --config=<file>, ...)\n";

bool flag(const rt::Config& config, const std::string& key) {
    return config.has(key) && config.getBool(key);
}

// Started from the build tree, the server serves the folder the target
// "content" builds there, so a developer needs no --cdn.
std::string buildTreeCdnDir() {
#ifdef VEX_BUILD_DIR
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path buildDir = std::filesystem::path(VEX_BUILD_DIR).lexically_normal();
    if (error)
        return {};
    const auto [buildEnd, executableAt] =
        std::mismatch(buildDir.begin(), buildDir.end(), executable.begin(), executable.end());
    if (buildEnd == buildDir.end())
        return (buildDir / "cdn").string();
#endif
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "admin") {
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        return standin::runAdminCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr,
                                        now);
    }
    const auto isSetting = [](const std::string& name) {
        return name == "config" || rt::Config::instance().isDefined(name);
    };
    if (const auto answered = toolhelp::answerHelpOrUnknown("standin", kStandinUsage,
                                                            std::vector<std::string>(argv + 1, argv + argc),
                                                            std::cout, std::cerr, isSetting))
        return *answered;
    rt::Config& config = rt::Config::instance();
    if (const auto loaded = config.load(argc, argv); !loaded) {
        std::cerr << loaded.error << "\n";
        return 2;
    }
    // Log to stderr only: the server has no storage folder of its own.
    if (const auto level = rt::Log::parseLevel(config.getString("logLevel")))
        rt::Log::setLevel(*level);
    standin::ServerOptions options;
    options.dbPath = config.getString("db");
    options.cdnDir = config.has("cdn") ? config.getString("cdn") : buildTreeCdnDir();
    options.patchUrl = config.getString("patch-url");
    options.shareBase = config.getString("share-base");
    options.testHooks = flag(config, "test-hooks");
    options.debugAccounts = flag(config, "debug-accounts");
    options.tlsCertPath = config.getString("tls-cert");
    options.tlsKeyPath = config.getString("tls-key");
    if (options.dbPath.empty() || options.tlsCertPath.empty() != options.tlsKeyPath.empty()) {
        std::cerr << kStandinUsage;
        return 2;
    }
    const std::filesystem::path dataFile =
        config.has("data")
            ? std::filesystem::path(config.getString("data"))
            : (options.cdnDir.empty() ? std::filesystem::path()
                                      : options.cdnDir / "assets" / "xml" / "globaldataios.sno");
    if (!dataFile.empty() && !standin::loadChallengeContent(dataFile, std::cerr))
        rt::Log::warning(kStandinMainLog, "no challenge content: the challenge services are unavailable");
    const int requestedPort = config.has("port") ? config.getInt("port") : config.getInt("serverPort");

    // The signals are taken by sigwait below: block them before any thread
    // starts so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    standin::Server server(options);
    const int port = server.start(requestedPort);
    if (port < 0)
        return 1;
    std::cout << "LISTENING " << port << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    rt::Log::info(kStandinMainLog, std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
    server.stop();
    return 0;
}
