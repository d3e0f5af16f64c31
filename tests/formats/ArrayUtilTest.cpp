/*
 * Checks comparison, copying and removal on rt::Array, first with short arrays and then with
 * arrays about four billion long that hold only a few elements. Strict equality decides
 * everywhere. arraysAreEqual is tested on its own first and then serves as the yardstick for the
 * copy and removal tests, so a change in it shows up in those as well.
 */
#include "formats/encoding/ArrayUtil.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>
#include <unistd.h>

using formats::encoding::ArrayUtil;

TEST(ArrayUtil, ComparesByStrictEquality) {
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*rt::Array::of({1, 2}), *rt::Array::of({1, 2})));
    // Numbers compare by value whatever C++ type they came from, so 1.0 equals 1 and 2u equals 2.
    // The text "1" does not equal 1, and NaN equals nothing, itself included.
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*rt::Array::of({1, 2}), *rt::Array::of({1.0, 2u})));
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(*rt::Array::of({1}), *rt::Array::of({1, 2})));
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(*rt::Array::of({1}), *rt::Array::of({"1"})));
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(*rt::Array::of({rt::num::kNaN}), *rt::Array::of({rt::num::kNaN})));
    EXPECT_TRUE(ArrayUtil::arrayContainsValue(*rt::Array::of({1, "x"}), rt::Value("x")));
    EXPECT_FALSE(ArrayUtil::arrayContainsValue(*rt::Array::of({1, "x"}), rt::Value(rt::num::kNaN)));
}

TEST(ArrayUtil, CopiesAndUniqueCopies) {
    auto source = rt::Array::of({1, 2, 1, 3, 2});
    auto copy = ArrayUtil::copyArray(*source);
    // Compares the array pointers: the copy must be a separate array, since equal content is
    // checked next.
    EXPECT_NE(copy, source);
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*copy, *source));
    // The first occurrence of each value stays, in its original order.
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*ArrayUtil::createUniqueCopy(*source), *rt::Array::of({1, 2, 3})));
}

TEST(ArrayUtil, RemovesEveryEqualValue) {
    struct Case {
        std::vector<rt::Value> items;
        rt::Value value;
        std::vector<rt::Value> expected;
    };
    // The run of three equal values catches a loop that skips the element moving into a removed
    // slot. An undefined value can be removed like any other, and "1" leaves the number 1 in
    // place.
    const Case cases[] = {
        {{1, 2, 1}, 1, {2}},
        {{1, 1, 1}, 1, {}},
        {{}, 1, {}},
        {{1, rt::Value(), 2}, rt::Value(), {1, 2}},
        {{"a", 1}, "1", {"a", 1}},
    };
    for (const Case& c : cases) {
        auto array = rt::Array::create(c.items);
        ArrayUtil::removeValueFromArray(*array, c.value);
        EXPECT_TRUE(ArrayUtil::arraysAreEqual(*array, *rt::Array::create(c.expected))) << array->join();
    }
}

TEST(ArrayUtil, HugeSparseArraysCostOnlyTheirElements) {
    // Fails by SIGALRM instead of walking four billion holes.
    alarm(60);
    // Elements are set first and the length last, which leaves holes behind the final element
    // where the length reaches further.
    const auto sparse = [](std::vector<std::pair<uint32_t, rt::Value>> elements, uint32_t length) {
        auto array = rt::Array::create();
        for (auto& [index, value] : elements)
            array->setAt(index, value);
        array->setLength(length);
        return array;
    };
    // Close to the uint32_t limit of 4294967295, yet far + 1 still fits without wrapping to 0.
    const uint32_t far = 4000000000u;
    auto source = sparse({{0, 1}, {1, 2}, {far, 1}}, far + 1);
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*source, *sparse({{0, 1}, {1, 2}, {far, 1}}, far + 1)));
    // A hole reads as undefined, and an element can differ anywhere.
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*sparse({{3, rt::Value()}}, far), *sparse({}, far)));
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(*source, *sparse({{0, 1}, {1, 2}, {far, 2}}, far + 1)));
    // Both have the same length, but here the last slot is a hole and reads as undefined, not 1.
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(*sparse({{0, 1}, {1, 2}}, far + 1), *source));
    EXPECT_FALSE(
        ArrayUtil::arraysAreEqual(*source, *sparse({{0, 1}, {1, 2}, {far - 1, 7}, {far, 1}}, far + 1)));

    auto copy = ArrayUtil::copyArray(*source);
    EXPECT_EQ(copy->length(), far + 1);
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*copy, *source));
    // Index 2 must stay a hole in the copy and not turn into a stored undefined.
    EXPECT_FALSE(copy->hasElement(2));
    // Holes add no undefined entry to the unique copy, so two values are left.
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*ArrayUtil::createUniqueCopy(*source), *rt::Array::of({1, 2})));
    EXPECT_TRUE(ArrayUtil::arrayContainsValue(*sparse({{far, "x"}}, far + 1), rt::Value("x")));
    // Holes are no elements: undefined is only found where it was set.
    EXPECT_FALSE(ArrayUtil::arrayContainsValue(*sparse({{far, "x"}}, far + 1), rt::Value()));

    // Both 1s go, at index 0 and at far, so the length falls from far + 1 to far - 1 and the 2
    // moves from index 1 to 0.
    ArrayUtil::removeValueFromArray(*source, rt::Value(1));
    EXPECT_EQ(source->length(), far - 1);
    EXPECT_EQ(source->at(0), rt::Value(2));
    // Adds up both stores, so the check holds wherever the array keeps its one remaining element.
    EXPECT_EQ(source->sparseItems().size() + source->items().size(), 1u);
    // Cancels the timer; otherwise the signal could end the process during a later test.
    alarm(0);
}
