// hud_probe's planet list on the bundled art and the stored player of the
// load fixture: --print-planets.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The status is returned for the caller to assert, with the error text as the failure message.
// Resetting the art library last keeps one test's art out of the next.
int planetsProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

std::string planetsProbeReply() {
    return (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
}

// Keeps every line, blank ones included, so that an index in the result stands for the order of
// printing; the first test compares such indexes.
std::vector<std::string> planetsProbeLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

bool planetsProbeHas(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

} // namespace

// Every campaign planet in the campaign's order with its stars and lock; the
// list flattens once, after the last expected art report, and only when
// every planet has art.
TEST(HudProbePlanets, ThePlanetListPrintsItsEntriesAndFlattensAfterTheLastReport) {
    std::string out;
    std::string err;
    // The ratings name battles 464 and 12 of planet 386. Its expected 5 stars agree with counting
    // the set bits: 7 has three and 3 has two. Planet 2 gets no rating and is expected at 0 and
    // locked.
    ASSERT_EQ(planetsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                               planetsProbeReply(), "--ratings", "386:464=7,12=3", "--symbol",
                               "PlanetMapScrollCollectionMC", "--frames", "30", "--print-planets"},
                              out, err),
              0)
        << err;
    const auto lines = planetsProbeLines(out);
    std::vector<std::string> planets;
    // -1 stands for "not seen". The report index is overwritten at each match and so ends on the
    // last one, while the flattenings are counted as well, since a position alone would not reveal
    // a second.
    int lastReportZero = -1;
    int flattened = -1;
    int flattenings = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].rfind("planet ", 0) == 0)
            planets.push_back(lines[index]);
        if (planetsProbeHas(lines[index], " reported 0"))
            lastReportZero = static_cast<int>(index);
        if (planetsProbeHas(lines[index], " flattened objects ")) {
            ++flattenings;
            flattened = static_cast<int>(index);
            EXPECT_TRUE(planetsProbeHas(lines[index], " flattened objects 1")) << lines[index];
        }
    }
    // Guards the two indexed lines below. The campaign may list more planets than these two, and
    // they are not checked one by one.
    ASSERT_GE(planets.size(), 2u) << out;
    EXPECT_EQ(planets[0].rfind("planet 386 progress \"5/12\" lock 0 rect ", 0), 0u) << out;
    EXPECT_EQ(planets[1].rfind("planet 2 progress \"0/6\" lock 1 rect ", 0), 0u) << out;
    // The art comes from this build's delivery folder: both planets have a file.
    int reports = 0;
    for (const auto& line : lines)
        reports += planetsProbeHas(line, " reported ") ? 1 : 0;
    EXPECT_EQ(reports, 2) << out;
    // A planet without art prints a lone dash for its rectangle. Testing the end of the line keeps
    // a rectangle with a negative x, such as "rect -12 ...", from counting as missing.
    const auto withoutArt = [](const std::string& line) { return line.ends_with(" rect -"); };
    for (size_t index = 0; index < 2; ++index)
        EXPECT_FALSE(withoutArt(planets[index])) << planets[index];
    const bool everyArt = std::none_of(planets.begin(), planets.end(), withoutArt);
    // Both outcomes are legal and depend on the list: if even one planet has no art, the
    // flattening must not happen at all; otherwise it happens once, further down the output than
    // the last report.
    if (everyArt) {
        EXPECT_EQ(flattenings, 1) << out;
        EXPECT_GT(flattened, lastReportZero) << out;
    } else {
        EXPECT_EQ(flattenings, 0) << out;
    }
}

// Out of fuel, a tap on the battle button opens the no-fuel dialog with its
// English texts (read after the probe's player brought them) and starts nothing.
TEST(HudProbePlanets, ABattleButtonWithoutFuelOpensTheNoFuelDialogAndStartsNothing) {
    vex::test::TempDir folder;
    const auto script = folder.path() / "script.txt";
    std::ofstream(script) << "2 tap BattleInfoMC\n";
    std::string out;
    std::string err;
    // The stored player is used with its fuel overridden to 0, and the button is bound to one
    // planet and one battle. Only battleInitiated is traced, so any event line in the output would
    // mean that the battle had started.
    ASSERT_EQ(planetsProbeRun({"--input", "--art", vex::test::artFixture("bundled").string(), "--player-data",
                               planetsProbeReply(), "--set", "fuel=0", "--symbol", "BattleInfoMC", "--bind",
                               "planet={\"$planet\": 386}", "--bind", "battleTag={\"$battle\": 464}",
                               "--print-dialogs", "--print-events", "battleInitiated", "--tree", "--script",
                               script.string()},
                              out, err),
              0)
        << err;
    const auto lines = planetsProbeLines(out);
    // Compares the whole line: on the tap's own frame the dialog is the only one on the layer.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "frame 2 layer InfoDialog* cover on held -"), lines.end()) << out;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return planetsProbeHas(line, "info$infoTitle = \"Out of Fuel\"");
    })) << out;
    // The text's key must appear nowhere; it would if the dialog were built without the English
    // texts.
    EXPECT_FALSE(planetsProbeHas(out, "infodialog_22_title")) << out;
    EXPECT_FALSE(planetsProbeHas(out, " event ")) << out;
}
