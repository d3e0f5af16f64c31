/*
 * Decodes JSON texts in strict and lenient mode and compares values, error messages and error
 * locations with fixed expectations or with Node's JSON.parse. Most checks go through roundTrip,
 * which writes the decoded value back with the encoder, so a change in the encoder's output can
 * fail tests here too. decodeOutcome turns a parse error into data, so that tables can mix
 * accepted and rejected texts. Other tests look at the runtime types, the limits on depth and
 * element count, invalid UTF-8 and decoders that run one after another on the same thread.
 */
#include "ExternalTool.h"

#include "formats/json/JSON.h"
#include "formats/json/JSONDecoder.h"
#include "formats/json/JSONEncoder.h"
#include "formats/json/JSONParseError.h"
#include "formats/json/JSONTokenizer.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

using formats::json::JSON;
using formats::json::JSONDecoder;
using formats::json::JSONParseError;

namespace {

// For example, nested(3, '[', ']') gives [[[]]]: the innermost pair is empty, and the depth counts
// every pair.
std::string nested(int depth, char open, char close) {
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

// For depth 2 this gives {"a":{"a":1}}, with a number inside the innermost object.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    text += std::string(static_cast<size_t>(depth), '}');
    return text;
}

// The decoded value written back as JSON, to compare with the reference's stringify.
std::string roundTrip(std::string_view text, bool strict) {
    return JSON::encode(JSON::decode(text, strict));
}

// Either json or the pair of message and location is filled in, depending on isError.
struct Outcome {
    bool isError = false;
    std::string message;
    int location = 0;
    std::string json;
};

// Only JSONParseError becomes an outcome. Any other exception, such as one thrown by the encoder
// inside roundTrip, leaves this function and fails the test.
Outcome decodeOutcome(std::string_view text, bool strict) {
    Outcome outcome;
    try {
        outcome.json = roundTrip(text, strict);
    } catch (const JSONParseError& error) {
        outcome.isError = true;
        outcome.message = error.message();
        outcome.location = error.location();
    }
    return outcome;
}

} // namespace

TEST(JSONDecoder, AgreesWithNodeJsonParseOnACorpus) {
    REQUIRE_TOOL("node");
    // Both sides must accept or reject the same texts and write accepted ones identically. Strict
    // mode still takes comments and unknown escapes such as \q, which JSON.parse rejects, and it
    // decodes a lone surrogate to U+FFFD, which JSON.stringify does not write. Such texts would
    // break the comparison and belong in the table of the next test.
    std::vector<std::string> corpus = {
        R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})",
        R"([1, 2.5, -0, 1E5, 1e-7, 1.5e+300, 123456789012345678901234567890, 0.1, 5e-324,
            1.7976931348623157e308, 2.2250738585072014e-308, -123.456e-2, 1e21, 1e20, 4294967296,
            -2147483649, 2147483647, 0.000001, 1.0, 100e-2, 9007199254740993])",
        R"("\u00e9\ud83d\ude00 \"\\\/\b\f\n\r\t \u0000\u001f\u2028 \u00E9")",
        " \t\r\n{ \"x\" : [ ] , \"y\" : { } } \n",
        "\"plain ünïcödé 日本語 😀 \x7f\"",
        R"({"dup":1,"dup":2,"z":3})",
        "[]",
        "{}",
        "0",
        "-1",
        "true",
        "null",
        "\"\"",
        "[[[]],[{}]]",
        nested(JSONDecoder::kMaxDepth, '[', ']'),
        nestedObjects(JSONDecoder::kMaxDepth),
        // Rejected by both.
        "[1,]",
        R"({"a":1,})",
        "[,]",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "[1 2]",
        "{1:2}",
        R"({"a" 1})",
        "tru",
        "nul",
        R"("\u12G4")",
        R"("\u12")",
        "\"abc",
        "NaN",
        "0x1F",
        "\"a\tb\"",
        "\"a\nb\"",
        "{} {}",
        "{} x",
        "[",
        "{",
        "",
        "   ",
        "\xc2\xa0 1",
        "'a'",
        "[1]]",
        "[1,,2]",
        R"({"a":})",
        "-01",
        "1e+",
        "[\"a\" \"b\"]",
        "Infinity",
        "[-]",
    };
    // A larger mixed document.
    std::mt19937 random(7);
    std::string big = "[";
    // The generator has a fixed seed, so each run builds the same document. std::to_string writes
    // six decimals, so a rate of 7 / 7.0 enters as 1.000000 and must come out as 1. The name holds
    // the two characters of an \n escape, not a line break.
    for (int i = 0; i < 300; ++i) {
        if (i > 0)
            big += ",";
        big += "{\"id\":" + std::to_string(random() % 100000) + ",\"name\":\"item\\n" + std::to_string(i) +
               "\",\"rate\":" + std::to_string((random() % 1000) / 7.0) + ",\"tags\":[\"x\",null,false]}";
    }
    big += "]";
    corpus.push_back(big);

    vex::test::TempDir dir;
    for (size_t i = 0; i < corpus.size(); ++i)
        dir.write("doc" + std::to_string(i) + ".json", corpus[i]);
    // One Node process handles the whole corpus. It gets the directory and the number of
    // documents, and leaves one out file per document, holding either ok: and the JSON or the word
    // error.
    dir.write("parse.js",
              "const fs = require('fs');\n"
              "const dir = process.argv[2];\n"
              "for (let i = 0; i < Number(process.argv[3]); ++i) {\n"
              "  const text = fs.readFileSync(dir + '/doc' + i + '.json', 'utf8');\n"
              "  let out;\n"
              "  try { out = 'ok:' + JSON.stringify(JSON.parse(text)); } catch (e) { out = 'error'; }\n"
              "  fs.writeFileSync(dir + '/out' + i + '.txt', out);\n"
              "}\n");
    auto result = formats_test::runCommand("node " + formats_test::shellQuote(dir.file("parse.js").string()) +
                                           " " + formats_test::shellQuote(dir.path().string()) + " " +
                                           std::to_string(corpus.size()));
    // Rejected documents are caught inside the script, so another status means that the script
    // itself could not finish and its files are of no use.
    ASSERT_EQ(result.status, 0);
    for (size_t i = 0; i < corpus.size(); ++i) {
        std::ifstream in(dir.file("out" + std::to_string(i) + ".txt"));
        std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Outcome outcome = decodeOutcome(corpus[i], true);
        SCOPED_TRACE("document " + std::to_string(i) + ": " + corpus[i].substr(0, 80));
        // Only the rejection is compared here, since Node words its messages differently.
        if (expected == "error") {
            EXPECT_TRUE(outcome.isError) << outcome.json;
        } else {
            ASSERT_FALSE(outcome.isError) << outcome.message;
            EXPECT_EQ("ok:" + outcome.json, expected);
        }
    }
}

TEST(JSONDecoder, MessagesAndLocationsOfBothModes) {
    struct Case {
        std::string text;
        bool strict;
        // A JSON result, or the error message.
        std::string expected;
        // Left at 0 for texts that decode, where it is not compared.
        int location = 0;
    };
    // A no-break space in UTF-8. Lenient mode skips it as white space, strict mode reports it.
    const std::string nbsp = "\xc2\xa0";
    // Locations start at 1 and count UTF-16 units: before the x, é moves the location by one and
    // the emoji by two, giving 6 and 7. An unexpected token is located just past its end, so the ]
    // of [1,2,] at position 6 gives 7. A bad character outside a string is located at itself, and
    // an error inside a string at its opening quote. Lenient mode takes a trailing comma but still
    // refuses a doubled one, and it ignores what follows the first value.
    const std::vector<Case> cases = {
        {"", true, "Unexpected end of input", 1},
        {" /* only a comment */ ", false, "Unexpected end of input", 23},
        {"[1,2,]", true, "Unexpected ]", 7},
        {"[1,2,]", false, "[1,2]"},
        {R"({"a":1,})", true, "Expecting string but found }", 9},
        {R"({"a":1,})", false, R"({"a":1})"},
        {"[,]", false, "[]"},
        {"{,}", false, "{}"},
        {"[,]", true, "Unexpected ,", 3},
        {"[,1]", false, "Leading commas are not supported.  Expecting ']' but found 1", 4},
        {"{,1}", false, "Leading commas are not supported.  Expecting '}' but found 1", 4},
        {"[1 2]", true, "Expecting ] or , but found 2", 5},
        {R"({"a" 1})", true, "Expecting : but found 1", 7},
        {R"({"a":1 "b"})", true, "Expecting } or , but found b", 11},
        {"{1:2}", true, "Expecting string but found 1", 3},
        {"[1,,2]", false, "Unexpected ,", 5},
        {"NaN", false, "null"},
        {"NaN", true, "Unexpected NaN", 4},
        {"Nan", false, "Expecting 'NaN' but found Nan", 3},
        {"0x1F", false, "31"},
        {"-0x1F", false, "-31"},
        {"0x1F", true, "Unexpected x encountered", 2},
        {"0x", false, "Number in hex format require at least one hex digit after \"0x\"", 3},
        {"01", true, "A digit cannot immediately follow 0", 2},
        {"1.", true, "Expecting a digit", 3},
        {"-", true, "Expecting a digit", 2},
        {"1e", true, "Scientific notation number needs exponent value", 3},
        {"1E5", true, "100000"},
        {"1e999", true, "Number Infinity is not valid!", 6},
        {"-1e999", true, "Number -Infinity is not valid!", 7},
        {".5", true, "Unexpected . encountered", 1},
        {"\"a\tb\"", false, "\"a\\tb\""},
        {"\"a\tb\"", true, "String contains unescaped control character (0x00-0x1F)", 1},
        {R"("\q")", true, R"("\\q")"},
        {R"("\u00e9")", true, "\"\xc3\xa9\""},
        {R"("\ud83d")", true, "\"\xef\xbf\xbd\""},
        {R"(["\u12"])", true, "Unexpected end of input.  Expecting 4 hex digits after \\u.", 2},
        {R"("\u12G4")", true, "Excepted a hex digit, but found: G", 1},
        {R"("a\\")", true, R"("a\\")"},
        {R"(["x\\\"])", true, "Unterminated string literal", 2},
        {"/x", true, "Unexpected x encountered (expecting '/' or '*' )", 2},
        {"/* abc", true, "Multi-line comment not closed", 7},
        {"// c\n[1, /* c */ 2] // end", true, "[1,2]"},
        {"{} {}", true, "Unexpected characters left in input stream", 5},
        {"{} {}", false, "{}"},
        {"{} x", true, "Unexpected x encountered", 4},
        {"{} x", false, "{}"},
        {nbsp + "[1]", false, "[1]"},
        {nbsp + "[1]", true, "Unexpected " + nbsp + " encountered", 1},
        {"[1,2", true, "Unexpected end of input", 5},
        {R"({"a":1,)", true, "Unexpected end of input", 8},
        {R"({"a":1,)", false, "Unexpected end of input", 8},
        {"tru", true, "Expecting 'true' but found tru", 4},
        {"trux", true, "Expecting 'true' but found trux", 4},
        {"fals", true, "Expecting 'false' but found fals", 5},
        {"nulL", true, "Expecting 'null' but found nulL", 4},
        {"[\"\xc3\xa9\" x]", true, "Unexpected x encountered", 6},
        {"[\"\xf0\x9f\x98\x80\" x]", true, "Unexpected x encountered", 7},
        {"\xc3\xa9", true, "Unexpected \xc3\xa9 encountered", 1},
        {R"({"k":1,"k":2,"j":3})", true, R"({"k":2,"j":3})"},
        {nested(JSONDecoder::kMaxDepth + 1, '[', ']'), true, "Nesting deeper than 512 levels", 514},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.strict ? "strict: " : "lenient: ") + c.text.substr(0, 40));
        Outcome outcome = decodeOutcome(c.text, c.strict);
        // The actual outcome picks the branch, not the table. A text that unexpectedly fails or
        // succeeds is still caught, because a message is then compared with JSON or the other way
        // round.
        if (outcome.isError) {
            EXPECT_EQ(outcome.message, c.expected);
            EXPECT_EQ(outcome.location, c.location);
        } else {
            EXPECT_EQ(outcome.json, c.expected);
        }
    }
}

TEST(JSONDecoder, ErrorsCarryTheWholeInputAndTheirName) {
    const std::string text = "{\"a\": [1, 2,, 3]}";
    try {
        // No mode is given, which does not matter here: both modes refuse a doubled comma.
        JSON::decode(text);
        FAIL() << "no error";
    } catch (const JSONParseError& error) {
        EXPECT_EQ(error.name(), "JSONParseError");
        // The error keeps the input from its beginning, not just the part around the fault.
        EXPECT_EQ(error.text(), text);
        EXPECT_EQ(error.message(), "Unexpected ,");
    }
}

// Texts of more than 2 MB are counted before they are read: at most
// kMaxElements values (the root, elements and members), whatever the commas
// and brackets inside strings and comments.
TEST(JSONDecoder, ADocumentOfMoreElementsThanTheCapIsRefusedBeforeItIsBuilt) {
    const size_t cap = JSONDecoder::kMaxElements;
    // The caller's wide separator brings the text over the size from which elements are counted: a
    // zero and ",  " take 4 bytes, so a million of them make about 4 MB. With a bare comma it
    // would be only about 2 MB.
    const auto numbers = [](size_t count, std::string_view separator) {
        std::string text = "[";
        for (size_t i = 0; i < count; ++i) {
            text += i == 0 ? "" : separator;
            text += "0";
        }
        return text + "]";
    };
    // At 3 bytes per array, 15 MB hold about 5.2 million of them, far over the cap although each
    // is empty.
    const auto emptyArrays = [] {
        std::string text = "[";
        while (text.size() < (15u << 20))
            text += "[],";
        return text + "[]]";
    };
    // The index serves as key, so the keys are distinct and none replaces another.
    const auto members = [](size_t count) {
        std::string text = "{";
        for (size_t i = 0; i < count; ++i)
            text += (i == 0 ? "\"" : ",\"") + std::to_string(i) + "\":0";
        return text + "}";
    };
    // About 3.1 million commas: enough to pass the cap if those in strings or comments were
    // counted.
    const std::string commas(3u << 20, ',');
    // The root counts as well, so cap - 1 elements just fit and cap elements are one too many.
    const struct {
        std::string name;
        std::string text;
        bool isRefused;
    } cases[] = {
        {"the root and cap - 1 elements", numbers(cap - 1, ",  "), false},
        {"the root and cap elements", numbers(cap, ",  "), true},
        {"15 MB of empty arrays", emptyArrays(), true},
        {"commas in a string", "[\"" + commas + "\", {}, []]", false},
        {"commas in comments", "[1, /*" + commas + "*/ 2 //" + commas + "\n]", false},
        {"the root and cap members", members(cap), true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        try {
            // The constructor does the decoding, so a refusal is thrown here and the next line is
            // reached only for accepted texts.
            JSONDecoder decoder(test.text, true);
            EXPECT_FALSE(test.isRefused);
        } catch (const JSONParseError& error) {
            if (!test.isRefused)
                ADD_FAILURE() << error.message();
            else
                EXPECT_EQ(error.message(), "More than 1000000 elements in one document: refused");
        }
    }
}

TEST(JSONDecoder, ValuesHaveTheRuntimesTypes) {
    rt::Value value = JSON::decode(R"({"i":3,"d":2.5,"big":4294967296,"neg0":-0,"s":"x","a":[null,true]})");
    EXPECT_TRUE(value.get("i").isInt());
    EXPECT_TRUE(value.get("d").isDouble());
    // 2^32 does not fit a 32-bit integer, so it must arrive as a number without wrapping round.
    EXPECT_EQ(value.get("big").toNumber(), 4294967296.0);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived. A round trip
    // would hide it, as the encoder writes 0.
    EXPECT_TRUE(std::signbit(value.get("neg0").toNumber()));
    EXPECT_EQ(value.get("s").asString(), "x");
    auto array = value.get("a").as<rt::Array>();
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->at(0).isNull());
    EXPECT_EQ(array->at(1), rt::Value(true));
    EXPECT_TRUE(std::isnan(JSON::decode("NaN", false).toNumber()));
}

// Decoders of one thread pass their working lists on: each text decodes as
// it would alone, after long and short keys, deep levels and a failed text.
TEST(JSONDecoder, EachTextDecodesAloneAfterTheDecodersBeforeIt) {
    // Pairs of a text and its expected round trip; an empty second string marks a text that must
    // fail. The failing one breaks off with five containers open, so leftovers in a shared list
    // would show up in the texts after it.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {R"({"a key longer than sixteen bytes":[1,{"another long key, at level two":2}],"b":3})",
         R"({"a key longer than sixteen bytes":[1,{"another long key, at level two":2}],"b":3})"},
        {R"({"k":1,"l":{"m":[{"n":"o"}]}})", R"({"k":1,"l":{"m":[{"n":"o"}]}})"},
        {R"({"x":[1,2,{"y":[3,{"z":)", ""},
        {R"([{"p":1},{"p":2,"q":3},[],{}])", R"([{"p":1},{"p":2,"q":3},[],{}])"},
        {nestedObjects(40), nestedObjects(40)},
        {R"({"dup":1,"dup":2,"e":")" + std::string(5000, 'e') + R"(\"e"})",
         R"({"dup":2,"e":")" + std::string(5000, 'e') + R"(\"e"})"},
        {R"({"b":3})", R"({"b":3})"},
    };
    // The second round also runs the first texts after the last ones.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [text, expected] : texts) {
            const Outcome outcome = decodeOutcome(text, true);
            if (expected.empty()) {
                EXPECT_TRUE(outcome.isError) << text;
                continue;
            }
            EXPECT_FALSE(outcome.isError) << text << ": " << outcome.message;
            EXPECT_EQ(outcome.json, expected) << text;
        }
    }
    // A list of 10000 numbers and a closing -1 makes 10001 items; the small text after it must not
    // pick up any of them.
    std::string wide = "[";
    for (int i = 0; i < 10000; ++i)
        wide += std::to_string(i) + ",";
    wide += "-1]";
    EXPECT_EQ(JSON::decode(wide).as<rt::Array>()->items().size(), 10001u);
    EXPECT_EQ(roundTrip(R"({"after":[true]})", true), R"({"after":[true]})");
}

TEST(JSONTokenizer, UnescapesOnRequest) {
    formats::json::JSONTokenizer tokenizer("", true);
    // An unknown escape such as \q keeps its backslash, and the two surrogate escapes join into
    // one code point of four UTF-8 bytes.
    EXPECT_EQ(tokenizer.unescapeString(R"(a\nb\"c\\d\/e\q\u0041\uD83D\uDE00)"),
              "a\nb\"c\\d/e\\qA\xf0\x9f\x98\x80");
}

// E2 82 is a valid beginning of a character and counts as one unit, so it gives one U+FFFD. In E0
// 80 AF the second byte cannot follow the first, so each byte is replaced separately, which gives
// three.
TEST(JSONDecoder, InvalidUtf8InStringsBecomesReplacementCharacters) {
    const std::string fffd = "\xef\xbf\xbd";
    struct Case {
        std::string raw;
        std::string decoded;
    };
    // One U+FFFD per maximal invalid subsequence.
    const Case cases[] = {
        {"\xff", fffd},
        {"a\xc0\xaf!", "a" + fffd + fffd + "!"},
        {"\xe0\x80\xaf", fffd + fffd + fffd},
        {"\xed\xa0\x80", fffd + fffd + fffd},
        {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"\xe2\x82", fffd},
        {"\xe2\x82z", fffd + "z"},
        {"\xf0\x9f\x98", fffd},
        {"\xc3\xa9\xf0\x9f\x98\x80", "\xc3\xa9\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) {
        for (bool strict : {true, false}) {
            // The leading \n escape makes the string one that needs unescaping; without it the
            // bytes can be taken as they are. Both kinds must replace the same bytes.
            for (const std::string escape : {"", "\\n"}) {
                SCOPED_TRACE(std::string(strict ? "strict " : "lenient ") + escape + c.raw);
                const std::string expected = (escape.empty() ? "" : "\n") + c.decoded;
                rt::Value value = JSON::decode("[\"" + escape + c.raw + "\"]", strict);
                auto array = value.as<rt::Array>();
                ASSERT_TRUE(array);
                EXPECT_EQ(array->at(0).asString(), expected);
                // The same bytes as a member name. The encoder writes the line break as \n again,
                // so the expected text repeats the escape as it was put in.
                const std::string key = roundTrip("{\"" + escape + c.raw + "\":1}", strict);
                EXPECT_EQ(key, "{\"" + escape + c.decoded + "\":1}");
            }
        }
    }
    // An unknown escape keeps its backslash; the byte it takes along is still
    // checked as UTF-8.
    const Case escaped[] = {
        {"\\\xff", "\\" + fffd},
        {"\\\xc3\xa9", "\\\xc3\xa9"},
        {"\\\xe2\x82z", "\\" + fffd + "z"},
    };
    // Here the bytes are compared as decoded, without a round trip, since the encoder would double
    // the backslash.
    for (const Case& c : escaped) {
        for (bool strict : {true, false}) {
            SCOPED_TRACE(std::string(strict ? "strict " : "lenient ") + c.raw);
            rt::Value value = JSON::decode("[\"" + c.raw + "\"]", strict);
            auto array = value.as<rt::Array>();
            ASSERT_TRUE(array);
            EXPECT_EQ(array->at(0).asString(), c.decoded);
        }
    }
    // Called directly, unescapeString has to do the same check: ED BF BF would be a surrogate,
    // which UTF-8 does not allow, so all three bytes are replaced.
    formats::json::JSONTokenizer tokenizer("", true);
    EXPECT_EQ(tokenizer.unescapeString("\\t\xed\xbf\xbf"), "\t" + fffd + fffd + fffd);
}

TEST(JSONDecoder, RandomInputEndsInAValueOrAParseError) {
    // The letters suffice for true, false, null, NaN, hex numbers and exponents. Single bytes are
    // drawn, so the two bytes of the no-break space often come apart and give invalid UTF-8.
    const std::string alphabet = "{}[],:\"\\/*-+.0123456789eExtrufalsnNaI \t\n\xc2\xa0u";
    std::mt19937 random(20240601);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        size_t length = random() % 40;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        for (bool strict : {true, false}) {
            // There is nothing to compare: both a value and a parse error are fine, while any
            // other exception leaves the test and fails it. Lengths run from 0 to 39, so empty
            // texts occur too.
            try {
                JSON::decode(text, strict);
            } catch (const JSONParseError&) {
            }
        }
    }
}
