// The probe's tournament leaderboard over a leaderboard reply: after a tap
// on the uncommon tab the rows are that rarity's players in the reply's
// order, one row height and 10 apart, each with its uncommon medals and the
// cup badge the content's thresholds give for them.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "formats/json/JSON.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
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

// A tuning value of the bundled content.
double hudProbeLeaderboardTuning(const std::string& name) {
    // The thresholds come from the bundled content instead of being written here, so the expected
    // cups follow a change in tuning.
    std::ifstream file(vex::test::bundledContentFolder() / "data" / "tuning.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const rt::Value data = formats::json::JSON::decode(text);
    for (const auto& [key, table] : data.asObject()->dynamicMembers()) {
        // Entries without an items array hold no rows to search and are passed over.
        const auto items = table.get("items").as<rt::Array>();
        if (!items)
            continue;
        for (const rt::Value& row : items->items()) {
            // The number sits two levels down, as the first item of the first valArr element. The
            // first row with the name wins.
            if (row.get("name").toString() == name)
                return row.get("valArr").as<rt::Array>()->at(0).get("items").as<rt::Array>()->at(0).toNumber();
        }
    }
    // Records the failure without leaving the test, as the function must return a number; the
    // caller goes on with 0.
    ADD_FAILURE() << "no tuning " << name;
    return 0;
}

// The texts stay empty when the tree prints no matching line for a row, so a missing name, medal
// count or cup shows up as a mismatch in the test.
struct HudProbeLeaderRow {
    double y = -1;
    std::string name;
    std::string medals;
    std::string cup;
};

// The rows of the printed tree in order: their y, name, medals and cup frame label.
std::vector<HudProbeLeaderRow> hudProbeLeaderRows(const std::string& out) {
    std::vector<HudProbeLeaderRow> rows;
    std::istringstream stream(out);
    // Takes the first quoted text of a line, or an empty string when a quote is missing.
    const auto quoted = [](const std::string& line) {
        const auto open = line.find('"');
        const auto close = line.find('"', open + 1);
        return open == std::string::npos || close == std::string::npos ? std::string()
                                                                       : line.substr(open + 1, close - open - 1);
    };
    for (std::string line; std::getline(stream, line);) {
        if (line.find("LeaderboardTournamentObject ") != std::string::npos) {
            HudProbeLeaderRow row;
            const auto at = line.find(" at ");
            // Skips the four characters of " at " and reads two numbers; x is only read to get to
            // y.
            std::istringstream place(line.substr(at + 4));
            double x = 0;
            place >> x >> row.y;
            rows.push_back(row);
        } else if (!rows.empty() && line.find(".info$playerName = ") != std::string::npos) {
            rows.back().name = quoted(line);
        } else if (!rows.empty() && line.find(".info$medals = ") != std::string::npos) {
            // Like the name, the medals go to the row opened last, so this relies on the tree
            // printing a row's contents after its heading.
            rows.back().medals = quoted(line);
        } else if (!rows.empty() && line.find("TournamentImages ") != std::string::npos &&
                   line.find(".cup at ") != std::string::npos) {
            // Takes the last quoted text of the line, so earlier quotes don't matter. The inner
            // rfind finds the closing quote and the outer one the quote before it; a line ending
            // in "MPgold" is cut to MPgold plus its closing quote, which pop_back removes. The
            // closing quote must therefore be the line's last character.
            rows.back().cup = line.substr(line.rfind('"', line.rfind('"') - 1) + 1);
            rows.back().cup.pop_back();
        }
    }
    return rows;
}

// The key names the medal field to fill, such as uncommonMedals, so one builder serves the lists
// of different rarities.
rt::Value hudProbeLeader(int32_t id, const std::string& name, const char* key, int32_t medals) {
    auto leader = rt::Object::create();
    leader->set("player_id", rt::Value(id));
    leader->set("username", rt::Value(name));
    leader->set(key, rt::Value(medals));
    return rt::Value(leader);
}

} // namespace

TEST(HudProbeLeaderboard, TheUncommonTabShowsTheReplysPlayersInOrderWithTheirCups) {
    const double silver = hudProbeLeaderboardTuning("TournamentCupSilver");
    const double gold = hudProbeLeaderboardTuning("TournamentCupGold");
    const double platinum = hudProbeLeaderboardTuning("TournamentCupPlatinum");
    // The comparisons are strict and go from the highest cup down: a player exactly on a threshold
    // still gets the cup below it.
    const auto cupOf = [&](double medals) {
        return medals > platinum ? "MPplatinum" : medals > gold ? "MPgold" : medals > silver ? "MPsilver" : "MPbronze";
    };

    // Uncommon medals around every threshold, out of medal order; a common list besides.
    const std::vector<int32_t> medals = {static_cast<int32_t>(platinum) + 3, static_cast<int32_t>(silver),
                                         static_cast<int32_t>(gold) + 1,     static_cast<int32_t>(silver) + 1,
                                         static_cast<int32_t>(platinum),     0};
    auto uncommon = rt::Array::create();
    // Names carry the position in the list, U0 to U5, so a row out of place is seen by its name as
    // well as its medals.
    for (size_t k = 0; k < medals.size(); ++k)
        uncommon->push(hudProbeLeader(200 + static_cast<int32_t>(k), "U" + std::to_string(k), "uncommonMedals",
                                      medals[k]));
    // A single common player makes the tabs tell apart: if the tap had no effect, the row count
    // would not match the six uncommon players.
    auto common = rt::Array::create();
    common->push(hudProbeLeader(300, "C0", "commonMedals", 9));
    auto tournaments = rt::Object::create();
    tournaments->set("common", rt::Value(common));
    tournaments->set("uncommon", rt::Value(uncommon));
    auto reply = rt::Array::create();
    reply->push(rt::Value("getLeaderboardTopPlayersAndAlliances"));
    // Five empty lists fill indexes 1 to 5, which puts the tournaments object at index 6, where
    // the reply keeps it.
    for (int k = 0; k < 5; ++k)
        reply->push(rt::Value(rt::Array::create()));
    reply->push(rt::Value(tournaments));

    vex::test::TempDir folder;
    const auto file = folder.path() / "reply.json";
    std::ofstream(file) << formats::json::JSON::encode(rt::Value(reply));
    const auto script = folder.path() / "tap.txt";
    std::ofstream(script) << "2 tap TournamentsInfoMC.uncommon\n";
    const std::string art = vex::test::artFixture("bundled").string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(hudprobe::run({"--art", art, "--leaderboard-reply", file.string(), "--symbol", "TournamentsInfoMC",
                             "--tree", "--geometry", "--script", script.string()},
                            out, err),
              0)
        << err.str();
    // The row art is created while the library still holds what the run loaded, so this must come
    // before the reset. Measuring it here keeps the expected spacing in step with the art.
    const auto row = art::ArtLibrary::create("LeaderboardTournamentPlayerMC");
    ASSERT_TRUE(row);
    const double step = row->height() + 10;
    art::ArtLibrary::reset();

    const auto rows = hudProbeLeaderRows(out.str());
    // Guards the loop, which reads medals by row index.
    ASSERT_EQ(rows.size(), medals.size()) << out.str();
    for (size_t c = 0; c < rows.size(); ++c) {
        SCOPED_TRACE(c);
        // The first row stands at 0 and row c at c steps, so an error in the height or the gap of
        // 10 shows from the second row on.
        EXPECT_DOUBLE_EQ(rows[c].y, static_cast<double>(c) * step);
        EXPECT_EQ(rows[c].name, "U" + std::to_string(c));
        EXPECT_EQ(rows[c].medals, std::to_string(medals[c]));
        EXPECT_EQ(rows[c].cup, cupOf(medals[c]));
    }
    // Makes sure the tree contains the button under the very path the script taps.
    EXPECT_NE(out.str().find("TournamentsInfoMC.uncommon at"), std::string::npos);
}

TEST(HudProbeLeaderboard, TheFixtureReplyLoadsAndABrokenReplyIsRefused) {
    const std::string art = vex::test::artFixture("bundled").string();
    std::ostringstream out;
    std::ostringstream err;
    // No script is given, so the tree shows the tab that is open at the start.
    ASSERT_EQ(hudprobe::run({"--art", art, "--leaderboard-reply",
                             (vex::test::testDataFolder() / "leaderboard" / "reply.json").string(), "--symbol",
                             "TournamentsInfoMC", "--tree"},
                            out, err),
              0)
        << err.str();
    art::ArtLibrary::reset();
    // The common tab is shown first: the fixture's three common leaders, the titled one's title.
    const auto rows = hudProbeLeaderRows(out.str());
    // Stops before rows[0] is read if the list came out empty or with the wrong length.
    ASSERT_EQ(rows.size(), 3u) << out.str();
    EXPECT_EQ(rows[0].name, "Vessa");
    EXPECT_NE(out.str().find("title = \"Tamer\""), std::string::npos) << out.str();

    vex::test::TempDir folder;
    const auto broken = folder.path() / "broken.json";
    // This is valid JSON but an object, not the array a reply is, so the refusal must come from
    // the reply's shape and not from a syntax error.
    std::ofstream(broken) << "{\"not\": \"a reply\"}";
    std::ostringstream refusedOut;
    std::ostringstream refusedErr;
    EXPECT_EQ(hudprobe::run({"--art", art, "--leaderboard-reply", broken.string(), "--symbol", "TournamentsInfoMC"},
                            refusedOut, refusedErr),
              1);
    // The library is reset after a refused run too, so nothing it may have loaded carries over to
    // the next test.
    art::ArtLibrary::reset();
    EXPECT_NE(refusedErr.str().find("not a leaderboard reply"), std::string::npos) << refusedErr.str();
}
