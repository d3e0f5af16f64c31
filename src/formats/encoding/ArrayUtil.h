#pragma once

#include "rt/Forward.h"

namespace formats::encoding {

// Comparisons, copies and removals on the runtime's arrays, all by strict
// equality (no conversions; NaN equals nothing).
class ArrayUtil {
public:
    ArrayUtil() = delete;

    static bool arraysAreEqual(const rt::Array& arr1, const rt::Array& arr2);
    // Shallow copies.
    static rt::ArrayPtr copyArray(const rt::Array& arr);
    // Each distinct element once, first occurrences in their order.
    static rt::ArrayPtr createUniqueCopy(const rt::Array& a);
    // Removes every element equal to `value`, in place.
    static void removeValueFromArray(rt::Array& arr, const rt::Value& value);
    static bool arrayContainsValue(const rt::Array& arr, const rt::Value& value);
};

} // namespace formats::encoding
