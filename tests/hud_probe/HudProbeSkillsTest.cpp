// hud_probe --print-skills over the skill choice scenario: the choice opened
// on a pet at evolution 1 (option a picked, row 2 faded), a tap on option b
// moving the pick, and the confirm storing it on the pet and closing; and
// --print-bestiary over the bestiary's rarity and element buttons.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifndef VEX_HUD_PROBE_SCENARIOS
// Lets the file compile when the build does not define the scenario folder. Both tests append the
// name of the scenario file to it.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Keeps the lines that begin with the given text. Since the frame number comes first, "1 skills "
// does not pick up frame 10 or 11. An empty start matches each line, which gives the whole output
// split into lines.
std::vector<std::string> skillsProbeLines(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, start.size(), start) == 0)
            lines.push_back(line);
    return lines;
}

TEST(HudProbeSkills, APickMovesToOptionBAndTheConfirmStoresIt) {
    vex::test::TempDir dir;
    const auto path = dir.path() / "skills.txt";
    // The confirm comes after the shared press lock of the first tap has run out.
    std::ofstream(path) << "1 open createPetSkillsDialog [{\"$pet\": 0}]\n3 tap b$1\n10 tap ConfirmButtonMC\n";
    std::ostringstream out;
    std::ostringstream err;
    // Eleven frames are asked for, so the confirm at frame 10 is still played and its effects
    // printed.
    const int status = hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--economy",
                                      std::string(VEX_HUD_PROBE_SCENARIOS) + "/pet_skills.json", "--print-skills",
                                      "--print-player", "--print-dialogs", "--frames", "11", "--script",
                                      path.string()},
                                     out, err);
    art::ArtLibrary::reset();
    ASSERT_EQ(status, 0) << err.str();
    const std::string text = out.str();
    // In row 1 the picked option a is in full colour, while b is desaturated but can still be
    // tapped. Row 2 is faded to 0.3 and takes no clicks, as the pet has not evolved far enough for
    // it.
    EXPECT_EQ(skillsProbeLines(text, "1 skills "),
              (std::vector<std::string>{
                  "1 skills a$1 frame \"selected\" alpha 1 filter none picked 1 click 1",
                  "1 skills b$1 frame \"deselected\" alpha 1 filter desaturate picked 0 click 1",
                  "1 skills a$2 frame \"deselected\" alpha 0.3 filter desaturate picked 0 click 0",
                  "1 skills b$2 frame \"deselected\" alpha 0.3 filter desaturate picked 0 click 0"}))
        << text;
    // The arrows follow the rows and not the pick: both of row 1 are shown and tinted, both of row
    // 2 hidden.
    EXPECT_EQ(skillsProbeLines(text, "1 arrow "),
              (std::vector<std::string>{"1 arrow arrowa$1 shown tint 1", "1 arrow arrowb$1 shown tint 1",
                                        "1 arrow arrowa$2 hidden tint 0", "1 arrow arrowb$2 hidden tint 0"}))
        << text;
    // The prefix takes in lines of any kind at frame 3, so this also proves that the tap changes
    // nothing but the two options of row 1. Row 2 and the arrows must not be printed again.
    EXPECT_EQ(skillsProbeLines(text, "3 "),
              (std::vector<std::string>{
                  "3 skills a$1 frame \"deselected\" alpha 1 filter desaturate picked 0 click 1",
                  "3 skills b$1 frame \"selected\" alpha 1 filter none picked 1 click 1"}))
        << text;
    const auto stored = skillsProbeLines(text, "10 pet 0 ");
    ASSERT_EQ(stored.size(), 1u) << text;
    // A search that may only match at position 0 works as a "starts with" test; the rest of the
    // pet's line is left open.
    EXPECT_EQ(stored[0].rfind("10 pet 0 monster 21 level 15 xp 0 stage 1 options a/b ", 0), 0u) << stored[0];
    // A dash for the layer means that no dialog is left on it, and the cover behind the dialog is
    // off as well.
    EXPECT_EQ(skillsProbeLines(text, "frame 10 layer - "), std::vector<std::string>{"frame 10 layer - cover off held -"})
        << "the choice left the layer";
    // The dialog closes in the same frame as the confirm, so it must not print its options once
    // more at frame 10.
    EXPECT_TRUE(skillsProbeLines(text, "10 skills ").empty()) << text;
}

TEST(HudProbeSkills, TheBestiaryLinesFollowTheRarityAndElementButtons) {
    vex::test::TempDir dir;
    const auto path = dir.path() / "bestiary.txt";
    // Each tap after the shared press lock of the one before has run out.
    std::ofstream(path) << "1 open bestiaryDialog\n2 tap RareBeastButtonMC\n10 tap EpicBeastButtonMC\n"
                           "18 tap RareBeastButtonMC\n26 tap FlameTypeButtonMC\n";
    std::ostringstream out;
    std::ostringstream err;
    // The last tap falls on frame 26, so the run needs 27 frames to include it.
    const int status = hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--economy",
                                      std::string(VEX_HUD_PROBE_SCENARIOS) + "/pet_skills.json", "--print-bestiary",
                                      "--frames", "27", "--script", path.string()},
                                     out, err);
    art::ArtLibrary::reset();
    ASSERT_EQ(status, 0) << err.str();
    // The rarity buttons toggle bits in a mask: rare sets 4, epic adds 16 to make 20, and the
    // second tap on rare takes 4 away and leaves 16. The digits read from the left starting at bit
    // 0, so 4 shows as 001000 and 16 as 000010. The element is a single choice, and changing it
    // leaves the mask alone. The empty prefix compares the whole output, so no other line may
    // appear.
    EXPECT_EQ(skillsProbeLines(out.str(), ""),
              (std::vector<std::string>{"1 bestiary element 0 mask 0 elements 100000 rarities 000000",
                                        "2 bestiary element 0 mask 4 elements 100000 rarities 001000",
                                        "10 bestiary element 0 mask 20 elements 100000 rarities 001010",
                                        "18 bestiary element 0 mask 16 elements 100000 rarities 000010",
                                        "26 bestiary element 1 mask 16 elements 010000 rarities 000010"}))
        << out.str();
}

} // namespace
