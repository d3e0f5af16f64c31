#include "rt/lang/Array.h"
#include "rt/lang/Date.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <unistd.h>

TEST(Object, DynamicMembersKeepInsertionOrderThroughGrowthAndDeletion) {
    auto object = rt::Object::create();
    for (int i = 0; i < 40; ++i)
        object->set("k" + std::to_string(39 - i), rt::Value(i));
    object->set("k39", rt::Value("replaced"));
    EXPECT_TRUE(object->deleteProperty("k20"));
    EXPECT_FALSE(object->deleteProperty("k20"));

    const auto& entries = object->dynamicMembers().entries();
    ASSERT_EQ(entries.size(), 39u);
    EXPECT_EQ(entries.front().first, "k39");
    EXPECT_EQ(entries.front().second.toString(), "replaced");
    EXPECT_EQ(entries.back().first, "k0");
    EXPECT_EQ(object->get("k5").toInt32(), 34);
    EXPECT_TRUE(object->get("k20").isUndefined());
    EXPECT_EQ(object->toString(), "[object Object]");
}

TEST(Object, CopiedMembersStayFindableAfterTheSourceIsGone) {
    auto copy = std::make_unique<rt::Object>();
    {
        rt::Object source;
        for (int i = 0; i < 30; ++i)
            source.set("m" + std::to_string(i), rt::Value(i));
        *copy = source;
    }
    rt::Object moved(std::move(*copy));
    EXPECT_EQ(moved.get("m17").toInt32(), 17);
    moved.set("m30", rt::Value(30));
    EXPECT_EQ(moved.get("m29").toInt32(), 29);
    EXPECT_EQ(moved.dynamicMembers().size(), 31u);
}

// Members and the alias are made with their first use; copies, assignments
// and clearing behave as they would for members held in place.
TEST(Object, MembersAndAliasTravelWithCopiesAndClear) {
    rt::Object source;
    EXPECT_TRUE(source.dynamicMembers().empty());
    EXPECT_EQ(source.dynamicMembers().begin(), source.dynamicMembers().end());
    EXPECT_TRUE(source.get("none").isUndefined());
    EXPECT_FALSE(source.deleteProperty("none"));
    EXPECT_EQ(source.unknownAlias(), "");
    rt::Object emptyCopy(source);
    EXPECT_TRUE(emptyCopy.dynamicMembers().empty());

    source.setUnknownAlias("com.example.Gone");
    for (int i = 0; i < 20; ++i)
        source.set("m" + std::to_string(i), rt::Value(i));
    rt::Object copy(source);
    rt::Object assigned;
    assigned.set("old", rt::Value(1));
    assigned = source;
    source.setUnknownAlias("");
    source.dynamicMembers().clear();
    EXPECT_EQ(source.unknownAlias(), "");
    EXPECT_TRUE(source.get("m3").isUndefined());
    for (const rt::Object* object : {&copy, &assigned}) {
        EXPECT_EQ(object->unknownAlias(), "com.example.Gone");
        EXPECT_EQ(object->dynamicMembers().size(), 20u);
        EXPECT_EQ(object->get("m13").toInt32(), 13);
        EXPECT_TRUE(object->get("old").isUndefined());
    }
    assigned = source;
    EXPECT_EQ(assigned.unknownAlias(), "");
    EXPECT_TRUE(assigned.dynamicMembers().empty());

    // Cleared, reserved and filled again: found through the index once more.
    source.dynamicMembers().reserve(30);
    for (int i = 0; i < 30; ++i)
        source.set("n" + std::to_string(i), rt::Value(i));
    EXPECT_TRUE(source.deleteProperty("n0"));
    EXPECT_EQ(source.get("n29").toInt32(), 29);
    EXPECT_EQ(source.dynamicMembers().entries().front().first, "n1");
}

TEST(Array, DenseAndAssociativeParts) {
    auto array = rt::Array::of({1, "two"});
    array->set("name", rt::Value("assoc"));
    array->set("3", rt::Value(true));
    EXPECT_EQ(array->length(), 4u);
    EXPECT_TRUE(array->at(2).isUndefined());
    EXPECT_EQ(array->get("name").toString(), "assoc");
    EXPECT_EQ(array->dynamicMembers().size(), 1u);
    // "03" is not an index: it is an associative key.
    array->set("03", rt::Value(5));
    EXPECT_EQ(array->length(), 4u);
    EXPECT_EQ(array->join(), "1,two,,true");
    EXPECT_EQ(array->indexOf(rt::Value("two")), 1);
    EXPECT_EQ(array->get("length").toInt32(), 4);
}

TEST(Array, HolesAreAbsentAndTakeNoMemory) {
    auto array = rt::Array::of({1, "two"});
    array->set("4000000000", rt::Value(3));
    EXPECT_EQ(array->length(), 4000000001u);
    EXPECT_TRUE(array->hasOwnProperty("4000000000"));
    EXPECT_FALSE(array->hasOwnProperty("2"));
    EXPECT_TRUE(array->get("2").isUndefined());
    array->set("length", rt::Value(4294967295u));
    EXPECT_EQ(array->length(), 4294967295u);
    EXPECT_LE(array->items().capacity(), 2u);

    // An undefined element is present; deleting it leaves a hole and the length.
    array->set("2", rt::Value());
    EXPECT_TRUE(array->hasOwnProperty("2"));
    EXPECT_TRUE(array->deleteProperty("2"));
    EXPECT_FALSE(array->hasOwnProperty("2"));
    EXPECT_EQ(array->indexOf(rt::Value()), -1);
    EXPECT_TRUE(array->deleteProperty("0"));
    EXPECT_EQ(array->get("1"), rt::Value("two"));
    EXPECT_EQ(array->indexOf(rt::Value(3)), -1); // beyond what an int index can say
    array->set("length", rt::Value(4));
    EXPECT_FALSE(array->hasOwnProperty("4000000000"));
    EXPECT_EQ(array->join(), ",two,,");
}

TEST(Array, ElementsKeepTheirIndexAcrossHoles) {
    auto array = rt::Array::create();
    array->set("2", rt::Value("c"));
    array->unshift(rt::Value("a"));
    EXPECT_EQ(array->join(), "a,,,c");
    EXPECT_FALSE(array->hasOwnProperty("1"));
    array->push(rt::Value("d"));
    EXPECT_EQ(array->get("4"), rt::Value("d"));
    EXPECT_EQ(array->shift(), rt::Value("a"));
    EXPECT_FALSE(array->hasOwnProperty("0"));
    EXPECT_EQ(array->get("2"), rt::Value("c"));
    EXPECT_EQ(array->indexOf(rt::Value("d")), 3);

    // Trailing holes: push goes after them, pop takes them one at a time.
    array->setLength(5);
    array->push(rt::Value("e"));
    EXPECT_EQ(array->join("/"), "//c/d//e");
    EXPECT_EQ(array->pop(), rt::Value("e"));
    EXPECT_TRUE(array->pop().isUndefined());
    EXPECT_EQ(array->length(), 4u);
    EXPECT_EQ(array->pop(), rt::Value("d"));
    EXPECT_EQ(array->length(), 3u);

    // Filling the holes from the front makes the array dense again.
    array->setAt(0, rt::Value("x"));
    array->setAt(1, rt::Value("y"));
    EXPECT_EQ(array->items(), (std::vector<rt::Value>{"x", "y", "c"}));
    EXPECT_TRUE(array->isDense());
    array->setAt(3, rt::Value("z"));
    EXPECT_EQ(array->items().size(), 4u);
}

TEST(Array, EnumerationAndCopiesSkipHoles) {
    auto array = rt::Array::of({1});
    array->setAt(3, rt::Value("x"));
    array->setLength(6);
    std::vector<uint32_t> indices;
    array->forEachElement([&](uint32_t index, const rt::Value&) { indices.push_back(index); });
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 3}));
    // A small gap stays in the vector, its holes read as undefined there.
    EXPECT_EQ(array->items(),
              (std::vector<rt::Value>{1, rt::Value(), rt::Value(), "x", rt::Value(), rt::Value()}));
    EXPECT_EQ(array->denseLength(), 1u);
    auto copy = array->slice();
    EXPECT_EQ(copy->length(), 6u);
    EXPECT_FALSE(copy->hasOwnProperty("1"));
    EXPECT_EQ(copy->get("3"), rt::Value("x"));
    array->clearElements();
    EXPECT_EQ(array->length(), 0u);
    EXPECT_FALSE(array->hasOwnProperty("3"));
}

TEST(Array, JoinOfSharedSubArraysEndsWithinItsBudget) {
    // Fails by SIGALRM instead of running for hours.
    alarm(120);
    // 39 levels of [child, child]: 2^39 paths to the innermost array.
    auto array = rt::Array::of({1});
    for (int level = 0; level < 39; ++level)
        array = rt::Array::of({array, array});
    std::string text = array->join();
    EXPECT_EQ(text.substr(0, 6), "1,1,1,");
    EXPECT_LE(text.size(), rt::Array::kMaxJoinWork);
    // Holes cost no work of their own: with no separator nothing is written for them.
    auto holes = rt::Array::of({"a"});
    holes->setLength(4000000000u);
    holes->push(rt::Value("b"));
    EXPECT_EQ(holes->join(""), "ab");
    EXPECT_LE(holes->join().size(), rt::Array::kMaxJoinWork);
    alarm(0);
}

TEST(Array, ArrayContainingItselfPrintsWithoutRecursing) {
    auto array = rt::Array::of({1});
    auto vector = rt::VectorObject::create();
    array->push(rt::Value(array));
    array->push(rt::Value(vector));
    vector->push(rt::Value(array));
    EXPECT_EQ(rt::Value(array).toString(), "1,,");
    EXPECT_EQ(vector->toString(), "1,,");
    array->items().clear(); // break the cycle for the leak checker
}

TEST(Dictionary, ObjectKeysByIdentityAndNumbersByValue) {
    auto dictionary = rt::Dictionary::create();
    auto first = rt::Object::create();
    auto second = rt::Object::create();
    dictionary->insert(rt::Value(first), rt::Value(1));
    dictionary->insert(rt::Value(second), rt::Value(2));
    dictionary->insert(rt::Value(1), rt::Value("int"));
    dictionary->insert(rt::Value(1.0), rt::Value("number"));
    dictionary->insert(rt::Value("1"), rt::Value("text"));

    EXPECT_EQ(dictionary->size(), 4u);
    EXPECT_EQ(dictionary->lookup(rt::Value(second)).toInt32(), 2);
    EXPECT_EQ(dictionary->lookup(rt::Value(1u)).toString(), "number");
    EXPECT_EQ(dictionary->lookup(rt::Value("1")).toString(), "text");
    EXPECT_TRUE(dictionary->lookup(rt::Value(rt::Object::create())).isUndefined());

    EXPECT_TRUE(dictionary->remove(rt::Value(first)));
    EXPECT_EQ(dictionary->entries().front().second.toInt32(), 2);
    EXPECT_EQ(dictionary->lookup(rt::Value(1)).toString(), "number");
}

TEST(Vector, TypedVectorsJoinTheirItems) {
    auto numbers = rt::VectorNumber::create({1.5, 2, -0.0});
    EXPECT_EQ(numbers->toString(), "1.5,2,0");
    auto objects = rt::VectorObject::create("com.vexmoor.X");
    objects->push(rt::Value(rt::Array::of({1, 2})));
    objects->push(rt::Value::null());
    EXPECT_EQ(objects->toString(), "1,2,");
    EXPECT_EQ(objects->itemsAs<rt::Array>().front()->length(), 2u);
}

TEST(Date, UtcFieldsAndConstruction) {
    struct Case {
        double year, month, day, hours, minutes, seconds, milliseconds;
        double expected;
    };
    const Case cases[] = {
        {1970, 0, 1, 0, 0, 0, 0, 0},
        {2000, 1, 29, 12, 30, 15, 500, 951827415500.0},
        {1969, 11, 31, 23, 59, 59, 999, -1},
        {2024, 12, 1, 0, 0, 0, 0, 1735689600000.0}, // month 12 rolls into the next year
    };
    for (const Case& c : cases) {
        double time = rt::Date::utc(c.year, c.month, c.day, c.hours, c.minutes, c.seconds, c.milliseconds);
        EXPECT_EQ(time, c.expected) << c.year << "-" << c.month;
    }
    rt::Date leap(951827415500.0);
    EXPECT_EQ(leap.fullYearUTC(), 2000);
    EXPECT_EQ(leap.monthUTC(), 1);
    EXPECT_EQ(leap.dateUTC(), 29);
    EXPECT_EQ(leap.dayUTC(), 2);
    EXPECT_EQ(leap.hoursUTC(), 12);
    EXPECT_EQ(leap.millisecondsUTC(), 500);
    EXPECT_EQ(rt::Date(-1).fullYearUTC(), 1969);
    EXPECT_TRUE(std::isnan(rt::Date(NAN).monthUTC()));
    EXPECT_EQ(rt::Date(NAN).toString(), "Invalid Date");
    EXPECT_EQ(rt::Date(0).toString(), "Thu Jan 1 00:00:00 GMT+0000 1970");
}

TEST(Date, TimesBeyondTheLanguageRangeMakeAnInvalidDate) {
    const double invalid[] = {6.7e299, -6.7e299, INFINITY, -INFINITY, 8.64e15 + 1, -8.64e15 - 1};
    for (double time : invalid) {
        SCOPED_TRACE(time);
        rt::Date constructed(time);
        ASSERT_TRUE(std::isnan(constructed.getTime()));
        auto set = rt::Date::create(0);
        set->setTime(time);
        ASSERT_TRUE(std::isnan(set->getTime()));
        EXPECT_EQ(constructed.toString(), "Invalid Date");
        EXPECT_TRUE(std::isnan(set->fullYearUTC()));
    }
    EXPECT_EQ(rt::Date(8.64e15).toString(), "Sat Sep 13 00:00:00 GMT+0000 275760");
    EXPECT_EQ(rt::Date(-8.64e15).toString(), "Tue Apr 20 00:00:00 GMT+0000 -271821");
}

TEST(XML, ParsesAndWritesBackAndRejectsMalformedText) {
    auto xml = rt::XML::parse("<a x=\"1\"><b>text</b></a>");
    EXPECT_EQ(std::string(xml->root().name()), "a");
    EXPECT_EQ(xml->toXMLString(), "<a x=\"1\"><b>text</b></a>");
    EXPECT_THROW(rt::XML::parse("<a><b></a>"), rt::TypeError);
}

TEST(Vector, TextOfSharedNestedVectorsEndsWithinTheJoinBudget) {
    // Fails by SIGALRM instead of running for hours.
    alarm(120);
    // 39 levels of [child, child], alternating vectors and arrays: one budget covers both.
    auto inner = rt::VectorInt::create({1});
    rt::Value level(inner);
    for (int depth = 0; depth < 39; ++depth) {
        if (depth % 2 == 0) {
            auto vector = rt::VectorObject::create();
            vector->push(level);
            vector->push(level);
            level = rt::Value(vector);
        } else {
            level = rt::Value(rt::Array::of({level, level}));
        }
    }
    std::string text = level.toString();
    EXPECT_EQ(text.substr(0, 6), "1,1,1,");
    EXPECT_LE(text.size(), rt::Array::kMaxJoinWork);
    alarm(0);
    // Small vectors print in full, as before.
    auto vector = rt::VectorObject::create();
    vector->push(rt::Value(rt::VectorNumber::create({1.5, 2})));
    vector->push(rt::Value::null());
    vector->push(rt::Value(rt::Array::of({"a", "b"})));
    EXPECT_EQ(vector->toString(), "1.5,2,,a,b");
}

TEST(Array, RemoveElementsIfMovesLaterElementsAndHolesDown) {
    alarm(60);
    const auto isOne = [](const rt::Value& value) { return value.strictEquals(rt::Value(1)); };
    struct Case {
        uint32_t limit;
        std::vector<std::pair<uint32_t, rt::Value>> elements;
        uint32_t length;
        uint32_t removed;
        std::vector<std::pair<uint32_t, rt::Value>> expected;
        uint32_t expectedLength;
    };
    const std::vector<Case> cases = {
        // Dense: the same as erasing from the vector.
        {UINT32_MAX, {{0, 1}, {1, "a"}, {2, 1}, {3, "b"}}, 4, 2, {{0, "a"}, {1, "b"}}, 2},
        {1, {{0, 1}, {1, "a"}, {2, 1}}, 3, 1, {{0, "a"}, {1, 1}}, 2},
        {UINT32_MAX, {{0, "a"}}, 1, 0, {{0, "a"}}, 1},
        // Sparse: holes and far elements move down by the count removed before them.
        {UINT32_MAX,
         {{0, 1}, {2, "a"}, {4000000000u, 1}, {4000000001u, "b"}},
         4000000005u,
         2,
         {{1, "a"}, {3999999999u, "b"}},
         4000000003u},
        {1,
         {{0, "a"}, {3000000000u, 1}, {4000000000u, 1}},
         4000000001u,
         1,
         {{0, "a"}, {3999999999u, 1}},
         4000000000u},
    };
    for (const Case& c : cases) {
        auto array = rt::Array::create();
        for (const auto& [index, value] : c.elements)
            array->setAt(index, value);
        array->setLength(c.length);
        array->set("name", rt::Value("kept"));
        EXPECT_EQ(array->removeElementsIf(isOne, c.limit), c.removed);
        std::vector<std::pair<uint32_t, rt::Value>> elements;
        array->forEachElement(
            [&](uint32_t index, const rt::Value& value) { elements.emplace_back(index, value); });
        EXPECT_EQ(elements, c.expected);
        EXPECT_EQ(array->length(), c.expectedLength);
        EXPECT_EQ(array->get("name"), rt::Value("kept"));
    }
    alarm(0);
}
