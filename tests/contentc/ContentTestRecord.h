#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <memory>
#include <string>

namespace contentc::test {

// A record class of the tests' own, registered under kAlias, with a field of
// each declared type and a read-only accessor.
class ContentTestRecord : public rt::Object {
    RT_DECLARE_CLASS(ContentTestRecord)

public:
    static constexpr const char* kAlias = "test.contentc.ContentTestRecord";

    int32_t m_Id = 0;
    uint32_t m_Count = 0;
    double m_Scale = 1;
    bool m_IsLive = true;
    std::string m_Name;
    rt::Value m_Extra;
    std::shared_ptr<ContentTestRecord> m_Child;

    std::string label() const { return m_Name + "#" + std::to_string(m_Id); }
};

// A subclass with one more field, for vectors of the base class.
class ContentTestSpecialRecord : public ContentTestRecord {
    RT_DECLARE_CLASS(ContentTestSpecialRecord)

public:
    static constexpr const char* kAlias = "test.contentc.ContentTestSpecialRecord";

    double m_Bonus = 0;
};

// An unrelated class.
class ContentTestOtherRecord : public rt::Object {
    RT_DECLARE_CLASS(ContentTestOtherRecord)

public:
    static constexpr const char* kAlias = "test.contentc.ContentTestOtherRecord";

    int32_t m_Size = 0;
};

// Registers the three aliases (again is harmless).
void registerContentTestClasses();

} // namespace contentc::test
