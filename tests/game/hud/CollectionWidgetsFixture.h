/*
 * Builds a small, fully known set of catalogues and hands out pets, creatures, talismans and root
 * elements that refer to them by id. SetUp loads the art, binds the engine services and then sends
 * the catalogues through the same serialised form that GlobalDataManager reads, after which each
 * manager initialises itself from it. A test then makes its data with the static helpers, puts an
 * element over a symbol with keepRootOver, binds variables and calls redraw before it looks at the
 * result. The managers are static, so TearDown clears them after the root element is gone.
 */
#pragma once

// The pet badge and talisman picture tests: the bundled art with the
// "hud_test" art over it, and small catalogues of their own: the six
// rarities (ids 1 to 6, common to legendary), the six elements with the
// random element (93) and the wild card (408), recipes 1 to 6 of rarities 1
// to 6 and recipe 7 of a rarity the catalogue lacks, and one talisman loot
// item per rarity ("loot/talisman_<rarity>.png").

#include "game/hud/HudTestSupport.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/TalismanTypeTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/PetRarityBorder.h"
#include "managers/loot/LootManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <string>
#include <utility>
#include <vector>

namespace vex::test {

class CollectionWidgetsFixture : public HudFixture {
protected:
    // Recipe 7 exists but names rarity 99, while the rarity catalogue ends at 6. It lets a test
    // see what a widget does when the recipe is found and its rarity is not.
    static constexpr int32_t kRecipeOfUnknownRarity = 7;
    static constexpr int32_t kUnknownRarity = 99;

    void SetUp() override {
        HudFixture::SetUp();
        // The bundled badges, with the test library's talisman art over them.
        art::ArtLibrary::reset();
        loadFixture("bundled");
        loadFixture("hud_test");
        managers::GlobalDataManager::reset();
        managers::bindEngineServices();
        // The aliases have to be registered before loadCatalogues, because the tables are written
        // and read back as typed objects known by their alias.
        managers::RegisterClassAliases::registerClassAliases();
        engine::Defs::current().reset();
        loadCatalogues();
        // Names kept from an earlier catalogue are dropped, so they are looked up in the one just
        // loaded.
        game::hud::PetRarityBorder::resetNames();
    }
    void TearDown() override {
        // Cleaned up first, while the managers its elements may ask are still loaded. The pointer
        // is null in a test that never made a root.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        game::hud::PetRarityBorder::resetNames();
        managers::LootManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        HudFixture::TearDown();
    }

    // Wraps the items in a typed vector, keeping their order. The alias must be the one of T,
    // since it tells the reader which class the elements are.
    template <typename T>
    static rt::Value vectorOf(const char* alias, const std::vector<std::shared_ptr<T>>& items) {
        auto vector = rt::VectorObject::create(alias);
        for (const auto& item : items)
            vector->push(rt::Value(item));
        return rt::Value(vector);
    }

    // Fills one table with all catalogues, serialises it, reads it back and starts the managers.
    // Going through the bytes means the managers get objects rebuilt by the reader, not the ones
    // made here.
    static void loadCatalogues() {
        static const char* const kRarities[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        std::vector<std::shared_ptr<managers::vo::MonsterRarityTagVO>> rarities;
        for (int32_t order = 0; order < 6; ++order) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            // Ids start at 1 while the name array starts at 0: order 0 is common with id 1, order
            // 5 is legendary with id 6.
            rarity->m_Id = order + 1;
            rarity->m_Name = kRarities[order];
            rarities.push_back(rarity);
        }
        std::vector<std::shared_ptr<managers::vo::ElementVO>> elements;
        for (const auto& [id, name] : std::vector<std::pair<int32_t, std::string>>{{1, "flame"},
                                                                                   {2, "flora"},
                                                                                   {3, "aquatic"},
                                                                                   {4, "snow"},
                                                                                   {5, "terra"},
                                                                                   {6, "lightning"},
                                                                                   {93, "random"},
                                                                                   {408, "wild"}}) {
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = id;
            element->m_Name = name;
            elements.push_back(element);
        }
        // Indexed by recipe id less one, so it needs one entry for each recipe up to
        // kRecipeOfUnknownRarity. Recipes 1, 2 and 4 are elemental; 3, 5, 6 and 7 are guardian. A
        // new recipe needs a new entry here.
        static const char* const kTypes[] = {"elemental", "elemental", "guardian", "elemental",
                                             "guardian",  "guardian",  "guardian"};
        std::vector<std::shared_ptr<engine::TalismanRecipeTag>> recipes;
        for (int32_t id = 1; id <= kRecipeOfUnknownRarity; ++id) {
            auto recipe = std::make_shared<engine::TalismanRecipeTag>();
            recipe->id = id;
            recipe->name = "recipe_" + std::to_string(id);
            // Up to recipe 6 the rarity equals the id, so recipe 4 has rarity 4; recipe 7 gets 99
            // instead.
            recipe->m_Rarity = id == kRecipeOfUnknownRarity ? kUnknownRarity : id;
            recipe->m_TalismanType = kTypes[id - 1];
            recipes.push_back(recipe);
        }
        std::vector<std::shared_ptr<engine::TalismanTypeTag>> types;
        for (const char* name : {"elemental", "guardian"}) {
            auto type = std::make_shared<engine::TalismanTypeTag>();
            // Taken from the size before the push, which gives elemental id 1 and guardian id 2.
            type->id = static_cast<int32_t>(types.size()) + 1;
            type->name = name;
            type->m_LocName = std::string("talisman_type_") + name;
            types.push_back(type);
        }
        std::vector<std::shared_ptr<engine::LootTag>> loot;
        for (int32_t rarity = 1; rarity <= 6; ++rarity) {
            auto item = std::make_shared<engine::LootTag>();
            // Loot ids run from 101 to 106, apart from the recipe and rarity ids, so mixing up the
            // kinds of id shows in a test.
            item->id = 100 + rarity;
            item->name = "talisman_" + std::to_string(rarity);
            item->type = "inventory";
            item->invenType = "talisman";
            // Links the item to its rarity: for rarity 3 this is item 103, whose only file is
            // "loot/talisman_3.png".
            item->m_ItemRarityId = rarity;
            auto file = std::make_shared<engine::vo::FilenameTagVO>();
            file->_filename = pictureOfRarity(rarity);
            item->filenames = rt::Value(rt::Array::create({rt::Value(file)}));
            loot.push_back(item);
        }
        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey,
                   vectorOf(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table->set(managers::ElementManager::kDataKey, vectorOf(managers::vo::ElementVO::kAlias, elements));
        table->set(managers::TalismanManager::kDataKey, vectorOf(engine::TalismanRecipeTag::kAlias, recipes));
        table->set(managers::TalismanManager::kDataKeyTypes,
                   vectorOf(engine::TalismanTypeTag::kAlias, types));
        table->set("LootManager.lootTags", vectorOf(engine::LootTag::kAlias, loot));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the rewind the reader would
        // find nothing to read.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::TalismanManager::init();
        // Cleared just before init, so the loot comes from this table alone.
        managers::LootManager::reset();
        managers::LootManager::init();
    }

    // Used for the catalogue and available to the tests, so the expected path and the loaded one
    // can't drift apart.
    static std::string pictureOfRarity(int32_t rarity) {
        return "loot/talisman_" + std::to_string(rarity) + ".png";
    }

    // The default of -1 leaves the crystal slots as the data object makes them. Zero gives a
    // vector with no sockets, and 2 gives a vector with two default crystal records.
    static std::shared_ptr<game::tracked::TalismanDataVO> talismanOf(int32_t recipeId, int sockets = -1) {
        auto talisman = std::make_shared<game::tracked::TalismanDataVO>();
        talisman->m_RecipeId = recipeId;
        if (sockets >= 0) {
            talisman->m_CrystalSlots = rt::VectorObject::create(game::tracked::TalismanCrystalDataVO::kAlias);
            for (int index = 0; index < sockets; ++index)
                talisman->m_CrystalSlots->push(
                    rt::Value(std::make_shared<game::tracked::TalismanCrystalDataVO>()));
        }
        return talisman;
    }

    // Makes a species on its own, without adding it to a catalogue. The element and rarity are
    // ids, and a test may pass one that the catalogues lack.
    static std::shared_ptr<engine::MonsterTag> speciesOf(int32_t id, int32_t elementId,
                                                         int32_t rarityId = 1) {
        auto tag = std::make_shared<engine::MonsterTag>();
        tag->id = id;
        tag->name = "species_" + std::to_string(id);
        tag->elementId = elementId;
        tag->rarityId = rarityId;
        return tag;
    }
    static std::shared_ptr<engine::Pet> petOf(int32_t elementId, int32_t rarityId = 1) {
        // Species ids are 1000 plus the element here and 2000 plus the element in monsterOf, so
        // element 3 gives 1003 and 2003. The ranges stay apart as long as element ids are below
        // 1000; the highest one loaded is 408.
        return std::make_shared<engine::Pet>(speciesOf(1000 + elementId, elementId, rarityId), 1,
                                             rt::Value::null());
    }
    // A creature that holds the talisman it wears (a pet finds its own among its owner's).
    static std::shared_ptr<engine::Monster> monsterOf(int32_t elementId) {
        return std::make_shared<engine::Monster>(speciesOf(2000 + elementId, elementId), 1,
                                                 rt::Value::null());
    }

    // A root element over a new instance of the symbol, named after it; kept until the test ends.
    std::shared_ptr<game::hud::HudElement> keepRootOver(std::string_view symbol) {
        // Only one root is kept at a time. An earlier one is cleaned up before its pointer is
        // replaced, so elements got from a previous call must not be used afterwards.
        if (m_Root)
            m_Root->cleanup();
        m_Root = rootOver(symbol);
        return m_Root;
    }

    // Sets a HUD variable by key. An element on screen is checked after redraw, which brings its
    // subtree up to date.
    static void bind(std::string_view key, rt::Value value) {
        game::hud::HudVariableManager::addToHash(key, std::move(value));
    }
    // Redraws the element and its subtree now.
    static void redraw(game::hud::HudElement& element) {
        // The element itself is updated first; the manager's pass then handles what that update
        // left to do.
        element.updateDisplay();
        game::hud::HudManager::update();
    }

    // Held by the fixture so that TearDown can clean it up even when a test stops early on a fatal
    // failure.
    std::shared_ptr<game::hud::HudElement> m_Root;
};

} // namespace vex::test
