/*
 * Fills the catalogue managers from data that has been written to bytes and read back, so tests
 * look up monsters, rarities and elements as decoded objects, not the ones built here. A test
 * calls loadCatalogues once SetUp has registered the class aliases, and then makes its players and
 * attaches event counters to them. The managers and definitions are shared by the whole process,
 * so they are reset around each test.
 */
#pragma once

// The player fixture over small catalogues, loaded through the data file's
// AMF 3 round trip: the six rarities "common" to "legendary" (ids 1 to 6),
// the six elements at positions 0 to 5 (ids 1 aquatic, 2 flame, 3 flora,
// 4 lightning, 5 snow, 6 terra), the wild card (408, position 6) and the
// random element (93), the tuning value "totalControlUnlockLevel" 10, and the
// monsters a test passes.

#include "game/player/PlayerFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/events/CustomEvent.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

class PlayerStatsFixture : public PlayerFixture {
protected:
    // These are ids, not positions. For the six elements and the rarities the position is the id
    // less one: kFlora 3 sits at position 2, and kRare 3 has order 2. The statistics tables are
    // indexed by position, so the two must not be mixed.
    static constexpr int32_t kAquatic = 1;
    static constexpr int32_t kFlame = 2;
    static constexpr int32_t kFlora = 3;
    static constexpr int32_t kLightning = 4;
    static constexpr int32_t kSnow = 5;
    static constexpr int32_t kTerra = 6;
    static constexpr int32_t kRare = 3;
    static constexpr int32_t kLegendary = 6;

    // The aliases have to be registered before loadCatalogues, because AMF restores a typed object
    // to its C++ class by its alias. The resets drop data that an earlier test may have left in
    // the shared managers.
    void SetUp() override {
        PlayerFixture::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        managers::GlobalDataManager::reset();
        managers::LocalizationManager::reset();
    }
    // Clears the shared state before the base fixture is taken down, so the next test does not
    // start with these catalogues.
    void TearDown() override {
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        PlayerFixture::TearDown();
    }

    // A monster with one evolution entry per stage.
    static std::shared_ptr<engine::MonsterTag> makeMonster(int32_t id, int32_t rarityId, int32_t elementId,
                                                           int32_t stages = 1) {
        auto monster = std::make_shared<engine::MonsterTag>();
        monster->id = id;
        monster->name = "monster_" + std::to_string(id);
        monster->rarityId = rarityId;
        monster->elementId = elementId;
        // Each monster gets the same four coefficients, so two test monsters differ only in id,
        // name, rarity, element and number of stages.
        for (double coefficient : {100.0, 100.0, 20.0, 100.0})
            monster->statCoeffs->push(coefficient);
        for (int32_t stage = 0; stage < stages; ++stage) {
            auto evo = std::make_shared<engine::vo::MonsterEvoVO>();
            evo->m_MaxLevel = 100;
            monster->m_Evos->push(rt::Value(evo));
        }
        return monster;
    }

    void loadCatalogues(const std::vector<std::shared_ptr<engine::MonsterTag>>& monsters = {}) {
        const char* rarityNames[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        std::vector<rt::Value> rarities;
        for (int32_t order = 0; order < 6; ++order) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            // The id follows from the place in the name list, which keeps kRare and kLegendary
            // valid: "rare" at order 2 gets id 3. Reordering the names would break both constants.
            rarity->m_Id = order + 1;
            rarity->m_Name = rarityNames[order];
            rarities.emplace_back(rarity);
        }
        // The order of this list sets the element positions that the tests compute with, so a new
        // element belongs at the end. Ids need not follow positions: 408 is at position 6 and 93
        // at position 7.
        const std::vector<std::pair<int32_t, std::string>> elementNames = {
            {kAquatic, "aquatic"}, {kFlame, "flame"}, {kFlora, "flora"}, {kLightning, "lightning"},
            {kSnow, "snow"},       {kTerra, "terra"}, {408, "wildcard"}, {93, "random"}};
        std::vector<rt::Value> elements;
        for (const auto& [id, name] : elementNames) {
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = id;
            element->m_Name = name;
            element->m_Strong = rt::Vector<int32_t>::create();
            element->m_Weak = rt::Vector<int32_t>::create();
            elements.emplace_back(element);
        }
        std::vector<rt::Value> tags;
        for (const auto& monster : monsters)
            tags.emplace_back(monster);
        auto macro = std::make_shared<game::MacroValVO>();
        macro->id = 1;
        macro->name = "totalControlUnlockLevel";
        // A tuning value is a list of rows, each a vector of columns, so the single number 10
        // becomes one row with one column.
        auto rows = rt::Array::create();
        rows->push(rt::Value(rt::Vector<double>::create(std::vector<double>{10})));
        macro->valArr = rt::Value(rows);
        auto macros = rt::Array::create();
        macros->push(rt::Value(macro));

        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey,
                   vector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table->set(managers::ElementManager::kDataKey, vector(managers::vo::ElementVO::kAlias, elements));
        table->set(managers::MonsterManager::kDataKey, vector(engine::MonsterTag::kAlias, tags));
        // No test monster needs these lists, but the table still holds an empty one under each
        // key.
        for (std::string_view key :
             {managers::MonsterManager::kDataKeyShapes, managers::MonsterManager::kDataKeySkins,
              managers::MonsterManager::kDataKeySkills, managers::MonsterManager::kDataKeyStatuses,
              managers::MonsterManager::kDataKeyStatusTypes})
            table->set(key, rt::Value(rt::Array::create()));
        table->set(game::Macro::kDataKey, rt::Value(macros));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes. Without this rewind the read would
        // start there and find no table.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The managers take their entries from the global data, so their init calls have to follow
        // readByteArray.
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        game::Macro::init();
    }

    // The events of a type dispatched on a player: how many, and the last one's fields.
    struct EventCount {
        int32_t count = 0;
        int32_t id = 0;
        double changeCount = 0;
        rt::ObjectPtr data;
    };
    // Counts only from the moment of the call, so attach it before the action under test. The
    // listener and the caller share ownership of the counter, which therefore stays valid
    // whichever goes first.
    std::shared_ptr<EventCount> countEvents(game::Player& player, std::string_view type) {
        auto counter = std::make_shared<EventCount>();
        player.addEventListener(type, [counter](gpu2d::events::Event& event) {
            ++counter->count;
            // A plain event still raises the count but leaves the fields as they were.
            if (auto* custom = dynamic_cast<game::CustomEvent*>(&event)) {
                counter->id = custom->id;
                counter->changeCount = custom->changeCount;
                counter->data = custom->m_Data;
            }
        });
        return counter;
    }

private:
    // Wraps the items in a typed AMF vector; the alias names the class of its elements.
    static rt::Value vector(const char* alias, const std::vector<rt::Value>& items) {
        auto list = rt::VectorObject::create(alias);
        list->items() = items;
        return rt::Value(list);
    }
};

} // namespace vex::test
