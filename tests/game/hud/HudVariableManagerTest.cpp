/*
 * Checks how a HUD value is found and when a change to it redraws a text. A path is looked up from
 * the element's own scope outwards, its key is split from its members at a dollar sign, and the
 * members are read in turn. Texts register in initVariables, after the value they name is bound;
 * an event on the watched object queues them, and HudManager::update writes the new text. Cleaning
 * up the last text on an object must take its listener away.
 */
#include "game/hud/HudTestSupport.h"

#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/session/TimeManager.h"
#include "rt/display/Sprite.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

namespace {

using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudText;
using game::hud::HudVariableManager;
using vex::test::HudTestModel;

// The name matters: element names joined by dots form the scope that bound keys are matched
// against, as in A.B.
std::shared_ptr<rt::Sprite> hudVariableTestSprite(const std::string& name) {
    auto sprite = rt::Sprite::create();
    sprite->setName(name);
    return sprite;
}

// A text field named by a binding path, as the art names them.
std::shared_ptr<rt::TextField> hudVariableTestField(const std::string& name) {
    auto field = rt::TextField::create();
    field->setName(name);
    return field;
}

class HudVariableManagerTest : public vex::test::HudFixture {};

TEST_F(HudVariableManagerTest, ScopedLookupsFallBackOutwardsAndSkipNull) {
    auto a = HudElement::create<HudElement>(hudVariableTestSprite("A"), nullptr);
    auto b = HudElement::create<HudElement>(hudVariableTestSprite("B"), a.get());
    a->addChildElement(b);
    auto model = std::make_shared<HudTestModel>();
    model->set("level", rt::Value(7));
    HudVariableManager::addToHash("A.pet", rt::Value(model));
    // A.B.pet$level finds A.pet; the element's own key comes first when bound.
    EXPECT_EQ(b->getValue("pet$level").toInt32(), 7);
    // A null under the nearer key does not hide the outer pet, so level is still read from A.pet.
    HudVariableManager::addToHash("A.B.pet", rt::Value::null());
    EXPECT_EQ(b->getValue("pet$level").toInt32(), 7);
    // false, 0 and "" are found; only null (and nothing) falls through.
    for (const rt::Value& value : {rt::Value(false), rt::Value(0), rt::Value("")}) {
        // The nearer key holds the falsy value and the outer one a different value, so a fallback
        // on mere falsiness would return "outer".
        HudVariableManager::addToHash("A.B.flag", value);
        HudVariableManager::addToHash("A.flag", rt::Value("outer"));
        EXPECT_TRUE(b->getValue("flag") == value) << value.toString();
    }
    a->cleanup();
}

struct HudVariablePathCase {
    const char* path;
    rt::Value expected;
};

TEST_F(HudVariableManagerTest, BindingPathsStepThroughDeclaredMembersOnly) {
    auto player = std::make_shared<HudTestModel>();
    player->set("incLevel", rt::Value(3));
    auto pet = std::make_shared<HudTestModel>();
    auto tag = std::make_shared<HudTestModel>();
    tag->set("description", rt::Value("A snow beast"));
    pet->set("mobyTag", rt::Value(tag));
    HudVariableManager::addToHash("player", rt::Value(player));
    HudVariableManager::addToHash("pet", rt::Value(pet));
    HudVariableManager::addToHash("R.x", rt::Value(tag));
    HudVariableManager::addToHash("index", rt::Value(5));
    // index$ has an empty member part and gives the value itself; pet$nothing$more stops at the
    // missing first member and gives null rather than failing.
    const HudVariablePathCase cases[] = {
        {"player$getXpTowardNextLevel", rt::Value(42)},
        {"pet$mobyTag$description", rt::Value("A snow beast")},
        {"R.x$description", rt::Value("A snow beast")},
        {"index$", rt::Value(5)},
        {"index", rt::Value(5)},
        {"pet$kStaticFallback", rt::Value("from the class")},
        {"pet$nothing$more", rt::Value::null()},
        {"unbound$level", rt::Value::null()},
        // Undeclared methods are never called: a dynamic value is only read.
        {"pet$getFuel", rt::Value::null()},
    };
    for (const auto& entry : cases)
        EXPECT_TRUE(HudVariableManager::getValue(entry.path) == entry.expected) << entry.path;
    // One of the paths names this reader, and resolving it must call it once, not once to test and
    // again to fetch.
    EXPECT_EQ(player->m_ReaderCalls, 1);
}

TEST_F(HudVariableManagerTest, AKeyWithDollarsBeforeItsLastDotBelongsToTheKey) {
    auto tag = std::make_shared<HudTestModel>();
    tag->set("y", rt::Value("found"));
    // The last dot comes before x, so the split is at the dollar after it: key R$a.x, member y.
    HudVariableManager::addToHash("R$a.x", rt::Value(tag));
    EXPECT_EQ(HudVariableManager::getValue("R$a.x$y").toString(), "found");
}

TEST_F(HudVariableManagerTest, TwoTextsOnOneValueShareOneModelListener) {
    auto player = std::make_shared<HudTestModel>();
    player->set("level", rt::Value(3));
    HudVariableManager::addToHash("player", rt::Value(player));
    auto root = HudElement::create<HudElement>(hudVariableTestSprite("R"), nullptr);
    auto first = HudElement::create<HudText>(hudVariableTestField("player$level"), root.get());
    auto second = HudElement::create<HudText>(hudVariableTestField("player$level"), root.get());
    root->addChildElement(first);
    root->addChildElement(second);
    first->initVariables();
    second->initVariables();
    HudManager::update();
    EXPECT_EQ(first->getText(), "3");
    EXPECT_TRUE(player->hasEventListener("EVENT_LEVELED_UP"));
    EXPECT_EQ(HudVariableManager::watchedObjectCount(), 1u);
    // Asked without an element, the check still finds the listener the two texts share.
    EXPECT_TRUE(HudVariableManager::hasEventListener(*player, "EVENT_LEVELED_UP", nullptr));

    player->set("level", rt::Value(4));
    player->dispatch("EVENT_LEVELED_UP");
    // One event through the one listener queues both texts; the new level shows once update has
    // run.
    EXPECT_EQ(HudManager::queuedCount(), 2u);
    HudManager::update();
    EXPECT_EQ(second->getText(), "4");

    // The second text still needs the listener, so it stays until that one is cleaned up too.
    first->cleanup();
    EXPECT_TRUE(player->hasEventListener("EVENT_LEVELED_UP"));
    second->cleanup();
    EXPECT_FALSE(player->hasEventListener("EVENT_LEVELED_UP"));
    EXPECT_EQ(HudVariableManager::watchedObjectCount(), 0u);
    root->cleanup();
}

TEST_F(HudVariableManagerTest, WatchedRowsOnly) {
    auto root = HudElement::create<HudElement>(hudVariableTestSprite("R"), nullptr);
    auto tab = std::make_shared<HudTestModel>();
    HudVariableManager::addToHash("storeTab", rt::Value(tab));
    auto badge = HudElement::create<HudText>(hudVariableTestField("storeTab$getUnlockedAndUnseenItemCount"),
                                             root.get());
    // The path names a bound dispatcher, yet no listener is added: being able to dispatch is not
    // enough to be watched.
    badge->initVariables();
    EXPECT_EQ(HudVariableManager::watchedObjectCount(), 0u);

    // "timeRemaining" is watched only when truthy in scope at registration.
    auto idle = HudElement::create<HudText>(hudVariableTestField("timeRemaining"), root.get());
    idle->initVariables();
    EXPECT_EQ(HudVariableManager::watchedObjectCount(), 0u);
    managers::TimeManager::init();
    HudVariableManager::addToHash("timeRemaining", rt::Value(12345));
    // 12345 is truthy, so this text is tied to the second timer, while idle, registered with
    // nothing bound, stays unwatched.
    auto counting = HudElement::create<HudText>(hudVariableTestField("timeRemaining"), root.get());
    counting->initVariables();
    EXPECT_TRUE(
        HudVariableManager::hasEventListener(*managers::TimeManager::secondTimer(), "timer", counting.get()));
    // These were never added to root as children, so each is cleaned up here, before the timer is
    // reset.
    for (auto* element : {badge.get(), idle.get(), counting.get()})
        element->cleanup();
    EXPECT_EQ(HudVariableManager::watchedObjectCount(), 0u);
    root->cleanup();
    managers::TimeManager::reset();
}

} // namespace
