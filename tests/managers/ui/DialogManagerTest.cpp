/*
 * Pushes, unshifts and closes test dialogs through the static dialog manager and checks what ends
 * up on the dialog layer. The layer is compared as text, bottom to top, such as "A backdrop B*",
 * where the star marks the active dialog, which need not be the topmost one. Manager events go
 * into a list together with the dialog active at that moment, so the order of activations can be
 * checked as well as the end state. Closing a dialog rebuilds the layer from the queue, and many
 * of the tests rest on that. The queue and the layer differ: a dialog may be queued yet held back
 * or hidden, so queue size and layer text are checked separately.
 */
#include "game/hud/DialogTestSupport.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "managers/ui/InputManager.h"
#include "rt/display/Shape.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using managers::DialogFlags;
using managers::DialogManager;

namespace vex::test {

class DialogManagerTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        for (auto type : {DialogManager::kEventTypeDialogSetActive, DialogManager::kEventTypeAllDialogClose,
                          DialogManager::kEventTypeDialogRemoveActive}) {
            // Reads the active dialog while the event is being dispatched. An entry such as
            // "kEventTypeDialogRemoveActive -" therefore says that no dialog was active at that
            // moment, which a check after the close could not tell.
            rt::EventListener listener = [this](rt::Event& event) {
                m_Events.push_back(event.type() + " " + activeName());
            };
            m_Listeners.emplace_back(std::string(type), listener);
            DialogManager::addEventListener(type, listener);
        }
    }
    std::string activeName() {
        auto* active = DialogManager::getActive();
        return active ? active->dialogClassName() : "-";
    }
    std::vector<std::string> m_Events;
    std::vector<std::pair<std::string, rt::EventListener>> m_Listeners;
};

// The rebuild goes bottom up and announces A although B covers it at once. Listeners must
// therefore expect activations of dialogs that do not stay active.
TEST_F(DialogManagerTest, ClosingTheTopOfThreeReplaysTheQueueAndAnnouncesEachActivation) {
    auto a = make(0, "A");
    auto b = make(0, "B");
    auto c = make(0, "C");
    for (const auto& dialog : {a, b, c})
        DialogManager::pushDialog(dialog);
    EXPECT_EQ(layerText(), "A B C*");
    // Drops the activations of the three pushes, so the exact list below holds just what the close
    // caused.
    m_Events.clear();
    c->close();
    EXPECT_EQ(layerText(), "A B*");
    EXPECT_EQ(m_Events, (std::vector<std::string>{"kEventTypeDialogRemoveActive -",
                                                  "kEventTypeDialogSetActive A", "kEventTypeDialogSetActive B"}));
    // A gains on its push and loses to B, then the rebuild after C's close gives it the same pair
    // again: 2 and 2. B gains on its push and once more in the rebuild.
    EXPECT_EQ(a->m_Gained, 2);
    EXPECT_EQ(a->m_Lost, 2);
    EXPECT_EQ(b->m_Gained, 2);
    EXPECT_EQ(DialogManager::queueSnapshot().size(), 2u);
}

// A close keeps the dialogs it shows again on the stage: their display trees
// neither leave it nor join it again; what it no longer shows leaves.
TEST_F(DialogManagerTest, AClosesRebuildLeavesTheStillShownOnTheStage) {
    auto home = make(DialogFlags::kHomeworldOnly, "H");
    auto a = make(DialogFlags::kHaveBlackBackground, "A");
    auto b = make(0, "B");
    auto c = make(DialogFlags::kHaveBlackBackground, "C");
    // Keyed by label and event type, such as "C removedFromStage". Comparing the whole map makes
    // one unexpected leave or join of H, A or B fail the test.
    std::map<std::string, int> moves;
    for (const auto& dialog : {home, a, b, c}) {
        DialogManager::pushDialog(dialog);
        // Subscribed after the push, so a dialog's own first arrival on the stage is not counted.
        for (const char* type : {rt::Event::kAddedToStage, rt::Event::kRemovedFromStage}) {
            dialog->getDisplay()->addEventListener(
                type, [&moves, dialog, type](rt::Event&) { ++moves[dialog->m_Label + " " + type]; });
        }
    }
    EXPECT_EQ(layerText(), "H A B backdrop C*");
    c->close();
    // With C gone, A is the highest dialog left that asks for a backdrop, so the shared one moves
    // from under C to under A.
    EXPECT_EQ(layerText(), "H backdrop A B*");
    EXPECT_EQ(moves, (std::map<std::string, int>{{"C removedFromStage", 1}}));
    // In a battle the home-world dialog is held back by the next rebuild.
    moves.clear();
    services().m_GameMode = 22;
    b->close();
    // A still carries the backdrop flag, but it is now the one dialog shown, so no backdrop is on
    // the layer.
    EXPECT_EQ(layerText(), "A*");
    EXPECT_EQ(moves, (std::map<std::string, int>{{"B removedFromStage", 1}, {"H removedFromStage", 1}}));
    // Off the stage before the counts go.
    DialogManager::closeAll();
}

// A close rebuilds the layer as if the dialogs left in the queue were
// handed over afresh in queue order: the same layer, the same activations.
TEST_F(DialogManagerTest, AClosesRebuildEqualsHandingTheRestOverAfresh) {
    // Single flags plus the combinations that compete for the same place, such as a loading dialog
    // that is also in front and has a backdrop.
    const std::vector<uint32_t> kinds = {
        0, DialogFlags::kAlwaysInFront, DialogFlags::kAlwaysInBack, DialogFlags::kNeverHide,
        DialogFlags::kOnlyShowThisOne, DialogFlags::kOnlyShowThisOne | DialogFlags::kAlwaysInFront,
        DialogFlags::kTheLoneliestDialog, DialogFlags::kHaveBlackBackground,
        DialogFlags::kHaveBlackBackground | DialogFlags::kAlwaysInFront | DialogFlags::kNeverHide,
        DialogFlags::kLoading | DialogFlags::kAlwaysInFront | DialogFlags::kHaveBlackBackground,
        DialogFlags::kFullScreenDialog, DialogFlags::kEndBattleItem, DialogFlags::kHomeworldOnly};
    // The fixed seed gives the same rounds on each run of a build, so a round number from a
    // failure message can be looked up again.
    std::mt19937 random(60);
    // Keeps the activations alone. The close also sends a remove-active event, which handing the
    // dialogs over afresh has no reason to match.
    const auto activations = [this] {
        std::vector<std::string> set;
        for (const auto& event : m_Events) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The active dialog's name follows the type in the entry.
            if (event.rfind(DialogManager::kEventTypeDialogSetActive, 0) == 0)
                set.push_back(event);
        }
        return set;
    };
    for (int round = 0; round < 150; ++round) {
        // Two to seven dialogs, so at least one is left after the close.
        std::vector<uint32_t> flags(2 + random() % 6);
        for (auto& flag : flags)
            flag = kinds[random() % kinds.size()] | (random() % 3 == 0 ? kinds[random() % kinds.size()] : 0);
        // Any position may be closed, including dialogs that are held back or hidden at that time.
        const size_t closing = random() % flags.size();
        std::vector<std::shared_ptr<TestDialog>> dialogs;
        for (size_t index = 0; index < flags.size(); ++index) {
            dialogs.push_back(make(flags[index], std::string(1, static_cast<char>('A' + index))));
            DialogManager::pushDialog(dialogs.back());
        }
        m_Events.clear();
        dialogs[closing]->close();
        // Text and activations are copied here because closeAll empties the layer and adds events
        // of its own.
        const std::string rebuilt = layerText();
        const std::vector<std::string> rebuiltActivations = activations();
        DialogManager::closeAll();
        // Stops the test at once if something is left, since the second half has to start from an
        // empty layer to be comparable.
        ASSERT_EQ(layerText(), "-");

        m_Events.clear();
        std::vector<std::shared_ptr<TestDialog>> afresh;
        for (size_t index = 0; index < flags.size(); ++index) {
            if (index == closing)
                continue;
            // The label comes from the original index, not from the count of dialogs made. Closing
            // index 1 of three gives A and C in both halves, so the texts can be compared
            // directly.
            afresh.push_back(make(flags[index], std::string(1, static_cast<char>('A' + index))));
            DialogManager::pushDialog(afresh.back());
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", closing " + std::to_string(closing));
        EXPECT_EQ(rebuilt, layerText());
        EXPECT_EQ(rebuiltActivations, activations());
        DialogManager::closeAll();
    }
}

// A listener that closes a dialog in the middle of a rebuild starts another
// one; the first goes on over what that left.
TEST_F(DialogManagerTest, AClosesRebuildSurvivesAnotherCloseFromItsListeners) {
    auto a = make(0, "A");
    auto b = make(0, "B");
    auto c = make(0, "C");
    for (const auto& dialog : {a, b, c})
        DialogManager::pushDialog(dialog);
    // Closing B rebuilds the layer and announces A again, which calls this listener once more. The
    // flag is set before the close so that the nested call does nothing.
    bool isClosing = false;
    rt::EventListener closeB = [&](rt::Event&) {
        // A becomes active partway through the rebuild that C's close starts, before B has been
        // put back. B is then closed while the outer rebuild still has it ahead.
        if (!isClosing && DialogManager::isActive(a.get())) {
            isClosing = true;
            b->close();
        }
    };
    DialogManager::addEventListener(DialogManager::kEventTypeDialogSetActive, closeB);
    m_Events.clear();
    c->close();
    // The listener refers to locals of this test, so it has to be off the manager before they go
    // out of scope.
    DialogManager::removeEventListener(DialogManager::kEventTypeDialogSetActive, closeB);
    EXPECT_EQ(layerText(), "A*");
    EXPECT_TRUE(b->isClosed());
    // The outer rebuild must not bring B back: its display has no parent, and A is the one entry
    // left in the queue.
    EXPECT_EQ(b->getDisplay()->parent(), nullptr);
    EXPECT_EQ(DialogManager::queueSnapshot().size(), 1u);
}

// One table row: the flags to push and the layer text expected after the last push.
struct StackCase {
    // Used as the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits, as GoogleTest demands.
    const char* name;
    std::vector<uint32_t> flags; // pushed in order, labelled A, B, C...
    const char* layer;
};

// Adds the parameter to the ordinary fixture, so the table tests share its helpers and event
// recording.
class DialogStackTest : public DialogManagerTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(DialogStackTest, PlacesByFlags) {
    const StackCase& test = GetParam();
    std::vector<std::shared_ptr<TestDialog>> dialogs;
    for (size_t index = 0; index < test.flags.size(); ++index) {
        dialogs.push_back(make(test.flags[index], std::string(1, static_cast<char>('A' + index))));
        DialogManager::pushDialog(dialogs.back());
    }
    EXPECT_EQ(layerText(), test.layer);
}

// The expected text checks placement and activation together. In "UnderLoading" the star is on B
// although A lies above it, so the arriving dialog becomes active while covered.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogStackTest,
    ::testing::Values(
        // An ordinary dialog goes under an always-in-front one, which stays active.
        StackCase{"UnderFront", {DialogFlags::kAlwaysInFront, 0}, "B A*"},
        // Always-in-back lands above the highest always-in-back, or at the bottom.
        StackCase{"InBack", {0, DialogFlags::kAlwaysInBack, DialogFlags::kAlwaysInBack}, "B C A*"},
        // Loneliest: held while another is active.
        StackCase{"Loneliest", {0, DialogFlags::kTheLoneliestDialog}, "A*"},
        // Only-show-this-one: the others leave; an ordinary one is held back; never-hide shows.
        StackCase{"OnlyOne", {0, DialogFlags::kOnlyShowThisOne, 0, DialogFlags::kNeverHide}, "B D*"},
        // A loading dialog keeps an always-in-front arrival under itself and its backdrop.
        StackCase{"UnderLoading",
                  {DialogFlags::kLoading | DialogFlags::kAlwaysInFront | DialogFlags::kHaveBlackBackground,
                   DialogFlags::kAlwaysInFront},
                  "B* backdrop A"}),
    [](const auto& info) { return std::string(info.param.name); });

// The front dialog is active but lies under the loading dialog and its backdrop. The back key
// would otherwise close something the player cannot reach.
TEST_F(DialogManagerTest, CoveredActiveDialogIgnoresTheBackKey) {
    auto loading = make(DialogFlags::kLoading | DialogFlags::kAlwaysInFront | DialogFlags::kHaveBlackBackground,
                        "L");
    auto front = make(DialogFlags::kAlwaysInFront, "F");
    DialogManager::pushDialog(loading);
    DialogManager::pushDialog(front);
    EXPECT_TRUE(DialogManager::dialogIsCovered(front.get()));
    DialogManager::onAndroidBackButton();
    EXPECT_FALSE(front->isClosed());
}

TEST_F(DialogManagerTest, HomeworldOnlyDialogWaitsForHomeWorldPlay) {
    services().m_GameMode = 22;
    auto held = make(DialogFlags::kHomeworldOnly, "H");
    DialogManager::pushDialog(held);
    EXPECT_EQ(layerText(), "-");
    EXPECT_FALSE(DialogManager::hasDialog());
    services().m_GameMode = 23;
    // Mode 23 holds the dialog back just as mode 22 does, while mode 15 lets it through. The
    // answer follows the mode at the time of the call, with no push in between.
    EXPECT_FALSE(DialogManager::hasDialog());
    services().m_GameMode = 15;
    EXPECT_TRUE(DialogManager::hasDialog());
    // Flushing with the flag takes the waiting dialog from the queue to the layer, where it
    // becomes active.
    DialogManager::flushDialogs(DialogFlags::kHomeworldOnly);
    EXPECT_EQ(layerText(), "H*");
}

// A dialog the manager takes for an end-of-battle dialog.
class TestEndBattleDialog final : public TestDialog {
public:
    TestEndBattleDialog() : TestDialog("PlainDialogTestMC", 0, "EndBattleDialog") {}
    // The flags passed above are 0, so this answer is what sets the dialog apart for the manager.
    bool isEndBattleDialog() const override { return true; }
};

TEST_F(DialogManagerTest, EndBattleDialogTakesAdjacentEndBattleItemsOff) {
    auto a = make(DialogFlags::kEndBattleItem, "A");
    auto b = make(DialogFlags::kEndBattleItem, "B");
    auto c = make(0, "C");
    for (const auto& dialog : {c, a, b})
        DialogManager::pushDialog(dialog);
    auto end = game::hud::HudElement::create<TestEndBattleDialog>();
    DialogManager::pushDialog(end);
    EXPECT_EQ(layerText(), "C EndBattleDialog*");
    // A and B leave the layer but stay queued: C, A, B and the end-of-battle dialog make four. C
    // has no end-battle flag and stays visible.
    EXPECT_EQ(DialogManager::queueSnapshot().size(), 4u);
}

TEST_F(DialogManagerTest, CloseAllClosesFirstToLastAndEndsWithNoActive) {
    std::vector<std::string> closed;
    std::vector<std::shared_ptr<TestDialog>> dialogs;
    for (const char* name : {"A", "B", "C"}) {
        dialogs.push_back(make(0, name));
        dialogs.back()->addEventListener(game::hud::dialog::Dialog::kEventTypeClose,
                                         [&closed, name](rt::Event&) { closed.emplace_back(name); });
        DialogManager::pushDialog(dialogs.back());
    }
    m_Events.clear();
    DialogManager::closeAll();
    EXPECT_EQ(closed, (std::vector<std::string>{"A", "B", "C"}));
    // The closing event comes last and finds no active dialog. Events sent between the single
    // closes are not pinned down here.
    EXPECT_EQ(m_Events.back(), "kEventTypeAllDialogClose -");
    EXPECT_EQ(DialogManager::getActive(), nullptr);
    EXPECT_TRUE(DialogManager::queueSnapshot().empty());
    EXPECT_EQ(layerText(), "-");
}

TEST_F(DialogManagerTest, BackdropIsTheMainHudCoverAloneAndSharedWhenStacked) {
    auto a = make(DialogFlags::kHaveBlackBackground, "A");
    DialogManager::pushDialog(a);
    // A lone dialog gets its cover from the main HUD and no backdrop on the layer. A second one
    // swaps that for the shared backdrop under the top dialog, and closing it swaps back.
    EXPECT_TRUE(services().called("addBackdropOnMultipleDialogs"));
    auto b = make(DialogFlags::kHaveBlackBackground, "B");
    DialogManager::pushDialog(b);
    EXPECT_EQ(layerText(), "A backdrop B*");
    EXPECT_TRUE(services().called("removeBackdropOnMultipleDialogs"));
    b->close();
    EXPECT_EQ(layerText(), "A*");
}

TEST_F(DialogManagerTest, FullScreenDialogHidesTheMainHudWhileShown) {
    auto full = make(DialogFlags::kFullScreenDialog, "F");
    DialogManager::pushDialog(full);
    EXPECT_TRUE(services().called("hideOnFullscreenDialog"));
    // Without this the hide call from the push would still be on record and fail the last check.
    services().m_Calls.clear();
    full->close();
    EXPECT_TRUE(services().called("showOnFullscreenDialog"));
    EXPECT_FALSE(services().called("hideOnFullscreenDialog"));
}

// ---- faults mended ----

TEST_F(DialogManagerTest, UnshiftingTwiceQueuesOnceAndTheCloseEndsIt) {
    auto a = make(0, "A");
    DialogManager::unshiftDialog(a, 0);
    // The repeat must not add a second entry, since the one close below would then leave a closed
    // dialog in the queue.
    DialogManager::unshiftDialog(a, 0);
    EXPECT_EQ(DialogManager::queueSnapshot().size(), 1u);
    a->close();
    EXPECT_TRUE(DialogManager::queueSnapshot().empty());
    EXPECT_EQ(layerText(), "-");
}

TEST_F(DialogManagerTest, ADialogListeningToItsOwnCloseIsStillDequeued) {
    auto a = make(0, "A");
    int heard = 0;
    // The dialog has a close listener besides whatever the manager relies on. Its close must be
    // heard once and still take it out of the queue.
    a->addEventListener(game::hud::dialog::Dialog::kEventTypeClose, [&](rt::Event&) { ++heard; });
    DialogManager::pushDialog(a);
    DialogManager::closeAll();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(DialogManager::queueSnapshot().empty());
}

TEST_F(DialogManagerTest, UnshiftModeOneReplacesTheActiveAndWithoutOneActsAsModeZero) {
    auto a = make(0, "A");
    DialogManager::unshiftDialog(a, 1);
    EXPECT_EQ(layerText(), "A*");
    auto b = make(0, "B");
    // Mode 1 takes A off both the layer and the queue without closing it, so whoever holds A still
    // has an open dialog.
    DialogManager::unshiftDialog(b, 1);
    EXPECT_EQ(layerText(), "B*");
    EXPECT_FALSE(a->isClosed());
    EXPECT_FALSE(DialogManager::isQueued(a.get()));
    // A is no longer queued, so the test closes it itself.
    a->close();
}

TEST_F(DialogManagerTest, TheQueueOwnsADialogUntilItsCloseAndFreesItAfter) {
    std::weak_ptr<TestDialog> weak;
    {
        // The inner scope drops the test's own pointer, which leaves the queue to keep the dialog
        // alive.
        auto a = make(0, "A");
        weak = a;
        DialogManager::pushDialog(a);
    }
    // An assertion rather than an expectation, because the pointer from lock() is used below and
    // would be null for a freed dialog.
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(managers::InputManager::blockedInputCount(), 1);
    weak.lock()->close();
    // The redraw queue lets go at its pass.
    game::hud::HudManager::update();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(managers::InputManager::blockedInputCount(), 0);
    EXPECT_EQ(managers::InputManager::nativeStageResetCount(), 0);
}

TEST_F(DialogManagerTest, ADialogDroppedUnclosedGivesBackTheBlockAndTheReset) {
    {
        auto a = make(0, "A");
        // The block and the stage reset are taken when the dialog is made, before any push. A
        // dialog that is dropped without a close must give both back, or input would stay blocked.
        EXPECT_EQ(managers::InputManager::blockedInputCount(), 1);
        EXPECT_EQ(managers::InputManager::nativeStageResetCount(), 1);
    }
    game::hud::HudManager::update();
    EXPECT_EQ(managers::InputManager::blockedInputCount(), 0);
    EXPECT_EQ(managers::InputManager::nativeStageResetCount(), 0);
}

TEST_F(DialogManagerTest, ARunsEndLeavesNoDialogStateAndTheNextRunsDialogsWork) {
    // The run's native display goes with its layers; the manager is reset
    // before or after that, and the next run's stack works on its own layer.
    for (const bool isResetFirst : {true, false}) {
        SCOPED_TRACE(isResetFirst);
        // Two backdrop dialogs put the shared backdrop on the old layer, so state that outlives
        // the run has something to show up in.
        DialogManager::pushDialog(make(DialogFlags::kHaveBlackBackground, "A"));
        DialogManager::pushDialog(make(DialogFlags::kHaveBlackBackground, "B"));
        ASSERT_EQ(layerText(), "A backdrop B*");
        if (isResetFirst)
            DialogManager::reset();
        runtime().stage().removeChild(m_Display.get());
        engine::NativeDisplay::reset();
        m_Display.reset();
        if (!isResetFirst)
            DialogManager::reset();
        EXPECT_FALSE(DialogManager::hasDialog());
        // A backdrop kept from the old run would still belong to a layer that is gone.
        EXPECT_EQ(DialogManager::sharedBackdrop(), nullptr);

        // Builds the next run's display with the same layer names. The same two-dialog stack must
        // then give the same layout as before.
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        runtime().stage().addChild(m_Display);
        auto c = make(DialogFlags::kHaveBlackBackground, "C");
        auto d = make(DialogFlags::kHaveBlackBackground, "D");
        DialogManager::pushDialog(c);
        DialogManager::pushDialog(d);
        EXPECT_EQ(layerText(), "C backdrop D*");
        d->close();
        EXPECT_EQ(layerText(), "C*");
        c->close();
        EXPECT_EQ(layerText(), "-");
    }
}

TEST_F(DialogManagerTest, BackdropAloneOnTheLayerStaysAtIndexZero) {
    // A loading dialog alone gets the shared backdrop under it; when a second
    // one is queued but held, a refresh with the backdrop alone must not fail.
    auto loading = make(DialogFlags::kLoading | DialogFlags::kAlwaysInFront | DialogFlags::kHaveBlackBackground,
                        "L");
    DialogManager::pushDialog(loading);
    EXPECT_EQ(layerText(), "backdrop L*");
    // Takes L's display off directly, without telling the manager, which leaves the backdrop as
    // the layer's one child at index 0. Pushing L again must put it back above the backdrop
    // without computing an index out of range.
    layer()->removeChild(loading->getDisplay().get());
    EXPECT_NO_THROW(DialogManager::pushDialog(loading));
    EXPECT_EQ(layerText(), "backdrop L*");
}

} // namespace vex::test
