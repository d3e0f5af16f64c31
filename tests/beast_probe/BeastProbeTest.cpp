// beast_probe on the bundled content: plain objects rebuilt and written
// back, their checksums, the species list and crystal values, against values
// worked out by hand from the plain object's rules.

#include "beast_probe/BeastProbe.h"

#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace {

struct BeastProbeRun {
    int status = 0;
    std::string output;
    std::string errors;
};

BeastProbeRun beastProbeRun(const std::vector<std::string>& arguments) {
    std::ostringstream output;
    std::ostringstream errors;
    BeastProbeRun run;
    run.status = beastprobe::BeastProbe::run(arguments, output, errors);
    run.output = output.str();
    run.errors = errors.str();
    return run;
}

} // namespace

TEST(BeastProbeTest, ObjectsAndChecksumsMatchTheirPinnedValues) {
    struct Case {
        const char* name;
        const char* object;
        std::vector<std::string> seeds;
        const char* expected;
    };
    const Case cases[] = {
        {"defaults filled in", R"({"tagId":21,"level":10,"skillOptions":["a"]})",
         {"--seed=0", "--seed=7", "--seed=-3"},
         "{\"tagId\":21,\"level\":10,\"crystalEnhancement\":0,\"echelon\":0,\"evolutionStage\":0,\"skinIndex\":0,"
         "\"crystalStats\":[0,0,0,0],\"echelonStats\":[0,0,0,0],\"skillOptions\":[\"a\"]}\n"
         "checksum 0 1302\nchecksum 7 2198\nchecksum -3 918\n"},
        // Level 30 reads 25 and the enhancement the echelon's maximum; the
        // empty option of stage 1 zeroes the sum, stage 2 starts it again.
        {"every key", R"({"tagId":21,"level":30,"crystalEnhancement":50,"echelon":2,"evolutionStage":2,
            "skinIndex":0,"crystalStats":[5,6,0,0],"echelonStats":[3,4,0,9],"skillOptions":["b","","a"]})",
         {"--seed=0", "--seed=100"},
         "{\"tagId\":21,\"level\":25,\"crystalEnhancement\":30,\"echelon\":2,\"evolutionStage\":2,\"skinIndex\":0,"
         "\"crystalStats\":[5,6,0,0],\"echelonStats\":[3,4,0,9],\"skillOptions\":[\"b\",\"\",\"a\"]}\n"
         "checksum 0 1455\nchecksum 100 11155\n"},
        // The stage past the species' last is clamped; the sum wraps at 32 bits.
        {"clamped and wrapped", R"({"tagId":700,"level":0,"evolutionStage":5,"skinIndex":1,
            "crystalStats":[100000,200000],"skillOptions":["a","b","b"]})",
         {"--seed=1000000", "--seed=-5"},
         "{\"tagId\":700,\"level\":1,\"crystalEnhancement\":0,\"echelon\":0,\"evolutionStage\":2,\"skinIndex\":1,"
         "\"crystalStats\":[100000,200000,0,0],\"echelonStats\":[0,0,0,0],\"skillOptions\":[\"a\",\"b\",\"b\"]}\n"
         "checksum 1000000 350194093\nchecksum -5 399833\n"},
        // Lists of another type count as absent, a short one reads 0, a skin
        // past the species' skins reads 0; the one empty option zeroes every sum.
        {"refused forms", R"({"tagId":203,"crystalStats":"5,5","skillOptions":{"a":1},"skinIndex":9,
            "echelonStats":[1]})",
         {"--seed=0", "--seed=9"},
         "{\"tagId\":203,\"level\":1,\"crystalEnhancement\":0,\"echelon\":0,\"evolutionStage\":0,\"skinIndex\":0,"
         "\"crystalStats\":[0,0,0,0],\"echelonStats\":[1,0,0,0],\"skillOptions\":[\"\"]}\n"
         "checksum 0 0\nchecksum 9 0\n"},
        // The talisman travels but stays out of the checksum; its power slot
        // reads at full strength, its empty elemental slot carries no crystal keys.
        {"talisman", R"({"tagId":201,"level":15,"evolutionStage":1,"skillOptions":["b","a"],
            "tal":{"id":4,"slots":[{"type":1,"attack":7},null,{"type":2,"lock":3,"mod":2,"pow":50}]}})",
         {"--seed=0", "--seed=1"},
         "{\"tagId\":201,\"level\":15,\"crystalEnhancement\":0,\"echelon\":0,\"evolutionStage\":1,\"skinIndex\":0,"
         "\"crystalStats\":[0,0,0,0],\"echelonStats\":[0,0,0,0],\"skillOptions\":[\"b\",\"a\"],"
         "\"tal\":{\"id\":4,\"slots\":[{\"type\":1,\"attack\":7,\"defense\":0},null,"
         "{\"type\":2,\"lock\":3,\"mod\":2,\"pow\":50}]}}\n"
         "checksum 0 2867\nchecksum 1 3279\n"},
        {"unknown species", R"({"tagId":999,"level":5})", {"--seed=0"}, "null\n"},
        {"no species", R"({"level":5})", {}, "null\n"},
    };
    for (const Case& test : cases) {
        std::vector<std::string> arguments = {"object", test.object};
        arguments.insert(arguments.end(), test.seeds.begin(), test.seeds.end());
        const BeastProbeRun run = beastProbeRun(arguments);
        EXPECT_EQ(run.status, 0) << test.name << run.errors;
        EXPECT_EQ(run.output, test.expected) << test.name;
    }
}

TEST(BeastProbeTest, SpeciesCrystalValuesAndUsage) {
    const BeastProbeRun species = beastProbeRun({"species"});
    ASSERT_EQ(species.status, 0) << species.errors;
    EXPECT_EQ(species.output.rfind("species 21 stages 3 skins 1\n", 0), 0u) << species.output;
    EXPECT_NE(species.output.find("species 700 stages 3 skins 2\n"), std::string::npos);
    EXPECT_NE(species.output.find("species 203 stages 1 skins 1\n"), std::string::npos);

    struct Value {
        const char* stat;
        const char* level;
        const char* order;
        const char* expected;
    };
    for (const Value& test : {Value{"100", "25", "0", "7\n"}, Value{"200", "25", "5", "26\n"},
                              Value{"0", "1", "0", "1\n"}, Value{"150", "7", "3", "11\n"}}) {
        const BeastProbeRun run = beastProbeRun({"crystal-value", test.stat, test.level, test.order});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, test.expected) << test.stat << " " << test.level << " " << test.order;
    }

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{}, {"crystal-value", "1", "x", "2"}, {"object"}, {"object", "{}", "--seed=a"},
          {"species", "extra"}, {"fly"}, {"habitat"}, {"habitat", "--pets=-1"}, {"habitat", "--pets=two"},
          {"habitat", "--pets=1", "--screenshot="}, {"habitat", "--pets=1", "--pets=2"}}) {
        const BeastProbeRun run = beastProbeRun(bad);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors.rfind("usage: beast_probe", 0), 0u);
    }
    EXPECT_EQ(beastProbeRun({"object", "{not json"}).status, 1);
}

namespace {

struct BeastProbeHabitatRun {
    int status = 0;
    std::string output;
    std::string errors;
    std::shared_ptr<rt::BitmapData> frame;
};

std::string beastProbeFileText(const std::filesystem::path& path) {
    std::ifstream input(path);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

// The probe in a process of its own (it opens a GPU window), its frame read back.
BeastProbeHabitatRun beastProbeHabitat(const std::string& pets) {
    vex::test::TempDir folder;
    const std::filesystem::path png = folder.file("habitat.png");
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 "
                                "MESA_SHADER_CACHE_DISABLE=true '" BEAST_PROBE_EXECUTABLE "' habitat --pets=" +
                                pets + " '--screenshot=" + png.string() + "' >'" + folder.file("out").string() +
                                "' 2>'" + folder.file("err").string() + "'";
    BeastProbeHabitatRun run;
    run.status = std::system(command.c_str());
    run.output = beastProbeFileText(folder.file("out"));
    run.errors = beastProbeFileText(folder.file("err"));
    if (const rt::ImageDecoder::Result decoded = rt::ImageDecoder::decodeFile(png))
        run.frame = decoded.bitmap;
    return run;
}

// The pixels of the "name X,Y" lines, in order.
std::vector<std::pair<int, int>> beastProbePixels(const std::string& output, const std::string& name) {
    std::vector<std::pair<int, int>> pixels;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        int x = -1, y = -1;
        if (line.rfind(name + " ", 0) == 0 && std::sscanf(line.c_str() + name.size() + 1, "%d,%d", &x, &y) == 2)
            pixels.emplace_back(x, y);
    }
    return pixels;
}

bool beastProbeWithoutGpu(const BeastProbeHabitatRun& run) {
    return run.status != 0 && (run.errors.find("no window") != std::string::npos ||
                               run.errors.find("no GPU context") != std::string::npos);
}

} // namespace

// Three pets of the main player stand on their habitat after the drop-in:
// where each figure is drawn the stage shows something else than its clear
// colour; an empty habitat shows no figure.
TEST(BeastProbeTest, HabitatFiguresCoverTheStage) {
    const BeastProbeHabitatRun three = beastProbeHabitat("3");
    if (beastProbeWithoutGpu(three))
        GTEST_SKIP() << "no GPU window here: " << three.errors;
    ASSERT_EQ(three.status, 0) << three.errors;
    ASSERT_TRUE(three.frame) << three.errors;
    const auto clear = beastProbePixels(three.output, "clear");
    ASSERT_EQ(clear.size(), 1u) << three.output;
    const uint32_t clearColour = three.frame->getPixel32(clear[0].first, clear[0].second) & 0xFFFFFF;
    const auto figures = beastProbePixels(three.output, "figure");
    ASSERT_EQ(figures.size(), 3u) << three.output;
    for (const auto& [x, y] : figures)
        EXPECT_NE(three.frame->getPixel32(x, y) & 0xFFFFFF, clearColour) << x << "," << y << "\n" << three.output;

    const BeastProbeHabitatRun none = beastProbeHabitat("0");
    ASSERT_EQ(none.status, 0) << none.errors;
    EXPECT_TRUE(beastProbePixels(none.output, "figure").empty()) << none.output;
    EXPECT_EQ(beastProbePixels(none.output, "clear").size(), 1u) << none.output;
}
