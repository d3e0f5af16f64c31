/*
 * Writes a value by recursion, appending to one string while the constructor runs. convertToString
 * picks the form by type, and arrays and objects call back into it for their contents. Both are
 * bracketed by enter and leave, so m_Path holds the chain from the outermost container to the
 * current one. That chain serves both the cycle check and the depth limit.
 */
#include "formats/json/JSONEncoder.h"

#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace formats::json {

namespace {

// Bytes from 0x80 up need no escape, so UTF-8 sequences pass through unchanged.
bool needsEscape(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\';
}

template <typename Integer> void appendInteger(std::string& out, Integer value) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion always fits.
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

JSONEncoder::JSONEncoder(const rt::Value& value) {
    convertToString(value);
}

void JSONEncoder::convertToString(const rt::Value& value) {
    switch (value.type()) {
    case rt::Value::Type::String:
        escapeString(value.asString(), m_JsonString);
        return;
    case rt::Value::Type::Int:
        appendInteger(m_JsonString, value.toInt32());
        return;
    case rt::Value::Type::Uint:
        appendInteger(m_JsonString, value.toUint32());
        return;
    case rt::Value::Type::Number: {
        double number = value.toNumber();
        m_JsonString += std::isfinite(number) ? rt::num::toString(number) : "null";
        return;
    }
    case rt::Value::Type::Boolean:
        m_JsonString += value.asBoolean() ? "true" : "false";
        return;
    case rt::Value::Type::Object: {
        const rt::ObjectPtr& object = value.asObject();
        // A null object pointer leaves the switch and is written as null, like Undefined and Null.
        if (!object)
            break;
        if (auto* array = dynamic_cast<const rt::Array*>(object.get()))
            arrayToString(*array);
        else
            objectToString(*object);
        return;
    }
    case rt::Value::Type::Undefined:
    case rt::Value::Type::Null:
        break;
    }
    m_JsonString += "null";
}

// Copies plain text in runs, with `runStart` at the first byte not yet written. For a"b the quote
// flushes a and adds its escape; the append after the loop writes b.
void JSONEncoder::escapeString(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(c))
            continue;
        out.append(text.substr(runStart, i - runStart));
        runStart = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            break;
        }
    }
    out.append(text.substr(runStart));
    out += '"';
}

void JSONEncoder::arrayToString(const rt::Array& array) {
    enter(array);
    const auto& items = array.items();
    // Elements take precedence: an array that has both elements and dynamic members is written as
    // a list, without the members.
    if (!items.empty()) {
        m_JsonString += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                m_JsonString += ',';
            convertToString(items[i]);
        }
        m_JsonString += ']';
    } else if (array.dynamicMembers().empty()) {
        m_JsonString += "[]";
    } else {
        // An empty array used as a map is written as an object.
        membersToString(array, false);
    }
    leave();
}

void JSONEncoder::objectToString(const rt::Object& object) {
    enter(object);
    const rt::ClassInfo* info = object.classInfo();
    // Without class information the dynamic members are the content; with it, only the declared
    // fields are written.
    if (!info) {
        membersToString(object, true);
        leave();
        return;
    }
    m_JsonString += '{';
    bool isFirst = true;
    for (const rt::FieldInfo* field : info->fields()) {
        // A field without a getter cannot be read, so it is left out like a transient one.
        if (field->isTransient || !field->get)
            continue;
        // The comma depends on what has been written, not on the position, so skipped fields leave
        // no stray commas.
        if (!isFirst)
            m_JsonString += ',';
        isFirst = false;
        escapeString(field->name, m_JsonString);
        m_JsonString += ':';
        convertToString(field->get(object));
    }
    m_JsonString += '}';
    leave();
}

void JSONEncoder::membersToString(const rt::Object& object, bool isSkippingFunctions) {
    m_JsonString += '{';
    bool isFirst = true;
    for (const auto& [name, value] : object.dynamicMembers()) {
        // With the flag set, a number a and a function f give {"a":1}; without it, functions go on
        // to convertToString like other values.
        if (isSkippingFunctions && value.is<rt::Function>())
            continue;
        if (!isFirst)
            m_JsonString += ',';
        isFirst = false;
        escapeString(name, m_JsonString);
        m_JsonString += ':';
        convertToString(value);
    }
    m_JsonString += '}';
}

void JSONEncoder::enter(const rt::Object& object) {
    // Compares addresses along the current path only. The same object may therefore appear twice
    // side by side, as leave() has removed it in between; only an object inside itself is refused.
    if (std::find(m_Path.begin(), m_Path.end(), &object) != m_Path.end())
        throw rt::TypeError("JSONEncoder: the value contains itself and cannot be written as JSON");
    // The 512th level is accepted, the 513th throws.
    if (static_cast<int>(m_Path.size()) >= kMaxDepth)
        throw rt::RangeError("JSONEncoder: the value nests deeper than " + std::to_string(kMaxDepth) +
                             " levels");
    m_Path.push_back(&object);
}

} // namespace formats::json
