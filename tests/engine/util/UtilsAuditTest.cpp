/*
 * Checks the functions that walk a value to trace it line by line, list its members or add up its
 * size. The stepwise forms are begun once and then continued until they report an end, while
 * traced lines go to a callback given at the start. Objects own each other through shared
 * pointers, so tests that build a cycle cut it again before they finish.
 */
#include "engine/records/AuditContinuationVO.h"
#include "engine/util/Utils.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using engine::Utils;
using rt::Value;

// Drives a trace to its end and returns the lines it wrote. The step limit turns a walk that never
// finishes, for instance round a cycle, into a test failure instead of a hang; the lines gathered
// so far are still returned.
std::vector<std::string> audit(const Value& obj, size_t maxSteps = 1000) {
    std::vector<std::string> lines;
    auto root = Utils::traceObjectBegin(obj, [&](const std::string& line) { lines.push_back(line); });
    size_t steps = 0;
    while (!Utils::traceObjectContinue(root)) {
        if (++steps > maxSteps) {
            ADD_FAILURE() << "the audit did not end";
            break;
        }
    }
    return lines;
}

class AuditPoint : public rt::Object {
    RT_DECLARE_CLASS(AuditPoint)

public:
    double x = 1;
    double y = 2;
};

RT_DEFINE_CLASS(AuditPoint, "com.vexmoor.test", rt::Object, [](rt::ClassBuilder<AuditPoint>& c) {
    // The two declared fields have a fixed order, and dynamic() allows further members, such as
    // the z that one test sets.
    c.field("x", &AuditPoint::x).field("y", &AuditPoint::y).dynamic();
})

TEST(UtilsAudit, NullWritesOneLine) {
    EXPECT_EQ(audit(Value::null()), std::vector<std::string>{"0:| \n"});
}

TEST(UtilsAudit, PlainObjectListsSortedMembers) {
    auto object = rt::Object::create();
    object->set("b", 1);
    object->set("a", "x");
    // The size is asked for and not written out as a number, so this test checks the layout of the
    // lines and not the estimate itself.
    const std::string size = std::to_string(Utils::sizeOfValue(Value(object)));
    EXPECT_EQ(audit(Value(object)),
              (std::vector<std::string>{
                  "0:| Object: Object address: null\n",
                  "0:| a:String: \"x\"\n",
                  "0:| b:int: 1\n",
                  "0:| -------------------------- Object final size (" + size + "): end null\n",
              }));
}

TEST(UtilsAudit, ArrayElementsGetChildWalkers) {
    // (A one-element array would loosely equal its element, which is then passed over.)
    const auto lines = audit(Value(rt::Array::of({5, Value(rt::Array::of({6, 7}))})));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "0:| Object: Array address: null length: 2\n");
    // The leading number is the depth. Elements of the outer array are at 1; the inner array's
    // header still carries 1, with one more bar of indent, and its elements carry 2.
    EXPECT_EQ(lines[1], "1:| [0]: 5\n");
    EXPECT_EQ(lines[2], "1:| [1]:\n");
    EXPECT_EQ(lines[3], "1:|    | Object: Array address: null length: 2\n");
    EXPECT_EQ(lines[4], "2:|    | [0]: 6\n");
}

TEST(UtilsAudit, EmptyAndSelfMembersWriteNothing) {
    auto object = rt::Object::create();
    object->set("none", Value::null());
    object->set("empty", rt::Array::create());
    object->set("self", object);
    const auto lines = audit(Value(object));
    // The two lines are the header and the final size; null, the empty array and the reference to
    // itself add none.
    EXPECT_EQ(lines.size(), 2u);
    object->deleteProperty("self");
}

TEST(UtilsAudit, CyclesThroughMembersEnd) {
    auto parent = rt::Object::create();
    auto child = rt::Object::create();
    parent->set("child", child);
    child->set("parent", parent);
    const auto lines = audit(Value(parent));
    // A match at position 0 means the line starts this way. Depth 0 on the last line shows that
    // the walk came back from the child and closed the root.
    EXPECT_EQ(lines.back().rfind("0:| --------------------------", 0), 0u);
    child->deleteProperty("parent");
}

TEST(UtilsAudit, CachedObjectsAreWrittenInsteadOfWalked) {
    auto cache = rt::Dictionary::create();
    auto object = rt::Object::create();
    cache->insert(Value(object), Value("seen before\n"));
    std::vector<std::string> lines;
    auto root = Utils::traceObjectBegin(
        Value(object), [&](const std::string& line) { lines.push_back(line); }, nullptr, cache);
    // A cached object is finished in a single step: its stored text takes the place of its
    // members, followed by the closing rule.
    EXPECT_TRUE(Utils::traceObjectContinue(root));
    EXPECT_EQ(lines, (std::vector<std::string>{"0:| seen before\n", "0:| --------------------------\n"}));
}

TEST(UtilsAudit, RecursiveTraceCollectsLinesInOneText) {
    auto buffer = rt::Object::create();
    Utils::traceObjectRecursive(Value(rt::Object::create()), Utils::curryWriteLineString(buffer));
    const std::string text = buffer->get("outputString").toString();
    // The traced line ends in a line break already and the collector adds another, hence two in a
    // row.
    EXPECT_EQ(text.rfind("0:| Object: Object address: null\n\n", 0), 0u);
}

TEST(UtilsAudit, DescribeObjectListsDeclaredThenDynamicMembers) {
    auto point = std::make_shared<AuditPoint>();
    point->set("z", 3);
    const auto pairs = Utils::describeObject(Value(point));
    ASSERT_EQ(pairs->length(), 3u);
    EXPECT_EQ(pairs->at(0).as<rt::Array>()->join(), "x,1");
    EXPECT_EQ(pairs->at(1).as<rt::Array>()->join(), "y,2");
    EXPECT_EQ(pairs->at(2).as<rt::Array>()->join(), "z,3");
}

TEST(UtilsAudit, SizeCountsEachObjectOnce) {
    auto shared = rt::Object::create();
    auto holder = rt::Object::create();
    holder->set("one", shared);
    holder->set("two", shared);
    holder->set("self", holder);
    // The holder is reached again through "self" and the shared object through two names, yet each
    // adds its own size once.
    const int32_t expected = Utils::sizeOfValue(Value(holder)) + Utils::sizeOfValue(Value(shared));
    EXPECT_EQ(Utils::getSize(Value(holder)), expected);
    holder->deleteProperty("self");
}

TEST(UtilsAudit, StepwiseSizeSizesOneFieldPerStep) {
    auto point = std::make_shared<AuditPoint>();
    const auto continuation = Utils::getSizeAsyncBegin(Value(point));
    // 0 means there is more to do. The point has two fields, so two calls return 0 and the third
    // returns the total.
    EXPECT_EQ(Utils::getSizeAsyncContinue(continuation), 0);
    EXPECT_EQ(Utils::getSizeAsyncContinue(continuation), 0);
    const int32_t total = Utils::getSizeAsyncContinue(continuation);
    EXPECT_GT(total, 0);
    EXPECT_EQ(total, Utils::getSize(Value(point)));
}

TEST(UtilsAudit, SizeOfAnArrayCountsItsElementsNotItsHoles) {
    // If a size call walked the holes, it would visit four billion indices. The alarm signal then
    // ends the process after 60 seconds; alarm(0) below cancels it when the calls return in time.
    alarm(60);
    auto dense = rt::Array::of({1, 2});
    auto sparse = rt::Array::of({1});
    // The length becomes 4000000001 with only two elements present, which must cost the same as
    // the dense pair.
    sparse->setAt(4000000000u, 2);
    EXPECT_EQ(Utils::sizeOfValue(rt::Value(sparse)), Utils::sizeOfValue(rt::Value(dense)));
    EXPECT_EQ(Utils::getSize(rt::Value(sparse)), Utils::getSize(rt::Value(dense)));
    EXPECT_GT(Utils::sizeOfValue(rt::Value(dense)), Utils::sizeOfValue(rt::Value(rt::Array::create())));
    alarm(0);
}

} // namespace
