#pragma once

#include "rt/Forward.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

struct FieldInfo;

// Encodes values as AMF 3 into a byte array, at its position.
//
// The output depends only on the value, never on addresses or hashing, since
// the server recomputes a checksum over our bytes: dynamic members and
// dictionary entries go in insertion order, declared fields in declaration
// order (inherited first), and the string, object and traits reference tables
// are used in full.
//
// Numbers: int values from -2^28 to 2^28-1 and uint values up to 2^28-1 are
// written as AMF integers, other ints and uints as doubles. A Number that
// holds a whole value in that range (but not -0) is written as an integer
// too, as the runtime writes it and as the server's checksum of our bytes
// expects; it reads back as an int. Other Numbers are written as doubles.
//
// Arrays: the elements before the first hole form the dense part; those after
// it go in the associative part under their index, before the named members.
//
// Objects: a registered class writes its alias (or "" without one), its
// declared fields except read-only accessors, and its dynamic members when
// the class is dynamic; an externalizable class writes its alias and then
// whatever its writeExternal writes. An anonymous object writes "" and its
// members; an object that arrived with an unregistered alias writes that
// alias back with all its members as dynamic ones. Functions are written as
// undefined, and members with an empty name are skipped (AMF cannot carry them).
class Amf3Writer {
public:
    // Deeper nesting throws rt::Error instead of exhausting the stack.
    static constexpr int kMaxDepth = 512;

    explicit Amf3Writer(ByteArray& output);
    ~Amf3Writer();
    Amf3Writer(const Amf3Writer&) = delete;
    Amf3Writer& operator=(const Amf3Writer&) = delete;

    // Writes one value at the output's position. Successive values of one
    // writer share its reference tables.
    void writeValue(const Value& value);

private:
    enum class Kind : uint8_t;
    struct ClassTraits {
        // Index in the traits table once written, -1 before.
        int64_t index = -1;
        std::string alias;
        std::vector<const FieldInfo*> sealedFields;
        bool isDynamic = false;
        bool isExternalizable = false;
    };
    // Open addressing from an address to a number. The writer looks up every
    // object it writes, so this avoids a node allocation per entry.
    class PointerTable {
    public:
        // The value stored for `key`, storing `value` first when the key is new
        // (then the flag is true). The pointer is valid until the next insert.
        std::pair<uint32_t*, bool> insert(const void* key, uint32_t value);
        size_t size() const { return m_Count; }

    private:
        void grow();
        struct Slot {
            const void* key = nullptr;
            uint32_t value = 0;
        };
        std::vector<Slot> m_Slots;
        size_t m_Count = 0;
        int m_Shift = 64;
    };
    // The same for texts, which it keeps (the values written may be temporaries).
    class StringTable {
    public:
        // The index of `text`, entering it with the next index when new (then the flag is true).
        std::pair<uint32_t, bool> insert(std::string_view text);
        size_t size() const { return m_Texts.size(); }

    private:
        void grow();
        struct Slot {
            size_t hash = 0;
            // Index in m_Texts plus one; 0 marks an empty slot.
            uint32_t entry = 0;
        };
        std::vector<Slot> m_Slots;
        std::vector<std::string> m_Texts;
        int m_Shift = 64;
    };
    class DepthGuard;

    void writeAny(const Value& value);
    void writeObjectValue(const ObjectPtr& object);
    // Writes the reference and returns true when the object was written before;
    // otherwise enters it in the table.
    bool writeReference(const ObjectPtr& object);
    void writeObjectBody(const Object& object);
    // The members and the empty name that closes them.
    void writeDynamicMembers(const Object& object);
    void writeMembers(const Object& object);
    void writeArray(const Array& array);
    void writeDictionary(const Dictionary& dictionary);
    void writeVectorObject(const Vector<Value>& vector, const std::string& typeName);
    Kind kindOf(const Object& object);
    ClassTraits& classTraits(const ClassInfo& info);

    void writeString(std::string_view text);
    // The count of an item list: (count << 1) | 1; counts past 2^28-1 throw rt::RangeError.
    void writeCount(size_t count, const char* what);
    void writeU29(uint32_t value);
    void writeU8(uint8_t value);
    void writeInteger(int32_t value);
    // A double with its marker, or only its eight bytes (inside a date).
    void writeDoubleBits(double value, bool withMarker = true);
    void writeBytes(const uint8_t* bytes, size_t count);

    ByteArray& m_Output;
    int m_Depth = 0;
    StringTable m_Strings;
    PointerTable m_Objects;
    // Keeps every written object alive while the writer lives, so that an
    // address in m_Objects cannot be reused by a temporary (a getter that
    // builds a new object each time) and be mistaken for a reference.
    std::vector<ObjectPtr> m_HeldObjects;
    uint32_t m_TraitsCount = 0;
    // Per class: its entry in m_ClassTraits (a deque, so references stay valid).
    PointerTable m_ClassTraitsIndex;
    std::deque<ClassTraits> m_ClassTraits;
    const ClassInfo* m_LastClass = nullptr;
    ClassTraits* m_LastTraits = nullptr;
    // Traits of anonymous ("") and unregistered-alias objects, by alias.
    std::unordered_map<std::string, uint32_t> m_DynamicTraits;
    // Kind per dynamic type (std::type_info address).
    PointerTable m_Kinds;
};

} // namespace rt
