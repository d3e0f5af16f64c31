// A floating text: when it shows, rises and fades, when it is complete, its
// font by language, and how text and icon stand side by side.

#include "game/battle/BattlePicturesFixture.h"

#include "art/BitmapFonts.h"
#include "engine/objects/Model.h"
#include "gpu2d/text/TextField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::battle::BattleStatChange;

class BattleStatChangeTest : public vex::test::BattlePicturesFixture {
protected:
    // The battle's bitmap fonts, as the battle scene registers them.
    void SetUp() override {
        // The shared fixture goes first, and the two fonts are registered on top of it; tearing
        // down runs the other way round.
        BattlePicturesFixture::SetUp();
        for (const char* font : {"battleScroll", "battleScrollC"})
            ASSERT_TRUE(art::BitmapFonts::registerPair(font, font)) << font;
    }
    void TearDown() override {
        // Fonts and language are static state that outlives a test. Without this the Russian set
        // by one test would choose the font in the next.
        for (const char* font : {"battleScroll", "battleScrollC"})
            gpu2d::text::TextField::unregisterBitmapFont(font);
        managers::LocalizationManager::setLanguage();
        BattlePicturesFixture::TearDown();
    }
};

TEST_F(BattleStatChangeTest, ItShowsAfterItsStartRisesFadesAndCompletes) {
    auto change = std::make_shared<BattleStatChange>("-43", "");
    // With start tick 100 the text appears on 101, keeps full opacity through 136, then loses one
    // ninth per tick: 8/9 on 137 and zero on 145. It has risen 67.5 by then, which is 1.5 for each
    // of the 45 ticks. Completion comes one tick after the fade has ended, on 146.
    change->setStartTime(100);
    change->update(100);
    EXPECT_EQ(change->numChildren(), 0) << "hidden on its start tick";
    for (int32_t tick = 101; tick <= 146; ++tick) {
        change->update(tick);
        if (tick == 101)
            EXPECT_EQ(change->numChildren(), 1);
        if (tick == 136)
            EXPECT_DOUBLE_EQ(change->alpha(), 1);
        if (tick == 137)
            EXPECT_NEAR(change->alpha(), 8.0 / 9.0, 1e-12);
        if (tick == 145) {
            // The small tolerance allows for rounding in the ninths.
            EXPECT_LE(change->alpha(), 1e-12);
            EXPECT_DOUBLE_EQ(change->y(), -67.5);
            EXPECT_FALSE(change->isComplete(tick));
        }
    }
    EXPECT_TRUE(change->isComplete(146));
    change->cleanup();
    EXPECT_FALSE(change->text());
    // A second cleanup finds the text already gone and must do nothing.
    change->cleanup();
}

TEST_F(BattleStatChangeTest, TheFontFollowsTheLanguage) {
    EXPECT_EQ(BattleStatChange::getFontName(), "battleScroll");
    managers::LocalizationManager::setLanguage(managers::LocalizationManager::kLanguageRussian);
    EXPECT_EQ(BattleStatChange::getFontName(), "battleScrollC");
    // The language is set before construction, because the text field already carries its font
    // when the constructor returns.
    auto change = std::make_shared<BattleStatChange>("+12", "");
    EXPECT_EQ(change->text()->fontName(), "battleScrollC");
}

TEST_F(BattleStatChangeTest, TextAndIconStandSideBySideCentredAsAGroup) {
    auto both = std::make_shared<BattleStatChange>("POW", "art/power.swf");
    ASSERT_TRUE(both->text());
    ASSERT_TRUE(both->image());
    const double textWidth = both->text()->width();
    EXPECT_DOUBLE_EQ(textWidth, std::trunc(BattleStatChange::checkTextWidth("POW")));
    EXPECT_GT(textWidth, 0);
    // The icon is 50 wide at scale 1, and the pair is centred on x = 0. With a text 90 wide the
    // group is 140: the text starts at -70 and the icon at 20, ending at 70.
    const double width = textWidth + 50;
    EXPECT_DOUBLE_EQ(both->text()->x(), -width / 2);
    EXPECT_DOUBLE_EQ(both->image()->x(), width / 2 - 50);
    EXPECT_DOUBLE_EQ(both->image()->y(), -25);
    EXPECT_DOUBLE_EQ(both->text()->y(), -20);

    auto textOnly = std::make_shared<BattleStatChange>("-7", "");
    EXPECT_FALSE(textOnly->image());
    EXPECT_DOUBLE_EQ(textOnly->text()->x(), -textOnly->text()->width() / 2);
    // Without a text the group is the icon alone, so it starts at minus half of 50.
    auto iconOnly = std::make_shared<BattleStatChange>("", "art/power.swf");
    EXPECT_FALSE(iconOnly->text());
    EXPECT_DOUBLE_EQ(iconOnly->image()->x(), -25);
    for (const auto& change : {both, textOnly, iconOnly}) {
        change->cleanup();
        change->cleanup();
    }
}

TEST_F(BattleStatChangeTest, TheIconOptionsAreScaledOnceAtTheFirstConstruction) {
    // The scale must be set before the first construction, as that is when the options take it in:
    // 50 becomes 100. Scaling again for the second object would give 200.
    game::Globals::s_GlobalScale = 2;
    auto first = std::make_shared<BattleStatChange>("", "art/power.swf");
    EXPECT_DOUBLE_EQ(BattleStatChange::imageLoadOptions().get("targetWidth").toNumber(), 100);
    auto second = std::make_shared<BattleStatChange>("", "art/power.swf");
    EXPECT_DOUBLE_EQ(BattleStatChange::imageLoadOptions().get("targetHeight").toNumber(), 100);
    EXPECT_DOUBLE_EQ(BattleStatChange::kFontSize(), 60);
    first->cleanup();
    second->cleanup();
}

} // namespace
