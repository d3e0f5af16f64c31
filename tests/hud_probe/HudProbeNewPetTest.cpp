// hud_probe over the new-pet scenario: a hatched pet sold from the new-pet
// dialog through its confirmation, line by line, and the "type" script line
// that types a name into the naming dialog's input.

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
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Runs the new-pet scenario with the given script and returns the status. Output and errors stay
// apart here because the tests read them separately; both strings are replaced on each call.
int newPetProbeRun(const std::string& script, const std::vector<std::string>& more, std::string& out,
                   std::string& err) {
    vex::test::TempDir dir;
    const auto path = dir.path() / "script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> arguments = {"--art", vex::test::artFixture("bundled").string(), "--economy",
                                          std::string(VEX_HUD_PROBE_SCENARIOS) + "/new_pet.json", "--script",
                                          path.string()};
    // The print and trace switches come from the caller, so a test gets only the kinds of lines it
    // asks for.
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// The lines of the frame that start with one of the words.
std::vector<std::string> newPetLines(const std::string& out, const std::vector<std::string>& starts) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        for (const auto& start : starts)
            if (line.compare(0, start.size(), start) == 0) {
                lines.push_back(line);
                // A line that fits several starts is listed once. The result follows the order of
                // the output, not the order of the starts.
                break;
            }
    return lines;
}

// Frame 1 opens the dialog for pet 3, frame 2 asks for confirmation, frame 3 confirms the sale,
// and frame 4 is left without a step to show that nothing follows.
TEST(HudProbeNewPet, AHatchedPetSoldFromTheNewPetDialogPaysOnceAndClosesBoth) {
    std::string out;
    std::string err;
    ASSERT_EQ(newPetProbeRun("1 open newPetDialog [{\"$pet\": 3}, \"building interaction\", null]\n"
                             "2 tap SellDialogButtonMC\n"
                             "3 tap SellPetDialogButtonMC\n",
                             {"--print-player", "--print-dialogs", "--trace-art", "--frames", "4"}, out, err),
              0)
        << err;
    // The price text is expected before the frame's layer line although the starts name them the
    // other way round. The new-pet dialog is held under the question until the sale is confirmed.
    EXPECT_EQ(newPetLines(out, {"frame 2 ", "2 text ConfirmationDialogSellPetFromIncubation.info$infoText"}),
              (std::vector<std::string>{
                  "2 text ConfirmationDialogSellPetFromIncubation.info$infoText \"Sell this beast for 50 lunar?\"",
                  "frame 2 layer ConfirmationDialogSellPetFromIncubation* cover on held NewPetDialog"}))
        << out;
    // In "3 pet 3 gone" the first 3 is the frame and the second is the pet. The statistic has to
    // carry the source text given when the dialog was opened.
    EXPECT_EQ(newPetLines(out, {"3 statistic new_pet", "3 player", "3 pet", "frame 3"}),
              (std::vector<std::string>{
                  "3 statistic new_pet {\"funnel\":\"sell\",\"monster\":21,\"source\":\"building interaction\"}",
                  "3 player currency 1050 currency2 0 level 10 xp 3000 dust 0 fuel 30/30 eggs 0 crystals 0", "3 pet 3 gone",
                  // The sale's rune reaches the player: the first rune's tip, never viewed here, is all that is left.
                  "frame 3 layer TutorialDialog* cover on held -"}))
        << out;
    // A second payment or callback would print a line starting with "4 ". The frame's own layer
    // line starts with "frame" and is not caught by this.
    EXPECT_TRUE(newPetLines(out, {"4 "}).empty()) << out;
}

// The first round types a name with spaces around it and confirms; the second types one that is
// too long and cancels.
TEST(HudProbeNewPet, TypeFillsTheNamingInputWithinItsLimits) {
    std::string out;
    std::string err;
    // One space ends the field's name and the rest is typed as it stands, so of the three spaces
    // before Nova two reach the input.
    ASSERT_EQ(newPetProbeRun("1 open confirmationDialogSetPetNameDialog [null, {\"pet\": {\"$pet\": 0}}]\n"
                             "2 type input   Nova  \n"
                             "3 tap ConfirmButtonMC\n"
                             "4 open confirmationDialogSetPetNameDialog [null, {\"pet\": {\"$pet\": 0}}]\n"
                             "5 type input ABCDEFGHIJKLMNOPQRSTU€\n"
                             "6 tap CancelButtonMC\n",
                             {"--trace-art", "--frames", "6"}, out, err),
              0)
        << err;
    // The input keeps its outer spaces, while fauxInput and the callback get the trimmed name. The
    // second text has 22 characters and is cut to the 16 from A to P. The callback starts with 1
    // for confirm and 0 for cancel, and a cancel still passes on the typed text.
    EXPECT_EQ(newPetLines(out, {"1 text SetPetNameDialog.input", "2 text SetPetNameDialog", "3 callback",
                                "5 text SetPetNameDialog", "6 callback"}),
              (std::vector<std::string>{"1 text SetPetNameDialog.input \"Embercub\"",
                                        "2 text SetPetNameDialog.fauxInput \"Nova\"",
                                        "2 text SetPetNameDialog.input \"  Nova  \"", "3 callback 1 Nova",
                                        "5 text SetPetNameDialog.fauxInput \"ABCDEFGHIJKLMNOP\"",
                                        "5 text SetPetNameDialog.input \"ABCDEFGHIJKLMNOP\"",
                                        "6 callback 0 ABCDEFGHIJKLMNOP"}))
        << out;

    // A name that no visible text field has is refused with its name.
    EXPECT_NE(newPetProbeRun("1 open confirmationDialogSetPetNameDialog [null, {\"pet\": {\"$pet\": 0}}]\n"
                             "2 type nameField Nova\n",
                             {"--frames", "2"}, out, err),
              0);
    // The failed call has refilled err, so this reads the message of the refused step and not
    // anything from the first run.
    EXPECT_NE(err.find("type: no visible text field named nameField"), std::string::npos) << err;
}

} // namespace
