/*
 * Checks how rt::URLVariables turns a set of members into a query string and back. The static
 * escape and unescape are tried alone on byte strings, then toString and decode on whole sets, and
 * the last test feeds the output of toString to create and compares the values. Member order is
 * part of what is expected: toString is compared as one string, and the decoded members are walked
 * by position. A part that cannot be decoded is expected to throw an rt::Error with id 2101.
 */
#include "rt/net/URLVariables.h"

#include "rt/lang/Array.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using rt::URLVariables;

// Escaping works on the UTF-8 bytes and writes capital hex digits: ö is the bytes C3 B6 and
// becomes %C3%B6. Even - _ . and ~ are escaped, which encodeURIComponent would leave alone.
TEST(URLVariables, EscapesEverythingButAsciiLettersAndDigits) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcXYZ019", "abcXYZ019"},
        {"", ""},
        {"a b", "a%20b"},
        {"a+b&c=d%", "a%2Bb%26c%3Dd%25"},
        {"-_.~*/@", "%2D%5F%2E%7E%2A%2F%40"},
        {"J\xC3\xB6rg", "J%C3%B6rg"},
        {"\xE2\x82\xAC", "%E2%82%AC"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(URLVariables::escape(text), escaped) << text;
}

// Malformed escapes stay as text instead of failing. %uD83D%uDE00 is a surrogate pair and has to
// give one four-byte character, U+1F600.
TEST(URLVariables, UnescapesPercentBytesAndUtf16UnitsButKeepsPlus) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a%20b", "a b"},
        {"J%C3%B6rg", "J\xC3\xB6rg"},
        {"%c3%b6", "\xC3\xB6"},
        {"%u00E9t%u00e9", "\xC3\xA9t\xC3\xA9"},
        {"%uD83D%uDE00", "\xF0\x9F\x98\x80"},
        {"a+b", "a+b"},
        {"100%", "100%"},
        {"%zz%4", "%zz%4"},
        {"%u12", "%u12"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(URLVariables::unescape(text), plain) << text;
}

TEST(URLVariables, ToStringWritesMembersInInsertionOrderAndArraysAsRepeatedPairs) {
    auto variables = URLVariables::create();
    variables->set("zeta", "1");
    variables->set("alpha", "x y");
    variables->set("list", rt::Array::of({1, "two"}));
    variables->set("flag", true);
    // Setting a name again replaces its value but keeps its first position, so zeta still leads
    // the output.
    variables->set("zeta", "again");
    EXPECT_EQ(variables->toString(), "zeta=again&alpha=x%20y&list=1&list=two&flag=true");
    EXPECT_EQ(URLVariables::create()->toString(), "");
}

TEST(URLVariables, DecodesPairs) {
    struct Case {
        std::string source;
        std::vector<std::pair<std::string, std::string>> members;
    };
    const std::vector<Case> cases = {
        {"a=1&b=two", {{"a", "1"}, {"b", "two"}}},
        {"name=J%C3%B6rg&x=%20", {{"name", "J\xC3\xB6rg"}, {"x", " "}}},
        {"empty=&=nameless", {{"empty", ""}, {"", "nameless"}}},
        {"k=a=b", {{"k", "a=b"}}},
        {"&a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
        {"sp%20ace=v", {{"sp ace", "v"}}},
    };
    for (const Case& test : cases) {
        auto variables = URLVariables::create(test.source);
        // ASSERT and not EXPECT, because the loop below indexes test.members once per decoded
        // member and a surplus one would read past its end.
        ASSERT_EQ(variables->dynamicMembers().size(), test.members.size()) << test.source;
        size_t index = 0;
        for (const auto& [name, value] : variables->dynamicMembers()) {
            EXPECT_EQ(name, test.members[index].first) << test.source;
            EXPECT_EQ(value.toString(), test.members[index].second) << test.source;
            ++index;
        }
    }
}

TEST(URLVariables, DecodeTurnsARepeatedNameIntoAnArray) {
    auto variables = URLVariables::create("id=1&other=x&id=2");
    // A second decode adds to the members already there. The array keeps the position of the first
    // id, so toString writes all three ids before other.
    variables->decode("id=3");
    auto ids = variables->get("id").as<rt::Array>();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->join(), "1,2,3");
    EXPECT_EQ(variables->toString(), "id=1&id=2&id=3&other=x");
}

TEST(URLVariables, DecodeOfAPartWithoutEqualsThrowsError2101) {
    auto variables = URLVariables::create();
    try {
        variables->decode("a=1&broken");
        FAIL() << "decode accepted a part without '='";
    } catch (const rt::Error& error) {
        EXPECT_EQ(error.errorID(), 2101);
    }
}

TEST(URLVariables, DecodeOfToStringGivesTheSameValues) {
    auto variables = URLVariables::create();
    variables->set("json", "{\"uuids\":[\"A-1\"],\"n\":3}");
    variables->set("base64", "ab+/cd==");
    // Left unescaped, the & would split this value, and the part after it has no '=', so decode
    // would throw.
    variables->set("text", "\xE2\x82\xAC 5 & more");
    auto decoded = URLVariables::create(variables->toString());
    for (const auto& [name, value] : variables->dynamicMembers())
        EXPECT_EQ(decoded->get(name).toString(), value.toString()) << name;
}

} // namespace
