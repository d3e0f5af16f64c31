// The pool panel through hud_probe: a running pool of --tournaments enabled
// by the script line "pool", its time to the finish on the probe's clock and
// its rows a row height and 12 apart, and the player's own entry under
// "player".

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "rt/lang/Num.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The probe's clock, in the same seconds as the pool's finished_at. The test passes kPoolClock
// plus the wanted time left as the finish, so 120 left means a finish of 1000120.
constexpr int kPoolClock = 1000000;

// One pool, id 5, with three members. The integer division in the token gives 42 a token of 6 and
// both 77 and 78 a token of 3, and 42 has 2 attacks where the others have 3, so the player's own
// figures differ from those of the other members.
std::string poolReplies(int finish) {
    std::string members;
    for (int id : {42, 77, 78}) {
        // The separator depends on what is already there, so the first member gets no leading
        // comma and the array stays valid JSON.
        members += std::string(members.empty() ? "" : ", ") + "{\"tournamentPoolId\": 5, \"player_id\": " +
                   std::to_string(id) + ", \"username\": \"p" + std::to_string(id) + "\", \"token\": " +
                   std::to_string(10 - id / 10) + ", \"attacks\": " + std::to_string(id == 42 ? 2 : 3) + "}";
    }
    return "{\"getTournamentPoolInfo\": [\"getTournamentPoolInfo\", [{\"tournamentPoolId\": 5, \"id\": 3, "
           "\"rarity\": \"common\", \"status\": 4, \"cup\": 0, \"tier\": 1, \"finished_at\": " +
           std::to_string(finish) + ", \"battles\": []}], [" + members + "]]}";
}

// The status starts at -1 so that a run that was never filled in cannot pass for a success, which
// is 0.
struct PoolRun {
    int status = -1;
    std::string out;
    std::string err;
};

PoolRun poolProbe(int finish) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    // The stream is a temporary that closes at the end of the statement, so the script is flushed
    // to disk before the probe opens it. The replies below rely on the same thing.
    std::ofstream(script) << "1 pool 5\n";
    const auto replies = folder.path() / "tournaments.json";
    std::ofstream(replies) << poolReplies(finish);
    std::ostringstream out;
    std::ostringstream err;
    PoolRun run;
    run.status = hudprobe::run(
        {"--art", vex::test::artFixture("bundled").string(), "--player-data",
         (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--clock",
         std::to_string(kPoolClock), "--tournaments", replies.string(), "--symbol", "MPTournamentsPoolMC",
         "--trace-art", "--tree", "--geometry", "--frames", "1", "--script", script.string()},
        out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Matches the word anywhere in a line and keeps the output's order. Callers end the word on a
// space so that a longer name with the same beginning is not taken.
std::vector<std::string> poolLines(const std::string& out, const std::string& word) {
    std::vector<std::string> found;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (line.find(word) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

TEST(HudProbePoolPanel, TheTimeLeftAndTheRowsOfARunningPool) {
    struct Case {
        int left;
        const char* shown;
    };
    // 120 seconds show as minutes alone, with a trailing space; under a minute only seconds show;
    // a finish already 5 seconds past stops at "00s" and does not go negative.
    for (const Case& c : {Case{120, "\"02m \""}, Case{59, "\"59s\""}, Case{-5, "\"00s\""}}) {
        SCOPED_TRACE(c.left);
        const auto run = poolProbe(kPoolClock + c.left);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(poolLines(run.out, "1 text MPTournamentsPoolMC.eventTimeRemaining "),
                  std::vector<std::string>{std::string("1 text MPTournamentsPoolMC.eventTimeRemaining ") + c.shown})
            << run.out;
        // The checks below do not depend on the time left, so they run for one case only.
        if (c.left != 120)
            continue;
        // The panel's own figures are the player's entry in the pool.
        EXPECT_EQ(poolLines(run.out, "1 text MPTournamentsPoolMC.player$getAttacks "),
                  std::vector<std::string>{"1 text MPTournamentsPoolMC.player$getAttacks \"2\""})
            << run.out;
        const auto rows = poolLines(run.out, "MPTournamentScrollItem ");
        // One row for each of the three members. This must stop the test on failure, because
        // rows[1] is indexed below.
        ASSERT_EQ(rows.size(), 3u) << run.out;
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        // The test loads the art itself so it can measure the row symbol, which keeps the expected
        // spacing right when the art's row height changes.
        ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
        const auto row = art::ArtLibrary::create("TournamentsMultiplayerNameButtonMC");
        ASSERT_TRUE(row);
        // With a row 50 high the second row would have to stand " at 0 62 ". The closing space
        // keeps 62 from matching 620.
        const std::string second = " at 0 " + rt::num::toString(row->height() + 12) + " ";
        EXPECT_NE(rows[1].find(second), std::string::npos) << rows[1];
    }
    // The library is shared by the whole process, so it is emptied once the last row has been
    // measured.
    art::ArtLibrary::reset();
}

} // namespace
