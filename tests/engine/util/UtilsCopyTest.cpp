/*
 * Checks how Utils clones, copies, looks up and compares values. Copying goes by the members a
 * class has registered, so the small classes here each register one particular mix: plain fields,
 * a read-only accessor, a setter that throws, or no default constructor. The tests compare
 * pointers as well as values, since what matters is which parts of a copy are new and which are
 * shared with the source.
 */
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>

namespace {

using engine::Utils;
using rt::Value;

class CopyLeaf : public rt::Object {
    RT_DECLARE_CLASS(CopyLeaf)

public:
    int32_t n = 0;
};

// Unlike the other classes here, this one is registered in a package that the class lookup
// searches, so its short name is enough to find it.
RT_DEFINE_CLASS(CopyLeaf, "com.vexmoor.engine", rt::Object,
                [](rt::ClassBuilder<CopyLeaf>& c) { c.field("n", &CopyLeaf::n); })

class CopyRecord : public rt::Object {
    RT_DECLARE_CLASS(CopyRecord)

public:
    double a = 0;
    rt::ArrayPtr b;
    std::shared_ptr<CopyLeaf> c;
    Value xml;
    rt::ObjectPtr back;
    // Not registered as a field; it can be seen only through d, which has a getter and no setter.
    // A clone therefore keeps the initial 0 even when the source holds 9.
    int32_t dValue = 0;
    int32_t d() const { return dValue; }
};

RT_DEFINE_CLASS(CopyRecord, "com.vexmoor.test", rt::Object, [](rt::ClassBuilder<CopyRecord>& c) {
    c.field("a", &CopyRecord::a)
        .field("b", &CopyRecord::b)
        .field("c", &CopyRecord::c)
        .field("xml", &CopyRecord::xml)
        .field("back", &CopyRecord::back)
        .accessor("d", &CopyRecord::d);
})

// A record whose setter throws between two fields.
class GuardedRecord : public rt::Object {
    RT_DECLARE_CLASS(GuardedRecord)

public:
    double first = 0;
    double last = 0;
    int32_t guarded() const { return 0; }
    // Throws on each call, so any copy that reaches this accessor is stopped there.
    void setGuarded(int32_t) { throw rt::Error("GuardedRecord: no"); }
};

// The accessor is registered between the two fields so that a test can tell registration order
// from the order of copying.
RT_DEFINE_CLASS(GuardedRecord, "com.vexmoor.test", rt::Object, [](rt::ClassBuilder<GuardedRecord>& c) {
    c.field("first", &GuardedRecord::first)
        .accessor("guarded", &GuardedRecord::guarded, &GuardedRecord::setGuarded)
        .field("last", &GuardedRecord::last);
})

// No constructor without arguments: it cannot be rebuilt.
class NeedsArguments : public rt::Object {
    RT_DECLARE_CLASS(NeedsArguments)

public:
    explicit NeedsArguments(int32_t value) : v(value) {}
    int32_t v;
};

RT_DEFINE_CLASS(NeedsArguments, "com.vexmoor.test", rt::Object,
                [](rt::ClassBuilder<NeedsArguments>& c) { c.field("v", &NeedsArguments::v); })

std::shared_ptr<CopyLeaf> leaf(int32_t n) {
    auto result = std::make_shared<CopyLeaf>();
    result->n = n;
    return result;
}

// Keeps expected error lines out of the test output.
class QuietLog {
public:
    // Output comes back on in the destructor, so it is restored even when an ASSERT leaves the
    // test early.
    QuietLog() { rt::Log::setConsoleOutput(false); }
    ~QuietLog() { rt::Log::setConsoleOutput(true); }
};

TEST(UtilsCopy, CloneCopiesDeclaredFieldsDeeply) {
    auto source = std::make_shared<CopyRecord>();
    source->a = 2.5;
    source->b = rt::Array::of({Value(leaf(1)), Value(leaf(2))});
    source->c = leaf(3);
    source->xml = Value(rt::XML::parse("<x/>"));
    source->dValue = 9;

    const auto copy = Utils::clone(Value(source)).as<CopyRecord>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->a, 2.5);
    ASSERT_TRUE(copy->b);
    EXPECT_NE(copy->b, source->b);
    ASSERT_EQ(copy->b->length(), 2u);
    // The array is new and so are its elements: a copied array that still held the source's leaves
    // would fail here.
    EXPECT_NE(copy->b->at(0).as<CopyLeaf>(), source->b->at(0).as<CopyLeaf>());
    EXPECT_EQ(copy->b->at(1).as<CopyLeaf>()->n, 2);
    ASSERT_TRUE(copy->c);
    EXPECT_NE(copy->c, source->c);
    EXPECT_EQ(copy->c->n, 3);
    // XML is shared, and the read-only accessor is not copied.
    EXPECT_TRUE(copy->xml.strictEquals(source->xml));
    EXPECT_EQ(copy->dValue, 0);
}

TEST(UtilsCopy, ArraysAreCopiedElementByElement) {
    const auto numbers = Utils::clone(Value(rt::Array::of({1, 2, 3}))).as<rt::Array>();
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->join(), "1,2,3");
    // A later scalar in a deep copy stays as it is.
    const auto mixed = Utils::clone(Value(rt::Array::of({Value(leaf(1)), Value(7)}))).as<rt::Array>();
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->at(1).toInt32(), 7);
    const auto vector = Utils::clone(Value(rt::VectorInt::create({4, 5}))).as<rt::VectorInt>();
    ASSERT_TRUE(vector);
    // A typed vector comes back as the same vector type and not as a plain array.
    EXPECT_EQ(vector->items(), (std::vector<int32_t>{4, 5}));
}

TEST(UtilsCopy, ScalarsAndNullsComeBackAsTheyAre) {
    EXPECT_TRUE(Utils::clone(Value::null()).isNull());
    EXPECT_TRUE(Utils::clone(Value()).isNull());
    EXPECT_EQ(Utils::clone(Value(5)).toInt32(), 5);
    EXPECT_EQ(Utils::clone(Value("text")).toString(), "text");
    EXPECT_EQ(Utils::clone(Value(true)).toBoolean(), true);
}

TEST(UtilsCopy, PlainObjectsCloneEmptyAndShallowCopyKeepsTheirProperties) {
    auto plain = rt::Object::create();
    plain->set("x", 1);
    auto inner = rt::Object::create();
    plain->set("inner", inner);
    const auto cloned = Utils::clone(Value(plain)).asObject();
    ASSERT_TRUE(cloned);
    // A clone takes over declared fields only. A plain object has none, so its clone is empty,
    // while shallowCopy() below does take the dynamic members.
    EXPECT_TRUE(cloned->dynamicMembers().empty());
    const auto shallow = Utils::shallowCopy(Value(plain)).asObject();
    EXPECT_EQ(shallow->get("x").toInt32(), 1);
    // The copy is one level deep: the inner object is the very same one.
    EXPECT_EQ(shallow->get("inner").asObject(), inner);
    EXPECT_TRUE(Utils::shallowCopy(Value::null()).isNull());
    // An array's elements can be read from its shallow copy by index as a property name.
    EXPECT_EQ(Utils::shallowCopy(Value(rt::Array::of({"a"}))).get("0").toString(), "a");
}

TEST(UtilsCopy, ClassesThatCannotBeBuiltGiveUndefined) {
    const QuietLog quiet;
    // A class that can't be constructed without arguments yields undefined, which callers can tell
    // from the null that a null input gives.
    EXPECT_TRUE(Utils::clone(Value(std::make_shared<NeedsArguments>(1))).isUndefined());
}

TEST(UtilsCopy, ThrowingSetterStopsTheCopyAndKeepsWhatWasCopied) {
    const QuietLog quiet;
    auto source = std::make_shared<GuardedRecord>();
    source->first = 1;
    source->last = 2;
    auto destination = std::make_shared<GuardedRecord>();
    // The setter's error doesn't reach the caller, so a partly filled destination is the only sign
    // in this call that copying stopped.
    Utils::copyObjectData(destination, source);
    EXPECT_EQ(destination->first, 1);
    // Fields before accessors: "last" was copied before the setter threw.
    EXPECT_EQ(destination->last, 2);
}

TEST(UtilsCopy, CyclesEndAndKeepTheirShape) {
    auto source = std::make_shared<CopyRecord>();
    source->back = source;
    source->b = rt::Array::of({Value(source)});
    const auto copy = Utils::clone(Value(source)).as<CopyRecord>();
    ASSERT_TRUE(copy);
    // The copy points to itself and not to the source. For that, a clone has to be remembered
    // before its members are copied, so that meeting the source again finds the clone; the same
    // holds through the array below.
    EXPECT_EQ(copy->back, copy);
    EXPECT_EQ(copy->b->at(0).as<CopyRecord>(), copy);
    // Break the cycles so the test does not leak.
    copy->back = nullptr;
    copy->b = nullptr;
    source->back = nullptr;
    source->b = nullptr;
}

TEST(UtilsCopy, ClassLookupSearchesTheGamePackages) {
    // The result is dropped: the call is there to have the class information in place before it is
    // looked up by name.
    CopyLeaf::staticClassInfo();
    EXPECT_EQ(Utils::getClassByName("CopyLeaf"), &CopyLeaf::staticClassInfo());
    EXPECT_EQ(Utils::getClassByName("com.vexmoor.engine.CopyLeaf"), &CopyLeaf::staticClassInfo());
    EXPECT_EQ(Utils::getClassByName("NoSuchClassAnywhere"), nullptr);
}

TEST(UtilsCopy, ArraysAreEqualElementByElement) {
    EXPECT_TRUE(Utils::arraysAreEqual(nullptr, nullptr));
    EXPECT_FALSE(Utils::arraysAreEqual(rt::Array::of({1}), nullptr));
    // Elements are compared without converting text to numbers, so "1" differs from 1, while the
    // integer 1 and the double 1.0 below are equal.
    EXPECT_FALSE(Utils::arraysAreEqual(rt::Array::of({1, "1"}), rt::Array::of({1, 1})));
    EXPECT_TRUE(Utils::arraysAreEqual(rt::Array::of({1, 2}), rt::Array::of({1.0, 2})));
}

} // namespace
