#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class DDLArray;
struct DDLField;

// One node of a player's saved state: a generated record or the element list
// behind one of a record's arrays. The root is the player's main record,
// named by the player id; every node has a field path (its path
// from the root, "123/pets/<uid>") and is registered with DDLRegistry under
// the decimal text of Crc::crc of that path, which is also how the server
// stores it.
//
// A node remembers which of its fields changed as bits: bit 0 is the parent
// reference, bits 1 and 2 are unused, and records number their fields from 3.
// A change sets the bit in the modified and in the write-pending set; the
// envelope of a dirty node goes to the server in a save batch, and the
// batch's acknowledgement clears what that batch carried (DDLRegistry).
//
// Nodes are made in two steps (the tree needs shared pointers): the class's
// static `create` makes the object and then runs constructObject.
class DDLObject : public rt::Object {
    RT_DECLARE_CLASS(DDLObject)

public:
    // Bits 0 .. 127; the main record numbers its fields up to 79.
    using Bits = std::bitset<128>;

    // Passed as the parent of an object made from loaded data: it starts
    // without a parent, its name being its whole field path.
    struct NullParentTag {};

    // Where a new object goes: under a save object, appended to an array,
    // nowhere (kSaveDataNullParent), or null, which only a root record takes.
    class Parent {
    public:
        Parent(std::nullptr_t) {}
        Parent(NullParentTag) : m_IsNullParent(true) {}
        // The element list is ruled out first, so that the base-class test,
        // which needs a complete type, never runs for DDLArray while an
        // includer has it only declared.
        template <typename T>
        requires(!std::is_same_v<std::remove_cv_t<T>, DDLArray>) && std::is_base_of_v<DDLObject, T>
        Parent(std::shared_ptr<T> object) : m_Object(std::move(object)) {}
        Parent(std::shared_ptr<DDLArray> array) : m_Array(std::move(array)) {}

        const std::shared_ptr<DDLObject>& object() const { return m_Object; }
        const std::shared_ptr<DDLArray>& array() const { return m_Array; }
        bool isNullParent() const { return m_IsNullParent; }

    private:
        std::shared_ptr<DDLObject> m_Object;
        std::shared_ptr<DDLArray> m_Array;
        bool m_IsNullParent = false;
    };

    static constexpr NullParentTag kSaveDataNullParent{};
    // Passed as the name: a unique id is generated (array elements).
    static inline const std::optional<std::string> kSaveObjectNameAutoGenerate = std::nullopt;
    static constexpr uint32_t kModifiedBitParent = 0;
    static constexpr std::string_view kFieldLabelDDLObjectParent = "ddlObjectParent";
    static constexpr std::string_view kFieldLabelClassNameHash = "classNameHash";
    static constexpr std::string_view kFieldLabelVersion = "version";
    static constexpr std::string_view kFieldLabelDebugVerbose = "debugVerbose";
    // The class version that is never written and never upgraded.
    static constexpr std::string_view kDefaultVersion = "1";
    static constexpr std::string_view kTypeUpdate = "update";
    static constexpr std::string_view kTypeDelete = "delete";
    // Save-data versions: 1002 data was stored under Crc::oldCrc hashes.
    static constexpr int32_t kSaveDataVersionOld = 1002;
    // Names drawn for a new record before a taken key counts as a duplicate.
    static constexpr int32_t kGeneratedNameDraws = 8;
    static constexpr int32_t kSaveDataVersion = 1003;

    // Envelope keys, as the server reads them.
    static constexpr std::string_view kEnvelopeFieldPath = "saveObjectFieldSpecification";
    static constexpr std::string_view kEnvelopeFieldPathHash = "saveObjectFieldSpecificationHash";
    static constexpr std::string_view kEnvelopeFieldPathHashOld =
        "saveObjectFieldSpecificationHashOld";
    static constexpr std::string_view kEnvelopeType = "type";
    static constexpr std::string_view kEnvelopeData = "data";

    ~DDLObject() override;

    // ---- identity -------------------------------------------------------------------
    // The name is the end of the field path and is kept only there (a player
    // has half a million records): a copy.
    std::string getSaveObjectName() const { return std::string(saveObjectName()); }
    const std::string& getFieldSpecification() const { return m_FieldObjectSpecification; }
    // The decimal of the field path's CRC; empty before the path is known.
    std::string getFieldSpecificationHash() const;
    // 0 for the base class and the element lists; records return their class name hash.
    virtual uint32_t getClassNameHash() const { return 0; }
    std::string_view classVersion() const { return getClassVersion(); }
    // The save object name of the object's root (the owning player's id);
    // empty for a null object.
    static std::string getRootName(const std::shared_ptr<const DDLObject>& object);

    // ---- tree -----------------------------------------------------------------------
    std::shared_ptr<DDLObject> getParent() const { return m_Parent.lock(); }
    bool isParent(const DDLObject* candidate) const;
    // True when this object is `ancestor` or lies anywhere below it.
    bool isInSubtreeOf(const DDLObject* ancestor) const;
    // The live children, in the order they joined.
    std::vector<std::shared_ptr<DDLObject>> getChildren() const;
    // Moves the object under another parent (or none): sets bit 0 and queues
    // the object. The registry keeps the object under its first hash.
    // Throws rt::Error, changing nothing, when the new parent is the object
    // itself or lies below it.
    void setParent(const std::shared_ptr<DDLObject>& newParent);
    // Bit 0 in both sets, so the next save carries the parent; does not queue.
    void setParentDirty();

    // ---- flags ----------------------------------------------------------------------
    bool isReadWrite() const { return m_ReadWrite; }
    // On this object and its whole subtree; read-only objects are never saved.
    void setReadWrite(bool isReadWrite);
    bool getIsDeleted() const { return m_Deleted; }
    int32_t getSaveDataVersion() const { return m_SaveDataVersion; }
    void setSaveDataVersion(int32_t version) { m_SaveDataVersion = version; }

    // ---- changes --------------------------------------------------------------------
    const Bits& modifiedBits() const { return m_ModifiedBits; }
    const Bits& writePendingBits() const { return m_WritePendingBits; }
    bool isFieldModified(uint32_t bit) const { return m_ModifiedBits.test(bit); }
    // What a setter does after storing a new value: the bit in both sets, and
    // the object queued for the next save (unless read-only).
    void markFieldModified(uint32_t bit);
    // Marks the field of that label (a plain field or a native array) as a
    // setter would; any other text changes nothing.
    virtual void markFieldDirtyByName(std::string_view label) {}

    // ---- saving ---------------------------------------------------------------------
    // The envelope of an "io2Save" batch: field path and hash, the
    // old hash while the data is of version 1002, the class name hash, the
    // type, and the data for an update.
    rt::ObjectPtr writeToObject() const;
    // The data: "debugVerbose", "ddlObjectParent" (when bit 0 is set) and
    // "version" (when not "1"); records add their modified fields.
    virtual rt::ObjectPtr writeToObjectInternal() const;

    // Bookkeeping of save batches (DDLRegistry). The envelope of batch
    // `batchId` carried the modified bits of the moment it was taken:
    // saveWritePending remembers them and clears the write-pending bits;
    // clearPendingBits (acknowledged) clears only what that batch carried and
    // nothing that changed since or travels in a later batch still in flight;
    // restorePendingBits (failed) makes those bits pending again.
    void saveWritePending(uint64_t batchId);
    void clearPendingBits(uint64_t batchId);
    void restorePendingBits(uint64_t batchId);
    // Everything clean (a read-only object that reached the save list).
    void clearModifiedBits();

    // ---- loading --------------------------------------------------------------------
    // Applies a loaded blob's data: upgrades an older layout first, consumes
    // "version", "debugVerbose" and "ddlObjectParent" (which links the object
    // to the registered parent of that hash), then hands the rest to the
    // record. Sets no bits, except that upgraded data marks every field it
    // holds, so that it is saved back in the new layout. Throws rt::Error,
    // leaving the object as it was, when "ddlObjectParent" names no
    // registered object ("Error!") or the object itself or something below
    // it, and when the object refuses the data (checkLoadedData).
    void applyObjectBase(int32_t saveDataVersion, const rt::ObjectPtr& data);

    // ---- end of life ----------------------------------------------------------------
    // Deletes the object and its subtree on the server: each is marked
    // deleted, queued (its next envelope is a "delete") and unregistered.
    void destroy();
    // Drops the object and its subtree from the registry and the save lists
    // without deleting anything on the server.
    virtual void unregister();

    // Verbose-save diagnostics. The call stack is not available here, so
    // "debugVerbose" is never written.
    void setVerboseLogging(bool isVerbose);

protected:
    // Only classes of the tree make objects, through their static create.
    struct ConstructKey {
        explicit ConstructKey() = default;
    };
    explicit DDLObject(ConstructKey) {}

    // The constructor proper: names the object, places it under its parent,
    // registers it, and queues a new array element with bit 0 set. The hash
    // is checked before anything is linked, so a duplicate leaves no trace.
    // Throws rt::Error:
    //   a name with an array parent: "saveObjectName should be DDLObject.kSaveObjectNameAutoGenerate"
    //   a null parent for anything but a root record: "Incompatible parent: must be DDLObject or DDLArray"
    //   a taken hash: "duplicate registerSaveObject with field: " + name
    void constructObject(std::optional<std::string> saveObjectName, const Parent& parent);

    virtual std::string_view getClassVersion() const { return kDefaultVersion; }
    // Throws rt::Error when loaded data must not be applied at all; runs
    // before anything of the object changes. The base takes any data.
    virtual void checkLoadedData(const rt::Object& data) const {}
    // The record takes its fields from loaded data; the base does nothing.
    virtual void applyObject(const rt::ObjectPtr& data) {}
    // Root records (the main record) may be made with a null parent.
    virtual bool isRootRecord() const { return false; }

    // The shared body of a generated setter.
    template <typename T> void setField(T& field, const T& value, uint32_t bit) {
        // Plain inequality of the type: a NaN is unequal to everything, so
        // setting NaN always counts as a change.
        if (value == field)
            return;
        field = value;
        markFieldModified(bit);
    }

    // The generated records' three operations over their field tables.
    void markTableFieldDirty(std::span<const DDLField> fields, std::string_view label);
    void writeTableFields(std::span<const DDLField> fields, rt::Object& data) const;
    void applyTableFields(std::span<const DDLField> fields, const rt::Object& data);

    std::shared_ptr<DDLObject> self();

private:
    using InFlightBits = std::vector<std::pair<uint64_t, Bits>>;

    std::string_view saveObjectName() const;
    // The path of a linked object: its parent's path, "/" and its name.
    void calculateFieldSpecification(std::string_view saveObjectName);
    void addChild(const std::shared_ptr<DDLObject>& child);
    void removeChild(DDLObject* child);
    bool isListedChild(const DDLObject& child) const;
    void compactChildren();

    // A player has half a million records at 100,000 pets, so a record is
    // kept small: the name is the last m_SaveObjectNameSize characters of
    // the field path, and the fields are ordered so that no padding is left
    // between them.
    std::string m_FieldObjectSpecification;
    Bits m_ModifiedBits;
    Bits m_WritePendingBits;
    // The bits each unacknowledged save batch carried, by batch id; made by
    // the first save.
    std::unique_ptr<InFlightBits> m_InFlightBits;
    // Non-owning both ways: records own their children through their fields
    // and arrays own their elements.
    std::weak_ptr<DDLObject> m_Parent;
    // A removed child leaves an empty entry, and a child that is gone an
    // expired one; both are counted and swept once they are half the list,
    // so adding and removing a child cost the same for 10 children or 100,000.
    std::vector<std::weak_ptr<DDLObject>> m_Children;
    uint32_t m_DeadChildren = 0;
    // This object's entry in its parent's m_Children.
    uint32_t m_ChildSlot = kNoChildSlot;
    static constexpr uint32_t kNoChildSlot = static_cast<uint32_t>(-1);
    uint32_t m_SaveObjectNameSize = 0;
    // The CRC of the field path, kept as a number.
    uint32_t m_FieldHash = 0;
    // The keys the registry holds the object under (its field path may
    // change later, and unregistering must free the right entries). Kept
    // here rather than in a registry table.
    uint32_t m_RegisteredHash = 0;
    uint32_t m_RegisteredOldHash = 0;
    int32_t m_SaveDataVersion = kSaveDataVersion;
    bool m_HasFieldHash = false;
    bool m_IsRegistered = false;
    bool m_Deleted = false;
    bool m_ReadWrite = true;
    bool m_VerboseLogging = false;

    friend class DDLRegistry;
};

} // namespace engine
