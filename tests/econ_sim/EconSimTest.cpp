// econ_sim's commands against outputs worked out by hand.

#include "econ_sim/EconSim.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct EconSimCase {
    std::vector<std::string> arguments;
    std::string output;
};

std::string econSimRun(const std::vector<std::string>& arguments, int expectedStatus = 0) {
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(econsim::EconSim::run(arguments, output, errors), expectedStatus) << errors.str();
    return output.str();
}

TEST(EconSim, PinnedOutputs) {
    const std::vector<EconSimCase> cases = {
        {{"breed-table", "--weights", "30,50,20", "--caps", "10,100,100"}, "10 70 20\n"},
        {{"breed-table", "--weights", "30,50,20", "--caps", "10,10,10"},
         "10 10 10\nBreedingManager left with overflow of 70 when capping breeding by player level 1\n"
         "BreedingManager total weights amounted to 30\n"},
        {{"queue", "--durations", "100,50,70"}, "0 0 100\n1 100 50\n2 150 70\n"},
        {{"queue", "--durations", "100,50,70", "--cancel", "0", "--at", "0"}, "1 0 50\n2 50 70\n"},
        {{"speedup-price", "120", "--base", "2", "--exponent", "1.5"}, "8\n"},
        {{"speedup-price", "0", "--base", "2", "--exponent", "1.5"}, "1\n"},
        {{"xp", "100", "--factor", "0.5", "--exponent", "1"}, "50\n"},
        {{"farm-time", "--perk", "1.5"}, "2147483647\n"},
        {{"farm-time", "--perk", "0.5"}, "1073741823\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000"}, "150\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "120"}, "120\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000", "--perk", "0.2"}, "180\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000", "--perk", "0.5",
          "--overdrive", "3"},
         "337\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000", "--held", "990", "--max",
          "1000"},
         "10\n"},
        {{"harvest", "--per-hour", "1800,3600", "--elapsed", "100,100", "--cap", "1000", "--held", "1005", "--max",
          "1000"},
         "0\n"},
        {{"dust", "--rate", "360", "--elapsed", "95", "--cap", "100"}, "9\n"},
        {{"dust", "--rate", "360", "--elapsed", "5000", "--cap", "100"}, "100\n"},
        {{"threshold", "--level", "1"}, "5\n"},
        {{"threshold", "--level", "2"}, "15\n"},
        {{"threshold", "--level", "20"}, "120\n"},
    };
    for (const EconSimCase& c : cases)
        EXPECT_EQ(econSimRun(c.arguments), c.output) << c.arguments[0];
}

TEST(EconSim, BadCommandLinesAreRefused) {
    econSimRun({}, 2);
    econSimRun({"queue", "--durations", "1,x"}, 2);
    econSimRun({"breed-table", "--weights", "1,2", "--caps", "1"}, 2);
    econSimRun({"teleport"}, 2);
    econSimRun({"harvest", "--per-hour", "1800,3600", "--elapsed", "100", "--cap", "10"}, 2);
}

} // namespace
