/*
 * Holds the runtime descriptions of classes and answers lookups over them by name or by alias. A
 * description is built in steps: fields, statics and readers are added first, then finish() merges
 * the base's field list with the class's own, and field lookups depend on that merge. Statics and
 * readers are not merged; their lookups climb the base chain on each call. The registry keeps
 * plain pointers to descriptions, so a registered one must outlive it. Names and aliases live in
 * separate maps, and neither lookup falls back to the other.
 */
#include "rt/lang/ClassRegistry.h"

#include "rt/lang/Array.h"
#include "rt/lang/Date.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <cmath>

namespace rt {

// ---- ClassInfo --------------------------------------------------------------

ClassInfo::ClassInfo(std::string packageName, std::string name, const ClassInfo* base, Factory factory)
    : m_PackageName(std::move(packageName)), m_Name(std::move(name)), m_Base(base), m_Factory(std::move(factory)) {
    m_QualifiedName = m_PackageName.empty() ? m_Name : m_PackageName + "::" + m_Name;
    // The flags are copied once, so the base must be fully described before a subclass is
    // constructed; a later change to the base does not reach it.
    if (m_Base) {
        m_Dynamic = m_Base->isDynamic();
        m_Externalizable = m_Base->isExternalizable();
    }
}

std::string ClassInfo::dottedName() const {
    return m_PackageName.empty() ? m_Name : m_PackageName + "." + m_Name;
}

// Compares descriptions by address, not by name, and counts a class as a subclass of itself.
bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    for (const ClassInfo* info = this; info; info = info->m_Base) {
        if (info == &other)
            return true;
    }
    return false;
}

// Sees inherited fields too, but finds nothing until finish() has filled the index.
const FieldInfo* ClassInfo::findField(std::string_view name) const {
    auto found = m_FieldIndex.find(name);
    return found == m_FieldIndex.end() ? nullptr : found->second;
}

bool ClassInfo::hasStatic(std::string_view name) const {
    for (const ClassInfo* info = this; info; info = info->m_Base) {
        for (const auto& [staticName, getter] : info->m_Statics) {
            if (staticName == name)
                return true;
        }
    }
    return false;
}

// The getter runs on every read. An undefined result may also be a static's real value; hasStatic
// tells the two apart without running the getter.
Value ClassInfo::getStatic(std::string_view name) const {
    // Statics are not inherited in the language, but a subclass may read its
    // base's constants by name through the class; keep the nearest one.
    for (const ClassInfo* info = this; info; info = info->m_Base) {
        for (const auto& [staticName, getter] : info->m_Statics) {
            if (staticName == name)
                return getter();
        }
    }
    return Value();
}

// Each field gets its own heap allocation so that its address survives growth of the vector: the
// merged lists, here and in subclasses, and the index keys point into it.
void ClassInfo::addField(FieldInfo field) {
    m_OwnFields.push_back(std::make_unique<FieldInfo>(std::move(field)));
}

void ClassInfo::addStatic(std::string name, StaticGetter getter) {
    m_Statics.emplace_back(std::move(name), std::move(getter));
}

// A repeated name replaces the earlier reader, whereas for a repeated static the first one added
// is found.
void ClassInfo::addReader(std::string name, Reader reader) {
    m_Readers[std::move(name)] = std::move(reader);
}

const ClassInfo::Reader* ClassInfo::findReader(std::string_view name) const {
    for (const ClassInfo* info = this; info; info = info->m_Base) {
        // Skipping empty maps avoids building a std::string key for nothing.
        if (info->m_Readers.empty())
            continue;
        if (auto found = info->m_Readers.find(std::string(name)); found != info->m_Readers.end())
            return &found->second;
    }
    return nullptr;
}

void ClassInfo::markLastFieldTransient() {
    if (!m_OwnFields.empty())
        m_OwnFields.back()->isTransient = true;
}

void ClassInfo::markLastFieldBacked(std::string backingField) {
    if (!m_OwnFields.empty())
        m_OwnFields.back()->backingField = std::move(backingField);
}

// Starts from empty lists, so it can run again after more fields are added. It copies the base's
// list as it stands, so the base must be finished first. With base fields a, b and own fields b, c
// the result is a, b, c, where b is the subclass's entry in the base's position.
void ClassInfo::finish() {
    m_AllFields.clear();
    m_FieldIndex.clear();
    if (m_Base)
        m_AllFields = m_Base->fields();
    for (const auto& field : m_OwnFields) {
        // A subclass redeclaring a name (an overridden accessor) replaces the base's entry in place.
        bool replaced = false;
        // The reference to the pointer lets the assignment change the list's slot itself.
        for (const FieldInfo*& existing : m_AllFields) {
            if (existing->name == field->name) {
                existing = field.get();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            m_AllFields.push_back(field.get());
    }
    // Indexed only after the replacements, since emplace keeps the first entry for a name. The
    // keys are views of the names inside the FieldInfo objects.
    for (const FieldInfo* field : m_AllFields)
        m_FieldIndex.emplace(field->name, field);
}

// ---- ClassRegistry ----------------------------------------------------------

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

// Without a package both names are equal and the second write repeats the first.
void ClassRegistry::registerClass(const ClassInfo& info) {
    m_ByName[info.qualifiedName()] = &info;
    m_ByName[info.dottedName()] = &info;
}

void ClassRegistry::registerClassAlias(std::string alias, const ClassInfo& info) {
    registerClass(info);
    // When alias "A" moves from class X to class Y, X's reverse entry is dropped so aliasOf(X)
    // turns empty. If X has since been given alias "B", its entry no longer matches and stays.
    if (auto previous = m_ByAlias.find(alias); previous != m_ByAlias.end()) {
        auto owner = m_AliasOf.find(previous->second);
        if (owner != m_AliasOf.end() && owner->second == alias)
            m_AliasOf.erase(owner);
    }
    // The alias is copied here before the next line moves it away. A class given a second alias is
    // still found by both, but aliasOf reports the latest.
    m_AliasOf[&info] = alias;
    m_ByAlias[std::move(alias)] = &info;
}

const ClassInfo* ClassRegistry::byAlias(std::string_view alias) const {
    auto found = m_ByAlias.find(std::string(alias));
    return found == m_ByAlias.end() ? nullptr : found->second;
}

// The view points into the stored string, so it must not be kept across a new alias for the class
// or clearAliases().
std::string_view ClassRegistry::aliasOf(const ClassInfo& info) const {
    auto found = m_AliasOf.find(&info);
    return found == m_AliasOf.end() ? std::string_view() : std::string_view(found->second);
}

const ClassInfo* ClassRegistry::byName(std::string_view name) const {
    auto found = m_ByName.find(std::string(name));
    return found == m_ByName.end() ? nullptr : found->second;
}

void ClassRegistry::clearAliases() {
    m_ByAlias.clear();
    m_AliasOf.clear();
}

// ---- free functions ---------------------------------------------------------

void registerClassAlias(std::string alias, const ClassInfo& info) {
    ClassRegistry::instance().registerClassAlias(std::move(alias), info);
}

const ClassInfo* getClassByAlias(std::string_view alias) {
    return ClassRegistry::instance().byAlias(alias);
}

const ClassInfo* getDefinitionByName(std::string_view name) {
    return ClassRegistry::instance().byName(name);
}

std::string getQualifiedClassName(const Value& value) {
    switch (value.type()) {
    case Value::Type::Undefined:
        return "void";
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return "Boolean";
    case Value::Type::Int:
        return "int";
    case Value::Type::Uint:
    case Value::Type::Number: {
        // The runtime stores whole numbers that fit 32 bits as int.
        double number = value.toNumber();
        // So 5.0 gives "int", while 2.5, NaN and the uint 3000000000 give "Number".
        if (std::isfinite(number) && number == std::trunc(number) && number >= -2147483648.0 &&
            number <= 2147483647.0)
            return "int";
        return "Number";
    }
    case Value::Type::String:
        return "String";
    case Value::Type::Object:
        break;
    }
    const Object* object = value.asObject().get();
    // Asked first, so an object with its own description reports that name even if it also derives
    // from one of the built-in types tested below.
    if (const ClassInfo* info = object->classInfo())
        return info->qualifiedName();
    if (dynamic_cast<const Array*>(object))
        return "Array";
    if (dynamic_cast<const Date*>(object))
        return "Date";
    if (dynamic_cast<const XML*>(object))
        return "XML";
    if (dynamic_cast<const Dictionary*>(object))
        return "flash.utils::Dictionary";
    if (dynamic_cast<const Function*>(object))
        return "Function";
    if (dynamic_cast<const VectorInt*>(object))
        return "__AS3__.vec::Vector.<int>";
    if (dynamic_cast<const VectorUint*>(object))
        return "__AS3__.vec::Vector.<uint>";
    if (dynamic_cast<const VectorNumber*>(object))
        return "__AS3__.vec::Vector.<Number>";
    if (auto vector = dynamic_cast<const VectorObject*>(object)) {
        const std::string& typeName = vector->typeName();
        // An empty element type name is written as "Vector.<*>".
        return "__AS3__.vec::Vector.<" + (typeName.empty() ? std::string("*") : typeName) + ">";
    }
    if (!object->unknownAlias().empty())
        return object->unknownAlias();
    return "Object";
}

} // namespace rt
