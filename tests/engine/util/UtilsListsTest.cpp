/*
 * Exercises the Utils helpers that work on dynamically typed values: list tests and edits,
 * comparisons, dictionaries, object copies and argument binding. Inputs are wrapped in rt::Value,
 * so one helper is tried with arrays, typed vectors, plain objects and null, and the answers for
 * unsuitable input are pinned down as well. Edits happen in place, which is why the tests keep
 * their own pointer to a list and inspect it after the call. A further group uses arrays with
 * billions of holes to show that the work depends on the elements present and not on the length.
 * Random numbers and the process alarm are shared by the whole run, so tests that touch them put
 * them back.
 */
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace {

using engine::Utils;
using rt::Value;

// NaN is not equal even to itself, which makes it the awkward input for the numeric, ordering and
// field comparison tests.
constexpr double kUtilsListsNaN = std::numeric_limits<double>::quiet_NaN();

// A record with two scalar fields and one object field.
class ScoreRecord : public rt::Object {
    RT_DECLARE_CLASS(ScoreRecord)

public:
    double score = 0;
    std::string label;
    rt::ObjectPtr detail;
};

// Ties the field names to the C++ members and gives the class its runtime name. getClassName later
// reports just "ScoreRecord", without the package.
RT_DEFINE_CLASS(ScoreRecord, "com.vexmoor.test", rt::Object, [](rt::ClassBuilder<ScoreRecord>& c) {
    c.field("score", &ScoreRecord::score)
        .field("label", &ScoreRecord::label)
        .field("detail", &ScoreRecord::detail);
})

rt::ObjectPtr recordWithId(int32_t id) {
    auto record = rt::Object::create();
    record->set("id", id);
    return record;
}

TEST(UtilsLists, ArrayAndVectorTests) {
    EXPECT_TRUE(Utils::isArrayOrVector(Value(rt::Array::create())));
    EXPECT_TRUE(Utils::isArrayOrVector(Value(rt::VectorInt::create())));
    EXPECT_TRUE(Utils::isArrayOrVector(Value(rt::VectorObject::create("String"))));
    EXPECT_TRUE(Utils::isArrayOrVector(Value(rt::VectorObject::create())));
    EXPECT_FALSE(Utils::isArrayOrVector(Value(rt::Dictionary::create())));
    EXPECT_FALSE(Utils::isArrayOrVector(Value(rt::Object::create())));
    EXPECT_FALSE(Utils::isArrayOrVector(Value::null()));
    // isArray is the narrower test: a typed vector passes isArrayOrVector but not this one.
    EXPECT_FALSE(Utils::isArray(Value(rt::VectorInt::create())));
    EXPECT_EQ(Utils::getClassName(Value(rt::Array::create())), "Array");
    EXPECT_EQ(Utils::getClassName(Value(std::make_shared<ScoreRecord>())), "ScoreRecord");
}

TEST(UtilsLists, ValueTests) {
    // Empty text is not numeric, yet null is, and so is true. A default-built Value is not null
    // and fails the test. Surrounding blanks, exponents and hexadecimal text are accepted.
    const std::pair<Value, bool> numeric[] = {
        {Value(""), false},    {Value("3.5"), true},  {Value("1e3"), true}, {Value(" 7 "), true},
        {Value("0x1F"), true}, {Value("abc"), false}, {Value(0), true},     {Value(kUtilsListsNaN), false},
        {Value(true), true},   {Value::null(), true}, {Value(), false}};
    for (const auto& [value, expected] : numeric)
        EXPECT_EQ(Utils::isNumeric(value), expected) << value.toString();
    // Null and a default-built Value part ways here too: only the latter counts as a primitive
    // scalar.
    EXPECT_FALSE(Utils::isPrimitiveScalar(Value::null()));
    EXPECT_TRUE(Utils::isPrimitiveScalar(Value()));
    EXPECT_TRUE(Utils::isPrimitiveScalar(Value("x")));
    EXPECT_TRUE(Utils::isEmptyObject(Value::null()));
    EXPECT_FALSE(Utils::isEmptyObject(Value(recordWithId(1))));
}

TEST(UtilsLists, MakeListUniqueKeepsFirstLooselyEqualValue) {
    // Loose equality makes 1 and "1" duplicates, so the number, which comes first, survives and
    // the text goes.
    auto list = rt::Array::of({1, "1", 2, 1, 2});
    Utils::makeListUnique(Value(list));
    EXPECT_EQ(list->join(), "1,2");
    // A run of equal neighbours catches a loop that steps on after a removal and so skips the
    // element that has just moved into the gap.
    auto threes = rt::VectorInt::create({3, 3, 3});
    Utils::makeListUnique(Value(threes));
    EXPECT_EQ(threes->items(), std::vector<int32_t>{3});
}

TEST(UtilsLists, AddUniqueUsesStrictEquality) {
    auto list = rt::Array::of({1, 2});
    // Strict equality keeps "1" apart from 1, so the text is appended. The 2 in the next call is
    // already present, so the length ends at 3.
    Utils::addUnique(Value(list), Value("1"));
    Utils::addUnique(Value(list), Value(2));
    ASSERT_EQ(list->length(), 3u);
    EXPECT_TRUE(list->at(2).isString());
    // A plain object is no list; the call must pass quietly instead of throwing.
    Utils::addUnique(Value(rt::Object::create()), Value(1));
}

TEST(UtilsLists, CountCopyClearShuffle) {
    auto list = rt::Array::of({1, 2, 3, 4});
    EXPECT_EQ(Utils::countFilter(Value(list), [](const Value& v) { return Value(v.toInt32() % 2 == 0); }), 2);
    EXPECT_EQ(Utils::countFilter(Value::null(), [](const Value&) { return Value(true); }), 0);
    auto copy = Utils::copyList(Value(rt::VectorNumber::create({1.5, 2.5})));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->join(), "1.5,2.5");
    // Input that is not a list yields a null pointer, not an empty array, so callers have to check
    // the result.
    EXPECT_EQ(Utils::copyList(Value(rt::Object::create())), nullptr);

    // A source fixed at 0 makes the shuffle repeatable. Swapping from the end with index 0 gives
    // the expected order: 1,2,3,4 becomes 4,2,3,1, then 3,2,4,1, then 2,3,4,1.
    const auto previous = engine::MathUtils::setRandomSource([] { return 0.0; });
    Utils::randomizeList(Value(list));
    // The source is shared by the process, so it is restored before the check that follows.
    engine::MathUtils::setRandomSource(previous);
    EXPECT_EQ(list->join(), "2,3,4,1");
    Utils::clearList(Value(list));
    EXPECT_EQ(list->length(), 0u);
}

TEST(UtilsLists, BinarySearchOverSortedRecords) {
    // The search relies on records already sorted by the field, here in ascending order. The
    // result is an index: 5 is at 2, 7 at the last place, 3, and 4 falls between two records and
    // gives -1.
    auto records = rt::Array::create();
    for (int32_t id : {1, 3, 5, 7})
        records->push(Value(recordWithId(id)));
    EXPECT_EQ(Utils::bsearch(Value(records), "id", Value(5)), 2);
    EXPECT_EQ(Utils::bsearch(Value(records), "id", Value(4)), -1);
    EXPECT_EQ(Utils::bsearch(Value(records), "id", Value(7)), 3);
    EXPECT_EQ(Utils::bsearch(Value(rt::Array::create()), "id", Value(1)), -1);
    EXPECT_EQ(Utils::bsearch(Value(rt::Object::create()), "id", Value(1)), -1);
    // Null is treated differently from a plain object: it throws, whereas the object merely gives
    // -1.
    EXPECT_THROW(Utils::bsearch(Value::null(), "id", Value(1)), rt::TypeError);
}

TEST(UtilsLists, OpCompareByCode) {
    struct Case {
        Value one;
        uint32_t code;
        Value two;
        bool expected;
    };
    // Two texts compare as text, so "10" is less than "9" because '1' sorts before '9'. Text
    // against a number compares as numbers, and 10 < 9 is false. The none code and the unlisted
    // code 9 give false even for equal operands.
    const Case cases[] = {
        {2, Utils::kComparisonGreaterThan, 1, true},
        {"10", Utils::kComparisonLessThan, "9", true},
        {"10", Utils::kComparisonLessThan, 9, false},
        {1, Utils::kComparisonNone, 1, false},
        {kUtilsListsNaN, Utils::kComparisonGreaterThanEqual, kUtilsListsNaN, false},
        {1, Utils::kComparisonEqualTo, "1", true},
        {2, Utils::kComparisonLessThanEqual, 2, true},
        {3, 9, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::opCompare(c.one, c.code, c.two), c.expected)
            << c.one.toString() << " " << c.code << " " << c.two.toString();
    // 6 is 4 + 2, so it contains 2 but not 1. A value of 0 is never reported as contained, not
    // even in 0.
    EXPECT_TRUE(Utils::doesFlagContainValue(6, 2));
    EXPECT_FALSE(Utils::doesFlagContainValue(6, 1));
    EXPECT_FALSE(Utils::doesFlagContainValue(0, 0));
}

TEST(UtilsLists, PrimitivesAreEqualComparesScalarFields) {
    // Null on either side gives false, even when both sides are null.
    EXPECT_FALSE(Utils::primitivesAreEqual(Value::null(), Value::null()));
    auto a = std::make_shared<ScoreRecord>();
    auto b = std::make_shared<ScoreRecord>();
    // Two NaN scores must not count as a difference, although NaN == NaN is false.
    a->score = kUtilsListsNaN;
    b->score = kUtilsListsNaN;
    // Texts that are not numbers read as NaN on both sides and are skipped.
    a->label = "x";
    b->label = "y";
    // Only one record has a detail object. Object fields are left out of the comparison, so the
    // records still count as equal.
    a->detail = rt::Object::create();
    EXPECT_TRUE(Utils::primitivesAreEqual(Value(a), Value(b)));
    // Now both texts read as numbers, and 1 differs from 2.
    a->label = "1";
    b->label = "2";
    EXPECT_FALSE(Utils::primitivesAreEqual(Value(a), Value(b)));
    EXPECT_FALSE(Utils::primitivesAreEqual(Value(a), Value::null()));
}

TEST(UtilsLists, DictionariesAndElementCounts) {
    auto dictionary = rt::Dictionary::create();
    auto key = rt::Object::create();
    dictionary->insert(Value(key), Value(1));
    dictionary->insert(Value("a"), Value(2));
    // The copy holds its keys weakly, so the local `key` pointer matters: it keeps the object key
    // alive, and with it the entry, until the size is checked below.
    const auto weakCopy = Utils::copyDictionary(dictionary, Utils::COPY_DICTIONARY_FLAG_WEAK_KEYS);
    EXPECT_TRUE(weakCopy->weakKeys());
    EXPECT_EQ(weakCopy->lookup(Value(key)).toInt32(), 1);
    EXPECT_EQ(Utils::getNumElements(Value(dictionary)), 2);
    Utils::clearDictionary(dictionary);
    EXPECT_FALSE(Utils::hasElements(Value(dictionary)));
    // Clearing the source must leave the copy with both of its entries.
    EXPECT_EQ(weakCopy->size(), 2u);

    const auto xml = rt::XML::parse("<a><b/>text<c/></a>");
    // Only the child elements b and c are counted; the text between them is not.
    EXPECT_EQ(Utils::getNumElements(Value(xml)), 2);
    auto object = rt::Object::create();
    object->set("x", 1);
    object->set("y", 2);
    EXPECT_EQ(Utils::objectToArray(Value(object))->join(), "1,2");
    EXPECT_EQ(Utils::cloneObject(Value(object))->get("y").toInt32(), 2);
}

TEST(UtilsLists, CurryPutsHeldArgumentsFirst) {
    auto subtract = rt::Function::create(
        [](const std::vector<Value>& arguments) {
            return Value(arguments.at(0).toNumber() - arguments.at(1).toNumber());
        },
        2);
    // The held 10 comes first, giving 10 - 3 = 7. Had it been put last, the result would be -7.
    const auto curried = Utils::curry(subtract, {Value(10)});
    EXPECT_EQ(curried->call({Value(3)}).toNumber(), 7);
}

TEST(UtilsLists, ErrorEventsThrowAndOwnersComeFromRootNames) {
    // The event is turned into a C++ exception rather than ignored.
    EXPECT_THROW(Utils::throwErrorEvent(rt::Object()), rt::Error);
    // Text without a number, empty text and null share the answer -1, so -1 means that no owner
    // was found.
    EXPECT_EQ(Utils::ownerPlayerIdFromRootName(Value("abc")), -1);
    EXPECT_EQ(Utils::ownerPlayerIdFromRootName(Value("")), -1);
    EXPECT_EQ(Utils::ownerPlayerIdFromRootName(Value::null()), -1);
    EXPECT_EQ(Utils::ownerPlayerIdFromRootName(Value("1234")), 1234);
    EXPECT_TRUE(Utils::fixCompilerBug());
}

// [a, <holes>, b, c] with c four billion places in: a reply can spell it in a few bytes.
rt::ArrayPtr hugeSparseList(Value a, Value b, Value c) {
    auto list = rt::Array::of({a});
    // Writing far beyond the end leaves holes in between and raises the length to the highest
    // index plus one, 4000000001, which still fits in 32 unsigned bits.
    list->setAt(3999999999u, b);
    list->setAt(4000000000u, c);
    return list;
}

// Collects index and value together, so a check can tell an element that moved from one that
// stayed, without ever listing the holes.
std::vector<std::pair<uint32_t, Value>> elementsOf(const rt::Array& list) {
    std::vector<std::pair<uint32_t, Value>> elements;
    list.forEachElement([&](uint32_t index, const Value& value) { elements.emplace_back(index, value); });
    return elements;
}

TEST(UtilsLists, HugeSparseListsCostOnlyTheirElements) {
    // Fails by SIGALRM instead of walking four billion holes.
    alarm(60);
    const auto isEven = [](const Value& v) { return Value(v.toInt32() % 2 == 0); };
    EXPECT_EQ(Utils::countFilter(Value(hugeSparseList(2, 3, 4)), isEven), 2);

    auto copy = Utils::copyList(Value(hugeSparseList(1, 2, 3)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->length(), 4000000001u);
    EXPECT_EQ(elementsOf(*copy),
              (std::vector<std::pair<uint32_t, Value>>{{0, 1}, {3999999999u, 2}, {4000000000u, 3}}));

    struct Case {
        const char* name;
        std::function<void(const Value&)> change;
        std::vector<std::pair<uint32_t, Value>> expected;
        uint32_t length;
    };
    // Removing an element shifts everything after it down by one and shortens the list by one,
    // holes included: taking out index 0 moves 3999999999 to 3999999998. Appending uses the old
    // length, 4000000001, as the new index.
    const std::vector<Case> cases = {
        {"addUnique finds a far element",
         [](const Value& list) { Utils::addUnique(list, Value(3)); },
         {{0, 1}, {3999999999u, 2}, {4000000000u, 3}},
         4000000001u},
        {"addUnique appends at the length",
         [](const Value& list) { Utils::addUnique(list, Value(9)); },
         {{0, 1}, {3999999999u, 2}, {4000000000u, 3}, {4000000001u, 9}},
         4000000002u},
        {"removeElement moves the rest down",
         [](const Value& list) { Utils::removeElement(list, Value(1)); },
         {{3999999998u, 2}, {3999999999u, 3}},
         4000000000u},
        {"removeElement finds a far element",
         [](const Value& list) { Utils::removeElement(list, Value(2)); },
         {{0, 1}, {3999999999u, 3}},
         4000000000u},
        {"makeListUnique",
         [](const Value& list) { Utils::makeListUnique(list); },
         {{0, 1}, {3999999999u, 2}},
         4000000000u},
    };
    for (const Case& c : cases) {
        // The uniqueness case needs a duplicate, so its last element is "1", loosely equal to the
        // leading 1. The list is rebuilt for every case because the change alters it in place.
        auto list =
            c.name == std::string("makeListUnique") ? hugeSparseList(1, 2, "1") : hugeSparseList(1, 2, 3);
        c.change(Value(list));
        EXPECT_EQ(elementsOf(*list), c.expected) << c.name;
        EXPECT_EQ(list->length(), c.length) << c.name;
    }
    // Cancels the pending timer; otherwise it could go off during a later test in the same
    // process.
    alarm(0);
}

TEST(UtilsLists, RemoveElementTakesOnlyTheFirstMatch) {
    auto list = rt::Array::of({1, 2, 1});
    Utils::removeElement(Value(list), Value(1));
    EXPECT_EQ(list->join(), "2,1");
    // The typed vector must follow the same rule as the array: the first 1 goes and the later one
    // stays.
    auto ints = rt::VectorInt::create({1, 2, 1});
    Utils::removeElement(Value(ints), Value(1));
    EXPECT_EQ(ints->items(), (std::vector<int32_t>{2, 1}));
}

} // namespace
