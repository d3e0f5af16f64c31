/*
 * Turns a token into a runtime value, derived from its type on request. The same value, as text,
 * goes into error messages, while takeValue lets the decoder move a string out instead of copying
 * it.
 */
#include "formats/json/JSONToken.h"

#include "rt/lang/Num.h"

#include <cmath>

namespace formats::json {

namespace {

// -0 stays a Number.
rt::Value numberValue(double number) {
    // The range test comes before the cast, which would be undefined for a double outside 32 bits.
    // So 3.0 becomes the int 3, while 0.5 and 2147483648 stay doubles.
    if (number >= -2147483648.0 && number <= 2147483647.0 && number == std::trunc(number) &&
        !(number == 0 && std::signbit(number)))
        return rt::Value(static_cast<int32_t>(number));
    return rt::Value(number);
}

} // namespace

rt::Value JSONToken::value() const {
    switch (m_Type) {
    case JSONTokenType::COMMA:
        return rt::Value(",");
    case JSONTokenType::LEFT_BRACE:
        return rt::Value("{");
    case JSONTokenType::RIGHT_BRACE:
        return rt::Value("}");
    case JSONTokenType::LEFT_BRACKET:
        return rt::Value("[");
    case JSONTokenType::RIGHT_BRACKET:
        return rt::Value("]");
    case JSONTokenType::COLON:
        return rt::Value(":");
    case JSONTokenType::TRUE_:
        return rt::Value(true);
    case JSONTokenType::FALSE_:
        return rt::Value(false);
    case JSONTokenType::NAN_:
        return rt::Value(rt::num::kNaN);
    case JSONTokenType::STRING:
        return rt::Value(m_Text);
    case JSONTokenType::NUMBER:
        return numberValue(m_Number);
    // Covers the null keyword as well as UNKNOWN.
    default:
        return rt::Value::null();
    }
}

std::string JSONToken::text() const {
    return value().toString();
}

rt::Value JSONToken::takeValue() {
    if (m_Type == JSONTokenType::STRING)
        return rt::Value(std::move(m_Text));
    return value();
}

} // namespace formats::json
