/*
 * Keeps the list of made-up players in the state of the current Defs and answers lookups by
 * scanning it. The list arrives by two routes: the start-up step reads it from the data table,
 * while parseXML builds it from a document and files it in that table under the same key. Both
 * replace the list whole, so a pointer obtained from tags() must not be kept across a load. Only
 * init raises the inited flag; parseXML leaves it as it was.
 */
#include "engine/defs/DummyPlayerTag.h"

#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/GlobalData.h"
#include "engine/util/Utils.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

namespace engine {

namespace {

struct DummyPlayerTagState : DefsStateBase {
    // Set once loaded; null when the data table had no usable list.
    std::shared_ptr<std::vector<std::shared_ptr<DummyPlayerTag>>> tags;
    bool inited = false;
};

// Looked up afresh on each call, so the caller works on the state of whichever Defs is current at
// that moment.
DummyPlayerTagState& dummyPlayerTagState() {
    return Defs::current().state<DummyPlayerTag, DummyPlayerTagState>();
}

} // namespace

RT_DEFINE_CLASS(DummyPlayerTag, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("id", &DummyPlayerTag::id);
    c.field("player", &DummyPlayerTag::player);
    c.field("playerID", &DummyPlayerTag::playerID);
    c.field("firstName", &DummyPlayerTag::firstName);
    c.field("lastName", &DummyPlayerTag::lastName);
    c.field("level", &DummyPlayerTag::level);
    c.field("battleRanking", &DummyPlayerTag::battleRanking);
    c.accessor("name", &DummyPlayerTag::fullName);
})

// ---- the catalogue ------------------------------------------------------------------------------

void DummyPlayerTag::registerClassAliases() {
    DefsCatalogueSupport::registerClassAliases(kCatalogueName);
}

// init takes its list from the data table, hence the dependency on GlobalDataManager.
void DummyPlayerTag::registerStep() {
    DefsCatalogueSupport::registerStep(kStepName, &DummyPlayerTag::init, &DummyPlayerTag::inited,
                                       {"GlobalDataManager"});
}

// The flag goes up even when loadLocal found no list: it tells that loading was done, not that
// definitions exist.
void DummyPlayerTag::init() {
    loadLocal();
    dummyPlayerTagState().inited = true;
}

bool DummyPlayerTag::inited() {
    return dummyPlayerTagState().inited;
}

void DummyPlayerTag::loadLocal() {
    const auto list =
        DefsList<DummyPlayerTag>::of(DefsCatalogueSupport::dataValue(kDataKey), kDataKey, kCatalogueName);
    auto& current = dummyPlayerTagState();
    // Dropped first, so a reload that finds no list leaves null and not the previous definitions.
    current.tags.reset();
    if (list.isNull())
        return;
    current.tags = std::make_shared<std::vector<std::shared_ptr<DummyPlayerTag>>>();
    for (const auto& tag : list) {
        // Null entries are left out here, which lets the lookups below dereference each tag
        // unchecked.
        if (tag)
            current.tags->push_back(tag);
    }
}

const std::vector<std::shared_ptr<DummyPlayerTag>>* DummyPlayerTag::tags() {
    return dummyPlayerTagState().tags.get();
}

std::shared_ptr<DummyPlayerTag> DummyPlayerTag::getTag(const rt::Value& nameOrID) {
    // There is no second try by name when a numeric value matches no id.
    if (Utils::isNumeric(nameOrID))
        return getTagByID(nameOrID.toInt32());
    return getTagByName(nameOrID.toString());
}

std::shared_ptr<DummyPlayerTag> DummyPlayerTag::getTagByName(std::string_view fullName) {
    if (const auto* list = tags()) {
        for (const auto& tag : *list) {
            // The match is exact. A tag with first name "Ann" and no last name is found only as
            // "Ann ", with the trailing blank.
            if (tag->fullName() == fullName)
                return tag;
        }
    }
    return nullptr;
}

std::shared_ptr<DummyPlayerTag> DummyPlayerTag::getTagByID(int32_t dummyId) {
    if (const auto* list = tags()) {
        for (const auto& tag : *list) {
            if (tag->id == dummyId)
                return tag;
        }
    }
    return nullptr;
}

std::vector<std::string> DummyPlayerTag::getAllNames() {
    std::vector<std::string> names;
    if (const auto* list = tags()) {
        for (const auto& tag : *list)
            names.push_back(tag->fullName());
    }
    return names;
}

std::vector<std::shared_ptr<DummyPlayerTag>> DummyPlayerTag::parseXMLTagsFromList(const rt::XML& xmlData) {
    std::vector<std::shared_ptr<DummyPlayerTag>> parsed;
    for (const pugi::xml_node node : xmlData.root().children("player")) {
        const auto read = [&node](std::string_view field) {
            return Utils::parseXmlNode(node, field, rt::Value(""));
        };
        // A missing or non-numeric id reads as 0, which no dummy player has.
        const int32_t dummyId = rt::num::toInt32(read("id").toNumber());
        // Players with the ids 3, "abc" and 5 yield two tags, 3 and 5; a negative id is kept.
        if (dummyId == 0)
            continue;
        auto tag = std::make_shared<DummyPlayerTag>(dummyId);
        tag->firstName = read("first_name").toString();
        tag->lastName = read("last_name").toString();
        tag->level = rt::num::toInt32(read("level").toNumber());
        tag->battleRanking = rt::num::toInt32(read("battle_ranking").toNumber());
        parsed.push_back(std::move(tag));
    }
    return parsed;
}

void DummyPlayerTag::parseXML(const std::shared_ptr<rt::XML>& xmlData) {
    if (!xmlData)
        throw rt::ArgumentError("DummyPlayerTag.parseXML: no document");
    auto parsed = parseXMLTagsFromList(*xmlData);
    // Filled before `parsed` is moved from below, after which the loop would find nothing to push.
    auto vector = rt::VectorObject::create(kAlias);
    for (const auto& tag : parsed)
        vector->push(rt::Value(tag));
    dummyPlayerTagState().tags =
        std::make_shared<std::vector<std::shared_ptr<DummyPlayerTag>>>(std::move(parsed));
    // This throws until a table is installed, so parseXML has to run after that.
    engine::GlobalData::set(kDataKey, rt::Value(vector));
}

// Leaves the last name out: id 7, Ann Lee, gives "[7 Ann]".
std::string DummyPlayerTag::toString() const {
    return "[" + std::to_string(id) + " " + firstName + "]";
}

} // namespace engine
