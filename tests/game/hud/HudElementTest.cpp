/*
 * Tests the life cycle of HUD elements: how a tree is built from display clips, initialised,
 * queued for redraw, drawn by HudManager::update and cleaned up. A probe subclass writes a line to
 * the fixture's journal from its overridden hooks, and the tests compare that journal with the
 * expected order of calls. The queue belongs to HudManager and is shared by the elements, so tests
 * usually run update and clear the journal after building a root, to leave start-up work out of
 * the result. Further tests cover event listeners, binding keys, parent lookups and cumulative
 * scale.
 */
#include "game/hud/HudTestSupport.h"

#include "game/hud/common/HudText.h"
#include "game/session/Debug.h"
#include "rt/display/Sprite.h"
#include "rt/events/MouseEvent.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

namespace {

using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudText;

// Records its redraws and initialisations into a shared list.
class HudElementTestProbe : public HudElement {
public:
    HudElementTestProbe(std::shared_ptr<rt::DisplayObject> display, HudElement* parent,
                        std::vector<std::string>* journal)
        : HudElement(std::move(display), parent), m_Journal(journal) {}

    // Runs at the end of a redraw that did not throw; an empty function is skipped. Tests use it
    // to make requests while an update pass is under way.
    std::function<void(HudElementTestProbe&)> m_OnRedraw;
    // The two skip flags leave out the call to the base hook, which is the mistake HudElement has
    // to detect and report.
    bool m_SkipBaseCleanup = false;
    bool m_SkipBaseInit = false;
    bool m_Throw = false;

protected:
    void initVariablesInternal() override {
        m_Journal->push_back("init " + getRootName());
        if (!m_SkipBaseInit)
            HudElement::initVariablesInternal();
    }
    void updateDisplayInternal() override {
        // The line is written before the throw, so a redraw that fails still shows up in the
        // journal.
        m_Journal->push_back("draw " + getRootName());
        if (m_Throw)
            throw std::runtime_error("broken art");
        if (m_OnRedraw)
            m_OnRedraw(*this);
    }
    void cleanupInternal() override {
        // Written before the base version runs, so whatever the base then does to other probes is
        // journalled after this line.
        m_Journal->push_back("cleanup " + getRootName());
        if (!m_SkipBaseCleanup)
            HudElement::cleanupInternal();
    }

private:
    // Not owned: it points at the fixture's list, which has to outlive each use of the probe.
    std::vector<std::string>* m_Journal;
};

// The name set here becomes the element's part of the dotted path: a sprite named B under a root
// named A gives "A.B" from getRootName.
std::shared_ptr<rt::Sprite> hudElementTestSprite(const std::string& name) {
    auto sprite = rt::Sprite::create();
    sprite->setName(name);
    return sprite;
}

class HudElementTest : public vex::test::HudFixture {
protected:
    // Builds a probe over a fresh sprite. A null parent makes a root; otherwise the probe is also
    // added to the parent's children, so that the parent's walks reach it. The caller shares
    // ownership with the parent.
    std::shared_ptr<HudElementTestProbe> probe(const std::string& name, HudElement* parent) {
        auto element =
            HudElement::create<HudElementTestProbe>(hudElementTestSprite(name), parent, &m_Journal);
        if (parent)
            const_cast<HudElement*>(parent)->addChildElement(element);
        return element;
    }
    std::vector<std::string> m_Journal;
};

// Appends one "class path" entry per element, the element itself before its children, so the order
// of the list shows the shape of the tree as well as its content.
void hudElementTestTree(const HudElement& element, std::vector<std::string>& names) {
    names.push_back(element.elementClassName() + " " + element.getRootName());
    for (const auto& child : element.children())
        hudElementTestTree(*child, names);
}

TEST_F(HudElementTest, TheWalkMakesElementsOfKnownArtAndLooksThroughTheRest) {
    auto root = rootOver("WalkTestMC");
    ASSERT_TRUE(root);
    std::vector<std::string> names;
    hudElementTestTree(*root, names);
    // The holder clip has no row and is looked through; ClanButtonMC makes nothing, not even its text.
    const std::vector<std::string> expected = {"HudElement WalkTestMC", "ButtonElement WalkTestMC.B",
                                               "HudText WalkTestMC.B.t", "HudText WalkTestMC.x"};
    EXPECT_EQ(names, expected);
    // Both texts were set up and queued by the root's life cycle, parents first.
    EXPECT_EQ(HudManager::queuedCount(), 4u);
    EXPECT_FALSE(logged("no element class ButtonElement yet"));
    root->cleanup();
}

TEST_F(HudElementTest, CheckDisplayStartsEachRecognisedClipOfAPlainContainerInDisplayOrder) {
    auto owner = HudElement::create<HudElement>(hudElementTestSprite("owner"), nullptr);
    // Empties the queue, so that the count of 4 below comes from checkDisplay alone: two badges
    // plus two texts.
    HudManager::update();
    auto container = hudElementTestSprite("plain");
    auto first = art::ArtLibrary::create("BadgeTestMC");
    auto second = art::ArtLibrary::create("BadgeTestMC");
    first->setName("first");
    second->setName("second");
    container->addChild(first);
    container->addChild(second);
    HudManager::checkDisplay(container, owner.get(), true);
    // The badge clips inside the two holders are the recognised ones.
    ASSERT_EQ(owner->children().size(), 2u);
    EXPECT_EQ(owner->children()[0]->getDisplay(), first->getChildAt(0));
    EXPECT_EQ(owner->children()[1]->getDisplay(), second->getChildAt(0));
    // Started: each badge and its amount text queued for their first redraw.
    EXPECT_EQ(HudManager::queuedCount(), 4u);
    owner->cleanup();
}

TEST_F(HudElementTest, InitVariablesAndTheQueueVisitTheTreeInPreOrder) {
    auto root = probe("A", nullptr);
    HudManager::update();
    m_Journal.clear();
    auto b = probe("B", root.get());
    auto t = probe("t", b.get());
    auto x = probe("x", root.get());
    // The children were added as B, then t under B, then x. Pre-order finishes B's whole branch
    // before x, so A.B.t comes ahead of A.x in both halves of the expected list.
    root->initVariables();
    root->updateDisplay();
    HudManager::update();
    const std::vector<std::string> expected = {"init A", "init A.B", "init A.B.t", "init A.x",
                                               "draw A", "draw A.B", "draw A.B.t", "draw A.x"};
    EXPECT_EQ(m_Journal, expected);
    root->cleanup();
}

TEST_F(HudElementTest, TheQueueDrawsEachElementOnceParentsFirst) {
    auto root = probe("A", nullptr);
    HudManager::update();
    auto child = probe("C", root.get());
    m_Journal.clear();
    // Three requests, one draw; the child queued first still waits for its parent.
    child->updateDisplay();
    child->updateDisplay();
    child->updateDisplay();
    root->updateDisplay();
    HudManager::update();
    const std::vector<std::string> expected = {"draw A", "draw A.C"};
    EXPECT_EQ(m_Journal, expected);
    EXPECT_EQ(HudManager::queuedCount(), 0u);
    root->cleanup();
}

TEST_F(HudElementTest, RequestsFromInsideARedraw) {
    auto root = probe("A", nullptr);
    HudManager::update();
    auto other = probe("O", root.get());
    m_Journal.clear();
    bool nestedUpdateRan = false;
    root->m_OnRedraw = [&](HudElementTestProbe& self) {
        // Its own request is lost, another element's is drawn in this pass, and a nested pass does nothing.
        self.updateDisplay();
        other->updateDisplay();
        HudManager::update();
        nestedUpdateRan = HudManager::queuedCount() == 0;
    };
    // Queues the root directly, so the redraw of O has to come from the request made inside the
    // callback.
    HudManager::addToUpdateList(*root);
    HudManager::update();
    const std::vector<std::string> expected = {"draw A", "draw A.O"};
    EXPECT_EQ(m_Journal, expected);
    // The journal would look the same if the nested pass had drawn O, so the flag tells the cases
    // apart. O was still queued after the nested call, which leaves the count above zero and the
    // flag false.
    EXPECT_FALSE(nestedUpdateRan);
    EXPECT_EQ(HudManager::queuedCount(), 0u);
    // The callback refers to locals of this test, so it is taken off before they go out of scope.
    root->m_OnRedraw = nullptr;
    root->cleanup();
}

TEST_F(HudElementTest, ACleanedUpElementIsDroppedUndrawn) {
    auto root = probe("A", nullptr);
    HudManager::update();
    m_Journal.clear();
    root->updateDisplay();
    root->cleanup();
    HudManager::update();
    EXPECT_EQ(m_Journal, std::vector<std::string>{"cleanup A"});
    EXPECT_EQ(HudManager::queuedCount(), 0u);
}

// A queued child can outlive its dropped parent: only the queue holds it then.
TEST_F(HudElementTest, AQueuedChildOfADroppedParentIsPassedOverSafely) {
    for (const bool cleanedFirst : {true, false}) {
        SCOPED_TRACE(cleanedFirst ? "cleaned up, then dropped" : "dropped without clean-up");
        auto root = probe("A", nullptr);
        auto child = probe("C", root.get());
        HudManager::update();
        m_Journal.clear();
        child->updateDisplay();
        if (cleanedFirst)
            root->cleanup();
        // A weak pointer watches the child without keeping it alive. Once child and root are
        // reset, the queue's own reference is what stops it from expiring, and the update must
        // then release it.
        std::weak_ptr<HudElement> watch = child;
        child.reset();
        root.reset();
        ASSERT_FALSE(watch.expired());
        HudManager::update();
        EXPECT_EQ(HudManager::queuedCount(), 0u);
        EXPECT_TRUE(watch.expired());
        // After a clean-up the child is dropped without a draw; without one it is still drawn,
        // under its bare name. The extra parentheses keep the comma in the braced list from
        // splitting the macro's arguments.
        if (cleanedFirst)
            EXPECT_EQ(m_Journal, (std::vector<std::string>{"cleanup A", "cleanup A.C"}));
        else
            EXPECT_EQ(m_Journal, std::vector<std::string>{"draw C"}); // no parent left to name it
    }
}

TEST_F(HudElementTest, ACleanupThatSkipsTheBaseIsReportedAndStillEndsTheElement) {
    auto root = probe("A", nullptr);
    root->m_SkipBaseCleanup = true;
    HudManager::update();
    m_Journal.clear();
    root->updateDisplay();
    root->cleanup();
    // The element counts as cleaned up although the base hook never ran, and the redraw requested
    // before that is dropped by the update below.
    EXPECT_TRUE(root->isCleanedUp());
    EXPECT_TRUE(logged("A subclass of[object HudElement]did not have super.cleanupInternal in its overridden "
                       "cleanupInternal"));
    HudManager::update();
    EXPECT_EQ(m_Journal, std::vector<std::string>{"cleanup A"});
}

TEST_F(HudElementTest, TheThreeReportsHaveTheirExactTexts) {
    auto root = probe("A", nullptr);
    HudManager::update();
    // Set after the root has been created, so the one explicit initVariables call accounts for the
    // single report counted below.
    root->m_SkipBaseInit = true;
    root->initVariables();
    EXPECT_EQ(
        loggedCount("Debug: A subclass of HudElement did not have super.initVariablesInternal in its "
                    "overridden initVariablesInternal"),
        1);
    const rt::EventListener listener = [](rt::Event&) {};
    // Left registered on purpose, so that cleanup finds it and reports its type.
    root->addEventListener("click", listener);
    root->cleanup();
    // The message joins the element's name straight to the next word: "Adid" is the name A
    // followed by "did".
    EXPECT_EQ(
        loggedCount("Debug: Hudelement: [object HudElement] named: Adid not clean up a listener of type: click"), 1);
    // Reported as errors: the last one is the error the server hears of.
    EXPECT_EQ(game::Debug::lastError(),
              "Hudelement: [object HudElement] named: Adid not clean up a listener of type: click");
}

TEST_F(HudElementTest, ListenersAreForwardedOncePerType) {
    auto root = probe("A", nullptr);
    HudManager::update();
    int heard = 0;
    // Kept in named variables so that the same listener can be handed to both add and remove.
    const rt::EventListener first = [&](rt::Event&) { ++heard; };
    const rt::EventListener second = [&](rt::Event&) { ++heard; };
    root->addEventListener("click", first);
    root->addEventListener("click", second);
    // A repeated add has no effect: one click below raises heard to 2, not 3, and a single remove
    // is enough to take first off.
    root->addEventListener("click", first);
    const auto& display = root->getDisplay();
    EXPECT_EQ(display->listenerCount(), 1u);
    rt::Event click("click", true);
    display->dispatchEvent(click);
    EXPECT_EQ(heard, 2);
    root->removeEventListener("click", first);
    // The display's one listener stays while second still needs it and goes with the last listener
    // of that type.
    EXPECT_EQ(display->listenerCount(), 1u);
    root->removeEventListener("click", second);
    EXPECT_EQ(display->listenerCount(), 0u);
    root->removeEventListener("click", second);
    EXPECT_EQ(display->listenerCount(), 0u);
    root->cleanup();
}

TEST_F(HudElementTest, CleanupChildrenGoesLastFirstAndASecondCleanupDoesNothing) {
    auto root = probe("A", nullptr);
    HudManager::update();
    auto first = probe("1", root.get());
    auto second = probe("2", root.get());
    auto third = probe("3", root.get());
    // Cleaned up ahead of its parent, and its journal line is then cleared. A.2 must therefore be
    // missing when the root cleans up the rest in the order 3, 1.
    second->cleanup();
    m_Journal.clear();
    root->cleanup();
    const std::vector<std::string> expected = {"cleanup A", "cleanup A.3", "cleanup A.1"};
    EXPECT_EQ(m_Journal, expected);
    EXPECT_TRUE(root->children().empty());
}

TEST_F(HudElementTest, ARedrawThatThrowsIsLoggedAndThePassGoesOn) {
    auto root = probe("A", nullptr);
    HudManager::update();
    auto broken = probe("broken", root.get());
    auto after = probe("after", root.get());
    broken->m_Throw = true;
    m_Journal.clear();
    broken->updateDisplay();
    after->updateDisplay();
    HudManager::update();
    EXPECT_TRUE(logged("the redraw of HudElement A.broken failed: broken art"));
    const std::vector<std::string> expected = {"draw A.broken", "draw A.after"};
    EXPECT_EQ(m_Journal, expected);
    // The pass must be marked as finished even after an exception, since an update called during a
    // running pass does nothing.
    EXPECT_FALSE(HudManager::isUpdating());
    root->cleanup();
}

// One row of the binding key table: name and childName go in, key is the expected result.
struct HudElementNameCase {
    const char* name;
    const char* childName;
    const char* key;
};

TEST_F(HudElementTest, BindingKeysInAnElementsScope) {
    auto root = probe("R", nullptr);
    HudManager::update();
    // The parts are joined with dots under the element's own name, the child's name in the middle.
    // A name starting with $ is attached without a dot, and two empty names give the element's
    // name alone.
    const HudElementNameCase cases[] = {
        {"N", "", "R.N"}, {"N", "C", "R.C.N"}, {"$N", "", "R$N"}, {"", "", "R"}};
    for (const auto& entry : cases)
        EXPECT_EQ(root->getHudElementName(entry.name, entry.childName), entry.key) << entry.name;
    root->cleanup();
}

TEST_F(HudElementTest, ScaleAndParentLookups) {
    auto outer = hudElementTestSprite("outer");
    auto inner = hudElementTestSprite("inner");
    auto art = hudElementTestSprite("art");
    outer->setScaleX(0.5);
    inner->setScaleX(2);
    art->setScaleX(3);
    outer->addChild(inner);
    inner->addChild(art);
    auto root = HudElement::create<HudElement>(outer, nullptr);
    // Created with a parent but not added to its children, which is why the test cleans it up
    // separately at the end.
    auto element = HudElement::create<HudElementTestProbe>(art, root.get(), &m_Journal);
    EXPECT_EQ(element->getParentByType<HudElement>(), root.get());
    // The search starts above the element itself: root is a HudElement too, yet it gets null.
    EXPECT_EQ(root->getParentByType<HudElement>(), nullptr);
    // The using declaration makes the protected method accessible through Peek. The member pointer
    // still has the type of HudElement, so it can be called on the probe and no Peek is ever
    // created.
    struct Peek : HudElement {
        using HudElement::getCumulativeScaleX;
    };
    // The scales of the clips above the art are multiplied, 0.5 * 2 = 1. Counting the art's own
    // scale of 3 would give 3.
    EXPECT_DOUBLE_EQ((element.get()->*(&Peek::getCumulativeScaleX))(), 1);
    root->cleanup();
    element->cleanup();
}

} // namespace
