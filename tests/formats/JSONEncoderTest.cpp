/*
 * Builds runtime values by hand, encodes them and compares the text with literals or with Node's
 * JSON.stringify. Arrays, plain objects and an instance of a registered class are covered, as are
 * the errors for cycles and for too much nesting. objectOf and EncodedRecord supply the objects,
 * and the comparison with Node also passes through the decoder.
 */
#include "ExternalTool.h"

#include "formats/json/JSON.h"
#include "formats/json/JSONEncoder.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using formats::json::JSON;
using formats::json::JSONEncoder;

namespace {

// Has one member of each kind that the encoder must tell apart: two plain fields, a transient
// field and an accessor without a stored value.
class EncodedRecord : public rt::Object {
    RT_DECLARE_CLASS(EncodedRecord)
public:
    int32_t m_Id = 7;
    std::string m_Name = "rec";
    std::string m_Cache = "skip me";
    double total() const { return 1.5; }
};
RT_DEFINE_CLASS(EncodedRecord, "com.vexmoor.test.json", rt::Object,
                [](rt::ClassBuilder<EncodedRecord>& builder) {
                    // The expected text lists id, name and total in the order of these calls, so
                    // reordering them changes the JSON.
                    builder.field("id", &EncodedRecord::m_Id)
                        .transientField("cache", &EncodedRecord::m_Cache)
                        .field("name", &EncodedRecord::m_Name)
                        .accessor("total", &EncodedRecord::total)
                        .dynamic();
                })

rt::ObjectPtr objectOf(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [name, value] : members)
        object->set(name, value);
    return object;
}

} // namespace

TEST(JSONEncoder, WritesEachKindOfValue) {
    // Setting index 2 of a one-element array leaves index 1 as a hole, which is written as null to
    // keep the 3 in its place.
    auto withHole = rt::Array::of({1});
    withHole->setAt(2, 3);
    // An array with named members and no elements is written as an object. A function in it
    // becomes {}, while a plain object leaves its function members out.
    auto usedAsMap = rt::Array::create();
    usedAsMap->set("a", 1);
    usedAsMap->set("q\"k", rt::Function::create({}, 0));
    auto function = rt::Function::create([](const std::vector<rt::Value>&) { return rt::Value(); }, 0);

    // Only quotes, backslashes and control characters below 0x20 are escaped: the slash, 0x7F, é
    // and U+2028 pass through unchanged. NaN and the infinities have no JSON form and become null.
    const std::pair<rt::Value, const char*> cases[] = {
        {rt::Value("\"\\\t\x1f/\xc3\xa9\x7f\xe2\x80\xa8"), "\"\\\"\\\\\\t\\u001f/\xc3\xa9\x7f\xe2\x80\xa8\""},
        {rt::Value("\x01\b\f\n\r"), R"("\u0001\b\f\n\r")"},
        {rt::Value(100), "100"},
        {rt::Value(1.5), "1.5"},
        {rt::Value(-0.0), "0"},
        {rt::Value(rt::num::kNaN), "null"},
        {rt::Value(-rt::num::kInfinity), "null"},
        {rt::Value(1e21), "1e+21"},
        {rt::Value(1e-7), "1e-7"},
        {rt::Value(0.1), "0.1"},
        {rt::Value(4294967295u), "4294967295"},
        {rt::Value(true), "true"},
        {rt::Value::null(), "null"},
        {rt::Value(), "null"},
        {rt::Value(withHole), "[1,null,3]"},
        {rt::Value(rt::Array::create()), "[]"},
        {rt::Value(usedAsMap), R"({"a":1,"q\"k":{}})"},
        {rt::Value(objectOf({{"f", function}, {"x", 1}, {"g", function}})), R"({"x":1})"},
        {rt::Value(objectOf({{"o", rt::Array::of({objectOf({{"k", "v"}}), rt::Value::null()})}})),
         R"({"o":[{"k":"v"},null]})"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(JSON::encode(value), expected);
}

TEST(JSONEncoder, ClassInstancesWriteDeclaredMembersExceptTransientOnes) {
    auto record = std::make_shared<EncodedRecord>();
    // A member added at run time belongs to the instance, not to the class description, and must
    // not appear in the output.
    record->set("extra", rt::Value("dynamic members are not written"));
    EXPECT_EQ(JSONEncoder(rt::Value(record)).getString(), R"({"id":7,"name":"rec","total":1.5})");
}

TEST(JSONEncoder, RefusesCyclesAndExcessiveDepth) {
    auto object = rt::Object::create();
    object->set("self", object);
    EXPECT_THROW(JSON::encode(object), rt::TypeError);
    auto array = rt::Array::create();
    // The array contains itself through an inner array, so looking only at direct children would
    // miss this cycle.
    array->push(rt::Array::of({array}));
    EXPECT_THROW(JSON::encode(array), rt::TypeError);
    // Cuts both cycles by hand, since objects that hold each other through shared pointers would
    // not be freed.
    object->deleteProperty("self");
    array->items().clear();

    // A value shared by two members is no cycle.
    auto shared = rt::Array::of({1});
    EXPECT_EQ(JSON::encode(rt::Array::of({shared, shared})), "[[1],[1]]");

    // Wraps 0 in the given number of arrays: build(2) is [[0]]. Exactly kMaxDepth levels pass, and
    // one more throws a RangeError, unlike the TypeError for a cycle.
    auto build = [](int depth) {
        rt::Value value(0);
        for (int i = 0; i < depth; ++i)
            value = rt::Array::of({value});
        return value;
    };
    EXPECT_NO_THROW(JSON::encode(build(JSONEncoder::kMaxDepth)));
    EXPECT_THROW(JSON::encode(build(JSONEncoder::kMaxDepth + 1)), rt::RangeError);
}

TEST(JSONEncoder, PlainDataEqualsNodeJsonStringify) {
    REQUIRE_TOOL("node");
    // Each document is decoded by us and stringified; node stringifies the
    // same literal. Keys are not integer-like, whose order JavaScript changes.
    const std::vector<std::string> documents = {
        R"({"name":"Zoë \"quoted\" \\ back\/slash","n":[0,-1,1.5,1e300,1e-300,12345678.125],"ok":true,"none":null})",
        R"([[],{},[{"a":[{"b":{}}]}],"\u0001\u001f\u007f\u0080\uffff"])",
        R"({"text":"line\nbreak\ttab\rreturn\bback\fform","emoji":"\ud83d\ude00"})",
    };
    vex::test::TempDir dir;
    for (size_t i = 0; i < documents.size(); ++i) {
        dir.write("doc.json", documents[i]);
        // With -e there is no script file, so the document's path is argv[1]. process.stdout.write
        // adds no line break, which lets the output be compared byte for byte.
        auto result = formats_test::runCommand(
            "node -e "
            "\"process.stdout.write(JSON.stringify(JSON.parse(require('fs').readFileSync(process.argv[1], "
            "'utf8'))))\" " +
            formats_test::shellQuote(dir.file("doc.json").string()));
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(JSON::encode(JSON::decode(documents[i])), result.output) << documents[i];
    }
}
