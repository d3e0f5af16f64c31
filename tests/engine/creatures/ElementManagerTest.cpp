// The element catalogue: display order, the damage factors and comparisons
// between elements, and the opponents drawn for an element.

#include "managers/DataTableFixture.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/Defs.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <set>
#include <string>
#include <vector>

namespace {

using managers::ElementManager;
using managers::vo::ElementVO;

// The strong list holds the ids this element beats and the weak list those that beat it. Neither
// is checked against the other, so tests can build records that contradict themselves.
std::shared_ptr<ElementVO> elementTestRecord(int32_t id, std::string name, std::vector<int32_t> strong = {},
                                             std::vector<int32_t> weak = {}) {
    auto element = std::make_shared<ElementVO>();
    element->m_Id = id;
    element->m_Name = std::move(name);
    element->m_Strong->items() = std::move(strong);
    element->m_Weak->items() = std::move(weak);
    return element;
}

// Six elements, each strong against the next and weak against the one before.
std::vector<std::shared_ptr<ElementVO>> elementTestCycle() {
    std::vector<std::shared_ptr<ElementVO>> cycle;
    const char* names[] = {"flame", "flora", "aquatic", "snow", "terra", "lightning"};
    // The remainders close the ring: id 1 is strong against 2 and weak against 6, and id 6 is
    // strong against 1 and weak against 5.
    for (int32_t id = 1; id <= 6; ++id)
        cycle.push_back(elementTestRecord(id, names[id - 1], {id % 6 + 1}, {(id + 4) % 6 + 1}));
    return cycle;
}

} // namespace

// Each test builds its own small catalogue with startElements. The catalogue is reached through
// static methods, so a test must load its elements before it asks anything.
class ElementManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
    }
    // The random source and the definitions are global. Both are reset before the base fixture is
    // torn down, so that one test's fixed draws do not reach the next.
    void TearDown() override {
        engine::MathUtils::setRandomSource(nullptr);
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // The list is stored as a typed vector under the catalogue's key. The table has to be loaded
    // before init, which builds the catalogue from it.
    void startElements(const std::vector<std::shared_ptr<ElementVO>>& elements) {
        auto list = rt::VectorObject::create(ElementVO::kAlias);
        for (const auto& element : elements)
            list->push(rt::Value(element));
        auto table = rt::Object::create();
        table->set(ElementManager::kDataKey, rt::Value(list));
        loadDataTable(table);
        ElementManager::init();
    }
};

TEST_F(ElementManagerTest, DisplayOrderIsByNameWithTheRandomElementLast) {
    // The element with id 93 has a name that would sort first, which shows that its place at the
    // end comes from the id and not from the name.
    startElements({elementTestRecord(1, "snow", {2}), elementTestRecord(93, "aardvark"),
                   elementTestRecord(2, "flame"), elementTestRecord(3, "aquatic")});
    ASSERT_TRUE(ElementManager::inited());
    ASSERT_TRUE(ElementManager::tagsLoaded());

    std::vector<std::string> names;
    for (const auto& element : ElementManager::elements())
        names.push_back(element->m_Name);
    EXPECT_EQ(names, (std::vector<std::string>{"aquatic", "flame", "snow", "aardvark"}));
    // Two numberings meet here. An index counts from 1 and uses 0 for unknown, while a position
    // counts from 0 and uses -1. So aquatic has index 1 and flame, the next one, has position 1.
    EXPECT_EQ(ElementManager::getIndex(3), 1);
    EXPECT_EQ(ElementManager::getPositionOfElement("flame"), 1);
    EXPECT_EQ(ElementManager::getElementByIndex(4)->m_Id, 93);
    EXPECT_EQ(ElementManager::getElementByIndex(0), nullptr);
    EXPECT_EQ(ElementManager::getElementByIndex(5), nullptr);
    EXPECT_EQ(ElementManager::getIndex(12345), 0);
    EXPECT_EQ(ElementManager::getPositionOfElement("nothing"), -1);
    EXPECT_EQ(ElementManager::getElement("snow")->m_Id, 1);
    EXPECT_EQ(ElementManager::idToName(2), "flame");
    EXPECT_EQ(ElementManager::idToName(12345), "none");
    EXPECT_EQ(ElementManager::nameToId("aquatic"), 3);
    EXPECT_EQ(ElementManager::nameToId("nothing"), -1);
}

TEST_F(ElementManagerTest, AllIdsLeaveOutTheRandomElementAndTheWildCardUnlessAsked) {
    startElements({elementTestRecord(408, "wild"), elementTestRecord(1, "snow"),
                   elementTestRecord(93, "random"), elementTestRecord(2, "flame")});
    // The ids come in display order, flame before snow, and not in the order loaded. The flag adds
    // 408 but not 93, so the random element is left out either way.
    EXPECT_EQ(ElementManager::getAllIds(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(ElementManager::getAllIds(true), (std::vector<int32_t>{2, 1, 408}));
}

TEST_F(ElementManagerTest, FactorsAndComparisonsReadTheStrongListFirst) {
    auto elements = elementTestCycle();
    // Listed as both strong and weak: the strong list wins.
    elements.push_back(elementTestRecord(7, "zinc", {1}, {1}));
    startElements(elements);

    struct Case {
        int32_t attack;
        int32_t defense;
        double factor;
        // The three flags are separate answers and need not exclude each other, unlike the factor,
        // which must settle on one.
        bool strong;
        bool weak;
        bool neutral;
    };
    // An element against itself has factor 1 yet does not count as neutral; it counts as the same.
    // Element 7 lists 1 on both sides, so both comparisons hold while the factor is 2.
    const Case cases[] = {
        {1, 2, 2, true, false, false}, {1, 6, 0.5, false, true, false}, {1, 1, 1, false, false, false},
        {1, 4, 1, false, false, true}, {7, 1, 2, true, true, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ElementManager::getElementMultiplier(test.attack, test.defense), test.factor)
            << test.attack << " on " << test.defense;
        EXPECT_EQ(
            ElementManager::elementCompare(test.attack, ElementManager::kElementCompareStrong, test.defense),
            test.strong);
        EXPECT_EQ(
            ElementManager::elementCompare(test.attack, ElementManager::kElementCompareWeak, test.defense),
            test.weak);
        EXPECT_EQ(
            ElementManager::elementCompare(test.attack, ElementManager::kElementCompareNeutral, test.defense),
            test.neutral);
        EXPECT_EQ(
            ElementManager::elementCompare(test.attack, ElementManager::kElementCompareSame, test.defense),
            test.attack == test.defense);
        // Neither the code for no comparison nor an unknown code such as 99 is true for any of
        // these pairs, including equal elements.
        EXPECT_FALSE(
            ElementManager::elementCompare(test.attack, ElementManager::kElementCompareNone, test.defense));
        EXPECT_FALSE(ElementManager::elementCompare(test.attack, 99, test.defense));
    }
    // An unknown attacker is neutral to the factor and an error to the rules.
    EXPECT_EQ(ElementManager::getElementMultiplier(12345, 1), 1);
    EXPECT_THROW(ElementManager::isStrongAttack(12345, 1), rt::Error);
    EXPECT_THROW(ElementManager::isWeakAttack(12345, 1), rt::Error);
}

TEST_F(ElementManagerTest, ComplementaryIsOppositeInTheCycle) {
    auto elements = elementTestCycle();
    // Element 8 is strong against 9, which is not in the catalogue, so following its strong list
    // leads nowhere.
    elements.push_back(elementTestRecord(8, "dead end", {9}));
    startElements(elements);
    for (int32_t id = 1; id <= 6; ++id) {
        // The opposite lies three steps along the ring: 1 gives (1 + 2) % 6 + 1 = 4, and 4 gives 1
        // again. The inner loop checks that no other element of the ring counts as complementary.
        const int32_t opposite = (id + 2) % 6 + 1;
        for (int32_t other = 1; other <= 6; ++other)
            EXPECT_EQ(ElementManager::isComplementary(id, other), other == opposite) << id << " " << other;
        EXPECT_TRUE(
            ElementManager::elementCompare(id, ElementManager::kElementCompareComplementary, opposite));
    }
    // A chain that breaks ends at -1.
    EXPECT_TRUE(ElementManager::isComplementary(8, -1));
}

TEST_F(ElementManagerTest, OpponentsComeFromTheGivenSourceOrTheGeneralOne) {
    auto elements = elementTestCycle();
    elements.push_back(elementTestRecord(7, "zinc", {1, 2, 3, 4}, {5, 6}));
    elements.push_back(elementTestRecord(8, "lonely"));
    startElements(elements);

    // One seed gives one sequence; each pick is from the right list.
    const auto draws = [](uint32_t seed) {
        // A new source is made on each call, so calling draws twice with one seed starts both
        // sequences from the same state.
        engine::Rand source(seed);
        std::vector<int32_t> picks;
        for (int i = 0; i < 20; ++i) {
            // A weak opponent is one that element 7 beats, taken from its strong list; a strong
            // opponent comes from its weak list. The picks alternate, so even positions hold the
            // first kind and odd positions the second.
            picks.push_back(ElementManager::getWeakOpponentId(7, &source));
            picks.push_back(ElementManager::getStrongOpponentId(7, &source));
        }
        return picks;
    };
    const std::vector<int32_t> first = draws(1234);
    EXPECT_EQ(first, draws(1234));
    std::set<int32_t> beaten;
    std::set<int32_t> beaters;
    for (size_t i = 0; i < first.size(); i += 2) {
        beaten.insert(first[i]);
        beaters.insert(first[i + 1]);
    }
    // Comparing whole sets checks two things: no pick came from the wrong list, and every entry
    // can be drawn, the last one included.
    EXPECT_EQ(beaten, (std::set<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(beaters, (std::set<int32_t>{5, 6}));

    // Without a source the general one draws.
    engine::MathUtils::setRandomSource([] { return 0.99; });
    // The draw is scaled by the length of the list: 0.99 x 4 = 3.96 picks index 3, which is id 4,
    // and 0.99 x 2 = 1.98 picks index 1, which is id 6.
    EXPECT_EQ(ElementManager::getWeakOpponentId(7), 4);
    EXPECT_EQ(ElementManager::getStrongOpponentId(7), 6);
    // An empty list gives -1 and draws nothing.
    engine::Rand source(99);
    engine::Rand untouched(99);
    EXPECT_EQ(ElementManager::getStrongOpponentId(8, &source), -1);
    // Equal seeds show that the source did not advance. A draw wasted on an empty list would shift
    // each later pick from a shared source.
    EXPECT_EQ(source.seed(), untouched.seed());
    EXPECT_THROW(ElementManager::getWeakOpponentId(12345), rt::Error);
}

TEST_F(ElementManagerTest, MissingListLeavesAnEmptyCatalogueWithOneErrorLine) {
    loadDataTable(rt::Object::create());
    ElementManager::init();
    // The catalogue counts as initialised although nothing was loaded, so code that needs elements
    // must ask tagsLoaded. Lookups still answer: no ids, a null element and the neutral factor 1.
    EXPECT_TRUE(ElementManager::inited());
    EXPECT_FALSE(ElementManager::tagsLoaded());
    EXPECT_EQ(countLog(ElementManager::kDataKey), 1);
    EXPECT_TRUE(ElementManager::getAllIds(true).empty());
    EXPECT_EQ(ElementManager::getElement(1), nullptr);
    EXPECT_EQ(ElementManager::getElementMultiplier(1, 2), 1);
}
