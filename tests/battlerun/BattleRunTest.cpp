// battlerun: the sample line-ups of the bundled content fought twice alike,
// and the fixture duel against values worked out by hand from the tick rules
// (901: 300 attack, 150 defense, interval 24, 120 health; 904: 150/150,
// interval 30, 108 health; neutral elements: hits of 60 and 30; the player
// fires at 25 and 50, landing at 31 and 56; the enemy's one hit lands at 37).

#include "battlerun/BattleRun.h"
#include "contentc/ContentTool.h"

#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a test keeps of one run in this process: the exit status and the text written to the output
// stream. Error text has no field here, so a test that checks a message calls BattleRun::run
// itself with two streams of its own.
struct BattleRunResult {
    int status = 0;
    std::string output;
};

// Runs the tool inside the test process, with string streams in place of the console, so a test
// can compare whole outputs as strings. The error stream is local and dropped on return.
BattleRunResult battleRunOnce(const std::vector<std::string>& arguments) {
    std::ostringstream output;
    std::ostringstream errors;
    BattleRunResult result;
    result.status = battlerun::BattleRun::run(arguments, output, errors);
    result.output = output.str();
    return result;
}

// The sample line-ups are found relative to the test data folder, two levels up and then down into
// apps. lexically_normal removes the ".." parts by text alone, without looking at the disk. The
// result has no trailing slash, so callers add "/" before a file name.
std::string battleRunLineups() {
    return (vex::test::testDataFolder() / ".." / ".." / "apps" / "battlerun" / "lineups")
        .lexically_normal()
        .string();
}

// Keeps the lines that start with the prefix, in output order and without their newline. The
// callers usually end the prefix with a space, so that "bar " cannot also pick up a longer word
// that begins the same way.
std::vector<std::string> battleRunLines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // rfind with position 0 can match only at the start of the line, so this is a starts-with
        // test that does not search the rest.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(BattleRunTest, OneSeedPrintsOneTextTwice) {
    const std::string lineups = battleRunLineups();
    const std::vector<std::string> arguments = {lineups + "/six-player.json", lineups + "/six-enemy.json",
                                                "--seed=5", "--play=first", "--chests=1000:31"};
    const BattleRunResult first = battleRunOnce(arguments);
    const BattleRunResult second = battleRunOnce(arguments);
    ASSERT_EQ(first.status, 0);
    // Compares the complete text, so a difference in one digit or in the order of two lines is
    // enough to fail. The counts below then show that the equal texts really hold a battle: twelve
    // beasts are six on each side.
    EXPECT_EQ(first.output, second.output);
    EXPECT_EQ(battleRunLines(first.output, "beast ").size(), 12u);
    EXPECT_EQ(battleRunLines(first.output, "final ").size(), 12u);
    EXPECT_EQ(battleRunLines(first.output, "setup adjust=1").size(), 1u);
    EXPECT_EQ(battleRunLines(first.output, "state ").size(), 1u);
}

TEST(BattleRunTest, TheFixtureDuelEndsAsWorkedOut) {
    const auto folder = std::filesystem::temp_directory_path() / "battlerun_duel";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed and flushed at the end of this statement, so the file is
    // complete before the run below opens it. The four nulls put the beast at index 4 of the
    // array, which the output reports as pos=4.
    std::ofstream(folder / "p.json") << R"([null,null,null,null,{"tagId":901,"level":25}])";
    std::ofstream(folder / "e.json") << R"([null,null,null,null,{"tagId":904,"level":25}])";
    const BattleRunResult run =
        battleRunOnce({(folder / "p.json").string(), (folder / "e.json").string(), "--seed=1", "--play=first",
                       "--data=" + (vex::test::testDataFolder() / "battle").string(), "--events"});
    // The folder goes before the first check, because a failing ASSERT leaves the test at once and
    // would otherwise leave the files behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(run.status, 0);
    // The win comes with the second hit: 60 + 60 = 120 covers the 108 health at tick 56, and the
    // enemy's next shot would come later than that. The milliseconds agree with 33.3 per tick cut
    // to a whole number: 56 x 33.3 = 1864.8, hence 1864.
    EXPECT_EQ(battleRunLines(run.output, "result "),
              (std::vector<std::string>{"result outcome=win end=56 victoryMs=1864 lunar=0"}));
    // The winner took one hit, 120 - 30 = 90. The loser's 108 - 120 would be -12, but the printed
    // health stops at 0.
    EXPECT_EQ(battleRunLines(run.output, "final "),
              (std::vector<std::string>{"final side=1 pos=4 health=90 active=1",
                                        "final side=2 pos=4 health=0 active=0"}));
    EXPECT_EQ(
        battleRunLines(run.output, "beast "),
        (std::vector<std::string>{
            "beast side=1 pos=4 tag=901 level=25 attack=300 defense=150 speed=100 maxHealth=120 interval=24 "
            "attackTime=24",
            "beast side=2 pos=4 tag=904 level=25 attack=150 defense=150 speed=80 maxHealth=108 interval=30 "
            "attackTime=30"}));
    const auto ended = battleRunLines(run.output, "event 56 kBattleEnded");
    EXPECT_EQ(ended.size(), 1u);
    const auto events = battleRunLines(run.output, "event ");
    // Needed before the access below: size() is unsigned, so with fewer than two events size() - 2
    // would wrap round to a huge index.
    ASSERT_GE(events.size(), 2u);
    // Fixes the order at the end of the battle: the end is announced first, and the time update of
    // the same tick still follows as the last event.
    EXPECT_EQ(events[events.size() - 2], "event 56 kBattleEnded");
    EXPECT_EQ(events.back(), "event 56 kUpdateTime");
}

// The duel ends at tick 56; a limit before that cuts it off, which is no loss:
// the result says so and the status is 3. A limit after it changes nothing.
TEST(BattleRunTest, ABattleCutOffByTheLimitIsUnfinished) {
    // A folder name of its own keeps this test's p.json and e.json apart from those of the duel
    // test, which would clash if the two ran at the same time.
    const auto folder = std::filesystem::temp_directory_path() / "battlerun_limit";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "p.json") << R"([null,null,null,null,{"tagId":901,"level":25}])";
    std::ofstream(folder / "e.json") << R"([null,null,null,null,{"tagId":904,"level":25}])";
    // One row per limit, with the expected exit status and the full result line. 10 falls before
    // the first hit at 31, so the battle is open and reports the limit as its end; 57 is just past
    // the end at 56, and the line is that of a battle without a limit.
    const struct {
        const char* limit;
        int status;
        const char* result;
    } cases[] = {
        {"--limit=10", 3, "result outcome=unfinished end=10 victoryMs=0 lunar=0"},
        {"--limit=57", 0, "result outcome=win end=56 victoryMs=1864 lunar=0"},
    };
    for (const auto& row : cases) {
        const BattleRunResult run =
            battleRunOnce({(folder / "p.json").string(), (folder / "e.json").string(), "--seed=1",
                           "--play=first", "--data=" + (vex::test::testDataFolder() / "battle").string(), row.limit});
        // The limit is added to the message because both rows share this line, and a failure would
        // not otherwise tell which one it was.
        EXPECT_EQ(run.status, row.status) << row.limit;
        EXPECT_EQ(battleRunLines(run.output, "result "), (std::vector<std::string>{row.result})) << row.limit;
    }
    std::filesystem::remove_all(folder);
}

TEST(BattleRunTest, BadArgumentsAndInputsAreRefused) {
    const std::string lineups = battleRunLineups();
    // Status 2 stands for a command line that is refused, here for having no arguments.
    EXPECT_EQ(battleRunOnce({}).status, 2);
    EXPECT_EQ(battleRunOnce({lineups + "/duel-player.json", lineups + "/duel-enemy.json"}).status, 2)
        << "no seed";
    // Files and seed are good in this command, so the unknown --play value is the one thing left
    // to refuse.
    EXPECT_EQ(
        battleRunOnce({lineups + "/duel-player.json", lineups + "/duel-enemy.json", "--seed=1", "--play=all"})
            .status,
        2);
    // The command line is complete here, so the run gets as far as opening the file. That failure
    // has its own status, 1, apart from the 2 of a bad command.
    EXPECT_EQ(battleRunOnce({lineups + "/missing.json", lineups + "/duel-enemy.json", "--seed=1"}).status, 1);
}

// Stat increments of a plain object that a battle cannot hold are refused
// with exit 2, naming the beast; those at the edges fight (901: speed 100,
// health 120; stats are attack, defense, speed, health).
TEST(BattleRunTest, StatIncrementsPastWhatABattleHoldsAreRefused) {
    // The rows sit on both sides of each edge. Health starts at 120: -120 gives 0 and is refused,
    // -119 gives 1 and fights; +2147483527 gives exactly 2147483647 and fights, while +2147483647
    // must be reported as 2147483767, a sum that does not fit in 32 signed bits. The speed rows
    // fit an interval of 2400 / speed, as 100 gives 24 and 80 gives 30: 3100 gives 0.77, which
    // rounds to one tick, and 5100 gives 0.47, which rounds to none. Speeds of 0 and -18 give no
    // usable interval.
    const struct {
        const char* stats;
        int status;
        const char* says;
    } cases[] = {
        {"[0,0,0,2147483647]", 2, "health 2147483767 outside 1..2147483647"},
        {"[0,0,0,-120]", 2, "health 0 outside"},
        {"[0,0,0,-119]", 0, ""},
        {"[0,0,0,2147483527]", 0, ""},
        {"[0,0,-100,0]", 2, "attack interval outside 1..2147483647 ticks"},
        {"[0,0,-118,0]", 2, "attack interval outside 1..2147483647 ticks"},
        {"[0,0,5000,0]", 2, "attack interval outside 1..2147483647 ticks"},
        {"[0,0,3000,0]", 0, ""},
    };
    const auto folder = std::filesystem::temp_directory_path() / "battlerun_stats";
    std::filesystem::create_directories(folder);
    // The enemy is the same for each row, so it is written once. The player's file is written
    // again in the loop, where opening an ofstream empties what the row before left.
    std::ofstream(folder / "e.json") << R"([null,null,null,null,{"tagId":904,"level":25}])";
    for (const auto& row : cases) {
        std::ofstream(folder / "p.json")
            << R"([null,null,null,null,{"tagId":901,"level":25,"crystalStats":)" << row.stats << "}]";
        std::ostringstream output;
        std::ostringstream errors;
        // Called directly and not through battleRunOnce, since the refused rows are judged by
        // their error text.
        const int status = battlerun::BattleRun::run(
            {(folder / "p.json").string(), (folder / "e.json").string(), "--seed=1", "--play=first",
             "--data=" + (vex::test::testDataFolder() / "battle").string()},
            output, errors);
        EXPECT_EQ(status, row.status) << row.stats << "\n" << errors.str();
        // A refusal must name the place in the line-up, the species and the broken limit. The
        // three parts are searched for separately, which leaves the text between "beast " and
        // "(species" open. Rows that fight have an empty says, which is not looked at.
        if (row.status == 2) {
            EXPECT_NE(errors.str().find("place 4: beast "), std::string::npos) << errors.str();
            EXPECT_NE(errors.str().find("(species 901): "), std::string::npos) << errors.str();
            EXPECT_NE(errors.str().find(row.says), std::string::npos) << errors.str();
        } else {
            // The status alone would not show that a battle took place; a final line for the
            // player's beast does.
            EXPECT_EQ(battleRunLines(output.str(), "final side=1 pos=4").size(), 1u) << row.stats;
        }
    }
    std::filesystem::remove_all(folder);
}

// Without skills and element factors (start actions 4 and 6 on both sides) a
// battle follows the tick rules from the printed stats alone: damage =
// (attack + crystal bonus) x 30 / defense (the talisman beast, player 3 in the
// six line-up, adds 50 from its prismatic slot), hits land six ticks after
// they are ordered, orders go to the other side's first beast. The values
// were worked out from those rules outside this code.
TEST(BattleRunTest, PlainRulesGiveTheWorkedOutEnds) {
    const std::string lineups = battleRunLineups();
    // The healths follow the order of the final lines, side 1 before side 2 and by place within a
    // side. The second row is the first with the sides exchanged and another seed: the end stays
    // at 347 and the same four survivors move from the last places to the third to sixth, so
    // neither the seed nor the side changes the outcome under these rules. 347 x 33.3 = 11555.1
    // gives the victory time, which a loss reports as 0.
    const struct {
        const char* player;
        const char* enemy;
        const char* seed;
        const char* result;
        std::vector<std::string> healths;
    } cases[] = {
        {"six-player",
         "six-enemy",
         "--seed=9",
         "result outcome=loss end=347 victoryMs=0 lunar=0",
         {"0", "0", "0", "0", "0", "0", "0", "0", "14.300439974858588", "84", "84", "72"}},
        {"six-enemy",
         "six-player",
         "--seed=2",
         "result outcome=win end=347 victoryMs=11555 lunar=0",
         {"0", "0", "14.300439974858588", "84", "84", "72", "0", "0", "0", "0", "0", "0"}},
        {"duel-player",
         "duel-enemy",
         "--seed=2",
         "result outcome=loss end=369 victoryMs=0 lunar=0",
         {"0", "7.058823529411772"}},
    };
    for (const auto& row : cases) {
        const BattleRunResult run =
            battleRunOnce({lineups + "/" + row.player + ".json", lineups + "/" + row.enemy + ".json",
                           row.seed, "--play=first", "--start-actions=" + lineups + "/plain-rules.json"});
        ASSERT_EQ(run.status, 0) << row.player;
        EXPECT_EQ(battleRunLines(run.output, "result "), (std::vector<std::string>{row.result}))
            << row.player;
        std::vector<std::string> healths;
        for (const std::string& line : battleRunLines(run.output, "final ")) {
            // Cuts out the value between "health=", seven characters long, and the next space:
            // from "final side=1 pos=4 health=90 active=1" it takes "90".
            const size_t start = line.find("health=") + 7;
            healths.push_back(line.substr(start, line.find(' ', start) - start));
        }
        // Healths are compared as text, not as numbers with a tolerance, so each printed digit
        // counts, down to the last of 14.300439974858588. A change in the order of the arithmetic
        // can show up here.
        EXPECT_EQ(healths, row.healths) << row.player;
    }
}

// The computer fights both sides with items and chests: one seed gives one
// battle and one record, and the record replays to the same lines.
TEST(BattleRunTest, AnAutoBattleRepeatsAndReplaysToItsLines) {
    const std::string lineups = battleRunLineups();
    const auto folder = std::filesystem::temp_directory_path() / "battlerun_auto";
    std::filesystem::create_directories(folder);
    // The two fights differ only in the name of the record file. As their outputs must be equal,
    // that name may not appear in the output.
    const auto fight = [&](const std::string& out) {
        return battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=4242",
                              "--play=auto", "--items=" + lineups + "/six-items.json", "--chests=1000:31",
                              "--out=" + out});
    };
    // Opened in binary mode so that the records are compared byte for byte. A file that cannot be
    // opened reads as an empty string.
    const auto readFile = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const BattleRunResult first = fight((folder / "a.txt").string());
    const BattleRunResult second = fight((folder / "b.txt").string());
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.output, second.output);
    EXPECT_EQ(readFile(folder / "a.txt"), readFile(folder / "b.txt"));
    // Without this check two records that were not written would both read as empty and pass as
    // equal.
    EXPECT_FALSE(readFile(folder / "a.txt").empty());

    // The record is the only argument: the line-ups, seed, items and chests of the fight are not
    // given again, so the replay has to take the battle from the record.
    const BattleRunResult replay = battleRunOnce({"--replay=" + (folder / "a.txt").string()});
    ASSERT_EQ(replay.status, 0);
    const std::vector<std::string> records = battleRunLines(replay.output, "record ");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find(" matches=yes"), std::string::npos) << records[0];
    // The replay prints what the fight printed, character for character, and then the record line
    // as its last one.
    EXPECT_EQ(replay.output, first.output + records[0] + "\n");

    // A file that exists but is no record ends with status 2, a message and an empty output:
    // nothing may be printed before the record has been accepted.
    std::ofstream(folder / "bad.txt") << "not a battle record";
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(battlerun::BattleRun::run({"--replay=" + (folder / "bad.txt").string()}, output, errors), 2);
    EXPECT_NE(errors.str().find("cannot play: "), std::string::npos);
    EXPECT_TRUE(output.str().empty());
    std::filesystem::remove_all(folder);

    // Each row has one thing wrong: a difficulty of 101, an --out without the --play=auto that the
    // fights above had, and a line-up beside --replay. x.txt need not exist, because status 2
    // tells of a refused command line and not of a missing file.
    const std::vector<std::vector<std::string>> refused = {
        {lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--play=auto",
         "--difficulty=101"},
        {lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--out=x.txt"},
        {lineups + "/six-player.json", "--replay=x.txt"},
    };
    // The option at fault stands last in each row, so back() names it in a failure.
    for (const auto& arguments : refused)
        EXPECT_EQ(battleRunOnce(arguments).status, 2) << arguments.back();
}

namespace {

// The numbers after each word of a line: "fill 0.5 quad 1 2 3 4" gives
// fill -> {0.5}, quad -> {1, 2, 3, 4}.
std::map<std::string, std::vector<double>> battleRunFields(const std::string& line) {
    // Numbers are collected under the last word seen; numbers that come before a word land under
    // the empty key, which the layout test relies on. A word that turns up twice adds to the same
    // list, and a word without numbers gets no entry unless a caller asks for it with operator[].
    std::map<std::string, std::vector<double>> fields;
    std::istringstream words(line);
    std::string key;
    for (std::string word; words >> word;) {
        char* end = nullptr;
        const double number = std::strtod(word.c_str(), &end);
        // A word counts as a number only if strtod used it up to its end, so "84/120" and "1:0" do
        // not. strtod also takes spellings such as "nan" and "inf", so a trace word spelt like
        // that would be read as a value.
        if (end && *end == '\0' && !word.empty())
            fields[key].push_back(number);
        else if (word.find('/') != std::string::npos && key == "health") {
            // For "health 84/120" strtod stops at the slash, so the whole word gives 84; the part
            // after the slash gives 120, filed under "max". The key stays "health".
            fields["health"].push_back(std::strtod(word.c_str(), nullptr));
            fields["max"].push_back(std::strtod(word.substr(word.find('/') + 1).c_str(), nullptr));
        } else
            key = word;
    }
    return fields;
}

// Compares two colours channel by channel and fails on the first that differs by more than the
// tolerance. The top byte is not looked at, so alpha plays no part. Comparing the packed numbers
// instead would let a small step in a high channel outweigh a large one in a low channel.
bool battleRunChannelsNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (const int shift : {0, 8, 16}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

} // namespace

// The sheet of the battle's pictures on a headless GPU, at the scale of a
// 1024 x 768 stage and of one twice as large: each bar shows its fill and
// health, its health quad is drawn in the health colour and grows with the
// health, the wheel dims the selected element's ring, the line's shaft keeps
// its minimum.
TEST(BattleRunTest, TheWidgetSheetShowsEveryBarWheelLineAndText) {
    // Set before the run, as SDL reads its driver names when it starts up. The last argument 0
    // keeps a value that the environment already has, so a developer can choose another driver
    // from outside. LP_NUM_THREADS=0 makes Mesa's software rasteriser draw without worker threads,
    // and the last line turns its shader cache on disk off.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    const std::string lineups = battleRunLineups();
    vex::test::TempDir folder;
    // The command line option that sets the stage, empty for the default size, and the scale
    // expected from it.
    struct Stage {
        std::string option;
        double scale;
    };
    for (const Stage& stage : {Stage{"", 1}, Stage{"--stage=2048x1536", 2}}) {
        // The scale is part of the name (w1.png, w2.png), so the second round cannot pass by
        // reading the picture of the first.
        const std::string png =
            (folder.path() / ("w" + std::to_string(static_cast<int>(stage.scale)) + ".png")).string();
        std::vector<std::string> arguments = {lineups + "/six-player.json", lineups + "/six-enemy.json",
                                              "--seed=1", "--widgets=" + png};
        // An empty option is left out, since an empty string would reach the tool as an argument
        // of its own.
        if (!stage.option.empty())
            arguments.push_back(stage.option);
        const BattleRunResult result = battleRunOnce(arguments);
        ASSERT_EQ(result.status, 0) << stage.option;
        const auto decoded = rt::ImageDecoder::decodeFile(png);
        ASSERT_TRUE(decoded) << decoded.error;
        const auto& picture = decoded.bitmap;
        EXPECT_EQ(picture->width(), static_cast<int>(1024 * stage.scale));

        const std::vector<std::string> bars = battleRunLines(result.output, "bar ");
        ASSERT_EQ(bars.size(), 6u) << result.output;
        // Width of the health quad for each bar, keyed by side and place such as "1:0". It is
        // filled in the loop and compared once the six bars have been read.
        std::map<std::string, double> quadWidths;
        for (const std::string& line : bars) {
            // Not const, because operator[] may insert. A word missing from the line gives an
            // empty list, and at(0) then throws and fails the test instead of reading past its
            // end.
            auto fields = battleRunFields(line);
            const double time = fields["time"].at(0);
            const double attack = fields["attack"].at(0);
            const double interval = fields["interval"].at(0);
            // The fill is the share of the charge that is done. With an attack due at 24, a time
            // of 12 and an interval of 24, 12 ticks are left and the fill is 0.5. The clamp gives
            // 1 once the attack is due or overdue, and 0 while it is more than a whole interval
            // away.
            EXPECT_NEAR(fields["fill"].at(0), 1 - std::min(std::max(attack - time, 0.0), interval) / interval,
                        1e-12)
                << line;
            EXPECT_NEAR(fields["healthScale"].at(0), fields["health"].at(0) / fields["max"].at(0), 1e-12)
                << line;
            const std::vector<double>& quad = fields["quad"];
            ASSERT_EQ(quad.size(), 4u) << line;
            // substr(4, 3) skips "bar " and takes the three characters of the key, which assumes
            // one digit for the side and one for the place.
            quadWidths[line.substr(4, 3)] = quad[2];
            // The quad is x, y, width and height in pixels of the picture, so its middle must have
            // the health colour. The mask removes alpha, and the tolerance of 16 in each channel
            // leaves room for blending.
            const uint32_t centre = picture->getPixel(static_cast<int>(quad[0] + quad[2] / 2),
                                                      static_cast<int>(quad[1] + quad[3] / 2)) &
                                    0xFFFFFF;
            EXPECT_TRUE(battleRunChannelsNear(centre, 0x00CCFF, 16))
                << line << " centre " << std::hex << centre;
        }
        for (const char* side : {"1", "2"}) {
            // Places 0 and 2 have full and quarter health. A full bar is 77 wide at scale 1, so
            // the two differ by 0.75 x 77 = 57.75 pixels, or 115.5 on the doubled stage. Taking
            // the difference cancels any width that both share.
            const double full = quadWidths[std::string(side) + ":0"];
            const double quarter = quadWidths[std::string(side) + ":2"];
            EXPECT_NEAR(full - quarter, 0.75 * 77 * stage.scale, 1) << side;
        }

        const std::vector<std::string> wheel = battleRunLines(result.output, "wheel selected ");
        ASSERT_EQ(wheel.size(), 1u);
        // Alphas in the order flora, terra, lightning, aquatic, flame, snow.
        const std::map<std::string, std::vector<double>> ring = {
            {"snow", {0.75, 0.3, 0.3, 0.3, 0.75, 1}},      {"flame", {0.3, 0.3, 0.3, 0.75, 1, 0.75}},
            {"flora", {1, 0.75, 0.3, 0.3, 0.3, 0.75}},     {"terra", {0.75, 1, 0.75, 0.3, 0.3, 0.3}},
            {"lightning", {0.3, 0.75, 1, 0.75, 0.3, 0.3}}, {"aquatic", {0.3, 0.3, 0.75, 1, 0.75, 0.3}}};
        std::istringstream words(wheel[0].substr(std::string("wheel selected ").size()));
        std::string selected;
        words >> selected;
        // An unknown element fails here with the line in the message; at() below would throw
        // without it.
        ASSERT_TRUE(ring.contains(selected)) << wheel[0];
        EXPECT_EQ(battleRunFields(wheel[0])["alpha"], ring.at(selected)) << wheel[0];

        const std::vector<std::string> line = battleRunLines(result.output, "line ");
        ASSERT_EQ(line.size(), 1u);
        auto lineFields = battleRunFields(line[0]);
        EXPECT_DOUBLE_EQ(lineFields["scale"].at(0), stage.scale);
        // The two stages cover both sides of the minimum: at scale 1 the shaft is 300 - 200 = 100,
        // at scale 2 it would be 150 - 200 = -50 and stays at 20.
        EXPECT_DOUBLE_EQ(lineFields["shaft"].at(0), std::max(300 / stage.scale - 200, 20.0));

        const std::vector<std::string> text = battleRunLines(result.output, "text \"-43\" ");
        ASSERT_EQ(text.size(), 1u);
        EXPECT_DOUBLE_EQ(battleRunFields(text[0])["alpha"].at(0), 1);
    }
}

namespace {

// The settings a scene test makes before its first run, since SDL takes them up when it starts.
// Values already in the environment are kept.
void battleRunSceneEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

// The lines of a scene run that the plain run prints too.
std::string battleRunWithoutTrace(const std::string& text) {
    std::string kept;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // Trace lines begin with the number of their frame, and the frame lines with "frame ";
        // both are dropped, and empty lines too. The test for empty comes first because line[0] is
        // read next, and the cast is needed because isdigit is undefined for negative char values.
        if (line.empty() || std::isdigit(static_cast<unsigned char>(line[0])) || line.rfind("frame ", 0) == 0)
            continue;
        // getline took the newline away, so it is put back to let the result be compared with the
        // raw text of a plain run.
        kept += line + "\n";
    }
    return kept;
}

} // namespace

// The six-a-side battle with items and chests in the scene with its view:
// the same lines as without it; the trace shows the cover and the countdown
// until the start, texts of a fighter 18 ticks apart, damage rounded half up
// and impacts by the share of health; the first picture is black, a later
// one shows bars.
TEST(BattleRunTest, TheSceneFightsTheSameBattleAndShowsIt) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    vex::test::TempDir folder;
    const std::string first = (folder.path() / "s1.png").string();
    const std::string later = (folder.path() / "s150.png").string();
    // The arguments of the plain and the scene run are shared, so that the scene options added
    // further down are the only difference between the two.
    const std::vector<std::string> common = {lineups + "/six-player.json",
                                             lineups + "/six-enemy.json",
                                             "--seed=4242",
                                             "--play=auto",
                                             "--items=" + lineups + "/six-items.json",
                                             "--chests=1000:31",
                                             // The first 300 of its 1972 ticks: over a hundred
                                             // texts and hits already, where drawing it all
                                             // takes minutes on a loaded machine.
                                             "--limit=300"};
    const BattleRunResult plain = battleRunOnce(common);
    // Three hundred ticks do not finish this battle, so status 3 is the expected end for both
    // runs, not a failure.
    ASSERT_EQ(plain.status, 3) << "cut off by the limit";
    EXPECT_EQ(battleRunLines(plain.output, "result outcome=unfinished end=300 ").size(), 1u) << plain.output;
    std::vector<std::string> sceneArguments = common;
    // A screenshot is written as path@frame, with commas between several, so the paths themselves
    // should hold no comma.
    for (const std::string& extra : {std::string("--scene"), std::string("--trace-view"),
                                     "--screenshot=" + first + "@1," + later + "@150"})
        sceneArguments.push_back(extra);
    const BattleRunResult scene = battleRunOnce(sceneArguments);
    ASSERT_EQ(scene.status, 3);
    // The view may only watch. If drawing drew from the battle's random numbers or moved its time,
    // the lines left after removing the trace would differ from the plain run.
    EXPECT_EQ(battleRunWithoutTrace(scene.output), plain.output);

    const std::vector<std::string> frames = battleRunLines(scene.output, "frame ");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].rfind("frame 1 time 0 speed 1 overlay 1 state covered", 0), 0u) << frames[0];
    bool running = false;
    int countdown = 0;
    for (const std::string& line : frames) {
        // Stays true once the first running frame has been seen. Up to then each frame must report
        // time 0: neither the cover nor the countdown may use up battle time.
        running = running || line.find("state running") != std::string::npos;
        if (!running)
            EXPECT_NE(line.find(" time 0 "), std::string::npos) << line;
        countdown += line.find("state countdown") != std::string::npos ? 1 : 0;
    }
    EXPECT_TRUE(running);
    // The countdown's 45 frames at 30 per second play at speed 1, heard once.
    EXPECT_EQ(countdown, 45);
    EXPECT_EQ(battleRunLines(scene.output, "19 sound battle_countdown").size(), 1u);
    // First and last occurrence are the same, so the sound is played once in the whole run. The
    // line before fixes its frame, 19, the first of the countdown.
    EXPECT_EQ(scene.output.find(" sound battle_countdown"), scene.output.rfind(" sound battle_countdown"));

    // Start of the latest text for each cell, by which the distance to the next text of the same
    // cell is measured. Texts of different cells may start together.
    std::map<std::string, int> lastStart;
    int texts = 0;
    int hits = 0;
    std::istringstream stream(scene.output);
    for (std::string line; std::getline(stream, line);) {
        std::istringstream words(line);
        std::string frame;
        std::string kind;
        std::string cell;
        words >> frame >> kind >> cell;
        // Lines that do not start with a frame number belong to the battle's own output and are
        // passed over.
        if (frame.empty() || !std::isdigit(static_cast<unsigned char>(frame[0])))
            continue;
        if (kind == "text") {
            ++texts;
            const size_t open = line.find('"');
            const size_t close = line.find('"', open + 1);
            const std::string shown = line.substr(open + 1, close - open - 1);
            // Only the part after the closing quote is parsed, so that words or numbers inside the
            // shown text cannot be taken for fields.
            auto fields = battleRunFields(line.substr(close + 1));
            const int start = static_cast<int>(fields["start"].at(0));
            // The first text of a cell has no earlier one to keep away from. Asking contains first
            // matters, as operator[] would insert a start of 0 and compare against that.
            if (lastStart.contains(cell))
                EXPECT_GE(start - lastStart[cell], 18) << line;
            lastStart[cell] = start;
            if (fields.contains("damage")) {
                const double damage = fields["damage"].at(0);
                // Half rounds up: a damage of 42.5 is shown as "-43" and 42.4 as "-42". The minus
                // sign belongs to the text and not to the damage field, which is positive.
                EXPECT_EQ(shown, "-" + std::to_string(static_cast<long long>(std::floor(damage + 0.5))))
                    << line;
            }
        } else if (kind == "hit") {
            ++hits;
            auto fields = battleRunFields(line);
            const double percent = fields["percent"].at(0);
            // The name of the effect stands between "effect ", seven characters, and " percent";
            // the 7 is taken off twice, once to move the start and once from the length.
            const std::string effect =
                line.substr(line.find("effect ") + 7, line.find(" percent") - line.find("effect ") - 7);
            // The limits belong to the smaller class: a hit of exactly 0.5 is medium and one of
            // exactly 0.2 is small. Hits with the effect "none" are counted but not classed.
            if (effect != "none")
                EXPECT_EQ(effect, percent > 0.5 ? "large" : percent > 0.2 ? "medium" : "small") << line;
        }
    }
    // The checks inside the loop pass when no line matches, so these counts make sure that they
    // had something to judge.
    EXPECT_GT(texts, 20);
    EXPECT_GT(hits, 20);
    EXPECT_EQ(battleRunLines(scene.output, "frame ").size() > 0 &&
                  scene.output.find(" finished\n") != std::string::npos,
              true);

    const auto black = rt::ImageDecoder::decodeFile(first);
    ASSERT_TRUE(black) << black.error;
    // One pixel in every 16 each way is enough for an even cover and keeps the check short. Up to
    // 7 in each channel still counts as black.
    for (int y = 0; y < black.bitmap->height(); y += 16) {
        for (int x = 0; x < black.bitmap->width(); x += 16) {
            const uint32_t pixel = black.bitmap->getPixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(battleRunChannelsNear(pixel, 0, 7)) << x << " " << y << " " << std::hex << pixel;
        }
    }
    const auto shown = rt::ImageDecoder::decodeFile(later);
    ASSERT_TRUE(shown) << shown.error;
    // Counts exact matches of the health colour on every second pixel of every second row, so more
    // than 100 matches stand for roughly 400 pixels of bars.
    int bars = 0;
    for (int y = 0; y < shown.bitmap->height(); y += 2) {
        for (int x = 0; x < shown.bitmap->width(); x += 2)
            bars += (shown.bitmap->getPixel(x, y) & 0xFFFFFF) == 0x00CCFF ? 1 : 0;
    }
    EXPECT_GT(bars, 100) << "health bars in the health colour";
}

// The layout of three stages as the view's formulas give it from W and H.
TEST(BattleRunTest, TheScenePrintsItsCellsAndTheCellsOfPoints) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    struct Stage {
        int width;
        int height;
    };
    // The sizes differ in shape as well as in scale. 1136 x 640 is wider than 4:3, so a formula
    // that took the width where it needs the height would pass on the other two and fail there.
    for (const Stage& stage : {Stage{1024, 768}, Stage{1136, 640}, Stage{2048, 1536}}) {
        const double w = stage.width;
        const double h = stage.height;
        // The points to look up are one just inside cell 1:0, one half a row below that cell's
        // point, and one on the middle line of the stage. On 1024 x 768 they are (110.4, 110),
        // (110.4, 219.04) and (512, 300).
        const BattleRunResult result = battleRunOnce(
            {lineups + "/duel-player.json", lineups + "/duel-enemy.json", "--seed=1", "--scene", "--frames=1",
             "--print-layout", "--stage=" + std::to_string(stage.width) + "x" + std::to_string(stage.height),
             "--hit=" + std::to_string(w * 0.1 + 8) + "," + std::to_string(h * 100 / 768 + 10) + ";" +
                 std::to_string(w * 0.1 + 8) + "," + std::to_string(h * 100 / 768 + h * 0.31 * 0.5) + ";" +
                 std::to_string(w * 0.5) + ",300"});
        ASSERT_EQ(result.status, 0) << stage.width;
        const std::vector<std::string> cells = battleRunLines(result.output, "cell ");
        ASSERT_EQ(cells.size(), 12u) << result.output;
        for (const std::string& line : cells) {
            // Side and position are single digits at fixed places of "cell 1:0 ...", read straight
            // from the characters.
            const int side = line[5] - '0';
            const int position = line[7] - '0';
            auto fields = battleRunFields(line.substr(8));
            // Integer division on purpose, although the result is a double: positions run down a
            // column of three and then go on to the next, so position 4 is column 1, row 1.
            const double column = position / 3;
            const double row = position % 3;
            // Side 1 counts its columns from the left edge inwards, side 2 from the right edge. On
            // 1024 x 768 position 4 of side 2 is at 921.6 - 204.8 = 716.8 and 100 + 238.08 =
            // 338.08, a point the scripts of the later tests aim at.
            const double x = side == 1 ? w * 0.1 + column * w * 0.2 : w * 0.9 - column * w * 0.2;
            // substr(8) removed "cell 1:0", so the coordinates come before any word and are found
            // under the empty key.
            EXPECT_NEAR(fields[""].at(0), x, 1e-9) << line;
            EXPECT_NEAR(fields[""].at(1), h * 100 / 768 + row * h * 0.31, 1e-9) << line;
        }
        const std::vector<std::string> hits = battleRunLines(result.output, "hit ");
        ASSERT_EQ(hits.size(), 3u);
        for (const std::string& line : hits) {
            std::istringstream words(line.substr(4));
            double x = 0;
            double y = 0;
            std::string arrow;
            int side = 0;
            int position = 0;
            words >> x >> y >> arrow >> side >> position;
            // The middle line belongs to side 2, since x must be below half the width to count as
            // left.
            const bool left = x < w * 0.5;
            // Each cell takes touches in a box of 210 x 230 round its point, so half of that, 105
            // and 115, is added before dividing by the distance between cells. The whole part is
            // then the column or row, and the fraction tells how far into it the point lies. Side
            // 2 measures from the right.
            const double u = left ? (x - w * 0.1 + 105) / (w * 0.2) : (w * 0.9 + 105 - x) / (w * 0.2);
            const double v = (y - h * 100 / 768 + 115) / (h * 0.31);
            int expected = -1;
            // A fraction past the box lies in the gap between cells and hits nothing. On 1024 x
            // 768 the second point gives v = 234.04 / 238.08 = 0.983, above 230 / 238.08 = 0.966,
            // so it misses. Columns are only 204.8 apart there, less than the box's 210, so they
            // leave no gap.
            if (u >= 0 && v >= 0 && u - std::floor(u) < 210 / (w * 0.2) &&
                v - std::floor(v) < 230 / (h * 0.31) && std::floor(u) < 2 && std::floor(v) < 3)
                expected = static_cast<int>(std::floor(v) + std::floor(u) * 3);
            EXPECT_EQ(side, left ? 1 : 2) << line;
            EXPECT_EQ(position, expected) << line;
        }
        // The default stage is also checked against answers written out by hand, so that a mistake
        // shared by the tool and the formula above would still show.
        if (stage.height == 768) {
            EXPECT_NE(hits[0].find("-> 1 0"), std::string::npos) << hits[0];
            EXPECT_NE(hits[1].find("-> 1 -1"), std::string::npos) << hits[1] << " the band between rows";
            EXPECT_NE(hits[2].find("-> 2 -1"), std::string::npos) << hits[2];
        }
    }
}

// The player's battle: a scripted drag from side 1 position 0's cell point to
// side 2 position 4's gives one order, and that beast's next charge goes there.
TEST(BattleRunTest, AScriptedDragOrdersTheBeastAndItsNextChargeGoesThere) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    vex::test::TempDir folder;
    const std::string script = (folder.path() / "s.txt").string();
    // After the fade and the countdown: the battle runs.
    std::ofstream(script) << "3051 down 102.4 100\n3101 move 716.8 338.08\n\n3151 up 716.8 338.08 1\n";
    const BattleRunResult result =
        battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=5", "--scene",
                       "--style=0", "--trace-view", "--script=" + script, "--frames=647"});
    ASSERT_EQ(result.status, 0) << result.output;
    std::vector<std::string> orders;
    std::string nextCharge;
    std::istringstream stream(result.output);
    for (std::string line; std::getline(stream, line);) {
        // The text is cut after the frame number, so the comparison below does not depend on the
        // frame in which the order falls.
        if (line.find(" order ") != std::string::npos)
            orders.push_back(line.substr(line.find(" order ") + 1));
        else if (!orders.empty() && nextCharge.empty() && line.find(" charge 1:0 -> ") != std::string::npos)
            nextCharge = line.substr(line.find(" charge ") + 1);
    }
    // The whole list is compared, so a second order from the same drag would fail too.
    EXPECT_EQ(orders, (std::vector<std::string>{"order 1:0 -> 2:4"}));
    EXPECT_EQ(nextCharge, "charge 1:0 -> 2:4");
    EXPECT_FALSE(battleRunLines(result.output, "frame ").empty());

    // A script needs the player's battle; a style takes no --play.
    EXPECT_NE(battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=5", "--scene",
                             "--script=" + script})
                  .status,
              0);
    EXPECT_NE(battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=5", "--scene",
                             "--style=1", "--play=auto"})
                  .status,
              0);
}

// The first tutorial holds the battle until the drag from the followed beast
// (1:0, the first not at the top front) and then steers every attack's factor.
TEST(BattleRunTest, TheFirstTutorialHoldsUntilTheOrderAndSteersTheFactors) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    vex::test::TempDir folder;
    const std::string script = (folder.path() / "s.txt").string();
    // The drag runs from the point of 1:0 to (921.6, 338.08), which is first column, second row of
    // side 2: position 1.
    std::ofstream(script) << "4551 down 102.4 100\n4601 move 921.6 338.08\n4651 up 921.6 338.08\n";
    const BattleRunResult result =
        battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--scene",
                       "--tutorial=1", "--trace-view", "--script=" + script, "--frames=207"});
    ASSERT_EQ(result.status, 0) << result.output;
    // 0 stands for no order seen so far; frames are numbered from 1.
    int64_t orderFrame = 0;
    int64_t lastHold = 0;
    std::vector<std::string> factors;
    std::vector<std::string> veil;
    std::vector<std::string> travels;
    std::istringstream stream(result.output);
    for (std::string line; std::getline(stream, line);) {
        // Drops the frame number. In a line without a space find gives npos, and npos + 1 wraps
        // round to 0, so the whole line is kept.
        const std::string rest = line.substr(line.find(' ') + 1);
        const int64_t frame = std::atoll(line.c_str());
        if (rest.rfind("finger 3 ", 0) == 0)
            travels.push_back(rest.substr(9));
        if (rest.rfind("order ", 0) == 0 && orderFrame == 0)
            orderFrame = frame;
        else if (rest == "hold")
            lastHold = frame;
        else if (rest.rfind("damageMod ", 0) == 0)
            factors.push_back(rest.substr(10, 1) + " " + rest.substr(rest.rfind(' ') + 1));
        else if (rest.rfind("veil 1 ", 0) == 0)
            veil.push_back(rest.substr(7));
    }
    ASSERT_GT(orderFrame, 0) << result.output;
    // The last hold falls on the frame just before the order, so the battle is let go by the order
    // and not earlier or later.
    EXPECT_EQ(lastHold, orderFrame - 1) << "held on every frame up to the order";
    ASSERT_FALSE(factors.empty());
    // While the tutorial steers, attacks of side 1 count fivefold and those of side 2 half.
    for (const std::string& factor : factors)
        EXPECT_TRUE(factor == "1 5" || factor == "2 0.5") << factor;
    // The followed beast's hole reaches past the left edge: no quad there.
    EXPECT_EQ(veil,
              (std::vector<std::string>{"hole -8 10 220 220", "quad 212 0 300 768", "quad -8 0 220 10",
                                        "quad -8 230 220 538", "hole 812 248 220 220", "quad 512 0 300 768",
                                        "quad 812 0 220 248", "quad 812 468 220 300", "in", "out"}));
    // The finger ends its travel on the beast the second hole uncovers, not on the first enemy.
    ASSERT_FALSE(travels.empty()) << result.output;
    for (const std::string& travel : travels)
        EXPECT_EQ(travel, "921.60 338.08");
    EXPECT_NE(battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--scene",
                             "--tutorial=4"})
                  .status,
              0);
}

// The first veil darkens the screen to 30 % where it has no hole. The cover
// lifts once the countdown's art has arrived, then the countdown plays (45
// frames at speed 1) away from (20, 20); the battle starts at speed 3 and the
// veil fades in (0.5 s) from the next frame. Frame 30, inside the countdown,
// is compared with frame 240 (still held: the order comes at 10 s); frame 77
// falls inside the veil's fade.
TEST(BattleRunTest, TheFirstTutorialsVeilDarkensTheScreenToThirtyPercent) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    vex::test::TempDir folder;
    const std::string script = (folder.path() / "s.txt").string();
    std::ofstream(script) << "10000 down 102.4 100\n10050 move 921.6 338.08\n10100 up 921.6 338.08\n";
    // The path of a frame's picture, used both to ask for it and to read it back, so the two
    // cannot drift apart.
    const auto shot = [&](int frame) {
        return (folder.path() / ("f" + std::to_string(frame) + ".png")).string();
    };
    const BattleRunResult result =
        battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--scene",
                       "--tutorial=1", "--trace-view", "--script=" + script, "--frames=250",
                       "--screenshot=" + shot(30) + "@30," + shot(77) + "@77," + shot(240) + "@240"});
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<std::string> countdown = battleRunLines(result.output, "frame ");
    // The lines are used by index up to 63 below, which needs at least 64 of them.
    ASSERT_GT(countdown.size(), 64u);
    // Frames count from 1 and the list from 0, hence frame - 1. 19 to 63 inclusive are the 45
    // frames of the countdown.
    for (size_t frame = 19; frame <= 63; ++frame)
        EXPECT_NE(countdown[frame - 1].find(" time 0 speed 1 overlay 0 state countdown"), std::string::npos)
            << countdown[frame - 1];
    EXPECT_EQ(countdown[63], "frame 64 time 0 speed 3 overlay 0 state running");
    // The newlines on both sides make this a match of the whole line; without the first, "165 veil
    // 1 in" would match as well.
    EXPECT_NE(result.output.find("\n65 veil 1 in\n"), std::string::npos)
        << "the veil starts after the countdown";
    // The run ends after 250 frames, about 8.3 s at 30 per second, before the script's first touch
    // at 10 s. The veil is therefore still up in frame 240.
    EXPECT_EQ(result.output.find(" order "), std::string::npos) << "held until 10 s";
    // Adds the three channels of one pixel, giving 0 to 765. A lambda that returns a value cannot
    // use ASSERT, which returns nothing, so an unreadable picture is noted with EXPECT and counted
    // as 0.
    const auto brightness = [&](int frame) {
        const auto picture = rt::ImageDecoder::decodeFile(shot(frame));
        EXPECT_TRUE(picture) << picture.error;
        if (!picture)
            return 0.0;
        const uint32_t pixel = picture.bitmap->getPixel(20, 20);
        return static_cast<double>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF));
    };
    const double before = brightness(30);
    const double fading = brightness(77);
    const double veiled = brightness(240);
    // Guards the division below, and asks for a background bright enough that rounding in the
    // channels hardly moves the ratio.
    ASSERT_GT(before, 60) << "the background shows at (20, 20)";
    EXPECT_NEAR(veiled / before, 0.3, 0.04);
    // Frame 77 is 12 frames after the veil starts at 65, and the fade takes 15, so the pixel must
    // lie strictly between the open and the fully veiled brightness.
    EXPECT_LT(fading, before);
    EXPECT_GT(fading, veiled);
}

// The second tutorial in the automatic style: the element veil's quads follow
// from its three printed holes, and once only chests are left the battle is
// held for 121 consecutive frames (no touch) while its time stands still.
// A quarter-size stage: the same battle and holds at a third less drawing
// (the hold ends at frame 606).
TEST(BattleRunTest, TheSecondTutorialUncoversTheChartAndHoldsForTheFrenzy) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    const BattleRunResult result =
        battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--scene",
                       "--stage=512x384", "--tutorial=2", "--style=1", "--chests=1000:31", "--trace-view",
                       "--frames=620"});
    ASSERT_EQ(result.status, 0) << result.output;
    // Moves through three states: empty until the chart's centre is printed, "?" while waiting for
    // the next veil, then that veil's prefix such as "veil 2 ", by which its later lines are
    // known.
    std::string elementVeil;
    std::vector<std::array<double, 4>> holes;
    std::vector<std::array<double, 4>> quads;
    std::map<int64_t, int64_t> timeOfFrame;
    std::vector<std::pair<int64_t, int64_t>> holds;
    std::istringstream stream(result.output);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind("frame ", 0) == 0) {
            long long frame = 0;
            long long time = 0;
            // Read into long long because that is what %lld needs; int64_t is a different type on
            // some platforms.
            std::sscanf(line.c_str(), "frame %lld time %lld", &frame, &time);
            timeOfFrame[frame] = time;
            continue;
        }
        const int64_t frame = std::atoll(line.c_str());
        const std::string rest = line.substr(line.find(' ') + 1);
        // The veil whose lines follow the chart's centre is the element veil.
        if (rest.rfind("element ", 0) == 0)
            elementVeil = "?";
        else if (elementVeil == "?" && rest.rfind("veil ", 0) == 0)
            elementVeil = rest.substr(0, rest.find(' ', 5) + 1);
        // A size above 1 leaves out both the empty state and "?". The line that has just named the
        // veil is tested here as well, so a hole or quad on it is not lost.
        if (elementVeil.size() > 1 && rest.rfind(elementVeil, 0) == 0) {
            std::istringstream words(rest.substr(elementVeil.size()));
            std::string kind;
            std::array<double, 4> box{};
            // Lines of the veil without four numbers, such as its fading in and out, fail to parse
            // and are skipped.
            if (words >> kind >> box[0] >> box[1] >> box[2] >> box[3])
                (kind == "hole" ? holes : quads).push_back(box);
        }
        if (rest.rfind("frenzy-hold ", 0) == 0)
            holds.emplace_back(frame, std::atoll(rest.c_str() + 12));
    }
    ASSERT_EQ(holes.size(), 3u) << result.output;
    // G, P, E from the printed corners; the table with sizes truncated and empty quads left out.
    const double w = 512;
    const double h = 384;
    const double m = w / 2;
    // The first hole has a size of its own. The second and third share one, taken from the second,
    // so only the corner of the third is read.
    const auto [gx, gy, uw, uh] = holes[0];
    const auto [px, py, tw, th] = holes[1];
    const double ex = holes[2][0];
    const double ey = holes[2][1];
    const double gr = gx + uw;
    const double gb = gy + uh;
    const double pr = px + tw;
    const double pb = py + th;
    const double er = ex + tw;
    const double eb = ey + th;
    // Entries are x, y, width and height, in the order in which the view prints its quads. The
    // left half is built round P up to the middle m, the right half round E from m on, and G lies
    // between them.
    std::vector<std::array<double, 4>> table{{0, 0, px, h}, {px, pb, tw, h - pb}, {pr, gb, m - pr, h - gb}};
    // If P and G share no columns, or G reaches below the top of P, the space above P is one full
    // quad. Otherwise the shared columns are taken off it and get their own strip between G's
    // bottom and P's top. With pr = 180 and gx = 160, the quad over P loses 20 and the strip is 20
    // wide. The branch for E further down mirrors this.
    if (gb > py || pr <= gx) {
        table.push_back({px, 0, tw, py});
        table.push_back({pr, 0, gx - pr, gb});
    } else {
        table.push_back({px, 0, tw - (pr - gx), py});
        table.push_back({gx, gb, pr - gx, py - gb});
    }
    table.push_back({er, 0, w - er, h});
    table.push_back({ex, eb, tw, h - eb});
    table.push_back({m, gb, ex - m, h - gb});
    if (gb > ey || gr <= ex) {
        table.push_back({ex, 0, tw, ey});
        table.push_back({gr, 0, ex - gr, gb});
    } else {
        table.push_back({gr, 0, tw - (gr - ex), ey});
        table.push_back({ex, gb, gr - ex, ey - gb});
    }
    std::vector<std::array<double, 4>> expected;
    for (const auto& quad : table) {
        // The table may hold widths or heights that are zero, negative or below one pixel, for
        // example gx - pr when the columns overlap. These are the quads the view leaves out, so
        // they must not be expected.
        if (std::trunc(quad[2]) > 0 && std::trunc(quad[3]) > 0)
            expected.push_back(quad);
    }
    ASSERT_EQ(quads.size(), expected.size()) << result.output;
    for (size_t index = 0; index < quads.size(); ++index) {
        // One pixel of tolerance, as the printed sizes are whole numbers and the table is
        // calculated with fractions.
        for (size_t part = 0; part < 4; ++part)
            EXPECT_NEAR(quads[index][part], expected[index][part], 1) << index << " " << part;
    }

    ASSERT_EQ(holds.size(), 121u) << result.output;
    // The counter printed with each hold must run from 1 to 121 without a gap, on frames that
    // follow each other, while the battle time stays at that of the frame before the first hold.
    for (size_t index = 0; index < holds.size(); ++index) {
        EXPECT_EQ(holds[index].second, static_cast<int64_t>(index) + 1);
        EXPECT_EQ(holds[index].first, holds.front().first + static_cast<int64_t>(index))
            << "consecutive frames";
        EXPECT_EQ(timeOfFrame[holds[index].first], timeOfFrame[holds.front().first - 1])
            << "the time stands still";
    }
    // The frame after the last hold has to be part of the run: a frame that was not printed would
    // read as time 0 and fail here.
    EXPECT_GT(timeOfFrame[holds.back().first + 1], timeOfFrame[holds.back().first]) << "and goes on after";
}

// The third tutorial: a tap picks the first target, a double tap at half
// charge switches it, then the closing text shows from 61 to 180 ticks later.
TEST(BattleRunTest, TheThirdTutorialIsPlayedByTaps) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    vex::test::TempDir folder;
    const std::string script = (folder.path() / "taps.txt").string();
    // The first tap is on 2:5, at about (717, 576). The other two are on 2:4, 200 ms apart, which
    // makes them a double tap.
    std::ofstream(script) << "2551 down 717 576\n2601 up 717 576\n5051 down 717 338\n5101 up 717 338\n"
                             "5251 down 717 338\n5301 up 717 338\n";
    const BattleRunResult result =
        battleRunOnce({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--scene",
                       "--tutorial=3", "--trace-view", "--script=" + script, "--frames=367"});
    ASSERT_EQ(result.status, 0) << result.output;
    std::map<std::string, int64_t> firstFrame;
    std::map<int64_t, int64_t> timeOfFrame;
    std::istringstream stream(result.output);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind("frame ", 0) == 0) {
            long long frame = 0;
            long long time = 0;
            std::sscanf(line.c_str(), "frame %lld time %lld", &frame, &time);
            timeOfFrame[frame] = time;
            continue;
        }
        const std::string rest = line.substr(line.find(' ') + 1);
        for (const char* key : {"phase 1", "phase 2", "phase 3", "tap 1 ", "tap 2 ",
                                "text \"tutorial_click_1\"", "text \"tutorial_click_3\"",
                                "text \"tutorial_click_2\"", "order 1:0 -> 2:5", "order 1:0 -> 2:4"}) {
            // Keeps the first frame for each key only, as a text or a tap prompt can be printed
            // more than once.
            if (rest.rfind(key, 0) == 0 && !firstFrame.count(key))
                firstFrame[key] = std::atoll(line.c_str());
        }
    }
    // Missing keys are reported here with the whole output. The two orders are not in this list:
    // if one is missing, its frame reads as 0 and the comparison with its phase fails.
    for (const char* key : {"phase 1", "phase 2", "phase 3", "tap 1 ", "tap 2 ", "text \"tutorial_click_1\"",
                            "text \"tutorial_click_3\"", "text \"tutorial_click_2\""})
        ASSERT_TRUE(firstFrame.count(key)) << key << "\n" << result.output;
    EXPECT_EQ(firstFrame["phase 1"], firstFrame["order 1:0 -> 2:5"]) << "the tap on the last enemy";
    EXPECT_EQ(firstFrame["phase 2"], firstFrame["order 1:0 -> 2:4"]) << "the double tap on the last but one";
    EXPECT_GT(firstFrame["tap 2 "], firstFrame["phase 1"]) << "double taps from phase 1 on";
    EXPECT_LT(firstFrame["text \"tutorial_click_3\""], firstFrame["phase 2"]);
    const int64_t switched = timeOfFrame[firstFrame["phase 2"]];
    // Measured with the time of the frame before the text or phase appears, which is the time that
    // frame started from. 61 is the first tick with the closing text, and 181 the first one past
    // its end.
    EXPECT_EQ(timeOfFrame[firstFrame["text \"tutorial_click_2\""] - 1] - switched, 61);
    EXPECT_EQ(timeOfFrame[firstFrame["phase 3"] - 1] - switched, 181);
}

// Item slots and item hits on a plain and on a doubled stage: one formula,
// centre x = W/2 + (i - (n - 1)/2) * 100 * s, y = H - 70, boxes 100 * s wide.
TEST(BattleRunTest, TheScenePrintsItemSlotsAndTheItemsUnderPoints) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    // The hits are passed on as one option, with semicolons between points. The centres are 262,
    // 362, 462 and so on at scale 1, so x = 455 lies in slot 2; the same x misses at y = 650, 48
    // above the centre line. At scale 2 slot 3 spans 1024 to 1224 and holds 1090, while 100 lies
    // left of the first slot.
    struct Stage {
        int width;
        int height;
        double scale;
        std::string hits;
        std::vector<std::string> expected;
    };
    for (const Stage& stage :
         {Stage{1024, 768, 1, "455,700;455,650", {"itemhit 455 700 -> 2", "itemhit 455 650 -> none"}},
          Stage{
              2048, 1536, 2, "1090,1500;100,1500", {"itemhit 1090 1500 -> 3", "itemhit 100 1500 -> none"}}}) {
        const BattleRunResult result = battleRunOnce(
            {lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--scene", "--style=1",
             "--items=" + lineups + "/six-items.json", "--frames=1", "--print-layout",
             "--stage=" + std::to_string(stage.width) + "x" + std::to_string(stage.height),
             "--hit=" + stage.hits});
        ASSERT_EQ(result.status, 0) << stage.width;
        const std::vector<std::string> items = battleRunLines(result.output, "item ");
        ASSERT_EQ(items.size(), 6u) << result.output;
        for (size_t index = 0; index < items.size(); ++index) {
            auto fields = battleRunFields(items[index]);
            // The index and both coordinates follow the word "item" directly, so the three come
            // back in one list.
            ASSERT_EQ(fields["item"].size(), 3u) << items[index];
            EXPECT_EQ(fields["item"][0], static_cast<double>(index));
            // 2.5 is (n - 1) / 2 for six items. The subtraction is done in double, so index 0
            // gives -2.5 and does not wrap as an unsigned number would.
            EXPECT_NEAR(fields["item"][1], stage.width * 0.5 + (index - 2.5) * 100 * stage.scale, 1e-9)
                << items[index];
            // The distance of 70 from the lower edge stays the same on both stages; only the
            // spacing follows the scale.
            EXPECT_NEAR(fields["item"][2], stage.height - 70, 1e-9) << items[index];
        }
        EXPECT_EQ(battleRunLines(result.output, "itemhit "), stage.expected) << stage.width;
    }
}

// The shapes line-up: a drag of the cross beast marks the four cells around
// its target, a drag of the row beast the two beside it.
TEST(BattleRunTest, DraggingShapedBeastsMarksTheCellsTheirAttacksHit) {
    battleRunSceneEnvironment();
    const std::string lineups = battleRunLineups();
    vex::test::TempDir folder;
    const std::string script = (folder.path() / "s.txt").string();
    // Two drags to the same target, 2:4: the first starts at the cell point of 1:0, the second at
    // that of 1:1, so the marks differ only through the shape of the beast dragged.
    std::ofstream(script) << "3051 down 102.4 100\n3101 move 716.8 338.08\n3151 up 716.8 338.08\n"
                             "3251 down 102.4 338.08\n3301 move 716.8 338.08\n3351 up 716.8 338.08\n";
    const BattleRunResult result =
        battleRunOnce({lineups + "/shapes-player.json", lineups + "/six-enemy.json", "--seed=5", "--scene",
                       "--style=0", "--trace-view", "--script=" + script, "--frames=107"});
    ASSERT_EQ(result.status, 0) << result.output;
    // By frame number (in order, whatever the digits).
    std::map<int64_t, std::vector<std::string>> marksByFrame;
    // The frame number is the key as a number, because as text "100" would sort before "99" and
    // the two drags could change places.
    std::istringstream stream(result.output);
    for (std::string line; std::getline(stream, line);) {
        const size_t at = line.find(" mark extra ");
        if (at != std::string::npos)
            marksByFrame[std::atoll(line.c_str())].push_back(line.substr(at + 12));
    }
    // Two frames in all: the marks are printed once for each drag, not on each frame while it
    // lasts.
    ASSERT_EQ(marksByFrame.size(), 2u) << result.output;
    // 2:4 at (716.8, 338.08 above its graphic); columns 204.8 apart, rows 238.08.
    EXPECT_EQ(marksByFrame.begin()->second,
              (std::vector<std::string>{"0 921.6 338.08", "1 512 338.08", "2 716.8 100", "3 716.8 576.16"}));
    EXPECT_EQ(std::next(marksByFrame.begin())->second,
              (std::vector<std::string>{"0 921.6 338.08", "1 512 338.08"}));
}

// --data names content as --help says: the source folder, a built content
// folder (the data file under assets/xml) or the data file itself fight the
// fixture duel alike; a folder that holds neither is refused, naming it.
TEST(BattleRunTest, TheDataFlagTakesASourceOrABuiltContentFolder) {
    const vex::test::TempDir folder;
    folder.write("p.json", R"([null,null,null,null,{"tagId":901,"level":25}])");
    folder.write("e.json", R"([null,null,null,null,{"tagId":904,"level":25}])");
    const std::string source = (vex::test::testDataFolder() / "battle").string();
    const std::string built = folder.file("built").string();
    // Takes both the output and the errors of the content tool, which are shown only if building
    // fails.
    std::ostringstream ignored;
    // The classes are registered before the tool runs, as it has content of these classes to
    // build.
    contentc::registerContentClasses();
    ASSERT_EQ(contentc::ContentTool::run({"data", source, "-o", built}, ignored, ignored), 0) << ignored.str();
    const std::string dataFile = (std::filesystem::path(built) / "assets" / "xml" / "globaldataios.sno").string();
    for (const std::string& data : {source, built, dataFile}) {
        // Adds the path in use to each failure in this round, the ASSERT included.
        SCOPED_TRACE(data);
        const BattleRunResult run = battleRunOnce({folder.file("p.json").string(), folder.file("e.json").string(),
                                                   "--seed=1", "--play=first", "--data=" + data});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(battleRunLines(run.output, "result "),
                  (std::vector<std::string>{"result outcome=win end=56 victoryMs=1864 lunar=0"}));
    }
    std::ostringstream output;
    std::ostringstream errors;
    // The folder passed here has the built content one level down, in "built", but is not itself a
    // source or a built folder. The tool must not search below it; it ends with status 1 and names
    // the path it was given.
    EXPECT_EQ(battlerun::BattleRun::run({folder.file("p.json").string(), folder.file("e.json").string(), "--seed=1",
                                         "--data=" + folder.path().string()},
                                        output, errors),
              1);
    EXPECT_NE(errors.str().find(folder.path().string() + ": no content folder"), std::string::npos) << errors.str();
}
