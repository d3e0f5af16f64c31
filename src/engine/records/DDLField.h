#pragma once

#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

enum class DDLFieldKind : uint8_t {
    Int,
    Uint,
    Number,
    Boolean,
    String,
    // A fixed or dynamic DDLArray of plain values, written whole under its label.
    NativeArray,
    // These three are never written into the record's data nor taken from it:
    // a child record and the elements of an array of records save themselves,
    // and a retired label is only still accepted in stored data.
    ChildRecord,
    RecordArray,
    Retired,
};

namespace detail {
template <typename Pointer> struct MemberPointer;
template <typename C, typename M> struct MemberPointer<M C::*> {
    using Class = C;
    using Type = M;
};
} // namespace detail

// One row of a generated record's field table: the label (the saved key),
// the kind, the modified bit and, for the fields the record itself saves,
// how to read and to assign the value. Each record class has one table, in
// declaration order, and its markFieldDirtyByName, writeToObjectInternal and
// applyObject walk it.
struct DDLField {
    using Read = rt::Value (*)(const DDLObject& record);
    using Apply = void (*)(DDLObject& record, const rt::Value& value);
    using Fields = std::span<const DDLField> (*)();
    static constexpr uint32_t kNoBit = std::numeric_limits<uint32_t>::max();

    std::string_view label;
    DDLFieldKind kind = DDLFieldKind::Retired;
    uint32_t bit = kNoBit;
    Read read = nullptr;
    Apply apply = nullptr;
    // A child record's own field table.
    Fields childFields = nullptr;

    // Plain fields and native arrays: marked by label, written and applied.
    constexpr bool isSavedByRecord() const { return read != nullptr; }

    // A plain field: int32_t, uint32_t, double, bool or std::string.
    template <auto Member> static constexpr DDLField plain(std::string_view label, uint32_t bit) {
        using Type = typename detail::MemberPointer<decltype(Member)>::Type;
        return {label, plainKind<Type>(), bit, &readPlain<Member>, &applyPlain<Member>};
    }
    // A DDLArray of plain values.
    template <auto Member> static constexpr DDLField nativeArray(std::string_view label, uint32_t bit) {
        using Type = typename detail::MemberPointer<decltype(Member)>::Type;
        static_assert(std::is_same_v<Type, std::shared_ptr<DDLArray>>, "a native array is a DDLArray member");
        return {label, DDLFieldKind::NativeArray, bit, &readArray<Member>, &applyArray<Member>};
    }
    static constexpr DDLField childRecord(std::string_view label, uint32_t bit,
                                          Fields childFields = nullptr) {
        return {label, DDLFieldKind::ChildRecord, bit, nullptr, nullptr, childFields};
    }
    static constexpr DDLField recordArray(std::string_view label, uint32_t bit) {
        return {label, DDLFieldKind::RecordArray, bit, nullptr, nullptr};
    }
    static constexpr DDLField retired(std::string_view label) {
        return {label, DDLFieldKind::Retired, kNoBit, nullptr, nullptr};
    }

private:
    template <typename T> static constexpr DDLFieldKind plainKind() {
        if constexpr (std::is_same_v<T, int32_t>)
            return DDLFieldKind::Int;
        else if constexpr (std::is_same_v<T, uint32_t>)
            return DDLFieldKind::Uint;
        else if constexpr (std::is_same_v<T, double>)
            return DDLFieldKind::Number;
        else if constexpr (std::is_same_v<T, bool>)
            return DDLFieldKind::Boolean;
        else {
            static_assert(std::is_same_v<T, std::string>, "unsupported plain field type");
            return DDLFieldKind::String;
        }
    }

    template <auto Member> static rt::Value readPlain(const DDLObject& record) {
        using Class = typename detail::MemberPointer<decltype(Member)>::Class;
        return rt::Value(static_cast<const Class&>(record).*Member);
    }
    // Loaded values take the field's type the language's way: integers wrap,
    // non-numbers give NaN, and a null text loads as empty text.
    template <auto Member> static void applyPlain(DDLObject& record, const rt::Value& value) {
        using Class = typename detail::MemberPointer<decltype(Member)>::Class;
        using Type = typename detail::MemberPointer<decltype(Member)>::Type;
        Type& field = static_cast<Class&>(record).*Member;
        if constexpr (std::is_same_v<Type, int32_t>)
            field = value.toInt32();
        else if constexpr (std::is_same_v<Type, uint32_t>)
            field = value.toUint32();
        else if constexpr (std::is_same_v<Type, double>)
            field = value.toNumber();
        else if constexpr (std::is_same_v<Type, bool>)
            field = value.toBoolean();
        else
            field = value.isNullish() ? std::string() : value.toString();
    }
    // A copy, so a batch carries the values of the moment it was taken.
    template <auto Member> static rt::Value readArray(const DDLObject& record) {
        using Class = typename detail::MemberPointer<decltype(Member)>::Class;
        const auto& array = static_cast<const Class&>(record).*Member;
        return rt::Value(array->getArrayValues()->slice());
    }
    template <auto Member> static void applyArray(DDLObject& record, const rt::Value& value) {
        using Class = typename detail::MemberPointer<decltype(Member)>::Class;
        (static_cast<Class&>(record).*Member)->applyObject(value);
    }
};

} // namespace engine
