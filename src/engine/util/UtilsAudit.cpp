/*
 * Walks a runtime object graph and writes a text line for what it meets, and estimates how many
 * bytes such graphs take. The walk can be paused: traceObjectBegin makes a state record, and each
 * traceObjectContinue call advances the deepest record of a parent-to-child chain, until the root
 * is done. Size estimates come from sizeOfValue for one value alone; getSizeInternal adds the
 * members recursively and uses a shared dictionary as its memory of what was counted. The async
 * pair spreads the same sum over several calls, with its state held in a dynamic object.
 */
#include "engine/util/Utils.h"

#include "engine/records/AuditContinuationVO.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

constexpr std::string_view kUtilsAuditLog = "Utils";
constexpr const char* kEndMarker = "ENDMARKER";
constexpr const char* kAddressText = "null";

// Rough sizes of this runtime's objects, in bytes: what an object costs
// itself, without what it refers to.
constexpr int64_t kScalarSize = 8;
constexpr int64_t kStringOverhead = 24;
constexpr int64_t kObjectOverhead = 40;
constexpr int64_t kMemberSize = 40;
// Charged per list element; a dictionary entry pays it twice, for key and value.
constexpr int64_t kElementSize = 16;

// Callers sum in 64 bits and narrow here, so a huge total sticks at 2147483647 instead of wrapping
// to a negative size. Negative input becomes 0.
int32_t clampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// Does not return, so callers dereference the pointer right after the check without an else
// branch.
void throwNullReference(const char* operation) {
    throw rt::TypeError(std::string("Utils.") + operation +
                            ": Cannot access a property or method of a null object reference.",
                        1009);
}

// Gives null for scalars as well: they have no object, and a dynamic_cast of a null pointer yields
// null.
gpu2d::display::DisplayObjectContainer* asContainer(const rt::Value& value) {
    return dynamic_cast<gpu2d::display::DisplayObjectContainer*>(value.asObject().get());
}

} // namespace

// ---- the audit ---------------------------------------------------------------------------

std::shared_ptr<AuditContinuationVO>
Utils::traceObjectBegin(const rt::Value& obj, WriteLine writeLine,
                        const std::shared_ptr<AuditContinuationVO>& parentContinuationVO,
                        rt::DictionaryPtr objectCache, std::string indent) {
    auto walker = std::make_shared<AuditContinuationVO>();
    walker->objectCache = objectCache ? std::move(objectCache) : rt::Dictionary::create();
    walker->indent = std::move(indent);
    walker->writeLine = std::move(writeLine);
    walker->obj = obj;
    walker->parentContinuationVO = parentContinuationVO;
    // Starts with the object's own cost. The totals of walked children are added later, as each
    // child record finishes.
    walker->size = sizeOfValue(obj);
    if (parentContinuationVO)
        walker->indentLevel = parentContinuationVO->indentLevel + 1;
    return walker;
}

// Performs one step and returns true once the root itself is finished. The chain of child records
// stands in for a call stack, so the caller may stop between any two steps and go on later with
// the same root.
bool Utils::traceObjectContinue(const std::shared_ptr<AuditContinuationVO>& auditContinuationVO) {
    if (!auditContinuationVO)
        throwNullReference("traceObjectContinue");
    AuditContinuationVO* parent = nullptr;
    AuditContinuationVO* deepest = auditContinuationVO.get();
    while (deepest->childContinuationVO) {
        parent = deepest;
        deepest = deepest->childContinuationVO.get();
    }
    // False means that the record still has work, either its own or that of a child it has just
    // opened.
    if (!traceObjectContinueInternal(*deepest))
        return false;
    if (!parent)
        return true;
    // The size has to be read before the next line, which drops the parent's hold on the record
    // that deepest points to. The result stays false because the parent has yet to look at its
    // remaining members.
    parent->size = clampToInt(int64_t(parent->size) + deepest->size);
    parent->childContinuationVO = nullptr;
    return false;
}

// Tells whether obj is already being walked by this record or one of its ancestors. It checks just
// the current path, so an object shared by two separate branches is not reported.
bool Utils::inAuditContinuationChain(const AuditContinuationVO* auditContinuationVO, const rt::Value& obj) {
    std::shared_ptr<AuditContinuationVO> keepAlive;
    for (const AuditContinuationVO* walker = auditContinuationVO; walker;) {
        if (walker->obj.looseEquals(obj))
            return true;
        // Parent links are weak, since parents own their children. The locked pointer keeps the
        // ancestor alive while its obj is compared; at the root the lock gives null and the loop
        // ends.
        keepAlive = walker->parentContinuationVO.lock();
        walker = keepAlive.get();
    }
    return false;
}

// Advances one record. It writes simple members as it meets them and stops at the first object
// member, for which it opens a child record and returns false. The next call on this record, after
// the child is gone, resumes behind that member. True means that this record has nothing left to
// write.
bool Utils::traceObjectContinueInternal(AuditContinuationVO& w) {
    const rt::Value& o = w.obj;
    const std::string& indent = w.indent;
    const std::string prefix = std::to_string(w.indentLevel) + ":";
    const std::string childPrefix = std::to_string(w.indentLevel + 1) + ":";
    const auto write = [&](const std::string& line) {
        if (w.writeLine)
            w.writeLine(line);
    };

    if (o.isNullish()) {
        write(prefix + indent + "\n");
        return true;
    }
    // A truthy cache entry replaces the walk: its text is printed and the members are not visited.
    if (const rt::Value cached = w.objectCache->lookup(o); cached.toBoolean()) {
        write(prefix + indent + cached.toString());
        write(prefix + indent + "--------------------------\n");
        return true;
    }
    // The walker's own state records would lead back into the walk in progress, so they end at
    // once.
    if (rt::getQualifiedClassName(o).find("AuditContinuationVO") != std::string::npos) {
        write(prefix + indent + "\n");
        return true;
    }
    const std::string shortName = getClassName(o);
    const bool isArrayLike = isArrayOrVector(o);

    // First step: the header and the member names.
    if (!w.keyNames) {
        std::string header = prefix + indent + "Object: " + shortName + " address: " + kAddressText;
        if (isArrayLike)
            header += " length: " + std::to_string(listLength(o));
        write(header + "\n");

        // The set merges names that are found both as declared variables and as enumerable
        // entries, so each is written once.
        std::set<std::string> names;
        for (const std::string& name : declaredVariableNames(o)) {
            // Functions are filtered among declared variables; enumerable entries are taken
            // whatever they hold.
            if (o.get(name).typeOf() != "function")
                names.insert(name);
        }
        for (const auto& entry : enumerableEntries(o))
            names.insert(entry.first.toString());
        std::vector<std::string> sorted(names.begin(), names.end());
        const bool isAllNumeric = std::all_of(
            sorted.begin(), sorted.end(), [](const std::string& name) { return isNumeric(rt::Value(name)); });
        // Indices sort by value, so 2 comes before 10, where text order would put 10 first.
        if (isArrayLike && isAllNumeric) {
            std::sort(sorted.begin(), sorted.end(), [](const std::string& left, const std::string& right) {
                return rt::num::toNumber(left) < rt::num::toNumber(right);
            });
        } else {
            // Case is ignored here. Names that differ just in case keep the order the set gave
            // them, so the output is the same from run to run.
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const std::string& left, const std::string& right) {
                                 return rt::compareUtf16(toLowerCase(left), toLowerCase(right)) < 0;
                             });
        }
        // The marker gives the last real name a successor. With names a and b, handling b stores
        // the marker as the resume point, and the next call finds nothing more to do in the member
        // pass.
        sorted.emplace_back(kEndMarker);
        w.keyNames = std::move(sorted);
    }

    // Member pass, resumed at currentChild.
    const std::vector<std::string>& keyNames = *w.keyNames;
    size_t start = 0;
    // An empty name means that no member has been handled yet. A name that is no longer found
    // sends the pass to the end instead of starting over.
    if (!w.currentChild.empty()) {
        const auto found = std::find(keyNames.begin(), keyNames.end(), w.currentChild);
        start = found == keyNames.end() ? keyNames.size() : static_cast<size_t>(found - keyNames.begin());
    }
    // Read again on each call, because the list may have changed between two steps; indices beyond
    // the present length are then passed over.
    const int64_t length = isArrayLike ? listLength(o) : -1;
    for (size_t x = start; x < keyNames.size(); ++x) {
        const std::string& key = keyNames[x];
        // The resume point moves on before the member is handled, as the code below may return in
        // the middle of the loop. Otherwise the same child would be opened again on each call.
        if (x + 1 < keyNames.size())
            w.currentChild = keyNames[x + 1];
        // Indices of typed vectors are members too.
        const bool isIndex = isArrayLike && isNumeric(rt::Value(key));
        const std::optional<uint32_t> index = isIndex ? rt::Array::parseIndex(key) : std::nullopt;
        // A key without a usable index falls back to the property test, which also drops the end
        // marker.
        const bool isOwn =
            index ? int64_t(*index) < length : (o.asObject() && o.asObject()->hasOwnProperty(key));
        if (!isOwn)
            continue;
        const rt::Value v = index ? listElement(o, *index) : o.get(key);
        // Null members and direct references to the object itself leave no line.
        if (v.isNullish() || v.looseEquals(o))
            continue;
        const std::string typeName = getClassName(v);
        if ((typeName.find("Vector.<") != std::string::npos || typeName == "Array") && listLength(v) == 0)
            continue;
        if (typeName == "AuditContinuationVO")
            continue;

        if (v.typeOf() == "object") {
            // A member that leads back to an object on the current path would
            // make the walk endless.
            if (inAuditContinuationChain(&w, v))
                continue;
            // The padding puts the child's bar under the end of its key. A key "pos" adds three
            // spaces, and an index "10" adds two for the digits and two more for the brackets.
            // Length is counted in UTF-16 units, not bytes.
            const std::string spaces(rt::utf16Length(key), ' ');
            std::string childIndent;
            if (isIndex) {
                write(childPrefix + indent + "[" + key + "]:\n");
                childIndent = indent + spaces + "  " + "| ";
            } else {
                write(prefix + indent + key + ":" + typeName + "\n");
                childIndent = indent + spaces + "| ";
            }
            // The child shares the writer and the cache, and gets this record as its parent so
            // that the path check can climb from it.
            w.childContinuationVO = traceObjectBegin(v, w.writeLine, w.sharedAs<AuditContinuationVO>(),
                                                     w.objectCache, std::move(childIndent));
            return false;
        }
        if (isIndex)
            write(childPrefix + indent + "[" + key + "]: " + v.toString() + "\n");
        else if (v.isString())
            write(prefix + indent + key + ":" + typeName + ": \"" + v.toString() + "\"\n");
        else
            write(prefix + indent + key + ":" + typeName + ": " + v.toString() + "\n");
    }

    // Display pass over GPU display children.
    if (auto* container = asContainer(o)) {
        // The pass is reached once the member pass runs to its end; on later calls the stored
        // marker makes that pass skip through.
        const int32_t count = container->numChildren();
        for (int32_t i = 0; i < count; ++i) {
            // -1 means that no display child has been handled; otherwise it is the next index due.
            // With three children the calls take 0, 1 and 2, after which the value is 3, no index
            // matches and the closing line is written.
            if (w.displayObjectChild != -1 && w.displayObjectChild != i)
                continue;
            w.displayObjectChild = i + 1;
            const rt::Value child(std::static_pointer_cast<rt::Object>(container->getChildAt(i)));
            if (inAuditContinuationChain(&w, child))
                continue;
            write(childPrefix + indent + "| (" + getClassName(child) + "): display object child [" +
                  std::to_string(i) + "/" + std::to_string(count) + "] :\n");
            w.childContinuationVO = traceObjectBegin(child, w.writeLine, w.sharedAs<AuditContinuationVO>(),
                                                     w.objectCache, indent + "       | ");
            return false;
        }
    }

    // The size now includes every child record, since traceObjectContinue added each one before
    // this record was resumed.
    write(prefix + indent + "-------------------------- " + shortName + " final size (" +
          std::to_string(w.size) + "): end " + kAddressText + "\n");
    return true;
}

// Runs the whole walk in one go. Without a writer the text is gathered in a buffer and logged as a
// single message at the end.
void Utils::traceObjectRecursive(const rt::Value& obj, WriteLine writeLine) {
    rt::ObjectPtr buffer;
    if (!writeLine) {
        buffer = rt::Object::create();
        writeLine = curryWriteLineString(buffer);
    }
    auto root = traceObjectBegin(obj, writeLine, nullptr, nullptr, "| ");
    while (!traceObjectContinue(root)) {
    }
    if (buffer)
        rt::Log::debug(kUtilsAuditLog, buffer->get("outputString").toString());
}

// Clears any text obj already holds under that key. The returned writer shares ownership of obj,
// and adds a line break to each line, even one that already ends with a break.
Utils::WriteLine Utils::curryWriteLineString(const rt::ObjectPtr& obj) {
    obj->set("outputString", rt::Value(""));
    return [obj](const std::string& line) {
        obj->set("outputString", rt::Value(obj->get("outputString").toString() + line + "\n"));
    };
}

// Returns [name, value] pairs, declared variables first. Unlike the audit, nothing is merged or
// sorted here.
rt::ArrayPtr Utils::describeObject(const rt::Value& obj) {
    auto pairs = rt::Array::create();
    for (const std::string& name : declaredVariableNames(obj))
        pairs->push(rt::Array::of({rt::Value(name), obj.get(name)}));
    for (const auto& [key, value] : enumerableEntries(obj))
        pairs->push(rt::Array::of({key, value}));
    return pairs;
}

void Utils::traceObject(const rt::Value& obj, std::string_view) {
    describeObject(obj);
}

// ---- size estimates ---------------------------------------------------------------------------

int32_t Utils::sizeOfValue(const rt::Value& value) {
    // Counts the text as well as the fixed overhead: a string of size 3 costs 24 + 3 = 27.
    if (value.isString())
        return clampToInt(kStringOverhead + static_cast<int64_t>(value.asString().size()));
    const rt::ObjectPtr& object = value.asObject();
    // Values without an object behind them, null among them, cost one scalar.
    if (!object)
        return static_cast<int32_t>(kScalarSize);
    // A plain object with two dynamic members comes to 40 + 2 * 40 = 120. Values that the members
    // refer to are not included; getSizeInternal adds them.
    int64_t size = kObjectOverhead + kMemberSize * static_cast<int64_t>(object->dynamicMembers().size());
    if (const rt::ClassInfo* info = object->classInfo())
        size += kScalarSize * static_cast<int64_t>(info->fields().size());
    // An array's holes hold nothing: a huge sparse length is not its size.
    if (auto* array = dynamic_cast<const rt::Array*>(object.get())) {
        int64_t count = 0;
        array->forEachElement([&count](uint32_t, const rt::Value&) { ++count; });
        size += kElementSize * count;
    } else if (const int64_t length = listLength(value); length > 0) {
        size += kElementSize * length;
    }
    if (auto* bytes = dynamic_cast<const rt::ByteArray*>(object.get()))
        size += bytes->length();
    if (auto* dictionary = dynamic_cast<const rt::Dictionary*>(object.get()))
        size += 2 * kElementSize * static_cast<int64_t>(dictionary->size());
    if (auto* xml = dynamic_cast<const rt::XML*>(object.get()))
        size += static_cast<int64_t>(xml->toXMLString().size());
    return clampToInt(size);
}

// A cache passed in keeps its marks afterwards. Further calls with it count just what earlier ones
// did not reach, and return 0 for an object already counted.
int32_t Utils::getSize(const rt::Value& obj, rt::DictionaryPtr objectCache, const rt::Value& options) {
    if (!objectCache)
        objectCache = rt::Dictionary::create();
    return getSizeInternal(objectCache, obj, options);
}

int32_t Utils::getSizeInternal(const rt::DictionaryPtr& dict, const rt::Value& obj,
                               const rt::Value& options) {
    if (!dict)
        throwNullReference("getSizeInternal");
    // Each object is counted once per estimate.
    if (dict->lookup(obj).toBoolean())
        return 0;
    // Marked before the members are visited, so a reference back to this object returns 0 and a
    // cyclic graph ends.
    dict->insert(obj, rt::Value(1));
    const bool isVerbose = getObjectVal(options, "verbose", false).toBoolean();
    int64_t total = sizeOfValue(obj);
    const auto add = [&](const std::string& name, const rt::Value& member) {
        // The options are not handed on, so verbose output lists the direct members of the
        // outermost object, each with the total of everything below it.
        const int32_t size = getSizeInternal(dict, member);
        if (isVerbose)
            rt::Log::debug(kUtilsAuditLog, name + ": " + std::to_string(size));
        total += size;
    };
    for (const std::string& name : declaredVariableNames(obj))
        add(name, obj.get(name));
    for (const auto& [key, value] : enumerableEntries(obj))
        add(key.toString(), value);
    // Display children are not among the variables or entries read above, so they are added
    // through the container.
    if (auto* container = asContainer(obj)) {
        for (int32_t i = 0; i < container->numChildren(); ++i) {
            const auto& child = container->getChildAt(i);
            add(child ? child->name() : std::string("null"),
                rt::Value(std::static_pointer_cast<rt::Object>(child)));
        }
    }
    return clampToInt(total);
}

// Prepares an estimate that getSizeAsyncContinue advances. The names are fixed now, while each
// value is read when its turn comes.
rt::ObjectPtr Utils::getSizeAsyncBegin(const rt::Value& obj, rt::DictionaryPtr objectCache) {
    auto continuation = rt::Object::create();
    continuation->set("objectCache",
                      rt::Value(objectCache ? std::move(objectCache) : rt::Dictionary::create()));
    continuation->set("obj", obj);
    continuation->set("retSize", rt::Value(sizeOfValue(obj)));
    // The index of the next declared variable to size.
    continuation->set("varItr", rt::Value(0));
    auto variables = rt::Array::create();
    for (const std::string& name : declaredVariableNames(obj))
        variables->push(rt::Value(name));
    continuation->set("varList", rt::Value(variables));
    return continuation;
}

// Sizes one declared variable per call and returns 0 meanwhile. With two declared variables, the
// first two calls return 0, and the third adds the enumerable entries and returns the total.
// Callers should stop at the first non-zero result.
int32_t Utils::getSizeAsyncContinue(const rt::ObjectPtr& continuationObject) {
    if (!continuationObject)
        throwNullReference("getSizeAsyncContinue");
    const auto cache = continuationObject->get("objectCache").as<rt::Dictionary>();
    const rt::Value obj = continuationObject->get("obj");
    const auto variables = continuationObject->get("varList").as<rt::Array>();
    const int32_t next = continuationObject->get("varItr").toInt32();
    double total = continuationObject->get("retSize").toNumber();
    if (variables && next >= 0 && static_cast<uint32_t>(next) < variables->length()) {
        total += getSizeInternal(cache, obj.get(variables->at(static_cast<uint32_t>(next)).toString()));
        continuationObject->set("retSize", rt::Value(total));
        continuationObject->set("varItr", rt::Value(next + 1));
        return 0;
    }
    for (const auto& entry : enumerableEntries(obj))
        total += getSizeInternal(cache, entry.second);
    continuationObject->set("retSize", rt::Value(total));
    // Never 0: every object has a size, and 0 means "not finished".
    return std::max(1, clampToInt(static_cast<int64_t>(total)));
}

} // namespace engine
