/*
 * Gives small scripts, as strings or temporary files, to the step parser and compares the steps or
 * the error text that come back. A parse hands back a result that tests as false on refusal and
 * leaves its message in the string passed by pointer, so the tests print that string when a parse
 * fails unexpectedly. The later tests turn to the screen check, which must be prepared with its
 * allow-list before it judges plain texts or walks the pictures under a GPU stage.
 */
#include "client/PlayScreen.h"
#include "client/PlayScript.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "gpu2d/Gpu2DFixture.h"
#include "rt/display/Sprite.h"
#include "rt/text/TextField.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using client::PlayScript;
using client::PlayStep;
using Kind = PlayStep::Kind;

TEST(PlayScript, ReadsEveryStepKindWithItsNumbersWordsAndLimits) {
    std::string error;
    const auto script = PlayScript::parse("# a comment\n"
                                          "tap 10 20\n"
                                          "\n"
                                          "drag 1 2 3 4 500\n"
                                          "drag tile:habitat 0 120\n"
                                          "long-press tile:habitat\n"
                                          "long-press 5 6\n"
                                          "key Escape\n"
                                          "resize 1136 640\n"
                                          "wait 30\n"
                                          "wait-mode GAME_MODE_PLAY 2000\n"
                                          "press StoreDialog/\"Meadow Egg\" 40\n"
                                          "expect-text \"Your First Beast\"\n"
                                          "expect-currency lunar 700 300\n"
                                          "expect-exit 0\n"
                                          "press-if-shown TutorialDialog/DoneButtonMC\n",
                                          &error);
    ASSERT_TRUE(script) << error;
    // The script has 16 lines. The comment and the blank line give no step, so 14 remain and the
    // indices below count steps, not lines.
    ASSERT_EQ(script->steps.size(), 14u);
    const auto& steps = script->steps;
    EXPECT_EQ(steps[0].kind, Kind::Tap);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[0].numbers, (std::vector<int64_t>{10, 20}));
    EXPECT_EQ(steps[1].numbers, (std::vector<int64_t>{1, 2, 3, 4, 500}));
    // A drag has two forms. With a tile name the name goes into word and only the two figures
    // after it into numbers, while the plain form above keeps all five figures.
    EXPECT_EQ(steps[2].word, "tile:habitat");
    EXPECT_EQ(steps[2].numbers, (std::vector<int64_t>{0, 120}));
    EXPECT_EQ(steps[3].word, "tile:habitat");
    EXPECT_TRUE(steps[3].numbers.empty());
    EXPECT_EQ(steps[4].numbers, (std::vector<int64_t>{5, 6}));
    EXPECT_EQ(steps[5].word, "Escape");
    // The trailing figure of a waiting step is its frame limit and is kept out of numbers.
    EXPECT_EQ(steps[8].frameLimit, 2000);
    EXPECT_EQ(steps[9].kind, Kind::Press);
    EXPECT_EQ(steps[9].word, "StoreDialog/\"Meadow Egg\"");
    EXPECT_EQ(steps[9].frameLimit, 40);
    // Texts are compared without their quotes.
    EXPECT_EQ(steps[10].word, "Your First Beast");
    // No figure follows the text, so the limit falls back to the default for expectations.
    EXPECT_EQ(steps[10].frameLimit, PlayScript::kExpectFrames);
    // With two figures the first is the amount and stays in numbers; the second, 300, becomes the
    // frame limit.
    EXPECT_EQ(steps[11].numbers, (std::vector<int64_t>{700}));
    EXPECT_EQ(steps[11].frameLimit, 300);
    // The 0 after expect-exit is not taken as a frame limit: the step still gets the default for
    // exits.
    EXPECT_EQ(steps[12].frameLimit, PlayScript::kExitFrames);
    EXPECT_EQ(steps[13].kind, Kind::PressIfShown);
    EXPECT_EQ(steps[13].frameLimit, PlayScript::kMaybeFrames);
}

TEST(PlayScript, RefusesALineThatIsNoStepNamingTheLine) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"tap 10", "line 1: tap takes 2 numbers, not 1"},
        {"wait\n", "line 1: wait takes 1 numbers, not 0"},
        {"\nfly 1 2", "line 2: \"fly\" is no step"},
        {"tap 10 x", "line 1: \"x\" is not a whole number"},
        {"tap 10 9999999999", "line 1: \"9999999999\" is not a whole number"},
        {"press", "line 1: press needs what it is about"},
        {"expect-text \"open", "line 1: an unclosed quote"},
        {"wait-mode GAME_MODE_PLAY 0", "line 1: a frame limit is at least 1"},
    };
    for (const auto& entry : cases) {
        std::string error;
        EXPECT_FALSE(PlayScript::parse(entry.text, &error)) << entry.text;
        // rfind with position 0 gives 0 only if the message begins with the reason. A row may
        // therefore leave out the end of a message, but not its line number.
        EXPECT_EQ(error.rfind(entry.reason, 0), 0u) << entry.text << ": " << error;
    }
}

TEST(PlayScript, InlineStepsSplitAtSemicolonsOutsideQuotes) {
    std::string error;
    const auto script = PlayScript::parseInline("wait 2;expect-text \"a;b\";key F11", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 3u);
    EXPECT_EQ(script->steps[1].word, "a;b");
    EXPECT_EQ(script->steps[2].line, 3);
}

// An included file's steps stand at the include's line, each written after
// the file's name and its own line; a nested include is read from the folder
// of the file that names it.
TEST(PlayScript, IncludeTakesAnotherFilesStepsAtItsLine) {
    const vex::test::TempDir folder;
    folder.write("start.play", "wait 1\ninclude steps/hour.play\nkey Escape\n");
    folder.write("steps/hour.play", "# the hour\npress \"Shop\"\ninclude more.play\n");
    folder.write("steps/more.play", "\nwait-dialog StoreDialog 40\n");
    std::string error;
    const auto script = PlayScript::load(folder.file("start.play").string(), &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 4u);
    const auto& steps = script->steps;
    // A step of the top file keeps its bare text, with no file name before it.
    EXPECT_EQ(steps[0].source, "wait 1");
    EXPECT_EQ(steps[1].kind, Kind::Press);
    EXPECT_EQ(steps[1].line, 2);
    EXPECT_EQ(steps[1].source, "steps/hour.play:2: press \"Shop\"");
    EXPECT_EQ(steps[2].kind, Kind::WaitDialog);
    EXPECT_EQ(steps[2].line, 2);
    EXPECT_EQ(steps[2].frameLimit, 40);
    EXPECT_EQ(steps[2].source, "steps/hour.play:3: more.play:2: wait-dialog StoreDialog 40");
    EXPECT_EQ(steps[3].line, 3);

    // An absolute path is read as it stands.
    const auto inlined = PlayScript::parse("include " + folder.file("steps/more.play").string(), &error);
    // This call passes no folder to start from, so the file can be found only through the full
    // path in the text.
    ASSERT_TRUE(inlined) << error;
    ASSERT_EQ(inlined->steps.size(), 1u);
    EXPECT_EQ(inlined->steps[0].kind, Kind::WaitDialog);
}

TEST(PlayScript, RefusesAnIncludeItCannotReadNamingTheLines) {
    const vex::test::TempDir folder;
    // This file includes itself, so reading it can end only at the nesting limit.
    folder.write("self.play", "wait 1\ninclude self.play\n");
    folder.write("bad.play", "wait 1\n\nfly 2\n");
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"wait 1\ninclude missing.play", "line 2: cannot read the included"},
        {"include", "line 1: include takes one file, not 0 words"},
        {"include a.play b.play", "line 1: include takes one file, not 2 words"},
        {"include bad.play", "line 1: bad.play: line 3: \"fly\" is no step"},
        {"include self.play", "line 1: self.play: line 2: self.play: line 2: "},
    };
    for (const auto& entry : cases) {
        std::string error;
        // The third argument is the folder in which a script given as text looks for its includes.
        EXPECT_FALSE(PlayScript::parse(entry.text, &error, folder.path().string())) << entry.text;
        EXPECT_EQ(error.rfind(entry.reason, 0), 0u) << entry.text << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(PlayScript::parse("include self.play", &error, folder.path().string()));
    EXPECT_NE(error.find("includes nest deeper than 8 at self.play"), std::string::npos) << error;
}

// The screen check over texts as a stage shows them; the art and the texts
// are not loaded here, so what it finds comes from the form of the text.
TEST(ScreenCheck, FindsEveryKindOfTextNoPlayerShouldRead) {
    client::play::ScreenCheck check;
    // Both allowed texts would otherwise look like faults: "ok_then" has the form of a key and "?"
    // that of a missing price.
    check.prepare({"ok_then", "?"});
    const struct {
        const char* text;
        bool isFault;
    } cases[] = {
        {"store_item_promo_lunar", true},
        {"infodialog_10_title", true},
        {"GameOptionsDialogMC", true},
        {"pet$petName", true},
        {"$tile", true},
        {"Level %1", true},
        {"NaN % OFF", true},
        {"undefined", true},
        {"null", true},
        {"Infinity", true},
        {"19675 days ago", true},
        {"-3 s", true},
        {"1 January 1970", true},
        // Right although they look alike.
        {"Your First Beast", false},
        {"Attack", false},
        {"1,000,000", false},
        {"$4.99", false},
        {"100%", false},
        {"2 days ago", false},
        {"Nullify the shield", false},
        {"Full in 01h 15m", false},
        // The allow-list's texts pass.
        {"ok_then", false},
        {"?", false},
    };
    // fault gives the reason as a string, empty when the text is fine. Many rows come in near
    // pairs, which hold the rules from both sides: "null" against "Nullify the shield", "$tile"
    // against "$4.99", "19675 days ago" against "2 days ago".
    for (const auto& entry : cases)
        EXPECT_EQ(!check.fault(entry.text).empty(), entry.isFault) << entry.text << ": " << check.fault(entry.text);
    // Without the allow-list a bare "?" is a price that was not found.
    client::play::ScreenCheck strict;
    strict.prepare({});
    EXPECT_EQ(strict.fault("?"), "a price or value shown as \"?\"");
}

// The battle's buttons are native art drawn into pictures on the GPU layer:
// the check reads the texts they were drawn from, while they are shown.
class ScreenCheckPictures : public gpu2d::test::Gpu2DFixture {};

TEST_F(ScreenCheckPictures, FindsAKeyDrawnIntoAShownPictureOfTheGpuLayer) {
    startGpu2D();
    // Draws one text field into a GPU picture. The sprite and the field are local, so the words
    // are read from the picture after the lambda has let go of both.
    auto picture = [](const std::string& words) {
        auto art = rt::Sprite::create();
        auto field = rt::TextField::create();
        field->setText(words);
        art->addChild(field);
        return engine::Gpu2DUtils::fromFlashDisplayObject(*art);
    };
    const auto keyed = picture("button_label_speed_one");
    const auto worded = picture("x1");
    EXPECT_EQ(keyed->drawnTexts(), std::vector<std::string>{"button_label_speed_one"});
    auto holder = std::make_shared<gpu2d::display::Sprite>();
    holder->addChild(keyed);
    holder->addChild(worded);
    gpu->stage()->addChild(holder);
    client::play::ScreenCheck check;
    check.prepare({});
    auto findings = check.checkPictures(*gpu->stage());
    // Both pictures are on the stage, but "x1" is a proper label, so only the key is reported.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].text, "button_label_speed_one");
    EXPECT_NE(findings[0].line.find("a text key"), std::string::npos) << findings[0].line;
    // A hidden button is no text a player reads.
    holder->setVisible(false);
    // Only the parent was hidden; the pictures' own flags are untouched. The check must therefore
    // stop at a hidden parent and not look at each picture alone.
    EXPECT_TRUE(check.checkPictures(*gpu->stage()).empty());
    holder->removeFromParent(false);
}

} // namespace
