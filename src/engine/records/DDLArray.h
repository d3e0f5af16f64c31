#pragma once

#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DDLArrayObject;
class DDLObject;

// A record field that holds a list. Code indexes, pushes and splices it like
// an array; behind it, its element list (a DDLArrayObject, a save object
// named by the field's label) keeps the saved state in step.
//
// A native array holds plain values: with a fixed dimension it is saved
// inside its record (a change marks the record's field); with dimension 0 it
// is a save object of its own whose data is the bare list. An aggregate
// array holds records: each element saves itself and names the element list
// as its parent.
//
// Every write goes through one checked path. Failures throw rt::Error:
//   an index that is not a number, negative or past the end: "Invalid index"
//   a record written to a native array: "native arrays are only for native primitive types!"
//   a non-record (null included) written to an aggregate array: "aggregate arrays are only for object types!"
//   growing a fixed array: "fixed arrays can't call extend their length"
class DDLArray : public rt::Object {
public:
    static constexpr uint32_t kArrayTypeNative = 0;
    static constexpr uint32_t kArrayTypeAggregate = 1;
    static constexpr int32_t kArrayDimensionsDynamic = 0;

    // `name` is the field's label and `parent` the record that owns the field.
    static std::shared_ptr<DDLArray> create(uint32_t arrayType, int32_t dimensions, std::string name,
                                            const std::shared_ptr<DDLObject>& parent);

    struct ConstructKey {
        explicit ConstructKey() = default;
    };
    explicit DDLArray(ConstructKey) {}
    ~DDLArray() override;

    uint32_t getArrayType() const { return m_ArrayType; }
    const std::shared_ptr<DDLArrayObject>& getDDLArrayObject() const { return m_DDLArrayObject; }
    int32_t length() const;

    // ---- indexed access ---------------------------------------------------------------
    // The index is converted to a number and truncated ("1.5" reads element 1).
    rt::Value getProperty(const rt::Value& index) const;
    void setProperty(const rt::Value& index, rt::Value value);
    rt::Value getAt(int32_t index) const { return getProperty(rt::Value(index)); }
    void setAt(int32_t index, rt::Value value) { setProperty(rt::Value(index), std::move(value)); }
    // The element as a record of that class, or null.
    template <typename T> std::shared_ptr<T> recordAt(int32_t index) const {
        return getAt(index).template as<T>();
    }

    // ---- list operations --------------------------------------------------------------
    void push(rt::Value value);
    // Removes `deleteCount` elements from `start` and inserts the items there.
    // A record that an insertion or a move overwrites loses its parent;
    // removed records beyond the moved tail keep theirs (the caller destroys
    // what it removes).
    void splice(int32_t start, int32_t deleteCount, const std::vector<rt::Value>& items = {});
    // The last element, removed; null when empty.
    rt::Value pop();
    // The first index holding a loosely equal value, or -1.
    int32_t indexOf(const rt::Value& value) const;

    // ---- set-up and loading -----------------------------------------------------------
    // An initial value: index check only, no type check, nothing reported.
    void initializeElement(int32_t index, rt::Value value);
    // Loaded values, copied over the existing elements (see DDLArrayObject::applyArrayValues).
    void applyObject(const rt::Value& data);
    // The element list itself, not a copy.
    const rt::ArrayPtr& getArrayValues() const;

    // As a proxy: "length" and indices read and write the elements.
    rt::Value get(std::string_view name) const override;
    void set(std::string_view name, rt::Value value) override;

private:
    int32_t checkIndex(const rt::Value& index) const;
    void setPropertyInternal(int32_t index, rt::Value value);

    uint32_t m_ArrayType = kArrayTypeNative;
    std::shared_ptr<DDLArrayObject> m_DDLArrayObject;
};

} // namespace engine
