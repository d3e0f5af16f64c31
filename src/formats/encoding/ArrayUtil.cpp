/*
 * Compares, copies and filters runtime arrays by strict equality, visiting stored elements through
 * callbacks; the unique copy tests each element against its own partial result, so its cost grows
 * with elements times distinct values.
 */
#include "formats/encoding/ArrayUtil.h"

#include "rt/lang/Array.h"

namespace formats::encoding {

bool ArrayUtil::arraysAreEqual(const rt::Array& arr1, const rt::Array& arr2) {
    if (arr1.length() != arr2.length())
        return false;
    // A hole reads as undefined: only the indices where either array holds an
    // element can differ, so a long run of holes costs nothing.
    bool isEqual = true;
    const auto compareWith = [&isEqual](const rt::Array& other) {
        return [&isEqual, &other](uint32_t index, const rt::Value& value) {
            if (isEqual && !value.strictEquals(other.at(index)))
                isEqual = false;
        };
    };
    arr1.forEachElement(compareWith(arr2));
    // The second pass finds elements that sit opposite a hole in arr1: for [1, hole] and [1, 5]
    // the first pass sees just index 0.
    if (isEqual)
        arr2.forEachElement(compareWith(arr1));
    return isEqual;
}

rt::ArrayPtr ArrayUtil::copyArray(const rt::Array& arr) {
    return arr.slice();
}

rt::ArrayPtr ArrayUtil::createUniqueCopy(const rt::Array& a) {
    auto unique = rt::Array::create();
    a.forEachElement([&](uint32_t, const rt::Value& item) {
        // NaN never equals itself, so repeated NaN elements are all kept.
        if (!arrayContainsValue(*unique, item))
            unique->push(item);
    });
    return unique;
}

void ArrayUtil::removeValueFromArray(rt::Array& arr, const rt::Value& value) {
    arr.removeElementsIf([&value](const rt::Value& item) { return item.strictEquals(value); });
}

bool ArrayUtil::arrayContainsValue(const rt::Array& arr, const rt::Value& value) {
    bool isFound = false;
    // The walk has no early exit; once set, the flag stays set.
    arr.forEachElement(
        [&](uint32_t, const rt::Value& item) { isFound = isFound || item.strictEquals(value); });
    return isFound;
}

} // namespace formats::encoding
