/*
 * Pins down how Utils reads loosely typed data, such as object properties, XML nodes and plain
 * text, and what it falls back on when a value is missing or malformed. Inputs come from small
 * builders for nested objects and option sets, or from short XML strings parsed with pugixml. Many
 * checks come in pairs that differ in one detail, because the helpers treat missing, empty, null
 * and zero differently. The A/B test case also depends on static fields in Globals, which it sets
 * first and clears at the end.
 */
#include "engine/app/Globals.h"
#include "engine/util/Utils.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <pugixml.hpp>

namespace {

using engine::Utils;
using rt::Value;

// Members are set in the order given, and a repeated name would overwrite the earlier value.
rt::ObjectPtr object(std::initializer_list<std::pair<const char*, Value>> members) {
    auto result = rt::Object::create();
    for (const auto& [name, value] : members)
        result->set(name, value);
    return result;
}

rt::ObjectPtr recordFor(int32_t id) {
    return object({{"id", id}});
}

Value options(std::initializer_list<std::pair<const char*, Value>> members) {
    return Value(object(members));
}

// An object that holds "size" `depth` levels below the top.
Value nested(int depth, Value size) {
    // Depth 0 is the object that holds "size" itself, and each pass wraps one more "child" around
    // it: nested(2, 8) is {child: {child: {size: 8}}}.
    Value current(object({{"size", size}}));
    for (int i = 0; i < depth; ++i)
        current = Value(object({{"child", current}}));
    return current;
}

TEST(UtilsParse, GetObjectValReturnsThePropertyOrTheDefault) {
    // The default stands in for a null source or an absent property only. A property that exists
    // is returned as it is, even when it is 0 or null.
    EXPECT_EQ(Utils::getObjectVal(Value::null(), "size", 10).toInt32(), 10);
    EXPECT_EQ(Utils::getObjectVal(Value(object({{"size", 0}})), "size", 10).toInt32(), 0);
    EXPECT_TRUE(Utils::getObjectVal(Value(object({{"size", Value::null()}})), "size", 10).isNull());
    EXPECT_EQ(Utils::getObjectVal(Value(object({})), "size", 10).toInt32(), 10);
    EXPECT_EQ(Utils::getObjectVal(Value(rt::Array::of({1, 2})), "length", 0).toInt32(), 2);
}

TEST(UtilsParse, RecursiveSearchGoesSixLevelsDown) {
    const Value recursive = options({{"recursive", true}});
    EXPECT_EQ(Utils::getObjectVal(nested(2, 8), "size", -1, recursive).toInt32(), 8);
    // Six levels below the top is the last depth searched; at seven the default comes back.
    EXPECT_EQ(Utils::getObjectVal(nested(6, 8), "size", -1, recursive).toInt32(), 8);
    EXPECT_EQ(Utils::getObjectVal(nested(7, 8), "size", -1, recursive).toInt32(), -1);
    // The last argument is the depth to start from. Starting at 6 uses up the allowance, so even a
    // value one level down is not found.
    EXPECT_EQ(Utils::getObjectVal(nested(1, 8), "size", -1, recursive, 6).toInt32(), -1);
    EXPECT_EQ(Utils::getObjectVal(nested(1, 8), "size", -1).toInt32(), -1);
}

TEST(UtilsParse, RecursiveSearchRejectsTextInArraysAndZeroWhenAsked) {
    const Value recursive = options({{"recursive", true}});
    // Inside an array the text "big" is passed over when the default is a number, and the search
    // goes on to 4. The next check shows that the same text under an object is accepted.
    const auto list = rt::Array::of({Value(object({{"size", "big"}})), Value(object({{"size", 4}}))});
    EXPECT_EQ(Utils::getObjectVal(Value(list), "size", -1, recursive).toInt32(), 4);
    EXPECT_EQ(Utils::getObjectVal(nested(1, "big"), "size", -1, recursive).toString(), "big");
    // The empty default does not accept a nested 0.
    EXPECT_EQ(Utils::getObjectVal(nested(1, 0), "size", "", recursive).toString(), "");
    // With ignoreZero the 0 under "a" does not end the search, which moves on to the 5 under "b".
    const Value ignoringZero = options({{"recursive", true}, {"ignoreZero", true}});
    const Value two(object({{"a", Value(object({{"size", 0}}))}, {"b", Value(object({{"size", 5}}))}}));
    EXPECT_EQ(Utils::getObjectVal(two, "size", -1, ignoringZero).toInt32(), 5);
    // ignoreFields names the fields that are not entered, so the 3 under "a" is never seen.
    const Value ignoringA = options({{"recursive", true}, {"ignoreFields", Value(rt::Array::of({"a"}))}});
    const Value both(object({{"a", Value(object({{"size", 3}}))}, {"b", Value(object({{"size", 5}}))}}));
    EXPECT_EQ(Utils::getObjectVal(both, "size", -1, ignoringA).toInt32(), 5);
}

TEST(UtilsParse, TextParsers) {
    // Text that does not parse as XML is replaced by the default, while text that does parse keeps
    // its blanks.
    EXPECT_EQ(Utils::parseXmlString("a<b", "d"), "d");
    EXPECT_EQ(Utils::parseXmlString("  padded  ", "d"), "  padded  ");
    EXPECT_EQ(Utils::parseString("", "d"), "d");
    // A bare name gets the folder in front and ".swf" behind. A leading slash is dropped and
    // suppresses the folder, and an extension already there is kept. A folder already present is
    // not added twice.
    EXPECT_EQ(Utils::parseXmlFilename("art/hero", "assets/"), "assets/art/hero.swf");
    EXPECT_EQ(Utils::parseXmlFilename("/art/hero.png", "assets/"), "art/hero.png");
    EXPECT_EQ(Utils::parseXmlFilename("assets/art/hero", "assets/", options({{"extension", ".zip"}})),
              "assets/art/hero.zip");
    EXPECT_EQ(Utils::parseFilename("", "assets/"), "");
    EXPECT_TRUE(Utils::parseBoolean("true"));
    EXPECT_FALSE(Utils::parseBoolean("false", true));
    // Only lower-case "true" and "false" are recognised. "TRUE" is neither, so the default
    // decides: true here, false in the next check.
    EXPECT_TRUE(Utils::parseBoolean("TRUE", true));
    EXPECT_FALSE(Utils::parseBoolean("TRUE"));
    // Empty text takes the default, but null is converted to 0 and the default of 7 is not used.
    EXPECT_EQ(Utils::parseNumericVal(Value(""), 7), 7);
    EXPECT_EQ(Utils::parseNumericVal(Value::null(), 7), 0);
    EXPECT_TRUE(std::isnan(Utils::parseXmlVal(Value("x"))));
    EXPECT_EQ(Utils::parseXmlVal(Value("0x10")), 16);
}

TEST(UtilsParse, Percentages) {
    // Values strictly between 0 and 1 are taken as fractions already and kept; others are divided
    // by 100. That is why "1" means one percent, 0.01, and "-0.5" becomes -0.005. Text without a
    // number gives the default, 9.
    const std::pair<const char*, double> percent[] = {{"50", 0.5}, {"0.5", 0.5}, {"-0.5", -0.005}, {"0", 0},
                                                      {"1", 0.01}, {"100", 1},   {"abc", 9},       {"", 9}};
    for (const auto& [text, expected] : percent)
        EXPECT_DOUBLE_EQ(Utils::parsePercent(text, 9), expected) << text;
    pugi::xml_document document;
    document.load_string("<n><p>-0.5</p><q>50</q></n>");
    // Unlike parsePercent above, the XML variant leaves -0.5 undivided.
    EXPECT_DOUBLE_EQ(Utils::parseXmlPercent(document.child("n"), "p"), -0.5);
    EXPECT_DOUBLE_EQ(Utils::parseXmlPercent(document.child("n"), "q"), 0.5);

    const Value multiplier = options({{"isMultiplier", true}});
    EXPECT_DOUBLE_EQ(Utils::percentCovert(50), 0.5);
    EXPECT_DOUBLE_EQ(Utils::percentCovert(0.5), 0.5);
    // A multiplier is one plus the fraction: 50 becomes 1 + 0.5. An input of 1.5 is taken as a
    // finished multiplier, while 0.2 becomes 1.2.
    EXPECT_DOUBLE_EQ(Utils::percentCovert(50, multiplier), 1.5);
    EXPECT_DOUBLE_EQ(Utils::percentCovert(1.5, multiplier), 1.5);
    EXPECT_DOUBLE_EQ(Utils::percentCovert(0.2, multiplier), 1.2);
    // alwaysConvert divides even a value that looks like a fraction: 0.5 / 100 = 0.005.
    EXPECT_DOUBLE_EQ(Utils::percentCovert(0.5, options({{"alwaysConvert", true}})), 0.005);
    EXPECT_DOUBLE_EQ(Utils::percentCovert(-20), -20);
}

TEST(UtilsParse, NodesAndColours) {
    pugi::xml_document document;
    document.load_string("<n><t>Hello%20world</t><e></e><c>FF8800</c><h>#FF8800</h><w>FFFFFFFF</w>"
                         "<u>%u0041+%7</u><k><x>1</x></k></n>");
    const pugi::xml_node node = document.child("n");
    EXPECT_EQ(Utils::parseXmlNode(node, "t").toString(), "Hello world");
    // An empty element counts as missing when a default is given; without one the result is empty
    // text.
    EXPECT_EQ(Utils::parseXmlNode(node, "e", 5).toInt32(), 5);
    EXPECT_EQ(Utils::parseXmlNode(node, "e").toString(), "");
    EXPECT_EQ(Utils::parseXmlNode(node, "missing", 5).toInt32(), 5);
    // %u0041 decodes to "A", '+' is not turned into a blank, and the incomplete escape %7 stays as
    // written.
    EXPECT_EQ(Utils::parseXmlNode(node, "u").toString(), "A+%7");
    // An element with child elements comes back as markup, its own tag included.
    EXPECT_EQ(Utils::parseXmlNode(node, "k").toString(), "<k><x>1</x></k>");
    // FF is 255 and 88 is 136, so the value is 255 * 65536 + 136 * 256 = 16746496.
    EXPECT_EQ(Utils::parseXmlColor(node, "c"), 16746496);
    // A leading '#' is not understood and gives 0, which cannot be told apart from black.
    EXPECT_EQ(Utils::parseXmlColor(node, "h"), 0);
    // FFFFFFFF wraps to -1 in a signed 32-bit integer, the same answer an empty element gives
    // below.
    EXPECT_EQ(Utils::parseXmlColor(node, "w"), -1);
    EXPECT_EQ(Utils::parseXmlColor(node, "e"), -1);

    const Value data(
        object({{"count", 5}, {"nothing", Value::null()}, {"color", "FF8800"}, {"hash", "#FF8800"}}));
    // Values that are present come back as text, so 5 turns into "5" and null into the word
    // "null". Only an absent name yields the default, with its own type.
    EXPECT_EQ(Utils::parseNode(data, "count").toString(), "5");
    EXPECT_TRUE(Utils::parseNode(data, "count").isString());
    EXPECT_EQ(Utils::parseNode(data, "nothing").toString(), "null");
    EXPECT_EQ(Utils::parseNode(data, "missing", 0).toInt32(), 0);
    EXPECT_EQ(Utils::parseColor(data, "color"), 16746496);
    EXPECT_EQ(Utils::parseColor(data, "hash"), 0);
}

TEST(UtilsParse, NamedConstantsAreMatchedInLowerCase) {
    const Value data(object({{"element", "Fire"}}));
    EXPECT_EQ(Utils::parseConstant(data, "element", {"water", "fire"}), 1);
    // Only the data is lowered before matching, not the list, so a list entry with a capital can
    // never match.
    EXPECT_EQ(Utils::parseConstant(data, "element", {"Fire"}), -1);
    EXPECT_EQ(Utils::parseStringConstant(data, "element", {"water", "fire"}, "none"), "fire");
    EXPECT_EQ(Utils::parseStringConstant(data, "element", {}, "none"), "none");
    pugi::xml_document document;
    document.load_string("<n><element>WATER</element></n>");
    EXPECT_EQ(Utils::parseXmlConstant(document.child("n"), "element", {"water", "fire"}), 0);
}

TEST(UtilsParse, XmlBuildersAndConversion) {
    // The content is inserted as markup, not escaped: in "<a>x<b/>" the inner tag starts at
    // position 4. Content that is not well formed throws, as the next check shows.
    EXPECT_EQ(Utils::createXmlNode("a", "x<b/>")->toXMLString().find("<b"), 4u);
    EXPECT_THROW(Utils::createXmlNode("a", "<b>"), rt::TypeError);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    // Empty text and a numeric 0 add no node at all, so a reader has to treat absence as that
    // value.
    Utils::appendXmlNode(root, "empty", "");
    Utils::appendXmlNode(root, "name", "hero");
    Utils::appendXmlNodeNumeric(root, "zero", 0);
    Utils::appendXmlNodeNumeric(root, "ratio", 1 / 3.0);
    // The default precision is four places, giving 0.3333 for a third. With precision 0 the tie
    // 2.5 rounds up to 3.
    Utils::appendXmlNodeNumeric(root, "coarse", 2.5, options({{"precision", 0}}));
    EXPECT_FALSE(root.child("empty"));
    EXPECT_STREQ(root.child("name").text().get(), "hero");
    EXPECT_FALSE(root.child("zero"));
    EXPECT_STREQ(root.child("ratio").text().get(), "0.3333");
    EXPECT_STREQ(root.child("coarse").text().get(), "3");

    pugi::xml_document data;
    // Repeated names are gathered into an array, a single text element becomes its text, and an
    // empty element becomes an object.
    data.load_string("<r><a>1</a><a>2</a><b>x</b><c/></r>");
    const rt::ObjectPtr converted = Utils::xmlToObject(data.child("r"));
    EXPECT_EQ(converted->get("a").as<rt::Array>()->join(), "1,2");
    EXPECT_EQ(converted->get("b").toString(), "x");
    EXPECT_TRUE(converted->get("c").isObject());
    EXPECT_THROW(Utils::xmlToValue(pugi::xml_node()), rt::TypeError);
}

TEST(UtilsParse, ABTestVariantsReplaceRecordsOfThePlayersGroup) {
    game::Globals::m_AbTestId = 7;
    game::Globals::m_AbTestGroupId = 2;
    // Plays the lookup of existing records: id 10 is known and any other id gives null.
    const auto known = [](int32_t id) { return id == 10 ? Value(recordFor(10)) : Value::null(); };
    auto tags = rt::Array::of({Value(recordFor(10)), Value(recordFor(11)), Value(recordFor(10))});

    auto variant = recordFor(10);
    // The text "7" and "2" match the numeric globals, so the variant applies. Both records with id
    // 10 are taken out of the list, leaving only 11, and the variant is marked with the test id.
    EXPECT_TRUE(Utils::parseABTestData(Value(tags), variant, known,
                                       Value(object({{"abtest_id", "7"}, {"abtest_group_id", "2"}}))));
    EXPECT_EQ(tags->length(), 1u);
    EXPECT_EQ(variant->get("m_AbTestId").toInt32(), 7);

    auto otherGroup = recordFor(10);
    // The group is 3 while the player is in 2, so the variant is refused.
    EXPECT_FALSE(Utils::parseABTestData(Value(tags), otherGroup, known,
                                        Value(object({{"abtest_id", "7"}, {"abtest_group_id", "3"}}))));
    auto fresh = recordFor(12);
    // Data without test fields is accepted for any player, and the group is recorded as 0.
    EXPECT_TRUE(Utils::parseABTestData(Value(tags), fresh, known, Value(object({}))));
    EXPECT_EQ(fresh->get("m_AbTestGroupId").toInt32(), 0);
    EXPECT_FALSE(Utils::parseABTestData(Value(rt::Object::create()), fresh, known, Value::null()));
    // These statics outlive the test, so they are cleared for whatever runs next in the process.
    game::Globals::m_AbTestId = 0;
    game::Globals::m_AbTestGroupId = 0;
}

TEST(UtilsParse, CoerceToArray) {
    EXPECT_EQ(Utils::coerceToArray(Value(5))->join(), "5");
    EXPECT_EQ(Utils::coerceToArray(Value::null())->length(), 0u);
    const auto list = rt::Array::of({1});
    // An array is handed back as the same pointer, not a copy, so changing the result changes the
    // caller's list.
    EXPECT_EQ(Utils::coerceToArray(Value(list)), list);
}

TEST(UtilsParse, GetObjectValSearchesOnlyTheElementsOfAHugeSparseArray) {
    // Fails by SIGALRM instead of walking four billion holes.
    alarm(60);
    const Value recursive = options({{"recursive", true}});
    // The first element has no "size", so the search must go past it and reach the far one at
    // index 4000000000.
    auto list = rt::Array::of({Value(object({{"other", 1}}))});
    list->setAt(4000000000u, Value(object({{"size", 8}})));
    EXPECT_EQ(Utils::getObjectVal(Value(object({{"list", Value(list)}})), "size", -1, recursive).toInt32(),
              8);
    // Deleting the far element leaves nothing to find, and the search must still end at once with
    // the default.
    list->deleteAt(4000000000u);
    EXPECT_EQ(Utils::getObjectVal(Value(list), "size", -1, recursive).toInt32(), -1);
    alarm(0);
}

} // namespace
