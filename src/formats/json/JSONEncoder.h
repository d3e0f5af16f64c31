#pragma once

#include "rt/Forward.h"

#include <string>
#include <string_view>
#include <vector>

namespace formats::json {

// Writes a runtime value as one line of JSON text without white space:
// strings, numbers (NaN and infinities as null), Booleans, null, arrays, plain
// objects (members in insertion order, functions skipped) and instances of
// registered classes (their declared fields and readable accessors in
// declaration order, fields marked transient skipped). The text is computed
// in the constructor. A value that contains itself throws rt::TypeError, and
// nesting deeper than kMaxDepth throws rt::RangeError; errors raised by a
// field's getter propagate.
class JSONEncoder {
public:
    static constexpr int kMaxDepth = 512;

    explicit JSONEncoder(const rt::Value& value);

    const std::string& getString() const { return m_JsonString; }

    // The quoted, escaped form of a text (UTF-8 in and out).
    static void escapeString(std::string_view text, std::string& out);

private:
    void convertToString(const rt::Value& value);
    void arrayToString(const rt::Array& array);
    void objectToString(const rt::Object& object);
    void membersToString(const rt::Object& object, bool isSkippingFunctions);
    void enter(const rt::Object& object);
    void leave() { m_Path.pop_back(); }

    std::string m_JsonString;
    // The objects being written, outermost first: finding one again is a cycle.
    std::vector<const rt::Object*> m_Path;
};

} // namespace formats::json
