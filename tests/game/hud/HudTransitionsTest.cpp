/*
 * Pins down how HudManager counts loading waits and times the curtain that covers a HUD change.
 * Waits and curtain keys are both counted by name, and a release is acted on when a later frame
 * runs, so work chained within one frame keeps the same dialog up. The curtain tests record
 * opacities, held callbacks and the finish event in one trace, which makes their relative order
 * part of what is checked. Reports of waits held too long come from the update pass instead.
 */
#include "game/hud/DialogTestSupport.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/InfoDialog.h"
#include "managers/ui/InputManager.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

using game::hud::HudManager;

namespace vex::test {

class HudWaitsTest : public DialogFixture {};

TEST_F(HudWaitsTest, AStartLogsItsSummaryAndTwoPlainStartsNeedOneDone) {
    HudManager::startLoading("A");
    EXPECT_EQ(loggedCount("startLoading(A) -> 'A(x1) '"), 1);
    auto dialog = HudManager::loadingDialog();
    ASSERT_TRUE(dialog);
    // A plain start of a name already waiting does not raise its count, so it stays at x1 and one
    // done is enough.
    HudManager::startLoading("A");
    EXPECT_EQ(HudManager::loadingSummary(), "A(x1) ");
    HudManager::doneLoading("A");
    EXPECT_FALSE(dialog->isClosed());
    runtime().runFrame();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(HudManager::loadingDialog());
}

TEST_F(HudWaitsTest, StackedStartsNeedAsManyDones) {
    // The second argument makes starts stack: two starts hold a count of two, and the first done
    // leaves one.
    HudManager::startLoading("A", true);
    HudManager::startLoading("A", true);
    HudManager::doneLoading("A");
    runtime().runFrame();
    EXPECT_TRUE(HudManager::loadingDialog());
    HudManager::doneLoading("A");
    runtime().runFrame();
    EXPECT_FALSE(HudManager::loadingDialog());
}

TEST_F(HudWaitsTest, AChainInOneFrameKeepsTheDialogAndSummariesKeepStartOrder) {
    HudManager::startLoading("A");
    auto dialog = HudManager::loadingDialog();
    HudManager::doneLoading("A");
    // B starts before any frame has acted on A's release, so the same dialog is carried over
    // instead of being closed and reopened.
    HudManager::startLoading("B");
    HudManager::startLoading("C");
    runtime().runFrame();
    EXPECT_EQ(HudManager::loadingDialog(), dialog);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(HudManager::loadingSummary(), "B(x1) C(x1) ");
    const size_t lines = logLines.size();
    HudManager::doneLoading("never");
    EXPECT_EQ(logLines.size(), lines);
}

TEST_F(HudWaitsTest, ResetClosesAtOnceAndForgets) {
    HudManager::startLoading("A");
    auto dialog = HudManager::loadingDialog();
    HudManager::resetLoading();
    EXPECT_TRUE(dialog->isClosed());
    // The name is already forgotten; a late done from the old wait must leave the summary empty.
    HudManager::doneLoading("A");
    EXPECT_EQ(HudManager::loadingSummary(), "");
}

TEST_F(HudWaitsTest, AWaitHeldPastThirtySecondsIsReportedOnceAndKept) {
    HudManager::startLoading("Slow:step");
    runtime().wait(30001);
    HudManager::update();
    HudManager::update();
    EXPECT_EQ(loggedCount("waits held past 30 s: Slow:step"), 1);
    EXPECT_TRUE(HudManager::loadingDialog());
    HudManager::resetLoading();
}

class HudCurtainTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Kept as a member because TearDown has to remove the same listener, which captures this
        // fixture.
        m_OnFinish = [this](rt::Event&) { m_Trace.push_back("finish"); };
        runtime().stage().addEventListener(HudManager::kFinishHudTransition, m_OnFinish);
    }
    void TearDown() override {
        runtime().stage().removeEventListener(HudManager::kFinishHudTransition, m_OnFinish);
        DialogFixture::TearDown();
    }
    // Runs frames, tracing the opacity per frame ("off" without a curtain).
    void frames(int count) {
        for (int index = 0; index < count; ++index) {
            runtime().runFrame();
            auto opacity = HudManager::curtainOpacity();
            m_Trace.push_back(opacity ? rt::num::toString(*opacity) : "off");
        }
    }
    std::function<void()> held(std::string label) {
        return [this, label] { m_Trace.push_back("held " + label); };
    }
    rt::EventListener m_OnFinish;
    std::vector<std::string> m_Trace;
};

TEST_F(HudCurtainTest, APlainRequestRunsOnFrameSixAndEndsOnTwelveWithInputBlocked) {
    HudManager::onTransitionHudElements(held("A"));
    EXPECT_TRUE(managers::InputManager::isTotalBlockOn());
    EXPECT_EQ(m_Trace.size(), 0u);
    frames(12);
    // Twelve frames give fourteen entries: five for the fade in, the callback and an opacity on
    // frame six, full cover on seven, the fade out on eight to eleven, then finish and off on
    // frame twelve.
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1", "held A", "1", "1", "0.75",
                                                 "0.5", "0.25", "0", "finish", "off"}));
    EXPECT_FALSE(managers::InputManager::isTotalBlockOn());
}

TEST_F(HudCurtainTest, AKeyHeldTwiceNeedsTwoReleases) {
    HudManager::onTransitionHudElements(held("A"), "K");
    HudManager::onTransitionHudElements(held("B"), "K");
    frames(10);
    EXPECT_EQ(HudManager::curtainOpacity(), 1.0);
    HudManager::unlockTransitionHudElements("K");
    frames(3);
    EXPECT_EQ(HudManager::curtainOpacity(), 1.0);
    // Releasing a key that was never held changes nothing; the second release of K is the one that
    // frees the curtain.
    HudManager::unlockTransitionHudElements("nothing");
    HudManager::unlockTransitionHudElements("K");
    m_Trace.clear();
    frames(6);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"1", "0.75", "0.5", "0.25", "0", "finish", "off"}));
}

TEST_F(HudCurtainTest, ARequestWhileFadingInJoinsTheBatchAndOneWhileRisingComesBackDown) {
    HudManager::onTransitionHudElements(held("A"));
    frames(2);
    HudManager::onTransitionHudElements(held("B"));
    frames(9);
    // Entries 0 to 4 are the opacities of the first five frames, so both callbacks run on frame
    // six in request order, though B came two frames later.
    EXPECT_EQ(std::vector<std::string>(m_Trace.begin() + 5, m_Trace.begin() + 7),
              (std::vector<std::string>{"held A", "held B"}));
    m_Trace.clear();
    HudManager::onTransitionHudElements(held("C"));
    frames(3);
    // The curtain turns round from where it is: C runs on the third frame after its request rather
    // than the sixth.
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"0.75", "1", "held C", "1"}));
    frames(7);
    EXPECT_FALSE(HudManager::curtainOpacity());
    EXPECT_EQ(std::count(m_Trace.begin(), m_Trace.end(), "finish"), 1);
}

TEST_F(HudCurtainTest, AKeyHeldPastThirtySecondsIsReportedOnce) {
    HudManager::onTransitionHudElements(held("A"), "Map");
    frames(6);
    // Frames set the clock from their number; the update pass reads it as it is.
    runtime().wait(31000);
    HudManager::update();
    HudManager::update();
    EXPECT_EQ(loggedCount("the curtain is held past 30 s by Map"), 1);
    EXPECT_EQ(HudManager::curtainOpacity(), 1.0);
    HudManager::unlockTransitionHudElements("Map");
    frames(6);
    EXPECT_FALSE(HudManager::curtainOpacity());
}

} // namespace vex::test
