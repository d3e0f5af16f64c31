#pragma once

#include "rt/Forward.h"
#include "rt/lang/PropertyMap.h"
#include "rt/lang/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Base of every reference type. A plain Object is the language's anonymous
// dynamic object. Subclasses registered with rt::ClassRegistry expose their
// declared fields by name through get/set; dynamic classes also keep members
// that they do not declare.
class Object : public std::enable_shared_from_this<Object> {
public:
    static std::shared_ptr<Object> create() { return std::make_shared<Object>(); }

    Object() = default;
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    // The registered class of this object; null for an anonymous Object.
    virtual const ClassInfo* classInfo() const { return nullptr; }
    // Whether members outside the declared fields may be added.
    bool isDynamic() const;

    // Property access: a declared field first, then the dynamic members.
    // Setting an undeclared name on a sealed class is ignored.
    virtual Value get(std::string_view name) const;
    virtual void set(std::string_view name, Value value);
    virtual bool hasOwnProperty(std::string_view name) const;
    virtual bool deleteProperty(std::string_view name);

    const PropertyMap& dynamicMembers() const { return m_Dynamic; }
    PropertyMap& dynamicMembers() { return m_Dynamic; }

    // The language's toString and valueOf: "[object Object]" / "[object ClassName]".
    virtual std::string toString() const;
    virtual Value valueOf() const;

    // The alias an AMF 3 object arrived with when no class was registered for
    // it: the object restores as a dynamic object that remembers the name, and
    // writes it back unchanged.
    const std::string& unknownAlias() const;
    void setUnknownAlias(std::string alias);

    // Classes registered as externalizable write and read their own bytes in AMF 3.
    virtual void writeExternal(ByteArray& output) const;
    virtual void readExternal(ByteArray& input);

    template<typename T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    PropertyMap m_Dynamic;

private:
    // Made only for the few objects that have one: every record, vector and
    // display object derives from Object.
    std::unique_ptr<std::string> m_UnknownAlias;
};

// The language's Function: a callable with a declared parameter count (some
// callers pick how to call a function by it).
class Function : public Object {
public:
    using Body = std::function<Value(const std::vector<Value>& arguments)>;

    static std::shared_ptr<Function> create(Body body, int length) {
        return std::make_shared<Function>(std::move(body), length);
    }
    Function(Body body, int length) : m_Body(std::move(body)), m_Length(length) {}

    int length() const { return m_Length; }
    Value call(const std::vector<Value>& arguments) const;
    std::string toString() const override { return "function Function() {}"; }

private:
    Body m_Body;
    int m_Length = 0;
};

} // namespace rt
