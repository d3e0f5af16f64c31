/*
 * Resolves property access by name for every object. Lookups go to the class record first and to
 * the dynamic member map second, so a declared field hides a dynamic member of the same name. An
 * object without a class record works from the map alone. Function bodies are also invoked here.
 */
#include "rt/lang/Object.h"

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"

namespace rt {

// Copying the enable_shared_from_this base does not copy its owner: the new object belongs to no
// shared_ptr until one is made for it. The alias string is duplicated, so neither object sees
// later changes to the other's.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(other), m_Dynamic(other.m_Dynamic),
      m_UnknownAlias(other.m_UnknownAlias ? std::make_unique<std::string>(*other.m_UnknownAlias) : nullptr) {}

Object& Object::operator=(const Object& other) {
    if (this != &other) {
        m_Dynamic = other.m_Dynamic;
        setUnknownAlias(other.unknownAlias());
    }
    return *this;
}

Object::~Object() = default;

const std::string& Object::unknownAlias() const {
    static const std::string s_NoAlias;
    return m_UnknownAlias ? *m_UnknownAlias : s_NoAlias;
}

// A null pointer stands for the empty alias, so an empty string frees the storage instead of being
// stored.
void Object::setUnknownAlias(std::string alias) {
    if (alias.empty())
        m_UnknownAlias.reset();
    else if (m_UnknownAlias)
        *m_UnknownAlias = std::move(alias);
    else
        m_UnknownAlias = std::make_unique<std::string>(std::move(alias));
}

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
            // A field without a setter is read-only. Writing it throws, whereas an undeclared name
            // on a sealed class is dropped silently below.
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

// Only dynamic members can go; for a declared field that has no dynamic namesake this returns
// false.
bool Object::deleteProperty(std::string_view name) {
    return m_Dynamic.erase(name);
}

std::string Object::toString() const {
    const ClassInfo* info = classInfo();
    return "[object " + (info ? info->name() : std::string("Object")) + "]";
}

Value Object::valueOf() const {
    // lock() yields null for an unowned object, where shared_from_this() would throw.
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
    // Invoking an empty std::function would throw, so a missing body returns a default Value.
    if (!m_Body)
        return Value();
    return m_Body(arguments);
}

} // namespace rt
