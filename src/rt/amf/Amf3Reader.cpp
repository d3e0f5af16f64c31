/*
 * Decodes AMF 3 bytes from a ByteArray into Values: readAny takes a marker and picks the reader
 * for that type, and container readers call readAny again for their contents. Strings, objects and
 * traits go into tables in the order they are read, because later references are indices into
 * them. Reading moves m_Cursor, which is exchanged with the ByteArray's position around a
 * top-level read and around readExternal. If the outermost read fails, the position is restored
 * and the objects it added are emptied and dropped.
 */
#include "rt/amf/Amf3Reader.h"

#include "rt/lang/Array.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Date.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace rt {

namespace {

// readString returns a reference, so an empty result needs a string that outlives the call.
const std::string kEmptyString;

std::string hex(uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

uint32_t readBigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

uint64_t readBigEndian64(const uint8_t* bytes) {
    return uint64_t(readBigEndian32(bytes)) << 32 | readBigEndian32(bytes + 4);
}

// Drops what an object holds so that a cycle through it no longer keeps
// the graph alive. Setters may refuse; the object is garbage either way.
void releaseContents(Object& object) {
    object.dynamicMembers().clear();
    if (auto* array = dynamic_cast<Array*>(&object)) {
        array->clearElements();
    } else if (auto* vector = dynamic_cast<Vector<Value>*>(&object)) {
        vector->items().clear();
    } else if (auto* dictionary = dynamic_cast<Dictionary*>(&object)) {
        dictionary->clear();
    } else if (const ClassInfo* info = object.classInfo()) {
        for (const FieldInfo* field : info->fields()) {
            if (!field->set || (field->type != FieldType::Object && field->type != FieldType::Any))
                continue;
            // This runs while readValue is handling another exception; one escaping from a setter
            // would replace it and leave the remaining objects unreleased.
            try {
                field->set(object, Value::null());
            } catch (...) {
            }
        }
    }
}

} // namespace

// Counts nesting of containers; throws past kMaxDepth.
class Amf3Reader::DepthGuard {
public:
    explicit DepthGuard(Amf3Reader& reader) : m_Reader(reader) {
        if (++m_Reader.m_Depth > kMaxDepth) {
            // A constructor that throws gets no destructor call, so the count is taken back here.
            // Otherwise m_Depth would never return to 0 and readValue would skip its clean-up.
            --m_Reader.m_Depth;
            m_Reader.fail("values are nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
    }
    ~DepthGuard() { --m_Reader.m_Depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    Amf3Reader& m_Reader;
};

// Marks an entry of the reference table as being read until the scope ends.
class Amf3Reader::OpenScope {
public:
    // An index is kept rather than a reference to the flag, because the table grows while the
    // contents are read.
    OpenScope(Amf3Reader& reader, size_t index) : m_Reader(reader), m_Index(index) {}
    ~OpenScope() {
        // A failed read may have emptied the table already.
        if (m_Index < m_Reader.m_IsOpen.size())
            m_Reader.m_IsOpen[m_Index] = false;
    }
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;

private:
    Amf3Reader& m_Reader;
    size_t m_Index;
};

Amf3Reader::Amf3Reader(ByteArray& input) : m_Input(input) {}

Amf3Reader::~Amf3Reader() = default;

Value Amf3Reader::readValue() {
    size_t start = m_Input.m_Position;
    // Objects from earlier successful reads lie below this index; they survive a failure and can
    // still be referenced.
    size_t firstObject = m_Objects.size();
    syncFromInput();
    try {
        Value value = readAny();
        syncToInput();
        return value;
    } catch (...) {
        // Nested calls (from a readExternal) leave the clean-up to the outermost one.
        if (m_Depth == 0) {
            // The depth guards of this call have unwound by now, so a depth of 0 means that no
            // outer read is running. A readExternal is called under the guard of readObjectBody,
            // which keeps the depth above 0.
            m_Input.m_Position = start;
            releaseObjectsFrom(firstObject);
        }
        throw;
    }
}

// ---- values -------------------------------------------------------------------------

Value Amf3Reader::readAny() {
    uint8_t marker = readU8();
    switch (static_cast<Amf3Marker>(marker)) {
    case Amf3Marker::Undefined:
        return Value();
    case Amf3Marker::Null:
        return Value::null();
    case Amf3Marker::False:
        return Value(false);
    case Amf3Marker::True:
        return Value(true);
    case Amf3Marker::Integer: {
        // 29 bits, two's complement: shift the sign bit to the top and back.
        uint32_t bits = readU29();
        // For example 0x1FFFFFFF becomes 0xFFFFFFF8 and then -1, while 0x0FFFFFFF comes back as
        // 268435455.
        return Value(static_cast<int32_t>(bits << 3) >> 3);
    }
    case Amf3Marker::Double:
        return Value(readDouble());
    case Amf3Marker::String:
        return Value(readString());
    case Amf3Marker::XmlDocument:
        return readXml(true);
    case Amf3Marker::Date:
        return readDate();
    case Amf3Marker::Array:
        return readArray();
    case Amf3Marker::Object:
        return readObjectBody();
    case Amf3Marker::Xml:
        return readXml(false);
    case Amf3Marker::ByteArray:
        return readByteArray();
    case Amf3Marker::VectorInt:
        return readNumberVector<int32_t>();
    case Amf3Marker::VectorUint:
        return readNumberVector<uint32_t>();
    case Amf3Marker::VectorDouble:
        return readNumberVector<double>();
    case Amf3Marker::VectorObject:
        return readVectorObject();
    case Amf3Marker::Dictionary:
        return readDictionary();
    }
    // Stepping back makes the error report the offset of the marker itself.
    --m_Cursor;
    fail("unknown marker " + hex(marker));
}

Value Amf3Reader::objectReference(uint32_t header) {
    // The lowest bit is the inline flag, clear for a reference, and the rest is the index: header
    // 6 means object 3.
    uint32_t index = header >> 1;
    if (index >= m_Objects.size())
        fail("object reference " + std::to_string(index) + " is beyond the " +
             std::to_string(m_Objects.size()) + " objects read");
    // Such a reference would make a cycle of owning pointers.
    if (m_IsOpen[index])
        fail("object reference " + std::to_string(index) + " points to a container that is still being read");
    return Value(m_Objects[index]);
}

size_t Amf3Reader::enterObject(ObjectPtr object, bool isOpen) {
    // Both tables grow together, so one index serves for the object and its open flag. Each inline
    // object must be entered exactly once and before any object nested in it, or later references
    // would resolve to the wrong entry.
    m_Objects.push_back(std::move(object));
    m_IsOpen.push_back(isOpen);
    return m_Objects.size() - 1;
}

// ---- objects ------------------------------------------------------------------------

const Amf3Reader::Traits& Amf3Reader::readTraits(uint32_t header) {
    // The caller has already found the lowest bit set. With the next bit clear, the rest is an
    // index: header 9 (binary 1001) refers to traits 2.
    if ((header & 2) == 0) {
        uint32_t index = header >> 2;
        if (index >= m_Traits.size())
            fail("traits reference " + std::to_string(index) + " is beyond the " +
                 std::to_string(m_Traits.size()) + " traits read");
        return m_Traits[index];
    }
    Traits traits;
    // Header 0x2B (binary 101011) describes inline traits that are not externalizable, are dynamic
    // and have two sealed members. Externalizable traits carry no member names, so their count is
    // taken as 0.
    traits.isExternalizable = (header & 4) != 0;
    traits.isDynamic = !traits.isExternalizable && (header & 8) != 0;
    uint32_t sealedCount = traits.isExternalizable ? 0 : header >> 4;
    traits.className = readString();
    if (!traits.className.empty())
        traits.classInfo = ClassRegistry::instance().byAlias(traits.className);
    // Each sealed name takes at least one byte.
    need(sealedCount);
    // The check above comes first so that a count larger than the remaining input cannot ask for a
    // huge allocation.
    traits.sealedNames.reserve(sealedCount);
    traits.sealedFields.reserve(sealedCount);
    std::unordered_set<std::string_view> names;
    for (uint32_t i = 0; i < sealedCount; ++i) {
        const std::string& name = readString();
        if (!names.insert(name).second)
            fail("traits of \"" + traits.className + "\" name the member \"" + name + "\" twice");
        // This pointer, like the views in names, refers to the string table's own entry, so that
        // table must not move its strings as it grows.
        traits.sealedNames.push_back(&name);
        // Looking the field up here does it once per traits instead of once per object. Null means
        // that the class is unknown or has no such field.
        traits.sealedFields.push_back(traits.classInfo ? traits.classInfo->findField(name) : nullptr);
    }
    m_Traits.push_back(std::move(traits));
    return m_Traits.back();
}

Value Amf3Reader::readObjectBody() {
    DepthGuard guard(*this);
    uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header);
    // The reference is used after nested reads that may add more traits, so the traits table must
    // keep its elements in place when it grows.
    const Traits& traits = readTraits(header);
    const ClassInfo* info = traits.classInfo;

    if (traits.isExternalizable) {
        // Only the class itself knows the layout of its bytes.
        if (!info)
            fail("externalizable class \"" + traits.className + "\" is not registered");
        if (!info->isExternalizable())
            fail("class \"" + traits.className + "\" arrived externalized but is not externalizable");
        ObjectPtr object = info->createInstance();
        if (!object)
            fail("class \"" + traits.className + "\" cannot be instantiated");
        // The object takes its index before its contents are read, since objects inside it take
        // the following ones.
        OpenScope open(*this, enterObject(object, true));
        // readExternal works on the ByteArray rather than on m_Cursor, so the position is handed
        // over before the call. Afterwards syncFromInput picks up where it stopped and refreshes
        // the buffer pointers.
        syncToInput();
        ByteArray& input = m_Input;
        Amf3Reader* previous = std::exchange(input.m_ActiveReader, this);
        try {
            object->readExternal(input);
        } catch (...) {
            // The previous reader is put back on failure as well as on success, so that nested
            // externalizable objects unwind in order.
            input.m_ActiveReader = previous;
            throw;
        }
        input.m_ActiveReader = previous;
        syncFromInput();
        return Value(std::move(object));
    }

    ObjectPtr instance = info ? info->createInstance() : nullptr;
    bool isTyped = instance != nullptr;
    // An unregistered class, or one that yields no instance, becomes a plain Object that remembers
    // its alias and takes all members as dynamic ones.
    if (!isTyped) {
        instance = Object::create();
        if (!traits.className.empty())
            instance->setUnknownAlias(traits.className);
    }
    OpenScope open(*this, enterObject(instance, true));
    Object& object = *instance;

    // Accessors over a declared field wait until every member is read: the
    // field itself, when present, wins whatever its position.
    std::vector<std::pair<const FieldInfo*, Value>> backedAccessors;
    const auto assign = [&](const FieldInfo& field, Value value) {
        if (!field.backingField.empty())
            backedAccessors.emplace_back(&field, std::move(value));
        else if (field.set)
            field.set(object, value);
    };
    size_t sealedCount = traits.sealedNames.size();
    for (size_t i = 0; i < sealedCount; ++i) {
        // The value is read even if no branch below keeps it; otherwise the next read would start
        // at the wrong byte.
        Value value = readAny();
        if (!isTyped) {
            object.dynamicMembers().set(*traits.sealedNames[i], std::move(value));
        } else if (const FieldInfo* field = traits.sealedFields[i]) {
            // Read-only accessors are written by the sender but cannot be restored.
            assign(*field, std::move(value));
        } else if (info->isDynamic()) {
            object.dynamicMembers().set(*traits.sealedNames[i], std::move(value));
        }
    }
    // The names given so far, for a typed object (made at its first dynamic
    // member; an untyped object holds every name it was given).
    std::unordered_set<std::string_view> typedNames;
    if (traits.isDynamic) {
        for (;;) {
            const std::string& name = readString();
            if (name.empty())
                break;
            if (isTyped) {
                // The sealed names go in first, so a dynamic member repeating one of them is
                // refused like any other duplicate.
                if (typedNames.empty()) {
                    for (const std::string* sealedName : traits.sealedNames)
                        typedNames.insert(*sealedName);
                }
                if (!typedNames.insert(name).second)
                    fail("member \"" + name + "\" appears twice in one object");
            }
            Value value = readAny();
            if (!isTyped) {
                // An unchanged count after the set means that the name was already there. Sealed
                // members of an untyped object live in the same place, so a clash with them is
                // found too.
                size_t count = object.dynamicMembers().size();
                object.dynamicMembers().set(name, std::move(value));
                if (object.dynamicMembers().size() == count)
                    fail("member \"" + name + "\" appears twice in one object");
            } else if (const FieldInfo* field = info->findField(name)) {
                assign(*field, std::move(value));
            } else {
                // A sealed class ignores it, a dynamic one keeps it.
                object.set(name, std::move(value));
            }
        }
    }
    for (auto& [field, value] : backedAccessors) {
        // typedNames stays empty for an object without dynamic members, so the sealed names are
        // searched as well. The accessor is applied only if its backing field was in neither part.
        const bool hasBackingField =
            typedNames.count(field->backingField) != 0 ||
            std::any_of(traits.sealedNames.begin(), traits.sealedNames.end(),
                        [&](const std::string* sealedName) { return *sealedName == field->backingField; });
        if (!hasBackingField && field->set)
            field->set(object, value);
    }
    return Value(std::move(instance));
}

Value Amf3Reader::readArray() {
    DepthGuard guard(*this);
    uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header);
    uint32_t denseCount = header >> 1;
    need(denseCount);
    auto array = Array::create();
    OpenScope open(*this, enterObject(array, true));

    // The associative part comes first. Names that are indices give the
    // elements after the first hole (the dense part holds those before it),
    // so they never address the dense part.
    for (;;) {
        const std::string& name = readString();
        if (name.empty())
            break;
        Value value = readAny();
        if (std::optional<uint32_t> index = Array::parseIndex(name)) {
            // With a dense count of 3, the key "2" is refused because the dense part supplies that
            // element, while "5" is accepted once.
            if (*index < denseCount || array->hasElement(*index))
                fail("array key \"" + name + "\" appears twice");
            array->setAt(*index, std::move(value));
        } else {
            size_t count = array->dynamicMembers().size();
            array->dynamicMembers().set(name, std::move(value));
            if (array->dynamicMembers().size() == count)
                fail("array key \"" + name + "\" appears twice");
        }
    }
    array->items().reserve(denseCount);
    for (uint32_t i = 0; i < denseCount; ++i)
        array->setAt(i, readAny());
    return Value(std::move(array));
}

Value Amf3Reader::readDate() {
    uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header);
    // An out-of-range time gives an invalid date (see Date).
    auto date = Date::create(readDouble());
    // A date holds no references, so nothing can point at it while it is being read; it can be
    // entered late and never needs the open mark.
    enterObject(date, false);
    return Value(std::move(date));
}

Value Amf3Reader::readXml(bool isLegacyDocument) {
    uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header);
    uint32_t length = header >> 1;
    need(length);
    std::string_view text(reinterpret_cast<const char*>(m_Cursor), length);
    // Moving on before the parse means that malformed XML is reported at the offset just after its
    // text.
    m_Cursor += length;
    std::shared_ptr<XML> xml;
    try {
        xml = XML::parse(text, isLegacyDocument);
    } catch (const TypeError& error) {
        fail(std::string("malformed XML: ") + error.what());
    }
    enterObject(xml, false);
    return Value(std::move(xml));
}

Value Amf3Reader::readByteArray() {
    uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header);
    uint32_t length = header >> 1;
    need(length);
    // The bytes are copied, so the result stays independent of the input buffer.
    auto bytes = ByteArray::create(std::vector<uint8_t>(m_Cursor, m_Cursor + length));
    m_Cursor += length;
    enterObject(bytes, false);
    return Value(std::move(bytes));
}

// ---- vectors and dictionaries ---------------------------------------------------------

// The int, uint and number vectors: the fixed flag, then `count` big-endian items of
// sizeof(Item) bytes each.
template <typename Item> Value Amf3Reader::readNumberVector() {
    uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header);
    uint32_t count = header >> 1;
    // One check covers the flag and all items, so the loop can read without testing again: three
    // doubles need 1 + 24 = 25 bytes. It also comes before the allocation of items.
    need(1 + uint64_t(count) * sizeof(Item));
    bool isFixed = readU8() != 0;
    std::vector<Item> items(count);
    for (uint32_t i = 0; i < count; ++i, m_Cursor += sizeof(Item)) {
        // Eight-byte items keep their bit pattern as a double. Four-byte items are converted by
        // value, so FF FF FF FF gives -1 as int and 4294967295 as uint.
        if constexpr (sizeof(Item) == 8)
            items[i] = std::bit_cast<Item>(readBigEndian64(m_Cursor));
        else
            items[i] = static_cast<Item>(readBigEndian32(m_Cursor));
    }
    auto vector = Vector<Item>::create(std::move(items), isFixed);
    enterObject(vector, false);
    return Value(std::move(vector));
}

Value Amf3Reader::readVectorObject() {
    DepthGuard guard(*this);
    uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header);
    uint32_t count = header >> 1;
    // The fixed flag, the type name and one byte per item at least.
    need(2 + uint64_t(count));
    bool isFixed = readU8() != 0;
    auto vector = VectorObject::create(readString());
    vector->setFixed(isFixed);
    // From here until the return, an item that refers back to this vector is refused by
    // objectReference.
    OpenScope open(*this, enterObject(vector, true));
    vector->items().reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        vector->items().push_back(readAny());
    return Value(std::move(vector));
}

Value Amf3Reader::readDictionary() {
    DepthGuard guard(*this);
    uint32_t header = readU29();
    if ((header & 1) == 0)
        return objectReference(header);
    uint32_t count = header >> 1;
    // Each entry takes at least a marker byte for its key and one for its value, after the
    // weak-keys flag: three entries need 7 bytes.
    need(1 + uint64_t(count) * 2);
    bool hasWeakKeys = readU8() != 0;
    auto dictionary = Dictionary::create(hasWeakKeys);
    OpenScope open(*this, enterObject(dictionary, true));
    for (uint32_t i = 0; i < count; ++i) {
        // Key and value are read in separate statements because C++ leaves the evaluation order of
        // call arguments open, and the key comes first in the input.
        Value key = readAny();
        Value value = readAny();
        dictionary->insert(key, std::move(value));
    }
    return Value(std::move(dictionary));
}

// ---- strings and scalars ----------------------------------------------------------------

const std::string& Amf3Reader::readString() {
    uint32_t header = readU29();
    if ((header & 1) == 0) {
        uint32_t index = header >> 1;
        if (index >= m_Strings.size())
            fail("string reference " + std::to_string(index) + " is beyond the " +
                 std::to_string(m_Strings.size()) + " strings read");
        return m_Strings[index];
    }
    uint32_t length = header >> 1;
    // An empty string never enters the table; giving it an index would shift every later string
    // reference.
    if (length == 0)
        return kEmptyString;
    need(length);
    m_Strings.push_back(ByteArray::textFromUtf8(m_Cursor, length));
    m_Cursor += length;
    return m_Strings.back();
}

uint8_t Amf3Reader::readU8() {
    // At the end of the input need(1) throws, so the dereference below is not reached.
    if (m_Cursor == m_End)
        need(1);
    return *m_Cursor++;
}

uint32_t Amf3Reader::readU29() {
    // Up to three bytes of seven bits with a continuation flag, then a full byte.
    uint32_t value = 0;
    // The bytes 0x81 0x00 give 1 and then 1 << 7 | 0 = 128. The fourth byte has no continuation
    // flag and adds all eight bits, for 21 + 8 = 29 in total.
    for (int i = 0; i < 3; ++i) {
        uint8_t byte = readU8();
        if (byte < 0x80)
            return value << 7 | byte;
        value = value << 7 | (byte & 0x7F);
    }
    return value << 8 | readU8();
}

double Amf3Reader::readDouble() {
    need(8);
    double value = std::bit_cast<double>(readBigEndian64(m_Cursor));
    m_Cursor += 8;
    return value;
}

void Amf3Reader::need(uint64_t count) const {
    // The count is compared with the bytes left, rather than added to the cursor, so a huge count
    // cannot form a pointer past the buffer. Nothing is consumed here; the caller moves the
    // cursor.
    if (count > remaining())
        throw EOFError("Error #2030: End of file was encountered.");
}

void Amf3Reader::fail(const std::string& message) const {
    throw DecodeError("Amf3Reader: " + message + " (at offset " + std::to_string(offset()) + ")");
}

void Amf3Reader::syncFromInput() {
    const std::vector<uint8_t>& bytes = m_Input.bytes();
    m_Begin = bytes.data();
    m_End = m_Begin + bytes.size();
    // A position at or beyond the end puts the cursor on m_End, so the first read throws EOFError.
    m_Cursor = m_Input.m_Position < bytes.size() ? m_Begin + m_Input.m_Position : m_End;
}

void Amf3Reader::syncToInput() {
    m_Input.m_Position = offset();
}

void Amf3Reader::releaseObjectsFrom(size_t first) {
    // All objects are emptied before any entry is dropped. Emptying one may release its hold on
    // another, and the table keeps that one alive until the loop has reached it.
    for (size_t i = first; i < m_Objects.size(); ++i)
        releaseContents(*m_Objects[i]);
    m_Objects.resize(first);
    m_IsOpen.resize(first);
}

} // namespace rt
