/*
 * Checks the last view time and the player name that the server answers, along with the admin
 * command that writes the view time. The fixture's helper runs that command inside the test
 * process on the fixture's own database, and the test then asks the server as a client, so a value
 * written beside the server has to show in its next answer. The last test uses no fixture: it
 * starts a separate server process and fetches one built content file over HTTP.
 */
#include "StandinClient.h"
#include "StandinFixture.h"
#include "StandinProcess.h"

#include "standin/AdminCommand.h"
#include "standin/PvpServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class PvpServices : public StandinFixture {
protected:
    // Puts --db ahead of the subcommand name and returns the status unchecked, because the tests
    // compare it. The error text is copied on success too, so it never holds a previous call's
    // message.
    int admin(std::vector<std::string> arguments, std::string* errorText = nullptr) {
        arguments.insert(arguments.begin(), "--db=" + databasePath().string());
        std::ostringstream out;
        std::ostringstream errors;
        const int status = runAdminCommand(arguments, out, errors, kServerTime);
        if (errorText)
            *errorText = errors.str();
        return status;
    }
};

TEST_F(PvpServices, TheLastViewTimeIsTheStoredOneAndZeroWithoutOne) {
    const Session session = client().start("viewed-uuid");
    const Session other = client().start("other-uuid");
    EXPECT_EQ(answer(session, "getLastViewTime"), rt::Value(0));

    const std::string player = std::to_string(session.playerId);
    EXPECT_EQ(admin({"set-last-view-time", "--player", player, "--time", "1699999900"}), 0);
    EXPECT_EQ(answer(session, "getLastViewTime"), rt::Value(1699999900));
    EXPECT_EQ(admin({"set-last-view-time", "--player=" + player, "--time=1699999950"}), 0);
    EXPECT_EQ(answer(session, "getLastViewTime"), rt::Value(1699999950));
    // Another player's time is their own.
    EXPECT_EQ(answer(other, "getLastViewTime"), rt::Value(0));
}

TEST_F(PvpServices, TheAdminCommandRefusesBadTimesAndUnknownPlayers) {
    const Session session = client().start("viewed-uuid");
    const std::string player = std::to_string(session.playerId);
    std::string errors;
    // 2147483648 is one more than a signed 32-bit integer can hold, so it is refused like a
    // negative number or a word.
    for (const char* time : {"-1", "soon", "2147483648", ""}) {
        EXPECT_EQ(admin({"set-last-view-time", "--player", player, "--time", time}, &errors), 2) << time;
        EXPECT_NE(errors.find("--time"), std::string::npos) << errors;
    }
    EXPECT_EQ(admin({"set-last-view-time", "--player", player}), 2);
    // The arguments are well formed here and only the player is unknown, which ends in 1, not the
    // 2 of bad usage.
    EXPECT_EQ(admin({"set-last-view-time", "--player", std::to_string(session.playerId + 9), "--time", "5"}), 1);
    EXPECT_EQ(answer(session, "getLastViewTime"), rt::Value(0));
}

TEST_F(PvpServices, ThePlayerNameIsTheStoredOneOrEmpty) {
    const Session session = client().start("named-uuid");
    EXPECT_EQ(answer(session, "getPlayerName"), rt::Value(""));
    answer(session, "setPlayerName", {rt::Value("Ada")});
    EXPECT_EQ(answer(session, "getPlayerName"), rt::Value("Ada"));
}

TEST(StandinBuildTree, ServesTheBuildTreesContentWithoutCdn) {
    const std::filesystem::path dataFile =
        std::filesystem::path(VEX_BUILD_DIR) / "cdn" / "assets" / "xml" / "globaldataios.sno";
    ASSERT_TRUE(std::filesystem::exists(dataFile)) << "the target content builds " << dataFile;
    vex::test::TempDir folder;
    // Port 0 lets the system choose a free port, so the real one has to be read back before a
    // client can connect.
    StandinProcess process({"--port=0", "--db=" + folder.file("standin.db").string()});
    const int port = process.port();
    ASSERT_GT(port, 0);
    StandinClient client(port);
    const auto reply = client.http().Get("/cdn/assets/xml/globaldataios.sno");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body.size(), std::filesystem::file_size(dataFile));
    process.signalAndWait(SIGTERM);
}

} // namespace
} // namespace standin::test
