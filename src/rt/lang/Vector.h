#pragma once

#include "rt/lang/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// The language's typed vectors: Vector.<int>, Vector.<uint>, Vector.<Number>
// and Vector.<T> for any class T (kept as values with the element type's name).
template<typename T>
class Vector : public Object {
public:
    static std::shared_ptr<Vector> create() { return std::make_shared<Vector>(); }
    static std::shared_ptr<Vector> create(std::vector<T> items, bool fixed = false) {
        auto vector = std::make_shared<Vector>();
        vector->m_Items = std::move(items);
        vector->m_Fixed = fixed;
        return vector;
    }

    uint32_t length() const { return static_cast<uint32_t>(m_Items.size()); }
    bool fixed() const { return m_Fixed; }
    void setFixed(bool fixed) { m_Fixed = fixed; }
    std::vector<T>& items() { return m_Items; }
    const std::vector<T>& items() const { return m_Items; }
    void push(T item) { m_Items.push_back(std::move(item)); }

    std::string toString() const override;

protected:
    std::vector<T> m_Items;
    bool m_Fixed = false;
};

using VectorInt = Vector<int32_t>;
using VectorUint = Vector<uint32_t>;
using VectorNumber = Vector<double>;

// Vector.<T> of objects. The element type's name is the class alias the
// vector was written with ("" for Vector.<Object> / Vector.<*>).
class VectorObject : public Vector<Value> {
public:
    static std::shared_ptr<VectorObject> create(std::string typeName = {}) {
        auto vector = std::make_shared<VectorObject>();
        vector->m_TypeName = std::move(typeName);
        return vector;
    }
    const std::string& typeName() const { return m_TypeName; }
    void setTypeName(std::string typeName) { m_TypeName = std::move(typeName); }

    // Items cast to a class; items of another class come back null.
    template<typename C>
    std::vector<std::shared_ptr<C>> itemsAs() const {
        std::vector<std::shared_ptr<C>> result;
        result.reserve(m_Items.size());
        for (const Value& item : m_Items)
            result.push_back(item.as<C>());
        return result;
    }

private:
    std::string m_TypeName;
};

extern template class Vector<int32_t>;
extern template class Vector<uint32_t>;
extern template class Vector<double>;
extern template class Vector<Value>;

} // namespace rt
