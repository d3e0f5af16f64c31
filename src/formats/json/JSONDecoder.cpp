#include "formats/json/JSONDecoder.h"

#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

namespace formats::json {

JSONDecoder::JSONDecoder(std::string_view s, bool strict) : m_Strict(strict), m_Tokenizer(s, strict) {
    nextToken();
    m_Value = parseValue();
    if (m_Strict) {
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

void JSONDecoder::enter() {
    if (++m_Depth > kMaxDepth)
        m_Tokenizer.parseError("Nesting deeper than " + std::to_string(kMaxDepth) + " levels");
}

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
    if (!m_Strict && m_Token->type() == JSONTokenType::COMMA) {
        nextValidToken();
        if (m_Token->type() != JSONTokenType::RIGHT_BRACKET)
            m_Tokenizer.parseError("Leading commas are not supported.  Expecting ']' but found " +
                                   m_Token->text());
        --m_Depth;
        return rt::Value(std::move(array));
    }
    if (m_ArrayScratch.size() < static_cast<size_t>(m_Depth))
        m_ArrayScratch.resize(static_cast<size_t>(m_Depth));
    std::vector<rt::Value>& items = m_ArrayScratch[static_cast<size_t>(m_Depth) - 1];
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
    while (true) {
        checkValidToken();
        if (m_Token->type() != JSONTokenType::STRING)
            m_Tokenizer.parseError("Expecting string but found " + m_Token->text());
        std::string key = m_Token->takeString();
        nextValidToken();
        if (m_Token->type() != JSONTokenType::COLON)
            m_Tokenizer.parseError("Expecting : but found " + m_Token->text());
        nextToken();
        // A plain object: its members go straight to the dynamic members.
        object->dynamicMembers().set(key, parseValue());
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
    --m_Depth;
    return rt::Value(std::move(object));
}

} // namespace formats::json
