// beast_probe on the bundled content: plain objects rebuilt and written
// back, their checksums, the species list and crystal values, against values
// worked out by hand from the plain object's rules.

#include "beast_probe/BeastProbe.h"

#include <gtest/gtest.h>

#include <sstream>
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
          {"species", "extra"}, {"fly"}}) {
        const BeastProbeRun run = beastProbeRun(bad);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors.rfind("usage: beast_probe", 0), 0u);
    }
    EXPECT_EQ(beastProbeRun({"object", "{not json"}).status, 1);
}
