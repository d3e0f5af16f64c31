#pragma once

#include "rt/lang/Error.h"

#include <string>

namespace formats::json {

// A syntax error in JSON text: where it was found (the read position just
// after the offending character, in UTF-16 code units) and the whole input.
class JSONParseError : public rt::Error {
public:
    explicit JSONParseError(const std::string& message = "", int location = 0, std::string text = "")
        : rt::Error(message, 0, "JSONParseError"), m_Location(location), m_Text(std::move(text)) {}

    int location() const { return m_Location; }
    const std::string& text() const { return m_Text; }

private:
    int m_Location = 0;
    std::string m_Text;
};

} // namespace formats::json
