#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

namespace {

class SampleRecord : public rt::Object {
    RT_DECLARE_CLASS(SampleRecord)
public:
    int32_t m_Id = 0;
    std::string m_Name;
    double m_Scale = 1;
    bool m_Enabled = false;
    std::shared_ptr<rt::Array> m_Items;
    int32_t m_Cached = 0;

    int32_t doubled() const { return m_Id * 2; }
    std::string label() const { return m_Label; }
    void setLabel(const std::string& label) { m_Label = "[" + label + "]"; }

private:
    std::string m_Label;
};

RT_DEFINE_CLASS(SampleRecord, "com.vexmoor.test", rt::Object, [](rt::ClassBuilder<SampleRecord>& c) {
    c.field("m_Id", &SampleRecord::m_Id)
        .field("m_Name", &SampleRecord::m_Name)
        .field("m_Scale", &SampleRecord::m_Scale)
        .field("m_Enabled", &SampleRecord::m_Enabled)
        .field("m_Items", &SampleRecord::m_Items)
        .transientField("m_Cached", &SampleRecord::m_Cached)
        .accessor("doubled", &SampleRecord::doubled)
        .accessor("label", &SampleRecord::label, &SampleRecord::setLabel)
        .staticMember("kMaxId", [] { return rt::Value(99); });
})

class DerivedRecord : public SampleRecord {
    RT_DECLARE_CLASS(DerivedRecord)
public:
    uint32_t m_Flags = 0;
};

RT_DEFINE_CLASS(DerivedRecord, "com.vexmoor.test", SampleRecord, [](rt::ClassBuilder<DerivedRecord>& c) {
    c.field("m_Flags", &DerivedRecord::m_Flags).dynamic();
})

} // namespace

TEST(ClassRegistry, DeclaredFieldsConvertValuesByTheirType) {
    auto record = std::make_shared<SampleRecord>();
    record->set("m_Id", rt::Value("42"));
    record->set("m_Name", rt::Value(7));
    record->set("m_Scale", rt::Value("2.5"));
    record->set("m_Enabled", rt::Value(1));
    record->set("m_Items", rt::Value(rt::Array::of({1, 2})));
    EXPECT_EQ(record->m_Id, 42);
    EXPECT_EQ(record->m_Name, "7");
    EXPECT_EQ(record->m_Scale, 2.5);
    EXPECT_TRUE(record->m_Enabled);
    ASSERT_TRUE(record->m_Items);
    EXPECT_EQ(record->m_Items->length(), 2u);

    // A value of another class restores as null; a null text as empty.
    record->set("m_Items", rt::Value(rt::Dictionary::create()));
    record->set("m_Name", rt::Value::null());
    EXPECT_FALSE(record->m_Items);
    EXPECT_EQ(record->m_Name, "");

    EXPECT_EQ(record->get("m_Id").toInt32(), 42);
    EXPECT_EQ(record->get("doubled").toInt32(), 84);
}

TEST(ClassRegistry, AccessorsAndReadOnlyAndSealedMembers) {
    auto record = std::make_shared<SampleRecord>();
    record->set("label", rt::Value("x"));
    EXPECT_EQ(record->get("label").toString(), "[x]");
    EXPECT_THROW(record->set("doubled", rt::Value(3)), rt::ReferenceError);
    // A sealed class ignores members it does not declare.
    record->set("extra", rt::Value(1));
    EXPECT_FALSE(record->hasOwnProperty("extra"));
    EXPECT_TRUE(record->get("extra").isUndefined());
}

TEST(ClassRegistry, SubclassInheritsFieldsFirstAndMayBeDynamic) {
    const rt::ClassInfo& info = DerivedRecord::staticClassInfo();
    ASSERT_EQ(info.fields().size(), 9u);
    EXPECT_EQ(info.fields().front()->name, "m_Id");
    EXPECT_EQ(info.fields().back()->name, "m_Flags");
    EXPECT_TRUE(info.isSubclassOf(SampleRecord::staticClassInfo()));
    EXPECT_TRUE(info.findField("m_Cached")->isTransient);
    EXPECT_TRUE(info.findField("doubled")->isAccessor);
    EXPECT_FALSE(info.findField("doubled")->set);

    auto record = std::make_shared<DerivedRecord>();
    record->set("extra", rt::Value("kept"));
    EXPECT_EQ(record->get("extra").toString(), "kept");
    EXPECT_EQ(info.getStatic("kMaxId").toInt32(), 99);
    EXPECT_TRUE(info.getStatic("kMissing").isUndefined());
}

TEST(ClassRegistry, AliasesAndNamesFindTheClass) {
    rt::registerClassAlias("com.vexmoor.test.SampleRecord", SampleRecord::staticClassInfo());
    const rt::ClassInfo* byAlias = rt::getClassByAlias("com.vexmoor.test.SampleRecord");
    ASSERT_EQ(byAlias, &SampleRecord::staticClassInfo());
    EXPECT_EQ(rt::ClassRegistry::instance().aliasOf(*byAlias), "com.vexmoor.test.SampleRecord");
    EXPECT_EQ(rt::getDefinitionByName("com.vexmoor.test::SampleRecord"), byAlias);
    EXPECT_EQ(rt::getDefinitionByName("com.vexmoor.test.SampleRecord"), byAlias);
    EXPECT_EQ(rt::getQualifiedClassName(rt::Value(byAlias->createInstance())),
              "com.vexmoor.test::SampleRecord");

    // Moving an alias to another class leaves the first without one.
    rt::registerClassAlias("com.vexmoor.test.SampleRecord", DerivedRecord::staticClassInfo());
    EXPECT_EQ(rt::getClassByAlias("com.vexmoor.test.SampleRecord"), &DerivedRecord::staticClassInfo());
    EXPECT_EQ(rt::ClassRegistry::instance().aliasOf(SampleRecord::staticClassInfo()), "");
    rt::ClassRegistry::instance().clearAliases();
    EXPECT_EQ(rt::getClassByAlias("com.vexmoor.test.SampleRecord"), nullptr);
}

TEST(ClassRegistry, QualifiedNamesOfBuiltInValues) {
    struct Case {
        rt::Value value;
        const char* name;
    };
    const Case cases[] = {
        {rt::Value(), "void"},
        {rt::Value::null(), "null"},
        {rt::Value(true), "Boolean"},
        {rt::Value(3), "int"},
        {rt::Value(3.0), "int"},
        {rt::Value(3.5), "Number"},
        {rt::Value(4294967295u), "Number"},
        {rt::Value("s"), "String"},
        {rt::Value(rt::Array::create()), "Array"},
        {rt::Value(rt::Object::create()), "Object"},
        {rt::Value(rt::Dictionary::create()), "flash.utils::Dictionary"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::getQualifiedClassName(c.value), c.name) << c.value.toString();
}
