#pragma once

#include "engine/defs/DefsCatalogue.h"
#include "rt/lang/Value.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// Reading the list fields of definition records. A stored list may be an
// Array or a typed vector (of records, ints, uints or numbers); a field may
// also hold null, which reads as an empty list.
class TagListFields {
public:
    TagListFields() = delete;

    // The records of a list field; null entries are kept (readers skip them).
    // A field holding something other than a list of T reads as empty after
    // one error line naming the field.
    template <typename T>
    static DefsList<T> records(const rt::Value& field, std::string_view fieldName, std::string_view channel) {
        if (field.isNullish())
            return DefsList<T>();
        return DefsList<T>::of(field, fieldName, channel);
    }

    // The entries of any list as values (ints and numbers of a numeric vector
    // become numbers); empty for null or a non-list.
    static std::vector<rt::Value> values(const rt::Value& field);
    // The entries as numbers (NaN for an entry that is not one).
    static std::vector<double> numbers(const rt::Value& field);
    static size_t length(const rt::Value& field);
};

} // namespace engine
