#pragma once

#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace rt {

// The declared type of a field, as the encoders and copiers need it.
enum class FieldType : uint8_t { Any, Boolean, Int, Uint, Number, String, Object };

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Any;
    // "Boolean", "int", "uint", "Number", "String", "*" or "Object" for references.
    std::string typeName;
    std::function<Value(const Object&)> get;
    // Empty for read-only accessors.
    std::function<void(Object&, const Value&)> set;
    // A getter/setter pair rather than a stored member.
    bool isAccessor = false;
    // For an accessor over a declared field: that field's name. AMF 3 writes
    // only the field, and reads the accessor only from data that lacks it.
    std::string backingField;
    // Skipped by JSON encoding and object copying.
    bool isTransient = false;
};

// One class that data can restore: its names, base, factory, declared fields
// (base class fields first, in declaration order) and static members readable
// by name.
class ClassInfo {
public:
    using Factory = std::function<ObjectPtr()>;
    using StaticGetter = std::function<Value()>;
    // A const member function without arguments that the HUD's binding paths
    // may read by name. Readers are not fields: never encoded, copied or audited.
    using Reader = std::function<Value(const Object&)>;

    ClassInfo(std::string packageName, std::string name, const ClassInfo* base, Factory factory);

    const std::string& name() const { return m_Name; }
    const std::string& packageName() const { return m_PackageName; }
    // "com.vexmoor.engine::LootTag", as getQualifiedClassName gives it.
    const std::string& qualifiedName() const { return m_QualifiedName; }
    // "com.vexmoor.engine.LootTag", the usual alias form.
    std::string dottedName() const;
    const ClassInfo* base() const { return m_Base; }
    bool isSubclassOf(const ClassInfo& other) const;

    bool isDynamic() const { return m_Dynamic; }
    bool isExternalizable() const { return m_Externalizable; }
    // A new instance, or null for a class with no factory (abstract).
    ObjectPtr createInstance() const { return m_Factory ? m_Factory() : nullptr; }

    // Every field, inherited ones first.
    const std::vector<const FieldInfo*>& fields() const { return m_AllFields; }
    const FieldInfo* findField(std::string_view name) const;

    bool hasStatic(std::string_view name) const;
    // undefined when the class has no such static member
    Value getStatic(std::string_view name) const;

    // The nearest reader of that name (own first, then the bases'); null when none.
    const Reader* findReader(std::string_view name) const;

    // Building (used by ClassBuilder while the class is first described).
    void addField(FieldInfo field);
    void addStatic(std::string name, StaticGetter getter);
    void addReader(std::string name, Reader reader);
    void markLastFieldTransient();
    void markLastFieldBacked(std::string backingField);
    void setDynamic(bool dynamic) { m_Dynamic = dynamic; }
    void setExternalizable(bool externalizable) { m_Externalizable = externalizable; }
    void finish();

private:
    std::string m_PackageName;
    std::string m_Name;
    std::string m_QualifiedName;
    const ClassInfo* m_Base = nullptr;
    Factory m_Factory;
    bool m_Dynamic = false;
    bool m_Externalizable = false;
    std::vector<std::unique_ptr<FieldInfo>> m_OwnFields;
    std::vector<const FieldInfo*> m_AllFields;
    std::unordered_map<std::string_view, const FieldInfo*> m_FieldIndex;
    std::vector<std::pair<std::string, StaticGetter>> m_Statics;
    std::unordered_map<std::string, Reader> m_Readers;
};

// Aliases and names of every class that data can restore.
class ClassRegistry {
public:
    static ClassRegistry& instance();

    // Makes the class findable by its qualified and dotted names.
    void registerClass(const ClassInfo& info);
    // The AMF 3 alias; re-registering an alias moves it to the new class.
    void registerClassAlias(std::string alias, const ClassInfo& info);

    const ClassInfo* byAlias(std::string_view alias) const;
    // The alias a class was registered under, or "" when it has none.
    std::string_view aliasOf(const ClassInfo& info) const;
    // By "pkg::Name", "pkg.Name", or the bare name of a class without package.
    const ClassInfo* byName(std::string_view name) const;

    // Drops every alias (tests); classes stay known by name.
    void clearAliases();

private:
    std::unordered_map<std::string, const ClassInfo*> m_ByAlias;
    std::unordered_map<const ClassInfo*, std::string> m_AliasOf;
    std::unordered_map<std::string, const ClassInfo*> m_ByName;
};

// The runtime's free functions over the registry.
void registerClassAlias(std::string alias, const ClassInfo& info);
const ClassInfo* getClassByAlias(std::string_view alias);
const ClassInfo* getDefinitionByName(std::string_view name);
// "int", "uint", "Number", "Boolean", "String", "null", "void", "Object", "Array",
// "flash.utils::ByteArray", ... or a registered class's qualified name.
std::string getQualifiedClassName(const Value& value);

// ---- declaring classes ------------------------------------------------------

// How a C++ member type converts to and from a Value.
template<typename M, typename Enable = void>
struct FieldTraits;

template<>
struct FieldTraits<bool> {
    static constexpr FieldType kType = FieldType::Boolean;
    static const char* typeName() { return "Boolean"; }
    static Value toValue(bool v) { return Value(v); }
    static bool fromValue(const Value& v) { return v.toBoolean(); }
};
template<>
struct FieldTraits<int32_t> {
    static constexpr FieldType kType = FieldType::Int;
    static const char* typeName() { return "int"; }
    static Value toValue(int32_t v) { return Value(v); }
    static int32_t fromValue(const Value& v) { return v.toInt32(); }
};
template<>
struct FieldTraits<uint32_t> {
    static constexpr FieldType kType = FieldType::Uint;
    static const char* typeName() { return "uint"; }
    static Value toValue(uint32_t v) { return Value(v); }
    static uint32_t fromValue(const Value& v) { return v.toUint32(); }
};
template<>
struct FieldTraits<double> {
    static constexpr FieldType kType = FieldType::Number;
    static const char* typeName() { return "Number"; }
    static Value toValue(double v) { return Value(v); }
    static double fromValue(const Value& v) { return v.toNumber(); }
};
template<>
struct FieldTraits<std::string> {
    static constexpr FieldType kType = FieldType::String;
    static const char* typeName() { return "String"; }
    static Value toValue(const std::string& v) { return Value(v); }
    // A null String restores as empty text.
    static std::string fromValue(const Value& v) { return v.isNullish() ? std::string() : v.toString(); }
};
template<>
struct FieldTraits<Value> {
    static constexpr FieldType kType = FieldType::Any;
    static const char* typeName() { return "*"; }
    static Value toValue(const Value& v) { return v; }
    static Value fromValue(const Value& v) { return v; }
};
template<typename U>
struct FieldTraits<std::shared_ptr<U>, std::enable_if_t<std::is_base_of_v<Object, U>>> {
    static constexpr FieldType kType = FieldType::Object;
    static const char* typeName() { return "Object"; }
    static Value toValue(const std::shared_ptr<U>& v) { return v ? Value(v) : Value::null(); }
    // A value of another type restores as null, as the language's "as".
    static std::shared_ptr<U> fromValue(const Value& v) { return v.as<U>(); }
};

template<typename T>
const ClassInfo* classInfoOf() {
    if constexpr (std::is_same_v<T, Object>)
        return nullptr;
    else
        return &T::staticClassInfo();
}

// Describes a class once, next to its definition (see RT_DEFINE_CLASS).
template<typename T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_Info(info) {}

    template<typename M>
    ClassBuilder& field(std::string name, M T::*member) {
        using Traits = FieldTraits<M>;
        FieldInfo info;
        info.name = std::move(name);
        info.type = Traits::kType;
        info.typeName = Traits::typeName();
        info.get = [member](const Object& object) { return Traits::toValue(static_cast<const T&>(object).*member); };
        info.set = [member](Object& object, const Value& value) {
            static_cast<T&>(object).*member = Traits::fromValue(value);
        };
        m_Info.addField(std::move(info));
        return *this;
    }

    // A stored member that JSON encoding and copying skip.
    template<typename M>
    ClassBuilder& transientField(std::string name, M T::*member) {
        field(std::move(name), member);
        markLastTransient();
        return *this;
    }

    // A getter/setter pair; pass a null setter for a read-only accessor.
    template<typename G, typename S = std::nullptr_t>
    ClassBuilder& accessor(std::string name, G getter, S setter = nullptr) {
        using M = std::decay_t<std::invoke_result_t<G, const T&>>;
        using Traits = FieldTraits<M>;
        FieldInfo info;
        info.name = std::move(name);
        info.type = Traits::kType;
        info.typeName = Traits::typeName();
        info.isAccessor = true;
        info.get = [getter](const Object& object) {
            return Traits::toValue(std::invoke(getter, static_cast<const T&>(object)));
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            info.set = [setter](Object& object, const Value& value) {
                std::invoke(setter, static_cast<T&>(object), Traits::fromValue(value));
            };
        }
        m_Info.addField(std::move(info));
        return *this;
    }

    // An accessor that reads and writes the declared field `backingField` by
    // another name (older data may carry only the accessor's name).
    template <typename G, typename S>
    ClassBuilder& accessorOf(std::string backingField, std::string name, G getter, S setter) {
        accessor(std::move(name), getter, setter);
        m_Info.markLastFieldBacked(std::move(backingField));
        return *this;
    }

    // A reader: a const member function without arguments, read by name.
    template<typename R>
    ClassBuilder& reader(std::string name, R (T::*method)() const) {
        using Traits = FieldTraits<std::decay_t<R>>;
        m_Info.addReader(std::move(name), [method](const Object& object) {
            return Traits::toValue((static_cast<const T&>(object).*method)());
        });
        return *this;
    }

    ClassBuilder& staticMember(std::string name, ClassInfo::StaticGetter getter) {
        m_Info.addStatic(std::move(name), std::move(getter));
        return *this;
    }
    ClassBuilder& dynamic() {
        m_Info.setDynamic(true);
        return *this;
    }
    ClassBuilder& externalizable() {
        m_Info.setExternalizable(true);
        return *this;
    }

private:
    void markLastTransient() { m_Info.markLastFieldTransient(); }
    ClassInfo& m_Info;
};

namespace detail {
template<typename T>
ClassInfo::Factory factoryFor() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return {};
    else
        return [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
}

// Builds, registers by name and returns the class's description.
template<typename T, typename Base, typename Describe>
const ClassInfo& buildClassInfo(const char* packageName, const char* name, Describe describe) {
    std::string_view shortName(name);
    if (auto colon = shortName.rfind("::"); colon != std::string_view::npos)
        shortName.remove_prefix(colon + 2);
    static ClassInfo info(packageName, std::string(shortName), classInfoOf<Base>(), factoryFor<T>());
    ClassBuilder<T> builder(info);
    describe(builder);
    info.finish();
    ClassRegistry::instance().registerClass(info);
    return info;
}
} // namespace detail

} // namespace rt

// In the class body: declares the class's description.
#define RT_DECLARE_CLASS(ClassName)                                                                          \
public:                                                                                                      \
    static const ::rt::ClassInfo& staticClassInfo();                                                         \
    const ::rt::ClassInfo* classInfo() const override { return &staticClassInfo(); }                         \
                                                                                                             \
private:

// In the .cpp: describes the class once. The last argument is a callable
// taking rt::ClassBuilder<ClassName>& that declares fields, accessors, statics.
#define RT_DEFINE_CLASS(ClassName, PackageName, BaseName, ...)                                               \
    const ::rt::ClassInfo& ClassName::staticClassInfo() {                                                    \
        static const ::rt::ClassInfo& info =                                                                 \
            ::rt::detail::buildClassInfo<ClassName, BaseName>(PackageName, #ClassName, __VA_ARGS__);         \
        return info;                                                                                         \
    }
