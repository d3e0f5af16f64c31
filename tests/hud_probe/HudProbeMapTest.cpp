// hud_probe --map campaign on the bundled content, in process, on SDL's
// offscreen driver: the printed panels, scripted taps, a flick and the picture.
#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One "panel" line of the output. The planet's position and the tap rectangle are in map
// coordinates; the scroll has to be added to a y to get its place on the stage.
struct MapProbePanel {
    int id = 0;
    double x = 0, y = 0;
    // False when the line has "-" in place of the rectangle; the four numbers below then stay 0.
    bool hasRect = false;
    double rx = 0, ry = 0, rw = 0, rh = 0;
    bool lock = false;
    bool art = false;
};

// One run's raw output with its panels in printed order and the two values of its "bounds" line.
struct MapProbeRun {
    std::string out;
    std::vector<MapProbePanel> panels;
    // The scroll ranges from -final, the far end, up to 0.
    double final = 0;
    double scroll = 0;
};

// Runs the campaign map with the extra arguments after the common ones and parses the panel and
// bounds lines. A bad status is recorded as a failure, but the output is still parsed and
// returned.
MapProbeRun mapProbeRun(const std::vector<std::string>& extra) {
    // The last argument 0 keeps a value already set in the environment. The variables have to be
    // in place before the run starts video: they turn off the software renderer's worker threads
    // and Mesa's shader cache, and pick the driver without a window.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<std::string> arguments = {"--map", "campaign", "--stage", "1024x768", "--print-map"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = hudprobe::run(arguments, out, err);
    art::ArtLibrary::reset();
    EXPECT_EQ(status, 0) << err.str();
    MapProbeRun run;
    run.out = out.str();
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "panel") {
            MapProbePanel panel;
            std::string rx;
            // The word is reused to swallow the label in front of each value. The rectangle's
            // first value is read as text because it may be "-", which would put the stream in a
            // failed state if read as a number.
            words >> panel.id >> word >> panel.x >> word >> panel.y >> word >> rx;
            if (rx != "-") {
                panel.hasRect = true;
                panel.rx = std::stod(rx);
                words >> panel.ry >> panel.rw >> panel.rh;
            }
            // The two flags are searched for by label, since the number of fields before them
            // depends on the rectangle. " lock " is 6 characters and " art " is 5, so those
            // offsets land on the flag itself.
            const auto lock = line.find(" lock ");
            const auto art = line.find(" art ");
            panel.lock = lock != std::string::npos && line[lock + 6] == '1';
            panel.art = art != std::string::npos && line[art + 5] == '1';
            run.panels.push_back(panel);
        } else if (word == "bounds") {
            words >> word >> run.final;
            const auto at = line.find(" scroll ");
            run.scroll = std::stod(line.substr(at + 8));
        }
    }
    return run;
}

// Writes the text and closes the file before returning its path. An existing file of that name is
// replaced, which lets the loop below reuse tap.txt for each panel. The folder has to outlive the
// run that reads the script.
std::string mapProbeScript(const vex::test::TempDir& folder, const std::string& name,
                           const std::string& text) {
    const auto path = folder.path() / name;
    std::ofstream(path) << text;
    return path.string();
}

// One run lists the panels. Each panel then gets a run that returns to it and takes a screenshot,
// and a second run from the same start that taps it.
TEST(HudProbeMap, PanelsByHeightTapsSelectTheOpenPlanetsAndLockedArtIsBlack) {
    vex::test::TempDir folder;
    const MapProbeRun layout = mapProbeRun({});
    ASSERT_GE(layout.panels.size(), 2u) << layout.out;
    for (size_t index = 1; index < layout.panels.size(); ++index)
        EXPECT_LT(layout.panels[index - 1].y, layout.panels[index].y) << layout.out;
    int locked = 0;
    int open = 0;
    for (const MapProbePanel& panel : layout.panels) {
        // Every panel completes, with art or without (then it is the information panel alone).
        ASSERT_TRUE(panel.hasRect) << layout.out;
        const std::string png = (folder.path() / ("p" + std::to_string(panel.id) + ".png")).string();
        const MapProbeRun shown = mapProbeRun({"--return", std::to_string(panel.id), "--screenshot", png});
        // At the middle of its tap rectangle, after the opening scroll to it, then back from the battle list.
        const double x = panel.rx + panel.rw * 0.5;
        // Uses the scroll of the run that returned to this panel, not the one from the layout run.
        // A rectangle at 900 with height 100 under scroll -600 is tapped at 350.
        const double y = panel.ry + panel.rh * 0.5 + shown.scroll;
        ASSERT_GT(y, 0) << shown.out;
        ASSERT_LT(y, 768) << shown.out;
        std::ostringstream steps;
        // Down and up fall on the same frame without a move between them, so both the tap and the
        // selection are looked for on frame 2.
        steps << "1 nobattle\n2 down " << x << ' ' << y << "\n2 up " << x << ' ' << y << "\n";
        const MapProbeRun tapped =
            mapProbeRun({"--return", std::to_string(panel.id), "--script",
                         mapProbeScript(folder, "tap.txt", steps.str()), "--frames", "3"});
        EXPECT_NE(tapped.out.find("2 tap " + std::to_string(panel.id) + "\n"), std::string::npos)
            << tapped.out;
        const bool selected =
            tapped.out.find("2 selected " + std::to_string(panel.id) + "\n") != std::string::npos;
        // A locked panel still reports the tap but must not report a selection, on this frame or,
        // by the next check, on any other.
        EXPECT_EQ(selected, !panel.lock) << tapped.out;
        EXPECT_EQ(tapped.out.find(" selected ") == std::string::npos, panel.lock) << tapped.out;
        if (!panel.art)
            continue;
        // The art's middle: the planet's x, half the art (the rectangle's height) below its top.
        const auto decoded = rt::ImageDecoder::decodeFile(png);
        ASSERT_TRUE(decoded) << decoded.error;
        const uint32_t pixel =
            decoded.bitmap->getPixel(static_cast<int>(std::lround(panel.x)),
                                     static_cast<int>(std::lround(panel.y + panel.rh * 0.5 + shown.scroll)));
        // Dark means below 24 in each of the three colour bytes. The shifts bind tighter than the
        // &, so each byte is isolated before it is compared.
        const bool dark = (pixel >> 16 & 0xFF) < 24 && (pixel >> 8 & 0xFF) < 24 && (pixel & 0xFF) < 24;
        EXPECT_EQ(dark, panel.lock) << panel.id << " " << std::hex << pixel;
        (panel.lock ? locked : open) += 1;
    }
    // Only panels with art are counted, so both outcomes of the pixel check have occurred at least
    // once.
    EXPECT_GE(locked, 1);
    EXPECT_GE(open, 1);
}

// Drags from y 600 to 200 and lets go on frame 6, then follows the printed scroll lines until the
// map comes to rest.
TEST(HudProbeMap, ADragUpwardsFlicksAtFrictionWithinTheBounds) {
    vex::test::TempDir folder;
    // A new player's party cannot battle: the party dialog opens over the
    // map, which takes touches again once it is closed.
    const std::string script =
        mapProbeScript(folder, "drag.txt",
                       "1 close-active\n1 down 500 600\n2 move 500 500\n3 move 500 400\n4 move 500 300\n"
                       "5 move 500 210\n6 move 500 200\n6 up 500 200\n");
    const MapProbeRun run = mapProbeRun({"--boss", "--script", script, "--frames", "120"});
    std::istringstream lines(run.out);
    std::string line;
    std::vector<double> deltas;
    std::vector<int> flicks;
    double lowest = 0;
    // Starts far below any scroll so that the first line replaces it. Starting at 0, the top of
    // the range, would hide how high the scroll really went.
    double highest = -1e9;
    while (std::getline(lines, line)) {
        int frame = 0;
        std::string word;
        std::istringstream words(line);
        // Panel and bounds lines do not start with a number and fail the first read; numbered
        // lines about something else fail the comparison.
        if (!(words >> frame >> word) || word != "scroll")
            continue;
        double scroll = 0, delta = 0, bg = 0;
        int flick = 0;
        words >> scroll >> word >> delta >> word >> bg >> word >> flick;
        lowest = std::min(lowest, scroll);
        highest = std::max(highest, scroll);
        // Frame 7 is the first after the release, so the finger's own movement stays out of the
        // friction check.
        if (frame >= 7) {
            deltas.push_back(delta);
            flicks.push_back(flick);
        }
    }
    ASSERT_GT(deltas.size(), 10u) << run.out;
    // Each step must be 0.96 of the one before, for example -10, then -9.6, then -9.216.
    for (size_t index = 1; index < deltas.size(); ++index)
        EXPECT_NEAR(deltas[index], deltas[index - 1] * 0.96, 1e-4) << index << "\n" << run.out;
    // The flick ends on the first step shorter than 1: the last line is under that limit, the one
    // before is not, and the last line's flick flag is already 0.
    EXPECT_LT(std::abs(deltas.back()), 1) << run.out;
    EXPECT_GE(std::abs(deltas[deltas.size() - 2]), 1) << run.out;
    EXPECT_EQ(flicks.back(), 0) << run.out;
    EXPECT_GE(lowest, -run.final) << run.out;
    EXPECT_LE(highest, 0) << run.out;
    // Dragging up lowers the scroll, so even the highest value seen lies below the one on the
    // bounds line.
    EXPECT_LT(highest, run.scroll) << run.out;
}

} // namespace
