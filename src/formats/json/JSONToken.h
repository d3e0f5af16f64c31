#pragma once

#include "formats/json/JSONTokenType.h"
#include "rt/lang/Value.h"

#include <string>

namespace formats::json {

// One token of JSON text. A tokenizer rewrites a single token for every token
// it reads, so a token's contents are valid only until the next read.
class JSONToken {
public:
    explicit JSONToken(int type = JSONTokenType::UNKNOWN) : m_Type(type) {}

    int type() const { return m_Type; }
    // The character of a punctuation token; true, false, null or NaN for the
    // keywords; the decoded text of a string; the number of a number.
    rt::Value value() const;
    // The value's text form, as error messages quote it.
    std::string text() const;

    // Rewriting the token in place.
    void set(int type) { m_Type = type; }
    // Integral numbers within 32 bits are held as ints (as the language's
    // own number parsing leaves them), others as doubles.
    void setNumber(double number) {
        m_Type = JSONTokenType::NUMBER;
        m_Number = number;
    }
    // The text buffer of a STRING token; the tokenizer fills it.
    std::string& stringBuffer() { return m_Text; }

    // Moved out for the decoder (the token is spent).
    std::string takeString() { return std::move(m_Text); }
    // The value, moved out where it is a string (the token is spent).
    rt::Value takeValue();

private:
    int m_Type = JSONTokenType::UNKNOWN;
    std::string m_Text;
    double m_Number = 0;
};

} // namespace formats::json
