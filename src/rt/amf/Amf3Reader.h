#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace rt {

struct FieldInfo;

// The type markers of AMF 3 (shared by the reader and the writer).
enum class Amf3Marker : uint8_t {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
    VectorInt = 0x0D,
    VectorUint = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

// Decodes AMF 3 values from a byte array, at its position.
//
// Objects whose class alias is registered come back as instances of their
// class with their declared fields set by name; other aliases give a dynamic
// rt::Object that keeps the alias (unknownAlias) and every member. Shared
// objects keep their sharing. An array keeps its holes: an index in the
// associative part sets that element only.
//
// The graph a reader builds is always acyclic, so that dropping the value
// frees it (values are reference-counted): a reference to a container that is
// still being read (an object, array, vector or dictionary, or an
// externalizable object inside its readExternal) is refused, and so is a
// member or array key named twice in one object, which could leave such a
// value unreachable but alive. No data of the game needs either.
//
// Malformed input never crashes or allocates beyond a small multiple of the
// input's size: data that ends too early throws rt::EOFError (as the runtime
// does), anything else that is wrong throws rt::DecodeError.
class Amf3Reader {
public:
    // Objects, arrays, vectors and dictionaries nested deeper than this are
    // refused rather than allowed to exhaust the stack.
    static constexpr int kMaxDepth = 512;

    explicit Amf3Reader(ByteArray& input);
    ~Amf3Reader();
    Amf3Reader(const Amf3Reader&) = delete;
    Amf3Reader& operator=(const Amf3Reader&) = delete;

    // Reads one value at the input's position and moves the position past it.
    // Successive values of one reader share its reference tables (as values
    // read from inside a readExternal must). On failure the position is left
    // where the value began.
    Value readValue();

private:
    struct Traits {
        std::string className;
        // Null when the alias is not registered (or empty).
        const ClassInfo* classInfo = nullptr;
        // Into the string table, which never moves its strings.
        std::vector<const std::string*> sealedNames;
        // The declared field for each sealed name, or null.
        std::vector<const FieldInfo*> sealedFields;
        bool isDynamic = false;
        bool isExternalizable = false;
    };
    class DepthGuard;
    class OpenScope;

    Value readAny();
    Value readObjectBody();
    const Traits& readTraits(uint32_t header);
    Value readArray();
    Value readDate();
    Value readXml(bool isLegacyDocument);
    Value readByteArray();
    template <typename Item> Value readNumberVector();
    Value readVectorObject();
    Value readDictionary();
    // The object a reference header points to; never one still being read.
    Value objectReference(uint32_t header);
    // Enters a new object in the reference table, open while a container's
    // contents are read (see OpenScope); returns its index.
    size_t enterObject(ObjectPtr object, bool isOpen);
    // A string of the string table or a new one (the empty string is never in
    // the table). The reference stays valid for the reader's life.
    const std::string& readString();

    uint8_t readU8();
    uint32_t readU29();
    double readDouble();
    size_t remaining() const { return static_cast<size_t>(m_End - m_Cursor); }
    size_t offset() const { return static_cast<size_t>(m_Cursor - m_Begin); }
    // At least `count` bytes must remain (else rt::EOFError).
    void need(uint64_t count) const;
    [[noreturn]] void fail(const std::string& message) const;
    void syncFromInput();
    void syncToInput();
    // After a failure: empties the objects made by the failed call so that
    // cycles among them do not keep them alive.
    void releaseObjectsFrom(size_t first);

    ByteArray& m_Input;
    const uint8_t* m_Begin = nullptr;
    const uint8_t* m_Cursor = nullptr;
    const uint8_t* m_End = nullptr;
    int m_Depth = 0;
    std::deque<std::string> m_Strings;
    std::vector<ObjectPtr> m_Objects;
    // Per entry of m_Objects: whether its contents are still being read.
    std::vector<bool> m_IsOpen;
    std::deque<Traits> m_Traits;
};

} // namespace rt
