#pragma once

// Registered classes for the AMF 3 target and its seeds: sealed typed fields
// with a dynamic part, and an externalizable class that reads nested values
// inside readExternal (sharing the reader's reference tables).

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vexfuzz {

class FuzzRecord : public rt::Object {
    RT_DECLARE_CLASS(FuzzRecord)
public:
    int32_t m_Id = 0;
    uint32_t m_Flags = 0;
    std::string m_Name;
    double m_Rate = 0;
    bool m_IsOn = false;
    std::shared_ptr<FuzzRecord> m_Link;
    rt::Value m_Any;
};

class FuzzPacked : public rt::Object {
    RT_DECLARE_CLASS(FuzzPacked)
public:
    void writeExternal(rt::ByteArray& output) const override;
    void readExternal(rt::ByteArray& input) override;

    int32_t m_Size = 0;
    rt::Value m_Body;
};

// "fuzz.Record" and "fuzz.Packed"; idempotent.
void registerFuzzAliases();

} // namespace vexfuzz
