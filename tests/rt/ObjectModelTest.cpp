#include "rt/lang/Array.h"
#include "rt/lang/Date.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pugixml.hpp>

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
    EXPECT_THROW(array->setAt(rt::Array::kMaxDenseLength + 1, rt::Value(1)), rt::RangeError);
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

TEST(XML, ParsesAndWritesBackAndRejectsMalformedText) {
    auto xml = rt::XML::parse("<a x=\"1\"><b>text</b></a>");
    EXPECT_EQ(std::string(xml->root().name()), "a");
    EXPECT_EQ(xml->toXMLString(), "<a x=\"1\"><b>text</b></a>");
    EXPECT_THROW(rt::XML::parse("<a><b></a>"), rt::TypeError);
}
