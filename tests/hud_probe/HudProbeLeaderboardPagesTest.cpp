// The probe's players and alliances pages over a leaderboard reply written
// here: before the tap the players page shows the reply's players by medals,
// highest first, with commas; after a tap on the lunar button by lunar
// stolen; the ranks run 1 to n. The alliances page's challenge button shows
// one row per pair of the reply's challenge list, as computed here.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "formats/json/JSON.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the players and alliances pages by running the probe on a reply built in memory and
// reading back the tree it prints. The fixture encodes the reply to a JSON file, run() hands that
// file and a one-line tap script to the probe, and the row parser turns the printed lines into
// these structs. The tests then work out the expected rows from the fixture's own tables and
// compare the two in order. A text that the tree doesn't print stays empty in its row.
struct HudProbePagesRow {
    std::string value;
    std::string index;
    std::string left;
    std::string right;
};

// Gives the text between the first two double quotes of a line, or an empty string when either
// quote is missing.
std::string hudProbePagesQuoted(const std::string& line) {
    const auto open = line.find('"');
    const auto close = line.find('"', open + 1);
    return open == std::string::npos || close == std::string::npos ? std::string()
                                                                   : line.substr(open + 1, close - open - 1);
}

// The rows of a printed tree whose element class is rowClass, with their texts.
std::vector<HudProbePagesRow> hudProbePagesRows(const std::string& out, const std::string& rowClass) {
    // The parser keeps one open row: a heading line starts a new one, and property lines belong to
    // the latest heading until the next.
    std::vector<HudProbePagesRow> rows;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        // The space after the class name keeps out longer names that merely begin with it, and "
        // at " marks the line that places an element.
        if (line.find(rowClass + " ") != std::string::npos && line.find(" at ") != std::string::npos) {
            rows.emplace_back();
        } else if (rows.empty()) {
            continue;
        } else if (line.find(".shownValue = ") != std::string::npos) {
            rows.back().value = hudProbePagesQuoted(line);
        } else if (line.find(".index$ = ") != std::string::npos) {
            rows.back().index = hudProbePagesQuoted(line);
        } else if (line.find(".leftTeam.alliance$m_Name = ") != std::string::npos) {
            rows.back().left = hudProbePagesQuoted(line);
        } else if (line.find(".rightTeam.allianceTwo$m_Name = ") != std::string::npos) {
            rows.back().right = hudProbePagesQuoted(line);
        }
    }
    return rows;
}

// Inserts from the right, so positions still to be visited don't shift: 1234567 has 7 digits, gets
// a comma at 4 ("1234,567") and then at 1 ("1,234,567"). Stopping before 0 keeps 123456 from
// starting with a comma.
std::string hudProbePagesCommas(long long value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

struct HudProbePagesPlayer {
    int id;
    long long medals;
    long long lunar;
};

rt::Value hudProbePagesPlayerObject(const HudProbePagesPlayer& player) {
    auto object = rt::Object::create();
    object->set("player_id", rt::Value(player.id));
    object->set("username", rt::Value("N" + std::to_string(player.id)));
    // Medals and lunar go in as doubles, which hold whole numbers of this size exactly, so the
    // printed text can be compared digit for digit.
    object->set("medals", rt::Value(static_cast<double>(player.medals)));
    object->set("lunarJacked", rt::Value(static_cast<double>(player.lunar)));
    object->set("level", rt::Value(10));
    return rt::Value(object);
}

// An opponent of 0 means no challenge: the enemy fields are then left out altogether instead of
// being set to empty values.
rt::Value hudProbePagesAlliance(int id, int opponent) {
    auto object = rt::Object::create();
    object->set("id", rt::Value(id));
    object->set("name", rt::Value("L" + std::to_string(id)));
    object->set("description", rt::Value("motto"));
    object->set("trophies", rt::Value(10 * id));
    object->set("challenges_won", rt::Value(id));
    if (opponent > 0) {
        object->set("enemy_alliance_id", rt::Value(opponent));
        object->set("enemy_alliance_name", rt::Value("L" + std::to_string(opponent)));
        object->set("enemy_alliance_description", rt::Value("motto"));
        object->set("enemy_alliance_score", rt::Value(5));
    }
    return rt::Value(object);
}

class HudProbeLeaderboardPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both player lists carry the same players in table order, sorted by neither figure, so
        // the expected ranking can't come from the reply's order.
        auto lunarPlayers = rt::Array::create();
        auto medalPlayers = rt::Array::create();
        for (const auto& player : m_Players) {
            lunarPlayers->push(hudProbePagesPlayerObject(player));
            medalPlayers->push(hudProbePagesPlayerObject(player));
        }
        auto challenges = rt::Array::create();
        for (const auto& [id, opponent] : m_Challenges)
            challenges->push(hudProbePagesAlliance(id, opponent));
        auto medals = rt::Array::create();
        medals->push(hudProbePagesAlliance(1, 0));
        // The reply is read by position: the call's name, lunar players, medal players, two
        // alliance lists, the challenge list at index 5 and an object at index 6. Moving a push
        // changes what the pages receive.
        auto reply = rt::Array::create();
        reply->push(rt::Value("getLeaderboardTopPlayersAndAlliances"));
        reply->push(rt::Value(lunarPlayers));
        reply->push(rt::Value(medalPlayers));
        reply->push(rt::Value(medals));
        reply->push(rt::Value(rt::Array::create()));
        reply->push(rt::Value(challenges));
        reply->push(rt::Value(rt::Object::create()));
        m_File = m_Folder.path() / "reply.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test starts the probe.
        std::ofstream(m_File) << formats::json::JSON::encode(rt::Value(reply));
    }

    // Runs the probe on the fixture's reply and returns the printed tree. With oneFrame the run is
    // cut to a single frame, so a tap scripted for frame 2 isn't reached and the tree shows the
    // page as first opened.
    std::string run(const std::string& symbol, const std::string& scriptLine, bool oneFrame) {
        const auto script = m_Folder.path() / "tap.txt";
        std::ofstream(script) << scriptLine << "\n";
        std::vector<std::string> arguments = {"--art", vex::test::artFixture("bundled").string(),
                                              "--leaderboard-reply", m_File.string(), "--symbol", symbol,
                                              "--tree", "--geometry", "--script", script.string()};
        if (oneFrame) {
            arguments.push_back("--frames");
            arguments.push_back("1");
        }
        std::ostringstream out;
        std::ostringstream err;
        // An ASSERT can't be used in a function that returns a value, so a failed run is recorded
        // here and the output is still returned.
        EXPECT_EQ(hudprobe::run(arguments, out, err), 0) << err.str();
        // The art library is shared by the whole process, so it is reset before another run loads
        // its art.
        art::ArtLibrary::reset();
        return out.str();
    }

    // No two players tie in either figure, so each ranking has just one right order. By medals the
    // ids run 12, 14, 11, 15, 13; by lunar 13, 14, 11, 12, 15. The sizes cover figures with no
    // comma, one and two.
    const std::vector<HudProbePagesPlayer> m_Players = {
        {11, 40, 900}, {12, 1234567, 5}, {13, 7, 7654321}, {14, 2500, 1000}, {15, 12, 0}};
    // A against B, B against A, C against D, E alone.
    const std::vector<std::pair<int, int>> m_Challenges = {{1, 2}, {2, 1}, {3, 4}, {5, 0}};
    vex::test::TempDir m_Folder;
    std::filesystem::path m_File;
};

} // namespace

TEST_F(HudProbeLeaderboardPagesTest, ThePlayersPageShowsMedalsFirstAndLunarAfterTheTap) {
    // Computes the expected column from the table itself: a copy sorted by the chosen figure,
    // highest first, then formatted with commas.
    const auto ranked = [&](bool lunar) {
        std::vector<HudProbePagesPlayer> players = m_Players;
        std::stable_sort(players.begin(), players.end(), [lunar](const auto& a, const auto& b) {
            return lunar ? a.lunar > b.lunar : a.medals > b.medals;
        });
        std::vector<std::string> values;
        for (const auto& player : players)
            values.push_back(hudProbePagesCommas(lunar ? player.lunar : player.medals));
        return values;
    };
    for (const bool after : {false, true}) {
        SCOPED_TRACE(after ? "after the tap" : "before the tap");
        // The script is the same both times; only the frame limit decides whether the tap takes
        // place.
        const std::string out = run("PlayersInfoMC", "2 tap PlayersInfoMC.lunarButton", !after);
        const auto rows = hudProbePagesRows(out, "LeaderboardPlayerObject");
        // Stops the test on a wrong row count, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(rows.size(), m_Players.size()) << out;
        const auto values = ranked(after);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].value, values[i]) << i;
            EXPECT_EQ(rows[i].index, std::to_string(i + 1)) << i;
        }
    }
}

TEST_F(HudProbeLeaderboardPagesTest, TheChallengeButtonShowsOneRowPerPair) {
    // The list comes sorted by challenges won (the id here), highest first.
    std::vector<std::pair<int, int>> sorted = m_Challenges;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::pair<std::string, std::string>> expected;
    // Holds the ids already on a row, as challenger or opponent, so a pair listed from both sides
    // counts once. Sorted, the list is 5, 3, 2, 1: 5 gives L5 with an empty right side, 3 gives L3
    // and L4, 2 gives L2 and L1, and 1 is skipped because 2 has already named it.
    std::set<int> shown;
    for (const auto& [id, opponent] : sorted) {
        if (shown.contains(id))
            continue;
        shown.insert(id);
        // The 0 of an alliance without an opponent is not an id and stays out of the set.
        if (opponent > 0)
            shown.insert(opponent);
        expected.emplace_back("L" + std::to_string(id), opponent > 0 ? "L" + std::to_string(opponent) : "");
    }
    const std::string out = run("AlliancesInfoMC", "2 tap AlliancesInfoMC.challengeButton", false);
    const auto rows = hudProbePagesRows(out, "HudElement");
    std::vector<std::pair<std::string, std::string>> pairs;
    // The class name searched for is a general one, so elements that print no left team name are
    // dropped before comparing.
    for (const auto& row : rows)
        if (!row.left.empty())
            pairs.emplace_back(row.left, row.right);
    EXPECT_EQ(pairs, expected) << out;
}
