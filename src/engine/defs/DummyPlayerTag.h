#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class XML;
}

namespace engine {

// A made-up player of the game world (a name, a level, a battle ranking), and
// the small catalogue of them: from the data file, or from XML. Lookups scan
// the list, so the first of two definitions with one id or name wins.
class DummyPlayerTag : public rt::Object {
    RT_DECLARE_CLASS(DummyPlayerTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.DummyPlayerTag";
    static constexpr std::string_view kCatalogueName = "DummyPlayerTag";
    static constexpr std::string_view kDataKey = "DummyPlayerTag.tagsArray";
    static constexpr std::string_view kStepName = "DummyPlayerTags";

    explicit DummyPlayerTag(int32_t dummyId = 0) : id(dummyId) {}

    // ---- the catalogue ----
    static void registerClassAliases();
    static void registerStep();
    static void init();
    static bool inited();
    // The definitions in order; null before loading or when the data file has none.
    static const std::vector<std::shared_ptr<DummyPlayerTag>>* tags();
    // By id when the value is numeric (5 or "5"), else by full name.
    static std::shared_ptr<DummyPlayerTag> getTag(const rt::Value& nameOrID);
    // "First Last", one blank between.
    static std::shared_ptr<DummyPlayerTag> getTagByName(std::string_view fullName);
    static std::shared_ptr<DummyPlayerTag> getTagByID(int32_t dummyId);
    // Empty when no list is loaded.
    static std::vector<std::string> getAllNames();
    // One definition per <player> with a non-zero id, in order.
    static std::vector<std::shared_ptr<DummyPlayerTag>> parseXMLTagsFromList(const rt::XML& xmlData);
    // Replaces the list by the document's <player> children and files it in
    // the global data table; a null document throws rt::ArgumentError.
    static void parseXML(const std::shared_ptr<rt::XML>& xmlData);

    // ---- the definition ----
    std::string fullName() const { return firstName + " " + lastName; }
    std::string toString() const override;

    int32_t id = 0;
    // A player model attached by whoever uses the definition; never set here.
    rt::ObjectPtr player;
    int32_t playerID = 0;
    std::string firstName;
    std::string lastName;
    int32_t level = 0;
    int32_t battleRanking = 0;

private:
    static void loadLocal();
};

} // namespace engine
