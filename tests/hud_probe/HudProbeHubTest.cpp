// The tournaments hub through hud_probe: a named player registered for a
// common event of --tournaments an hour before its start; the hub opened in
// multiplayer mode shows the registration panel's registered view.

#include "hud_probe/HudProbe.h"

#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Server time in seconds, handed to the probe as --clock. The event's times are offsets from it,
// so the expected countdown holds only while both use this constant.
constexpr int kHubClock = 1000000;

// Keeps the matching lines in printed order. The hub line holds both " hub " and " register ", and
// the single condition stops it from being collected twice.
std::vector<std::string> hubLines(const std::string& out) {
    std::vector<std::string> found;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (line.find(" hub ") != std::string::npos || line.find(" register ") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

TEST(HudProbeHub, ARegisteredEventShowsItsCountdownAndTheCancelButton) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    std::ofstream(script) << "1 open tournamentDialog [{\"mode\": 1}]\n";
    const auto replies = folder.path() / "tournaments.json";
    // Each reply is an array of the call's name and its payload. The registration payload lists id
    // 9, the same id as the event, and that makes the player registered for it.
    std::ofstream(replies) << "{\"getTournamentInfo\": [\"getTournamentInfo\", [{\"id\": 9, \"restrict_id\": 0, "
                              "\"rarity\": \"common\", \"status\": 1, \"namespace\": \"default\", "
                              "\"registration_started_at\": "
                           << kHubClock - 100 << ", \"started_at\": " << kHubClock + 3600
                           << ", \"finished_at\": " << kHubClock + 90000
                           << "}]], \"getTournamentRegistrationInfo\": [\"getTournamentRegistrationInfo\", [9]]}";
    std::ostringstream out;
    std::ostringstream err;
    const int status = hudprobe::run(
        {"--art", vex::test::artFixture("bundled").string(), "--player-data",
         (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--name", "Zo", "--clock",
         std::to_string(kHubClock), "--tournaments", replies.string(), "--print-hub", "--frames", "1", "--script",
         script.string()},
        out, err);
    ASSERT_EQ(status, 0) << err.str();
    // The whole list is compared, so an extra hub or register line fails as well as a missing one.
    // The start lies at 1003600 and the clock at 1000000, which leaves 3600 s and prints as "01h
    // 00m " with its trailing space.
    EXPECT_EQ(hubLines(out.str()),
              (std::vector<std::string>{"1 hub mode 1 event 9 panel register heading shown log hidden",
                                        "1 register view registered time \"01h 00m \" cancel 1 register 0 icons hhhhhh"}))
        << out.str();
}

} // namespace
