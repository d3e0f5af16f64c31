#pragma once

#include "rt/lang/Value.h"

#include <memory>
#include <string_view>
#include <vector>

namespace managers {

// Reads a catalogue's list of records out of the global data table: an Array
// or a typed vector whose items are all records of the class T or null (nulls
// are kept; readers skip them). Anything else (no such key, another kind of
// value, an item of another class) gives an empty list and one error line.
class RecordList {
public:
    RecordList() = delete;

    template <typename T>
    static std::vector<std::shared_ptr<T>> read(std::string_view key, std::string_view logChannel) {
        const rt::Value value = dataValue(key);
        std::vector<std::shared_ptr<T>> records;
        const std::vector<rt::Value>* items = listItems(value);
        if (!items) {
            reportRejected(key, logChannel, value, "it is no list");
            return records;
        }
        records.reserve(items->size());
        for (const rt::Value& item : *items) {
            std::shared_ptr<T> record = item.as<T>();
            if (!record && !item.isNullish()) {
                reportRejected(key, logChannel, item, "an item is no record of its class");
                return {};
            }
            records.push_back(std::move(record));
        }
        return records;
    }

private:
    static rt::Value dataValue(std::string_view key);
    // The items of an Array or a typed vector of objects; null for any other value.
    static const std::vector<rt::Value>* listItems(const rt::Value& value);
    static void reportRejected(std::string_view key, std::string_view logChannel, const rt::Value& value,
                               std::string_view reason);
};

} // namespace managers
