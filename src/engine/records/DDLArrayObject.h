#pragma once

#include "engine/records/DDLObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class DDLArray;

// The element list behind a DDLArray: a save object under the owning record,
// named by the field's label. It is the parent of the records of an aggregate
// array (so the loader can put records made from loaded data into the right
// array) and the saved list itself of a dynamic native array.
class DDLArrayObject : public DDLObject {
public:
    static std::shared_ptr<DDLArrayObject> create(std::string name, const std::shared_ptr<DDLObject>& parent,
                                                  const std::shared_ptr<DDLArray>& owner);
    explicit DDLArrayObject(ConstructKey key) : DDLObject(key) {}
    ~DDLArrayObject() override;

    // The owning array (null once it is gone).
    std::shared_ptr<DDLArray> getProxyInterface() const { return m_ProxyInterface.lock(); }

    // Whether changes are reported: off for aggregate arrays.
    void setUpdating(bool isUpdating) { m_Updating = isUpdating; }
    // The list takes `count` empty slots and can no longer grow.
    void setFixedDimensions(int32_t count);
    bool isFixed() const { return m_Fixed; }
    int32_t length() const;
    // Cuts or extends with empty slots, and reports the change.
    void setLength(int32_t count);
    // Appends a null slot and returns its index; throws on a fixed list.
    int32_t allocate();
    rt::Value getAtIndex(int32_t index) const;
    // Stores without reporting (initial values).
    void initializeElement(int32_t index, rt::Value value);
    // Stores and reports when the value is not loosely equal to the old one.
    void setAtIndex(int32_t index, rt::Value value);
    // Copies loaded values over the first elements; the length stays.
    void applyArrayValues(const rt::Value& data);
    const rt::ArrayPtr& getArrayValues() const { return m_Data; }

    rt::ObjectPtr writeToObjectInternal() const override;
    void unregister() override;

protected:
    // The list of a record array is never saved, so loaded data for it is
    // refused unless it holds exactly the list's own records.
    void checkLoadedData(const rt::Object& data) const override;
    // A dynamic list's own blob: the loaded list replaces the elements.
    void applyObject(const rt::ObjectPtr& data) override;

private:
    void checkIndex(int32_t index) const;
    // A fixed list marks its field in the record; a dynamic one queues itself.
    void markDirty();

    std::weak_ptr<DDLArray> m_ProxyInterface;
    rt::ArrayPtr m_Data;
    bool m_Fixed = false;
    bool m_Updating = true;
};

} // namespace engine
