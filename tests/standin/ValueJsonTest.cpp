#include "standin/ValueJson.h"

#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace standin::test {
namespace {

// {a: child, b: child} nested `depth` times around 1: one object per level,
// 2^depth paths for a walk that follows every member.
rt::Value sharedNestedRecords(int depth) {
    rt::Value child(1);
    for (int level = 0; level < depth; ++level) {
        auto record = rt::Object::create();
        record->set("a", child);
        record->set("b", child);
        child = rt::Value(record);
    }
    return child;
}

TEST(ValueJson, ObjectInsideItselfIsNullAndSharedSiblingsAreWrittenWhole) {
    auto record = rt::Object::create();
    record->set("a", rt::Value(record));
    record->set("b", rt::Value(record));
    record->set("n", rt::Value(1));
    EXPECT_EQ(ValueJson::toJson(rt::Value(record)),
              nlohmann::json::parse(R"({"a": null, "b": null, "n": 1})"));
    // The cycle would outlive the test.
    record->set("a", rt::Value::null());
    record->set("b", rt::Value::null());

    auto shared = rt::Array::of({rt::Value("x")});
    const nlohmann::json siblings = ValueJson::toJson(rt::Value(rt::Array::of({shared, shared})));
    EXPECT_EQ(siblings, nlohmann::json::parse(R"([["x"], ["x"]])"));
}

TEST(ValueJson, SharedNestingStopsAtTheSizeCap) {
    const nlohmann::json json = ValueJson::toJson(sharedNestedRecords(60));
    const std::string text = json.dump();
    EXPECT_LE(text.size(), 2 * ValueJson::kMaxJsonBytes);
    EXPECT_GT(text.size(), ValueJson::kMaxJsonBytes / 4);
    // Small shared data is written whole.
    EXPECT_EQ(ValueJson::toJson(sharedNestedRecords(2)),
              nlohmann::json::parse(R"({"a": {"a": 1, "b": 1}, "b": {"a": 1, "b": 1}})"));
}

} // namespace
} // namespace standin::test
