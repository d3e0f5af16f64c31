#pragma once

#include "formats/json/JSONTokenizer.h"
#include "rt/lang/Value.h"

#include <deque>
#include <string_view>
#include <vector>

namespace formats::json {

// Decodes a whole JSON text into the runtime's values (plain objects, arrays,
// strings, numbers, Booleans, null) in its constructor. Lenient mode
// (`strict` false) also takes leading and trailing commas, hexadecimal
// numbers, NaN, raw control characters in strings and any text after the
// value. Throws JSONParseError.
class JSONDecoder {
public:
    // Arrays and objects nest at most this deep; deeper text is refused
    // rather than exhausting the stack.
    static constexpr int kMaxDepth = 512;

    JSONDecoder(std::string_view s, bool strict);

    const rt::Value& getValue() const { return m_Value; }

private:
    // A read that may find the end of the input.
    void nextToken() { m_Token = m_Tokenizer.getNextToken(); }
    // A read that must find a token.
    void nextValidToken();
    void checkValidToken();
    rt::Value parseValue();
    rt::Value parseArray();
    rt::Value parseObject();
    void enter();

    bool m_Strict = true;
    rt::Value m_Value;
    JSONTokenizer m_Tokenizer;
    JSONToken* m_Token = nullptr;
    int m_Depth = 0;
    // Elements of the arrays being read, one list per nesting level, reused
    // so that each array gets its storage in one allocation of the final size.
    std::deque<std::vector<rt::Value>> m_ArrayScratch;
};

} // namespace formats::json
