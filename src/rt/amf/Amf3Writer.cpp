#include "rt/amf/Amf3Writer.h"

#include <cmath>

#include "rt/amf/Amf3Reader.h"
#include "rt/lang/Array.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Date.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace rt {

namespace {

// Counts, lengths and reference indexes travel in 28 bits (a U29 with a flag bit).
constexpr size_t kMaxCount = (1u << 28) - 1;
constexpr int32_t kMinInteger = -(1 << 28);
constexpr int32_t kMaxInteger = (1 << 28) - 1;

void storeBigEndian32(uint8_t* target, uint32_t value) {
    target[0] = static_cast<uint8_t>(value >> 24);
    target[1] = static_cast<uint8_t>(value >> 16);
    target[2] = static_cast<uint8_t>(value >> 8);
    target[3] = static_cast<uint8_t>(value);
}

void storeBigEndian64(uint8_t* target, uint64_t value) {
    storeBigEndian32(target, static_cast<uint32_t>(value >> 32));
    storeBigEndian32(target + 4, static_cast<uint32_t>(value));
}

} // namespace

enum class Amf3Writer::Kind : uint8_t {
    Plain,
    Function,
    Array,
    ByteArray,
    Date,
    Xml,
    Dictionary,
    VectorInt,
    VectorUint,
    VectorDouble,
    VectorObject,
};

class Amf3Writer::DepthGuard {
public:
    explicit DepthGuard(Amf3Writer& writer) : m_Writer(writer) {
        if (++m_Writer.m_Depth > kMaxDepth) {
            --m_Writer.m_Depth;
            throw Error("Amf3Writer: values are nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
    }
    ~DepthGuard() { --m_Writer.m_Depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    Amf3Writer& m_Writer;
};

Amf3Writer::Amf3Writer(ByteArray& output) : m_Output(output) {}

Amf3Writer::~Amf3Writer() = default;

void Amf3Writer::writeValue(const Value& value) {
    writeAny(value);
}

// ---- values -------------------------------------------------------------------------

void Amf3Writer::writeAny(const Value& value) {
    switch (value.type()) {
    case Value::Type::Undefined:
        writeU8(static_cast<uint8_t>(Amf3Marker::Undefined));
        return;
    case Value::Type::Null:
        writeU8(static_cast<uint8_t>(Amf3Marker::Null));
        return;
    case Value::Type::Boolean:
        writeU8(static_cast<uint8_t>(value.asBoolean() ? Amf3Marker::True : Amf3Marker::False));
        return;
    case Value::Type::Int: {
        int32_t number = value.toInt32();
        if (number >= kMinInteger && number <= kMaxInteger)
            writeInteger(number);
        else
            writeDoubleBits(number);
        return;
    }
    case Value::Type::Uint: {
        uint32_t number = value.toUint32();
        if (number <= static_cast<uint32_t>(kMaxInteger))
            writeInteger(static_cast<int32_t>(number));
        else
            writeDoubleBits(number);
        return;
    }
    case Value::Type::Number: {
        // The runtime keeps whole numbers as integer atoms, so a Number that
        // holds one goes out as an integer too (-0 stays a double).
        double number = value.toNumber();
        if (number >= kMinInteger && number <= kMaxInteger && number == std::trunc(number) &&
            !(number == 0 && std::signbit(number))) {
            writeInteger(static_cast<int32_t>(number));
            return;
        }
        writeDoubleBits(number);
        return;
    }
    case Value::Type::String:
        writeU8(static_cast<uint8_t>(Amf3Marker::String));
        writeString(value.asString());
        return;
    case Value::Type::Object:
        if (const ObjectPtr& object = value.asObject())
            writeObjectValue(object);
        else
            writeU8(static_cast<uint8_t>(Amf3Marker::Null));
        return;
    }
}

void Amf3Writer::writeObjectValue(const ObjectPtr& pointer) {
    const Object& object = *pointer;
    Kind kind = kindOf(object);
    Amf3Marker marker = Amf3Marker::Object;
    switch (kind) {
    case Kind::Function:
        writeU8(static_cast<uint8_t>(Amf3Marker::Undefined));
        return;
    case Kind::Plain:
        break;
    case Kind::Array:
        marker = Amf3Marker::Array;
        break;
    case Kind::ByteArray:
        marker = Amf3Marker::ByteArray;
        break;
    case Kind::Date:
        marker = Amf3Marker::Date;
        break;
    case Kind::Xml:
        marker =
            static_cast<const XML&>(object).isLegacyDocument() ? Amf3Marker::XmlDocument : Amf3Marker::Xml;
        break;
    case Kind::Dictionary:
        marker = Amf3Marker::Dictionary;
        break;
    case Kind::VectorInt:
        marker = Amf3Marker::VectorInt;
        break;
    case Kind::VectorUint:
        marker = Amf3Marker::VectorUint;
        break;
    case Kind::VectorDouble:
        marker = Amf3Marker::VectorDouble;
        break;
    case Kind::VectorObject:
        marker = Amf3Marker::VectorObject;
        break;
    }
    writeU8(static_cast<uint8_t>(marker));
    if (writeReference(pointer))
        return;
    DepthGuard guard(*this);

    switch (kind) {
    case Kind::Function:
    case Kind::Plain:
        writeObjectBody(object);
        return;
    case Kind::Array:
        writeArray(static_cast<const Array&>(object));
        return;
    case Kind::ByteArray: {
        const auto& bytes = static_cast<const ByteArray&>(object);
        writeCount(bytes.bytes().size(), "byte array");
        if (&bytes == &m_Output) {
            // Appending to ourselves may move the storage under the source.
            std::vector<uint8_t> copy(bytes.bytes());
            writeBytes(copy.data(), copy.size());
        } else {
            writeBytes(bytes.data(), bytes.bytes().size());
        }
        return;
    }
    case Kind::Date:
        writeU29(1);
        writeDoubleBits(static_cast<const Date&>(object).getTime(), false);
        return;
    case Kind::Xml: {
        std::string text = static_cast<const XML&>(object).toXMLString();
        writeCount(text.size(), "XML text");
        writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        return;
    }
    case Kind::Dictionary:
        writeDictionary(static_cast<const Dictionary&>(object));
        return;
    case Kind::VectorInt: {
        const auto& vector = static_cast<const VectorInt&>(object);
        writeCount(vector.items().size(), "vector");
        writeU8(vector.fixed() ? 1 : 0);
        uint8_t* target = m_Output.prepareWrite(vector.items().size() * 4);
        for (int32_t item : vector.items()) {
            storeBigEndian32(target, static_cast<uint32_t>(item));
            target += 4;
        }
        return;
    }
    case Kind::VectorUint: {
        const auto& vector = static_cast<const VectorUint&>(object);
        writeCount(vector.items().size(), "vector");
        writeU8(vector.fixed() ? 1 : 0);
        uint8_t* target = m_Output.prepareWrite(vector.items().size() * 4);
        for (uint32_t item : vector.items()) {
            storeBigEndian32(target, item);
            target += 4;
        }
        return;
    }
    case Kind::VectorDouble: {
        const auto& vector = static_cast<const VectorNumber&>(object);
        writeCount(vector.items().size(), "vector");
        writeU8(vector.fixed() ? 1 : 0);
        uint8_t* target = m_Output.prepareWrite(vector.items().size() * 8);
        for (double item : vector.items()) {
            storeBigEndian64(target, std::bit_cast<uint64_t>(item));
            target += 8;
        }
        return;
    }
    case Kind::VectorObject: {
        const auto& vector = static_cast<const Vector<Value>&>(object);
        const auto* typed = dynamic_cast<const VectorObject*>(&object);
        static const std::string kAnyType;
        writeVectorObject(vector, typed ? typed->typeName() : kAnyType);
        return;
    }
    }
}

bool Amf3Writer::writeReference(const ObjectPtr& object) {
    auto [index, isNew] = m_Objects.insert(object.get(), static_cast<uint32_t>(m_Objects.size()));
    if (isNew) {
        if (*index > kMaxCount)
            throw RangeError("Amf3Writer: more than " + std::to_string(kMaxCount) + " objects");
        m_HeldObjects.push_back(object);
        return false;
    }
    writeU29(*index << 1);
    return true;
}

// ---- objects ------------------------------------------------------------------------

Amf3Writer::ClassTraits& Amf3Writer::classTraits(const ClassInfo& info) {
    // Records of one class mostly follow each other.
    if (&info == m_LastClass)
        return *m_LastTraits;
    auto [entry, isNew] = m_ClassTraitsIndex.insert(&info, static_cast<uint32_t>(m_ClassTraits.size()));
    if (!isNew) {
        m_LastClass = &info;
        m_LastTraits = &m_ClassTraits[*entry];
        return *m_LastTraits;
    }
    ClassTraits& traits = m_ClassTraits.emplace_back();
    m_LastClass = &info;
    m_LastTraits = &traits;
    traits.alias = std::string(ClassRegistry::instance().aliasOf(info));
    traits.isDynamic = info.isDynamic();
    traits.isExternalizable = info.isExternalizable();
    for (const FieldInfo* field : info.fields()) {
        // A read-only accessor could not be restored by a reader; one over a
        // declared field would only repeat that field.
        if (field->isAccessor && (!field->set || !field->backingField.empty()))
            continue;
        traits.sealedFields.push_back(field);
    }
    return traits;
}

void Amf3Writer::writeObjectBody(const Object& object) {
    const ClassInfo* info = object.classInfo();
    if (!info) {
        auto [entry, isNew] = m_DynamicTraits.try_emplace(object.unknownAlias(), m_TraitsCount);
        if (isNew) {
            ++m_TraitsCount;
            // No sealed members, dynamic, inline traits.
            writeU29(0x0B);
            writeString(object.unknownAlias());
        } else {
            writeU29(entry->second << 2 | 1);
        }
        writeDynamicMembers(object);
        return;
    }

    ClassTraits& traits = classTraits(*info);
    if (traits.index >= 0) {
        writeU29(static_cast<uint32_t>(traits.index) << 2 | 1);
    } else {
        traits.index = m_TraitsCount++;
        if (traits.isExternalizable) {
            writeU29(0x07);
            writeString(traits.alias);
        } else {
            if (traits.sealedFields.size() > (kMaxCount >> 3))
                throw RangeError("Amf3Writer: class " + info->qualifiedName() + " has too many fields");
            writeU29(static_cast<uint32_t>(traits.sealedFields.size()) << 4 | (traits.isDynamic ? 8 : 0) | 3);
            writeString(traits.alias);
            for (const FieldInfo* field : traits.sealedFields)
                writeString(field->name);
        }
    }

    if (traits.isExternalizable) {
        Amf3Writer* previous = std::exchange(m_Output.m_ActiveWriter, this);
        try {
            object.writeExternal(m_Output);
        } catch (...) {
            m_Output.m_ActiveWriter = previous;
            throw;
        }
        m_Output.m_ActiveWriter = previous;
        return;
    }
    for (const FieldInfo* field : traits.sealedFields)
        writeAny(field->get(object));
    if (traits.isDynamic)
        writeDynamicMembers(object);
}

void Amf3Writer::writeDynamicMembers(const Object& object) {
    writeMembers(object);
    writeString({});
}

void Amf3Writer::writeMembers(const Object& object) {
    for (const auto& [name, value] : object.dynamicMembers()) {
        if (name.empty())
            continue;
        writeString(name);
        writeAny(value);
    }
}

void Amf3Writer::writeArray(const Array& array) {
    // The dense part is the elements before the first hole. The associative
    // part, first on the wire and closed by the empty name, holds the
    // elements after it by index (ascending), then the named members.
    uint32_t denseLength = array.denseLength();
    writeCount(denseLength, "array");
    array.forEachElement([&](uint32_t index, const Value& value) {
        if (index < denseLength)
            return;
        char digits[10];
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, index);
        writeString(std::string_view(digits, static_cast<size_t>(end - digits)));
        writeAny(value);
    });
    writeMembers(array);
    writeString({});
    const std::vector<Value>& items = array.items();
    for (uint32_t i = 0; i < denseLength; ++i)
        writeAny(items[i]);
}

void Amf3Writer::writeDictionary(const Dictionary& dictionary) {
    writeCount(dictionary.entries().size(), "dictionary");
    writeU8(dictionary.weakKeys() ? 1 : 0);
    for (const auto& [key, value] : dictionary.entries()) {
        writeAny(key);
        writeAny(value);
    }
}

void Amf3Writer::writeVectorObject(const Vector<Value>& vector, const std::string& typeName) {
    writeCount(vector.items().size(), "vector");
    writeU8(vector.fixed() ? 1 : 0);
    writeString(typeName);
    for (const Value& item : vector.items())
        writeAny(item);
}

Amf3Writer::Kind Amf3Writer::kindOf(const Object& object) {
    // One classification per dynamic type.
    auto [entry, isNew] = m_Kinds.insert(&typeid(object), static_cast<uint32_t>(Kind::Plain));
    if (isNew) {
        Kind kind = Kind::Plain;
        if (dynamic_cast<const Array*>(&object))
            kind = Kind::Array;
        else if (dynamic_cast<const ByteArray*>(&object))
            kind = Kind::ByteArray;
        else if (dynamic_cast<const Date*>(&object))
            kind = Kind::Date;
        else if (dynamic_cast<const XML*>(&object))
            kind = Kind::Xml;
        else if (dynamic_cast<const Dictionary*>(&object))
            kind = Kind::Dictionary;
        else if (dynamic_cast<const VectorInt*>(&object))
            kind = Kind::VectorInt;
        else if (dynamic_cast<const VectorUint*>(&object))
            kind = Kind::VectorUint;
        else if (dynamic_cast<const VectorNumber*>(&object))
            kind = Kind::VectorDouble;
        else if (dynamic_cast<const Vector<Value>*>(&object))
            kind = Kind::VectorObject;
        else if (dynamic_cast<const Function*>(&object))
            kind = Kind::Function;
        *entry = static_cast<uint32_t>(kind);
    }
    return static_cast<Kind>(*entry);
}

// ---- strings and scalars ----------------------------------------------------------------

void Amf3Writer::writeString(std::string_view text) {
    if (text.empty()) {
        writeU8(0x01);
        return;
    }
    if (text.size() > kMaxCount)
        throw RangeError("Amf3Writer: text of " + std::to_string(text.size()) + " bytes is too long");
    auto [index, isNew] = m_Strings.insert(text);
    if (!isNew) {
        writeU29(index << 1);
        return;
    }
    if (index > kMaxCount)
        throw RangeError("Amf3Writer: more than " + std::to_string(kMaxCount) + " texts");
    writeU29(static_cast<uint32_t>(text.size()) << 1 | 1);
    writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Amf3Writer::writeCount(size_t count, const char* what) {
    if (count > kMaxCount)
        throw RangeError("Amf3Writer: " + std::string(what) + " of " + std::to_string(count) +
                         " items is too long");
    writeU29(static_cast<uint32_t>(count) << 1 | 1);
}

void Amf3Writer::writeU29(uint32_t value) {
    if (value < 0x80) {
        *m_Output.prepareWrite(1) = static_cast<uint8_t>(value);
    } else if (value < 0x4000) {
        uint8_t* target = m_Output.prepareWrite(2);
        target[0] = static_cast<uint8_t>(value >> 7 | 0x80);
        target[1] = static_cast<uint8_t>(value & 0x7F);
    } else if (value < 0x200000) {
        uint8_t* target = m_Output.prepareWrite(3);
        target[0] = static_cast<uint8_t>(value >> 14 | 0x80);
        target[1] = static_cast<uint8_t>((value >> 7 & 0x7F) | 0x80);
        target[2] = static_cast<uint8_t>(value & 0x7F);
    } else {
        // The fourth byte carries eight bits.
        uint8_t* target = m_Output.prepareWrite(4);
        target[0] = static_cast<uint8_t>((value >> 22 & 0x7F) | 0x80);
        target[1] = static_cast<uint8_t>((value >> 15 & 0x7F) | 0x80);
        target[2] = static_cast<uint8_t>((value >> 8 & 0x7F) | 0x80);
        target[3] = static_cast<uint8_t>(value);
    }
}

void Amf3Writer::writeU8(uint8_t value) {
    *m_Output.prepareWrite(1) = value;
}

void Amf3Writer::writeInteger(int32_t value) {
    writeU8(static_cast<uint8_t>(Amf3Marker::Integer));
    writeU29(static_cast<uint32_t>(value) & 0x1FFFFFFF);
}

void Amf3Writer::writeDoubleBits(double value, bool withMarker) {
    uint8_t* target = m_Output.prepareWrite(withMarker ? 9 : 8);
    if (withMarker)
        *target++ = static_cast<uint8_t>(Amf3Marker::Double);
    storeBigEndian64(target, std::bit_cast<uint64_t>(value));
}

void Amf3Writer::writeBytes(const uint8_t* bytes, size_t count) {
    if (count == 0)
        return;
    std::memcpy(m_Output.prepareWrite(count), bytes, count);
}

// ---- lookup tables ------------------------------------------------------------------------

std::pair<uint32_t*, bool> Amf3Writer::PointerTable::insert(const void* key, uint32_t value) {
    if ((m_Count + 1) * 4 > m_Slots.size() * 3)
        grow();
    size_t mask = m_Slots.size() - 1;
    // Fibonacci hashing: the high bits of the product spread nearby addresses.
    size_t slot = static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> m_Shift);
    for (;; slot = (slot + 1) & mask) {
        Slot& entry = m_Slots[slot];
        if (entry.key == key)
            return {&entry.value, false};
        if (!entry.key) {
            entry.key = key;
            entry.value = value;
            ++m_Count;
            return {&entry.value, true};
        }
    }
}

void Amf3Writer::PointerTable::grow() {
    std::vector<Slot> old = std::move(m_Slots);
    size_t capacity = old.empty() ? 64 : old.size() * 2;
    m_Slots.assign(capacity, Slot{});
    m_Shift = 64 - std::countr_zero(capacity);
    m_Count = 0;
    for (const Slot& entry : old) {
        if (entry.key)
            insert(entry.key, entry.value);
    }
}

std::pair<uint32_t, bool> Amf3Writer::StringTable::insert(std::string_view text) {
    if ((m_Texts.size() + 1) * 4 > m_Slots.size() * 3)
        grow();
    size_t mask = m_Slots.size() - 1;
    size_t hash = std::hash<std::string_view>{}(text);
    size_t slot = static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> m_Shift);
    for (;; slot = (slot + 1) & mask) {
        Slot& entry = m_Slots[slot];
        if (entry.entry == 0) {
            m_Texts.emplace_back(text);
            entry.hash = hash;
            entry.entry = static_cast<uint32_t>(m_Texts.size());
            return {entry.entry - 1, true};
        }
        if (entry.hash == hash && m_Texts[entry.entry - 1] == text)
            return {entry.entry - 1, false};
    }
}

void Amf3Writer::StringTable::grow() {
    std::vector<Slot> old = std::move(m_Slots);
    size_t capacity = old.empty() ? 64 : old.size() * 2;
    m_Slots.assign(capacity, Slot{});
    m_Shift = 64 - std::countr_zero(capacity);
    size_t mask = capacity - 1;
    for (const Slot& entry : old) {
        if (entry.entry == 0)
            continue;
        size_t slot = static_cast<size_t>((entry.hash * 0x9E3779B97F4A7C15ull) >> m_Shift);
        while (m_Slots[slot].entry != 0)
            slot = (slot + 1) & mask;
        m_Slots[slot] = entry;
    }
}

} // namespace rt
