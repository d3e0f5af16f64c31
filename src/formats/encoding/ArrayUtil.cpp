#include "formats/encoding/ArrayUtil.h"

#include "rt/lang/Array.h"

namespace formats::encoding {

bool ArrayUtil::arraysAreEqual(const rt::Array& arr1, const rt::Array& arr2) {
    if (arr1.length() != arr2.length())
        return false;
    for (uint32_t i = 0; i < arr1.length(); ++i) {
        if (!arr1.at(i).strictEquals(arr2.at(i)))
            return false;
    }
    return true;
}

rt::ArrayPtr ArrayUtil::copyArray(const rt::Array& arr) {
    return rt::Array::create(arr.items());
}

rt::ArrayPtr ArrayUtil::createUniqueCopy(const rt::Array& a) {
    auto unique = rt::Array::create();
    for (const rt::Value& item : a.items()) {
        if (!arrayContainsValue(*unique, item))
            unique->push(item);
    }
    return unique;
}

void ArrayUtil::removeValueFromArray(rt::Array& arr, const rt::Value& value) {
    auto& items = arr.items();
    // From the last element down, so removals do not shift what is still to be visited.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].strictEquals(value))
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool ArrayUtil::arrayContainsValue(const rt::Array& arr, const rt::Value& value) {
    for (const rt::Value& item : arr.items()) {
        if (item.strictEquals(value))
            return true;
    }
    return false;
}

} // namespace formats::encoding
