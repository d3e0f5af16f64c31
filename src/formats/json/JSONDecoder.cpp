/*
 * Parses JSON by recursive descent, entirely within the constructor. The tokenizer rewrites one
 * token at each read, so its contents must be used before the next read. A parse function starts
 * with the first token of its value current and returns with the last one current; the caller
 * reads on from there. Arrays and objects gather their contents in lists kept per nesting depth
 * and move them into the result at the closing bracket. The destructor offers these lists to the
 * next decoder on the thread.
 */
#include "formats/json/JSONDecoder.h"

#include "formats/json/JSONParseError.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <string>

namespace formats::json {

namespace {

// Lists longer than this are not kept for the next decoder.
constexpr size_t kJsonKeptLevelValues = 4096;

} // namespace

// Returns the thread's slot by reference, so that a decoder can take the lists out and put them
// back.
std::unique_ptr<JSONDecoder::Levels>& JSONDecoder::keptLevels() {
    thread_local std::unique_ptr<Levels> t_Kept;
    return t_Kept;
}

// Call only after enter(): depth 1 is index 0. Growing a deque at its end leaves references to
// existing elements valid, which the outer arrays and objects rely on while deeper levels are
// added.
JSONDecoder::Level& JSONDecoder::level() {
    if (m_Levels->size() < static_cast<size_t>(m_Depth))
        m_Levels->resize(static_cast<size_t>(m_Depth));
    return (*m_Levels)[static_cast<size_t>(m_Depth) - 1];
}

// Runs only after a successful decode. If the constructor throws, the lists are freed with the
// other members and the next decoder starts with new ones.
JSONDecoder::~JSONDecoder() {
    for (Level& each : *m_Levels) {
        each.values.clear();
        // clear() keeps the capacity; swapping with an empty vector gives the memory back.
        if (each.values.capacity() > kJsonKeptLevelValues)
            std::vector<rt::Value>().swap(each.values);
        if (each.keys.size() > kJsonKeptLevelValues)
            each.keys.resize(kJsonKeptLevelValues);
    }
    // With two decoders alive on one thread, the first to be destroyed fills the slot and the
    // lists of the other are freed.
    std::unique_ptr<Levels>& kept = keptLevels();
    if (!kept)
        kept = std::move(m_Levels);
}

JSONDecoder::JSONDecoder(std::string_view s, bool strict)
    : m_Strict(strict), m_Tokenizer(s, strict), m_Levels(std::move(keptLevels())) {
    // The slot is empty for a thread's first decoder and while another decoder holds the lists.
    if (!m_Levels)
        m_Levels = std::make_unique<Levels>();
    if (s.size() / 2 > kMaxElements)
        checkElementCount(s);
    nextToken();
    m_Value = parseValue();
    if (m_Strict) {
        // White space and comments may still follow the value, since the tokenizer skips them
        // before it reports the end.
        nextToken();
        if (m_Token)
            m_Tokenizer.parseError("Unexpected characters left in input stream");
    }
}

void JSONDecoder::nextValidToken() {
    nextToken();
    checkValidToken();
}

void JSONDecoder::checkValidToken() {
    if (!m_Token)
        m_Tokenizer.parseError("Unexpected end of input");
}

void JSONDecoder::checkElementCount(std::string_view s) {
    // Every value but the root follows a comma or opens an array or object
    // that is not empty; commas and brackets inside strings and comments do
    // not count. The count may exceed the values by a trailing comma per
    // array or object (lenient text), never fall below them.
    const char* p = s.data();
    const char* const end = p + s.size();
    // Starts at 1 for the root: [1,2] counts 3, one more for the bracket and one for the comma,
    // while [] stays at 1.
    size_t count = 1;
    // Keeps the bracket of [ ] and the last comma of [1, ] out of the count.
    const auto nextIsClose = [&end](const char* q) {
        while (q < end && (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r'))
            ++q;
        return q < end && (*q == ']' || *q == '}');
    };
    while (p < end) {
        switch (*p) {
        case '"':
            for (++p; p < end && *p != '"'; ++p) {
                if (*p == '\\')
                    ++p;
            }
            break;
        case '/':
            if (p + 1 < end && p[1] == '/') {
                while (p < end && *p != '\n')
                    ++p;
            } else if (p + 1 < end && p[1] == '*') {
                const std::string_view rest(p + 2, static_cast<size_t>(end - p - 2));
                const size_t close = rest.find("*/");
                // Stops on the slash that ends the comment; the step at the end of the loop then
                // passes it, as it does the closing quote of a string.
                p = close == std::string_view::npos ? end : p + 2 + close + 1;
            }
            break;
        case ',':
        case '[':
        case '{':
            if (!nextIsClose(p + 1) && ++count > kMaxElements)
                throw JSONParseError("More than " + std::to_string(kMaxElements) +
                                         " elements in one document: refused",
                                     0, std::string(s));
            break;
        default:
            break;
        }
        if (p < end)
            ++p;
    }
}

// Each normal return from parseArray and parseObject undoes this by hand. After an error the depth
// no longer matters, as the decoder is never completed.
void JSONDecoder::enter() {
    if (++m_Depth > kMaxDepth)
        m_Tokenizer.parseError("Nesting deeper than " + std::to_string(kMaxDepth) + " levels");
}

// Works on the token already read, so callers advance first; the end of the input is caught here
// for them.
rt::Value JSONDecoder::parseValue() {
    checkValidToken();
    switch (m_Token->type()) {
    case JSONTokenType::LEFT_BRACE:
        return parseObject();
    case JSONTokenType::LEFT_BRACKET:
        return parseArray();
    case JSONTokenType::STRING:
    case JSONTokenType::NUMBER:
    case JSONTokenType::TRUE_:
    case JSONTokenType::FALSE_:
    case JSONTokenType::NULL_:
        return m_Token->takeValue();
    case JSONTokenType::NAN_:
        if (!m_Strict)
            return rt::Value(rt::num::kNaN);
        [[fallthrough]];
    default:
        // Also refuses the trailing comma of a strict [1,], where the closing bracket arrives as
        // if it were a value.
        m_Tokenizer.parseError("Unexpected " + m_Token->text());
    }
}

rt::Value JSONDecoder::parseArray() {
    enter();
    auto array = rt::Array::create();
    nextValidToken();
    if (m_Token->type() == JSONTokenType::RIGHT_BRACKET) {
        --m_Depth;
        return rt::Value(std::move(array));
    }
    // Lenient text may write an empty array as [,] but [,1] is still refused.
    if (!m_Strict && m_Token->type() == JSONTokenType::COMMA) {
        nextValidToken();
        if (m_Token->type() != JSONTokenType::RIGHT_BRACKET)
            m_Tokenizer.parseError("Leading commas are not supported.  Expecting ']' but found " +
                                   m_Token->text());
        --m_Depth;
        return rt::Value(std::move(array));
    }
    // Nested arrays and objects use deeper levels, so this list is untouched while parseValue
    // recurses.
    std::vector<rt::Value>& items = level().values;
    items.clear();
    while (true) {
        items.push_back(parseValue());
        nextValidToken();
        if (m_Token->type() == JSONTokenType::RIGHT_BRACKET)
            break;
        if (m_Token->type() != JSONTokenType::COMMA)
            m_Tokenizer.parseError("Expecting ] or , but found " + m_Token->text());
        nextToken();
        if (!m_Strict) {
            checkValidToken();
            if (m_Token->type() == JSONTokenType::RIGHT_BRACKET)
                break;
        }
    }
    array->items().assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    // Drops the moved-from values but keeps the capacity for the next array or object at this
    // depth.
    items.clear();
    --m_Depth;
    return rt::Value(std::move(array));
}

rt::Value JSONDecoder::parseObject() {
    enter();
    auto object = rt::Object::create();
    nextValidToken();
    if (m_Token->type() == JSONTokenType::RIGHT_BRACE) {
        --m_Depth;
        return rt::Value(std::move(object));
    }
    if (!m_Strict && m_Token->type() == JSONTokenType::COMMA) {
        nextValidToken();
        if (m_Token->type() != JSONTokenType::RIGHT_BRACE)
            m_Tokenizer.parseError("Leading commas are not supported.  Expecting '}' but found " +
                                   m_Token->text());
        --m_Depth;
        return rt::Value(std::move(object));
    }
    Level& here = level();
    std::vector<rt::Value>& values = here.values;
    std::vector<std::string>& keys = here.keys;
    values.clear();
    // `keys` may still hold strings of earlier objects at this depth, so only the first `count`
    // belong to this one. After an object with three keys, one with a single key leaves
    // keys.size() at 3 and `count` at 1.
    size_t count = 0;
    while (true) {
        // Needed for strict text, where the token after a comma has not been checked yet.
        checkValidToken();
        if (m_Token->type() != JSONTokenType::STRING)
            m_Tokenizer.parseError("Expecting string but found " + m_Token->text());
        // Copied into a kept string: the token keeps its buffer for the next string.
        if (count == keys.size())
            keys.emplace_back(m_Token->stringBuffer());
        else
            keys[count].assign(m_Token->stringBuffer());
        ++count;
        nextValidToken();
        if (m_Token->type() != JSONTokenType::COLON)
            m_Tokenizer.parseError("Expecting : but found " + m_Token->text());
        nextToken();
        values.push_back(parseValue());
        nextValidToken();
        if (m_Token->type() == JSONTokenType::RIGHT_BRACE)
            break;
        if (m_Token->type() != JSONTokenType::COMMA)
            m_Tokenizer.parseError("Expecting } or , but found " + m_Token->text());
        nextToken();
        if (!m_Strict) {
            checkValidToken();
            if (m_Token->type() == JSONTokenType::RIGHT_BRACE)
                break;
        }
    }
    // A plain object: its members go straight to the dynamic members, in
    // order; a repeated key keeps its first place and takes the last value.
    rt::PropertyMap& target = object->dynamicMembers();
    target.reserve(count);
    // {"a":1,"b":2,"a":3} ends as a = 3, b = 2.
    for (size_t index = 0; index < count; ++index)
        target.set(keys[index], std::move(values[index]));
    values.clear();
    --m_Depth;
    return rt::Value(std::move(object));
}

} // namespace formats::json
