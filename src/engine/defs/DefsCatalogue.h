#pragma once

// How to add a catalogue (a manager of one kind of definition record):
//   class TileTag : public GameObjTag, public DefsCatalogue<TileTag, TileTag> {
//   public:   // the helper reads these; a manager catalogue uses DefsCatalogue<Manager, Record>
//       static constexpr std::string_view kCatalogueName = "TileTag";   // log channel, alias rows
//       static constexpr std::string_view kDataKey = "TileTag.allTags";
//       // optional: kFinalize = DefsFinalize::Plain (no A/B variants);
//       // struct State : DefsState<TileTag> { extra maps }; (all state lives there)
//       // hooks, public, each optional: static void onTagEntered(const RecordPtr&),
//       //   static void localizeTag(TileTag&), or whole loadLocal/loadFinalize/localizeTags.
//   };
// Its aliases are its rows of the class-alias table (fill the class of each);
// its start-up step: TileTag::registerStartupStep("TileTags", {"GlobalDataManager", ...}).
// Both, and the A/B-test choice of its records, go through CatalogueServices.
// Lookups: getTag(key), getTagByID, getTagByName, tags(), state(); tests call Defs::current().reset().

#include "engine/defs/Defs.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ClassInfo;
}

namespace engine {

// The untyped work of every catalogue, out of line.
class DefsCatalogueSupport {
public:
    DefsCatalogueSupport() = delete;

    using FindFunc = std::function<rt::ObjectPtr(int32_t id)>;

    // The items of an Array or a typed vector whose items are all records of
    // `type` or null; null (after one error line naming the key) for anything else.
    static const std::vector<rt::Value>* listItems(const rt::Value& value, const rt::ClassInfo& type,
                                                   std::string_view key, std::string_view channel);
    static rt::Value dataValue(std::string_view key);
    // The form of a key under which the lookup map files it: text that spells
    // a number ("5") is that number, so 5 and "5" address one entry.
    static rt::Value hashKey(const rt::Value& key);
    static rt::Value lookup(const rt::Dictionary& hash, const rt::Value& key);
    // Whether this player sees the record (ordinary, or the variant of the
    // player's A/B group); notes variants for a later exchange.
    static bool finalizeTag(const rt::ObjectPtr& tag, const std::shared_ptr<rt::Dictionary>& hash,
                            const rt::Value& list, const FindFunc& find);
    // The display text of a localisation tag.
    static std::string localize(std::string_view tag);
    static void registerStep(std::string_view name, std::function<void()> init, std::function<bool()> inited,
                             std::initializer_list<std::string_view> dependencies);
    // Registers the catalogue's own rows of the class-alias table.
    static void registerClassAliases(std::string_view catalogueName);
};

// A catalogue's record list: a typed view of a list of the data table
// (shared with it, not copied). Null entries are kept; readers skip them.
template <typename T> class DefsList {
public:
    class iterator {
    public:
        iterator(const std::vector<rt::Value>* items, size_t index) : m_Items(items), m_Index(index) {}
        std::shared_ptr<T> operator*() const { return (*m_Items)[m_Index].template as<T>(); }
        iterator& operator++() {
            ++m_Index;
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_Index != other.m_Index; }

    private:
        const std::vector<rt::Value>* m_Items;
        size_t m_Index;
    };

    DefsList() = default;
    // A list of records of T, or (after one error line) no list.
    static DefsList of(const rt::Value& value, std::string_view key, std::string_view channel) {
        DefsList list;
        list.m_Items = DefsCatalogueSupport::listItems(value, T::staticClassInfo(), key, channel);
        if (list.m_Items)
            list.m_List = value;
        return list;
    }

    // No list: the key was missing or held something else.
    bool isNull() const { return m_Items == nullptr; }
    size_t size() const { return m_Items ? m_Items->size() : 0; }
    bool empty() const { return size() == 0; }
    // Null for a null entry.
    std::shared_ptr<T> operator[](size_t index) const { return (*m_Items)[index].template as<T>(); }
    iterator begin() const { return iterator(m_Items, 0); }
    iterator end() const { return iterator(m_Items, size()); }
    // The Array or vector itself (null when none), as the A/B test manager edits it.
    const rt::Value& value() const { return m_List; }

private:
    rt::Value m_List = rt::Value::null();
    const std::vector<rt::Value>* m_Items = nullptr;
};

// What every catalogue keeps; a catalogue with more derives its State from it.
template <typename Record> struct DefsState : DefsStateBase {
    DefsList<Record> tags;
    // id and name -> record.
    std::shared_ptr<rt::Dictionary> tagHash = rt::Dictionary::create();
    bool inited = false;
};

// Whether a catalogue's records may be A/B test variants.
enum class DefsFinalize { ABTest, Plain };

// The life cycle and lookups shared by the catalogues: init runs loadLocal,
// loadFinalize and localizeTags, then marks the catalogue inited. Derived
// hides a hook by declaring a public static of the same name.
template <typename Derived, typename Record> class DefsCatalogue {
public:
    using RecordPtr = std::shared_ptr<Record>;
    using State = DefsState<Record>;
    static constexpr DefsFinalize kFinalize = DefsFinalize::ABTest;

    static auto& state() { return Defs::current().template state<Derived, typename Derived::State>(); }

    static void registerClassAliases() {
        DefsCatalogueSupport::registerClassAliases(Derived::kCatalogueName);
    }
    static void registerStartupStep(std::string_view stepName,
                                    std::initializer_list<std::string_view> dependencies) {
        DefsCatalogueSupport::registerStep(
            stepName, [] { Derived::init(); }, [] { return Derived::inited(); }, dependencies);
    }

    static void init() {
        Derived::loadLocal();
        Derived::loadFinalize();
        Derived::localizeTags();
        state().inited = true;
    }
    static bool inited() { return state().inited; }

    // By id or name; 5 and "5" are one key. Null when nothing visible has the key.
    static RecordPtr getTag(const rt::Value& key) {
        return DefsCatalogueSupport::lookup(*state().tagHash, key).template as<Record>();
    }
    static RecordPtr getTagByID(int32_t id) {
        return state().tagHash->lookup(rt::Value(id)).template as<Record>();
    }
    static RecordPtr getTagByName(std::string_view name) { return getTag(rt::Value(name)); }
    static const DefsList<Record>& tags() { return state().tags; }
    static const std::shared_ptr<rt::Dictionary>& tagHash() { return state().tagHash; }

    // ---- hooks ----
    static void loadLocal() {
        state().tags = DefsList<Record>::of(DefsCatalogueSupport::dataValue(Derived::kDataKey),
                                            Derived::kDataKey, Derived::kCatalogueName);
    }
    // Enters every visible record under its id, then its name (later ones win).
    static void loadFinalize() {
        auto& current = state();
        const DefsCatalogueSupport::FindFunc find = [](int32_t id) -> rt::ObjectPtr {
            return Derived::getTagByID(id);
        };
        for (const RecordPtr& tag : current.tags) {
            if (!tag)
                continue;
            if constexpr (Derived::kFinalize == DefsFinalize::ABTest) {
                if (!DefsCatalogueSupport::finalizeTag(tag, current.tagHash, current.tags.value(), find))
                    continue;
            }
            enterTag(tag);
            Derived::onTagEntered(tag);
        }
    }
    static void onTagEntered(const RecordPtr&) {}
    // Runs after loadFinalize, so names stay keyed by their stored tags.
    static void localizeTags() {
        for (const RecordPtr& tag : state().tags) {
            if (tag)
                Derived::localizeTag(*tag);
        }
    }
    static void localizeTag(Record&) {}

    // ---- helpers for catalogues ----
    static void enterTag(const RecordPtr& tag) {
        auto& hash = *state().tagHash;
        hash.insert(rt::Value(tag->id), rt::Value(tag));
        // A record without a name is reachable by id only.
        if (!tag->name.empty())
            hash.insert(DefsCatalogueSupport::hashKey(rt::Value(tag->name)), rt::Value(tag));
    }
    static std::string localize(std::string_view tag) { return DefsCatalogueSupport::localize(tag); }
};

} // namespace engine
