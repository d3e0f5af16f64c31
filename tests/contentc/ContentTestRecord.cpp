/*
 * Describes three record classes to the class registry and gives each its alias, so that tests can
 * name them in JSON sources. The field names listed here are the ones those sources must use, and
 * the aliases work only after registerContentTestClasses has run.
 */
#include "contentc/ContentTestRecord.h"

namespace contentc::test {

// The accessor is given a getter and no setter, which is what makes the compiler refuse a source
// that sets "label".
RT_DEFINE_CLASS(ContentTestRecord, "test.contentc", rt::Object, [](rt::ClassBuilder<ContentTestRecord>& c) {
    c.field("m_Id", &ContentTestRecord::m_Id)
        .field("m_Count", &ContentTestRecord::m_Count)
        .field("m_Scale", &ContentTestRecord::m_Scale)
        .field("m_IsLive", &ContentTestRecord::m_IsLive)
        .field("m_Name", &ContentTestRecord::m_Name)
        .field("m_Extra", &ContentTestRecord::m_Extra)
        .field("m_Child", &ContentTestRecord::m_Child)
        .accessor("label", &ContentTestRecord::label);
})

RT_DEFINE_CLASS(ContentTestSpecialRecord, "test.contentc", ContentTestRecord,
                [](rt::ClassBuilder<ContentTestSpecialRecord>& c) {
                    // Only the added field is listed, as ContentTestRecord is named as the base
                    // class.
                    c.field("m_Bonus", &ContentTestSpecialRecord::m_Bonus);
                })

RT_DEFINE_CLASS(ContentTestOtherRecord, "test.contentc", rt::Object,
                [](rt::ClassBuilder<ContentTestOtherRecord>& c) { c.field("m_Size", &ContentTestOtherRecord::m_Size); })

void registerContentTestClasses() {
    rt::registerClassAlias(ContentTestRecord::kAlias, ContentTestRecord::staticClassInfo());
    rt::registerClassAlias(ContentTestSpecialRecord::kAlias, ContentTestSpecialRecord::staticClassInfo());
    rt::registerClassAlias(ContentTestOtherRecord::kAlias, ContentTestOtherRecord::staticClassInfo());
}

} // namespace contentc::test
