/*
 * Builds a complete creature data table in memory, sends it through the same byte format as the
 * game's data, and starts the catalogues over the result. A test makes monsters with makeCreature,
 * may put macros and skills into a table, and hands both to loadCreatures, which adds the
 * remaining sections and loads everything. Extra sections must be in the table before that call,
 * because the catalogues work on what was read back and not on the table itself. Macros are
 * started separately, once the data is loaded.
 */
#pragma once

// The rarity, element and monster catalogues over a small data table: six
// rarities "common" to "legendary" (ids 1 to 6, gates 0.2 / 0.3 and only gate
// 0.25, level cost 10 x 1.25^(level - 1)), six elements (ids 1 to 6, each
// strong against the next), and the monsters a test adds.

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/util/Rand.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vex::test {

class CreatureCatalogueTest : public DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // The aliases have to be registered before a table is written or read, since they are what
        // turns the decoded records back into their C++ types.
        managers::RegisterClassAliases::registerClassAliases();
        managers::LocalizationManager::reset();
    }
    void TearDown() override {
        // Definitions and localization are process-wide, so they are cleared here to keep one
        // test's creatures out of the next; the base class then clears the data table beneath
        // them.
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        DataTableTest::TearDown();
    }

    // A monster of `stages` stages (highest levels 10, 20, 100 ...) with
    // coefficients attack 100, defense 100, speed 20, health 100.
    static std::shared_ptr<engine::MonsterTag> makeCreature(int32_t id, int32_t rarityId, int32_t elementId,
                                                            std::vector<int32_t> maxLevels = {100},
                                                            double breedingScarcity = 1) {
        auto monster = std::make_shared<engine::MonsterTag>();
        monster->id = id;
        monster->name = "monster_" + std::to_string(id);
        monster->nameTag = monster->name + "_name";
        monster->debugName = "Beast " + std::to_string(id);
        monster->rarityId = rarityId;
        monster->elementId = elementId;
        monster->m_BreedingScarcity = breedingScarcity;
        // The order of the values is their meaning: attack, defense, speed, health. They are
        // pushed into the vector the tag already owns, as are the stages below.
        for (double coefficient : {100.0, 100.0, 20.0, 100.0})
            monster->statCoeffs->push(coefficient);
        int32_t stageIndex = 0;
        // Each entry makes one stage, in order. With levels 10, 20 and 100, the stages have option
        // A skills 100, 101, 102 and option B skills 200, 201, 202, so a skill id tells which
        // stage and option it came from.
        for (int32_t maxLevel : maxLevels) {
            auto stage = std::make_shared<engine::vo::MonsterEvoVO>();
            stage->m_NameTag = "stage_" + std::to_string(id) + "_" + std::to_string(stageIndex);
            stage->m_MaxLevel = maxLevel;
            stage->m_EvolutionCost = 0.05;
            stage->m_OptionASkillIds = rt::Vector<int32_t>::create();
            stage->m_OptionASkillIds->push(100 + stageIndex);
            stage->m_OptionBSkillIds = rt::Vector<int32_t>::create();
            stage->m_OptionBSkillIds->push(200 + stageIndex);
            monster->m_Evos->push(rt::Value(stage));
            ++stageIndex;
        }
        return monster;
    }

    // Tuning rows by name (row r, column c of each), into a data table that
    // loadCreatures takes; startMacros runs the catalogue after it.
    using MacroRows = std::vector<std::vector<double>>;
    // Ids run from 1 in list order. The whole list is stored under one key, so a test passes all
    // its macros in a single call. Rows may differ in length: {{1, 2}, {3}} makes two vectors, and
    // row 1, column 0 is 3.
    static void addMacros(const rt::ObjectPtr& table, const std::vector<std::pair<std::string, MacroRows>>& macros) {
        auto list = rt::Array::create();
        int32_t macroId = 1;
        for (const auto& [name, rows] : macros) {
            auto macro = std::make_shared<game::MacroValVO>();
            macro->id = macroId++;
            macro->name = name;
            auto values = rt::Array::create();
            for (const auto& row : rows)
                values->push(rt::Value(rt::Vector<double>::create(row)));
            macro->valArr = rt::Value(values);
            list->push(rt::Value(macro));
        }
        table->set(game::Macro::kDataKey, rt::Value(list));
    }
    // Needs loadCreatures to have run first, because the macros are read from the loaded data.
    static void startMacros() { game::Macro::init(); }

    // Skills by id into a data table that loadCreatures takes.
    static void addSkills(const rt::ObjectPtr& table,
                          const std::vector<std::shared_ptr<engine::vo::MonsterSkillVO>>& skills) {
        std::vector<rt::Value> items;
        for (const auto& skill : skills)
            items.emplace_back(skill);
        table->set(managers::MonsterManager::kDataKeySkills,
                   creatureVector(engine::vo::MonsterSkillVO::kAlias, items));
    }

    // Wraps the items in a typed vector whose element type is the given alias; an empty list still
    // gives a vector of that type, so a test without monsters loads normally.
    static rt::Value creatureVector(const char* alias, const std::vector<rt::Value>& items) {
        auto vector = rt::VectorObject::create(alias);
        vector->items() = items;
        return rt::Value(vector);
    }

    // Loads the rarities, elements and monsters (plus anything already in
    // `table`) and starts the three catalogues in start-up order.
    void loadCreatures(const std::vector<std::shared_ptr<engine::MonsterTag>>& monsters,
                       const rt::ObjectPtr& table = rt::Object::create()) {
        const char* names[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        std::vector<rt::Value> rarities;
        // Ids start at 1 while the name array starts at 0, so "common" is id 1. The sell price
        // grows with the id, from 50 for common to 300 for legendary, which lets a test tell
        // rarities apart by price.
        for (int32_t index = 0; index < 6; ++index) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            rarity->m_Id = index + 1;
            rarity->m_Name = names[index];
            rarity->m_SellPrice = 50 * (index + 1);
            rarity->m_LunarProductionPerHourBase = 100;
            rarity->m_LunarProductionPerHourAddlPerLevel = 10;
            rarity->m_SpaceShipSlots = 2;
            rarity->m_LevelCostLunarBase = 10;
            rarity->m_LevelCostLunarExpPerLevel = 1.25;
            rarity->m_FirstGate = 0.2;
            rarity->m_SecondGate = 0.3;
            rarity->m_OnlyGate = 0.25;
            rarities.emplace_back(rarity);
        }
        std::vector<rt::Value> elements;
        for (int32_t id = 1; id <= 6; ++id) {
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = id;
            element->m_Name = "element" + std::to_string(id);
            element->m_Strong = rt::Vector<int32_t>::create();
            // The elements form a ring: 1 is strong against 2, and 6 wraps round to 1.
            element->m_Strong->push(id % 6 + 1);
            element->m_Weak = rt::Vector<int32_t>::create();
            // Points to the previous element in the ring, the one that is strong against this one:
            // id 1 gives 5 % 6 + 1 = 6, and id 2 gives 6 % 6 + 1 = 1.
            element->m_Weak->push((id + 4) % 6 + 1);
            elements.emplace_back(element);
        }
        std::vector<rt::Value> tags;
        for (const auto& monster : monsters)
            tags.emplace_back(monster);
        // These sections replace whatever the caller's table held under the same keys, while
        // macros and skills added earlier stay. The caller's own table object is changed.
        table->set(managers::MonsterRarityManager::kDataKey,
                   creatureVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table->set(managers::ElementManager::kDataKey,
                   creatureVector(managers::vo::ElementVO::kAlias, elements));
        table->set(managers::MonsterManager::kDataKey, creatureVector(engine::MonsterTag::kAlias, tags));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        // Everything must be in the table by now. The round trip creates new records, so later
        // changes to the monsters passed in do not reach the catalogues.
        loadDataTable(table);
        managers::LocalizationManager::init();
        // Monster tags refer to rarities and elements by id, so those two catalogues start before
        // the monsters.
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
    }
};

} // namespace vex::test
