#include "engine/records/DDLObject.h"

#include "engine/records/DDLArray.h"
#include "engine/records/DDLArrayObject.h"
#include "engine/records/DDLField.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kDDLObjectLog = "DDLObject";
// Lists this short are never swept: their dead entries cost nothing.
constexpr std::size_t kChildSweepMinimum = 16;

bool isReservedKey(std::string_view key) {
    return key == DDLObject::kFieldLabelVersion || key == DDLObject::kFieldLabelDebugVerbose ||
           key == DDLObject::kFieldLabelDDLObjectParent;
}

// The generated classes nest child records three deep; the walk stops at
// this depth whatever a table says.
constexpr int32_t kFixedChildDepth = 8;

// Whether the records a class makes under a new record of this key (its
// child records and arrays, and theirs, whose names are fixed) would find
// their keys free: such a name cannot be drawn again, so its parent's is.
bool areFixedChildKeysFree(DDLField::Fields fields, uint32_t hash, std::vector<uint32_t>& taken,
                           int32_t depth = 0) {
    if (!fields || depth >= kFixedChildDepth)
        return true;
    for (const DDLField& field : fields()) {
        if (field.kind != DDLFieldKind::ChildRecord && field.kind != DDLFieldKind::NativeArray &&
            field.kind != DDLFieldKind::RecordArray)
            continue;
        const uint32_t childHash = Crc::crcAddDataString(Crc::crcAddDataString(hash, "/"), field.label);
        if (std::ranges::find(taken, childHash) != taken.end() ||
            DDLRegistry::getObjectByHashValue(childHash))
            return false;
        taken.push_back(childHash);
        if (!areFixedChildKeysFree(field.childFields, childHash, taken, depth + 1))
            return false;
    }
    return true;
}

} // namespace

RT_DEFINE_CLASS(DDLObject, "com.vexmoor.engine", rt::Object, [](auto&) {})

DDLObject::~DDLObject() {
    // Our entry in the parent's list has expired: count it for the next sweep.
    if (auto parent = m_Parent.lock(); parent && m_ChildSlot != kNoChildSlot)
        ++parent->m_DeadChildren;
}

std::shared_ptr<DDLObject> DDLObject::self() {
    return std::static_pointer_cast<DDLObject>(shared_from_this());
}

// ---- construction -------------------------------------------------------------------

void DDLObject::constructObject(std::optional<std::string> saveObjectName, const Parent& parent) {
    m_SaveDataVersion = kSaveDataVersion;
    const bool isNameGenerated = !saveObjectName.has_value();
    if (!isNameGenerated && parent.array())
        throw rt::Error("saveObjectName should be DDLObject.kSaveObjectNameAutoGenerate");
    std::string name = isNameGenerated ? Utils::createUid() : std::move(*saveObjectName);

    // The node the field path hangs from: the parent object, or the
    // element list of the array this object is appended to.
    std::shared_ptr<DDLObject> pathParent;
    if (parent.object()) {
        pathParent = parent.object();
    } else if (parent.array()) {
        pathParent = parent.array()->getDDLArrayObject();
    } else if (!parent.isNullParent() && !isRootRecord()) {
        throw rt::Error("Incompatible parent: must be DDLObject or DDLArray");
    }
    m_ModifiedBits.reset();
    m_WritePendingBits.reset();
    m_Deleted = false;

    // Check the hash before linking: a duplicate must not leave the object in
    // its parent's children or in its array.
    const std::string pathPrefix = pathParent ? pathParent->getFieldSpecification() + "/" : std::string();
    uint32_t oldHash = 0;
    const DDLClassDefinition* definition =
        isNameGenerated ? DDLRegistry::getClassDefinition(getClassNameHash()) : nullptr;
    const auto areChildKeysFree = [&] {
        std::vector<uint32_t> taken{m_FieldHash};
        return !definition || areFixedChildKeysFree(definition->fields, m_FieldHash, taken);
    };
    for (int32_t draw = 1;; ++draw) {
        m_FieldObjectSpecification = pathPrefix + name;
        m_FieldHash = Crc::crc(m_FieldObjectSpecification);
        oldHash = Crc::oldCrc(m_FieldObjectSpecification);
        DDLRegistry::prefetch(m_FieldHash, oldHash);
        if (!DDLRegistry::getObjectByHashValue(m_FieldHash) && areChildKeysFree())
            break;
        // The key is a 32-bit CRC of the path, so a drawn name (or one of
        // the fixed-name records made under it) can meet another record's
        // key in a big save; a drawn name is drawn again.
        if (!isNameGenerated || draw >= kGeneratedNameDraws)
            throw rt::Error("duplicate registerSaveObject with field: " + name);
        name = Utils::createUid();
    }
    m_SaveObjectNameSize = static_cast<uint32_t>(name.size());
    m_HasFieldHash = true;
    const uint32_t checkedHash = m_FieldHash;

    // Appending makes the element list the parent through setParent, which
    // sets bit 0 and queues the object, so its first save names its parent.
    if (parent.array())
        parent.array()->push(rt::Value(self()));
    if (parent.object()) {
        m_Parent = parent.object();
        parent.object()->addChild(self());
    }
    // Linking keeps the path (an array names its elements as above); should
    // it ever change it, the old hash follows.
    DDLRegistry::registerSaveObject(
        self(), m_FieldHash == checkedHash ? oldHash : Crc::oldCrc(m_FieldObjectSpecification));
    if (!m_Parent.expired() && isNameGenerated)
        DDLRegistry::saveDirty(self());
}

std::string_view DDLObject::saveObjectName() const {
    return std::string_view(m_FieldObjectSpecification)
        .substr(m_FieldObjectSpecification.size() - m_SaveObjectNameSize);
}

void DDLObject::calculateFieldSpecification(std::string_view saveObjectName) {
    // The name may view the current path: the new one is made apart.
    std::string fieldPath;
    if (auto parent = m_Parent.lock()) {
        fieldPath.reserve(parent->m_FieldObjectSpecification.size() + 1 + saveObjectName.size());
        fieldPath.append(parent->m_FieldObjectSpecification).append("/");
    }
    fieldPath.append(saveObjectName);
    m_FieldObjectSpecification = std::move(fieldPath);
    m_FieldHash = Crc::crc(m_FieldObjectSpecification);
    m_HasFieldHash = true;
}

std::string DDLObject::getFieldSpecificationHash() const {
    return m_HasFieldHash ? std::to_string(m_FieldHash) : std::string();
}

std::string DDLObject::getRootName(const std::shared_ptr<const DDLObject>& object) {
    if (!object)
        return std::string();
    const DDLObject* current = object.get();
    std::shared_ptr<const DDLObject> holder;
    while (auto parent = current->m_Parent.lock()) {
        holder = std::move(parent);
        current = holder.get();
    }
    return std::string(current->saveObjectName());
}

// ---- tree ---------------------------------------------------------------------------

bool DDLObject::isParent(const DDLObject* candidate) const {
    return candidate != nullptr && m_Parent.lock().get() == candidate;
}

bool DDLObject::isInSubtreeOf(const DDLObject* ancestor) const {
    if (!ancestor)
        return false;
    // The tree never holds a cycle (parents that would close one are
    // refused), so the walk ends at the root.
    const DDLObject* current = this;
    std::shared_ptr<const DDLObject> holder;
    while (current != ancestor) {
        holder = current->m_Parent.lock();
        if (!holder)
            return false;
        current = holder.get();
    }
    return true;
}

std::vector<std::shared_ptr<DDLObject>> DDLObject::getChildren() const {
    std::vector<std::shared_ptr<DDLObject>> children;
    for (const auto& weakChild : m_Children) {
        if (auto child = weakChild.lock())
            children.push_back(std::move(child));
    }
    return children;
}

void DDLObject::addChild(const std::shared_ptr<DDLObject>& child) {
    if (!isListedChild(*child)) {
        if (m_DeadChildren > kChildSweepMinimum && std::size_t{m_DeadChildren} * 2 > m_Children.size())
            compactChildren();
        child->m_ChildSlot = static_cast<uint32_t>(m_Children.size());
        m_Children.push_back(child);
    }
    child->setReadWrite(isReadWrite());
}

bool DDLObject::isListedChild(const DDLObject& child) const {
    return child.m_ChildSlot < m_Children.size() && m_Children[child.m_ChildSlot].lock().get() == &child;
}

void DDLObject::compactChildren() {
    uint32_t kept = 0;
    for (std::size_t i = 0; i < m_Children.size(); ++i) {
        auto child = m_Children[i].lock();
        if (!child)
            continue;
        child->m_ChildSlot = kept;
        // A weak pointer moved onto itself would end up empty.
        if (kept != i)
            m_Children[kept] = std::move(m_Children[i]);
        ++kept;
    }
    m_Children.resize(kept);
    m_DeadChildren = 0;
}

void DDLObject::removeChild(DDLObject* child) {
    if (!isListedChild(*child))
        return;
    m_Children[child->m_ChildSlot].reset();
    child->m_ChildSlot = kNoChildSlot;
    ++m_DeadChildren;
}

void DDLObject::setParent(const std::shared_ptr<DDLObject>& newParent) {
    auto currentParent = m_Parent.lock();
    if (currentParent == newParent)
        return;
    if (newParent && newParent->isInSubtreeOf(this))
        throw rt::Error("DDLObject: " + m_FieldObjectSpecification + " cannot be placed below itself");
    if (currentParent)
        currentParent->removeChild(this);
    m_Parent = newParent;
    if (newParent)
        newParent->addChild(self());
    m_ModifiedBits.set(kModifiedBitParent);
    m_WritePendingBits.set(kModifiedBitParent);
    if (newParent)
        calculateFieldSpecification(saveObjectName());
    DDLRegistry::saveDirty(self());
}

void DDLObject::setParentDirty() {
    m_ModifiedBits.set(kModifiedBitParent);
    m_WritePendingBits.set(kModifiedBitParent);
}

void DDLObject::setReadWrite(bool isReadWrite) {
    m_ReadWrite = isReadWrite;
    for (const auto& child : getChildren())
        child->setReadWrite(isReadWrite);
}

void DDLObject::setVerboseLogging(bool isVerbose) {
    m_VerboseLogging = isVerbose;
}

// ---- changes ------------------------------------------------------------------------

void DDLObject::markFieldModified(uint32_t bit) {
    m_ModifiedBits.set(bit);
    m_WritePendingBits.set(bit);
    DDLRegistry::saveDirty(self());
}

void DDLObject::markTableFieldDirty(std::span<const DDLField> fields, std::string_view label) {
    for (const DDLField& field : fields) {
        if (field.label == label) {
            if (field.isSavedByRecord())
                markFieldModified(field.bit);
            return;
        }
    }
}

void DDLObject::writeTableFields(std::span<const DDLField> fields, rt::Object& data) const {
    for (const DDLField& field : fields) {
        if (field.isSavedByRecord() && m_ModifiedBits.test(field.bit))
            data.set(field.label, field.read(*this));
    }
}

void DDLObject::applyTableFields(std::span<const DDLField> fields, const rt::Object& data) {
    for (const auto& [key, value] : data.dynamicMembers()) {
        auto field =
            std::find_if(fields.begin(), fields.end(), [&](const DDLField& f) { return f.label == key; });
        if (field == fields.end() || !field->isSavedByRecord())
            continue;
        // A number field holding NaN or a text that is no number (numbers
        // above 10^9 travel as their decimal text) reads as 0: NaN would pass
        // every later check (a NaN fuel reads as a full tank).
        const bool isNumeric = field->kind == DDLFieldKind::Number || field->kind == DDLFieldKind::Int ||
                               field->kind == DDLFieldKind::Uint;
        if (isNumeric && std::isnan(value.toNumber())) {
            rt::Log::info(kDDLObjectLog, "IO2 error: " + m_FieldObjectSpecification + " field " + key +
                                             " holds " + value.toString() + ", not a number; read as 0");
            field->apply(*this, rt::Value(0));
            continue;
        }
        field->apply(*this, value);
    }
}

// ---- saving -------------------------------------------------------------------------

rt::ObjectPtr DDLObject::writeToObject() const {
    auto envelope = rt::Object::create();
    envelope->set(kEnvelopeFieldPath, rt::Value(m_FieldObjectSpecification));
    envelope->set(kEnvelopeFieldPathHash, rt::Value(getFieldSpecificationHash()));
    // Until the first acknowledged save the server finds 1002 data only by its old hash.
    if (getSaveDataVersion() == kSaveDataVersionOld)
        envelope->set(kEnvelopeFieldPathHashOld,
                      rt::Value(std::to_string(Crc::oldCrc(m_FieldObjectSpecification))));
    if (const uint32_t classNameHash = getClassNameHash(); classNameHash != 0)
        envelope->set(kFieldLabelClassNameHash, rt::Value(classNameHash));
    envelope->set(kEnvelopeType, rt::Value(m_Deleted ? kTypeDelete : kTypeUpdate));
    if (!m_Deleted)
        envelope->set(kEnvelopeData, rt::Value(writeToObjectInternal()));
    return envelope;
}

rt::ObjectPtr DDLObject::writeToObjectInternal() const {
    auto data = rt::Object::create();
    if (m_ModifiedBits.test(kModifiedBitParent)) {
        // An object taken out of its array is destroyed before the next save;
        // if one reaches the writer anyway, its data goes without a parent.
        if (auto parent = m_Parent.lock())
            data->set(kFieldLabelDDLObjectParent, rt::Value(parent->getFieldSpecificationHash()));
        else
            rt::Log::warning(kDDLObjectLog, "DDLObject: " + m_FieldObjectSpecification +
                                              " has its parent bit set but no parent");
    }
    if (const std::string_view version = getClassVersion(); version != kDefaultVersion)
        data->set(kFieldLabelVersion, rt::Value(version));
    return data;
}

void DDLObject::saveWritePending(uint64_t batchId) {
    if (!m_InFlightBits)
        m_InFlightBits = std::make_unique<InFlightBits>();
    m_InFlightBits->emplace_back(batchId, m_ModifiedBits);
    m_WritePendingBits.reset();
}

void DDLObject::clearPendingBits(uint64_t batchId) {
    Bits carried = m_ModifiedBits;
    Bits stillInFlight;
    if (m_InFlightBits) {
        auto entry = std::find_if(m_InFlightBits->begin(), m_InFlightBits->end(),
                                  [&](const auto& inFlight) { return inFlight.first == batchId; });
        if (entry != m_InFlightBits->end()) {
            carried = entry->second;
            m_InFlightBits->erase(entry);
        }
        for (const auto& [otherBatch, bits] : *m_InFlightBits)
            stillInFlight |= bits;
        if (m_InFlightBits->empty())
            m_InFlightBits.reset();
    }
    m_ModifiedBits = (m_ModifiedBits & ~carried) | m_WritePendingBits | stillInFlight;
}

void DDLObject::restorePendingBits(uint64_t batchId) {
    if (!m_InFlightBits)
        return;
    auto entry = std::find_if(m_InFlightBits->begin(), m_InFlightBits->end(),
                              [&](const auto& inFlight) { return inFlight.first == batchId; });
    if (entry == m_InFlightBits->end())
        return;
    m_WritePendingBits |= entry->second;
    m_InFlightBits->erase(entry);
    if (m_InFlightBits->empty())
        m_InFlightBits.reset();
}

void DDLObject::clearModifiedBits() {
    m_ModifiedBits.reset();
    m_WritePendingBits.reset();
    m_InFlightBits.reset();
}

// ---- loading ------------------------------------------------------------------------

void DDLObject::applyObjectBase(int32_t saveDataVersion, const rt::ObjectPtr& data) {
    if (!data) {
        setSaveDataVersion(saveDataVersion);
        return;
    }
    const std::string_view classVersion = getClassVersion();
    bool isUpgraded = false;
    if (classVersion != kDefaultVersion &&
        !data->get(kFieldLabelVersion).looseEquals(rt::Value(classVersion))) {
        DDLRegistry::upgradeData(getClassNameHash(), classVersion, *data);
        isUpgraded = data->get(kFieldLabelVersion).looseEquals(rt::Value(classVersion));
    }

    // Everything that can refuse the data runs before the object changes, so
    // refused data leaves it as it was.
    std::shared_ptr<DDLObject> newParent;
    if (data->hasOwnProperty(kFieldLabelDDLObjectParent)) {
        const std::string parentHash = data->get(kFieldLabelDDLObjectParent).toString();
        newParent = DDLRegistry::getObjectByHash(parentHash);
        if (!newParent) {
            rt::Log::error(kDDLObjectLog, "DDLObject: " + m_FieldObjectSpecification +
                                            " names unknown parent " + parentHash);
            throw rt::Error("Error!");
        }
        // Below itself the object would hang in its own subtree: every walk
        // of the tree (read-write flags, the root name) would never end.
        if (newParent->isInSubtreeOf(this))
            throw rt::Error("DDLObject: " + m_FieldObjectSpecification + " names " +
                            newParent->getFieldSpecification() +
                            " as its parent, which is itself or lies below it");
    }
    checkLoadedData(*data);

    setSaveDataVersion(saveDataVersion);
    data->deleteProperty(kFieldLabelVersion);
    data->deleteProperty(kFieldLabelDebugVerbose);
    if (newParent) {
        if (auto currentParent = m_Parent.lock())
            currentParent->removeChild(this);
        m_Parent = newParent;
        newParent->addChild(self());
        data->deleteProperty(kFieldLabelDDLObjectParent);
    }

    applyObject(data);

    if (isUpgraded) {
        // Saved back whole, in the new layout.
        std::vector<std::string> keys;
        for (const auto& [key, value] : data->dynamicMembers()) {
            if (!isReservedKey(key))
                keys.push_back(key);
        }
        for (const std::string& key : keys)
            markFieldDirtyByName(key);
    }
}

// ---- end of life --------------------------------------------------------------------

void DDLObject::destroy() {
    m_Deleted = true;
    auto object = self();
    DDLRegistry::saveDirty(object);
    DDLRegistry::unregisterSaveObject(*this);
    for (const auto& child : getChildren())
        child->destroy();
}

void DDLObject::unregister() {
    auto object = self();
    for (const auto& child : getChildren())
        child->unregister();
    DDLRegistry::unregisterSaveObject(*this);
}

} // namespace engine
