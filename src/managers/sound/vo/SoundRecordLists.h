#pragma once

#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <memory>
#include <vector>

namespace managers::vo {

// The items of a list field of the sound records, which the data gives as an
// Array or a typed vector; null for anything else (null included).
inline const std::vector<rt::Value>* soundRecordListItems(const std::shared_ptr<rt::Object>& list) {
    if (const auto* array = dynamic_cast<const rt::Array*>(list.get()))
        return &array->items();
    if (const auto* vector = dynamic_cast<const rt::VectorObject*>(list.get()))
        return &vector->items();
    return nullptr;
}

} // namespace managers::vo
