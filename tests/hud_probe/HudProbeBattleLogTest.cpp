// A battle log row as hud_probe draws it over the bundled art: the stored
// player 42 against 77 in a recorded battle of six bundled species a side.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "formats/json/JSON.h"
#include "game/battle/BattleRecordData.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The probe's clock is pinned to this value and battle times are written as this value minus an
// age, so the age text does not depend on when the test runs.
constexpr int32_t kBattleLogClock = 2000000;

// Runs the probe in this process and hands back its status with both streams' text. The static art
// library is reset after the output is taken, so the second case of a loop starts from the same
// state as the first.
int battleLogProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Reads the file's bytes unchanged and drops the line ends at its tail. A file that cannot be
// opened gives an empty string, not an error.
std::string battleLogFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named text.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The tree line that starts with the text (after its indent); empty when none does.
std::string battleLogLine(const std::string& out, const std::string& start) {
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        const auto text = line.find_first_not_of(' ');
        // The npos test guards the compare, which would throw for a blank line. Removing the
        // indent lets a caller name an element without knowing its depth in the tree.
        if (text != std::string::npos && line.compare(text, start.size(), start) == 0)
            return line.substr(text);
    }
    return {};
}

// Six beasts of bundled species on each side.
std::string battleLogRecordText() {
    // Written under its class alias, as the game writes records.
    game::battle::BattleRecordData::init();
    // The result is pasted unescaped between the quotes of the entry's "record" member, so the
    // written form must contain no quote or backslash.
    auto record = std::make_shared<game::battle::BattleRecordData>();
    // The loop takes the addresses of the record's own two values, so the beasts are pushed into
    // the vectors that toString reads afterwards.
    for (const rt::Value* side : {&record->m_PlayerMonsters, &record->m_EnemyMonsters}) {
        // Ids 21 and 484 come twice, which makes six beasts of four species. The portrait checks
        // below count six, so repeated species must still be drawn separately.
        for (const int32_t id : {21, 484, 711, 712, 21, 484}) {
            auto beast = rt::Object::create();
            beast->set("tagId", rt::Value(id));
            beast->set("level", rt::Value(5));
            side->as<rt::VectorObject>()->push(rt::Value(beast));
        }
    }
    return game::battle::BattleRecordData::toString(*record);
}

// Counts lines, not occurrences: a line that holds the part twice adds one.
int battleLogCount(const std::string& out, const std::string& part) {
    std::istringstream stream(out);
    std::string line;
    int count = 0;
    while (std::getline(stream, line))
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

TEST(HudProbeBattleLog, ARowShowsItsEntryFromTheViewersSide) {
    // The expected result words are read from the bundled English texts instead of being written
    // here, so rewording a message does not break the test.
    const std::string english = battleLogFile(vex::test::bundledContentFolder() / "texts" / "en.json");
    const rt::Value messages = formats::json::JSON::decode(english).get("messages");
    const struct {
        const char* what;
        const char* attacker;
        // A bit mask, not a count: 5 is binary 101 and lights stars 0 and 2, while 3 is binary 011
        // and lights stars 0 and 1.
        int32_t stars;
        int32_t secondsAgo;
        // The two largest units, padded to two digits, with a trailing space. 3725 seconds are 1 h
        // 2 min 5 s and give "01h 02m "; 90061 seconds are 1 d 1 h 1 min 1 s and give "01d 01h ".
        const char* age;
    } cases[] = {
        // The attacker id as the server may send it: a number with a fraction part of 0.
        {"an attack with two stars", "42.0", 5, 3725, "01h 02m "},
        {"a lost defence", "77", 3, 90061, "01d 01h "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // True when the viewer, player 42, is the attacker. The comparison is against "77" because
        // the viewer's own id is spelled "42.0" in the first case.
        const bool attacked = std::string(c.attacker) != "77";
        // Built as text rather than as an object, so that the number 42.0 reaches the JSON decoder
        // exactly as spelled in the table.
        const std::string entry =
            std::string("{\"battleId\": 31, \"battleType\": 1, \"attackerId\": ") + c.attacker +
            ", \"defenderId\": " + (attacked ? "77" : "42") +
            ", \"attackerMedals\": 500, \"defenderMedals\": 480, \"starRating\": " + std::to_string(c.stars) +
            ", \"battleTime\": " + std::to_string(kBattleLogClock - c.secondsAgo) +
            ", \"lunarStolen\": 1234, \"finalized\": 1, \"record\": \"" +
            battleLogRecordText() + "\"}";
        std::string out;
        std::string err;
        ASSERT_EQ(battleLogProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                                     (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
                                     "--clock", std::to_string(kBattleLogClock), "--symbol", "BattleAttackRecordMC",
                                     "--bind", "attackRecord={\"$battleLog\": " + entry + "}", "--tree", "--geometry"},
                                    out, err),
                  0)
            << err;
        // What the row must show, recomputed from the entry.
        const auto record = managers::PvpManager::recordFromObject(formats::json::JSON::decode(entry));
        // Fatal, since the record is dereferenced in the lines that follow.
        ASSERT_TRUE(record);
        // Any star means that the attacker won, so the viewer won when "stars were earned" and
        // "the viewer attacked" agree. Case one is true and true, a win; case two is true and
        // false, a loss.
        const bool won = (record->m_StarRating != 0) == attacked;
        // One pair of message keys serves both roles: a won attack also shows the text of
        // battle_record_defense_won.
        const std::string result =
            messages.get(won ? "battle_record_defense_won" : "battle_record_defense_lost").toString();
        // The change in medals depends on the side it is seen from, so the flag must follow the
        // viewer's role and not the winner's.
        const int32_t medals = managers::PvpManager::getMedalsDeltaFromRecord(
            *record, attacked ? managers::PvpManager::kOffensiveOffensive : managers::PvpManager::kOffensiveDefensive);
        // The searched text includes the closing quote, so a longer value that merely begins with
        // the expected one does not pass.
        EXPECT_NE(battleLogLine(out, "HudText BattleAttackRecordMC.winText = \"" + result + "\""), "") << out;
        EXPECT_NE(battleLogLine(out, "HudText BattleAttackRecordMC.medalsStolen = \"" + std::to_string(medals) + "\""),
                  "")
            << out;
        EXPECT_NE(battleLogLine(out, "HudText BattleAttackRecordMC.timeAgo = \"" + std::string(c.age) + "\""), "")
            << out;
        EXPECT_NE(battleLogLine(out, "HudText BattleAttackRecordMC.lunarStolen = \"1234\""), "") << out;
        // Each bit of the mask sets the frame of the star with the same number, 2 for lit and 1
        // for dark. For 5 the frames are 2, 1, 2.
        for (int bit = 0; bit < 3; ++bit) {
            const std::string star = "clip star" + std::to_string(bit) + " ";
            const std::string frame = (c.stars & (1 << bit)) ? " frame 2" : " frame 1";
            std::istringstream stream(out);
            std::string line;
            std::string found;
            // The last matching line wins. If the star is missing, found stays empty and the check
            // below fails with the star's name in its message.
            while (std::getline(stream, line)) {
                if (line.find(star) != std::string::npos)
                    found = line;
            }
            EXPECT_NE(found.find(frame), std::string::npos) << star << ": " << found;
        }
        // Six portraits, each with its creature bound: its element's background is drawn.
        EXPECT_EQ(battleLogCount(out, "MascotSelector BattleAttackRecordMC.pet"), 6) << out;
        EXPECT_EQ(battleLogCount(out, ".elementBG at "), 6) << out;
        // Complements the count of backgrounds above: one may be listed and still rest on its
        // first frame, labelled "none", so no line may show that frame.
        EXPECT_EQ(battleLogCount(out, "frame 1 \"none\""), 0) << out;
    }
}

TEST(HudProbeBattleLog, AnEntryWithoutABattleIdIsRefused) {
    std::string out;
    std::string err;
    // The entry carries an attacker but no battleId. The run has to fail while binding, with an
    // error that names the $battleLog object, instead of drawing a partly filled row.
    EXPECT_NE(battleLogProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                                 (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string(),
                                 "--symbol", "BattleAttackRecordMC", "--bind",
                                 R"(attackRecord={"$battleLog": {"attackerId": 42}})", "--tree"},
                                out, err),
              0);
    EXPECT_NE(err.find("$battleLog"), std::string::npos) << err;
}

} // namespace
