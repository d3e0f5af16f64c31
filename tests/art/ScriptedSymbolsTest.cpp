// The bundled symbols with frame scripts, as content/art authors them.

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"

#include "art/ArtTestSupport.h"

#include <gtest/gtest.h>

namespace {

using art::ArtLibrary;

class ScriptedSymbolsTest : public vex::test::ArtLibraryFixture {
protected:
    void SetUp() override {
        ArtLibraryFixture::SetUp();
        loadFixture("bundled");
    }
};

TEST_F(ScriptedSymbolsTest, TheUpgradeStarPlaysOneSegmentAtATime) {
    const auto star = ArtLibrary::create("UpgradeStarAnimationMC");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->totalFrames(), 65);
    // A new clip spends its first frame() on frame 1, so frame 15 comes up at the fifteenth call;
    // the remaining 25 show that the stop holds.
    frames(40);
    EXPECT_EQ(star->currentFrame(), 15);
    EXPECT_FALSE(star->isPlaying());

    star->gotoAndPlay("part2");
    // The jump takes effect at once, before any frame() call: part2 begins at 16, directly after
    // the first segment's stop at 15.
    EXPECT_EQ(star->currentFrame(), 16);
    frames(40);
    EXPECT_EQ(star->currentFrame(), 30);

    star->gotoAndPlay("part4");
    EXPECT_EQ(star->currentFrame(), 46);
    // From 46 the end is 19 steps away, so 40 steps would expose a clip that loops instead of
    // resting.
    frames(40);
    EXPECT_EQ(star->currentFrame(), 65);
    EXPECT_FALSE(star->isPlaying());
}

TEST_F(ScriptedSymbolsTest, TheVictoryStarRestsOnItsFirstFrameUntilPlayedThenOnItsLast) {
    const auto star = ArtLibrary::create("GameUi_xfl_fla::VictoryStarAnimationMC_288");
    ASSERT_TRUE(star);
    frames(5);
    EXPECT_EQ(star->currentFrame(), 1);
    // Frame 15 is reached after 12 steps; the other 18 prove that the clip does not wrap round to
    // frame 1.
    star->gotoAndPlay(3);
    frames(30);
    EXPECT_EQ(star->currentFrame(), 15);
    EXPECT_EQ(star->qualifiedClassName(), "GameUi_xfl_fla::VictoryStarAnimationMC_288");
}

TEST_F(ScriptedSymbolsTest, AnIconStoppedOnFrameTwoPlaysOnePassAndRestsOnFrameOne) {
    for (const char* name : {"GameUi_xfl_fla::icon_fuel2_889", "GameUi_xfl_fla::icon_wood_589"}) {
        SCOPED_TRACE(name);
        const auto icon = ArtLibrary::create(name);
        ASSERT_TRUE(icon);
        frames(3);
        EXPECT_EQ(icon->currentFrame(), 1);
        icon->gotoAndStop(2);
        // Although the call was gotoAndStop, the clip is already playing again before any frame()
        // runs, so frame 2 itself restarts it.
        EXPECT_TRUE(icon->isPlaying());
        std::vector<int> seen;
        for (int step = 0; step < 12; ++step) {
            frame();
            seen.push_back(icon->currentFrame());
        }
        // The first step already leaves frame 2. Six steps show 3 to 8, the seventh wraps to 1,
        // and the clip stays there.
        EXPECT_EQ(seen, (std::vector<int>{3, 4, 5, 6, 7, 8, 1, 1, 1, 1, 1, 1}));
    }
    EXPECT_TRUE(ArtLibrary::create("GameUi_xfl_fla::icon_fuel2_889")->child("starjuice"));
    const auto wood = ArtLibrary::create("GameUi_xfl_fla::icon_wood_589");
    EXPECT_TRUE(wood->child("wood"));
    EXPECT_EQ(wood->qualifiedClassName(), "GameUi_xfl_fla::icon_wood_589");
    EXPECT_TRUE(art::isSymbol(wood.get(), "GameUi_xfl_fla::icon_wood_589"));
    // isSymbol compares the full qualified name, so the part after "::" alone does not match.
    EXPECT_FALSE(art::isSymbol(wood.get(), "icon_wood_589"));
}

TEST_F(ScriptedSymbolsTest, TwoInstancesRunTheirScriptsApart) {
    const auto first = ArtLibrary::create("UpgradeStarAnimationMC");
    frames(5);
    const auto second = ArtLibrary::create("UpgradeStarAnimationMC");
    frames(11);
    // The first star has had 16 calls but stopped at 15, while the second has had 11 and stands on
    // 11. A shared playhead or stop would make them agree.
    EXPECT_EQ(first->currentFrame(), 15);
    EXPECT_EQ(second->currentFrame(), 11);
    first->gotoAndPlay("part3");
    frames(4);
    EXPECT_EQ(second->currentFrame(), 15);
    // part3 begins at 31, so four steps give 35, while the same four carry the second star from 11
    // to its own stop at 15.
    EXPECT_EQ(first->currentFrame(), 35);
}

} // namespace
