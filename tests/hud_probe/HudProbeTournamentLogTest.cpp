// A pool's battle log through hud_probe: opened on a pool of --tournaments
// with three battles, its rows a row height and 12 apart, who won each, and
// the beasts of the first battle's record in its portraits.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/battle/BattleRecordData.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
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

// A record of six bundled beasts a side (the battle fixture's record.txt
// fields species the bundled content does not hold).
std::string logRecord() {
    // The record's classes go by their aliases, as the server stores them.
    game::battle::BattleRecordData::registerClassAliases();
    auto record = std::make_shared<game::battle::BattleRecordData>();
    for (const rt::Value* list : {&record->m_PlayerMonsters, &record->m_EnemyMonsters}) {
        auto& items = list->as<rt::VectorObject>()->items();
        for (const int32_t id : {21, 484, 239, 534, 105, 66}) {
            auto beast = rt::Object::create();
            beast->set("tagId", rt::Value(id));
            beast->set("level", rt::Value(5));
            items.push_back(rt::Value(beast));
        }
    }
    return game::battle::BattleRecordData::toString(*record);
}

// Players 42, 77 and 78; 42 beat 77 (with the record), 77 lost to 78, 78 beat 42.
std::string logReplies() {
    std::string members;
    for (int id : {42, 77, 78})
        members += std::string(members.empty() ? "" : ", ") + "{\"tournamentPoolId\": 5, \"player_id\": " +
                   std::to_string(id) + ", \"username\": \"p" + std::to_string(id) + "\", \"token\": 3}";
    const std::string battles =
        "{\"battle_id\": 1, \"pool_id\": 5, \"attacker_id\": 42, \"defender_id\": 77, \"victory\": \"1\", "
        "\"record\": \"" + logRecord() + "\"}, "
        "{\"battle_id\": 2, \"pool_id\": 5, \"attacker_id\": 77, \"defender_id\": 78, \"victory\": \"0\"}, "
        "{\"battle_id\": 3, \"pool_id\": 5, \"attacker_id\": 78, \"defender_id\": 42, \"victory\": \"1\"}";
    return "{\"getTournamentPoolInfo\": [\"getTournamentPoolInfo\", [{\"tournamentPoolId\": 5, \"id\": 3, "
           "\"rarity\": \"common\", \"status\": 4, \"cup\": 0, \"tier\": 1, \"finished_at\": 2000000, \"battles\": [" +
           battles + "]}], [" + members + "]]}";
}

std::vector<std::string> logLines(const std::string& out, const std::string& word) {
    std::vector<std::string> found;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        if (line.find(word) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

TEST(HudProbeTournamentLog, ThreeBattlesTheirWinnersAndTheRecordsBeasts) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    std::ofstream(script) << "1 open tournamentBattleLog [{\"$pool\": 5}]\n";
    const auto replies = folder.path() / "tournaments.json";
    std::ofstream(replies) << logReplies();
    std::ostringstream out;
    std::ostringstream err;
    const int status = hudprobe::run(
        {"--art", vex::test::artFixture("bundled").string(), "--player-data",
         (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(), "--tournaments",
         replies.string(), "--tree", "--geometry", "--trace-art", "--frames", "3", "--script", script.string()},
        out, err);
    ASSERT_EQ(status, 0) << err.str();
    const std::string shown = out.str();
    const auto rows = logLines(shown, "MPTournamentBattlesScrollItem ");
    ASSERT_EQ(rows.size(), 3u) << shown;
    std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
    const auto row = art::ArtLibrary::create("MPTournamentBattlesScrollItemMC");
    ASSERT_TRUE(row);
    const double step = row->height() + 12;
    art::ArtLibrary::reset();
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_NE(rows[k].find(" at 0 " + rt::num::toString(static_cast<double>(k) * step) + " "), std::string::npos)
            << rows[k];
    // Who won: the second battle was lost by its attacker, the words swapped and both marks hidden.
    const auto words = [&shown](const char* child) {
        std::vector<std::string> found;
        for (const auto& line : logLines(shown, std::string(".") + child + " \""))
            if (line.rfind("1 text TournamentBattleLog.list.maskParent.", 0) == 0)
                found.push_back(line.substr(line.rfind(' ') + 1));
        return found;
    };
    EXPECT_EQ(words("attackerVictoryText"), (std::vector<std::string>{"\"Win\"", "\"Loss\"", "\"Win\""})) << shown;
    EXPECT_EQ(words("defenderVictoryText"), (std::vector<std::string>{"\"Loss\"", "\"Win\"", "\"Loss\""}));
    const auto hidden = logLines(shown, " hidden");
    std::vector<std::string> marks;
    for (const auto& line : hidden)
        if (line.find("Victory = ") != std::string::npos)
            marks.push_back(line.substr(line.find("HudText ")));
    ASSERT_EQ(marks.size(), 2u) << shown;
    // A row's path from the log's own (unnamed, so numbered) instance on: the number follows the art.
    const auto rowPath = [](const std::string& row) {
        const size_t list = row.find(".list.");
        const size_t start = list == std::string::npos ? 0 : row.find_last_of(" .", list - 1) + 1;
        return row.substr(start, row.find(" at ") - start);
    };
    const std::string second = rowPath(rows[1]);
    EXPECT_EQ(marks[0].rfind("HudText " + second + ".attackerVictory = ", 0), 0u) << marks[0];
    EXPECT_EQ(marks[1].rfind("HudText " + second + ".defenderVictory = ", 0), 0u) << marks[1];
    // The first battle's record: its six attackers drawn in their portraits.
    const std::string first = rowPath(rows[0]);
    int drawn = 0;
    for (int slot = 0; slot < 6; ++slot) {
        const auto rarity = logLines(shown, "PetRarityBorder " + first + ".attacker" + std::to_string(slot) + ".rarityBG ");
        drawn += !rarity.empty() && rarity[0].find("\"none\"") == std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(drawn, 6) << shown;
}

} // namespace
