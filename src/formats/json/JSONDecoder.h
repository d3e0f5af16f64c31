#pragma once

#include "formats/json/JSONTokenizer.h"
#include "rt/lang/Value.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
    // Values in one document (the root, array elements and object members)
    // at most: a text of 2 MB or less cannot hold more (a value and its comma
    // take two bytes), and the largest content file holds about 12,000. A
    // longer text is counted first, so a hostile one is refused before
    // anything of it is built.
    static constexpr size_t kMaxElements = 1000000;

    JSONDecoder(std::string_view s, bool strict);
    ~JSONDecoder();
    JSONDecoder(const JSONDecoder&) = delete;
    JSONDecoder& operator=(const JSONDecoder&) = delete;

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
    // Refuses a text of more than kMaxElements values, from a count of its
    // commas and of its arrays and objects that are not empty.
    void checkElementCount(std::string_view s);

    bool m_Strict = true;
    rt::Value m_Value;
    JSONTokenizer m_Tokenizer;
    JSONToken* m_Token = nullptr;
    int m_Depth = 0;
    // What the arrays and objects being read hold so far, one level per
    // nesting depth, so that each gets its storage in one allocation of the
    // final size. The keys' strings stay (cleared, with their buffers) for the
    // next object of the level. The levels pass from one decoder of the
    // thread to the next.
    struct Level {
        std::vector<rt::Value> values;
        std::vector<std::string> keys;
    };
    using Levels = std::deque<Level>;
    static std::unique_ptr<Levels>& keptLevels();
    // The level of the current depth.
    Level& level();

    std::unique_ptr<Levels> m_Levels;
};

} // namespace formats::json
