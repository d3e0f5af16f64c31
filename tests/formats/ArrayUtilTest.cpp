#include "formats/encoding/ArrayUtil.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

using formats::encoding::ArrayUtil;

TEST(ArrayUtil, ComparesByStrictEquality) {
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*rt::Array::of({1, 2}), *rt::Array::of({1, 2})));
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
    EXPECT_NE(copy, source);
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*copy, *source));
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(*ArrayUtil::createUniqueCopy(*source), *rt::Array::of({1, 2, 3})));
}

TEST(ArrayUtil, RemovesEveryEqualValue) {
    struct Case {
        std::vector<rt::Value> items;
        rt::Value value;
        std::vector<rt::Value> expected;
    };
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
