#include "rt/lang/Object.h"

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"

namespace rt {

Object::~Object() = default;

bool Object::isDynamic() const {
    const ClassInfo* info = classInfo();
    return info == nullptr || info->isDynamic();
}

Value Object::get(std::string_view name) const {
    if (const ClassInfo* info = classInfo()) {
        if (const FieldInfo* field = info->findField(name))
            return field->get(*this);
    }
    if (const Value* value = m_Dynamic.find(name))
        return *value;
    return Value();
}

void Object::set(std::string_view name, Value value) {
    if (const ClassInfo* info = classInfo()) {
        if (const FieldInfo* field = info->findField(name)) {
            if (!field->set)
                throw ReferenceError("Illegal write to read-only property " + std::string(name) + " on " +
                                     info->qualifiedName() + ".");
            field->set(*this, value);
            return;
        }
        if (!info->isDynamic())
            return;
    }
    m_Dynamic.set(name, std::move(value));
}

bool Object::hasOwnProperty(std::string_view name) const {
    if (const ClassInfo* info = classInfo(); info && info->findField(name))
        return true;
    return m_Dynamic.contains(name);
}

bool Object::deleteProperty(std::string_view name) {
    return m_Dynamic.erase(name);
}

std::string Object::toString() const {
    const ClassInfo* info = classInfo();
    return "[object " + (info ? info->name() : std::string("Object")) + "]";
}

Value Object::valueOf() const {
    if (auto self = std::const_pointer_cast<Object>(weak_from_this().lock()))
        return Value(std::move(self));
    // Not owned by a shared_ptr (a stack object): a non-owning reference is
    // enough for the caller, which only inspects it.
    return Value(ObjectPtr(ObjectPtr(), const_cast<Object*>(this)));
}

void Object::writeExternal(ByteArray&) const {
    throw Error("Object: class " + (classInfo() ? classInfo()->qualifiedName() : std::string("Object")) +
                " is not externalizable");
}

void Object::readExternal(ByteArray&) {
    throw Error("Object: class " + (classInfo() ? classInfo()->qualifiedName() : std::string("Object")) +
                " is not externalizable");
}

Value Function::call(const std::vector<Value>& arguments) const {
    if (!m_Body)
        return Value();
    return m_Body(arguments);
}

} // namespace rt
