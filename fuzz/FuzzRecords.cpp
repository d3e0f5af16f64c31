/*
 * Describes two classes to the runtime's class registry and gives them AMF names. FuzzRecord
 * travels field by field with a dynamic part, while FuzzPacked writes and reads its own body.
 * registerFuzzAliases must run before values of either class are encoded or decoded under these
 * names.
 */
#include "FuzzRecords.h"

#include "rt/amf/ByteArray.h"

namespace vexfuzz {

RT_DEFINE_CLASS(FuzzRecord, "com.vexmoor.fuzz", rt::Object, [](rt::ClassBuilder<FuzzRecord>& builder) {
    builder.field("m_Id", &FuzzRecord::m_Id)
        .field("m_Flags", &FuzzRecord::m_Flags)
        .field("m_Name", &FuzzRecord::m_Name)
        .field("m_Rate", &FuzzRecord::m_Rate)
        .field("m_IsOn", &FuzzRecord::m_IsOn)
        .field("m_Link", &FuzzRecord::m_Link)
        .field("m_Any", &FuzzRecord::m_Any)
        .dynamic();
})

// The body is declared (transient) only so releaseGraph can reach it; AMF
// carries the class through writeExternal and readExternal.
RT_DEFINE_CLASS(FuzzPacked, "com.vexmoor.fuzz", rt::Object, [](rt::ClassBuilder<FuzzPacked>& builder) {
    builder.transientField("m_Body", &FuzzPacked::m_Body).externalizable();
})

void FuzzPacked::writeExternal(rt::ByteArray& output) const {
    // Goes out as a short, so m_Size must fit 16 bits to come back unchanged; the seed uses 7.
    output.writeShort(m_Size);
    output.writeObject(m_Body);
}

// Reads in the order writeExternal wrote: the size, then the body.
void FuzzPacked::readExternal(rt::ByteArray& input) {
    m_Size = input.readShort();
    m_Body = input.readObject();
}

void registerFuzzAliases() {
    rt::registerClassAlias("fuzz.Record", FuzzRecord::staticClassInfo());
    rt::registerClassAlias("fuzz.Packed", FuzzPacked::staticClassInfo());
}

} // namespace vexfuzz
