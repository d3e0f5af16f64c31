/*
 * Gives economy tests a running building catalogue and a player without any data files on disk.
 * SetUp swaps in the fake economy services and a model cache and keeps what was installed before,
 * and TearDown puts those back and resets the managers. A test first sets m_XpFactor and the
 * m_More members it needs, then calls loadCatalogue, which builds one data table, passes it
 * through AMF bytes into GlobalDataManager and starts the managers on it. Only then can
 * placeBuilding find its tile definitions, and advance moves the server time that now reports.
 */
#pragma once

// The home-world economy over a small catalogue: buildings read from JSON
// (the content notation), a main player whose records the economy changes
// through the player model's own view, building tiles by luid without art,
// the manual clock of PlayerFixture (server time 1,000,000 s) and recording
// neighbour services.

#include "game/player/PlayerFixture.h"

#include "contentc/ContentTool.h"
#include "contentc/SourceNotation.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "support/FakeEconomyServices.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace vex::test {

// Building ids of the test catalogue; each one's tile definition is 1000 + id.
namespace econ {
// These ids repeat the "id" members of kEconomyCatalogue below, so a change to one side has to be
// made on the other.
constexpr int32_t kForge = 5;
constexpr int32_t kIncubator = 10;
constexpr int32_t kBreeder = 11;
constexpr int32_t kHabitat = 12;
constexpr int32_t kLab = 13;
constexpr int32_t kCrystallizer = 14;
constexpr int32_t kFusion = 15;
constexpr int32_t kCryo = 16;
constexpr int32_t kDust = 17;
constexpr int32_t kQuantum = 18;
constexpr int32_t kShip = 36;
constexpr int32_t kTower = 412;
// The last two are item ids, not building ids: they match m_ItemId in kEconomyItemRows, and
// loadCatalogue makes no tile definition for them.
constexpr int32_t kLabItem = 501;
constexpr int32_t kLabItemOther = 502;
} // namespace econ

// SetUp loads no catalogue, so each test picks its own buildings and tuning and has to call
// loadCatalogue itself before it places anything.
class EconomyFixture : public PlayerFixture {
protected:
    using BM = managers::BuildingManager;

    void SetUp() override {
        // The base is set up first here and torn down last below, so the clock it owns is there
        // for the whole life of the economy.
        PlayerFixture::SetUp();
        // Class names must be known before any data is read: the JSON names its types in "$class"
        // and "$vector", and AMF restores a typed object only for a registered alias.
        managers::RegisterClassAliases::registerClassAliases();
        contentc::registerContentClasses();
        managers::BuildingManager::reset();
        managers::BreedingManager::reset();
        engine::GameObj::initLevelUIDs();
        m_Player = makeMainPlayer();
        m_Economy = std::make_shared<FakeEconomyServices>();
        // The economy's view is made from m_Player, so the player has to exist by now; changes
        // made by the managers then show up in the records the test reads.
        m_Economy->player = game::makeEconomyPlayer(m_Player);
        // install returns the services that were active before, and they are kept here so that
        // TearDown can restore them.
        m_PreviousEconomy = managers::EconomyServices::install(m_Economy);
        // The building catalogue caches the pet figures' art in the model cache.
        m_PreviousModels = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
    }
    void TearDown() override {
        // The services go back in the reverse order of their installation, and moving the pointers
        // leaves the fixture without a hold on them.
        engine::ModelServices::install(std::move(m_PreviousModels));
        managers::EconomyServices::install(std::move(m_PreviousEconomy));
        m_Economy.reset();
        m_Player.reset();
        // SetUp resets these two managers as well; repeating it here keeps this test's buildings
        // from reaching a suite that does not use this fixture.
        managers::BuildingManager::reset();
        managers::BreedingManager::reset();
        managers::LocalizationManager::reset();
        engine::Tile::reset();
        engine::GameObj::initLevelUIDs();
        // Ends the managers whose records live in the definitions, which loadCatalogue had
        // started.
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        PlayerFixture::TearDown();
    }

    // The catalogue: the given "BuildingManager.allTags" items and item rows
    // (JSON arrays in the content notation), one building tile definition
    // 1000 + id per building.
    void loadCatalogue(const std::string& buildings, const std::string& itemRows = "[]",
                       bool withRows = true) {
        // The text is joined as it stands, so both arguments must be complete JSON arrays with
        // their brackets. Passing "[]" for the rows gives an empty vector under the item key,
        // while withRows = false leaves the key out of the table altogether; a test can tell the
        // two cases apart.
        const std::string source = std::string("{\"BuildingManager.allTags\": {\"$vector\": ") +
                                   "\"com.vexmoor.managers.vo.BuildingTagVO\", \"items\": " + buildings + "}" +
                                   (withRows ? std::string(", \"BuildingManager.buildingItemPriuses\": {\"$vector\": "
                                                           "\"com.vexmoor.managers.vo.CraftableItemPrius\", \"items\": ") +
                                                   itemRows + "}"
                                             : std::string()) +
                                   "}";
        const auto json = contentc::SourceNotation::parse(source, "economy test");
        const rt::Value value = contentc::SourceNotation::toValue(json, "economy test");
        const auto parsed = value.as<rt::Object>();
        std::vector<std::shared_ptr<engine::TileTag>> tileTags;
        // If the member does not come out as a vector, no tile definitions are made and the tile
        // list stays empty.
        if (const auto tags = parsed->get("BuildingManager.allTags").as<rt::VectorObject>()) {
            for (const auto& tag : tags->itemsAs<managers::vo::BuildingTagVO>()) {
                // Keeps the 1000 + id rule that placeBuilding relies on: the laboratory, id 13,
                // gets tile definition 1013.
                auto tileTag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, 1000 + tag->id);
                // Links the tile definition back to its building, since the tile's own id carries
                // the offset of 1000.
                tileTag->buildingID = tag->id;
                tileTags.push_back(tileTag);
            }
        }
        auto tileVector = rt::VectorObject::create("com.vexmoor.engine.TileTag");
        for (const auto& tag : tileTags)
            tileVector->push(rt::Value(tag));
        auto table = rt::Object::create();
        // The tile list holds one entry per building, while the limit and debug vectors that
        // follow are typed but empty, so their keys exist without any entries.
        table->set(engine::TileTag::kDataKey, rt::Value(tileVector));
        table->set(engine::TileTag::kLimitArrayKey,
                   rt::Value(rt::VectorObject::create("com.vexmoor.engine.vo.TileLimitVO")));
        table->set(engine::TileTag::kGroupDebugDataKey,
                   rt::Value(rt::VectorObject::create("com.vexmoor.engine.GroupDebugData")));
        // Copies the parsed members under their own names, which puts the building tags and item
        // rows beside the tile keys in the same table.
        for (const auto& [key, member] : parsed->dynamicMembers())
            table->set(key, member);
        // The hook runs after the catalogue keys are set, so it can add to them or replace them.
        // The message, dialog and macro keys are written further down and would overwrite anything
        // the hook stores there; extra tuning belongs in m_MoreTuning instead.
        if (m_MoreData)
            m_MoreData(*table);
        // Both text tables are present but empty, so LocalizationManager starts without any texts
        // from the data.
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        // Jobs earn no experience here unless a test sets the factor.
        auto macros = rt::Array::create();
        // m_XpFactor is read at this point, so a value set after loadCatalogue has no effect until
        // the catalogue is loaded again.
        std::vector<std::pair<std::string, std::vector<double>>> tuning = {
            {"xpPerAppointmentSecond", {m_XpFactor, 1}},
            {"breedingStrongBeastWeight", {1}},
            {"crystalEnhancementMaxPerEchelon", {3}},
        };
        // Extra rows are appended and replace nothing: a name that is already in the list ends up
        // in the table twice, under two ids.
        tuning.insert(tuning.end(), m_MoreTuning.begin(), m_MoreTuning.end());
        for (const auto& [name, row] : tuning) {
            auto macro = std::make_shared<game::MacroValVO>();
            // Ids count from 1, because the length is taken before the push: the three built-in
            // rows get 1 to 3 and the first row of m_MoreTuning gets 4.
            macro->id = static_cast<int32_t>(macros->length()) + 1;
            macro->name = name;
            // valArr is a list of rows, so the single row is wrapped once more; {3} is stored as
            // [[3]].
            auto rows = rt::Array::create();
            rows->push(rt::Value(rt::Vector<double>::create(row)));
            macro->valArr = rt::Value(rows);
            macros->push(rt::Value(macro));
        }
        table->set(game::Macro::kDataKey, rt::Value(macros));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes, and reading starts from the
        // position, so it has to go back to the start.
        bytes.setPosition(0);
        // Everything below starts from the data read here, so this call must stay ahead of the
        // init calls.
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        game::Macro::init();
        // Runs when texts and macros are ready but before tile definitions and buildings start, so
        // the hook must not look up either of those.
        if (m_MoreCatalogues)
            m_MoreCatalogues();
        engine::TileTag::init();
        managers::BuildingManager::init();
    }

    // A placed building of that id at an upgrade level, with its record on
    // the current level.
    std::shared_ptr<engine::Tile> placeBuilding(int32_t buildingId, int32_t upgrade = 0) {
        // Needs loadCatalogue to have run, as the tile definition is looked up by id:
        // placeBuilding(econ::kLab) takes definition 1013. Each tile gets a new build uid but the
        // same position (2, 3, 0), so several buildings in one test differ by uid and not by
        // place.
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(1000 + buildingId),
                                                engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(2, 3, 0));
        // Without a record the upgrade level is skipped and the tile is returned all the same, so
        // a test that needs the record has to fetch and check it.
        auto record = BM::createBuildingDataFromTile(tile);
        if (record)
            record->setUpgrade(upgrade);
        return tile;
    }

    // Moves server time on by whole seconds.
    void advance(double seconds) { m_Clock->advance(seconds * 1000); }
    // Counts in seconds like advance, which multiplies by 1000 for the millisecond clock:
    // advance(100) moves the clock by 100,000 and raises this value by 100.
    double now() const { return managers::TimeManager::getServerTime(); }

    // First value of the "xpPerAppointmentSecond" row; at 0 a job of any length earns nothing.
    double m_XpFactor = 0;
    // More tuning rows (name, one row of values).
    std::vector<std::pair<std::string, std::vector<double>>> m_MoreTuning;
    // More keys for the data table, and the catalogues to start on them.
    std::function<void(rt::Object&)> m_MoreData;
    // Like m_MoreData, this is called inside loadCatalogue and skipped while empty, so both have
    // to be set before that call.
    std::function<void()> m_MoreCatalogues;
    game::Player::PlayerPtr m_Player;
    // The same object that is installed as the economy services, so a test can reach the fake
    // directly while the managers use it.
    std::shared_ptr<FakeEconomyServices> m_Economy;
    std::shared_ptr<managers::EconomyServices> m_PreviousEconomy;
    std::shared_ptr<engine::ModelServices> m_PreviousModels;
};

// The standard test catalogue: every building type with its levels.
inline const char* kEconomyCatalogue = R"JSON([
 {"id": 10, "name": "incubator", "type": "incubation", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "i1", "m_Capacity": 1, "m_UpgradeTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Seconds": 100}},
   {"name": "i2", "m_Capacity": 2}, {"name": "i3", "m_Capacity": 3}]}},
 {"id": 11, "name": "breeder", "type": "breeding", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "b1", "m_Capacity": 1, "m_UpgradeTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Hours": 1},
    "m_Perks": {"$vector": "com.vexmoor.managers.vo.BuildingPerkVO", "items": [{"m_Type": 1, "m_Value": 0.5}]}},
   {"name": "b2", "m_Capacity": 1}]}},
 {"id": 12, "name": "habitat", "type": "habitat", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "h1", "m_Capacity": 2, "m_UpgradeTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Seconds": 50}},
   {"name": "h2", "m_Capacity": 4}]}},
 {"id": 13, "name": "lab", "type": "laboratory", "items": {"$vector": "com.vexmoor.managers.vo.BuildingItemVO", "items": [{}]},
  "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "l1", "m_UpgradeTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Seconds": 1000},
    "costs": {"$vector": "com.vexmoor.engine.vo.CostVO", "items": [{"m_Type": 1, "svValue": 100}]}},
   {"name": "l2"}, {"name": "l3"}, {"name": "l4"}]}},
 {"id": 14, "name": "crystallizer", "type": "crystallizer", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "c1", "m_Capacity": 1}, {"name": "c2", "m_Capacity": 2}]}},
 {"id": 15, "name": "fusion", "type": "fusion", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "f1"}, {"name": "f2"}]}},
 {"id": 16, "name": "cryo", "type": "cryo", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "y1", "m_Capacity": 2}]}},
 {"id": 17, "name": "dust", "type": "cosmic dust collector",
  "m_ConstructionTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Seconds": 60},
  "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [{"name": "d1"}]}},
 {"id": 18, "name": "quantum", "type": "quantum lunar booster", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "q1", "m_Charge": {"$class": "com.vexmoor.managers.vo.BuildingChargeVO",
     "m_DurationTime": {"$class": "com.vexmoor.engine.vo.TimeLengthVO", "m_Hours": 1},
     "m_Costs": {"$vector": "com.vexmoor.engine.vo.CostVO", "items": [{"m_Type": 2, "svValue": 5}]}}}]}},
 {"id": 36, "name": "ship", "type": "space ship", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "s1"}, {"name": "s2"}]}},
 {"id": 412, "name": "tower", "type": "comm tower", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "t1"}, {"name": "t2"}]}},
 {"id": 5, "name": "forge", "type": "cosmic forge", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
   {"name": "g1", "m_Capacity": 1}, {"name": "g2", "m_Capacity": 2}]}}
])JSON";

// Item rows of the laboratory: item 501 with three craft levels, item 502
// with one; a row of another building.
inline const char* kEconomyItemRows = R"JSON([
 {"m_OwnerId": 13, "m_Id": 1, "m_ItemId": 501, "m_CraftableUpgrades": {"$vector": "com.vexmoor.managers.vo.CraftableUpgradeVO", "items": [
   {"m_BuildTimeInSeconds": 100, "m_UpgradeTimeInSeconds": 40,
    "m_BuildCost": {"$vector": "com.vexmoor.engine.vo.CostVO", "items": [{"m_Type": 12, "svValue": 30}]}},
   {"m_BuildTimeInSeconds": 200, "m_BuildCost": {"$vector": "com.vexmoor.engine.vo.CostVO", "items": [{"m_Type": 12, "svValue": 60}]}},
   {"m_BuildTimeInSeconds": 300, "m_BuildCost": {"$vector": "com.vexmoor.engine.vo.CostVO", "items": [{"m_Type": 12, "svValue": 90}]}}]}},
 {"m_OwnerId": 14, "m_Id": 2, "m_ItemId": 600, "m_CraftableUpgrades": {"$vector": "com.vexmoor.managers.vo.CraftableUpgradeVO", "items": []}},
 {"m_OwnerId": 13, "m_Id": 3, "m_ItemId": 502, "m_CraftableUpgrades": {"$vector": "com.vexmoor.managers.vo.CraftableUpgradeVO", "items": [
   {"m_BuildTimeInSeconds": 50}]}}
])JSON";

} // namespace vex::test
